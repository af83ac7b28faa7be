// Act 4 of the kit-carrying zombie: an iron ball on a chain. It stands,
// walks or rises swinging the ball; at the end of a swing cycle, in combat,
// with the ball in reach and the front attack position free, it winds up,
// strikes, waits for the ball to land and pulls it back. The hit variant
// starts with the ball already out. The ball is a task of its own (started
// here); it signals the landing on +804 and a lost grip on +800.
#include <array>
#include <bit>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kParams = 0xAFD08;      // parameter 0; parameters 1 and up from 0xAFD10
constexpr U kBallModel = 0xC7318;   // the body type record that leads to the ball's model
constexpr U kStrayBall = 0x51E94E;  // raised when the hit variant's ball has not landed at once
constexpr U kSwingSound = 0xA01363, kStrikeSound = 0xA01362;
// Routine addresses. A state is entered by writing its address to the object's first word, and the
// methods below also call the new state directly, so it runs in the same frame as the change.
constexpr U kBallTask = 0x47B60, kBallFollow = 0x47C70;
constexpr U kStanceCount = 0x47130, kStanceSwing = 0x47170, kSwingUp = 0x47260, kWalking = 0x47350;
constexpr U kTurning = 0x474B0, kSwingWait = 0x475A0, kRising = 0x476D0, kPullBack = 0x47750;
constexpr U kStrike = 0x477D0, kAfterHitFrame = 0x479D0, kRecover = 0x47950, kHitWait = 0x47A40;
constexpr U kHitWaitEnd = 0x47B00, kTail = 0x80240;

constexpr U kFlags = 88, kStep = 102, kMotionFrame = 244, kFrames = 248, kMotion2 = 254, kFrame2 = 264;
// Bits shared with the ball's task: in +800, 1 makes the ball drop and 2 picks a straight throw
// over one at the camera; in +804, 1 means the throw is over; in +808, 1 lets the ball leave hit
// boxes along its path.
constexpr U kTimer = 748, kActWord = 800, kSignal = 804, kSwinging = 808;
constexpr U kMotionFlags = 965, kLayerFlags = 966;
// The ball's task looks these numbers up in kMotionRules and neither places nor draws the ball for
// a number without a row. Walking, 518, has none: there the ball follows 634 on the second layer.
constexpr U kStance = 497, kWalk = 518, kWindUp = 630, kSwingUpMotion = 631, kPull = 632, kStrikeMotion = 633;
constexpr U kSwingMotion = 634;

}  // namespace

template <class L>
auto Game<L>::iron_ball_param(I n) -> U {
  // Parameter 1 is at 0xAFD08 + 4 + 4 = 0xAFD10 and parameter 2 at 0xAFD14; the word at 0xAFD0C is
  // skipped. The raw word is returned: parameter 0 is the bit pattern of a float, while 1 and 2
  // are used as timers.
  return mem.u32(n == 0 ? kParams : kParams + 4 + 4 * static_cast<U>(n));
}

template <class L>
void Game<L>::iron_ball_swing_sound(U obj, I frame) {
  if (mem.s16(obj + kMotionFrame) == frame) sound_cue(kSwingSound);
}

