// Flying axes, and the launch that a held object thrown at a point in front
// of the camera shares with them: the launch routine of the carrier's act
// and pattern aims the object, the flight moves it, spins it through its 30
// models and strikes a player once it comes within depth 10; a shot sends
// an axe blinking to the floor.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Program ROM: the launch routines by act and pattern, the arc presets
// (gravity, speed), the random launch's targets by pattern and side and its
// flights, the straight launch's speed.
constexpr U kLaunchLists = 0xC9D20;
constexpr U kArcPresets = 0xC9C20;
constexpr U kRandomTargets = 0xC9C50, kRandomFlights = 0xC9CB0;
constexpr U kDropSpeed = 0xC9CE0;
// The camera's angle about x (its heading is kCameraYaw).
constexpr U kCameraPitch = 0x51EABC;

constexpr U kLaunch = 0x81300, kFlight = 0x81670, kShotFall = 0x81920;
constexpr U kArcPresetBits = 0x38, kOwnPreset = 0x38;
constexpr U kFixedAxis = 2, kSideBit = 1;
constexpr std::uint8_t kBlink = 4, kCameraPitchSpin = 0x18;
constexpr U kAxeModels = 0x5BC;
constexpr I kAxeModelCount = 30, kShotFrames = 60;
constexpr F kFar = 65535.0f, kNear = 10.0f;

}  // namespace

template <class L>
void Game<L>::flying_axe_start(U obj) {
  enemy_counts_add(1);
  mem.set32(obj, kLaunch);
  flying_axe_launch(obj);
}

template <class L>
void Game<L>::flying_axe_launch(U obj) {
  mem.setf32(obj + 160, kFar);  // the previous depth of the first flight frame
  const U b = held_behaviour(obj);
  sound_cue(mem.u32(b));
  const U spawn = mem.u32(obj + 872);
  const U list = mem.u32(kLaunchLists + static_cast<U>(4 * mem.s16(obj + 100)));
  const U routine = mem.u32(list + static_cast<U>(4 * mem.s8(spawn + 1)));
  // The launch routines load stored matrix 6 as the current one.
  if (pc_path()) {
    pc_matrix_push();
    held_call(routine, obj);
    pcm_pop();
  } else {
    gx(5);
    held_call(routine, obj);
    gx(6);
  }
  const U r = rand();
  const I k = sword(obj + 812);
  const U turn = (r & 0x1FFF) - 0x1000;
  if (k >= 1 && k <= 4) mem.set32(obj + 48, mem.u32(obj + 48) + turn);
  if (k == 5) mem.set32(obj + 44, mem.u32(obj + 44) + turn);
  mem.set32(obj, kFlight);
  flying_axe_frame(obj);
}

// The view-space point (x, y, 10) taken to the world by stored matrix 6,
// written at `to`.
template <class L>
void Game<L>::held_launch_target(F x, F y, U to) {
  if (pc_path()) {
    pcm_load_stored6();
    pc_matrix_transform8(x, y, kNear, to, to + 4, to + 8);
    return;
  }
  gx(115, {6});
  const Gxu::Out p = gx(26, {fbits(x), fbits(y), fbits(kNear)});
  for (U k = 0; k < 3; ++k) mem.set32(to + 4 * k, p.words[k]);
}

template <class L>
void Game<L>::held_object_launch_arc(U obj) {
  const U r1 = rand(), r2 = rand();
  const F x = (static_cast<F>(r1 & 0xFF) - 127.5f) * 0.023532f;
  const F y = (static_cast<F>(r2 & 0xFF) - 127.5f) * (pc_path() ? 0.018218322f : 0.018218324f);
  LocalScope scope(*this);
  const U target = local_alloc(16), frames = target + 12;
  held_launch_target(x, y, target);
  const U spawn = mem.u32(obj + 872);
  const U preset = held_flags(obj) & kArcPresetBits;
  const U pair = preset == kOwnPreset ? spawn + 48 : kArcPresets + preset;
  velocity_for_arc_speed(obj, obj + 32, target, mem.u32(pair), mem.u32(pair + 4), frames);
}

template <class L>
void Game<L>::held_object_launch_random(U obj) {
  const I k = mem.s8(mem.u32(obj + 872) + 1);
  const U side = mem.u32(obj + 820) & kSideBit;
  const U at = kRandomTargets + static_cast<U>(16 * k) + 8 * side;
  const F x = mem.f32(at);
  const F y = k == 5 ? mem.f32(at + 4) : (static_cast<F>(rand() & 0xFF) - 127.5f) * 0.023529412f;
  LocalScope scope(*this);
  const U target = local_alloc(16), frames = target + 12;
  held_launch_target(x, y, target);
  const U flight = kRandomFlights + static_cast<U>(8 * k);
  velocity_for_arc_speed(obj, obj + 32, target, mem.u32(flight), mem.u32(flight + 4), frames);
}

