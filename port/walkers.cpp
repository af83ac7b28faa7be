// Walkers, splashes and waiting enemies: the zombie that walks through the
// background as scenery until it is shot or the camera has passed, the water
// splash of a body that falls in, the enemy that waits hidden until the
// camera comes close and then walks in to join the fight, and the lookup of
// a motion's bite frame.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kWalkFrame = 0x7EC60, kFallFrame = 0x7EC30, kSplashAnim = 0x39A0, kWalkIn = 0x563E0;
constexpr U kEnemyMain = 0x77410;
// ROM: the bite frames, 16-byte rows (+0 motion, +4 frame) without an end
// mark; a lookup reads this many rows at most.
constexpr U kBiteFrames = 0xC14D0, kBiteRowBytes = 16, kBiteRowsMost = 512;

constexpr U kFlags = 88, kState = 92, kStep = 96, kSetup = 100, kDrawFlags = 108, kEnd = 112;
constexpr U kMotion = 208, kLoops = 246, kMotionTick = 248, kWaiting = 800, kWalkLevel = 816, kRunSpeed = 840;
constexpr U kHitNow = 1u << 8, kSeat0Shot = 0x2, kShadow = 0x2;
constexpr U kWaitingEnemy = 0x80;  // +964
constexpr I kWalkerPoints = 80;
constexpr U kWalkerMotions[] = {644, 646, 647, 648};
constexpr U kSplashCue = 0xA0110C, kSplashFirst = 1045, kSplashLast = 1074;
constexpr float kSplashScale = 2.5f, kComeOutWithin = 12.0f, kLookAhead = 80.0f, kWalkInSpeed = 0.8f;
constexpr U kWalkInMotion = 484;

}  // namespace

template <class L>
void Game<L>::kind096_zombie_walker(U obj) {
  setword(L::kCreatureType, mem.s16(obj + 204));
  mem.set16(obj + 206, 0);
  const U motion = kWalkerMotions[rand() % 4];
  body_init(obj, mem.s16(obj + 204), motion);
  creature_type_setup(obj);
  mem.set32(obj, kWalkFrame);
  mem.set8(obj + kDrawFlags, mem.u8(obj + kDrawFlags) & ~kShadow);
}

template <class L>
void Game<L>::kind096_walk_frame(U obj) {
  mem.set8(L::kHitPart, 0);
  mem.set16(L::kFrameDamage, 0);
  setword(L::kCreatureType, mem.s16(obj + 204));
  enemy_part_hits(obj);
  const U flags = mem.u32(obj + kFlags);
  if ((flags & kHitNow) == 0) {
    const I waiting = sword(obj + kWaiting);
    const F cameraFrame = mem.f32(L::kCameraFrame);
    if (waiting <= 0 && cameraFrame >= static_cast<F>(mem.s16(obj + kEnd))) {
      body_free_parts(obj);
      return task_exit();
    }
    if (waiting >= 1 && cameraFrame == 1.0f) setword(obj + kWaiting, waiting - 1);
    if (mem.s16(obj + kSetup) == 1) setword(obj + 48, sword(obj + 48) + ((mem.s16(obj + 204) & 1) != 0 ? 32 : -32));
    object_draw(obj);
    mem.set32(obj + kMotionTick, mem.u32(obj + kMotionTick) + 1);
    depth_list_add(obj);
    return;
  }
  // One hit of any strength fells it; the seat is paid whether or not it plays.
  add_score((flags & kSeat0Shot) != 0 ? 0 : 1, kWalkerPoints);
  const U a = static_cast<U>(angle_to_camera(obj));
  const U motion = a - 0xA000 < 0x4000 ? 567 : a - 0x2000 < 0x4000 ? 566 : 563;
  set_motion_blend(obj, motion, 0, 6);
  mem.set32(obj, kFallFrame);
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~(kHitNow | 1u));
}

