// The dropping creature of kind 135: it hangs above the players, falls,
// strikes a seat once as it passes its attack height, and falls or glides
// away when shot; reaching the floor alive it vanishes. Set-up 2 is a
// harmless decoy that splashes down and lies a while. In chapter 1's
// sub-lists 13 and 14 it glides, homing in on the camera. Also the drips and
// vomit stream that the dropping and vomiting creatures draw over their
// bodies' parts.
#include "port/game.h"

namespace vesk::port {

namespace {

// A creature's state is the value in the first word of its record. Changing state means storing
// another of these there, so set every field the next state reads before its first frame.
constexpr std::uint32_t kFrame = 0x60820, kDeadFall = 0x60E40, kDeadGlide = 0x610E0, kDecoyLanded = 0x61000;
constexpr std::uint32_t kSplash = 0x64B10;
constexpr std::uint32_t kHitMotions = 0x14B900, kGliderHitMotions = 0xC5560;
constexpr std::uint32_t kAttackCue = 0xA01254, kSplashDownCue = 0xA01223;
// Bits of the flag word at +88. kAttacked keeps the strike to one per fall, and kDead stops the
// rest of the frame in which the creature is killed.
constexpr std::uint32_t kHittable = 1u << 0, kLastOfLive = 1u << 20, kDead = 1u << 28, kAttacked = 1u << 31;
constexpr std::uint32_t kMotionEnded = 0x10;  // +965
constexpr std::uint32_t kGliderDrop = 149, kDrop = 158, kDecoyDrop = 167, kGliderLanding = 150, kLanding = 163;
constexpr std::uint32_t kDecoySplashDown = 147;
constexpr std::int16_t kDecoy = 2;
constexpr std::int32_t kKillPoints = 80;
constexpr std::uint32_t kSplashFirst = 800, kSplashEnd = 820, kDripFirst = 1514, kVomitFirst = 522;
constexpr std::int32_t kDripFrames = 30;
constexpr std::uint8_t kVomiting = 5, kVomitDone = 6;

}  // namespace

template <class L>
bool Game<L>::kind135_glider_chapter(I subList) const {
  // Sub-list numbers are compared only within chapter 1, so the same number in another chapter
  // does not match.
  return mem.s8(L::kChapter) == 1 && mem.s8(L::kArea) == subList;
}

template <class L>
void Game<L>::kind135_ebitb_drop(U obj) {
  const I setup = mem.s16(obj + 100);
  mem.set32(L::kCreatureType, static_cast<U>(static_cast<I>(mem.s16(obj + 204))));
  const bool glider = kind135_glider_chapter(13) || kind135_glider_chapter(14);
  // The glide flag is set for a decoy in sub-lists 13 and 14 too. Code that must not glide a decoy
  // therefore has to test the set-up as well.
  mem.set32(obj + 748, glider ? 1 : 0);
  const U motion = setup == kDecoy ? kDecoyDrop : glider ? kGliderDrop : kDrop;
  body_init(obj, static_cast<I>(mem.u32(L::kCreatureType)), motion);
  // +752 holds the motion to return to once a hit reaction has played out.
  mem.set32(obj + 752, motion);
  mem.set8(obj + 966, mem.u8(obj + 966) | 1);
  creature_type_setup(obj);
  mem.set8(obj + 744, 0xFF);
  // The fall speed is set now but has no effect until the hang is over, so the creature drops at
  // about 0.7 a frame from its first moving frame.
  mem.setf32(obj + 124, -0.7f);
  // Frames to hang before falling. The timer is read before it is lowered and the fall starts at
  // 1, so a hang of 20 gives 19 still frames and moves on the 20th.
  I hang = 20;
  if (setup == 3) hang = 160;
  if (setup == 1) hang = kind135_glider_chapter(2) ? 40 : 100;
  mem.set32(obj + 80, static_cast<U>(hang));
  // 0xFF means that no attack slot is held. The strike and the death both test for it before
  // freeing one.
  mem.set8(obj + 743, 0xFF);
  // The decoy is neither counted nor given an attack slot, so no path it takes may uncount it. The
  // frame code keeps its uncounts behind the decoy test for this reason.
  if (setup == kDecoy) {
    mem.setf32(obj + 124, -1.0f);
  } else {
    enemy_counts_add(1);
    attack_slot_take_wide(obj);
  }
  mem.set32(obj, kFrame);
}

template <class L>
void Game<L>::ebitb_uncount(U obj) {
  // The count is read before it is lowered: with 3 alive the bit is set and 2 remain, while with 1
  // alive the bit stays clear and none remain.
  if (mem.s16(L::kLiveEnemies) >= 2) mem.set32(obj + 88, mem.u32(obj + 88) | kLastOfLive);
  enemy_counts_add(-1);
}

// The hit context of this frame's shots on the creature.
template <class L>
void Game<L>::kind135_hits(U obj) {
  // The hit part and the damage are globals shared by the creatures. They are cleared first so
  // that a frame without a hit does not reuse another creature's result, and callers must read
  // them before the next creature is tested.
  mem.set8(L::kHitPart, 0);
  mem.set16(L::kFrameDamage, 0);
  mem.set32(L::kCreatureType, static_cast<U>(static_cast<I>(mem.s16(obj + 204))));
  enemy_part_hits(obj);
}

// The drawing of a live or landed creature: its body and its parts' drips.
template <class L>
void Game<L>::kind135_draw(U obj) {
  shadow_setup(mem.f32(L::kDefaultFloor));
  object_draw(obj);
  kind132_drips_draw(obj);
}

template <class L>
void Game<L>::kind132_drips_draw(U obj) {
  gx(5);
  const U root = mem.u32(obj + 200);
  // The root itself gets no drip; each of its children is drawn together with the nodes below it.
  for (U k = 0; k < node_count(root); ++k) body_drips_draw(node_child(root, k));
  gx(6);
}

template <class L>
void Game<L>::kind135_ebitb_frame(U obj) {
  const I setup = mem.s16(obj + 100);
  const bool decoy = setup == kDecoy, glider = mem.u32(obj + 748) != 0;
  const F floor = mem.f32(L::kDefaultFloor);
  kind135_hits(obj);
  if (mem.u8(L::kHitPart) != 0 && !decoy) {
    // The motion now playing is kept so that the test below can bring it back when the reaction
    // ends.
    mem.set32(obj + 752, static_cast<U>(static_cast<I>(mem.s16(obj + 208))));
    const I p = static_cast<std::int8_t>(mem.u8(L::kHitPart));
    const U type = mem.u32(L::kCreatureType);
    // The glider's table is indexed directly by part. The other goes through a table for the
    // creature type whose rows hold two words, the second for parts from 9 up: part 11 is row 2,
    // second word, at offset 8 * 2 + 4 * 1 = 20.
    const U reaction = glider ? mem.u32(kGliderHitMotions + 4 * static_cast<U>(p))
                              : mem.u32(mem.u32(kHitMotions + 4 * type) + static_cast<U>(8 * (p % 9) + 4 * (p / 9)));
    set_motion_blend(obj, reaction, 4, 4);
  }
  if ((mem.u8(obj + 965) & kMotionEnded) != 0 && static_cast<U>(static_cast<I>(mem.s16(obj + 208))) != mem.u32(obj + 752))
    set_motion_blend(obj, mem.u32(obj + 752), 4, 4);
  if (!decoy) {
    const I life = mem.s16(obj + 112) - mem.s16(L::kFrameDamage);
    mem.set16(obj + 112, static_cast<std::uint16_t>(life));
    if (life < 1) {
      add_score(static_cast<std::int8_t>(mem.u8(obj + 747)), kKillPoints);
      if (mem.u8(obj + 743) != 0xFF) enemy_attack_slot_free(obj);
      // Overkill leaves a negative life, as 3 less 5 gives -2. It must become exactly 0, because
      // the falling and gliding states take 0 to mean shot and a positive life to mean landed
      // alive.
      mem.set16(obj + 112, 0);
      // A positive speed makes the body hop upward before gravity takes it down. The timer is
      // cleared because it now counts the frames since death.
      mem.setf32(obj + 124, 0.5f);
      mem.set32(obj + 80, 0);
      mem.set32(obj + 796, 512);
      mem.set32(obj + 88, mem.u32(obj + 88) | kDead);
      if (glider) {
        // The shot glider drifts sideways. Set-up 3 drifts along x; the others drift along z by
        // the signed byte at +744: 0 gives -0.15, 1 gives 0.15, and 0xFF reads as -1 and gives
        // -0.45.
        if (setup == 3)
          mem.setf32(obj + 120, -0.15f);
        else
          mem.setf32(obj + 128, static_cast<F>(static_cast<std::int8_t>(mem.u8(obj + 744))) * 0.3f - 0.15f);
        mem.set32(obj, kDeadGlide);
      } else {
        mem.set32(obj, kDeadFall);
      }
      ebitb_uncount(obj);
      enemy_voice(obj, 0);
    }
  }
  // A creature killed in this frame is neither moved nor drawn here; its new state takes over from
  // the next frame.
  if ((mem.u32(obj + 88) & kDead) != 0) return;
  // Hanging, then falling.
  const I t = mem.s32(obj + 80);
  // The timer keeps falling below zero during the fall. The landed decoy depends on that.
  mem.set32(obj + 80, static_cast<U>(t - 1));
  if (t <= 1) {
    const F vy = mem.f32(obj + 124) - 0.001f;
    mem.setf32(obj + 124, vy);
    mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
    if (!glider && !decoy) mem.set32(obj + 44, mem.u32(obj + 44) - 256);
    if (glider && !decoy) {
      // Each frame closes one eightieth of the gap to the camera in x and z, so a gap of 80
      // shrinks by 1 and the approach slows as it nears.
      mem.setf32(obj + 32, mem.f32(obj + 32) + (mem.f32(L::kCameraEye) - mem.f32(obj + 32)) / 80.0f);
      mem.setf32(obj + 40, mem.f32(obj + 40) + (mem.f32(L::kCameraEye + 8) - mem.f32(obj + 40)) / 80.0f);
    } else {
      // The others advance a fifteenth of a unit a frame along their heading at +48.
      const U h = mem.u32(obj + 48);
      mem.setf32(obj + 32, mem.f32(obj + 32) + dog_trig(h, false) / 15.0f);
      mem.setf32(obj + 40, mem.f32(obj + 40) + dog_trig(h, true) / 15.0f);
    }
  }
  const F y = mem.f32(obj + 36);
  if (!decoy) {
    const bool lowDrop = setup == 1 && kind135_glider_chapter(2);
    const I motion = mem.s16(obj + 208);
    // Only a drop motion gives way to the landing motion, so it starts once and waits for a
    // running hit reaction to finish.
    if (static_cast<F>(lowDrop ? 50 : 40) > y - floor &&
        (motion == kGliderDrop || motion == kDrop || motion == kDecoyDrop)) {
      mem.set32(obj + 752, glider ? kGliderLanding : kLanding);
      set_motion_blend(obj, glider ? kGliderLanding : kLanding, 4, glider ? 4 : 8);
    }
    // The strike comes at 26 above the floor for set-up 1 in sub-list 2, at 17 elsewhere in
    // chapter 1 and at 11 in other chapters. The test is for at or below, since a step can jump
    // past the exact height.
    const F height = floor + (lowDrop ? 26.0f : mem.s8(L::kChapter) == 1 ? 17.0f : 11.0f);
    if (y <= height && (mem.u32(obj + 88) & kAttacked) == 0) {
      mem.set32(obj + 88, mem.u32(obj + 88) | kAttacked);
      // A lone player is struck whatever the set-up. Otherwise set-up 3 takes seat 0 and the rest
      // use their set-up number as the seat.
      const I side = mem.s16(L::kPlayersPresent) == 1 ? mem.u8(L::kLoneSeat) : setup == 3 ? 0 : setup & 0xFF;
      mem.set8(obj + 744, static_cast<std::uint8_t>(side));
      sound_cue(kAttackCue);
      player_hit(static_cast<std::int8_t>(mem.u8(obj + 744)), 1, 8);
      mem.set8(obj + 744, 0xFF);
      if (mem.u8(obj + 743) != 0xFF) enemy_attack_slot_free(obj);
    }
    // It reached the floor alive. Its life stays positive, which makes the next state hide it
    // while its timer runs out, and it leaves the enemy count here because no kill will do so.
    if (!(y > floor + 1.0f)) {
      mem.set32(obj + 80, 0);
      mem.setf32(obj + 36, floor - 10.0f);
      mem.set32(obj, glider ? kDeadGlide : kDeadFall);
      ebitb_uncount(obj);
    }
  } else if (!(y > floor)) {
    sound_cue(kSplashDownCue);
    set_motion_blend(obj, kDecoySplashDown, 45, 8);
    // The decoy bounces. At 0.05 less each frame, a speed of 1.0 lifts it about 10.5 units in 20
    // frames before it sinks again.
    mem.setf32(obj + 124, 1.0f);
    mem.setf32(obj + 36, floor);
    kind135_splash_spawn(obj);
    mem.set32(obj, kDecoyLanded);
  }
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  kind135_draw(obj);
  depth_list_add(obj);
}

template <class L>
void Game<L>::kind135_ebitb_dead_fall(U obj) {
  mem.set32(L::kCreatureType, static_cast<U>(static_cast<I>(mem.s16(obj + 204))));
  const F floor = mem.f32(L::kDefaultFloor);
  // Only a shot creature has a life of exactly 0; one that landed alive is neither moved along its
  // fall nor drawn.
  const bool dead = mem.s16(obj + 112) == 0;
  if (dead && mem.f32(obj + 36) > floor) {
    // It falls backwards.
    const U h = mem.u32(obj + 48);
    mem.setf32(obj + 32, mem.f32(obj + 32) + dog_trig(h, false) * -0.125f);
    const F vy = mem.f32(obj + 124) - 0.03f;
    mem.setf32(obj + 124, vy);
    mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
    mem.setf32(obj + 40, mem.f32(obj + 40) - dog_trig(h, true) * 0.125f);
  } else {
    mem.setf32(obj + 36, 0.0f);
  }
  // The limit is tested before the step, so the pitch can pass 0x3000 by one step and is pulled
  // back on the next frame.
  if (mem.s32(obj + 44) > 0x3000) {
    mem.set32(obj + 44, 0x3000);
  } else {
    const I pitch = mem.s32(obj + 44) + mem.s32(obj + 796);
    mem.set32(obj + 44, static_cast<U>(pitch));
    // Killed while still high, this one rocks back. From a pitch of 0, three steps of 512 reach
    // 0x600 and the rate turns to -384. The test for 512 lets this happen only once.
    if (mem.s8(L::kChapter) == 1 && mem.s16(obj + 100) == 1 && mem.f32(obj + 36) >= 44.0f && pitch >= 0x600 &&
        mem.s32(obj + 796) == 512)
      mem.set32(obj + 796, static_cast<U>(-384));
  }
  const I t = mem.s32(obj + 80);
  mem.set32(obj + 80, static_cast<U>(t + 1));
  // Drawing on even counts only makes the body blink.
  if (t % 2 == 0 && dead) {
    shadow_setup(floor);
    object_draw(obj);
  }
  // The end is an equality test, so the timer must enter this state at 0, as both paths into it
  // arrange.
  if (t + 1 == 40) {
    mem.set32(obj + 88, mem.u32(obj + 88) & ~(kHittable | kDead));
    body_free_parts(obj);
    task_exit();
  }
}

template <class L>
void Game<L>::kind135_ebitb_dead_glide(U obj) {
  kind135_hits(obj);
  // A body in the air can be shot again: each frame with a hit adds 0.5 to its upward speed.
  if (mem.u8(L::kHitPart) != 0) mem.setf32(obj + 124, mem.f32(obj + 124) + 0.5f);
  const F floor = mem.f32(L::kDefaultFloor);
  if (mem.s16(obj + 112) == 0 && mem.f32(obj + 36) > floor) {
    mem.setf32(obj + 32, mem.f32(obj + 32) + mem.f32(obj + 120));
    mem.setf32(obj + 40, mem.f32(obj + 40) + mem.f32(obj + 128));
    const F vy = mem.f32(obj + 124) - 0.05f;
    mem.setf32(obj + 124, vy);
    mem.set32(obj + 44, mem.u32(obj + 44) + 0x300);
    mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
  } else {
    mem.setf32(obj + 36, floor);
  }
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  const I t = mem.s32(obj + 80);
  // The body is drawn solid for 80 frames, then on odd counts only, so it blinks until the 160th
  // frame ends the task.
  if (mem.s16(obj + 112) <= 0 && (t < 80 || t % 2 != 0)) {
    shadow_setup(floor);
    object_draw(obj);
  }
  mem.set32(obj + 80, static_cast<U>(t + 1));
  if (t < 159) return static_cast<void>(depth_list_add(obj));
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kHittable | kDead));
  body_free_parts(obj);
  task_exit();
}