// Straight along the camera's line of sight, without gravity.
template <class L>
void Game<L>::held_object_launch_drop(U obj) {
  const F v = mem.f32(kDropSpeed);
  if (pc_path()) {
    pcm_load_stored6();
    for (I k = 9; k < 12; ++k) pcm_set(k, 0.0f);
    pc_matrix_transform8(0.0f, 0.0f, v, obj + 120, obj + 124, obj + 128);
  } else {
    gx(115, {6});
    gx(136, {0, 0, 0});
    const Gxu::Out d = gx(26, {0, 0, fbits(v)});
    for (U k = 0; k < 3; ++k) mem.set32(obj + 120 + 4 * k, d.words[k]);
  }
  for (U k = 0; k < 3; ++k) mem.setf32(obj + 132 + 4 * k, 0.0f);
}

// One frame of flight: the move, the point in stored matrix 5's frame,
// shots, then either the throw's frame routine or, within depth 10, the
// point pulled back along its last step onto depth 10 and the strike.
template <class L>
void Game<L>::flying_axe_frame(U obj) {
  const U b = held_behaviour(obj);
  LocalScope scope(*this);
  const U prev = local_alloc(16);
  for (U k = 0; k < 3; ++k) mem.set32(prev + 4 * k, mem.u32(obj + 152 + 4 * k));
  held_move(obj);
  held_transform_stored(5, obj + 32, obj + 152);
  if (held_hit(obj, b, held_shape(obj)) == -1) return held_call(mem.u32(b + 0x3C), obj);
  if (!held_near(obj, 160)) return held_call(mem.u32(b + 0x48), obj);
  point_clip_to_depth(obj + 152, prev, kNear);
  held_transform_stored(6, obj + 152, obj + 32);
  held_reach_camera(obj, b, obj + 152);
}

// The point at `from` by stored matrix 5 or 6, written at `to`.
template <class L>
void Game<L>::held_transform_stored(U slot, U from, U to) {
  const F x = mem.f32(from), y = mem.f32(from + 4), z = mem.f32(from + 8);
  if (pc_path()) {
    pc_matrix_push();
    if (slot == 5)
      pcm_load_stored5();
    else
      pcm_load_stored6();
    pc_matrix_transform8(x, y, z, to, to + 4, to + 8);
    pcm_pop();
    return;
  }
  gx(116, {slot});
  const Gxu::Out p = gx(26, {fbits(x), fbits(y), fbits(z)});
  gx(6);
  for (U k = 0; k < 3; ++k) mem.set32(to + 4 * k, p.words[k]);
}

// The axe's frame routine: its spin axis follows its flight, on the side of
// the axis it had, and it cycles through its models.
template <class L>
void Game<L>::flying_axe_spin(U obj) {
  if ((mem.u32(obj + 820) & kFixedAxis) == 0) {
    const F old = mem.f32(obj + 920);
    LocalScope scope(*this);
    const U velocity = local_alloc(16);
    for (U k = 0; k < 3; ++k) mem.set32(velocity + 4 * k, mem.u32(obj + 120 + 4 * k));
    spin_axis_from_velocity(velocity, obj + 916);
    if (old < 0)
      for (U k = 0; k < 3; ++k) mem.setf32(obj + 916 + 4 * k, -mem.f32(obj + 916 + 4 * k));
  }
  const I n = (sword(obj + 748) + 1) % kAxeModelCount;
  setword(obj + 748, n);
  mem.set32(obj + 84, kAxeModels + static_cast<U>(n));
  mem.set32(obj + 800, mem.u32(obj + 800) + 0x800);
  held_unshot(obj);
  depth_list_add(obj);
  held_object_flight_spin(obj);
}

// Shot down: it blinks, gives up its attack place and spins about the
// camera's angle of the spawn record's choice.
template <class L>
void Game<L>::flying_axe_shot(U obj) {
  setword(obj + 748, kShotFrames);
  mem.set8(obj + 964, mem.u8(obj + 964) | kBlink);
  if (mem.u8(obj + 743) != 0xFF) enemy_attack_slot_free(obj);
  if (mem.u32(obj + 812) == 0) {
    if ((mem.u8(mem.u32(obj + 872) + 13) & kCameraPitchSpin) != 0) {
      mem.set32(obj + 800, mem.u32(kCameraPitch));
    } else {
      const U heading = mem.u32(L::kCameraYaw);
      mem.set32(obj + 800, mem.f32(obj + 920) <= 0 ? 0u - heading : heading);
    }
  }
  mem.set32(obj, kShotFall);
  flying_axe_shot_fall(obj);
}

template <class L>
void Game<L>::flying_axe_shot_fall(U obj) {
  const I left = sword(obj + 748);
  setword(obj + 748, left - 1);
  if (left == 1) {
    held_uncount();
    enemy_free_extras(obj);
    return task_exit();
  }
  held_call(mem.u32(held_behaviour(obj) + 0x44), obj);
}

template void Game<A>::flying_axe_start(U);
template void Game<A>::flying_axe_launch(U);
template void Game<A>::held_launch_target(F, F, U);
template void Game<A>::held_object_launch_arc(U);
template void Game<A>::held_object_launch_random(U);
template void Game<A>::held_object_launch_drop(U);
template void Game<A>::flying_axe_frame(U);
template void Game<A>::held_transform_stored(U, U, U);
template void Game<A>::flying_axe_spin(U);
template void Game<A>::flying_axe_shot(U);
template void Game<A>::flying_axe_shot_fall(U);

}  // namespace vesk::port
