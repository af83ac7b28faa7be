/*
 * Feeds tables of doubles, then a few floats, to truncToInt32 and truncToInt64 and compares the
 * results exactly. A value whose whole part fits loses its fraction; NaN, the infinities and
 * whatever does not fit give the smallest integer of the type.
 */
#include "util/fconv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using vesk::util::truncToInt32;
using vesk::util::truncToInt64;

// The edges apply after truncation: 2147483647.9 still fits and gives 2147483647, while
// 2147483648.0 does not and gives kMin. A result of kMin can thus also be a real value, as for
// -2147483648.9.
TEST(TruncToInt32, TruncatesTowardZeroAndGivesIntMinOutsideTheRange) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    double in;
    std::int32_t out;
  } cases[] = {
      {0.0, 0},           {-0.5, 0},           {1.9999, 1},          {-1.9999, -1},
      {2147483647.9, 2147483647}, {-2147483648.9, kMin}, {2147483648.0, kMin},
      {-2147483649.0, kMin},      {1e30, kMin},          {-1e30, kMin},
      {std::nan(""), kMin},       {std::numeric_limits<double>::infinity(), kMin},
  };
  for (const Case& c : cases) EXPECT_EQ(truncToInt32(c.in), c.out) << c.in;
  EXPECT_EQ(truncToInt32(16383.9f), 16383);
  EXPECT_EQ(truncToInt32(3e9f), kMin);
}

}  // namespace

namespace {

// The largest int64 has no exact double; the next one up is 2^63, which must already give kMin.
// -2^63 does fit and is kMin itself.
TEST(TruncToInt64, TruncatesTowardZeroAndGivesInt64MinOutsideTheRange) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    double in;
    std::int64_t out;
  } cases[] = {
      {-0.0, 0},
      {-1.5, -1},
      {3e9, 3000000000},
      {-9223372036854775808.0, kMin},
      {9223372036854775808.0, kMin},
      {1e300, kMin},
      {std::nan(""), kMin},
      {-std::numeric_limits<double>::infinity(), kMin},
  };
  for (const Case& c : cases) EXPECT_EQ(truncToInt64(c.in), c.out) << c.in;
  EXPECT_EQ(truncToInt64(-65535.9f), -65535);
}

}  // namespace
