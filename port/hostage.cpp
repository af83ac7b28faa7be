// The hostage object: what every hostage shares whatever its scene. The two
// entries, the switch of its routine addresses, the end routines that wait
// or count down before removing the person, the frame of a person whose
// scene is over, the captor test, the reactions to an enemy's strike and a
// player's shot, and the falls that follow them.
//
// Fields: +92 the pose (picks the reactions), +96 the step, +100 the scene,
// +112 the end parameter (bit 14: a countdown, else the camera frame of the
// removal), +743 the attack place, +747 the rescuer, +876 the end routine,
// +912 the captor; +964 bit 6 rides the creator (+24), +965 bit 4 the
// motion has ended, +966 bit 5 the second motion layer is on.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kStruckFall = 0x5A860, kStruckMark = 0x5A770, kShotSlide = 0x5C7C0;
constexpr std::uint32_t kCountdownBit = 0x4000;
constexpr std::uint32_t kHittable = 1u << 0, kShotSeats = 3u << 1, kShotNow = 1u << 8;
constexpr std::uint8_t kStruckByEnemy = 0x10;  // byte +91
constexpr std::uint8_t kRides = 0x40, kMotionEnded = 0x10, kSecondLayer = 0x20;
constexpr std::uint32_t kMarkFlag = 0x8F;  // the stage flag a struck bystander's mark waits for
constexpr std::uint32_t kPlaces = 13, kPlaceBytes = 20;
constexpr float kGravity = 0.054444443f;

}  // namespace

template <class L>
void Game<L>::hostage_enter(U obj) {
  mem.set32(L::kCreatureType, static_cast<U>(mem.s16(obj + 204)));
  mem.set16(obj + 206, 0);
}

template <class L>
void Game<L>::hostage(U obj) {
  hostage_enter(obj);
  mem.set16(L::kPeoplePresent, static_cast<std::uint16_t>(mem.u16(L::kPeoplePresent) + 1));
  mem.set16(L::kRescueCounters + 2, static_cast<std::uint16_t>(mem.u16(L::kRescueCounters + 2) + 1));
  hostage_call(mem.u32(L::kHostageScenes + 4 * static_cast<U>(mem.s16(obj + 100))), obj);
  const U end = mem.u16(obj + 112);
  if ((end & kCountdownBit) != 0) {
    mem.set32(obj + 876, L::kHostageEndWait);
    mem.set16(obj + 112, static_cast<std::uint16_t>(end & ~kCountdownBit));
  } else {
    mem.set32(obj + 876, L::kHostageEndRemove);
  }
  mem.set8(obj + 964, mem.u8(obj + 964) | 0x20);
  creature_type_setup(obj);
  enemy_slot_take(obj);
  mem.set32(L::kHumansCount, static_cast<U>(hostage_list_humans()));
}

template <class L>
void Game<L>::hostage_b(U obj) {
  hostage_enter(obj);
  hostage_call(mem.u32(L::kHostageScenes + 4 * static_cast<U>(mem.s16(obj + 100))), obj);
  creature_type_setup(obj);
}

template <class L>
void Game<L>::hostage_call(U routine, U obj) {
  switch (routine) {
    case 0x56540: return hostage_s00_bystander(obj);
    case 0x56630: return hostage_s01_hands_up(obj);
    case 0x56810: return hostage_s02_flee(obj);
    case 0x568D0: return hostage_s03_carried(obj);
    case 0x56900: return hostage_s04_message(obj);
    case 0x56C90: return hostage_s05_held_walk(obj);
    case 0x56EF0: return hostage_s06_hanging(obj);
    case L::kHostageEndWait: return hostage_end_wait(obj);
    case L::kHostageEndCountdown: return hostage_end_countdown(obj);
    case L::kHostageEndRemove: return hostage_end_remove(obj);
    default: return call_routine(routine, obj);
  }
}

// The end routines: waiting while the camera is stopped for a fight, a
// countdown in frames, or the camera frame at which the person goes.
template <class L>
void Game<L>::hostage_end_wait(U obj) {
  if (mem.u32(L::kCameraMode) != 2) mem.set32(obj + 876, L::kHostageEndCountdown);
}

template <class L>
void Game<L>::hostage_end_countdown(U obj) {
  const I left = mem.s16(obj + 112);
  mem.set16(obj + 112, static_cast<std::uint16_t>(left - 1));
  if (left > 0) return;
  hostage_remove(obj);
}

template <class L>
void Game<L>::hostage_end_remove(U obj) {
  if (static_cast<F>(mem.s16(obj + 112)) > mem.f32(L::kCameraFrame)) return;
  hostage_remove(obj);
}

