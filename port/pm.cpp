/*
 * Fixed-point style trigonometry and 3x4 matrix work: tables of sines and arctangents are built
 * once on first use, and the rotations, angle searches and camera matrices all draw on them. A
 * matrix holds its 3x3 part row by row in m[0] to m[8] and its translation in m[9] to m[11]. atan2
 * counts 4096 to a turn; callers multiply by 16, so the angles passed around have 0x10000 to a
 * turn and wrap by unsigned arithmetic. camera_matrix and view_matrix are each other's inverse,
 * and camera_heading recovers the three angles from a matrix.
 */
#include "port/pm.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "util/fconv.h"

namespace vesk::port::pm {

namespace {

// The board's tables hold 16.16 values; where rounding gives 43562 (0.66470)
// the board has 43563.
float fixed16(double v) {
  auto k = static_cast<std::int32_t>(std::floor(v * 65536.0 + 0.5));
  if (k == 43562) k = 43563;
  if (k == -43562) k = -43563;
  return static_cast<float>(k) / 65536.0f;
}

}  // namespace

const TrigTable& trig_table() {
  static const TrigTable table = [] {
    TrigTable t{};
    for (int i = 0; i < 4096; ++i) {
      const double a = 2.0 * std::numbers::pi * i / 4096.0;
      t.t[i] = {fixed16(std::sin(a)), fixed16(std::cos(a))};
    }
    return t;
  }();
  return table;
}

const AtanTable& atan_table() {
  static const AtanTable table = [] {
    AtanTable t{};
    for (int i = 0; i < 1024; ++i)
      t.t[i] = static_cast<std::int32_t>(
          std::floor(std::atan(i / 1024.0) * 2048.0 / std::numbers::pi + 0.5));
    // The loop stops at 1023, but atan2 reaches index 1024 when both magnitudes are equal; 512 is
    // an eighth of a turn.
    t.t[1024] = 512;
    return t;
  }();
  return table;
}

// The rotation is multiplied on the right: it mixes two columns, acts on a point before what the
// matrix already holds, and leaves the translation alone.
void Matrix::rotate_x(std::uint32_t angle) {
  const SinCos e = trig_table().t[trigIndex(angle)];
  for (int r = 0; r < 3; ++r) {
    const float a = m[3 * r + 1], b = m[3 * r + 2];
    m[3 * r + 1] = e.cos * a - e.sin * b;
    m[3 * r + 2] = e.sin * a + e.cos * b;
  }
}

void Matrix::rotate_y(std::uint32_t angle) {
  const SinCos e = trig_table().t[trigIndex(angle)];
  for (int r = 0; r < 3; ++r) {
    const float a = m[3 * r], b = m[3 * r + 2];
    m[3 * r] = e.cos * a + e.sin * b;
    m[3 * r + 2] = e.cos * b - e.sin * a;
  }
}

void Matrix::rotate_z(std::uint32_t angle) {
  const SinCos e = trig_table().t[trigIndex(angle)];
  for (int r = 0; r < 3; ++r) {
    const float a = m[3 * r], b = m[3 * r + 1];
    m[3 * r] = e.cos * a - e.sin * b;
    m[3 * r + 1] = e.sin * a + e.cos * b;
  }
}

namespace {

// out = x o y (y applied first): R = Rx*Ry, t = Rx*ty + tx.
std::array<float, 12> compose(const float* x, const float* y) {
  std::array<float, 12> out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      out[3 * r + c] = x[3 * r] * y[c] + x[3 * r + 1] * y[3 + c] + x[3 * r + 2] * y[6 + c];
    out[9 + r] = x[3 * r] * y[9] + x[3 * r + 1] * y[10] + x[3 * r + 2] * y[11] + x[9 + r];
  }
  return out;
}

}  // namespace

std::array<float, 3> Matrix::apply(float x, float y, float z) const {
  std::array<float, 3> p;
  for (int r = 0; r < 3; ++r) p[r] = ((m[3 * r] * x + m[3 * r + 1] * y) + m[3 * r + 2] * z) + m[9 + r];
  return p;
}

Matrix from_copro(const std::array<float, 12>& w) {
  return {{w[0], w[3], w[6], w[1], w[4], w[7], w[2], w[5], w[8], w[9], w[10], w[11]}};
}

// b acts on a point before this matrix does; mul_stored is the other order, with b acting last.
void Matrix::mul(const float* b) { m = compose(m.data(), b); }

void Matrix::mul_stored(const float* b) { m = compose(b, m.data()); }

std::int32_t atan2(float y, float x) {
  const std::int32_t Y = util::truncToInt32(static_cast<double>(y) * 65536.0);
  const std::int32_t X = util::truncToInt32(static_cast<double>(x) * 65536.0);
  const int q = (Y < 0 ? 2 : 0) + (X < 0 ? 1 : 0);
  // Magnitudes in 32 unsigned bits, so that INT32_MIN (out of the domain) is safe.
  std::uint32_t ay = Y < 0 ? 0u - static_cast<std::uint32_t>(Y) : static_cast<std::uint32_t>(Y);
  std::uint32_t ax = X < 0 ? 0u - static_cast<std::uint32_t>(X) : static_cast<std::uint32_t>(X);
  // Both magnitudes are halved together, which keeps their ratio. At 0x100000 or less, the product
  // with 1024 plus the rounding half still fits in 32 bits.
  while (ay > 0x100000u || ax > 0x100000u) {
    ay >>= 1;
    ax >>= 1;
  }
  const auto& table = atan_table().t;
  std::int32_t theta;
  // Avoids a division by zero and also decides the case of two zeros, which gives 1024, a quarter
  // turn. For y = x = 1 the last branch reads entry 1024 and gives 512.
  if (ax == 0)
    theta = 1024;
  else if (ay > ax)
    theta = 1024 - table[(ax * 1024 + ay / 2) / ay];
  else
    theta = table[(ay * 1024 + ax / 2) / ax];
  switch (q) {
    case 0: return theta;
    case 1: return 2048 - theta;
    case 2: return -theta;
    default: return theta - 2048;
  }
}

