// The agile creatures' leaps onto the walls of the room: the wall move that
// picks the point on a wall, the leap to it at a random height, and moody's
// throws from the wall and from a rise below the ceiling.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kStepCue = 0xA01225;
constexpr std::uint32_t kMotionEnded = 0x10;  // +965
constexpr std::int16_t kWallLeap = 8, kWallWait = 27, kStance = 10;

}  // namespace

template <class L>
void Game<L>::kind70_wall_move(U obj, bool other, U motion) {
  const U bounds = L::kRoomBounds;  // x walls, heights, z walls: two floats each
  const U side = mem.u8(obj + 745);
  const auto third = [&](F from, F to) { return pc_path() ? from + (to - from) * 0.33333334f : from + (to - from) / 3.0f; };
  if (side <= 1) {
    const bool firstZ = other != (side == 1);
    mem.setf32(obj + 936, mem.f32(bounds + (firstZ ? 16 : 20)));
    mem.setf32(obj + 928, third(mem.f32(obj + 32), mem.f32(L::kCameraPosition)));
  } else if (side <= 3) {
    const bool secondX = other != (side == 3);
    mem.setf32(obj + 928, mem.f32(bounds + (secondX ? 4 : 0)));
    mem.setf32(obj + 936, third(mem.f32(obj + 40), mem.f32(L::kCameraPosition + 8)));
  }
  set_motion(obj, motion);
  kind70_state_set(obj, (mem.u8(obj + 741) & 0x20) != 0 ? kWallWait : kWallLeap);
}

template <class L>
void Game<L>::kind70_st06_wall_x(U obj) {
  kind70_wall_move(obj, false, 418);
}

template <class L>
void Game<L>::kind70_st07_wall_z(U obj) {
  kind70_wall_move(obj, true, 419);
}

template <class L>
void Game<L>::kind70_leap(U obj, bool cue, I next) {
  if (mem.s16(obj + 96) == 0) {
    if (mem.s16(obj + 244) < 6) return;
    const U bounds = L::kRoomBounds;
    const F h = mem.f32(bounds + 12) - mem.f32(bounds + 8), floor = mem.f32(L::kDefaultFloor);
    const F y = (rand() & 1) != 0 ? floor + h / 4.0f : floor + h / 2.0f;
    kind70_arc_to(obj, mem.f32(obj + 928), y, mem.f32(obj + 936), 17);
    mem.set16(obj + 96, 1);
    return;  // the leap starts in the next frame
  }
  if (mem.s16(obj + 96) == 1) {
    if (jump_arc_velocity(obj) != 1) return;
    mem.set32(obj + 80, 0);
    if (cue) sound_cue(kStepCue);
    mem.set16(obj + 96, 2);
  }
  if (mem.s16(obj + 96) != 2) return;
  if ((mem.u8(obj + 965) & kMotionEnded) != 0) {
    mem.set32(obj + 248, 28);
    mem.set16(obj + 244, 28);
  }
  const I left = mem.s32(obj + 80);
  mem.set32(obj + 80, static_cast<U>(left - 1));
  if (left < 2) kind70_state_set(obj, next);
}

template <class L>
void Game<L>::kind70_st08_leap(U obj) {
  kind70_leap(obj, false, 4);
}

template <class L>
void Game<L>::kind70_st27_wait(U obj) {
  kind70_leap(obj, true, 28);
}

// While the projectile's task can still be hit, moody waits with its throw.
template <class L>
bool Game<L>::moody_projectile_flying(U obj) {
  return (mem.u32(mem.u32(obj + 864) + 88) & 1) != 0;
}

