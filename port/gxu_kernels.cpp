// The coprocessor's arithmetic: seeds refined by Newton steps, a sine from a
// polynomial and two tables, an arctangent by argument reduction and a
// rational approximation. Every step is one single-precision operation in the
// order written; the decimal constants are the floats nearest to them.
#include <cmath>

#include "port/gxu.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

// Builds division, square root, sine and arctangent from single float operations; regrouping an
// expression can change the low bits of its result. The one shared state is the set of sine
// tables, filled through sin_series on the first call of tables(). Refine serves atan2_31a, which
// joins sincos_21d in angles to turn a direction into heading and pitch at 65536 units a turn.
// Entries here are picked by atan2_31a's reduction flags: 1 adds pi/6, 2 subtracts from pi/2, 3
// does both, leaving pi/3.
constexpr float kAtBits[4] = {0.0f, 0.5235988f, 1.5707964f, 1.0471976f};

// The three factors of a refined division by x: r = 1/x, e = x*r, t = 2 - e.
struct Refine {
  // A zero x makes r infinite and e NaN, so a quotient built on this is NaN, not infinity.
  float r, e, t;
  explicit Refine(float x) : r(1.0f / x), e(x * r), t(2.0f - e) {}
};

}  // namespace

float Gxu::frcp(float x) { return 1.0f / x; }

float Gxu::frsq(float x) { return 1.0f / std::sqrt(x); }

float Gxu::rcp_refined(float x) {
  const Refine k(x);
  return (k.t * k.r) * (2.0f - k.e * k.t);
}

float Gxu::div_1cd(float a, float x) {
  const Refine k(x);
  return ((a * k.r) * k.t) * (2.0f - k.t * k.e);
}

float Gxu::div_1cd_ma0(float, float x) {
  const Refine k(x);
  return 2.0f - k.t * k.e;
}

float Gxu::rcp3_342(float x) {
  const Refine k(x);
  const float e2 = k.t * k.e;
  const float t2 = 2.0f - e2;
  const float e3 = t2 * e2;
  return (2.0f - e3) * ((k.r * k.t) * t2);
}

float Gxu::rsq_6a0(float x) {
  float r = frsq(x);
  for (int i = 0; i < 2; ++i) r = (r * 0.5f) * (3.0f - (r * r) * x);
  return r;
}

// Without the guard zero would give NaN: the seed is infinite and the Newton step multiplies it by
// 0.
float Gxu::sqrt_1d9(float x) { return x == 0.0f ? 0.0f : rsq_6a0(x) * x; }

void Gxu::normalize_75b(const float* v, float* out) {
  const float s = (v[0] * v[0] + v[1] * v[1]) + v[2] * v[2];
  const float r = rsq_6a0(s);
  for (int k = 0; k < 3; ++k) out[k] = v[k] * r;
}

float Gxu::distance_12d(const float* p) {
  const float dx = p[3] - p[0], dy = p[4] - p[1], dz = p[5] - p[2];
  return sqrt_1d9((dx * dx + dy * dy) + dz * dz);
}

float Gxu::sin_series(float x, bool cos) {
  const float ax = std::fabs(x);
  float y = ax, sign = x < 0.0f ? -1.0f : 1.0f, h = 0.0f;
  if (cos) {
    y = ax + 1.5707964f;
    sign = 1.0f;
    h = 0.5f;
  }
  // n counts half turns and an odd n flips the sign: the sine of 4 gives n = 1, r = 0.858 and so
  // -0.757. Cosine is taken as the sine a quarter turn on, hence the 0.5 off n.
  const std::int64_t n = util::truncToInt64(y * 0.31830987f);
  const float k = static_cast<float>(n) - h;
  const float r = (ax - 3.1416016f * k) + 8.90891e-6f * k;
  float s = r;
  if (!(std::fabs(r) < 9.536743e-7f)) {
    const float u = r * r;
    float p = -7.370663e-13f;
    for (float c : {1.6047845e-10f, -2.5051872e-8f, 2.7557317e-6f, -0.0001984127f, 0.008333334f,
                    -0.16666667f})
      p = p * u + c;
    s = r + (p * u) * r;
  }
  return (n & 1) == 0 ? sign * s : (-sign) * s;
}

