// The Magician's projectiles: the fireballs made in his hands, held, thrown
// at a point of the screen and hitting the seat there; the barrage's holder
// and its shots that circle him on a ring, rise out of sight and come down on
// a player; the fiery object the intro figure throws; the trail pieces that
// flying fire drops; and the closing that swells and fades each of them.
#include "port/game.h"

#include <cmath>

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// task_create is given these codes, except kClosing, which magician_close writes over the first
// word of a running task, so the closing works on the same fields.
constexpr U kFireball = 0x73010, kBarrageShot = 0x74150, kBarrageHolder = 0x74C70, kIntroObject = 0x739D0;
constexpr U kClosing = 0x74AD0, kTrail = 0x73EE0;
constexpr U kPatterns = 0xC69C0;
constexpr U kVolleys = 0xC6AA0;  // rows of 12 bytes: rise factor, attack factor, wait frames
// Fire models run 7064 to 7102, then loop 7339 to 7353; shots loop 7457 to 7476.
constexpr U kFirstFireModel = 7064, kFireLast = 7102, kFireLoop = 7339, kFireLoopLast = 7353;
constexpr U kFirstShotModel = 7456, kShotLoop = 7457, kShotLast = 7476;
constexpr F kFullScale = 1.75f, kFireGrowth = 0.5f, kShotGrowth = 0.01f;
constexpr U kLungeFireball = 2;
constexpr I kSlowVolley = 2, kSlowDelay = 35;
constexpr F kSlowSpeed = 0.75f, kThrownScale = 0.3f, kClosingSwell = 1.5f;
constexpr U kShotMark = 0x100, kReacting = 0x10000000;
constexpr I kNextPattern = 3, kBarrage = 6;
constexpr I kStrikeMotion = 66, kLungeCueFrame = 21;
// The throws: both hands at frame 90 of motion 83, one hand at frame 70 of
// its own motion.
constexpr I kThrowBoth = 83, kThrowBothFrame = 90, kThrowRight = 84, kThrowLeft = 85, kThrowFrame = 70;
constexpr U kLungeCue = 0xA01465, kThrowCue = 0xA01463, kClosingCue = 0xA01464, kIntroThrowCue = 0xA01239;
constexpr U kSpin = 4096;  // a sixteenth of a turn a frame
// The aims: screen offsets of the fireballs of a volley of four and of two,
// their height, the depth of the point; the screen's scale (and its inverse
// on the host).
constexpr I kFourAims[] = {-164, -82, 82, 164};
constexpr I kTwoAim = 124, kAimHeight = 32;
constexpr F kAimDepth = 4.0f, kScreenScale = 496.0f, kScreenHost = 0.002016129f;
constexpr F kTrailRise = 0.0015f, kTrailSwell = 0.15f, kTrailShrink = 0.03f;
constexpr I kTrailFade = 5, kTrailLast = 90;
constexpr F kHolderLift = 30.0f, kRiseHeight = 200.0f;
constexpr I kRiseFrame = 245;
constexpr F kRingGrowth = 0.2f, kRingMost = 15.0f, kRateGrowth = 0.04f;
constexpr U kRingPath = 102, kPathWords = 80;
constexpr I kReleaseFrame = 67, kTrailingFrames = 45;
constexpr U kIntroMark[] = {0xC48B119A, 0x41200000, 0x44FD72E1};  // where the intro object lands
constexpr U kObjectArrived = 0xE2;  // stage flag: the intro object has arrived

}  // namespace

// Places the model at +32 to +40, turns it by the angles at +48, +44 and +52 in that order, and
// scales all three axes by +148. What gx(5) opens stays open, so each caller ends its drawing with
// gx(6).
template <class L>
void Game<L>::magician_effect_matrix(U task) {
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  gx(21, {mem.u32(task + 48)});
  gx(20, {mem.u32(task + 44)});
  gx(22, {mem.u32(task + 52)});
  const U s = mem.u32(task + 148);
  gx(19, {s, s, s});
}

