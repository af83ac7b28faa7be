// MULU, MULS, DIVU, DIVS and CHK.

#include "platform/m68k/ops.h"
#include "platform/m68k/timing.h"

namespace vesk::m68k {

namespace {

uint16_t readWordOperand(Cpu& c, uint32_t op) {
  uint32_t address = 0;
  return static_cast<uint16_t>(c.readEa<2>(eaMode(op), eaReg(op), address));
}

// Traps in place of the division. The callers return right after it, so the data register keeps
// its value and they do no prefetch of their own. C is cleared and the other flags stay.
void zeroDivide(Cpu& c) {
  c.setCcr(c.ccr() & (kX | kN | kZ | kV) & ~kC);
  c.idle(4);
  c.exception(kVecZeroDivide, c.pc - 2);
}

}  // namespace

template <bool Signed>
void multiply(Cpu& c, uint32_t op) {
  uint16_t s = readWordOperand(c, op);
  uint32_t& d = c.d[regHi(op)];
  uint32_t r = Signed ? static_cast<uint32_t>(static_cast<int16_t>(d) * static_cast<int16_t>(s)) : (d & 0xFFFF) * s;
  setLogic<4>(c, r);
  // The clock count covers the whole instruction, and 4 of those clocks belong to the prefetch
  // below.
  c.idle((Signed ? mulsClocks(s) : muluClocks(s)) - 4);
  c.prefetch();
  d = r;
}

void opMulu(Cpu& c, uint32_t op) { multiply<false>(c, op); }
void opMuls(Cpu& c, uint32_t op) { multiply<true>(c, op); }

void opDivu(Cpu& c, uint32_t op) {
  uint16_t s = readWordOperand(c, op);
  uint32_t& d = c.d[regHi(op)];
  if (s == 0) return zeroDivide(c);
  c.idle(divuClocks(d, s) - 4);
  uint32_t q = d / s;
  // A quotient over 16 bits, such as 0x10000 / 1, leaves the register unchanged and sets V and N.
  // Otherwise the remainder goes in the upper word: 100007 / 10 gives 0x00072710.
  if (q > 0xFFFF) {
    c.setCcr(static_cast<uint16_t>((c.ccr() & kX) | kV | kN));
  } else {
    uint32_t r = d % s;
    d = r << 16 | q;
    setLogic<2>(c, q);
  }
  c.prefetch();
}

void opDivs(Cpu& c, uint32_t op) {
  int16_t s = static_cast<int16_t>(readWordOperand(c, op));
  uint32_t& d = c.d[regHi(op)];
  if (s == 0) return zeroDivide(c);
  int32_t dividend = static_cast<int32_t>(d);
  c.idle(divsClocks(dividend, s) - 4);
  // Divided in 64 bits because -2147483648 / -1 does not fit in int32_t; here it gives 2147483648
  // and takes the overflow branch.
  int64_t q = static_cast<int64_t>(dividend) / s;
  if (q < -32768 || q > 32767) {
    c.setCcr(static_cast<uint16_t>((c.ccr() & kX) | kV | kN));
  } else {
    // The remainder has the dividend's sign: -7 / 2 gives -3 and -1, stored as 0xFFFFFFFD.
    int64_t r = static_cast<int64_t>(dividend) % s;
    d = static_cast<uint32_t>(r) << 16 | (static_cast<uint32_t>(q) & 0xFFFF);
    setLogic<2>(c, static_cast<uint32_t>(q));
  }
  c.prefetch();
}

void opChk(Cpu& c, uint32_t op) {
  int16_t bound = static_cast<int16_t>(readWordOperand(c, op));
  int16_t v = static_cast<int16_t>(c.d[regHi(op)]);
  uint16_t f = static_cast<uint16_t>((c.ccr() & kX) | (v == 0 ? kZ : 0));
  if (v < 0 || v > bound) {
    if (v < 0) f |= kN;
    c.setCcr(f);
    // Above the bound the trap comes 2 clocks sooner; a negative value is
    // first compared by the 16-bit difference without its overflow, which
    // can take that sooner path too.
    bool above = v >= 0 || static_cast<int16_t>(static_cast<uint16_t>(v - bound)) > 0;
    // With a bound of 1, -32768 gives a 16-bit difference of 32767 and takes 4 clocks, while -1
    // gives -2 and takes 6.
    c.idle(above ? 4 : 6);
    c.exception(kVecChk, c.pc - 2);
    return;
  }
  c.setCcr(f);
  c.idle(6);
  c.prefetch();
}

}  // namespace vesk::m68k
