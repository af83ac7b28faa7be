// The coprocessor's questions about the scene: the angles a matrix holds,
// whether a sphere can be seen, where a ray meets a collision list of the data
// ROM, and where a path of the data ROM is at a given time.
#include <cmath>
#include <limits>

#include "port/gxu.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

// Answers scene queries from the current matrix, the view words in the bank and data-ROM words
// read through word(). viewParameters must run before sphereVisible, which reads three of the bank
// words named here and transforms the centre by stored slot 0. Those two and matrixAngles change
// the result register or its validity, and the last two borrow the current matrix between push and
// pop; rayTest, curve and pathTable change no state.
constexpr int kFocalWord = 2;
constexpr int kSecondWord = 3;
constexpr int kRadiusFrontWord = 4;
constexpr int kRadiusBehindWord = 5;
constexpr float kHalfWidth = 248.0f;
constexpr float kHalfHeight = 192.0f;

float asFloat(std::uint32_t w) { return std::bit_cast<float>(w); }

bool signDiffers(float a, float b) { return std::signbit(a) != std::signbit(b); }

}  // namespace

// Takes heading A and pitch B from row 2, or from row 0 with xReference, then turns another row
// back by both and reads the remaining angle C off it. That row comes from saved because identity
// and rot overwrite m.
void Gxu::matrixAngles(bool xReference, Out& out) {
  push();
  const std::array<float, 12> saved = m;
  std::int32_t A, B;
  bool ok;
  if (xReference)
    angles_713(m[1], m[2], m[0], last, lastOk, A, ok, B);
  else
    angles_713(m[6], m[7], m[8], last, lastOk, A, ok, B);
  // Reached when both horizontal components vanish and the register was invalid too; the pitch
  // still counts.
  if (!ok) {
    pop();
    lastOk = false;
    out.puti(0, false);
    out.puti(B);
    out.puti(0, false);
    return;
  }
  identity();
  const std::uint32_t negA = 0u - static_cast<std::uint32_t>(A);
  const std::uint32_t negB = 0u - static_cast<std::uint32_t>(B);
  float p[3];
  float c;
  bool ok3;
  if (xReference) {
    rot(negB, 0, 2, -1);
    rot(negA, 0, 1, +1);
    xform(saved[3], saved[4], saved[5], p);
    c = atan2_31a(0.0f - p[2], p[1], last, lastOk, ok3);
  } else {
    rot(negB, 1, 2, +1);
    rot(negA, 0, 2, -1);
    xform(saved[0], saved[1], saved[2], p);
    c = atan2_31a(0.0f - p[1], p[0], last, lastOk, ok3);
  }
  const std::int32_t C = units(c);
  lastOk = false;
  pop();
  out.puti(A);
  out.puti(B);
  out.puti(C, ok3);
}

void Gxu::viewParameters(float focal, float second) {
  // 61504 is 248 squared, and the radius factors are s / 248 and s / focal: a focal of 248 makes
  // both 1.414. focal must not be zero.
  const float q = focal * focal + 61504.0f;
  const float s = q == 0.0f ? 0.0f : sqrt_1d9(q);
  bset(kFocalWord, focal);
  bset(kSecondWord, second);
  bset(kRadiusFrontWord, s * 0.004032258f);
  bset(kRadiusBehindWord, div_1cd(s, focal));
  last = focal;
  lastOk = true;
}

float Gxu::sphereVisible(float x, float y, float z, float r) {
  push();
  loadSlot(0);
  float c[3];
  xform(x, y, z, c);
  float result;
  if (c[2] > 0.0f) {
    const float g = rcp_refined(bget(kFocalWord));
    // Adding the scaled radius to the depth widens the view edges for the sphere: focal 248, depth
    // 100 and r = 10 give d = 114.1, hx = 114.1 and hy = 88.4.
    const float d = c[2] + r * bget(kRadiusFrontWord);
    const float hx = (kHalfWidth * d) * g;
    const float hy = (d * kHalfHeight) * g;
    const bool seen = signDiffers(hx - c[0], (0.0f - c[0]) - hx) &&
                      signDiffers(hy - c[1], (0.0f - c[1]) - hy);
    result = seen ? 1.0f : -1.0f;
  } else {
    const float w = r * bget(kRadiusBehindWord);
    result = w * w > (c[0] * c[0] + c[1] * c[1]) + c[2] * c[2] ? 1.0f : -1.0f;
  }
  last = c[0];
  lastOk = true;
  pop();
  return result;
}

