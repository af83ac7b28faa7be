// BTST, BCHG, BCLR and BSET with the bit number in a register or immediate.
// On a data register the bit number counts modulo 32, on memory modulo 8.

#include "platform/m68k/ops.h"

namespace vesk::m68k {

namespace {

// Both handlers only obtain the bit number; bitOp does the work for a register or a memory byte.
// It sets Z from the bit's old value, keeps the other flags, prefetches, and then stores the
// change that Kind selects.
template <int Kind>
void bitOp(Cpu& c, uint32_t op, uint32_t bit) {
  int mode = eaMode(op), reg = eaReg(op);
  if (mode == 0) {
    // The bit number came by value, so BCHG D0,D0 still uses the old D0 while d changes it.
    bit &= 31;
    uint32_t& d = c.d[reg];
    c.setCcr(static_cast<uint16_t>((c.ccr() & ~kZ) | ((d >> bit) & 1 ? 0 : kZ)));
    if constexpr (Kind == 0) {
      c.idle(2);
    } else {
      // Bits 16 to 31 cost 2 clocks more: BCLR of bit 20 takes 6, BSET of bit 3 takes 2.
      c.idle((Kind == 2 ? 4 : 2) + (bit >= 16 ? 2 : 0));
    }
    c.prefetch();
    if constexpr (Kind == 1) d ^= 1u << bit;
    if constexpr (Kind == 2) d &= ~(1u << bit);
    if constexpr (Kind == 3) d |= 1u << bit;
    return;
  }
  bit &= 7;
  uint32_t address = 0;
  uint32_t v = c.readEa<1>(mode, reg, address);
  if (mode == 7 && reg == 4) c.idle(2);  // BTST Dn,#imm
  c.setCcr(static_cast<uint16_t>((c.ccr() & ~kZ) | ((v >> bit) & 1 ? 0 : kZ)));
  c.prefetch();
  // Writes to the address readEa reported, so An is not stepped again; Kind 0 writes nothing.
  if constexpr (Kind == 1) c.write<1>(address, v ^ (1u << bit));
  if constexpr (Kind == 2) c.write<1>(address, v & ~(1u << bit));
  if constexpr (Kind == 3) c.write<1>(address, v | (1u << bit));
}

}  // namespace

template <int Kind>
void opBitReg(Cpu& c, uint32_t op) {
  bitOp<Kind>(c, op, c.d[regHi(op)]);
}

template <int Kind>
void opBitImm(Cpu& c, uint32_t op) {
  // This word comes before the operand's extension words, so it is fetched first; its high byte is
  // dropped.
  uint32_t bit = c.fetchExt() & 0xFF;
  bitOp<Kind>(c, op, bit);
}

template void opBitReg<0>(Cpu&, uint32_t);
template void opBitReg<1>(Cpu&, uint32_t);
template void opBitReg<2>(Cpu&, uint32_t);
template void opBitReg<3>(Cpu&, uint32_t);
template void opBitImm<0>(Cpu&, uint32_t);
template void opBitImm<1>(Cpu&, uint32_t);
template void opBitImm<2>(Cpu&, uint32_t);
template void opBitImm<3>(Cpu&, uint32_t);

}  // namespace vesk::m68k
