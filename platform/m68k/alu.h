#pragma once

// The arithmetic and logic unit: results and condition codes of each
// operation, for byte, word and long operands.

#include "platform/m68k/ea.h"

namespace vesk::m68k {

template <int S>
inline uint16_t nz(uint32_t r) {
  uint16_t f = 0;
  if ((r & kMask<S>) == 0) f |= kZ;
  if (r & kMsb<S>) f |= kN;
  return f;
}

// Logic results: N and Z from the result, V and C clear, X kept.
template <int S>
inline void setLogic(Cpu& c, uint32_t r) {
  c.setCcr(static_cast<uint16_t>((c.ccr() & kX) | nz<S>(r)));
}

template <int S>
inline uint32_t add(Cpu& c, uint32_t s, uint32_t d, bool withX = false) {
  uint32_t x = withX && c.flag(kX) ? 1 : 0;
  uint32_t r = (d + s + x) & kMask<S>;
  uint16_t f = nz<S>(r);
  if (((s & d) | (~r & (s | d))) & kMsb<S>) f |= kC | kX;
  if (((s ^ r) & (d ^ r)) & kMsb<S>) f |= kV;
  if (withX && r == 0) f = static_cast<uint16_t>((f & ~kZ) | (c.ccr() & kZ));
  c.setCcr(f);
  return r;
}

template <int S>
inline uint32_t sub(Cpu& c, uint32_t s, uint32_t d, bool withX = false) {
  uint32_t x = withX && c.flag(kX) ? 1 : 0;
  uint32_t r = (d - s - x) & kMask<S>;
  uint16_t f = nz<S>(r);
  if (((s & ~d) | (r & ~d) | (s & r)) & kMsb<S>) f |= kC | kX;
  if (((s ^ d) & (r ^ d)) & kMsb<S>) f |= kV;
  if (withX && r == 0) f = static_cast<uint16_t>((f & ~kZ) | (c.ccr() & kZ));
  c.setCcr(f);
  return r;
}

// CMP: the flags of d - s, X untouched.
template <int S>
inline void compare(Cpu& c, uint32_t s, uint32_t d) {
  uint16_t x = c.ccr() & kX;
  sub<S>(c, s, d);
  c.setCcr(static_cast<uint16_t>((c.ccr() & ~kX) | x));
}

// Packed decimal add and subtract, digit by digit with the carries between
// the digits: C and X the decimal carry or borrow, Z cleared by a non-zero
// result, N the result's top bit, V set when the decimal correction turned
// the top bit from 0 to 1 (add) or from 1 to 0 (subtract).
inline uint32_t abcd(Cpu& c, uint32_t s, uint32_t d) {
  uint32_t x = c.flag(kX) ? 1 : 0;
  uint32_t ss = s + d + x;
  uint32_t bc = ((s & d) | (~ss & s) | (~ss & d)) & 0x88;
  uint32_t dc = (((ss + 0x66) ^ ss) & 0x110) >> 1;
  uint32_t corf = (bc | dc) - ((bc | dc) >> 2);
  uint32_t rr = ss + corf;
  uint16_t f = 0;
  if ((bc | (ss & ~rr)) & 0x80) f |= kC | kX;
  if (~ss & rr & 0x80) f |= kV;
  rr &= 0xFF;
  if (rr & 0x80) f |= kN;
  if (rr == 0) f |= c.ccr() & kZ;
  c.setCcr(f);
  return rr;
}

inline uint32_t sbcd(Cpu& c, uint32_t s, uint32_t d) {
  uint32_t x = c.flag(kX) ? 1 : 0;
  uint32_t dd = d - s - x;
  uint32_t bc = ((~d & s) | (dd & ~d) | (dd & s)) & 0x88;
  uint32_t corf = bc - (bc >> 2);
  uint32_t rr = dd - corf;
  uint16_t f = 0;
  if ((bc | (~dd & rr)) & 0x80) f |= kC | kX;
  if (dd & ~rr & 0x80) f |= kV;
  rr &= 0xFF;
  if (rr & 0x80) f |= kN;
  if (rr == 0) f |= c.ccr() & kZ;
  c.setCcr(f);
  return rr;
}

}  // namespace vesk::m68k