template <class L>
void Game<L>::hostage_remove(U obj) {
  mem.set16(L::kPeoplePresent, static_cast<std::uint16_t>(mem.u16(L::kPeoplePresent) - 1));
  body_free_parts(obj);
  task_exit();
}

template <class L>
void Game<L>::hostage_end(U obj) {
  hostage_call(mem.u32(obj + 876), obj);
}

template <class L>
void Game<L>::hostage_rider_height(U obj) {
  if ((mem.u8(obj + 964) & kRides) != 0) mem.set32(obj + 36, mem.u32(mem.u32(obj + 24) + 36));
}

template <class L>
void Game<L>::hostage_draw(U obj, I lists) {
  shadow_setup((mem.u8(obj + 964) & kRides) != 0 ? mem.f32(obj + 36) : mem.f32(L::kDefaultFloor));
  object_draw(obj);
  if ((mem.u8(obj + 966) & kSecondLayer) != 0) mem.set32(obj + 268, mem.u32(obj + 268) + 1);
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  if ((lists & kHostageHitList) != 0) depth_list_add(obj);
  if ((lists & kHostageAttackList) != 0) attacker_list_add(obj);
}

template <class L>
void Game<L>::hostage_floor_draw(U obj) {
  shadow_setup(mem.f32(L::kDefaultFloor));
  object_draw(obj);
}

template <class L>
void Game<L>::hostage_scene_end_frame(U obj) {
  if (mem.s16(obj + 96) == 0) {
    attack_slot_free(obj);
    if (const U captor = mem.u32(obj + 912); captor != 0) mem.set32(captor + 912, 0);
    mem.set16(obj + 96, 1);
  }
  hostage_rider_height(obj);
  hostage_floor_draw(obj);
  hostage_end(obj);
}

// A captor that was felled hands its shooter on as the rescuer; a second
// zombie holding the same person takes its place.
template <class L>
bool Game<L>::hostage_captor_gone(U obj) {
  const U captor = mem.u32(obj + 912);
  if (captor == 0) return true;
  if ((mem.u32(captor + 88) & kHittable) != 0 && mem.u32(captor + 12) != 0) return false;
  mem.set8(obj + 747, mem.u8(captor + 747));
  mem.set32(captor + 912, 0);
  for (U k = 0; k < 14; ++k) {
    const U other = mem.u32(L::kBodySlots + 4 * k);
    if (other == 0 || other == obj || mem.u32(other + 912) != obj) continue;
    if ((mem.u32(other + 88) & kHittable) == 0) continue;
    mem.set32(obj + 912, other);
    return false;
  }
  mem.set32(obj + 912, 0);
  return true;
}

template <class L>
void Game<L>::hostage_struck(U obj) {
  if ((mem.u8(obj + 91) & kStruckByEnemy) == 0) return;
  const I pose = mem.s16(obj + 92);
  const bool opening = mem.u8(L::kChapter) == 0 && mem.u8(L::kArea) == 0;
  if (!(opening && pose == 4)) {
    const auto p = view_to_world(mem.f32(obj + 424), mem.f32(obj + 428), mem.f32(obj + 432));
    hit_effect_at(std::bit_cast<F>(p[0]), std::bit_cast<F>(p[1]), std::bit_cast<F>(p[2]) + 4.0f);
  }
  researcher_scream_penalty(obj, hostage_is_female(obj) ? 1 : 0, 0);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~0x01);
  const auto noStance = [&] { mem.set8(obj + 965, mem.u8(obj + 965) & ~0x08); };
  switch (pose) {
    case 0:
      set_motion_blend(obj, 221, 0, 4);
      break;
    case 4:
      noStance();
      if (!opening) {
        set_motion_blend(obj, 281, 0, 4);
      } else {
        set_motion_blend(obj, 663, 16, 8);
        mem.set32(obj + 248, 15);
      }
      break;
    case 9:
      mem.set32(obj + 48, mem.u32(obj + 48) ^ 0x8000);
      set_motion(obj, 189);
      attack_slot_free(obj);
      break;
    case 19:
      noStance();
      set_motion_blend(obj, 262, 0, 4);
      break;
    case 20:
      attack_slot_free(obj);
      return hostage_fall_start(obj);
    default:
      if (mem.u8(L::kChapter) == 2 && mem.u8(L::kArea) == 2)
        set_motion_blend(obj, 281, 0, 4);
      else
        set_motion_blend(obj, 211, 16, 8);
  }
  mem.set32(obj + 0, L::kHostageStruckWait);
}

// A pose-20 person hit by a shot or a strike falls and then slides away. A
// shot person keeps its attack place until the scene's end frame; a strike
// frees it first.
template <class L>
void Game<L>::hostage_fall_start(U obj) {
  mem.set16(obj + 108, mem.u16(obj + 108) & ~0x02);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~0x08);
  set_motion_blend(obj, 252, 0, 4);
  mem.set32(obj + 0, L::kHostageShotFall);
}

