// Walking, turning and splines: a heading turned toward a goal by a bounded
// step, walking toward a point, facing and approaching the camera, moving
// along the object's angles or its movement angles, a quadratic path through
// a start, middle and end point, a random heading that stays inside an area,
// and clearing an object's motion.
//
// Arcade mode asks the coprocessor; PC Mode and boss mode use the host math,
// with the table square root and arctangent.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace pm {

// The direction is flattened to the ground: y is 0 and the pitch from vec_angles is dropped. Being
// there is strict, so a distance equal to reach still answers false.
bool walk_to(float ox, float oz, float tx, float tz, float reach, float (&direction)[3], std::uint32_t& heading) {
  const float dx = tx - ox, dz = tz - oz;
  const float d = fast_sqrt(dx * dx + dz * dz);
  direction[0] = dx / d;
  direction[1] = 0.0f;
  direction[2] = dz / d;
  std::uint32_t pitch;
  vec_angles(dx, 0.0f, dz, heading, pitch);
  return reach > d;
}

}  // namespace pm

namespace {

constexpr std::uint32_t kSplineStepsMost = 0x10000;  // a parameter step of 0 would never end

// Bits 15 and 14 of an angle differ: it lies in the second or third quarter.
bool folds(std::uint32_t angle) { return ((angle >> 15) ^ (angle >> 14)) & 1; }

}  // namespace

// Only the heading at +48 changes, by at most one step per call. The goal is stored exactly once
// it lies within a step either way round, which keeps the heading from swinging back and forth
// across it.
template <class L>
void Game<L>::angle_turn_toward(U obj, U goal, U step) {
  const I d = static_cast<I>(mem.u32(obj + 48) & 0xFFFF), g = static_cast<I>(goal & 0xFFFF), s = static_cast<I>(step);
  // The three ways to the goal: straight, upward through 0x10000 and downward through 0. From
  // 0xF000 to 0x1000 they are 0xE000, 0x2000 and 0x1E000, so the turn goes up, and a step of 0x100
  // gives 0xF100.
  const I across = d - g < 0 ? g - d : d - g, up = g - d + 0x10000, down = d - g + 0x10000;
  if (across > s && up > s && down > s) {
    const I turn = d < g ? (g - d > down ? -s : s) : (d - g > up ? s : -s);
    // The sum is not masked and may leave 16 bits; the next call masks it when it reads the
    // heading.
    mem.set32(obj + 48, static_cast<U>(d + turn));
  } else {
    mem.set32(obj + 48, static_cast<U>(g));
  }
}

// The unit vector of (dx, 0, dz) as the velocity and the heading toward it;
// a zero direction stores zeros, as the host form does.
template <class L>
auto Game<L>::heading_toward(U obj, F dx, F dz) -> U {
  if (dx == 0 && dz == 0) {
    for (U k = 0; k < 3; ++k) mem.setf32(obj + 120 + 4 * k, 0.0f);
  } else {
    const Gxu::Out unit = gx(12, {fbits(dx), 0, fbits(dz)});
    for (U k = 0; k < 3; ++k) mem.set32(obj + 120 + 4 * k, unit.words[k]);
  }
  // A pitch in the second or third quarter means the heading points backward, so half a turn is
  // added: words 0x1000 and 0x8000 give 0x9000.
  const Gxu::Out a = gx(15, {fbits(dx), 0, fbits(dz)});
  return (a.words[0] + (folds(a.words[1]) ? 0x8000u : 0u)) & 0xFFFF;
}

// Unlike heading_toward this leaves the velocity alone and takes a height. The arcade result is
// not masked, so it can pass 0xFFFF; angle_turn_toward masks its goal and accepts it.
template <class L>
auto Game<L>::vec_heading(F dx, F dy, F dz) -> U {
  if (pc_path()) {
    U heading = 0, pitch = 0;
    pc_vec_angles(dx, dy, dz, heading, pitch);
    return heading;
  }
  const Gxu::Out out = gx(15, {fbits(dx), fbits(dy), fbits(dz)});
  return out.words[0] + (folds(out.words[1]) ? 0x8000u : 0u);
}

