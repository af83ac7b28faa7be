// Floors, jump arcs and room bounds: the floor under a point from the room's
// floor polygons, the crawling creature kept on the floor, parabolic jump
// arcs and launch velocities, bounces off the room's walls and off the depth
// limit in front of the camera, and a point clipped to a depth.
//
// Double and float are kept apart as the arcade program has them: the first
// jump arc's height and the bounces' -0.2 are double products narrowed once.
#include <bit>
#include <cmath>

#include "util/fconv.h"

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kFloorNormal = 0x45FD0;  // ROM: the default floor normal, 3 floats
constexpr std::uint32_t kRideHeights = 0x14B780;  // ROM: a float by body type
constexpr std::uint32_t kFloorCountByte = 97;     // of the room-lists task record
constexpr std::uint32_t kWallSound = 0xA01224;
constexpr std::uint32_t kBounced = 0x80;          // object+804
constexpr std::uint32_t kBounceBits = 0x80 | 0x100 | 0x400;
constexpr std::uint32_t kFloorRayFn = 98;

constexpr double kArcGravity = 49.0 / 900;      // the first arc's gravity, and half of it
constexpr double kArcHalfGravity = 49.0 / 1800;
constexpr float kArcGravityB = 49.0f / 1800;    // the other arcs' and velocities' gravity
constexpr float kArcHalfGravityB = 49.0f / 3600;

float bounced(float v) { return static_cast<float>(-0.2 * static_cast<double>(v)); }

}  // namespace

template <class L>
auto Game<L>::floor_probe(U point, U outPoint, U outNormal, U outAttr) -> I {
  const U x = mem.u32(point), y = mem.u32(point + 4), z = mem.u32(point + 8);
  if (!pc_path()) {
    const U n = mem.u8(mem.u32(L::kRoomTask) + kFloorCountByte);
    for (U i = 0; i < n; ++i) {
      const Gxu::Out hit = gx(kFloorRayFn, {mem.u32(L::kSceneryListB + 4 * i), x, y, z, 0, fbits(-1.0f), 0});
      if (!(hit.f(0) > 0)) continue;
      for (U k = 0; k < 3; ++k) {
        mem.set32(outPoint + 4 * k, hit.words[1 + k]);
        mem.set32(outNormal + 4 * k, hit.words[5 + k]);
      }
      mem.set32(outAttr, hit.words[8]);
      return 1;
    }
  }
  mem.set32(outPoint, x);
  mem.set32(outPoint + 4, mem.u32(L::kDefaultFloor));
  mem.set32(outPoint + 8, z);
  for (U k = 0; k < 3; ++k) mem.set32(outNormal + 4 * k, mem.u32(kFloorNormal + 4 * k));
  return -1;
}

template <class L>
auto Game<L>::ground_height(U point) -> F {
  if (!pc_path()) {
    const U n = mem.u8(mem.u32(L::kRoomTask) + kFloorCountByte);
    for (U i = 0; i < n; ++i) {
      const Gxu::Out hit = gx(kFloorRayFn, {mem.u32(L::kSceneryListB + 4 * i), mem.u32(point), mem.u32(point + 4),
                                            mem.u32(point + 8), 0, fbits(-1.0f), 0});
      if (hit.f(0) > 0) return hit.f(2);
    }
  }
  return mem.f32(L::kDefaultFloor);
}

// From high above the object, so that the floor is found whatever its height.
template <class L>
auto Game<L>::floor_under(U obj) -> std::array<F, 3> {
  LocalScope scope(*this);
  const U s = local_alloc(64);
  mem.set32(s, mem.u32(obj + 32));
  mem.setf32(s + 4, 32768.0f);
  mem.set32(s + 8, mem.u32(obj + 40));
  floor_probe(s, s + 16, s + 32, s + 48);
  return {mem.f32(s + 16), mem.f32(s + 20), mem.f32(s + 24)};
}

template <class L>
auto Game<L>::molb_ride_height(U obj, F floorY) -> F {
  if (pc_path()) floorY = floorY + molb_height_offset();
  return mem.f32(kRideHeights + 4 * static_cast<U>(mem.s16(obj + 204))) + floorY;
}

