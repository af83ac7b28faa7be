// Tumbling: a thrown or dropped rigid object ends its flight as a box that
// falls until a corner reaches the floor, then rocks about a horizontal
// axis through its lowest corner, its angular acceleration reversed and
// doubled each time it tips over its balance line, and rests after the third
// time. The arcade form leaves the rolling step to the tumble_bounce hook;
// PC Mode and boss mode roll the box on host copies of the record.
#include <cstring>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kUpAxes = 0x6AF10;   // six 16-byte entries, the candidate up axes
constexpr std::uint32_t kWorldUp = 0xC6820;  // three floats
constexpr float kProbeAbove = 5.0f;          // the arcade form looks for the floor this far above a corner
constexpr std::uint32_t kBoxWords = sizeof(pm::TumbleBox) / 4;

enum : std::uint32_t { kFalling = 0, kLanded = 1, kTumbling = 2 };

// The candidate up axis whose world direction points most upward, from the
// y components a, b, c of the turned x, y and z axes: +x, +y, +z, -x, -y, -z
// in that order, an equal value keeping the earlier one.
std::uint32_t upmost(float a, float b, float c) {
  const float y[6] = {a, b, c, -a, -b, -c};
  std::uint32_t k = 0;
  for (std::uint32_t i = 1; i < 6; ++i)
    if (y[i] > y[k]) k = i;
  return k;
}

}  // namespace

namespace pm {

namespace {

constexpr float kUp[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};

// The identity turned about z, then y, then x: an object's orientation.
Matrix orientation(std::uint32_t ax, std::uint32_t ay, std::uint32_t az) {
  Matrix m;
  m.rotate_z(az);
  m.rotate_y(ay);
  m.rotate_x(ax);
  return m;
}

std::array<float, 3> turned(const Matrix& m, const float (&v)[3]) {
  return {m.m[0] * v[0] + m.m[1] * v[1] + m.m[2] * v[2], m.m[3] * v[0] + m.m[4] * v[1] + m.m[5] * v[2],
          m.m[6] * v[0] + m.m[7] * v[1] + m.m[8] * v[2]};
}

bool folds(std::uint32_t angle) { return ((angle >> 15) ^ (angle >> 14)) & 1; }

}  // namespace

void tumble_start(std::uint32_t ax, std::uint32_t ay, std::uint32_t az, TumbleBox& box) {
  const Matrix m = orientation(ax, ay, az);
  const std::uint32_t k = upmost(m.m[3], m.m[4], m.m[5]);
  for (int j = 0; j < 3; ++j) box.up[j] = kUp[k][j];
  const auto w = turned(m, kUp[k]);
  // (0, 1, 0) x w; with w straight up its length is 0 and the axis comes out 0.
  const float c[3] = {w[2], 0.0f, -w[0]};
  const float r = 1.0f / fast_sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  for (int j = 0; j < 3; ++j) box.axis[j] = c[j] * r;
  box.sidesLeft = 3;
  box.accel = 8;
  box.speed = 32;
  box.side = 1;
}

bool tumble_side(const float (&p)[3], const float (&q)[3], const float (&a)[3]) {
  const float h = fast_sqrt(a[0] * a[0] + a[2] * a[2]);
  const auto P = static_cast<std::uint32_t>(atan2(-a[1], h));
  const auto A = static_cast<std::uint32_t>(atan2(a[0], a[2]));
  const std::uint32_t c = folds(0u - 16 * P) ? 0x8000u : 0u;
  const std::uint32_t pitch = c != 0 ? 16 * P + 0x8000u : 0u - 16 * P;
  const std::uint32_t heading = 16 * A - c;
  Matrix f;
  f.rotate_x(0u - pitch);
  f.rotate_y(heading);
  const auto u = turned(f, p);
  const auto t = static_cast<std::uint32_t>(atan2(u[0], -u[1]));
  Matrix g;
  g.rotate_z(0u - 16 * t);
  g.rotate_x(0u - pitch);
  g.rotate_y(heading);
  return g.m[3] * q[0] + g.m[4] * q[1] + g.m[5] * q[2] < 0;
}

void axis_matrix(float ax, float ay, float az, std::uint32_t angle, std::array<float, 12>& out) {
  const float r = 1.0f / fast_sqrt(ax * ax + ay * ay + az * az);
  const float ux = ax * r, uy = ay * r, uz = az * r;
  const SinCos e = trig_table().t[trigIndex(angle)];
  const float s = e.sin, co = e.cos, k = 1 - co;
  out[0] = co + ux * ux * k;
  out[1] = ux * uy * k + uz * s;
  out[2] = ux * uz * k - uy * s;
  out[3] = ux * uy * k - uz * s;
  out[4] = co + uy * uy * k;
  out[5] = uy * uz * k + ux * s;
  out[6] = ux * uz * k + uy * s;
  out[7] = uy * uz * k - ux * s;
  out[8] = co + uz * uz * k;
  out[9] = out[10] = out[11] = 0;
}

void tumble_bounce(float (&pos)[3], std::uint32_t (&ang)[3], TumbleBox& box, const float (&corners)[24],
                   float (&pivot)[3], float floor) {
  const Matrix m0 = orientation(ang[0], ang[1], ang[2]);
  const float up[3] = {box.up[0], box.up[1], box.up[2]};
  const auto p = turned(m0, up);
  const bool side = tumble_side({p[0], p[1], p[2]}, {0, 1, 0}, box.axis);
  std::int32_t step = box.accel;
  if (side != (box.side != 0)) {
    if (--box.sidesLeft == 0) ++box.state;
    step = util::truncToInt32(static_cast<double>(box.accel) * -2.0);
    box.accel = step;
  }
  box.side = side ? 1 : 0;
  box.speed = static_cast<std::int32_t>(static_cast<std::uint32_t>(box.speed) + static_cast<std::uint32_t>(step));

  for (int j = 0; j < 3; ++j) pivot[j] = corners[j];
  for (int n = 1; n < 8; ++n)
    if (corners[3 * n + 1] < pivot[1])
      for (int j = 0; j < 3; ++j) pivot[j] = corners[3 * n + j];
  if (floor > pivot[1]) {
    const float d = floor - pivot[1];
    pivot[1] = pivot[1] + d;
    pos[1] = pos[1] + d;
  }

  Matrix r;
  axis_matrix(box.axis[0], box.axis[1], box.axis[2], static_cast<std::uint32_t>(box.speed), r.m);
  const float rel[3] = {pos[0] - pivot[0], pos[1] - pivot[1], pos[2] - pivot[2]};
  const auto moved = turned(r, rel);
  for (int j = 0; j < 3; ++j) pos[j] = pivot[j] + moved[j];
  Matrix n = r;
  n.rotate_z(ang[2]);
  n.rotate_y(ang[1]);
  n.rotate_x(ang[0]);
  vec_angles(n.m[3], n.m[6], n.m[0], ang[2], ang[1]);
  Matrix q;
  q.rotate_y(0u - ang[1]);
  q.rotate_z(0u - ang[2]);
  const float v[3] = {n.m[1], n.m[4], n.m[7]};
  const auto w = turned(q, v);
  ang[0] = 16u * static_cast<std::uint32_t>(atan2(-w[2], w[1]));
}

}  // namespace pm

