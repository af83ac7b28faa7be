// Float-to-integer conversion for everything that computes game state.
//
// A plain cast is undefined in C++ when the value does not fit, and compilers
// then fold it differently per build. The game logic converts through these
// helpers instead, which give what SSE2's truncating conversion gives on every
// machine: the value truncated toward zero, or the type's minimum for a NaN or
// a value outside its range (INT32_MIN, INT64_MIN).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vesk::util {

constexpr std::int32_t truncToInt32(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

constexpr std::int32_t truncToInt32(float v) { return truncToInt32(static_cast<double>(v)); }

constexpr std::int64_t truncToInt64(double v) {
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
    return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

constexpr std::int64_t truncToInt64(float v) { return truncToInt64(static_cast<double>(v)); }

}  // namespace vesk::util
