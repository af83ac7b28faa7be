// The turning wheel's room. The kind 148 group's pieces either turn about
// their z axis or loop through a translucent 30-model animation; the piece
// with model 2246 publishes its angle, which the frogs ride: a frog follows a
// vertical circle in step with the wheel until its angle passes a mark, then
// leaps off. The leaping creature stands until it is shot, then leaps and
// falls below the floor. A shot frog or creature gives its shooter 80 points.
#include <cstdint>

#include "port/game.h"

namespace vesk::port {

namespace {

// The piece with model 2246 writes this word in prop025_haguuu, and kind149_prop_creature reads it
// once per frog; after that the frog steps its own angle at +748.
constexpr std::uint32_t kWheelAngle = 0x53E4B0;  // the turning piece's angle
constexpr std::uint32_t kFrog = 0x3E2B0, kFrogFall = 0x3E4E0, kCreature = 0x3F8B0, kCreatureFall = 0x3FA20;
constexpr std::uint32_t kHittable = 1u, kShotBits = 6u, kLeapt = 0x20u;
constexpr std::uint32_t kSplashCue = 0xA01341;
constexpr std::int32_t kTurnBack = 2248, kWheel = 2246, kTurn = 2247;
constexpr std::int32_t kLoopFirst = 2216, kLoopLast = 2245;
constexpr std::int32_t kFrogProp = 7, kCreatureProp = 75;
constexpr std::int32_t kFrogRide = 185, kFrogLeap = 187, kFrogShot = 179, kLeapHeld = 29, kShotHeld = 10;
constexpr std::int32_t kCreatureStand = 200, kCreatureLeap = 205;
// Angles run 65536 to a turn. A start below 5461 lies under the leap mark of 6656, so a new frog
// rides before it leaps: from 0 it passes the mark after 53 steps of 128, at 6784, and from 5460
// after 10, at 6740.
constexpr std::int32_t kPhaseSpan = 5461, kLeapAngle = 6656, kPoints = 80;
constexpr float kRadius = 84.0f, kCentreX = -175.36f, kCentreY = -127.28f, kGone = -127.0f;

}  // namespace

template <class L>
void Game<L>::prop025_haguuu(U obj) {
  prop_schedule_update(obj);
  I m = mem.s32(obj + 84);
  if (m == kTurnBack) {
    mem.set32(obj + 52, mem.u32(obj + 52) - 128);
  } else if (m == kWheel || m == kTurn) {
    mem.set32(obj + 52, mem.u32(obj + 52) + 128);
    if (m == kWheel) mem.set32(kWheelAngle, mem.u32(obj + 52));
  } else {
    m = m < kLoopLast ? m + 1 : kLoopFirst;
    mem.set32(obj + 84, static_cast<U>(m));
  }
  // A hidden piece leaves only after its motion step, so its angle, the published one included,
  // and its loop keep time while it isn't drawn.
  if (mem.s32(obj + 752) == 0) return;
  if (m < kLoopFirst || m > kLoopLast) return prop_draw(obj);
  draw_fade_begin(200);
  prop_draw(obj);
  geo_send_words(0, 31, 1952);
}

// Picks by prop number how the record starts and which routine its first word hands it to; for a
// number other than 75 or 7 just the creature type is written.
template <class L>
void Game<L>::kind149_prop_creature(U obj) {
  const I prop = mem.s16(obj + 204);
  mem.set32(L::kCreatureType, static_cast<U>(prop));
  if (prop == kCreatureProp) {
    body_init(obj, kCreatureProp, kCreatureStand);
    mem.set8(obj + 966, mem.u8(obj + 966) | 1);
    creature_type_setup(obj);
    mem.set32(obj + 756, 0);
    mem.set32(obj + 816, 0);
    mem.set32(obj + 752, 1);
    mem.set16(obj + 106, 0);
    mem.set32(obj, kCreature);
    mem.set16(obj + 108, mem.u16(obj + 108) ^ 1);
  } else if (prop == kFrogProp) {
    body_init(obj, kFrogProp, kFrogRide);
    mem.set8(obj + 966, mem.u8(obj + 966) | 1);
    mem.set32(obj + 80, 0);
    mem.set32(obj + 748, static_cast<U>(mem.s32(kWheelAngle) % kPhaseSpan));
    creature_type_setup(obj);
    mem.set16(obj + 106, 0);
    mem.set32(obj, kFrog);
  }
}

template <class L>
void Game<L>::prop063_frog(U frog) {
  U flags = mem.u32(frog + 88);
  if ((flags & kShotBits) != 0) {
    mem.set32(frog + 88, flags & ~kHittable);
    prop_reward_score(frog, kPoints);
    mem.setf32(frog + 124, 2.0f);
    set_motion_blend(frog, kFrogShot, 0, 4);
    sound_cue(kSplashCue);
    prop_splash_spawn(frog);
    // The first word selects the routine for the following frames, so the points are given once,
    // and the falling frog, whose routine tests no shot bits, takes no second hit.
    mem.set32(frog, kFrogFall);
    return;
  }
  if ((flags & kHittable) == 0) return;
  if (mem.s32(frog + 748) > kLeapAngle && (flags & kLeapt) == 0) {
    mem.setf32(frog + 120, 1.2f);
    mem.setf32(frog + 124, 0.3f);
    // The local flags take the bit too, so the leap already moves the frog in this frame, and the
    // bit keeps the motion from being set again.
    mem.set32(frog + 88, flags |= kLeapt);
    set_motion(frog, kFrogLeap);
  }
  if ((flags & kLeapt) != 0) {
    const F vy = mem.f32(frog + 124);
    mem.setf32(frog + 32, mem.f32(frog + 32) + mem.f32(frog + 120));
    mem.setf32(frog + 36, mem.f32(frog + 36) + vy);
    // The subtraction is done in double and then rounded, which can differ in the last bit from
    // subtracting 0.04f. The move above uses the speed before it: 0.3 first, then 0.26.
    mem.setf32(frog + 124, static_cast<F>(static_cast<double>(vy) - 0.04));
    if (mem.f32(frog + 36) < kGone) {
      body_free_parts(frog);
      return task_exit();
    }
  } else {
    const I a = mem.s32(frog + 748);
    mem.setf32(frog + 32, gx(27, {static_cast<U>(a)}).f(0) * kRadius + kCentreX);
    mem.set32(frog + 748, static_cast<U>((a + 128) % 65536));
    mem.setf32(frog + 36, gx(28, {static_cast<U>(a)}).f(0) * kRadius + kCentreY);
  }
  // Stops the frame count at 29 to hold the leap's pose; the riding motion may pass 29 freely.
  if (mem.s16(frog + 208) != kFrogLeap || mem.s16(frog + 244) != kLeapHeld)
    mem.set32(frog + 248, mem.u32(frog + 248) + 1);
  object_draw(frog);
  depth_list_add(frog);
}

template <class L>
void Game<L>::prop063_frog_fall(U frog) {
  if (mem.f32(frog + 36) < kGone) {
    body_free_parts(frog);
    return task_exit();
  }
  mem.set32(frog + 44, mem.u32(frog + 44) + 2048);
  mem.set32(frog + 52, mem.u32(frog + 52) - 2048);
  // Gravity comes off before the move here, unlike in the leap, so the first rise is 1.95 and not
  // 2.
  const F vy = mem.f32(frog + 124) - 0.05f;
  mem.setf32(frog + 124, vy);
  mem.setf32(frog + 40, mem.f32(frog + 40) + 1.5f);
  mem.setf32(frog + 36, vy + mem.f32(frog + 36));
  if (mem.s16(frog + 208) != kFrogShot || mem.s16(frog + 244) != kShotHeld)
    mem.set32(frog + 248, mem.u32(frog + 248) + 1);
  object_draw(frog);
}

template <class L>
void Game<L>::prop119_creature(U obj) {
  if (prop_life_over(obj)) {
    body_free_parts(obj);
    return task_exit();
  }
  const U flags = mem.u32(obj + 88);
  if ((flags & kShotBits) != 0) {
    mem.set32(obj + 88, flags & ~kHittable);
    sound_cue(kSplashCue);
    prop_reward_score(obj, kPoints);
    prop_splash_spawn(obj);
    mem.set32(obj + 44, 0);
    mem.set32(obj + 52, 0);
    set_motion_blend(obj, kCreatureLeap, 16, 0);
    mem.setf32(obj + 124, 1.5f);
    const F floor = mem.f32(L::kDefaultFloor);
    // The fall ends as soon as the floor is above the creature, so one at or below the floor is
    // first lifted to 0.1 over it; otherwise a low one would end on the first frame of its fall.
    if (!(mem.f32(obj + 36) > floor)) mem.setf32(obj + 36, floor + 0.1f);
    mem.set32(obj, kCreatureFall);
  }
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  object_draw(obj);
  depth_list_add(obj);
}

template <class L>
void Game<L>::prop119_creature_fall(U obj) {
  if (mem.f32(L::kDefaultFloor) > mem.f32(obj + 36)) {
    body_free_parts(obj);
    return task_exit();
  }
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  // The old speed moves the creature: 1.5, then 1.42 and so on, which lifts it for 19 frames
  // before it sinks.
  const F vy = mem.f32(obj + 124);
  mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
  mem.setf32(obj + 124, vy - 0.08f);
  object_draw(obj);
}

template void Game<A>::prop025_haguuu(U);
template void Game<A>::kind149_prop_creature(U);
template void Game<A>::prop063_frog(U);
template void Game<A>::prop063_frog_fall(U);
template void Game<A>::prop119_creature(U);
template void Game<A>::prop119_creature_fall(U);

}  // namespace vesk::port