template <class L>
void Game<L>::kind096_fall_frame(U obj) {
  object_draw(obj);
  mem.set32(obj + kMotionTick, mem.u32(obj + kMotionTick) + 1);
  if ((mem.u8(obj + 965) & 0x10) == 0) return;
  body_free_parts(obj);
  task_exit();
}

template <class L>
void Game<L>::kind160_splash(U obj) {
  mem.set32(obj + 84, kSplashFirst);
  mem.set32(obj, kSplashAnim);
  kind160_splash_anim(obj);
  sound_cue(kSplashCue);
}

template <class L>
void Game<L>::kind160_splash_anim(U obj) {
  const U k = mem.u32(obj + 84);
  mem.set32(obj + 84, k + 1);
  if (k == kSplashLast) return task_exit();
  gx(5);
  gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  gx(21, {mem.u32(obj + 48)});
  gx(19, {fbits(kSplashScale), fbits(kSplashScale), fbits(kSplashScale)});
  geo_draw_model(mem.u32(obj + 84));
  gx(6);
}

template <class L>
void Game<L>::kind102_enemy_wait_camera(U obj) {
  const U slot = L::kCameraSlots + L::kCameraSlotBytes * mem.u32(L::kCameraSlot);
  gx(33);
  gx(134, {mem.u32(slot + 116), mem.u32(slot + 112), mem.u32(slot + 108)});
  const F dz = gx(26, {fbits(0), fbits(0), fbits(kLookAhead)}).f(2);
  gx(6);
  if (!(std::fabs(mem.f32(slot + 104) + dz - mem.f32(obj + 40)) < kComeOutWithin)) return;
  setword(L::kCreatureType, mem.s16(obj + 204));
  body_init(obj, mem.s16(obj + 204), kWalkInMotion);
  mem.setf32(obj + kRunSpeed, 0);
  mem.set8(obj + 964, mem.u8(obj + 964) | kWaitingEnemy);
  const U record = L::kSlotRecords + L::kSlotRecordBytes * mem.u8(obj + 742);
  mem.set8(record + 40, mem.u8(record + 40) & ~0x07u);
  mem.set32(record + 4, 0);
  mem.set32(record + 28, 0);
  creature_type_setup(obj);
  enemy_counts_add(1);
  enemy_slot_take(obj);
  mem.set32(obj + kMotionTick, 15);
  mem.set32(obj, kWalkIn);
}

template <class L>
void Game<L>::kind102_enemy_walk_in(U obj) {
  if (mem.s16(obj + kLoops) == 1) {
    mem.set32(obj, kEnemyMain);
    mem.set16(obj + kState, 1);
    mem.set16(obj + kStep, 2);
    mem.set16(obj + kSetup, 0);
    setword(obj + kWalkLevel, 1);
    set_motion(obj, enemy_motion_row(obj, 2));
    enemy_target_distance(obj);
  }
  move_along_heading(obj, kWalkInSpeed);
  mem.set32(obj + kMotionTick, mem.u32(obj + kMotionTick) + 1);
  body_motion2_frame_flags(obj);
}

template <class L>
typename Game<L>::I Game<L>::pc_bite_frame_lookup(U obj) {
  // A motion without a row, within the rows read and mapped memory, answers
  // -1, a frame no motion reaches.
  for (U row = kBiteFrames; row < kBiteFrames + kBiteRowsMost * kBiteRowBytes; row += kBiteRowBytes) {
    if (mem.host(row) == nullptr) break;
    if (mem.s32(row) == mem.s16(obj + kMotion)) return sword(row + 4);
  }
  return -1;
}

template void Game<A>::kind096_zombie_walker(U);
template void Game<A>::kind096_walk_frame(U);
template void Game<A>::kind096_fall_frame(U);
template void Game<A>::kind160_splash(U);
template void Game<A>::kind160_splash_anim(U);
template void Game<A>::kind102_enemy_wait_camera(U);
template void Game<A>::kind102_enemy_walk_in(U);
template Game<A>::I Game<A>::pc_bite_frame_lookup(U);

}  // namespace vesk::port