// Makes a fireball at scale 0 in state 0. The count at obj + 796 goes up here and down again in
// magician_fireball_frame, so a fireball leaves it as soon as it starts to close.
template <class L>
void Game<L>::magician_fireball_spawn(U obj, U kind) {
  const U task = task_create(kFireball, 968);
  task_clear_work(task);
  mem.set32(obj + 796, mem.u32(obj + 796) + 1);
  const U spawn = mem.u32(obj + 860);
  mem.set32(task + 860, obj);
  mem.set32(task + 800, kind);
  mem.set32(task + 808, 0);
  mem.set32(task + 88, 1);
  mem.set32(task + 812, mem.u32(obj + 812));
  mem.setf32(task + 148, 0.0f);
  mem.setf32(task + 144, 0.0f);
  mem.set32(task + 748, 0);
  mem.set32(task + 756, 0);
  mem.setf32(task + 828, kFullScale);
  // The count just raised is this fireball's number, by which magician_fireball_aim picks its aim:
  // from a count of 0 the first gets 1, the next 2.
  mem.set32(task + 820, mem.u32(obj + 796));
  mem.set32(task + 84, kFirstFireModel);
  mem.set16(task + 736, 255);
  const std::uint16_t hp = mem.u8(spawn + 11);
  mem.set16(task + 114, hp);
  mem.set16(task + 112, hp);
  mem.set16(task + 96, 0);
  mem.set16(task + 92, mem.u16(obj + 92));
  mem.set32(task + 752, static_cast<U>(static_cast<I>(mem.s8(spawn + (kind == kLungeFireball ? 17 : 13)))));
  mem.setf32(task + 832, kFireGrowth);
  const bool slow = kind != kLungeFireball && mem.s32(obj + 812) == kSlowVolley;
  // magician_fire_growth only counts while this is above 1: from 35 the fire stays at scale 0 for
  // 34 frames and grows in the 35th. With 0 it grows at once.
  mem.set32(task + 816, slow ? kSlowDelay : 0);
}

// Makes the holder, which is not drawn. It takes an enemy slot here, and
// magician_barrage_projectile gives it back when the barrage ends.
template <class L>
void Game<L>::magician_barrage_spawn(U obj) {
  const U task = task_create(kBarrageHolder, 968);
  task_clear_work(task);
  mem.set32(task + 860, obj);
  mem.set32(task + 88, 1);
  for (U k = 0; k < 12; k += 4) mem.set32(task + 32 + k, mem.u32(obj + 32 + k));
  mem.set8(task + 743, 255);
  mem.set16(task + 96, 0);
  enemy_slot_take(task);
}

// Makes one shot at a part of the boss, whose point at part + 92 goes through stored transform 1.
// The shot later circles at the height found here.
template <class L>
void Game<L>::magician_barrage_shot(U obj, U part) {
  const U task = task_create(kBarrageShot, 968);
  task_clear_work(task);
  mem.set32(task + 88, 1);
  mem.set32(task + 84, kFirstShotModel);
  mem.set16(task + 736, 255);
  mem.set32(task + 860, obj);
  mem.set16(task + 96, 0);
  mem.setf32(task + 148, 0.0f);
  mem.setf32(task + 144, 0.0f);
  mem.set32(task + 756, 0);
  mem.setf32(task + 828, kFullScale);
  const std::uint16_t hp = mem.u8(mem.u32(obj + 860) + 18);
  mem.set16(task + 114, hp);
  mem.set16(task + 112, hp);
  const Gxu::Out at = boss_stored_xform(1, mem.u32(part + 92), mem.u32(part + 96), mem.u32(part + 100));
  for (U k = 0; k < 3; ++k) mem.set32(task + 32 + 4 * k, at.words[k]);
  mem.set32(task + 812, 0);
  mem.setf32(task + 832, kShotGrowth);
}

// Fills the fields that the fireball's trail, growth and drawing methods read, so they work on
// this object too. The count at +796 goes up because the closing takes one off.
template <class L>
void Game<L>::magician_intro_object_spawn(U obj) {
  const U task = task_create(kIntroObject, 968);
  task_clear_work(task);
  mem.set32(obj + 796, mem.u32(obj + 796) + 1);
  mem.set32(task + 860, obj);
  mem.set32(task + 808, 0);
  mem.setf32(task + 148, 0.0f);
  mem.set32(task + 748, 0);
  mem.set32(task + 88, 1);
  mem.set32(task + 84, kFirstFireModel);
  mem.set16(task + 736, 255);
  mem.setf32(task + 828, kFullScale);
  mem.set32(task + 816, 0);
  mem.setf32(task + 832, kFireGrowth);
  mem.set32(task + 752, static_cast<U>(static_cast<I>(mem.s8(mem.u32(obj + 860) + 7))));
}

// Multiplies the offset by depth / 496, so that projecting the point, which divides by the depth,
// gives the offset back: x 164 at depth 4 becomes 164 * 4 / 496 = 1.32. The host's rounded inverse
// may differ from the division in the last bits.
template <class L>
auto Game<L>::magician_screen_point(F x, F y, F depth) -> Gxu::Out {
  const bool host = pc_path();
  const F sx = host ? x * depth * kScreenHost : x * depth / kScreenScale;
  const F sy = host ? y * depth * kScreenHost : y * depth / kScreenScale;
  return boss_stored_xform(1, fbits(sx), fbits(sy), fbits(depth));
}