template <class L>
void Game<L>::kind135_ebitb_decoy_land(U obj) {
  kind135_hits(obj);
  const F floor = mem.f32(L::kDefaultFloor);
  const F vy = mem.f32(obj + 124);
  // The upward speed is tested too because the bounce starts exactly on the floor; by height alone
  // the decoy would never leave it.
  if (mem.f32(obj + 36) > floor || vy > 0.0f) {
    mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
    mem.setf32(obj + 124, vy - 0.05f);
  } else {
    mem.setf32(obj + 36, floor);
  }
  // Once the motion has passed frame 78 it is no longer stepped, and the body keeps that pose.
  if (mem.s16(obj + 244) <= 78) mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  shadow_setup(floor);
  object_draw(obj);
  // The count goes on from where the hang timer ran to during the fall, so
  // a longer fall means a longer stay.
  const I t = mem.s32(obj + 80);
  mem.set32(obj + 80, static_cast<U>(t + 1));
  if (t < 89) return static_cast<void>(depth_list_add(obj));
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
  body_free_parts(obj);
  task_exit();
}

template <class L>
void Game<L>::kind135_splash_spawn(U obj) {
  // The splash is a task of its own with a copied position, so it stays put while the decoy
  // bounces on.
  const U s = task_create(kSplash, 88);
  mem.set32(s + 32, mem.u32(obj + 32));
  mem.setf32(s + 36, mem.f32(L::kDefaultFloor) - 2.0f);
  mem.set32(s + 40, mem.u32(obj + 40));
  mem.set32(s + 48, 0);
  mem.set32(s + 80, 0);
}

