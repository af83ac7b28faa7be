#pragma once

// Clock counts that depend on the operands: multiply by the bits of the
// multiplier, divide by the steps of the division. Each gives the whole
// instruction without its effective address.

#include <cstdint>
#include <cstdlib>

namespace vesk::m68k {

inline int muluClocks(uint16_t multiplier) { return 38 + 2 * __builtin_popcount(multiplier); }

// MULS counts the changes between neighbouring bits, with a 0 below bit 0.
inline int mulsClocks(uint16_t multiplier) {
  uint32_t m = static_cast<uint32_t>(multiplier) << 1;
  return 38 + 2 * __builtin_popcount((m ^ (m >> 1)) & 0xFFFF);
}

// The unsigned division runs 15 shift-and-subtract steps; a step whose shift
// carried out, or whose subtraction went through, is shorter.
inline int divuClocks(uint32_t dividend, uint16_t divisor) {
  if ((dividend >> 16) >= divisor) return 10;
  int m = 38;
  uint32_t hdivisor = static_cast<uint32_t>(divisor) << 16;
  for (int i = 0; i < 15; ++i) {
    uint32_t before = dividend;
    dividend <<= 1;
    if (before & 0x80000000) {
      dividend -= hdivisor;
    } else {
      m += 2;
      if (dividend >= hdivisor) {
        dividend -= hdivisor;
        m -= 1;
      }
    }
  }
  return m * 2;
}

// The signed division works on magnitudes and then counts the zero bits of
// the quotient's upper 15 bits.
inline int divsClocks(int32_t dividend, int16_t divisor) {
  int m = 6;
  if (dividend < 0) m += 1;
  uint32_t ad = dividend < 0 ? 0u - static_cast<uint32_t>(dividend) : static_cast<uint32_t>(dividend);
  uint32_t av = static_cast<uint32_t>(std::abs(static_cast<int32_t>(divisor)));
  if ((ad >> 16) >= av) return (m + 2) * 2;
  uint32_t q = ad / av;
  m += 55;
  if (divisor >= 0) m += dividend >= 0 ? -1 : 1;
  for (int i = 0; i < 15; ++i) {
    if (!(q & 0x8000)) m += 1;
    q <<= 1;
  }
  return m * 2;
}

// Internal clocks of exception entry before its bus cycles.
inline constexpr int kExceptionClocks = 6;
inline constexpr int kInterruptClocks = 6;
inline constexpr int kAddressErrorClocks = 14;
inline constexpr int kResetClocks = 128;

}  // namespace vesk::m68k