// Sets the vector from the task to its owner off from the camera's position. With the owner at x
// 50, the task at 60 and the camera at 0, the host path gives -10: the task's side of its owner is
// mirrored at the camera.
template <class L>
auto Game<L>::magician_from_camera(U owner, U task) -> Gxu::Out {
  U d[3];
  for (U k = 0; k < 3; ++k) d[k] = fbits(mem.f32(owner + 32 + 4 * k) - mem.f32(task + 32 + 4 * k));
  if (pc_path()) {
    Gxu::Out out;
    for (U k = 0; k < 3; ++k) out.putf(mem.f32(L::kCameraPosition + 4 * k) + std::bit_cast<F>(d[k]));
    return out;
  }
  gx(33);
  gx(136, {mem.u32(L::kCameraPosition), mem.u32(L::kCameraPosition + 4), mem.u32(L::kCameraPosition + 8)});
  const Gxu::Out out = gx(26, {d[0], d[1], d[2]});
  gx(6);
  return out;
}

// Moves one step towards the target at +928 and tells if it has arrived. The distance is taken
// before the step and each axis is compared by itself, so the last step may go too far: with 3
// left on one axis and speed 5 it ends 2 beyond and returns true. With heightOnly a climb can end
// with distance left sideways.
template <class L>
bool Game<L>::magician_step_to(U task, F speed, bool heightOnly) {
  const F d[3] = {mem.f32(task + 928) - mem.f32(task + 32), mem.f32(task + 932) - mem.f32(task + 36),
                  mem.f32(task + 936) - mem.f32(task + 40)};
  const Gxu::Out u = boss_unit(fbits(d[0]), fbits(d[1]), fbits(d[2]));
  for (U k = 0; k < 3; ++k) {
    mem.setf32(task + 120 + 4 * k, u.f(static_cast<int>(k)) * speed);
    mem.setf32(task + 32 + 4 * k, mem.f32(task + 32 + 4 * k) + mem.f32(task + 120 + 4 * k));
  }
  if (heightOnly) return speed >= std::abs(d[1]);
  return speed >= std::abs(d[0]) && speed >= std::abs(d[1]) && speed >= std::abs(d[2]);
}

// The state goes back to 0 because the closing uses the same field and sets itself up in state 0.
// The caller's frame still runs on, and a second call in it just writes the same two values.
template <class L>
void Game<L>::magician_close(U task) {
  mem.set16(task + 96, 0);
  mem.set32(task, kClosing);
}

// With a period of 3 at +752 the count goes 1, 2, 3, and the third frame drops a piece and starts
// again from 0.
template <class L>
void Game<L>::magician_trail_count(U task) {
  const U n = mem.u32(task + 748) + 1;
  mem.set32(task + 748, n);
  if (n != mem.u32(task + 752)) return;
  mem.set32(task + 748, 0);
  fireball_trail_copy(task);
}

template <class L>
void Game<L>::magician_fire_growth(U task) {
  const I before = mem.s32(task + 816);
  mem.set32(task + 816, static_cast<U>(before - 1));
  if (before > 1) return;
  const U model = mem.u32(task + 84);
  mem.set32(task + 84, model == kFireLast || model == kFireLoopLast ? kFireLoop : model + 1);
  const F scale = mem.f32(task + 148) + mem.f32(task + 832);
  mem.setf32(task + 148, scale);
  // Tested after the addition, so the scale may pass its limit: by steps of 0.5 it goes from 0 to
  // 2.0 and stops there, above 1.75. With the step at 0, a fireball shrunk by the throw does not
  // grow back.
  if (scale >= mem.f32(task + 828)) mem.setf32(task + 832, 0.0f);
}

template <class L>
void Game<L>::magician_fire_draw(U task) {
  const U model = mem.u32(task + 84);
  magician_effect_matrix(task);
  draw_fade_begin(mem.s16(task + 736));
  // magician_fireball_hit reads the position kept at task + 56. The flight runs before the
  // drawing, so a hit works with the position of the frame before.
  geo_matrix_position(model, task + 56);
  gx(119, {3});
  draw_fade_begin(0);
  geo_draw_model(model);
  geo_send_words(0, 31, 1952);
  gx(6);
}

template <class L>
void Game<L>::magician_fade_draw(U task) {
  magician_effect_matrix(task);
  draw_fade_begin(mem.s16(task + 736));
  geo_draw_model(mem.u32(task + 84));
  geo_send_words(0, 31, 1952);
  gx(6);
}