template <class L>
void Game<L>::kind32_act4_iron_ball(U obj) {
  const U spawn = kind32_spawn(obj);
  // Cleared ahead of the switch, because the starts below set bits in +800 and +808.
  mem.set32(obj + kSwinging, 0);
  mem.set32(obj + kSignal, 0);
  mem.set32(obj + kActWord, 0);
  kind32_view_position(obj);
  task_create(kBallTask, 968);
  const I t = mem.s16(spawn + 6);
  const std::uint8_t mode = mem.u8(spawn + 12);
  switch (mem.u8(spawn + 1)) {
    case 0:
      // This test comes first and so outranks the mode. After it, mode 2 swings, modes 1 and 3
      // walk (3 & 5 = 1), and the other values of the low three bits stand: 5 & 5 = 5, for
      // example, is not 1.
      if ((mem.u8(spawn + 3) & 0xE) == 8)
        iron_ball_swing_start(obj, 1, 0, t);
      else if ((mode & 7) == 2)
        kind32_act4_swing_set(obj, 1, 0, t);
      else if ((mode & 5) == 1)
        kind32_walk_start(obj, 1, kWalk, t);
      else
        kind32_stance_wait(obj, 1, kStance, t);
      break;
    case 1: iron_ball_hit_start(obj); break;
    case 2: kind32_walk_start(obj, 1, kWalk, t); break;
    case 3:
      // With this bit set and a 3 in spawn byte +1, the ball's task sends the first throw through
      // the window. iron_ball_attack drops the bit afterwards, so later strikes aim at the camera.
      kind32_word_bit(obj + kActWord, 2, true);
      kind32_act4_swing_set(obj, 1, 0, t);
      break;
    default:
      // No state of its own: it stands with the frame tail alone rather
      // than entering again (and making another ball) every frame.
      mem.set32(obj, kTail);
      kind32_hits(obj);
  }
}

// Stance: counts its timer, then swings the ball up and swings.
template <class L>
void Game<L>::kind32_stance_wait(U obj, U mode, U motion, I timer) {
  // In the starts that take a mode, 1 sets the motion at once, another nonzero value takes the
  // softer way in, and 0 keeps the motion that is playing.
  kind32_flag(obj + kLayerFlags, 0x01, true);
  body_second_motion(obj, 0);
  if (mode == 1)
    set_motion(obj, motion);
  else if (mode != 0)
    set_motion_blend(obj, motion, 0, 8);
  setword(obj + kTimer, timer);
  mem.set32(obj, kStanceCount);
  mem.set16(obj + kStep, 0);
  kind32_stance_wait_count(obj);
}

template <class L>
void Game<L>::kind32_stance_wait_count(U obj) {
  // A step other than 0 skips the timer and goes straight to the swing up.
  if (mem.s16(obj + kStep) == 0) {
    const I left = count_down(obj + kTimer);
    if (left != 1) {
      kind32_hits(obj);
      return;
    }
  }
  // The states share the step at +102, and the next one does its entry work only when it finds 0
  // there.
  mem.set16(obj + kStep, 0);
  mem.set32(obj, kStanceSwing);
  kind32_stance_wait_swing(obj);
}

template <class L>
void Game<L>::kind32_stance_wait_swing(U obj) {
  I step = mem.s16(obj + kStep);
  if (step == 0) {
    kind32_word_bit(obj + kSwinging, 1, true);
    set_motion_blend(obj, kSwingUpMotion, 0, 4);
    mem.set16(obj + kStep, 1);
    step = 1;
  }
  if (step == 1 && kind32_motion_near_end(obj)) {
    // Timer 1 replaces the spawn's waits here, since the stance has already counted its own.
    kind32_act4_swing_set(obj, 1, 0, 1);
    return;
  }
  iron_ball_swing_sound(obj, 75);
  kind32_hits(obj);
}

// The swinging motion 634, set at frame f or blended from it over 16 frames.
template <class L>
void Game<L>::iron_ball_swing_motion(U obj, U mode, U frame) {
  if (mode == 1) {
    body_second_motion(obj, 0);
    set_motion(obj, kSwingMotion);
    mem.set32(obj + kFrames, frame);
  } else if (mode != 0) {
    set_motion_blend(obj, kSwingMotion, static_cast<I>(frame), 16);
  }
}

// Common way into the swing from the spawn, the stance, the pull-back and the hit variant. The
// first check for a strike is made in the same call.
template <class L>
void Game<L>::kind32_act4_swing_set(U obj, U mode, U frame, I timer) {
  iron_ball_swing_motion(obj, mode, frame);
  setword(obj + kTimer, timer);
  mem.set32(obj, kSwingWait);
  mem.set16(obj + kStep, 0);
  kind32_word_bit(obj + kSwinging, 1, true);
  iron_ball_swing_wait(obj);
}