template <class L>
auto Game<L>::molb_lift(U obj) -> F {
  const F origin = mem.f32(kRideHeights + 4 * static_cast<U>(mem.s16(obj + 204)));
  return pc_path() ? origin + molb_height_offset() : origin;
}

template <class L>
void Game<L>::molb_floor_stick(U obj) {
  const auto f = floor_under(obj);
  mem.setf32(obj + 32, f[0]);
  mem.setf32(obj + 40, f[2]);
  mem.setf32(obj + 36, molb_ride_height(obj, f[1]));
}

template <class L>
void Game<L>::molb_floor_above(U obj) {
  const auto f = floor_under(obj);
  const F h = molb_ride_height(obj, f[1]);
  if (!(h > mem.f32(obj + 36))) return;
  mem.setf32(obj + 32, f[0]);
  mem.setf32(obj + 40, f[2]);
  mem.setf32(obj + 36, h);
}

template <class L>
void Game<L>::molb_floor_bounce(U obj) {
  const auto f = floor_under(obj);
  const F h = molb_ride_height(obj, f[1]);
  if (!(mem.f32(obj + 36) <= h)) return;
  mem.setf32(obj + 36, h);
  mem.set32(obj + 800, mem.u32(obj + 800) + 1);
  mem.set32(obj + 124, mem.u32(obj + 124) ^ 0x80000000u);
}

template <class L>
void Game<L>::jump_arc_set(U obj, U x0, U y0, U z0, U x1, U y1, U z1, I n) {
  const U start[3] = {x0, y0, z0}, end[3] = {x1, y1, z1};
  for (U k = 0; k < 3; ++k) {
    mem.set32(obj + 916 + 4 * k, start[k]);
    mem.set32(obj + 928 + 4 * k, end[k]);
  }
  mem.set32(obj + 752, static_cast<U>(n));
  mem.set32(obj + 748, 0);
  mem.set8(obj + 965, mem.u8(obj + 965) | 0x0C);
  mem.set8(obj + 966, mem.u8(obj + 966) | 0x01);
}

// The frame k = f + 1 of the arc, or 0 when it had ended (the counter goes
// on rising either way).
template <class L>
auto Game<L>::jump_arc_frame(U obj) -> I {
  const I f = mem.s32(obj + 748), n = mem.s32(obj + 752);
  mem.set32(obj + 748, static_cast<U>(f + 1));
  return f >= n ? 0 : f + 1;
}

// The start plus the share k / n of the way to the end, on one axis; PC Mode
// and boss mode multiply by the reciprocal.
template <class L>
auto Game<L>::jump_arc_along(U obj, U axis, I k) -> F {
  const F a = mem.f32(obj + 916 + axis), b = mem.f32(obj + 928 + axis);
  const F n = static_cast<F>(mem.s32(obj + 752)), fk = static_cast<F>(k);
  return pc_path() ? (b - a) * (1.0f / n) * fk + a : a + (b - a) / n * fk;
}

template <class L>
auto Game<L>::jump_arc_step(U obj) -> I {
  const I k = jump_arc_frame(obj);
  if (k == 0) return 1;
  const I n = mem.s32(obj + 752);
  const F y0 = mem.f32(obj + 920), y1 = mem.f32(obj + 932);
  F y;
  if (pc_path()) {
    const F gn2 = static_cast<F>(kArcGravity * n * n), hk2 = static_cast<F>(kArcHalfGravity * k * k);
    const F fk = static_cast<F>(k), fn = static_cast<F>(n);
    y = y0 + fk * (2 * (y1 - y0) + gn2) / (2 * fn) - hk2;
  } else {
    const double dy0 = y0, dk = k, dn = n;
    y = static_cast<F>(dy0 + dk * (2 * (static_cast<double>(y1) - dy0) + kArcGravity * dn * dn) / (2 * dn) -
                       kArcHalfGravity * dk * dk);
  }
  mem.setf32(obj + 32, jump_arc_along(obj, 0, k));
  mem.setf32(obj + 36, y);
  mem.setf32(obj + 40, jump_arc_along(obj, 8, k));
  return -1;
}