// The unit vector along (x, y, z) by the coprocessor; a zero vector has no
// direction and gives zeros, as the host form does.
template <class L>
auto Game<L>::gx_unit(F x, F y, F z) -> std::array<F, 3> {
  if (x == 0 && y == 0 && z == 0) return {0, 0, 0};
  const Gxu::Out n = gx(12, {fbits(x), fbits(y), fbits(z)});
  return {n.f(0), n.f(1), n.f(2)};
}

template <class L>
void Game<L>::tumble_corners(U box) {
  for (U n = 0; n < 8; ++n) {
    const U x = mem.u32(box + ((n & 4) ? 4 : 0)), y = mem.u32(box + ((n & 2) ? 12 : 8));
    const U z = mem.u32(box + ((n & 1) ? 20 : 16));
    const Gxu::Out p = gx(26, {x, y, z});
    for (U j = 0; j < 3; ++j) mem.set32(L::kTumbleCorners + 12 * n + 4 * j, p.words[j]);
  }
}

// Whether some corner is at or below the floor: in the arcade form the floor
// found 5 above the corner, in the host form the default floor.
template <class L>
bool Game<L>::tumble_landed(bool host) {
  LocalScope scope(*this);
  const U probe = host ? 0 : local_alloc(16);
  for (U n = 0; n < 8; ++n) {
    const U c = L::kTumbleCorners + 12 * n;
    F floor;
    if (host) {
      floor = mem.f32(L::kDefaultFloor);
    } else {
      mem.set32(probe, mem.u32(c));
      mem.setf32(probe + 4, mem.f32(c + 4) + kProbeAbove);
      mem.set32(probe + 8, mem.u32(c + 8));
      floor = ground_height(probe);
    }
    if (mem.f32(c + 4) <= floor) return true;
  }
  return false;
}