// State 0 holds the fireball at a hand, 1 throws it and 2 flies it. Kind 2 is never thrown and
// closes when the boss's motion ends or he reacts. Motion 83 throws kinds 0 and 1 together, 84
// only kind 1 and 85 only kind 0.
template <class L>
void Game<L>::magician_fireball(U task) {
  const U boss = mem.u32(task + 860);
  const U spawn = mem.u32(boss + 860);
  const U kind = mem.u32(task + 800);
  const I motion = mem.s16(boss + 208), frame = mem.s16(boss + 244);
  switch (mem.s16(task + 96)) {
    case 0: {
      const U hand = boss + (kind == 0 ? 616 : 568);
      const Gxu::Out at = boss_stored_xform(1, mem.u32(hand), mem.u32(hand + 4), mem.u32(hand + 8));
      for (U k = 0; k < 3; ++k) mem.set32(task + 32 + 4 * k, at.words[k]);
      if (kind == kLungeFireball) {
        if (motion == kStrikeMotion && frame == kLungeCueFrame) sound_cue(kLungeCue);
        magician_trail_count(task);
        if (motion_ended(boss) || (mem.u32(boss + 88) & kReacting) != 0) magician_close(task);
      } else if ((motion == kThrowBoth && frame == kThrowBothFrame) ||
                 (motion == (kind == 1 ? kThrowRight : kThrowLeft) && frame == kThrowFrame)) {
        mem.set16(task + 96, 1);
      }
      break;
    }
    case 1: {
      // A fireball grown to 2.0 flies at 2.0 * 0.3 = 0.6. The value at +144 was 0 while it was
      // held and follows the smaller scale.
      const F scale = mem.f32(task + 148) * kThrownScale;
      mem.setf32(task + 148, scale);
      mem.setf32(task + 144, scale * mem.f32(spawn + 24));
      magician_fireball_aim(task);
      sound_cue(kThrowCue);
      mem.set16(task + 96, 2);
      [[fallthrough]];
    }
    case 2: magician_fireball_flight(task); break;
    default: break;
  }
  magician_fire_growth(task);
  magician_fire_draw(task);
  // Applies in every state, so a fireball still in the hand closes as well as one in flight.
  if (mem.s16(boss + 92) == kNextPattern || mem.s16(boss + 112) <= 0) magician_close(task);
}

template <class L>
void Game<L>::magician_fireball_flight(U task) {
  const U boss = mem.u32(task + 860);
  const U spawn = mem.u32(boss + 860);
  // The mark is cleared as it is read, so one mark takes one point from +112.
  if ((mem.u32(task + 88) & kShotMark) != 0) {
    mem.set32(task + 88, mem.u32(task + 88) & ~kShotMark);
    mem.set16(task + 112, static_cast<std::uint16_t>(mem.s16(task + 112) - 1));
    // Shot down: it closes and flies no further.
    if (mem.s16(task + 112) <= 0) return magician_close(task);
  }
  F speed = mem.f32(spawn + (mem.s16(boss + 102) != 0 ? 28 : 32));
  // The factor is applied once even if both conditions hold: 0.75 of the speed, not 0.5625.
  if (mem.s32(task + 812) == kSlowVolley || mem.s16(L::kPlayersInPlay) == 2) speed *= kSlowSpeed;
  const F d[3] = {mem.f32(task + 928) - mem.f32(task + 32), mem.f32(task + 932) - mem.f32(task + 36),
                  mem.f32(task + 936) - mem.f32(task + 40)};
  mem.set32(task + 48, vec_heading(d[0], d[1], d[2]));
  const Gxu::Out u = boss_unit(fbits(d[0]), fbits(d[1]), fbits(d[2]));
  for (U k = 0; k < 3; ++k) mem.setf32(task + 120 + 4 * k, u.f(static_cast<int>(k)) * speed);
  mem.setf32(task + 32, mem.f32(task + 32) + mem.f32(task + 120));
  mem.setf32(task + 36, mem.f32(task + 36) + mem.f32(task + 124));
  mem.set32(task + 44, mem.u32(task + 44) + kSpin);
  mem.set32(task + 52, mem.u32(task + 52) + kSpin);
  const U n = mem.u32(task + 748) + 1;
  mem.set32(task + 748, n);
  // A trail piece copies the position, so the depth must be moved as well before one is dropped.
  mem.setf32(task + 40, mem.f32(task + 40) + mem.f32(task + 128));
  if (n == mem.u32(task + 752)) {
    mem.set32(task + 748, 0);
    fireball_trail_copy(task);
  }
  depth_list_add(task);
  if (speed >= std::abs(d[0]) && speed >= std::abs(d[1]) && speed >= std::abs(d[2])) {
    obj_stop(task);
    magician_fireball_hit(task);
    magician_close(task);
  }
}