template <class L>
auto Game<L>::camera_point_world(F x, F y, F z) -> std::array<F, 3> {
  if (pc_path()) return pm_m1().apply(x, y, z);
  gx(116, {1});
  const Gxu::Out out = gx(26, {fbits(x), fbits(y), fbits(z)});
  gx(6);
  return {out.f(0), out.f(1), out.f(2)};
}

// The velocity is three floats at +120. Storing it does not move the object; the position at +32
// is changed by the move methods.
template <class L>
void Game<L>::velocity_set(U obj, const F (&v)[3]) {
  for (U k = 0; k < 3; ++k) mem.setf32(obj + 120 + 4 * k, v[k]);
}

// Aims but does not move: the full unit direction goes to the velocity at once, while the heading
// follows by at most step. Answers 1 when the target is nearer than reach, measured from the
// present position.
template <class L>
auto Game<L>::walk_to(U obj, F tx, F tz, U step, F reach) -> I {
  const F x = mem.f32(obj + 32), z = mem.f32(obj + 40);
  if (pc_path()) {
    F v[3];
    U heading;
    const bool there = pm::walk_to(x, z, tx, tz, reach, v, heading);
    velocity_set(obj, v);
    angle_turn_toward(obj, heading, step);
    return there ? 1 : 0;
  }
  const U heading = heading_toward(obj, tx - x, tz - z);
  angle_turn_toward(obj, heading, step);
  // Both heights are passed as 0, so only the distance over the ground counts, as in the host
  // form.
  const F d = gx(31, {mem.u32(obj + 32), 0, mem.u32(obj + 40), fbits(tx), 0, fbits(tz)}).f(0);
  return reach > d ? 1 : 0;
}

// Several enemies spread across the camera's front: even places 3 to the
// left, odd places 3 to the right, no place (255) 9 to the left.
template <class L>
void Game<L>::turn_toward_camera(U obj, U step) {
  const F cx = mem.f32(L::kCameraPosition), cz = mem.f32(L::kCameraPosition + 8);
  // The signed cast matters: 255 becomes -1, whose remainder is -1, and r * 6 - 3 gives -9.
  // Unsigned, 255 would count as an odd place and give 3.
  const I r = static_cast<std::int8_t>(mem.u8(obj + 743)) % 2;
  const bool spread = mem.s16(L::kEnemyCount) > 1;
  const F x = mem.f32(obj + 32), z = mem.f32(obj + 40);
  U heading;
  if (pc_path()) {
    const F tx = spread ? cx + static_cast<F>(r * 6 - 3) : cx;
    const F dx = tx - x, dz = cz - z;
    const F d = pm::fast_sqrt(dx * dx + dz * dz);
    velocity_set(obj, {dx / d, 0.0f, dz / d});
    const U p = 0u - 16u * static_cast<U>(pm::atan2(-0.0f, d));
    // The arctangent times 16 is an angle with 0x10000 to the turn, and headings run against it: a
    // result of 0x400 becomes 0xC000, the heading of +x in area_heading_pick.
    heading = ((folds(p) ? 0x8000u : 0u) - 16u * static_cast<U>(pm::atan2(dx, dz))) & 0xFFFF;
  } else {
    const F tx = spread ? static_cast<F>(static_cast<double>(cx) + (r * 6 - 3)) : cx;
    heading = heading_toward(obj, tx - x, cz - z);
  }
  angle_turn_toward(obj, heading, step);
}

