// Look-at: a creature's head turns toward the camera, toward a target object
// or back to rest while its body is drawn. The look angles (obj+324 yaw,
// obj+328 pitch) move at most 0xC0 a frame toward goals within 0x2000 of the
// head's posed direction; the turn goes onto the current matrix and so also
// carries the head's children.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kLookStep = 0xC0;
constexpr float kLookRaise = 15.0f;  // the look point lies this far above the camera or target

}  // namespace

namespace pm {

std::uint32_t look_limit(std::uint32_t goal) {
  const std::uint32_t t = goal & 0xFFFF;
  if (t <= 0x7FFF) return t < 0x2000 ? t : 0x2000;
  return t > 0xE000 ? t : 0xE000;
}

// One step from o toward g, the shorter way across the 16-bit wrap; within a
// step the goal itself.
std::uint32_t look_ease(std::uint32_t o, std::uint32_t g) {
  const auto io = static_cast<std::int32_t>(o), ig = static_cast<std::int32_t>(g);
  const std::int32_t d = ig - io, wrapUp = d + 0x10000, wrapDown = io - ig + 0x10000;
  const auto mag = [](std::int32_t v) { return v < 0 ? -v : v; };
  const auto step = static_cast<std::int32_t>(kLookStep);
  std::int32_t next;
  if (mag(d) <= step || mag(wrapUp) <= step || mag(wrapDown) <= step)
    next = ig;
  else if (io < ig)
    next = mag(d) <= mag(wrapDown) ? io + step : io - step;
  else
    next = mag(d) <= mag(wrapUp) ? io - step : io + step;
  return static_cast<std::uint32_t>(next) & 0xFFFF;
}

LookAngles look_angles(const Matrix& m, const Matrix& s, float x, float y, float z) {
  Matrix turned = m;
  turned.rotate_y(0xC000);
  Matrix toWorld = s;
  toWorld.mul(turned.m.data());
  const auto p = inverse(toWorld).apply(x, y, z);
  LookAngles a;
  vec_angles(p[0], p[1], p[2], a.yaw, a.pitch);
  a.yaw &= 0xFFFF;
  a.pitch &= 0xFFFF;
  return a;
}

void look_turn(Matrix& m, const Matrix& s, float x, float y, float z, std::uint32_t& yaw, std::uint32_t& pitch) {
  const LookAngles goal = look_angles(m, s, x, y, z);
  yaw = look_ease(yaw, look_limit(goal.yaw));
  pitch = look_ease(pitch, look_limit(goal.pitch));
  m.rotate_y(yaw);
  m.rotate_z(0u - pitch);
}

}  // namespace pm

template <class L>
void Game<L>::body_hook_angle_ease(U obj) {
  for (U field : {324u, 328u}) {
    const U a = mem.u32(obj + field) & 0xFFFF;
    const auto s = static_cast<std::int16_t>(a);
    U next;
    if (s >= -191 && s <= 191)
      next = 0;
    else
      next = a < 0x8000 ? a - kLookStep : a + kLookStep;
    mem.set32(obj + field, next);
  }
}

template <class L>
void Game<L>::body_hook_eye_beam(U obj) {
  body_look_at(obj, mem.f32(L::kCameraPosition), mem.f32(L::kCameraPosition + 4) + kLookRaise,
               mem.f32(L::kCameraPosition + 8));
}

// Without a target the arcade program reads the words at 0x20..0x28 as the
// point; PC Mode and boss mode leave the head as posed.
template <class L>
void Game<L>::body_hook_target_beam(U obj) {
  const U t = mem.u32(obj + 912);
  if (t == 0 && pc_path()) return;
  body_look_at(obj, mem.f32(t + 32), mem.f32(t + 36) + kLookRaise, mem.f32(t + 40));
}

template <class L>
void Game<L>::body_look_at(U obj, F x, F y, F z) {
  gx(5);
  gx(21, {0u - 0x4000u});
  gx(119, {1});
  gx(122);
  const Gxu::Out p = gx(26, {fbits(x), fbits(y), fbits(z)});
  const Gxu::Out a = gx(15, {p.words[0], p.words[1], p.words[2]});
  gx(6);
  U yaw, pitch;
  if (pc_path()) {
    yaw = mem.u32(obj + 324);
    pitch = mem.u32(obj + 328);
    pm::look_turn(pm_cur(), pm_m1(), x, y, z, yaw, pitch);
  } else {
    U c = a.words[0], b = a.words[1];
    if (((b ^ (2 * b)) & 0x8000) != 0) {
      c += 0x8000;
      b = 0x8000 - b;
    }
    yaw = pm::look_ease(mem.u32(obj + 324), pm::look_limit(c));
    pitch = pm::look_ease(mem.u32(obj + 328), pm::look_limit(b));
  }
  mem.set32(obj + 328, pitch);
  mem.set32(obj + 324, yaw);
  gx(21, {yaw});
  gx(22, {0u - pitch});
}

template void Game<A>::body_hook_angle_ease(U);
template void Game<A>::body_hook_eye_beam(U);
template void Game<A>::body_hook_target_beam(U);
template void Game<A>::body_look_at(U, F, F, F);

}  // namespace vesk::port