template <class L>
void Game<L>::kind70_st28_moody_wall(U obj) {
  // The motions by the wall move that brought moody here (7 along z, 6 along
  // x): holding on, throwing and climbing down. Any other status has none of
  // them, and moody keeps the motion it has.
  const I status = kind70_status(obj);
  const auto pick = [&](I z, I x) { return status == 7 ? z : status == 6 ? x : -1; };
  const auto motion = [&](I z, I x) {
    if (const I m = pick(z, x); m >= 0) set_motion_blend(obj, static_cast<U>(m), 0, 4);
  };
  const auto step = [&] { return mem.s16(obj + 96); };
  const F floor = mem.f32(L::kDefaultFloor);
  if (step() == 0) {
    motion(325, 326);
    obj_stop(obj);
    mem.set16(obj + 96, 1);
  }
  if (step() == 1) {
    motion(327, 328);
    mem.set16(obj + 96, 2);
  }
  if (step() == 2) {
    if (mem.s16(obj + 244) != 29) return;
    moody_throw(obj);
    mem.set16(obj + 96, 3);
  }
  if (step() == 3) {
    const I throwing = pick(327, 328);
    if ((mem.u8(obj + 965) & kMotionEnded) != 0 && throwing >= 0 && mem.s16(obj + 208) == throwing) motion(325, 326);
    if (moody_projectile_flying(obj)) return;
    agile_hand_model_restore(obj);
    motion(329, 330);
    mem.set16(obj + 96, 4);
  }
  if (step() == 4) {
    if ((mem.u8(obj + 965) & kMotionEnded) == 0) return;
    kind70_arc_to(obj, mem.f32(obj + 916), floor, mem.f32(obj + 924), 49);
    set_motion_blend(obj, 410, 0, 4);
    mem.set16(obj + 96, 5);
    return;  // the climb down starts in the next frame
  }
  if (step() == 5) {
    if (jump_arc_velocity(obj) != 1) return;
    mem.set16(obj + 96, 6);
    mem.setf32(obj + 36, floor);
    return;  // it turns to the stance from the frame after the landing
  }
  if (step() != 6 || (mem.u8(obj + 965) & kMotionEnded) == 0) return;
  kind70_face_camera_flat(obj);
  sound_cue(kStepCue);
  kind70_state_set(obj, kStance);
  kind70_walk_flags_clear(obj);
}

template <class L>
void Game<L>::kind70_st29_moody_ceiling(U obj) {
  const auto step = [&] { return mem.s16(obj + 96); };
  if (step() == 0) {
    camera_side_set(obj);
    kind70_arc_to(obj, mem.f32(obj + 32), mem.f32(obj + 36) + 6.0f, mem.f32(obj + 40), 29);
    set_motion_blend(obj, 323, 0, 4);
    mem.set16(obj + 96, 1);
    return;  // the rise starts in the next frame
  }
  if (step() == 1) {
    if (jump_arc_velocity_b(obj) != 1) return;
    mem.setf32(obj + 124, 0.01875f);
    moody_throw(obj);
    mem.set16(obj + 96, 2);
  }
  if (step() == 2) {
    set_motion_blend(obj, 322, 0, 4);
    mem.set16(obj + 96, 3);
  }
  if (step() == 3) {
    if (moody_projectile_flying(obj)) return;
    agile_hand_model_restore(obj);
    set_motion_blend(obj, 324, 0, 4);
    mem.set16(obj + 96, 4);
  }
  if (step() == 4) {
    if ((mem.u8(obj + 965) & kMotionEnded) == 0) return;
    kind70_arc_to(obj, mem.f32(obj + 32), mem.f32(L::kDefaultFloor), mem.f32(obj + 40), 24);
    set_motion_blend(obj, 128, 0, 4);
    mem.set16(obj + 96, 5);
    return;  // the fall starts in the next frame
  }
  if (step() != 5 || jump_arc_velocity_b(obj) != 1) return;
  obj_stop(obj);
  kind70_after_hit_state(obj);
}

template void Game<A>::kind70_wall_move(U, bool, U);
template void Game<A>::kind70_st06_wall_x(U);
template void Game<A>::kind70_st07_wall_z(U);
template void Game<A>::kind70_leap(U, bool, I);
template void Game<A>::kind70_st08_leap(U);
template void Game<A>::kind70_st27_wait(U);
template bool Game<A>::moody_projectile_flying(U);
template void Game<A>::kind70_st28_moody_wall(U);
template void Game<A>::kind70_st29_moody_ceiling(U);

}  // namespace vesk::port
