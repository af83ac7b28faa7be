// A held object once it has left the carrier's hands: the free fall that
// tumbles to rest on the floor, the throw straight at the camera that
// strikes a player when it comes close, the knock-away with its blinking
// end, and the spinning draw that knocked-away objects and flying axes
// share.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Program ROM: the upward speed of a throw at the camera; the velocity and
// acceleration of a falling object struck by a shot, in the camera's frame.
constexpr U kThrowRise = 0xC9C10;
constexpr U kStruckVelocity = 0xC9D60, kStruckAcceleration = 0xC9D6C;
// The value the geometrizer register named by the word at kGeoDataPort gets
// back after the spinning draw, and the register written before it.
constexpr U kGeoRegisterRestore = 0x51E8C0;
constexpr U kGeoControl = 0x800160, kGeoControlValue = 0x1616;

constexpr U kThrownFlight = 0x81A10, kKnockedFall = 0x80700;
constexpr U kHittable = 1, kStruckBits = 0x106;
constexpr std::uint8_t kBlink = 4;
constexpr U kBoxState = 52, kBoxFalling = 0, kBoxGone = 3;
constexpr U kSpinStart = 0x200, kSpinStep = 24;
constexpr F kThrowGravity = -0.13611111f, kKnockGravity = -0.10072222f;
constexpr I kKnockFrames = 30;

}  // namespace

// The free fall: shots, then the air, the tumble on the floor, the rest
// until out of view; the fall moves and turns the object every frame.
template <class L>
void Game<L>::held_object_flight(U obj) {
  const U b = held_behaviour(obj), s = held_shape(obj);
  const U box = mem.u32(obj + 892);
  const I r = held_object_shot_check(obj);
  if (r == -1) {
    // The release took the object out of the counts; its destroy routines
    // take it out again.
    enemy_counts_add(1);
    held_call_f(mem.u32(b + 0x50), obj, mem.u32(s + 0x2C));
    sound_cue(mem.u32(b + 0x08));
    return held_call(mem.u32(b + 0x3C), obj);
  }
  if (r == 1) {
    mem.set32(obj + 800, kSpinStart);
    setword(obj + 804, static_cast<I>(rand() & 0x1FFF) - 0x1000);
    held_camera_turned(kStruckAcceleration, obj + 132);
    held_camera_turned(kStruckVelocity, obj + 120);
    mem.set16(obj + 102, 0);
    mem.set32(box + kBoxState, 0);
    held_call_f(mem.u32(b + 0x4C), obj, mem.u32(s + 0x2C));
    sound_cue(mem.u32(b + 0x04));
  }
  switch (mem.u16(obj + 102)) {
    case 0:
      mem.set16(obj + 102, 1);
      [[fallthrough]];
    case 1:
      held_corner_step(obj);
      if (mem.f32(obj + 124) < 0) held_tumble_step(obj);
      if (mem.u32(box + kBoxState) != kBoxFalling) {
        for (U k = 0; k < 6; ++k) mem.setf32(obj + 120 + 4 * k, 0.0f);
        mem.set16(obj + 102, 2);
      }
      break;
    case 2:
      held_corner_step(obj);
      held_tumble_step(obj);
      if (mem.u32(box + kBoxState) != kBoxGone) break;
      mem.set16(obj + 102, 3);
      [[fallthrough]];
    case 3: {
      const F x = mem.f32(obj + 32), y = mem.f32(obj + 36), z = mem.f32(obj + 40);
      const F radius = mem.f32(obj + 144) * mem.f32(obj + 148);
      const F seen = pc_path() ? pc_view_test2(x, y, z, radius) : gx(123, {fbits(x), fbits(y), fbits(z), fbits(radius)}).f(0);
      if (!(seen > 0)) {
        enemy_free_extras(obj);
        return task_exit();
      }
      break;
    }
    default: break;
  }
  held_move(obj);
  mem.set32(obj + 44, mem.u32(obj + 44) + mem.u32(obj + 804));
  const U spin = mem.u32(obj + 800);
  if (pc_path()) {
    pc_matrix_push();
    pc_matrix_identity8();
    pc_matrix_rotate_z8(mem.u32(obj + 52));
    pc_matrix_rotate_y7(mem.u32(obj + 48));
    pc_matrix_rotate_x8(mem.u32(obj + 44));
    pc_matrix_rotate_y7(spin);
    pc_matrix_angles8(obj + 44, obj + 48, obj + 52);
    pcm_pop();
  } else {
    gx(33);
    gx(134, {mem.u32(obj + 52), mem.u32(obj + 48), mem.u32(obj + 44)});
    gx(21, {spin});
    const Gxu::Out a = gx(113);
    for (U k = 0; k < 3; ++k) mem.set32(obj + 52 - 4 * k, a.words[k]);
    gx(6);
  }
  setword(obj + 800, static_cast<I>(spin) > static_cast<I>(kSpinStep) ? static_cast<I>(spin - kSpinStep) : 0);
  mem.set32(obj + 804, 0);
  held_unshot(obj);
  depth_list_add(obj);
  held_call(mem.u32(b + 0x44), obj);
}