// A pose-9 person leaves its motion at frame 76 as if it had ended.
template <class L>
bool Game<L>::hostage_fall_over(U obj) {
  if (hostage_motion_done(obj)) return true;
  if (mem.s16(obj + 92) == 9 && mem.u16(obj + 244) == 76) return true;
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  return false;
}

template <class L>
void Game<L>::hostage_struck_wait(U obj) {
  hostage_floor_draw(obj);
  if (!hostage_fall_over(obj)) return;
  attack_slot_free(obj);
  mem.set16(obj + 96, 0);
  if (mem.s16(obj + 100) != 0) {
    mem.set32(obj + 0, L::kHostageSceneEnd);
    return;
  }
  set_motion(obj, 374);
  mem.set32(obj + 0, kStruckFall);
  mem.set32(obj + 48, mem.u32(obj + 48) ^ 0x8000);
}

template <class L>
void Game<L>::hostage_struck_fall(U obj) {
  hostage_floor_draw(obj);
  switch (mem.s16(obj + 96)) {
    case 0: {
      if (mem.u8(L::kItemFlags + kMarkFlag) == 0) return;
      const U mark = task_create_child_alloc(kStruckMark, 88, obj);
      mem.set32(mark + 80, static_cast<U>(mem.s16(obj + 112)));
      mem.set16(obj + 96, 1);
      mem.set16(obj + 108, mem.u16(obj + 108) | 0x01);
      return;
    }
    case 1:
      if (!hostage_motion_done(obj)) {
        body_role_model_set(obj, 1, 847 + static_cast<U>(mem.s32(obj + 80) % 30 / 2));
        mem.set32(obj + 248, mem.u32(obj + 248) + 1);
        mem.set32(obj + 80, mem.u32(obj + 80) + 1);
        return;
      }
      attack_slot_free(obj);
      body_role_model_set(obj, 1, 830);
      mem.set16(obj + 96, 2);
      return;
    case 2:
      return hostage_end(obj);
    default:
      return;
  }
}

// The mark follows a point of its parent's body until the parent ends.
template <class L>
void Game<L>::hostage_struck_mark(U task) {
  const U b = mem.u32(task + 24);
  const auto p = view_to_world(mem.f32(b + 568), mem.f32(b + 572), mem.f32(b + 576));
  for (U k = 0; k < 3; ++k) mem.set32(task + 32 + 4 * k, p[k]);
  gx(5);
  gx(18, {fbits(std::bit_cast<F>(p[0]) - 1.0f), p[1], p[2]});
  gx(20, {static_cast<U>(-8192)});
  gx(22, {4096});
  geo_draw_model(2600);
  gx(6);
  if (mem.u32(b + 12) == 0) task_exit();
}

template <class L>
bool Game<L>::hostage_shot_now(U obj) {
  const U flags = mem.u32(obj + 88);
  return (flags & kShotNow) != 0 && (flags & kShotSeats) != 0;
}

template <class L>
void Game<L>::hostage_shot(U obj) {
  if (!hostage_shot_now(obj)) return;
  hostage_shot_penalty(obj, false);
  const I a = angle_to_camera(obj);
  switch (mem.s16(obj + 92)) {
    case 19:
      mem.set8(obj + 965, mem.u8(obj + 965) & ~0x08);
      set_motion_blend(obj, 262, 0, 4);
      break;
    case 20:
      return hostage_fall_start(obj);
    default:
      hostage_shot_motion(obj, a, 0x9000, 0xE7FF, 0x1800, 0x6FFF);
  }
  mem.set32(obj + 0, L::kHostageDown);
}

// The fall of a shot person by its pose, else by the side the shot came
// from: from behind (back) or from its left (side), else from the front.
template <class L>
void Game<L>::hostage_shot_motion(U obj, I a, I backFrom, I backTo, I sideFrom, I sideTo) {
  switch (mem.s16(obj + 92)) {
    case 0:
      return set_motion_blend(obj, 221, 0, 4);
    case 9:
      attack_slot_free(obj);
      mem.set32(obj + 48, mem.u32(obj + 48) ^ 0x8000);
      return set_motion(obj, 189);
    default:
      if (a >= backFrom && a <= backTo) return set_motion_blend(obj, 286, 26, 8);
      if (a >= sideFrom && a <= sideTo) return set_motion_blend(obj, 285, 16, 8);
      set_motion_blend(obj, 281, 16, 8);
  }
}

