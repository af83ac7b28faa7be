// ABCD, SBCD and NBCD on packed decimal bytes.

#include "platform/m68k/ops.h"

namespace vesk::m68k {

// Packed decimal handlers take a result byte and flags from abcd or sbcd, prefetch, and only then
// store the byte.
template <bool Sub>
void opBcdReg(Cpu& c, uint32_t op) {
  int x = regHi(op), y = eaReg(op);
  uint32_t s = c.d[y] & 0xFF, d = c.d[x] & 0xFF;
  uint32_t r = Sub ? sbcd(c, s, d) : abcd(c, s, d);
  c.idle(2);
  c.prefetch();
  // The result is merged unmasked, so it must fit in 8 bits.
  c.d[x] = (c.d[x] & ~0xFFu) | r;
}

template <bool Sub>
void opBcdMem(Cpu& c, uint32_t op) {
  int x = regHi(op), y = eaReg(op);
  c.idle(2);
  // A7 steps by 2, other registers by 1. With x equal to y the register steps twice, and the
  // result goes to the second address.
  c.a[y] -= addressStep<1>(y);
  uint32_t s = c.read<1>(c.a[y]);
  c.a[x] -= addressStep<1>(x);
  uint32_t d = c.read<1>(c.a[x]);
  uint32_t r = Sub ? sbcd(c, s, d) : abcd(c, s, d);
  c.prefetch();
  c.write<1>(c.a[x], r);
}

void opNbcd(Cpu& c, uint32_t op) {
  int mode = eaMode(op), reg = eaReg(op);
  uint32_t address = 0;
  uint32_t d = c.readEa<1>(mode, reg, address);
  // The operand is the source and 0 the destination, giving zero minus operand.
  uint32_t r = sbcd(c, d, 0);
  if (mode == 0) c.idle(2);
  c.prefetch();
  c.writeEa<1>(mode, reg, address, r);
}

template void opBcdReg<false>(Cpu&, uint32_t);
template void opBcdReg<true>(Cpu&, uint32_t);
template void opBcdMem<false>(Cpu&, uint32_t);
template void opBcdMem<true>(Cpu&, uint32_t);

}  // namespace vesk::m68k