// The ROM vector at `from` turned about y by the camera heading, stored at `to`.
template <class L>
void Game<L>::held_camera_turned(U from, U to) {
  const U heading = mem.u32(L::kCameraYaw);
  if (pc_path()) {
    pc_matrix_push();
    pc_matrix_identity8();
    pc_matrix_rotate_y7(heading);
    pc_matrix_transform8(mem.f32(from), mem.f32(from + 4), mem.f32(from + 8), to, to + 4, to + 8);
    pcm_pop();
    return;
  }
  gx(33);
  gx(21, {heading});
  const Gxu::Out v = gx(26, {mem.u32(from), mem.u32(from + 4), mem.u32(from + 8)});
  gx(6);
  for (U k = 0; k < 3; ++k) mem.set32(to + 4 * k, v.words[k]);
}

// The tumbling box's corners in the object's place and turn.
template <class L>
void Game<L>::held_corner_step(U obj) {
  const U box = mem.u32(obj + 892);
  if (pc_path()) {
    pc_matrix_push();
    pc_matrix_identity8();
    pc_matrix_translate8(mem.f32(obj + 32), mem.f32(obj + 36), mem.f32(obj + 40));
    pc_matrix_rotate_z8(mem.u32(obj + 52));
    pc_matrix_rotate_y7(mem.u32(obj + 48));
    pc_matrix_rotate_x8(mem.u32(obj + 44));
    pm_tumble_corners(box);
    pcm_pop();
    return;
  }
  gx(33);
  prop_translate(obj);
  gx(134, {mem.u32(obj + 52), mem.u32(obj + 48), mem.u32(obj + 44)});
  tumble_corners(box);
  gx(6);
}

// PC Mode keeps its own step of the box; boss mode takes the coprocessor's.
template <class L>
void Game<L>::held_tumble_step(U obj) {
  const U box = mem.u32(obj + 892);
  if (pm_on())
    pm_tumble_update(obj, box);
  else
    tumble_update(obj, box);
}

// Aimed to reach the camera's x and z in 120 frames, rising at the ROM's speed.
template <class L>
void Game<L>::held_object_throw_at_camera(U obj) {
  mem.set32(obj + 748, 0);
  mem.setf32(obj + 132, 0.0f);
  mem.setf32(obj + 136, kThrowGravity);
  mem.setf32(obj + 140, 0.0f);
  mem.set32(obj + 800, mem.u32(obj + 44));
  const F dx = mem.f32(L::kCameraPosition) - mem.f32(obj + 32);
  const F dz = mem.f32(L::kCameraPosition + 8) - mem.f32(obj + 40);
  const bool host = pc_path();
  mem.setf32(obj + 120, host ? dx * (1.0f / 120.0f) : dx / 120.0f);
  mem.setf32(obj + 124, mem.f32(kThrowRise));
  mem.setf32(obj + 128, host ? dz * (1.0f / 120.0f) : dz / 120.0f);
  mem.set32(obj, kThrownFlight);
  held_object_throw_flight(obj);
}

// The throw's own frame routine moves the object; this one watches shots
// and the depth of the last draw.
template <class L>
void Game<L>::held_object_throw_flight(U obj) {
  const U b = held_behaviour(obj);
  if (held_hit(obj, b, held_shape(obj)) == -1) return held_call(mem.u32(b + 0x3C), obj);
  if (held_near(obj, 64)) return held_reach_camera(obj, b, obj + 56);
  held_call(mem.u32(b + 0x48), obj);
}

// At the camera: a point on the screen strikes a seat and the row's strike
// routine runs; a point off the screen ends the object, uncounted.
template <class L>
void Game<L>::held_reach_camera(U obj, U behaviour, U point) {
  if (projectile_hit_player(point, 1, mem.s16(behaviour + 0x54)) != 0) return held_call(mem.u32(behaviour + 0x34), obj);
  if (mem.u8(obj + 743) != 0xFF) enemy_attack_slot_free(obj);
  held_uncount();
  enemy_free_extras(obj);
  task_exit();
}

// Knocked away from the camera: a short hop back, no longer shootable.
template <class L>
void Game<L>::held_object_knocked_away(U obj) {
  held_vec_angles(obj, obj + 52, obj + 48);
  const U heading = mem.u32(L::kCameraYaw);
  F v[3];
  if (pc_path()) {
    pc_matrix_push();
    pc_matrix_identity8();
    pc_matrix_rotate_y7(heading);
    pc_matrix_transform(0.0f, 0.0f, 0.5f, v[0], v[1], v[2]);
    pcm_pop();
  } else {
    gx(33);
    gx(21, {heading});
    const Gxu::Out t = gx(26, {0, 0, fbits(0.5f)});
    gx(6);
    for (int k = 0; k < 3; ++k) v[k] = t.f(k);
  }
  mem.setf32(obj + 120, v[0]);
  mem.setf32(obj + 124, 1.0f);
  mem.setf32(obj + 128, v[2]);
  mem.setf32(obj + 132, 0.0f);
  mem.setf32(obj + 136, kKnockGravity);
  mem.setf32(obj + 140, 0.0f);
  setword(obj + 748, kKnockFrames);
  mem.set16(obj + 102, 0);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kHittable | kStruckBits));
  if (mem.u8(obj + 743) != 0xFF) enemy_attack_slot_free(obj);
  sound_cue(mem.u32(held_behaviour(obj) + 0x08));
  mem.set32(obj, kKnockedFall);
  held_object_knocked_away_fall(obj);
}

