/*
 * Checks the arithmetic kernels of Gxu one by one: sine tables, angles, arctangent, unit
 * conversion, roots, divisions and headings. Exact comparisons pin results that must match to the
 * last bit, such as a cosine of 0 just below 1, while sweeps compare with the host's
 * double-precision functions within a small tolerance. The kernels are called as static functions,
 * and the tests keep no state between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "port/gxu.h"

namespace {

using vesk::port::Gxu;

// A full turn has 65536 units. S steps by 128 units, while SF and CF step by one, so S[128] is the
// sine of 16384 units, a quarter turn.
TEST(GxuKernels, SineTables) {
  const auto& t = Gxu::tables();
  EXPECT_EQ(t.CF[0], 0.99999994f);
  EXPECT_EQ(t.S[128], t.CF[0]);
  EXPECT_EQ(t.S[0], 0.0f);
  EXPECT_EQ(t.SF[0], 0.0f);
  // Against the host's double-precision trigonometry: the board's series is
  // good to a few units in the last place.
  constexpr double unit = 2 * std::numbers::pi / 65536;
  for (int k = 0; k < 128; ++k) {
    EXPECT_NEAR(t.S[k], std::sin(128 * k * unit), 3e-7) << k;
    EXPECT_NEAR(t.SF[k], std::sin(k * unit), 3e-7) << k;
    EXPECT_NEAR(t.CF[k], std::cos(k * unit), 3e-7) << k;
  }
}

// EXPECT_EQ takes -0 and +0 as equal, hence the separate sign checks.
TEST(GxuKernels, SinCosOfAngles) {
  struct Case {
    std::uint32_t angle;
    float s, c;
    bool sNeg, cNeg;  // sign bits, so that -0 is told from +0
  } cases[] = {
      {0, 0.0f, 0.99999988f, false, false},
      {0x4000, 0.99999988f, -0.0f, false, true},
      {0x8000, -0.0f, -0.99999988f, true, true},
      {0x2000, 0.70710671f, 0.70710671f, false, false},
      {0x12344000, 0.99999988f, -0.0f, false, true},  // the low 16 bits count
  };
  for (const Case& c : cases) {
    float s, co;
    Gxu::sincos_21d(c.angle, s, co);
    EXPECT_EQ(s, c.s) << std::hex << c.angle;
    EXPECT_EQ(co, c.c) << std::hex << c.angle;
    EXPECT_EQ(std::signbit(s), c.sNeg) << std::hex << c.angle;
    EXPECT_EQ(std::signbit(co), c.cNeg) << std::hex << c.angle;
  }
  // 7 has no factor in common with 128, so the sweep meets all values of the low seven bits with
  // changing upper bits.
  for (std::uint32_t a = 0; a < 65536; a += 7) {
    float s, c;
    Gxu::sincos_21d(a, s, c);
    const double x = a * 2 * std::numbers::pi / 65536;
    ASSERT_NEAR(s, std::sin(x), 5e-7) << a;
    ASSERT_NEAR(c, std::cos(x), 5e-7) << a;
  }
}

TEST(GxuKernels, Series) {
  EXPECT_EQ(Gxu::sin_series(0.0f, false), 0.0f);
  EXPECT_EQ(Gxu::sin_series(1e-7f, false), 1e-7f);  // below 2^-20 the argument itself
  // The range goes well past pi on both sides, and steps of 1/16 are exact in binary, so x gathers
  // no rounding error.
  for (float x = -10.0f; x <= 10.0f; x += 0.0625f) {
    ASSERT_NEAR(Gxu::sin_series(x, false), std::sin(static_cast<double>(x)), 1e-6) << x;
    ASSERT_NEAR(Gxu::sin_series(x, true), std::cos(static_cast<double>(x)), 1e-6) << x;
  }
}

// With both arguments 0 there is no direction: the third argument comes back as the result and the
// fourth as ok. In the other cases ok is true even if false was passed in.
TEST(GxuKernels, Arctangent) {
  bool ok = false;
  EXPECT_EQ(Gxu::atan2_31a(1, 0, 3.0f, false, ok), 1.5707964f);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Gxu::atan2_31a(-1, 0, 3.0f, false, ok), -1.5707964f);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Gxu::atan2_31a(0, 0, 7.5f, false, ok), 7.5f);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Gxu::atan2_31a(0, 0, 7.5f, true, ok), 7.5f);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Gxu::atan2_31a(std::nanf(""), 0, 0, true, ok), 1.5707964f);  // NaN is not negative
  EXPECT_EQ(Gxu::atan2_31a(0, -1, 0, true, ok), 3.1415927f);
  // Every quadrant and both reduction branches against the host's atan2.
  for (float a = -3.0f; a <= 3.0f; a += 0.125f)
    for (float b = -3.0f; b <= 3.0f; b += 0.125f) {
      // The results for b = 0 are fixed and already checked above.
      if (b == 0) continue;
      ASSERT_NEAR(Gxu::atan2_31a(a, b, 0, true, ok), std::atan2(a, b), 1e-6) << a << "," << b;
    }
}

// The angle is multiplied by 10430.06 and cut towards zero: pi/2 gives about 16383.5, hence 16383
// and, for the negative angle, -16383.
TEST(GxuKernels, Units) {
  struct Case {
    float theta;
    std::int32_t units;
  } cases[] = {
      {1.5707964f, 16383},  {3.1415927f, 32767},     {1.0f, 10430},   {-1.5707964f, -16383},
      {0.0f, 0},            {-3.1415927f, -32767},   {7.0f, 73010},  // not reduced to 16 bits
      {std::nanf(""), 0},   {1e30f, 0},  // out of the 64-bit range: the low word of INT64_MIN
  };
  for (const Case& c : cases) EXPECT_EQ(Gxu::units(c.theta), c.units) << c.theta;
  EXPECT_EQ(10430.06f, 10430.0595703125f);
}

TEST(GxuKernels, RootsAndDivisions) {
  EXPECT_EQ(Gxu::sqrt_1d9(0.0f), 0.0f);
  EXPECT_EQ(Gxu::sqrt_1d9(-0.0f), 0.0f);
  EXPECT_EQ(Gxu::sqrt_1d9(4.0f), 2.0f);
  EXPECT_EQ(Gxu::rsq_6a0(4.0f), 0.5f);
  EXPECT_TRUE(std::isnan(Gxu::sqrt_1d9(-1.0f)));
  // x grows by a factor, and the tolerance is relative, so small and large values are tested
  // equally hard.
  for (float x = 0.01f; x < 1000.0f; x *= 1.37f) {
    ASSERT_NEAR(Gxu::sqrt_1d9(x), std::sqrt(double{x}), std::sqrt(double{x}) * 3e-7) << x;
    ASSERT_NEAR(Gxu::div_1cd(3.0f, x), 3.0 / x, 3.0 / x * 3e-7) << x;
    ASSERT_NEAR(Gxu::rcp3_342(x), 1.0 / x, 1.0 / x * 3e-7) << x;
    ASSERT_NEAR(Gxu::rcp_refined(x), 1.0 / x, 1.0 / x * 3e-7) << x;
    ASSERT_NEAR(Gxu::div_1cd_ma0(0, x), 1.0f, 3e-7) << x;
  }
  // The differences are 3, 4 and 12, and 9 + 16 + 144 = 169, the square of 13.
  const float p[6] = {1, 2, 3, 4, 6, 15};
  EXPECT_FLOAT_EQ(Gxu::distance_12d(p), 13.0f);
  float v[3];
  const float unit[3] = {0, 3, 4};
  Gxu::normalize_75b(unit, v);
  EXPECT_FLOAT_EQ(v[1], 0.6f);
  EXPECT_FLOAT_EQ(v[2], 0.8f);
  // A vector without length gives NaN in all three parts, not zeros, so a caller has to be ready
  // for that.
  const float zero[3] = {0, 0, 0};
  Gxu::normalize_75b(zero, v);
  for (float x : v) EXPECT_TRUE(std::isnan(x));
}

// The heading is positive towards negative x. For a zero vector it is the last angle, with the
// last ok flag passed on.
TEST(GxuKernels, HeadingAndPitch) {
  struct Case {
    float x, y, z, last;
    bool lastOk;
    std::int32_t heading;
    bool ok;
    std::int32_t pitch;
  } cases[] = {
      {0, 0, 1, 0, true, 0, true, 0},
      {-1, 0, 0, 0, true, 16383, true, 0},
      {1, 0, 0, 0, true, -16383, true, 0},
      {0, 0, -1, 0, true, 32767, true, 0},
      {0, 0, 0, 2.0f, false, Gxu::units(2.0f), false, 10430},
      {0, 1, 1, 0, true, 0, true, 8191},
  };
  for (const Case& c : cases) {
    std::int32_t heading = -7, pitch = -7;
    // Starts as the opposite of the expected flag, so a kernel that never writes it fails.
    bool ok = !c.ok;
    Gxu::angles_713(c.x, c.y, c.z, c.last, c.lastOk, heading, ok, pitch);
    EXPECT_EQ(heading, c.heading) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ(ok, c.ok) << c.x << "," << c.y << "," << c.z;
    EXPECT_NEAR(pitch, c.pitch, 1) << c.x << "," << c.y << "," << c.z;
  }
}

}  // namespace