// Fixes the target once, at the throw. Two players in play make any volley count as 2, which has
// four aims by number; volleys below 2 aim numbers 1 and 2 at -124 and 124. Volleys above 2 aim at
// the middle.
template <class L>
void Game<L>::magician_fireball_aim(U task) {
  const U volley = mem.s16(L::kPlayersInPlay) == 2 ? 2 : mem.u32(task + 812);
  const I n = mem.s32(task + 820);
  I bx = 0, by = 0;
  if (volley <= 2) {
    if (volley == 2) bx = n >= 1 && n <= 4 ? kFourAims[n - 1] : 0;
    else bx = n == 1 ? -kTwoAim : n == 2 ? kTwoAim : 0;
    by = kAimHeight;
  }
  // Drawn one after the other into names, since C++ leaves the order of evaluating arguments open.
  // They spread the aim by -8 to +7 across and -32 to +31 in height: fireball 1 of volley 2 gets x
  // from -172 to -157 and y from 0 to 63.
  const I r1 = rand();
  const I r2 = rand();
  const Gxu::Out at = magician_screen_point(static_cast<F>(bx + 7 - (r1 & 15)), static_cast<F>(by + 31 - (r2 & 63)),
                                            kAimDepth);
  for (U k = 0; k < 3; ++k) mem.set32(task + 928 + 4 * k, at.words[k]);
}

// With one player present both seats are tried, and strike passes over the one that is not in
// play.
template <class L>
void Game<L>::magician_fireball_hit(U task) {
  const auto strike = [&](I seat) {
    if (player_in_play(seat) == 1) player_hit(seat, 1, 4);
  };
  if (mem.s16(L::kPlayersPresent) == 1) {
    strike(0);
    strike(1);
    return;
  }
  // The sign tells the half of the screen: x -1 at z 4 gives -124 and hits seat 0, a positive
  // value hits seat 1, and exactly 0 goes to seat 0.
  strike(mem.f32(task + 56) * kScreenScale / mem.f32(task + 64) > 0.0f ? 1 : 0);
}

// State 0 does the set-up once, takes the task off its owner's count and falls into state 1, so
// the first step of the fade belongs to the same frame.
template <class L>
void Game<L>::magician_fireball_frame(U task) {
  switch (mem.s16(task + 96)) {
    case 0: {
      const U owner = mem.u32(task + 860);
      const U spawn = mem.u32(owner + 860);
      mem.set32(task + 88, mem.u32(task + 88) & ~1u);
      mem.set32(owner + 796, mem.u32(owner + 796) - 1);
      mem.set16(task + 736, 255);
      mem.setf32(task + 148, mem.f32(task + 148) * kClosingSwell);
      I steps = mem.s32(spawn + 136);
      const I end = mem.s32(spawn + 140);
      mem.set32(task + 752, static_cast<U>(steps));
      mem.set32(task + 796, static_cast<U>(end));
      if (steps <= 0) {
        // No steps would divide by zero: the fade ends in the next frame.
        if (magicianFadeSteps == 0) magicianFadeSteps = 1;
        steps = 1;
      }
      // Whole numbers are divided here: from 255 to an end of 90 in 10 steps gives 16 a frame, not
      // 16.5, and the fade ends in the 11th frame at 79.
      mem.setf32(task + 780, static_cast<F>((255 - end) / steps));
      sound_cue(kClosingCue);
      mem.set16(task + 96, 1);
      [[fallthrough]];
    }
    case 1: {
      const I fade = static_cast<std::int16_t>(static_cast<I>(static_cast<F>(mem.s16(task + 736)) - mem.f32(task + 780)));
      mem.set16(task + 736, static_cast<std::uint16_t>(fade));
      if (mem.s32(task + 796) >= fade) return task_exit();
      break;
    }
    default: break;
  }
  magician_fade_draw(task);
}

// The piece gets its own copy of the place, angles, model and fade, so it lives on when its parent
// closes. Its rise is 1 to 4 times 0.0015.
template <class L>
void Game<L>::fireball_trail_copy(U task) {
  const U piece = task_create(kTrail, 968);
  task_clear_work(piece);
  mem.set32(piece + 860, task);
  mem.set32(piece + 88, 1);
  for (U k = 0; k < 24; k += 4) mem.set32(piece + 32 + k, mem.u32(task + 32 + k));
  mem.setf32(piece + 136, static_cast<F>((rand() & 3) + 1) * kTrailRise);
  mem.set16(piece + 736, mem.u16(task + 736));
  mem.set32(piece + 84, mem.u32(task + 84));
  mem.setf32(piece + 148, mem.f32(task + 148) + kTrailSwell);
}

// The rise at +136 adds to the speed and the speed to the height, so the piece climbs ever faster.
// Starting at fade 255 it ends in its 33rd frame, as 255 - 33 * 5 = 90, and that frame is not
// drawn.
template <class L>
void Game<L>::fireball_trail(U task) {
  mem.setf32(task + 124, mem.f32(task + 124) + mem.f32(task + 136));
  mem.setf32(task + 148, mem.f32(task + 148) - kTrailShrink);
  const I fade = mem.s16(task + 736) - kTrailFade;
  mem.set16(task + 736, static_cast<std::uint16_t>(fade));
  mem.setf32(task + 36, mem.f32(task + 36) + mem.f32(task + 124));
  if (fade <= kTrailLast) {
    mem.set16(task + 736, kTrailLast);
    return task_exit();
  }
  magician_fade_draw(task);
}

