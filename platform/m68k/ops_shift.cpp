// ASL, ASR, LSL, LSR, ROL, ROR, ROXL, ROXR on registers and on memory words.

#include "platform/m68k/ops.h"

namespace vesk::m68k {

namespace {

// Shifts `v` by `count` bits, one at a time as the chip does, and sets the
// flags. Type: 0 arithmetic, 1 logical, 2 rotate through X, 3 rotate.
template <int S>
uint32_t shift(Cpu& c, uint32_t v, int type, bool left, int count) {
  constexpr uint32_t msb = kMsb<S>;
  uint16_t ccr = c.ccr();
  bool x = ccr & kX;
  bool carry = false, overflow = false;
  v &= kMask<S>;
  for (int i = 0; i < count; ++i) {
    if (left) {
      carry = v & msb;
      uint32_t in = type == 2 ? x : type == 3 ? carry : 0;
      uint32_t next = ((v << 1) | in) & kMask<S>;
      if ((next ^ v) & msb) overflow = true;
      v = next;
    } else {
      carry = v & 1;
      uint32_t in = type == 0 ? (v & msb) : type == 2 ? (x ? msb : 0) : type == 3 ? (carry ? msb : 0) : 0;
      v = (v >> 1) | in;
    }
    if (type != 3) x = carry;
  }
  uint16_t f = nz<S>(v);
  if (type == 2) {
    if (x) f |= kX | kC;
  } else {
    if (carry) f |= kC;
    if (type == 3) {
      f |= ccr & kX;
    } else if (count == 0) {
      f |= ccr & kX;
    } else if (carry) {
      f |= kX;
    }
  }
  if (type == 0 && left && overflow) f |= kV;
  c.setCcr(f);
  return v;
}

}  // namespace

template <int S>
void opShiftReg(Cpu& c, uint32_t op) {
  int reg = eaReg(op), type = (op >> 3) & 3, hi = regHi(op);
  bool left = op & 0x100;
  int count = (op & 0x20) ? static_cast<int>(c.d[hi] & 63) : (hi ? hi : 8);
  uint32_t r = shift<S>(c, c.d[reg], type, left, count);
  c.idle((S == 4 ? 4 : 2) + 2 * count);
  c.prefetch();
  c.d[reg] = (c.d[reg] & ~kMask<S>) | r;
}

void opShiftMem(Cpu& c, uint32_t op) {
  int mode = eaMode(op), reg = eaReg(op);
  uint32_t address = 0;
  uint32_t v = c.readEa<2>(mode, reg, address);
  uint32_t r = shift<2>(c, v, (op >> 9) & 3, op & 0x100, 1);
  c.prefetch();
  c.writeEa<2>(mode, reg, address, r);
}

VESK_SIZES(opShiftReg, )

}  // namespace vesk::m68k