// Turns first and then steps, so the step already follows the new heading. It goes where the
// object faces, not straight at the goal, which makes the path an arc until the two agree.
template <class L>
void Game<L>::walk_to_attack_position(U obj, F distance) {
  const I n = mem.s16(L::kEnemyCount);
  const F x = mem.f32(obj + 32), z = mem.f32(obj + 40);
  F dx = 0, dz = 0;
  if (n >= 1) {
    const I p = static_cast<std::int8_t>(mem.u8(obj + 743));
    // Here the whole place number counts, not its remainder by 2: places 0, 1, 2 and 3 stand at
    // -3, 3, 9 and 15 from the camera. A lone enemy heads for the camera itself.
    dx = (n == 1 ? mem.f32(L::kCameraPosition) : mem.f32(L::kCameraPosition) + static_cast<F>(p * 6 - 3)) - x;
    dz = mem.f32(L::kCameraPosition + 8) - z;
  }
  U heading;
  if (pc_path()) {
    const F d = pm::fast_sqrt(dx * dx + dz * dz);
    velocity_set(obj, {dx / d, 0.0f, dz / d});
    U pitch;
    pc_vec_angles(dx, 0.0f, dz, heading, pitch);
  } else {
    heading = heading_toward(obj, dx, dz);
  }
  angle_turn_toward(obj, heading, 0x100);
  move_along_heading(obj, distance);
}

// Turns the vector (0, 0, s) by the object's own angles and adds it to the position; the velocity
// at +120 is not touched. Both forms take the angles in the order z, y, x, and another order would
// change the direction of a tilted object.
template <class L>
void Game<L>::move_along_heading(U obj, F s) {
  std::array<F, 3> step;
  if (pc_path()) {
    pm::Matrix r;
    r.rotate_z(mem.u32(obj + 52));
    r.rotate_y(mem.u32(obj + 48));
    r.rotate_x(mem.u32(obj + 44));
    step = r.apply(0, 0, s);
  } else {
    gx(33);
    gx(134, {mem.u32(obj + 52), mem.u32(obj + 48), mem.u32(obj + 44)});
    const Gxu::Out p = gx(26, {0, 0, fbits(s)});
    gx(6);
    step = {p.f(0), p.f(1), p.f(2)};
  }
  for (U k = 0; k < 3; ++k) mem.setf32(obj + 32 + 4 * k, mem.f32(obj + 32 + 4 * k) + step[k]);
}

// Uses the movement angles at +188 and +192, so an object can travel one way while facing another.
// The velocity stored here is the whole displacement, its length the speed at +116, where walk_to
// stores a unit vector.
template <class L>
void Game<L>::obj_move_heading(U obj) {
  const F speed = mem.f32(obj + 116);
  std::array<F, 3> v;
  if (pc_path()) {
    pm::Matrix r;
    r.rotate_y(mem.u32(obj + 192));
    r.rotate_x(mem.u32(obj + 188));
    v = r.apply(0, 0, speed);
  } else {
    gx(33);
    gx(21, {mem.u32(obj + 192)});
    gx(20, {mem.u32(obj + 188)});
    const Gxu::Out p = gx(26, {0, 0, fbits(speed)});
    gx(6);
    v = {p.f(0), p.f(1), p.f(2)};
  }
  for (U k = 0; k < 3; ++k) {
    mem.setf32(obj + 120 + 4 * k, v[k]);
    mem.setf32(obj + 32 + 4 * k, mem.f32(obj + 32 + 4 * k) + v[k]);
  }
}

// The record is 72 bytes: the start, middle and end points, then three control points derived from
// them. The outer two are mirrored about the middle so that spline_eval gives exactly the start at
// 0 and the end at 1.
template <class L>
void Game<L>::spline_segment_init(U rec, U src) {
  for (U k = 0; k < 9; ++k) mem.set32(rec + 4 * k, mem.u32(src + 4 * k));
  for (U k = 0; k < 3; ++k) {
    const F s = mem.f32(rec + 4 * k), m = mem.f32(rec + 12 + 4 * k), e = mem.f32(rec + 24 + 4 * k);
    mem.setf32(rec + 36 + 4 * k, 2 * s - m);
    mem.setf32(rec + 48 + 4 * k, m);
    mem.setf32(rec + 60 + 4 * k, 2 * e - m);
  }
}