// The holder is put 30 above the boss in each frame until frame 245 of his motion, then climbs to
// a point over the camera. The end is checked first: the boss beaten, his count at +796 used up,
// or his pattern no longer the barrage.
template <class L>
void Game<L>::magician_barrage_projectile(U task) {
  const U boss = mem.u32(task + 860);
  const bool barrage = mem.s32(kPatterns + 8 * mem.u32(boss + 816)) == kBarrage;
  if (mem.s16(boss + 112) <= 0 || mem.s32(boss + 796) <= 0 || !barrage) {
    mem.set32(task + 88, mem.u32(task + 88) & ~1u);
    enemy_attack_slot_free(task);
    return task_exit();
  }
  const I act = mem.s16(task + 96);
  if (act == 0) {
    for (U k = 0; k < 12; k += 4) mem.set32(task + 32 + k, mem.u32(boss + 32 + k));
    mem.setf32(task + 36, mem.f32(boss + 36) + kHolderLift);
    if (mem.s16(boss + 244) >= kRiseFrame) {
      attack_slot_front_take(task);
      magician_aim_over_camera(boss, task);
      mem.set16(task + 96, 1);
    }
  }
  if (act == 0 || act == 1) {
    const F speed = mem.f32(kVolleys + 12 * mem.u32(boss + 812));
    if (magician_step_to(task, speed, true)) mem.set16(task + 96, 2);
  }
  // Copied after the move, so that +724 holds this frame's position when the task joins the
  // attacker list.
  for (U k = 0; k < 12; k += 4) mem.set32(task + 724 + k, mem.u32(task + 32 + k));
  attacker_list_add(task);
}

// Only x and z come from magician_from_camera; the height is replaced by 200 for the holder and
// the shots alike.
template <class L>
void Game<L>::magician_aim_over_camera(U boss, U task) {
  const Gxu::Out at = magician_from_camera(boss, task);
  for (U k = 0; k < 3; ++k) mem.set32(task + 928 + 4 * k, at.words[k]);
  mem.setf32(task + 932, kRiseHeight);
}

