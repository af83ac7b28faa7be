#pragma once

// Effective addresses: the twelve addressing modes, their extension words
// and the internal clocks they add (-(An) and the indexed modes take 2).
// A mode number is the 3-bit mode field; mode 7 uses the register field for
// absolute short (0), absolute long (1), PC with displacement (2), PC with
// index (3) and immediate (4).

#include "platform/m68k/cpu.h"

namespace vesk::m68k {

template <int S>
inline constexpr uint32_t kMask = S == 1 ? 0xFFu : S == 2 ? 0xFFFFu : 0xFFFFFFFFu;
template <int S>
inline constexpr uint32_t kMsb = S == 1 ? 0x80u : S == 2 ? 0x8000u : 0x80000000u;

template <int S>
inline int32_t signExtend(uint32_t v) {
  if constexpr (S == 1) return static_cast<int8_t>(v);
  else if constexpr (S == 2) return static_cast<int16_t>(v);
  else return static_cast<int32_t>(v);
}

// The step of (An)+ and -(An): a byte on A7 moves it by 2 to keep the stack even.
template <int S>
inline uint32_t addressStep(int reg) {
  return (S == 1 && reg == 7) ? 2 : S;
}

// The index word is taken from irc; the caller refills the queue.
inline uint32_t Cpu::indexed(uint32_t base) {
  uint16_t ext = irc;
  int r = ext >> 12;
  uint32_t x = r < 8 ? d[r] : a[r - 8];
  if (!(ext & 0x800)) x = static_cast<uint32_t>(static_cast<int16_t>(x));
  return base + static_cast<uint32_t>(static_cast<int8_t>(ext & 0xFF)) + x;
}

// The address of a memory operand. The last extension word is used from
// irc without refilling the queue: `refill` tells the caller to fetch the
// next word.
template <int S>
inline uint32_t Cpu::eaAddress(int mode, int reg, bool& refill) {
  refill = false;
  switch (mode) {
    case 2:
      return a[reg];
    case 3: {
      uint32_t x = a[reg];
      a[reg] += addressStep<S>(reg);
      return x;
    }
    case 4:
      idle(2);
      a[reg] -= addressStep<S>(reg);
      return a[reg];
    case 5:
      refill = true;
      return a[reg] + static_cast<uint32_t>(static_cast<int16_t>(irc));
    case 6:
      idle(2);
      refill = true;
      return indexed(a[reg]);
    default:
      break;
  }
  refill = true;
  switch (reg) {
    case 0:
      return static_cast<uint32_t>(static_cast<int16_t>(irc));
    case 1: {
      uint32_t hi = fetchExt();
      return hi << 16 | irc;
    }
    case 2:
      return pc - 2 + static_cast<uint32_t>(static_cast<int16_t>(irc));
    default:
      idle(2);
      return indexed(pc - 2);
  }
}

template <int S>
inline uint32_t Cpu::eaAddress(int mode, int reg) {
  bool refill;
  uint32_t address = eaAddress<S>(mode, reg, refill);
  if (refill) fetchExt();
  return address;
}

template <int S>
inline uint32_t Cpu::readEa(int mode, int reg, uint32_t& address) {
  switch (mode) {
    case 0:
      return d[reg] & kMask<S>;
    case 1:
      return a[reg] & kMask<S>;
    case 7:
      if (reg == 4) {
        if constexpr (S == 4) return fetchExtLong();
        else return fetchExt() & kMask<S>;
      }
      break;
    default:
      break;
  }
  if (mode == 3 && S == 4) {  // a long (An)+ steps An after both words
    address = a[reg];
    uint32_t v = read<S>(address);
    a[reg] += 4;
    return v;
  }
  bool refill;
  address = eaAddress<S>(mode, reg, refill);
  if (mode == 4 && S != 4) {
    faultPcBias = 2;  // the next fetch has begun during the decrement
    uint32_t v = read<S>(address);
    faultPcBias = 0;
    return v;
  }
  if (!refill) return read<S>(address);
  fetchExt();
  // The chip counts this fetch only after the operand, except for the
  // absolute modes.
  faultPcBias = mode == 7 && reg <= 1 ? 0 : -2;
  uint32_t v = read<S>(address, mode == 7 && reg >= 2);
  faultPcBias = 0;
  return v;
}

template <int S>
inline void Cpu::writeEa(int mode, int reg, uint32_t address, uint32_t value) {
  if (mode == 0) {
    d[reg] = (d[reg] & ~kMask<S>) | (value & kMask<S>);
  } else if (mode == 1) {
    a[reg] = value;
  } else {
    write<S>(address, value);
  }
}

// Opcode fields.
inline int eaMode(uint32_t op) { return (op >> 3) & 7; }
inline int eaReg(uint32_t op) { return op & 7; }
inline int regHi(uint32_t op) { return (op >> 9) & 7; }

}  // namespace vesk::m68k