template <class L>
void Game<L>::tumble_update(U obj, U box) {
  U state = mem.u32(box + 52);
  if (state > kTumbling) return;
  if (state == kFalling) {
    if (!tumble_landed(false)) return;
    state = kLanded;
    mem.set32(box + 52, state);
  }
  if (state == kLanded) {
    tumble_start(obj, box);
    mem.set32(box + 52, state + 1);
  }
  tumble_bounce(obj, box);
}

template <class L>
void Game<L>::tumble_start(U obj, U box) {
  gx(33);
  gx(134, {mem.u32(obj + 52), mem.u32(obj + 48), mem.u32(obj + 44)});
  const Gxu::Out m = gx(17);
  const U k = upmost(m.f(1), m.f(4), m.f(7));
  const U u = kUpAxes + 16 * k;
  for (U j = 0; j < 3; ++j) mem.set32(box + 60 + 4 * j, mem.u32(u + 4 * j));
  const Gxu::Out w = gx(26, {mem.u32(u), mem.u32(u + 4), mem.u32(u + 8)});
  gx(6);
  const F gx0 = mem.f32(kWorldUp), gy = mem.f32(kWorldUp + 4), gz = mem.f32(kWorldUp + 8);
  const F c[3] = {gy * w.f(2) - gz * w.f(1), gz * w.f(0) - gx0 * w.f(2), gx0 * w.f(1) - gy * w.f(0)};
  const auto a = gx_unit(c[0], c[1], c[2]);
  for (U j = 0; j < 3; ++j) mem.setf32(box + 40 + 4 * j, a[j]);
  mem.set32(box + 32, 3);
  mem.set32(box + 24, 8);
  mem.set32(box + 28, 32);
  mem.set32(box + 56, 1);
}

// Host copies of the record, the object's place and angles, the corners and
// the pivot, written back once.
template <class L>
void Game<L>::pm_tumble_update(U obj, U box) {
  U state = mem.u32(box + 52);
  if (state > kTumbling) return;
  if (state == kFalling) {
    if (!tumble_landed(true)) return;
    mem.set32(box + 52, kLanded);
  }
  U words[kBoxWords];
  for (U k = 0; k < kBoxWords; ++k) words[k] = mem.u32(box + 4 * k);
  pm::TumbleBox b;
  std::memcpy(&b, words, sizeof b);
  if (b.state == kLanded) {
    pm::tumble_start(mem.u32(obj + 44), mem.u32(obj + 48), mem.u32(obj + 52), b);
    b.state = kTumbling;
  }
  float pos[3], corners[24], pivot[3];
  U ang[3];
  for (U j = 0; j < 3; ++j) {
    pos[j] = mem.f32(obj + 32 + 4 * j);
    ang[j] = mem.u32(obj + 44 + 4 * j);
    pivot[j] = mem.f32(L::kTumblePivot + 4 * j);
  }
  for (U k = 0; k < 24; ++k) corners[k] = mem.f32(L::kTumbleCorners + 4 * k);
  pm::tumble_bounce(pos, ang, b, corners, pivot, mem.f32(L::kDefaultFloor));
  std::memcpy(words, &b, sizeof b);
  for (U k = 0; k < kBoxWords; ++k) mem.set32(box + 4 * k, words[k]);
  for (U k = 0; k < 24; ++k) mem.setf32(L::kTumbleCorners + 4 * k, corners[k]);
  for (U j = 0; j < 3; ++j) {
    mem.setf32(obj + 32 + 4 * j, pos[j]);
    mem.set32(obj + 44 + 4 * j, ang[j]);
    mem.setf32(L::kTumblePivot + 4 * j, pivot[j]);
  }
}

// The world's up direction without its part along v, turned to point up; a
// still object has none and gets zeros.
template <class L>
void Game<L>::spin_axis_from_velocity(U v, U out) {
  const F vx = mem.f32(v), vy = mem.f32(v + 4), vz = mem.f32(v + 8);
  const auto n = gx_unit(-vx * vy, vx * vx + vz * vz, -vy * vz);
  const F sign = n[1] < 0 ? -1.0f : 1.0f;
  for (U j = 0; j < 3; ++j) mem.setf32(out + 4 * j, n[j] * sign);
}

template auto Game<A>::gx_unit(F, F, F) -> std::array<F, 3>;
template void Game<A>::tumble_corners(U);
template bool Game<A>::tumble_landed(bool);
template void Game<A>::tumble_update(U, U);
template void Game<A>::tumble_start(U, U);
template void Game<A>::pm_tumble_update(U, U);
template void Game<A>::spin_axis_from_velocity(U, U);

}  // namespace vesk::port