void Gxu::rayTest(std::uint32_t list, const float* p, const float* d, Out& out) const {
  const std::uint32_t head = word(list + 256);
  const std::uint32_t n = word(head);
  float best = std::numeric_limits<float>::max();
  bool hit = false;
  float hx = 0, hy = 0, hz = 0;
  std::uint32_t normal[3] = {}, attribute = 0;
  std::uint64_t b = std::uint64_t{head} + 7;
  // Polygons past the end of the ROM read as zeros, which no ray meets: the
  // walk stops there instead of running through a count that is not data.
  for (std::uint32_t j = 0; j < n && b < romSize; ++j, b += 18) {
    // A record has 18 words: normal 0-2, plane constant 3, dropped axis 4, four corners 5-16,
    // attribute 17. b has 64 bits so that it cannot wrap round the end test.
    const auto w = [&](int k) { return word(static_cast<std::uint32_t>(b + k)); };
    const float nx = asFloat(w(0)), ny = asFloat(w(1)), nz = asFloat(w(2));
    const float den = (d[0] * nx + d[1] * ny) + d[2] * nz;
    if (std::fabs(den) <= 0.0001f) continue;
    const float num = asFloat(w(3)) + ((p[0] * nx + p[1] * ny) + p[2] * nz);
    const float s = div_1cd(num, den);
    // From height 10 straight down onto normal (0, 1, 0) with constant 0, s = -10 and t = 10. The
    // negated comparisons also drop NaN, and an equal t keeps the earlier polygon.
    if (!(s < 0.0f)) continue;
    const float t = 0.0f - s;
    if (!(t < best)) continue;
    const std::uint32_t axis = w(4);
    const float q[3] = {t * d[0] + p[0], t * d[1] + p[1], t * d[2] + p[2]};
    int u, v;
    bool flip;
    // Corners are tested in the two axes left. Swapping corners 1 and 3 by the normal's sign fixes
    // the winding, so an inside point gives no negative cross product; (x, z) has the opposite
    // handedness, so its sign test is inverted.
    if (axis == 0) {
      u = 1, v = 2, flip = !std::signbit(nx);
    } else if (axis == 1) {
      u = 0, v = 2, flip = std::signbit(ny);
    } else {
      u = 0, v = 1, flip = !std::signbit(nz);
    }
    const int order[4] = {0, flip ? 3 : 1, 2, flip ? 1 : 3};
    float cu[4], cv[4];
    for (int k = 0; k < 4; ++k) {
      const int base = 5 + 3 * order[k];
      cu[k] = asFloat(w(base + u)) - q[u];
      cv[k] = asFloat(w(base + v)) - q[v];
    }
    const float e1 = cu[0] * cv[1] - cu[1] * cv[0];
    const float e2 = cu[1] * cv[2] - cv[1] * cu[2];
    const float e3 = cu[2] * cv[3] - cv[2] * cu[3];
    const float e4 = cu[3] * cv[0] - cv[3] * cu[0];
    if (std::signbit(e1) || std::signbit(e2) || std::signbit(e3) || std::signbit(e4)) continue;
    best = t;
    hit = true;
    hx = q[0], hy = q[1], hz = q[2];
    normal[0] = w(0), normal[1] = w(1), normal[2] = w(2);
    attribute = w(17);
  }
  if (!hit) {
    out.putf(-1.0f);
    return;
  }
  out.putf(1.0f);
  out.putf(hx);
  out.putf(hy);
  out.putf(hz);
  // This is the squared distance only if d has unit length.
  out.putf(best * best);
  for (std::uint32_t x : normal) out.puti(static_cast<std::int32_t>(x));
  out.puti(static_cast<std::int32_t>(attribute));
}

float Gxu::curve(std::uint32_t a, float t) const {
  const std::uint32_t h = word(a);
  const std::uint32_t B = h & 0xFFFF;
  const std::int32_t levels = static_cast<std::int32_t>(h >> 16);
  // A key has four words: time, value, slope leaving, slope arriving. With B = 8 and levels = 3
  // the search starts at key 4 and moves 2 keys, then 1; if that key is later than t, it steps
  // back 1.
  std::uint32_t i = a + 2 * B + 1;
  std::uint32_t step = B, lastStep = 0;
  for (std::int32_t k = 0; k < levels - 1; ++k) {
    const float D = asFloat(word(i));
    i = D > t ? i - step : i + step;
    lastStep = step;
    step >>= 1;
  }
  if (asFloat(word(i)) > t) i -= lastStep & 0xFFFE;
  const float t0 = asFloat(word(i)), p0 = asFloat(word(i + 1)), m0 = asFloat(word(i + 2));
  const float t1 = asFloat(word(i + 4)), p1 = asFloat(word(i + 5)), m1 = asFloat(word(i + 7));
  const float dt = t1 - t0;
  const float u = t - t0;
  const float dt2 = dt * dt;
  const float dt3 = dt * dt2;
  const float R1 = rcp_refined(dt), R2 = rcp_refined(dt2), R3 = rcp_refined(dt3);
  const float u2 = u * u;
  const float u3 = u * u2;
  // Cubic Hermite weights, with slopes per unit of time: dt = 2 and u = 1 give h00 = h01 = 0.5,
  // h10 = 0.25, h11 = -0.25. t is not clamped to the keys.
  const float a2 = R3 * u3 + R3 * u3;
  const float b3 = (u2 * R2) * 3.0f;
  const float c = u3 * R2;
  const float e = u2 * R1;
  const float h00 = (a2 - b3) + 1.0f;
  const float h01 = b3 - a2;
  const float h11 = c - e;
  const float h10 = (h11 - e) + u;
  return ((h00 * p0 + h01 * p1) + h10 * m0) + h11 * m1;
}

void Gxu::pathTable(std::uint32_t key, float t, Out& out) const {
  const std::uint32_t base = word(key);
  for (std::uint32_t j = 0; j < 8; ++j) {
    const float v = curve(word(base + j), t);
    // Word 6 is an integer cut to 16 bits: -1.5 comes out as 65535, not -1.
    if (j == 6)
      out.puti(static_cast<std::int32_t>(util::truncToInt64(v) & 0xFFFF));
    else
      out.putf(v);
  }
}

}  // namespace vesk::port