// 30 frames of fall, then 29 blinking ones; it rolls about its spin axis.
template <class L>
void Game<L>::held_object_knocked_away_fall(U obj) {
  bool blinking = mem.u16(obj + 102) == 1;
  if (mem.u16(obj + 102) == 0) {
    setword(obj + 748, sword(obj + 748) - 1);
    if (sword(obj + 748) == 0) {
      setword(obj + 748, kKnockFrames);
      mem.set8(obj + 964, mem.u8(obj + 964) | kBlink);
      mem.set16(obj + 102, 1);
      blinking = true;
    }
  }
  if (blinking) {
    setword(obj + 748, sword(obj + 748) - 1);
    if (sword(obj + 748) == 0) {
      held_uncount();
      enemy_free_extras(obj);
      return task_exit();
    }
  }
  mem.set32(obj + 52, mem.u32(obj + 52) + 0x400);
  if (pc_path()) {
    pc_matrix_push();
    pc_matrix_identity8();
    pc_matrix_rotate_z8(mem.u32(obj + 52));
    pc_matrix_rotate_y7(mem.u32(obj + 48));
    pc_matrix_transform8(1.0f, 0.0f, 0.0f, obj + 916, obj + 920, obj + 924);
    pcm_pop();
  } else {
    gx(33);
    gx(22, {mem.u32(obj + 52)});
    gx(21, {mem.u32(obj + 48)});
    const Gxu::Out a = gx(26, {fbits(1.0f), 0, 0});
    gx(6);
    for (U k = 0; k < 3; ++k) mem.set32(obj + 916 + 4 * k, a.words[k]);
  }
  held_move(obj);
  mem.set32(obj + 800, mem.u32(obj + 800) + 0x800);
  held_object_flight_spin(obj);
}

// Draws the object turned onto its spin axis and spun by +800 about it,
// with the geometrizer register at kGeoDataPort cleared while it draws.
template <class L>
void Game<L>::held_object_flight_spin(U obj) {
  LocalScope scope(*this);
  const U angles = local_alloc(8);
  held_vec_angles(obj, angles, angles + 4);
  const bool visible = held_visible(obj);
  const auto place = [&] {
    prop_translate(obj);
    gx(22, {mem.u32(angles)});
    gx(21, {mem.u32(angles + 4)});
    gx(20, {mem.u32(obj + 800)});
    gx(21, {0x8000});
    return gx(32);
  };
  gx(5);
  const Gxu::Out v = place();
  for (U k = 0; k < 3; ++k) mem.set32(obj + 56 + 4 * k, v.words[k]);
  prop_scale(mem.f32(obj + 148));
  if (visible) {
    const U reg = mem.u32(L::kGeoDataPort);
    hw_write32(kGeoControl, kGeoControlValue);
    hw_write32(reg, 0);
    geo_draw_model(mem.u32(obj + 84));
    hw_write32(kGeoControl, kGeoControlValue);
    hw_write32(reg, mem.u32(kGeoRegisterRestore));
  }
  gx(6);
  gx(116, {5});
  held_keep_points(obj, place());
  gx(6);
}

// The two angles that turn the x axis onto the spin axis.
template <class L>
void Game<L>::held_vec_angles(U obj, U first, U second) {
  const F x = mem.f32(obj + 916), y = mem.f32(obj + 920), z = mem.f32(obj + 924);
  if (pc_path()) {
    const F r = pm::fast_sqrt(x * x + y * y);
    mem.set32(first, static_cast<U>(-16 * pm::atan2(y, x)));
    mem.set32(second, static_cast<U>(-16 * pm::atan2(-z, r)));
    return;
  }
  const Gxu::Out a = gx(131, {fbits(x), fbits(y), fbits(z)});
  mem.set32(first, a.words[0]);
  mem.set32(second, a.words[1]);
}

template void Game<A>::held_object_flight(U);
template void Game<A>::held_camera_turned(U, U);
template void Game<A>::held_corner_step(U);
template void Game<A>::held_tumble_step(U);
template void Game<A>::held_object_throw_at_camera(U);
template void Game<A>::held_object_throw_flight(U);
template void Game<A>::held_reach_camera(U, U, U);
template void Game<A>::held_object_knocked_away(U);
template void Game<A>::held_object_knocked_away_fall(U);
template void Game<A>::held_object_flight_spin(U);
template void Game<A>::held_vec_angles(U, U, U);

}  // namespace vesk::port