const Gxu::Tables& Gxu::tables() {
  static const Tables t = [] {
    constexpr float u0 = 9.58738e-5f;  // one angle unit in radians
    Tables v{};
    for (int k = 0; k < 128; ++k) {
      v.S[k] = sin_series(static_cast<float>(128 * k) * u0, false);
      v.SF[k] = sin_series(static_cast<float>(k) * u0, false);
      v.CF[k] = sin_series(static_cast<float>(k) * u0, true);
    }
    v.S[128] = v.CF[0];
    return v;
  }();
  return t;
}

void Gxu::sincos_21d(std::uint32_t angle, float& s, float& c) {
  const Tables& t = tables();
  // Splits the low 16 bits into quadrant, 128-unit step and remainder for the addition formula.
  // S[128 - g] is the step's cosine, so g = 0 reads S[128].
  const std::uint32_t f = angle & 127, g = (angle >> 7) & 127, q = (angle >> 14) & 3;
  const float sa = t.SF[f] * t.S[128 - g] + t.CF[f] * t.S[g];
  const float ca = t.CF[f] * t.S[128 - g] - t.SF[f] * t.S[g];
  switch (q) {
    case 0: s = sa, c = ca; break;
    case 1: s = ca, c = -sa; break;
    case 2: s = -sa, c = -ca; break;
    default: s = -ca, c = sa; break;
  }
}

float Gxu::atan2_31a(float a, float b, float last, bool lastOk, bool& ok) {
  ok = true;
  if (std::fabs(b) < 9.736934e-24f) {
    // With no direction, the previous register value and its validity pass through.
    if (a == 0.0f) {
      ok = lastOk;
      return last;
    }
    return a < 0.0f ? -1.5707964f : 1.5707964f;
  }
  // For a = 2, b = 1, q = 2 becomes 0.5 with f = 2, then -0.06 with f = 3; negated and added to
  // pi/3 it gives 1.107.
  float q = std::fabs(div_1cd(a, b));
  int f = 0;
  if (q > 1.0f) {
    q = rcp3_342(q);
    f = 2;
  }
  if (q + (-0.2679492f) >= 0.0f) {
    f += 1;
    q = div_1cd(q * 1.7320508f + (-1.0f), q + 1.7320508f);
  }
  if (std::fabs(q) > 0.00024414063f) {
    const float u = q * q;
    const float P = ((-0.72002685f) * u + (-1.4400835f)) * u;
    const float Q = (4.752226f + u) * u + 4.3202505f;
    q = q + div_1cd(P, Q) * q;
  }
  if (f >= 2) q = -q;
  q = q + kAtBits[f];
  float theta = b > 0.0f ? q : 3.1415927f - q;
  if (a < 0.0f) theta = -theta;
  return theta;
}

// Truncation makes pi/2 come out as 16383, one short of a quarter turn.
std::int32_t Gxu::units(float theta) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(util::truncToInt64(theta * 10430.06f)));
}

void Gxu::angles(float x, float y, float z, float last, bool lastOk, std::int32_t& heading,
                 bool& ok, std::int32_t& pitch, float& g) {
  heading = units(atan2_31a(0.0f - x, z, last, lastOk, ok));
  float c = 1.0f;
  g = 0.0f;
  if (ok) {
    float S, C;
    sincos_21d(static_cast<std::uint32_t>(heading), S, C);
    // Picks the component nearer the heading, so the divisor stays at about 0.7 or more in size.
    // Without a heading g stays 0, and a zero vector's pitch becomes units(1.0) = 10430.
    const bool alongZ = ((static_cast<std::uint32_t>(heading) + 0x2000) & 0x4000) == 0;
    const float num = alongZ ? z : 0.0f - x;
    const float den = alongZ ? C : S;
    g = div_1cd(num, den);
    c = div_1cd_ma0(num, den);
  }
  bool pitchOk;
  pitch = units(atan2_31a(y, g, c, true, pitchOk));
}

void Gxu::angles_713(float x, float y, float z, float last, bool lastOk, std::int32_t& heading,
                     bool& ok, std::int32_t& pitch) {
  float g;
  angles(x, y, z, last, lastOk, heading, ok, pitch, g);
}

}  // namespace vesk::port