std::array<std::uint32_t, 256> make_fast_sqrt_table() {
  std::array<std::uint32_t, 256> t{};
  for (int k = 0; k < 256; ++k) {
    // The upper half of the table covers arguments from 2 to 4. All roots lie in [1, 2), so
    // subtracting the bits of 1.0 leaves just the mantissa: entry 128, the root of 2, is 0x3504F3.
    const double g = k < 128 ? 1.0 : 2.0;
    const auto v = static_cast<float>(std::sqrt(g * (1.0 + (k & 127) / 128.0)));
    t[k] = std::bit_cast<std::uint32_t>(v) - 0x3F800000u;
  }
  return t;
}

void vec_angles(float x, float y, float z, std::uint32_t& heading, std::uint32_t& pitch) {
  const float h = fast_sqrt(x * x + z * z);
  pitch = 0u - 16u * static_cast<std::uint32_t>(atan2(-y, h));
  heading = 0u - 16u * static_cast<std::uint32_t>(atan2(x, z));
  fold(heading, pitch);
}

Matrix inverse(const Matrix& a) {
  const auto& o = a.m;
  Matrix r;
  auto& m = r.m;
  m[0] = o[4] * o[8] - o[5] * o[7];
  m[1] = o[2] * o[7] - o[1] * o[8];
  m[2] = o[1] * o[5] - o[2] * o[4];
  m[3] = o[5] * o[6] - o[3] * o[8];
  m[4] = o[0] * o[8] - o[2] * o[6];
  m[5] = o[2] * o[3] - o[0] * o[5];
  m[6] = o[3] * o[7] - o[4] * o[6];
  m[7] = o[1] * o[6] - o[0] * o[7];
  m[8] = o[0] * o[4] - o[1] * o[3];
  // The determinant must not be 0, as all nine cofactors are divided by it. The translation comes
  // last because it needs the finished 3x3 part.
  const float det = o[0] * m[0] + o[1] * m[3] + o[2] * m[6];
  for (int k = 0; k < 9; ++k) m[k] /= det;
  for (int i = 0; i < 3; ++i) m[9 + i] = -(m[3 * i] * o[9] + m[3 * i + 1] * o[10] + m[3 * i + 2] * o[11]);
  return r;
}

Matrix camera_matrix(const std::array<float, 3>& eye, std::uint32_t ax, std::uint32_t ay, std::uint32_t az) {
  Matrix c;
  c.m[9] = eye[0], c.m[10] = eye[1], c.m[11] = eye[2];
  c.rotate_y(ay);
  c.rotate_x(ax);
  c.rotate_z(az);
  return c;
}

Matrix view_matrix(const std::array<float, 3>& eye, std::uint32_t ax, std::uint32_t ay, std::uint32_t az) {
  Matrix v;
  // The negated angles in reverse order undo camera_matrix, which turns about y, x and then z.
  v.rotate_z(0u - az);
  v.rotate_x(0u - ax);
  v.rotate_y(0u - ay);
  // Applied while the translation is still zero, so t is the eye merely rotated; its negative
  // moves the eye to the origin.
  const auto t = v.apply(eye[0], eye[1], eye[2]);
  v.m[9] = -t[0], v.m[10] = -t[1], v.m[11] = -t[2];
  return v;
}

void camera_heading(const Matrix& m, std::uint32_t h, std::uint32_t& ay, std::uint32_t& az, std::uint32_t& ax) {
  // The image of the x axis gives the heading and the angle about z ...
  const float vx = m.m[0], vy = m.m[3], vz = m.m[6];
  const float r = fast_sqrt(vx * vx + vy * vy);
  const std::uint32_t a = 16u * static_cast<std::uint32_t>(atan2(-vz, r));
  const std::uint32_t b = 16u * static_cast<std::uint32_t>(atan2(vy, vx));
  std::uint32_t f = 0, p = 0u - a;
  fold(f, p);
  // ... of which the one nearer the hint is taken.
  const std::uint32_t g = ((h - p + 0x4000u) & 0x8000u) != 0 ? 0x8000u : 0u;
  // With p = 0x1000 and a hint of 0x7000 the two are more than a quarter turn apart, so ay becomes
  // 0x7000 and az gets the extra half turn.
  ay = g != 0 ? 0x8000u - p : p;
  az = f - b + g;
  // The image of the y axis, turned back by those two, gives the angle about
  // x: (cos, -sin) of it in its y and z.
  Matrix n;
  n.rotate_y(0u - ay);
  n.rotate_z(0u - az);
  const auto u = n.apply(m.m[1], m.m[4], m.m[7]);
  ax = 16u * static_cast<std::uint32_t>(atan2(-u[2], u[1]));
}

}  // namespace vesk::port::pm