// State 1 circles the boss, 2 rises, 3 waits, 4 picks a player and a point, 5 comes down and 6
// hits. The cases fall through, so a finished state hands on to the next in the same frame. Marks,
// growth and drawing follow in every state.
template <class L>
void Game<L>::magician_barrage_shot_frame(U task) {
  const U boss = mem.u32(task + 860);
  const U spawn = mem.u32(boss + 860);
  const U volley = kVolleys + 12 * mem.u32(boss + 812);
  const auto next = [&](I act) { mem.set16(task + 96, static_cast<std::uint16_t>(act)); };
  const auto spin = [&] {
    mem.set32(task + 44, mem.u32(task + 44) + kSpin);
    mem.set32(task + 52, mem.u32(task + 52) + kSpin);
  };
  switch (mem.s16(task + 96)) {
    case 0:
      mem.set32(task + 804, mem.u32(task + 804) & ~8u);
      mem.setf32(task + 836, 0.0f);
      mem.setf32(task + 840, 0.0f);
      obj_stop(task);
      next(1);
      // magician_ring_step writes the height at +36 anew in each frame, so the height of the
      // ring's centre is put aside first.
      mem.set32(task + 920, mem.u32(task + 36));
      [[fallthrough]];
    case 1:
      magician_ring_step(task);
      // The holder waits for the same frame of the boss's motion, so it and the shots rise
      // together.
      if (mem.s16(boss + 244) < kRiseFrame) break;
      sound_cue(kThrowCue);
      magician_aim_over_camera(boss, task);
      next(2);
      [[fallthrough]];
    case 2: {
      spin();
      if (!magician_step_to(task, mem.f32(spawn + 88) * mem.f32(volley), true)) break;
      mem.set32(task + 748, mem.u32(volley + 8));
      next(3);
      [[fallthrough]];
    }
    case 3:
      if (count_down(task + 748) > 1) break;
      next(4);
      [[fallthrough]];
    case 4: {
      pick_target_player_any(task);
      const U seat = mem.u8(task + 744);
      // With one player in play the aim at spawn + 120 replaces those of both seats. Otherwise a
      // seat of 2 or more aims at the middle of the screen, and state 6 then hits no one.
      U offset = seat == 1 ? spawn + 112 : spawn + 104;
      if (mem.s16(L::kPlayersInPlay) == 1) offset = spawn + 120;
      const bool aimed = seat < 2 || mem.s16(L::kPlayersInPlay) == 1;
      const Gxu::Out at = magician_screen_point(aimed ? mem.f32(offset) : 0.0f, aimed ? mem.f32(offset + 4) : 0.0f,
                                                mem.f32(spawn + 128));
      for (U k = 0; k < 3; ++k) mem.set32(task + 928 + 4 * k, at.words[k]);
      F speed = mem.f32(spawn + (mem.s16(boss + 102) != 0 ? 92 : 96)) * mem.f32(volley + 4);
      if (mem.s16(L::kPlayersInPlay) == 2) speed *= mem.f32(spawn + 100);
      // Kept in the task, so a change at boss + 102 does not alter a shot that is already coming
      // down.
      mem.setf32(task + 844, speed);
      next(5);
      [[fallthrough]];
    }
    case 5:
      spin();
      if (!magician_step_to(task, mem.f32(task + 844), false)) break;
      next(6);
      [[fallthrough]];
    case 6: {
      const U seat = mem.u8(task + 744);
      if (seat < 2) player_hit(static_cast<I>(seat), 1, 4);
      magician_close(task);
      break;
    }
    default: break;
  }
  const U flags = mem.u32(task + 88);
  // Marks count only while bit 0 is set. Clearing that bit with the last point also skips the
  // growth below in this frame.
  if ((flags & (kShotMark | 1u)) == (kShotMark | 1u)) {
    mem.set32(task + 88, flags & ~kShotMark);
    mem.set16(task + 112, static_cast<std::uint16_t>(mem.s16(task + 112) - 1));
    if (mem.s16(task + 112) <= 0) {
      magician_close(task);
      mem.set32(task + 88, mem.u32(task + 88) & ~1u);
    }
  }
  if ((mem.u32(task + 88) & 1) != 0) {
    const U model = mem.u32(task + 84);
    mem.set32(task + 84, model == kShotLast ? kShotLoop : model + 1);
    const F scale = mem.f32(task + 148) + mem.f32(task + 832);
    mem.setf32(task + 148, scale);
    mem.setf32(task + 144, scale * mem.f32(spawn + 76));
    if (scale >= kFullScale) mem.setf32(task + 832, 0.0f);
  }
  magician_effect_matrix(task);
  draw_fade_begin(mem.s16(task + 736));
  geo_matrix_position(mem.u32(task + 84), task + 56);
  geo_send_words(0, 31, 1952);
  gx(6);
  depth_list_add(task);
  if (mem.s16(boss + 92) == kNextPattern || mem.s16(boss + 112) <= 0) {
    magician_close(task);
    // The closing multiplies the scale by 1.5, so a shot ended this way swells to 2.625 however
    // small it still was.
    mem.setf32(task + 148, kFullScale);
  }
}

// The ring: the radius and the rate grow to their limits, the time runs
// along path 102 both ways round, and the shot stands on the ring about the
// boss's drawn position at its own height.
template <class L>
void Game<L>::magician_ring_step(U task) {
  const U boss = mem.u32(task + 860);
  const U spawn = mem.u32(boss + 860);
  // Growing by 0.2 from 0, the radius needs about 75 frames to reach 15, so the shot winds
  // outwards from the boss.
  const F radius = std::min(mem.f32(task + 836) + kRingGrowth, kRingMost);
  const F rate = std::min(mem.f32(task + 840) + kRateGrowth, mem.f32(spawn + 80));
  mem.setf32(task + 836, radius);
  mem.setf32(task + 840, rate);
  // Frames count from 0: with 60 at spawn + 84 the last is 59, so a time of 59.3 starts again at 0
  // and one below 0 goes to 59.
  const F last = mem.f32(spawn + 84) - 1.0f;
  F time = mem.f32(task + 788) + rate;
  if (time > last) time = 0.0f;
  if (time < 0.0f) time = last;
  mem.setf32(task + 788, time);
  const bool host = pc_path();
  LocalScope scope(*this);
  const U p = local_alloc(kPathWords);
  const U base[3] = {mem.u32(boss + 724), mem.u32(task + 920), mem.u32(boss + 732)};
  if (!host) {
    gx(33);
    gx(136, {base[0], base[1], base[2]});
  }
  // The host path drops the fraction of the time: at 12.7 it evaluates the path at 12.
  camera_path_eval(kRingPath, host ? std::trunc(time) : time, p, p + 12, p + 24, p + 28);
  U r[3];
  for (U k = 0; k < 3; ++k) r[k] = fbits(radius * mem.f32(p + 4 * k));
  if (host) {
    for (U k = 0; k < 3; ++k) mem.setf32(task + 32 + 4 * k, std::bit_cast<F>(base[k]) + std::bit_cast<F>(r[k]));
    return;
  }
  const Gxu::Out at = gx(26, {r[0], r[1], r[2]});
  for (U k = 0; k < 3; ++k) mem.set32(task + 32 + 4 * k, at.words[k]);
  gx(6);
}