template <class L>
void Game<L>::iron_ball_swing_wait(U obj) {
  I step = mem.s16(obj + kStep);
  if (step == 0) {
    const I left = count_down(obj + kTimer);
    if (left == 1) {
      mem.set16(obj + kStep, 1);
      step = 1;
    }
  }
  // The expired timer only arms the strike. The step stays at 1 and the conditions are tried again
  // on later calls, so a cycle that ends with the ball out of reach leads to another swing, not
  // another wait.
  if (step >= 1 && (mem.u8(obj + kMotionFlags) & 0x10) != 0 && combat_active() != 0 && iron_ball_in_reach(obj) != 0 &&
      attack_front_busy(obj) == 0) {
    mem.set32(obj, kStrike);
    mem.set16(obj + kStep, 0);
    iron_ball_attack(obj);
    return;
  }
  iron_ball_swing_sound(obj, 20);
  kind32_hits(obj);
}

// Wind-up, strike, the wait for the landing, then the pull-back.
template <class L>
void Game<L>::iron_ball_attack(U obj) {
  I step = mem.s16(obj + kStep);
  if (step == 0) {
    // From here the ball leaves no more hit boxes; the bit comes back when iron_ball_pull_back
    // returns to the swing.
    kind32_word_bit(obj + kSwinging, 1, false);
    kind32_flag(obj + kLayerFlags, 0x01, false);
    // Blends into frame 4 of the wind-up over 3 frames.
    set_motion_blend(obj, kWindUp, 4, 3);
    mem.set16(obj + kStep, step = 1);
  }
  if (step == 1) {
    if (!kind32_motion_near_end(obj)) return kind32_hits(obj);
    // Motion 633 is what releases the ball: on seeing it, the ball's task enters its thrown state.
    set_motion(obj, kStrikeMotion);
    sound_cue(kStrikeSound);
    mem.set16(obj + kStep, step = 2);
  }
  if (step == 2) {
    if ((mem.u32(obj + kSignal) & 1) == 0) return kind32_hits(obj);
    // iron_ball_throw_over sets this bit once per throw. Left standing, it would end the next
    // strike's wait before its ball had landed.
    kind32_word_bit(obj + kSignal, 1, false);
    mem.set16(obj + kStep, 3);
    mem.set32(obj + kTimer, iron_ball_param(1));
  }
  const I left = count_down(obj + kTimer);
  if (left != 1) return kind32_hits(obj);
  mem.set32(obj, kPullBack);
  mem.set16(obj + kStep, 0);
  // Cleared only now, as the ball's task reads this bit on each frame of the throw; a change in
  // flight would switch the ball to another throw's rule.
  kind32_word_bit(obj + kActWord, 2, false);
  iron_ball_pull_back(obj);
}

template <class L>
void Game<L>::iron_ball_pull_back(U obj) {
  I step = mem.s16(obj + kStep);
  if (step == 0) {
    // The ball's task takes the length of this motion as its easing time, so the ball reaches the
    // hand as the motion ends.
    set_motion(obj, kPull);
    mem.set16(obj + kStep, step = 1);
  }
  if (step == 1) {
    if (!kind32_motion_near_end(obj)) return kind32_hits(obj);
    mem.set16(obj + kStep, 2);
  }
  // The wait between strikes comes from spawn +8, apart from the first wait at +6.
  kind32_act4_swing_set(obj, 1, 0, mem.s16(kind32_spawn(obj) + 8));
}

// Walking with the ball swinging on the second layer.
template <class L>
void Game<L>::kind32_walk_start(U obj, U mode, U motion, I timer) {
  kind32_flag(obj + kLayerFlags, 0x01, false);
  kind32_word_bit(obj + kSwinging, 1, true);
  if (mode == 1) {
    set_motion2(obj, kSwingMotion);
    set_motion(obj, motion);
  } else if (mode != 0) {
    set_motion(obj, motion);
    set_motion2(obj, kSwingMotion);
  }
  setword(obj + kTimer, timer);
  mem.set32(obj, kWalking);
  mem.set16(obj + kStep, 0);
  kind32_walk(obj);
}