template <class L>
auto Game<L>::jump_arc_step_b(U obj) -> I {
  const I k = jump_arc_frame(obj);
  if (k == 0) return 1;
  const F fk = static_cast<F>(k), fn = static_cast<F>(mem.s32(obj + 752));
  const F y0 = mem.f32(obj + 920), y1 = mem.f32(obj + 932);
  mem.setf32(obj + 32, jump_arc_along(obj, 0, k));
  mem.setf32(obj + 36, y0 + fk * (2 * (y1 - y0) + kArcGravityB * fn * fn) / (2 * fn) - kArcHalfGravityB * fk * fk);
  mem.setf32(obj + 40, jump_arc_along(obj, 8, k));
  return -1;
}

// The slope of the second arc at frame k: the velocity that follows it.
template <class L>
auto Game<L>::jump_arc_velocity_at(U obj, bool zeroAtEnd) -> I {
  const I k = jump_arc_frame(obj);
  if (k == 0) {
    if (zeroAtEnd)
      for (U a = 0; a < 3; ++a) mem.setf32(obj + 120 + 4 * a, 0.0f);
    return 1;
  }
  const F fn = static_cast<F>(mem.s32(obj + 752)), fk = static_cast<F>(k);
  const F y0 = mem.f32(obj + 920), y1 = mem.f32(obj + 932);
  const auto share = [&](U axis) {
    const F d = mem.f32(obj + 928 + axis) - mem.f32(obj + 916 + axis);
    return pc_path() ? d * (1.0f / fn) : d / fn;
  };
  mem.setf32(obj + 120, share(0));
  mem.setf32(obj + 124, (kArcGravityB * fn * fn + 2 * (y1 - y0)) / (2 * fn) - fk * kArcGravityB);
  mem.setf32(obj + 128, share(8));
  return -1;
}

template <class L>
auto Game<L>::jump_arc_velocity(U obj) -> I {
  return jump_arc_velocity_at(obj, true);
}

template <class L>
auto Game<L>::jump_arc_velocity_b(U obj) -> I {
  return jump_arc_velocity_at(obj, false);
}

// A frame count of 0 (or one that is not finite, from a speed of 0) leaves
// the velocity as it was instead of storing infinities.
template <class L>
void Game<L>::velocity_for_arc(U obj, U from, U to, U gBits, U nBits) {
  const F g = std::bit_cast<F>(gBits), n = std::bit_cast<F>(nBits);
  mem.setf32(obj + 132, 0.0f);
  mem.setf32(obj + 140, 0.0f);
  mem.set32(obj + 136, gBits ^ 0x80000000u);
  if (n == 0 || !std::isfinite(n)) return;
  const auto along = [&](U axis) {
    const F d = mem.f32(to + axis) - mem.f32(from + axis);
    return pc_path() ? (1.0f / n) * d : d / n;
  };
  mem.setf32(obj + 120, along(0));
  mem.setf32(obj + 124, (2 * (mem.f32(to + 4) - mem.f32(from + 4)) + g * n * n) / (2 * n));
  mem.setf32(obj + 128, along(8));
}

template <class L>
void Game<L>::velocity_for_arc_speed(U obj, U from, U to, U g, U speed, U framesOut) {
  const F tx = mem.f32(to), tz = mem.f32(to + 8), fx = mem.f32(from), fz = mem.f32(from + 8);
  F d;
  if (pc_path()) {
    d = pm::fast_sqrt((tx - fx) * (tx - fx) + (tz - fz) * (tz - fz));
  } else {
    d = gx(31, {fbits(tx), 0, fbits(tz), fbits(fx), 0, fbits(fz)}).f(0);
  }
  const F n = d / std::bit_cast<F>(speed);
  mem.set32(framesOut, static_cast<U>(util::truncToInt32(n)));
  velocity_for_arc(obj, from, to, g, fbits(n));
}

// The bounce's end, shared by the walls and the depth limit: the wall
// sound and dust come once in the object's life, and not while +808 is
// above 1.
template <class L>
auto Game<L>::bounce_tail(U obj, U heading) -> I {
  const U flags = mem.u32(obj + 804);
  mem.set32(obj + 804, flags & ~kBounceBits);
  if (!(flags & kBounced)) return -1;
  if (mem.u32(obj + 820) != 0 || mem.s32(obj + 808) > 1) return 1;
  sound_cue(kWallSound);
  wall_dust_spawn(obj, heading);
  mem.set32(obj + 820, 1);
  return 1;
}