// The weights add up to 1 for every t. Halfway the point is a quarter start, half middle and a
// quarter end: with 0, 10 and 0 the controls are -10, 10 and -10 and the result is 5, so the curve
// bends toward the middle point without having to touch it. t is not clamped.
template <class L>
void Game<L>::spline_eval(U rec, F t, U out) {
  const F u = 1 - t;
  const F b0 = u * u / 2, b1 = t * u + 0.5f, b2 = t * t / 2;
  for (U k = 0; k < 3; ++k)
    mem.setf32(out + 4 * k, (b0 * mem.f32(rec + 36 + 4 * k) + b1 * mem.f32(rec + 48 + 4 * k)) + b2 * mem.f32(rec + 60 + 4 * k));
}

// Finds the angles toward the next point of the path and moves the parameter at +828; the object
// itself is neither moved nor turned. stepBits and dtBits are the bits of floats.
template <class L>
void Game<L>::spline_advance(U obj, U rec, U stepBits, U dtBits, U outPitch, U outHeading) {
  // The present angles are the answer for the early return below, when the path's point is still
  // far enough ahead.
  mem.set32(outPitch, mem.u32(obj + 44));
  mem.set32(outHeading, mem.u32(obj + 48));
  LocalScope scope(*this);
  const U point = local_alloc(16);
  const F x = mem.f32(obj + 32), z = mem.f32(obj + 40);
  // Each call also rewrites point, and the aim after the loop relies on the last one. The distance
  // ignores height.
  const auto distance = [&] {
    spline_eval(rec, mem.f32(obj + 828), point);
    const F px = mem.f32(point), pz = mem.f32(point + 8);
    if (pc_path()) return pm::fast_sqrt((px - x) * (px - x) + (pz - z) * (pz - z));
    return gx(31, {mem.u32(obj + 32), 0, mem.u32(obj + 40), fbits(px), 0, fbits(pz)}).f(0);
  };
  const F limit = std::bit_cast<F>(stepBits) * 1.1f;
  if (!(distance() < limit)) return;
  // On to the first point 1.1 steps away; the parameter ends one step past it.
  for (U steps = 0; steps < kSplineStepsMost; ++steps) {
    // The distance is taken before the parameter moves. With a limit of 11, a dt of 0.25 and
    // distances 9 at 0.25 and 12 at 0.5, the loop ends with point at 0.5 and the parameter at
    // 0.75.
    const F d = distance();
    mem.setf32(obj + 828, mem.f32(obj + 828) + std::bit_cast<F>(dtBits));
    if (!(d < limit)) break;
  }
  const F vx = mem.f32(point) - x, vy = mem.f32(point + 4) - mem.f32(obj + 36), vz = mem.f32(point + 8) - z;
  U heading, pitch;
  if (pc_path()) {
    const U p = static_cast<U>(pm::atan2(-vy, pm::fast_sqrt(vx * vx + vz * vz)));
    const U a = static_cast<U>(pm::atan2(vx, vz));
    const bool c = folds(0u - 16 * p);
    heading = (c ? 0x8000u : 0u) - 16 * a;
    pitch = c ? 16 * p + 0x8000u : 0u - 16 * p;
  } else {
    const Gxu::Out o = gx(15, {fbits(vx), fbits(vy), fbits(vz)});
    heading = o.words[0];
    pitch = o.words[1];
  }
  pm::fold(heading, pitch);
  mem.set32(outHeading, heading);
  mem.set32(outPitch, pitch);
}

// Clears the seven floats from +116 to +140, the speed and the velocity among them; position and
// angles stay.
template <class L>
void Game<L>::obj_velocity_clear(U obj) {
  for (U at = 116; at <= 140; at += 4) mem.setf32(obj + at, 0.0f);
}