template <class L>
void Game<L>::kind32_walk(U obj) {
  const U spawn = kind32_spawn(obj);
  // Bit 0 of spawn +13 lets the walk stop for a fight. Only x and z count: 3 and 4 give a distance
  // of 5, which stops the walk at a limit of 6 but not at 5.
  if ((mem.u8(spawn + 13) & 1) != 0) {
    const F vx = mem.f32(obj + 152), vz = mem.f32(obj + 160);
    const F d = pc_path() ? pm::fast_sqrt(vx * vx + vz * vz) : gx(31, {fbits(vx), 0, fbits(vz), 0, 0, 0}).f(0);
    if (d < mem.f32(spawn + 20)) {
      mem.set16(obj + kStep, 0);
      mem.set32(obj, kTurning);
      kind32_walk_turn(obj);
      return;
    }
  }
  // Mode 3 adds a step of parameter 0 along the heading to the position; mode 1 walks without it.
  // The step is turned about y, so it adds no height.
  if ((mem.u8(spawn + 12) & 7) == 3) {
    const std::array<F, 3> step = heading_ahead(mem.u32(obj + 48), std::bit_cast<F>(iron_ball_param(0)));
    for (U k = 0; k < 3; ++k) mem.setf32(obj + 32 + 4 * k, mem.f32(obj + 32 + 4 * k) + step[k]);
  }
  // The swing plays on the second layer here, so its frame is at +264 and iron_ball_swing_sound,
  // which reads +244, would miss it.
  if (mem.s16(obj + kFrame2) == 20) sound_cue(kSwingSound);
  kind32_hits(obj);
}

template <class L>
void Game<L>::kind32_walk_turn(U obj) {
  if (mem.s16(obj + kStep) == 0) {
    kind32_flag(obj + kLayerFlags, 0x01, true);
    set_motion2_blend(obj, 8);
    mem.set16(obj + kStep, 1);
  }
  if ((mem.u8(obj + kMotionFlags) & 0x10) != 0) {
    // Enters the swing without kind32_act4_swing_set, which would start motion 634 over from its
    // first frame.
    setword(obj + kTimer, 2);
    mem.set32(obj, kSwingWait);
    mem.set16(obj + kStep, 0);
    kind32_word_bit(obj + kSwinging, 1, true);
    iron_ball_swing_wait(obj);
    return;
  }
  // While the second layer is in use the swing's frame is read there, otherwise from the first, so
  // the sound keeps its place as the swing changes layers.
  const bool second = (mem.u8(obj + kLayerFlags) & 0x20) != 0;
  if (mem.s16(obj + (second ? kFrame2 : kMotionFrame)) == 20) sound_cue(kSwingSound);
  kind32_hits(obj);
}

// The walker's way back after a hit: the swing up plays first, and walking starts when it nears
// its end.
template <class L>
void Game<L>::kind32_act4_swing_again(U obj, U mode) {
  body_second_motion(obj, 0);
  if (mode == 1)
    set_motion(obj, kSwingUpMotion);
  else if (mode != 0)
    set_motion_blend(obj, kSwingUpMotion, 0, 8);
  mem.set32(obj, kSwingUp);
  mem.set16(obj + kStep, 0);
  kind32_act4_swing_start_frame(obj);
}

template <class L>
void Game<L>::kind32_act4_swing_start_frame(U obj) {
  if (kind32_motion_near_end(obj)) {
    set_motion(obj, kSwingMotion);
    kind32_walk_start(obj, 2, kWalk, mem.s16(kind32_spawn(obj) + 6));
  }
  iron_ball_swing_sound(obj, 75);
  kind32_hits(obj);
}

// Rising while swinging.
template <class L>
void Game<L>::iron_ball_swing_start(U obj, U mode, U frame, I timer) {
  iron_ball_swing_motion(obj, mode, frame);
  setword(obj + kTimer, timer);
  mem.set16(obj + kStep, 0);
  kind32_word_bit(obj + kSwinging, 1, true);
  mem.set32(obj, kRising);
  kind32_rise_begin(obj);
  iron_ball_swing(obj);
}