// The person of scene 5 counts as an enemy: a shot takes it out of the
// enemy counters, and the shooter's seat bit is always settled by a draw in
// PC Mode and boss mode.
template <class L>
void Game<L>::researcher_shot_by_player(U obj) {
  if (!hostage_shot_now(obj)) return;
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) - 1));
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) - 1));
  hostage_shot_penalty(obj, true);
  const I a = angle_to_camera(obj);
  if (mem.s16(obj + 92) != 2)
    hostage_shot_motion(obj, a, 0xA000, 0xDFFF, 0x2000, 0x5FFF);
  else if (mem.u16(obj + 244) < 45)
    set_motion_blend(obj, 287, 0, 12);
  else
    set_motion_blend(obj, 283, 30, 12);
  mem.set32(obj + 0, L::kHostageDown);
}

template <class L>
void Game<L>::hostage_s01_run_task(U obj) {
  mem.set8(obj + 964, mem.u8(obj + 964) & 0x7F);
  hostage_rider_height(obj);
  hostage_floor_draw(obj);
  if (mem.s16(obj + 92) == 2 && mem.u16(obj + 244) == 80) attack_slot_free(obj);
  if (!hostage_fall_over(obj)) return;
  hostage_scene_over(obj);
}

template <class L>
void Game<L>::hostage_shot_fall(U obj) {
  hostage_floor_draw(obj);
  if (hostage_motion_done(obj))
    mem.set32(obj + 0, kShotSlide);
  else
    mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

template <class L>
void Game<L>::hostage_shot_slide(U obj) {
  hostage_floor_draw(obj);
  mem.setf32(obj + 36, static_cast<F>(static_cast<double>(mem.f32(obj + 36)) - 0.4));
  mem.setf32(obj + 32, static_cast<F>(static_cast<double>(mem.f32(obj + 32)) - 0.6));
  if (mem.f32(obj + 36) < mem.f32(L::kDefaultFloor) - 30.0f) hostage_scene_over(obj);
}

// An attack place outside the table is let go without writing anything.
template <class L>
void Game<L>::attack_slot_free(U obj) {
  const U place = mem.u8(obj + 743);
  if (place == 0xFF) return;
  if (place < kPlaces) mem.set8(L::kAttackPlaces + kPlaceBytes * place, 0);
  mem.set8(obj + 743, 0xFF);
}

template <class L>
void Game<L>::hostage_slot_free_inline(U obj) {
  attack_slot_free(obj);
}

template <class L>
void Game<L>::hostage_step(U obj, I step) {
  mem.set16(obj + 96, static_cast<std::uint16_t>(step));
}

template <class L>
void Game<L>::hostage_scene_over(U obj) {
  hostage_step(obj, 0);
  mem.set32(obj + 0, L::kHostageSceneEnd);
}

template <class L>
bool Game<L>::hostage_motion_done(U obj) {
  return (mem.u8(obj + 965) & kMotionEnded) != 0;
}

template <class L>
void Game<L>::hostage_fall_step(U obj) {
  mem.setf32(obj + 36, mem.f32(obj + 36) + mem.f32(obj + 124));
  mem.setf32(obj + 124, mem.f32(obj + 124) - kGravity);
}

template void Game<A>::hostage_enter(U);
template void Game<A>::hostage(U);
template void Game<A>::hostage_b(U);
template void Game<A>::hostage_call(U, U);
template void Game<A>::hostage_end_wait(U);
template void Game<A>::hostage_end_countdown(U);
template void Game<A>::hostage_end_remove(U);
template void Game<A>::hostage_remove(U);
template void Game<A>::hostage_end(U);
template void Game<A>::hostage_rider_height(U);
template void Game<A>::hostage_draw(U, I);
template void Game<A>::hostage_floor_draw(U);
template void Game<A>::hostage_scene_end_frame(U);
template bool Game<A>::hostage_captor_gone(U);
template void Game<A>::hostage_struck(U);
template void Game<A>::hostage_fall_start(U);
template bool Game<A>::hostage_fall_over(U);
template void Game<A>::hostage_struck_wait(U);
template void Game<A>::hostage_struck_fall(U);
template void Game<A>::hostage_struck_mark(U);
template bool Game<A>::hostage_shot_now(U);
template void Game<A>::hostage_shot(U);
template void Game<A>::hostage_shot_motion(U, I, I, I, I, I);
template void Game<A>::researcher_shot_by_player(U);
template void Game<A>::hostage_s01_run_task(U);
template void Game<A>::hostage_shot_fall(U);
template void Game<A>::hostage_shot_slide(U);
template void Game<A>::attack_slot_free(U);
template void Game<A>::hostage_slot_free_inline(U);
template void Game<A>::hostage_step(U, I);
template void Game<A>::hostage_scene_over(U);
template bool Game<A>::hostage_motion_done(U);
template void Game<A>::hostage_fall_step(U);

}  // namespace vesk::port