// The directions in which a step of m stays inside: 1 +z, 2 +x, 4 -z, 8 -x.
template <class L>
void Game<L>::area_heading_pick(U area, U point, U mBits, U out) {
  // The area holds each maximum before its minimum. The edges count as inside, and a point already
  // outside gets heading 0.
  const F xMax = mem.f32(area), xMin = mem.f32(area + 4), zMax = mem.f32(area + 8), zMin = mem.f32(area + 12);
  const F x = mem.f32(point), z = mem.f32(point + 8), m = std::bit_cast<F>(mBits);
  const auto inside = [&](F px, F pz) { return px >= xMin && px <= xMax && pz >= zMin && pz <= zMax; };
  if (!inside(x, z)) {
    mem.set32(out, 0);
    return;
  }
  const U mask = (inside(x, z + m) ? 1u : 0u) | (inside(x + m, z) ? 2u : 0u) | (inside(x, z - m) ? 4u : 0u) |
                 (inside(x - m, z) ? 8u : 0u);
  static constexpr U kFixed[16] = {0, 0, 0xC000, 0, 0x8000, 0, 0, 0, 0x4000, 0, 0, 0, 0, 0, 0, 0};
  // Bit n stands for mask n. The other masks take kFixed without calling rand, so they leave the
  // random sequence where it was.
  static constexpr U kRandom = 0b1111'1110'1110'1000;  // the masks that draw a random number
  if (!((kRandom >> mask) & 1)) {
    mem.set32(out, kFixed[mask]);
    return;
  }
  // Each case keeps the draw between the open directions, with +z at 0, -x at 0x4000, -z at 0x8000
  // and +x at 0xC000. As the area is a rectangle, a slanting step of m between two open neighbours
  // stays inside too.
  const U r = rand();
  U h = r;
  switch (mask) {
    case 3: h = (r | 0xC000) & 0xFFFF; break;
    case 5: h = (r * 0x8000) & 0xFFFF; break;
    case 6: h = (r & 0x3FFF) | 0x8000; break;
    case 7: h = (r | 0x8000) & 0xFFFF; break;
    case 9: h = r & 0x3FFF; break;
    case 10: h = (r & 1) ? 0xC000 : 0x4000; break;
    // The span runs from +x through +z to -x and crosses 0x10000: a draw of 0x5123 gives 0x11123,
    // which is 0x1123 in 16 bits. This case and 15 are stored unmasked.
    case 11: h = (r & 0x7FFF) + 0xC000; break;
    case 12: h = (r & 0x3FFF) | 0x4000; break;
    case 13: h = r & 0x7FFF; break;
    case 14: h = (r & 0x7FFF) + 0x4000; break;
    default: break;  // 15: every direction
  }
  mem.set32(out, h);
}

// The bodies are visible only in this file, so a method called from elsewhere needs its line here
// or the link fails.
template void Game<A>::angle_turn_toward(U, U, U);
template auto Game<A>::heading_toward(U, F, F) -> U;
template void Game<A>::velocity_set(U, const F (&)[3]);
template auto Game<A>::walk_to(U, F, F, U, F) -> I;
template void Game<A>::turn_toward_camera(U, U);
template void Game<A>::walk_to_attack_position(U, F);
template void Game<A>::move_along_heading(U, F);
template void Game<A>::obj_move_heading(U);
template auto Game<A>::vec_heading(F, F, F) -> U;
template auto Game<A>::camera_point_world(F, F, F) -> std::array<F, 3>;
template void Game<A>::spline_segment_init(U, U);
template void Game<A>::spline_eval(U, F, U);
template void Game<A>::spline_advance(U, U, U, U, U, U);
template void Game<A>::obj_velocity_clear(U);
template void Game<A>::area_heading_pick(U, U, U, U);

}  // namespace vesk::port