template <class L>
void Game<L>::iron_ball_swing(U obj) {
  if (!kind32_rise_step(obj)) {
    iron_ball_swing_sound(obj, 20);
    kind32_hits(obj);
    return;
  }
  mem.set32(obj, kSwingWait);
  // Bit 0 of +88 is set only when the rise is over.
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) | 1);
  iron_ball_swing_wait(obj);
}

// The hit variant: the ball is already out.
template <class L>
void Game<L>::iron_ball_hit_start(U obj) {
  mem.set32(obj + kSignal, 0);
  // Set together with the strike motion, so the ball's task flies it straight ahead for 50 units
  // instead of at the camera.
  kind32_word_bit(obj + kActWord, 2, true);
  set_motion(obj, kStrikeMotion);
  mem.set32(obj, kHitWait);
  mem.set16(obj + kStep, 0);
  iron_ball_hit_wait(obj);
}

template <class L>
void Game<L>::iron_ball_hit_wait(U obj) {
  I step = mem.s16(obj + kStep);
  if (step == 0) {
    setword(obj + kTimer, 1);
    mem.set16(obj + kStep, step = 1);
  }
  if (step == 1) {
    // Until the signal comes the step stays at 1. The timer of 1 only decides when the stray-ball
    // byte is raised; it does not end the wait.
    if (mem.u32(obj + kSignal) == 0) {
      const I left = count_down(obj + kTimer);
      if (left == 1) mem.set8(kStrayBall, 1);
      return kind32_hits(obj);
    }
    kind32_word_bit(obj + kSignal, 1, false);
    mem.set16(obj + kStep, step = 2);
    mem.set32(obj + kTimer, iron_ball_param(2));
  }
  if (step != 2) return kind32_hits(obj);
  const I left = count_down(obj + kTimer);
  if (left != 1) return kind32_hits(obj);
  mem.set16(obj + kStep, 0);
  mem.set32(obj, kHitWaitEnd);
  call_routine(kHitWaitEnd, obj);
}

template <class L>
void Game<L>::iron_ball_hit_wait_end(U obj) {
  const U spawn = kind32_spawn(obj);
  // Later strikes aim at the camera. What follows depends on the mode as at the spawn, but a
  // zombie that would have stood swings instead.
  kind32_word_bit(obj + kActWord, 2, false);
  const I t = mem.s16(spawn + 6);
  if ((mem.u8(spawn + 12) & 5) == 1)
    kind32_walk_start(obj, 1, kWalk, t);
  else
    kind32_act4_swing_set(obj, 1, 0, t);
}

// Hits: an arm that lost the intact model of node 5 can hold the ball no more.
template <class L>
void Game<L>::kind32_act4_after_hit(U obj) {
  kind32_flag(obj + kLayerFlags, 0x01, true);
  kind32_word_bit(obj + kActWord, 2, false);
  // Follows the body definition, chosen by the number at +204, down to the part whose first word
  // is the intact model.
  U at = mem.u32(mem.u32(L::kBodyDefs + 4 * static_cast<U>(mem.s16(obj + 204))) + 28);
  for (U off : {32u, 28u, 28u}) at = mem.u32(at + off);
  // The ball's task sets this same bit when its carrier dies, so a lost hand and a dead carrier
  // both make the ball drop.
  if (body_node_model(obj, 5) != mem.u32(at)) kind32_word_bit(obj + kActWord, 1, true);
  mem.set32(obj, kAfterHitFrame);
  kind32_act4_after_hit_frame(obj);
}

template <class L>
void Game<L>::kind32_act4_after_hit_frame(U obj) {
  if (kind32_hit_reaction_done(obj, kRecover) == 0) kind32_hits(obj);
}

