// Host geometry of PC Mode and boss mode: the matrix stack inside the
// game-logic object, transforms and angles of its current matrix, the view
// test of the PC edition's 640 x 480 screen, and the numbered copies of these
// operations that the PC edition's routines call.
//
// Every sum is evaluated in the order the PC edition's code evaluates it,
// ((a + b) + c) + t: another order changes bits, and online play compares
// state hashes.
#include <algorithm>
#include <bit>
#include <cmath>

#include "util/fconv.h"

#include "port/game.h"

namespace vesk::port {

namespace {

// Bits 15 and 14 of an angle differ: it lies in the second or third quarter.
bool folds(std::uint32_t angle) { return ((angle >> 15) ^ (angle >> 14)) & 1; }

}  // namespace

// The stack has no bounds test: a 32nd push overwrites the oldest entry and a
// pop below entry 0 wraps to entry 31. Routines pair their pushes and pops.
template <class L>
void Game<L>::pc_matrix_push() {
  pcmStack[(static_cast<U>(pcmIndex) + 1) & 31] = pm_cur();
  pcmIndex = static_cast<I>(static_cast<U>(pcmIndex) + 1);
}

template <class L>
void Game<L>::pcm_pop() {
  pcmIndex = static_cast<I>(static_cast<U>(pcmIndex) - 1);
}

template <class L>
void Game<L>::pc_matrix_transform(F x, F y, F z, F& ox, F& oy, F& oz) {
  const auto p = pm_cur().apply(x, y, z);
  ox = p[0];
  oy = p[1];
  oz = p[2];
}

// The table's sine (which 0) or cosine (which 1): which is added to the
// element index of the (sine, cosine) pairs; an index past the table wraps.
template <class L>
typename Game<L>::F Game<L>::pc_trig(U angle, I which) const {
  const auto& t = pm::trig_table().t;
  const U element = (2 * static_cast<U>(pm::trigIndex(angle)) + static_cast<U>(which)) & 8191;
  const pm::SinCos& e = t[element / 2];
  return element & 1 ? e.cos : e.sin;
}

// The PC edition divides by multiplying with the reciprocal, which may
// differ from the quotient in the last bit.
template <class L>
typename Game<L>::F Game<L>::pdiv(F a, F b) const {
  return pc_path() ? a * (1.0f / b) : a / b;
}

template <class L>
void Game<L>::pmx_rotate_x(U angle) {
  pm_cur().rotate_x(angle);
}

template <class L>
void Game<L>::pmx_rotate_y(U angle) {
  pm_cur().rotate_y(angle);
}

template <class L>
void Game<L>::pmx_rotate_z(U angle) {
  pm_cur().rotate_z(angle);
}

template <class L>
void Game<L>::pmx_translate(F x, F y, F z) {
  pm_cur().translate(x, y, z);
}

template <class L>
void Game<L>::pmx_identity() {
  pm_cur() = pm::Matrix::identity();
}

template <class L>
void Game<L>::pmx_mul(U addr) {
  std::array<F, 12> b;
  for (U k = 0; k < 12; ++k) b[k] = mem.f32(addr + 4 * k);
  pm_cur().mul(b.data());
}

template <class L>
void Game<L>::pmx_matrix_angles8(U rollAddr, U pitchAddr, U headingAddr) {
  const auto& m = pm_cur().m;
  // The matrix's x axis, computed in full as the PC edition does.
  F a[3];
  for (int r = 0; r < 3; ++r) a[r] = ((m[3 * r + 1] * 0.0f + m[3 * r]) + m[3 * r + 2] * 0.0f) + 0.0f;
  const U P = static_cast<U>(pm::atan2(-a[2], pm::fast_sqrt(a[0] * a[0] + a[1] * a[1])));
  const U H = static_cast<U>(pm::atan2(a[1], a[0]));
  const U flip = folds(0u - 16 * P) ? 0x8000u : 0u;
  const U pitch = flip ? 16 * P + 0x8000u : 0u - 16 * P;
  const U heading = flip - 16 * H;
  // The y axis turned back by heading and pitch gives the roll.
  F b[3];
  for (int r = 0; r < 3; ++r) b[r] = ((m[3 * r] * 0.0f + m[3 * r + 1]) + m[3 * r + 2] * 0.0f) + 0.0f;
  pm::Matrix q;
  q.rotate_y(0u - pitch);
  q.rotate_z(0u - heading);
  const auto turned = q.apply(b[0], b[1], b[2]);
  const U roll = 16 * static_cast<U>(pm::atan2(-turned[2], turned[1]));
  mem.set32(rollAddr, roll);
  mem.set32(pitchAddr, pitch);
  mem.set32(headingAddr, heading);
}

template <class L>
auto Game<L>::pm_fast_sqrt(F x) -> F {
  return pm::fast_sqrt(x);
}

template <class L>
void Game<L>::pmx_vec_angles(F x, F y, F z, U headingAddr, U pitchAddr) {
  U heading, pitch;
  pm::vec_angles(x, y, z, heading, pitch);
  mem.set32(headingAddr, heading);
  mem.set32(pitchAddr, pitch);
}

template <class L>
void Game<L>::pc_matrix_transform8(F x, F y, F z, U xAddr, U yAddr, U zAddr) {
  const auto p = pm_cur().apply(x, y, z);
  mem.setf32(xAddr, p[0]);
  mem.setf32(yAddr, p[1]);
  mem.setf32(zAddr, p[2]);
}

template <class L>
auto Game<L>::pc_vec_cos(F ax, F ay, F az, F bx, F by, F bz) const -> F {
  return pm::vec_cos(ax, ay, az, bx, by, bz);
}

namespace {

// x + y rounded once to the nearest float (ties to even): the double sum and
// its exact error decide a sum that falls on a midpoint between two floats.
float sumRoundedOnce(double x, double y) {
  const double s = x + y;
  const double back = s - x;
  const double err = (x - (s - back)) + (y - back);
  float f = static_cast<float>(s);
  if (err == 0 || static_cast<double>(f) == s) return f;
  const float other = std::nextafter(f, s > static_cast<double>(f) ? INFINITY : -INFINITY);
  const bool midpoint = static_cast<double>(other) - s == s - static_cast<double>(f);
  if (midpoint && (err > 0) == (s > static_cast<double>(f))) f = other;
  return f;
}

}  // namespace

template <class L>
auto Game<L>::pc_angle_turn(I a, I g, F w, F r) const -> I {
  const U u = (static_cast<U>(g) - static_cast<U>(a)) & 0xFFFF;
  const F d = u < 0x8000 ? static_cast<F>(u) : -static_cast<F>(0x10000 - u);
  const F q = (d * w) / (r + w);
  return util::truncToInt32(sumRoundedOnce(static_cast<double>(a), static_cast<double>(q)));
}

// The box's six floats x0, x1, y0, y1, z0, z1; the corners x outermost and z
// innermost, each coordinate read again for each corner.
template <class L>
void Game<L>::pm_tumble_corners(U boxAddr) {
  U out = L::kTumbleCorners;
  for (U i = 0; i < 2; ++i)
    for (U j = 0; j < 2; ++j)
      for (U k = 0; k < 2; ++k) {
        F p[3];
        pc_matrix_transform(mem.f32(boxAddr + 4 * i), mem.f32(boxAddr + 8 + 4 * j),
                            mem.f32(boxAddr + 16 + 4 * k), p[0], p[1], p[2]);
        for (F v : p) {
          mem.setf32(out, v);
          out += 4;
        }
      }
}

// The sphere against the screen's edges, in the view of stored slot 0. The
// division by the depth has no test, as in the PC edition: a centre on the
// eye plane gives infinities that the comparisons then pass or fail.
template <class L>
auto Game<L>::pm_view_test(F x, F y, F z, F r) -> F {
  const auto [cx, cy, cz] = pm_m0().apply(x, y, z);
  if (r + cz < 0) return -1.0f;
  const F g = 1.0f / cz;
  const F sx = (cx * 640.0f) * g;
  const F sr = (r * 640.0f) * g;
  if (!(sr + sx >= -320.0f)) return -1.0f;
  if (sx - sr >= 320.0f) return -1.0f;
  const F sy = (cy * -620.0f) * g;
  const F sv = (r * -620.0f) * g;
  if (!(sy - sv >= -240.0f)) return -1.0f;
  return !(sv + sy >= 240.0f) ? 1.0f : -1.0f;
}

// The division by the depth has no test either: a centre on the eye plane
// gives no number, and every comparison with it fails.
template <class L>
bool Game<L>::pm_sphere20_seen(F x, F y, F depth) {
  const F sx = 640.0f * x / depth, sy = -620.0f * y / depth;
  const F rx = 12800.0f / depth, ry = 12400.0f / depth;
  return depth + 20.0f >= 0.0f && sx - rx < 320.0f && sy - ry < 240.0f && sx + rx >= -320.0f && sy + ry >= -240.0f;
}

template <class L>
pm::Matrix Game<L>::pm_copro_current() {
  if (pc_path()) return pm_cur();
  Gxu::Out out;
  copro(17, nullptr, 0, out);
  std::array<F, 12> w;
  for (int k = 0; k < 12; ++k) w[k] = out.f(k);
  return pm::from_copro(w);
}

template <class L>
pm::Matrix Game<L>::pm_copro_words_at(U addr) {
  std::array<F, 12> w;
  for (U k = 0; k < 12; ++k) w[k] = mem.f32(addr + 4 * k);
  return pm::from_copro(w);
}

// The copies: each calls its family's operation.
#define VESK_PC_CALL_ROTATE_X pmx_rotate_x(angle)
#define VESK_PC_CALL_ROTATE_Y pmx_rotate_y(angle)
#define VESK_PC_CALL_ROTATE_Z pmx_rotate_z(angle)
#define VESK_PC_CALL_TRANSLATE pmx_translate(x, y, z)
#define VESK_PC_CALL_IDENTITY pmx_identity()
#define VESK_PC_CALL_MUL pmx_mul(addr)
#define VESK_PC_CALL_MATRIX_ANGLES pmx_matrix_angles8(rollAddr, pitchAddr, headingAddr)
#define VESK_PC_CALL_SQRT pm_fast_sqrt(x)
#define VESK_PC_CALL_VEC_ANGLES pm::vec_angles(x, y, z, heading, pitch)
#define VESK_PC_CALL_VEC_ANGLES_AT pmx_vec_angles(x, y, z, headingAddr, pitchAddr)
#define VESK_PC_CALL_VIEW_TEST pm_view_test(x, y, z, r)
#define VESK_PC_COPY(family, name, kind)                                          \
  template <class L>                                                              \
  VESK_PC_SIG_##family(Game<L>::name) { return VESK_PC_CALL_##family; }           \
  template VESK_PC_SIG_##family(Game<A>::name);
#include "port/pc_copies.inc"
#undef VESK_PC_COPY

template void Game<A>::pc_matrix_push();
template void Game<A>::pcm_pop();
template void Game<A>::pc_matrix_transform(F, F, F, F&, F&, F&);
template Game<A>::F Game<A>::pc_trig(U, I) const;
template Game<A>::F Game<A>::pdiv(F, F) const;
template void Game<A>::pmx_rotate_x(U);
template void Game<A>::pmx_rotate_y(U);
template void Game<A>::pmx_rotate_z(U);
template void Game<A>::pmx_translate(F, F, F);
template void Game<A>::pmx_identity();
template void Game<A>::pmx_mul(U);
template void Game<A>::pmx_matrix_angles8(U, U, U);
template auto Game<A>::pm_fast_sqrt(F) -> F;
template void Game<A>::pmx_vec_angles(F, F, F, U, U);
template void Game<A>::pm_tumble_corners(U);
template void Game<A>::pc_matrix_transform8(F, F, F, U, U, U);
template auto Game<A>::pc_vec_cos(F, F, F, F, F, F) const -> F;
template auto Game<A>::pc_angle_turn(I, I, F, F) const -> I;
template auto Game<A>::pm_view_test(F, F, F, F) -> F;
template bool Game<A>::pm_sphere20_seen(F, F, F);
template pm::Matrix Game<A>::pm_copro_current();
template pm::Matrix Game<A>::pm_copro_words_at(U);

}  // namespace vesk::port