template <class L>
auto Game<L>::room_bounds_bounce(U obj) -> I {
  const F x = mem.f32(obj + 32), z = mem.f32(obj + 40);
  U heading = 0;
  // A wall: the bound, the position and velocity words, the side it faces
  // (below the minimum or above the maximum) and the dust's heading.
  const auto wall = [&](U bound, U at, U velocity, F p, bool below, U dust) {
    const F b = mem.f32(bound), v = mem.f32(velocity);
    if (!(below ? p + v < b : p + v > b)) return;
    mem.setf32(at, b);
    mem.setf32(velocity, bounced(v));
    mem.set32(obj + 804, mem.u32(obj + 804) | kBounced);
    heading = dust;
  };
  wall(L::kRoomBounds, obj + 32, obj + 120, x, true, 0x4000);
  wall(L::kRoomBounds + 4, obj + 32, obj + 120, x, false, 0xFFFFC000);
  wall(L::kRoomBounds + 16, obj + 40, obj + 128, z, true, 0);
  wall(L::kRoomBounds + 20, obj + 40, obj + 128, z, false, 0x8000);
  return bounce_tail(obj, heading);
}

template <class L>
auto Game<L>::room_ceiling_bounce(U obj) -> I {
  const F vx = mem.f32(obj + 120), vz = mem.f32(obj + 128);
  gx(116, {0});
  const Gxu::Out p = gx(26, {fbits(mem.f32(obj + 32) + vx), mem.u32(obj + 36), fbits(mem.f32(obj + 40) + vz)});
  gx(6);
  const U limit = L::kRoomBounds + 20;
  if (p.f(2) > mem.f32(limit)) {
    mem.set32(obj + 804, mem.u32(obj + 804) | kBounced);
    gx(116, {1});
    const Gxu::Out q = gx(26, {p.words[0], p.words[1], mem.u32(limit)});
    mem.set32(obj + 32, q.words[0]);
    mem.set32(obj + 36, q.words[1]);
    gx(6);
    mem.set32(obj + 40, q.words[2]);
    mem.setf32(obj + 120, bounced(vx));
    mem.setf32(obj + 128, bounced(vz));
  }
  return bounce_tail(obj, 0u - mem.u32(obj + 48));
}

// Along the line from q through p onto z = d; a line along the plane only
// takes the depth.
template <class L>
void Game<L>::point_clip_to_depth(U p, U q, F d) {
  const F pz = mem.f32(p + 8), qz = mem.f32(q + 8);
  if (pz != qz) {
    const F t = (d - qz) / (pz - qz);
    mem.setf32(p, (mem.f32(p) - mem.f32(q)) * t + mem.f32(q));
    mem.setf32(p + 4, (mem.f32(p + 4) - mem.f32(q + 4)) * t + mem.f32(q + 4));
  }
  mem.setf32(p + 8, d);
}

template auto Game<A>::floor_probe(U, U, U, U) -> I;
template auto Game<A>::ground_height(U) -> F;
template auto Game<A>::floor_under(U) -> std::array<F, 3>;
template auto Game<A>::molb_ride_height(U, F) -> F;
template auto Game<A>::molb_lift(U) -> F;
template void Game<A>::molb_floor_stick(U);
template void Game<A>::molb_floor_above(U);
template void Game<A>::molb_floor_bounce(U);
template void Game<A>::jump_arc_set(U, U, U, U, U, U, U, I);
template auto Game<A>::jump_arc_frame(U) -> I;
template auto Game<A>::jump_arc_along(U, U, I) -> F;
template auto Game<A>::jump_arc_step(U) -> I;
template auto Game<A>::jump_arc_step_b(U) -> I;
template auto Game<A>::jump_arc_velocity_at(U, bool) -> I;
template auto Game<A>::jump_arc_velocity(U) -> I;
template auto Game<A>::jump_arc_velocity_b(U) -> I;
template void Game<A>::velocity_for_arc(U, U, U, U, U);
template void Game<A>::velocity_for_arc_speed(U, U, U, U, U, U);
template auto Game<A>::bounce_tail(U, U) -> I;
template auto Game<A>::room_bounds_bounce(U) -> I;
template auto Game<A>::room_ceiling_bounce(U) -> I;
template void Game<A>::point_clip_to_depth(U, U, F);

}  // namespace vesk::port