template <class L>
void Game<L>::kind32_act4_recover(U obj) {
  // Without the ball there is no state of this act to return to, so the spawn's ending is used.
  if ((mem.u32(obj + kActWord) & 1) != 0) {
    kind32_end_as_spawn_says(obj);
    return;
  }
  // With the second layer in use, its motion number replaces the one of the first layer before a
  // new motion is blended in.
  if ((mem.u8(obj + kLayerFlags) & 0x20) != 0) mem.set16(obj + 208, mem.u16(obj + kMotion2));
  if ((mem.u8(kind32_spawn(obj) + 12) & 5) != 1)
    kind32_stance_wait(obj, 2, kStance, 32);
  else
    kind32_act4_swing_again(obj, 2);
}

// The ball's task: placed at the zombie's node 31 in the strike's first
// frame, with its chain, then following the zombie's motions.
template <class L>
void Game<L>::iron_ball_task(U ball) {
  const U c = mem.u32(ball + 24);
  LocalScope scope(*this);
  const U s = local_alloc(16);
  obj_clear_37c(ball);
  U model = mem.u32(kBallModel);
  for (U off : {28u, 32u, 28u, 28u, 28u}) model = mem.u32(model + off);
  mem.set32(ball + 860, model);
  mem.set32(ball + 872, mem.u32(c + 872));
  const U r = mem_alloc(20);
  // The block holds the carrier's body number at +0, its motion at +2 and frame at +4, the ball's
  // state at +8, the last drawn state at +10 and the chain's record at +16.
  mem.set32(ball + 892, r);
  mem.set16(r, mem.u16(c + 204));
  iron_ball_hand_pos(c, 31, kStrikeMotion, 0, s);
  relocate(4, s, 12);
  for (U k = 0; k < 3; ++k) mem.set32(ball + 32 + 4 * k, mem.u32(s + 4 * k));
  mem.set32(ball + kFlags, 1);
  mem.setf32(ball + 144, 4.0f);
  mem.set32(ball + 200, 0);
  // iron_ball_draw advances this clock and, during a swing, leaves a hit box when the upper 16
  // bits change: a step of 0x8000 would give one every second draw.
  mem.set32(ball + 796, 0);
  iron_chain_start(c, ball);
  // State 0 is the swing. iron_ball_pos_idle resets the phase only on a change of state, so a ball
  // that begins by swinging relies on the step of 0 written below.
  mem.set16(r + 8, 0);
  mem.set32(r + 12, 0);
  // 0xFFFF matches none of the ball's states, 0 to 3, and stands until the first draw.
  mem.set16(r + 10, 0xFFFF);
  mem.set32(ball, kBallFollow);
  mem.set16(ball + kStep, 0);
  call_routine(kBallFollow, ball);
}

// The template bodies are in this source file, so a method used from another one needs its
// instantiation here to link.
template auto Game<A>::iron_ball_param(I) -> U;
template void Game<A>::iron_ball_swing_sound(U, I);
template void Game<A>::kind32_act4_iron_ball(U);
template void Game<A>::kind32_stance_wait(U, U, U, I);
template void Game<A>::kind32_stance_wait_count(U);
template void Game<A>::kind32_stance_wait_swing(U);
template void Game<A>::iron_ball_swing_motion(U, U, U);
template void Game<A>::kind32_act4_swing_set(U, U, U, I);
template void Game<A>::iron_ball_swing_wait(U);
template void Game<A>::iron_ball_attack(U);
template void Game<A>::iron_ball_pull_back(U);
template void Game<A>::kind32_walk_start(U, U, U, I);
template void Game<A>::kind32_walk(U);
template void Game<A>::kind32_walk_turn(U);
template void Game<A>::kind32_act4_swing_again(U, U);
template void Game<A>::kind32_act4_swing_start_frame(U);
template void Game<A>::iron_ball_swing_start(U, U, U, I);
template void Game<A>::iron_ball_swing(U);
template void Game<A>::iron_ball_hit_start(U);
template void Game<A>::iron_ball_hit_wait(U);
template void Game<A>::iron_ball_hit_wait_end(U);
template void Game<A>::kind32_act4_after_hit(U);
template void Game<A>::kind32_act4_after_hit_frame(U);
template void Game<A>::kind32_act4_recover(U);
template void Game<A>::iron_ball_task(U);

}  // namespace vesk::port