template <class L>
void Game<L>::kind135_splash(U s) {
  const U t = mem.u32(s + 80);
  mem.set32(s + 80, t + 1);
  const U model = kSplashFirst + t;
  mem.set32(s + 84, model);
  // One model is shown per frame, from 800 for a count of 0 to 819 for a count of 19; the 21st
  // call reaches 820 and ends the task.
  if (model >= kSplashEnd) return task_exit();
  gx(5);
  gx(18, {mem.u32(s + 32), mem.u32(s + 36), mem.u32(s + 40)});
  gx(21, {mem.u32(s + 48)});
  prop_scale(1.0f);
  geo_draw_model(model);
  gx(6);
}

// A node's drip (roles 2, 3 and 7) and, for role 2 while a drip runs there,
// the vomit stream, at the node's world position.
template <class L>
void Game<L>::body_drips_draw_node(U node) {
  const std::uint8_t role = mem.u8(node + 56);
  const auto place = [&] {
    gx(16);
    gx(136, {mem.u32(node + 92), mem.u32(node + 96), mem.u32(node + 100)});
  };
  if (role == 2 || role == 3 || role == 7) {
    // The state byte is found by role alone, so bodies share it and each node drawn with that role
    // moves it on. The high bit means idle; otherwise it is the drip's frame, 0 to 29.
    const U s = L::kDrips + role;
    if ((mem.u8(s) & 0x80) != 0) {
      // An idle drip has about one chance in eight per draw of starting, and its first frame is
      // then drawn in this same call.
      const I r = static_cast<I>(rand());
      if (r >= 0 && r % 8 == 1) mem.set8(s, 0);
    }
    // An idle node draws neither its drip nor the stream.
    if ((mem.u8(s) & 0x80) != 0) return;
    place();
    prop_scale(1.0f);
    geo_draw_model(kDripFirst + mem.u8(s));
    const std::uint8_t next = static_cast<std::uint8_t>(mem.u8(s) + 1);
    mem.set8(s, next == kDripFrames ? 0xFF : next);
  }
  // State 5 starts the stream from frame 0. At frame 40 the state changes, but the count above
  // zero keeps the stream going until it wraps at 90.
  if (role == 2 && (mem.u8(L::kVomitState) == kVomiting || mem.s8(L::kVomitFrame) > 0)) {
    place();
    const U a = mem.u32(L::kCameraYaw) + (mem.s8(L::kArea) < 12 ? 0xC800u : 0x7200u);
    gx(134, {0, a, 0x3000});
    prop_scale(1.2f);
    const std::int8_t c = mem.s8(L::kVomitFrame);
    mem.set8(L::kVomitFrame, static_cast<std::uint8_t>(c + 1));
    geo_draw_model(kVomitFirst + static_cast<U>(static_cast<I>(c)));
    if (mem.s8(L::kVomitFrame) == 90) mem.set8(L::kVomitFrame, 0);
    if (mem.s8(L::kVomitFrame) == 40) mem.set8(L::kVomitState, kVomitDone);
  }
}

template <class L>
void Game<L>::body_drips_draw(U node) {
  body_drips_draw_node(node);
  part_tree_walk(node, [&](U child) { body_drips_draw_node(child); });
}

// The template bodies live in this source file, so a method used from another one needs its
// instantiation here or the link fails.
template bool Game<A>::kind135_glider_chapter(I) const;
template void Game<A>::kind135_ebitb_drop(U);
template void Game<A>::ebitb_uncount(U);
template void Game<A>::kind135_hits(U);
template void Game<A>::kind135_draw(U);
template void Game<A>::kind132_drips_draw(U);
template void Game<A>::kind135_ebitb_frame(U);
template void Game<A>::kind135_ebitb_dead_fall(U);
template void Game<A>::kind135_ebitb_dead_glide(U);
template void Game<A>::kind135_ebitb_decoy_land(U);
template void Game<A>::kind135_splash_spawn(U);
template void Game<A>::kind135_splash(U);
template void Game<A>::body_drips_draw_node(U);
template void Game<A>::body_drips_draw(U);

}  // namespace vesk::port