// State 0 holds the object at the figure's hand until past frame 67, 1 flies it to its mark, and 2
// and 3 keep it there for the last trail pieces before it closes.
template <class L>
void Game<L>::magician_intro_object(U task) {
  const U figure = mem.u32(task + 860);
  const U spawn = mem.u32(figure + 860);
  switch (mem.s16(task + 96)) {
    case 0: {
      const Gxu::Out at = boss_stored_xform(1, mem.u32(figure + 568), mem.u32(figure + 572), mem.u32(figure + 576));
      for (U k = 0; k < 3; ++k) mem.set32(task + 32 + 4 * k, at.words[k]);
      if (mem.s16(figure + 244) <= kReleaseFrame) break;
      for (U k = 0; k < 3; ++k) mem.set32(task + 928 + 4 * k, kIntroMark[k]);
      mem.setf32(task + 148, mem.f32(task + 148) * mem.f32(spawn + 12));
      sound_cue(kIntroThrowCue);
      mem.set16(task + 96, 1);
      [[fallthrough]];
    }
    case 1: {
      const F speed = mem.f32(spawn + 8);
      const F dx = mem.f32(task + 928) - mem.f32(task + 32), dy = mem.f32(task + 932) - mem.f32(task + 36),
              dz = mem.f32(task + 936) - mem.f32(task + 40);
      U heading = 0, pitch = 0;
      if (pc_path()) {
        // Subtracting from 0u negates without signed overflow, since unsigned arithmetic wraps.
        heading = 0u - 16u * static_cast<U>(pm::atan2(dx, dz));
        pitch = 0u - 16u * static_cast<U>(pm::atan2(-dy, pm::fast_sqrt(dx * dx + dz * dz)));
      } else {
        const Gxu::Out a = gx(15, {fbits(dx), fbits(dy), fbits(dz)});
        heading = a.words[0];
        pitch = a.words[1];
      }
      pm::fold(heading, pitch);
      mem.set32(task + 44, pitch);
      mem.set32(task + 48, heading);
      const Gxu::Out u = boss_unit(fbits(dx), fbits(dy), fbits(dz));
      for (U k = 0; k < 3; ++k) mem.setf32(task + 120 + 4 * k, u.f(static_cast<int>(k)) * speed);
      if (speed >= std::abs(dx) && speed >= std::abs(dy) && speed >= std::abs(dz)) {
        mem.set8(L::kItemFlags + kObjectArrived, 1);
        // This must come after the speed is written above and before the move at the end of the
        // frame, which adds +120 to the position in every state.
        obj_stop(task);
        mem.set16(task + 96, 2);
      }
      magician_trail_count(task);
      break;
    }
    case 2:
      mem.set32(task + 756, kTrailingFrames);
      mem.set16(task + 96, 3);
      [[fallthrough]];
    case 3:
      magician_trail_count(task);
      if (count_down(task + 756) < 2) magician_close(task);
      break;
    default: break;
  }
  magician_fire_growth(task);
  for (U k = 0; k < 12; k += 4) mem.setf32(task + 32 + k, mem.f32(task + 32 + k) + mem.f32(task + 120 + k));
  magician_fire_draw(task);
}

// The templates are defined in a source file, so others can link to them only through these
// instantiations; a new method called from elsewhere needs its own line.
template auto Game<A>::magician_screen_point(F, F, F) -> Gxu::Out;
template auto Game<A>::magician_from_camera(U, U) -> Gxu::Out;
template bool Game<A>::magician_step_to(U, F, bool);
template void Game<A>::magician_close(U);
template void Game<A>::magician_trail_count(U);
template void Game<A>::magician_fire_growth(U);
template void Game<A>::magician_fire_draw(U);
template void Game<A>::magician_fade_draw(U);
template void Game<A>::magician_fireball(U);
template void Game<A>::magician_fireball_flight(U);
template void Game<A>::magician_fireball_aim(U);
template void Game<A>::magician_fireball_hit(U);
template void Game<A>::magician_fireball_frame(U);
template void Game<A>::fireball_trail_copy(U);
template void Game<A>::fireball_trail(U);
template void Game<A>::magician_barrage_projectile(U);
template void Game<A>::magician_aim_over_camera(U, U);
template void Game<A>::magician_barrage_shot_frame(U);
template void Game<A>::magician_ring_step(U);
template void Game<A>::magician_intro_object(U);
template void Game<A>::magician_effect_matrix(U);
template void Game<A>::magician_fireball_spawn(U, U);
template void Game<A>::magician_barrage_spawn(U);
template void Game<A>::magician_barrage_shot(U, U);
template void Game<A>::magician_intro_object_spawn(U);

}  // namespace vesk::port
