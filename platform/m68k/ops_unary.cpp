// One-operand operations: NEG, NEGX, NOT, CLR, TST, TAS, Scc, SWAP, EXT.

#include "platform/m68k/ops.h"

namespace vesk::m68k {

template <UnaryOp O, int S>
void opUnary(Cpu& c, uint32_t op) {
  int mode = eaMode(op), reg = eaReg(op);
  uint32_t address = 0;
  uint32_t d = c.readEa<S>(mode, reg, address);  // CLR reads its operand too
  uint32_t r = 0;
  if constexpr (O == UnaryOp::Neg) {
    // NEG is 0 - d, so the operand is passed as the value to subtract.
    r = sub<S>(c, d, 0);
  } else if constexpr (O == UnaryOp::Negx) {
    r = sub<S>(c, d, 0, true);
  } else if constexpr (O == UnaryOp::Not) {
    r = ~d & kMask<S>;
    setLogic<S>(c, r);
  } else {
    // CLR: r keeps its initial 0, and the flags are those of a zero result whatever was read.
    setLogic<S>(c, 0);
  }
  if (mode == 0 && S == 4) c.idle(2);
  c.prefetch();
  c.writeEa<S>(mode, reg, address, r);
}

template <int S>
void opTst(Cpu& c, uint32_t op) {
  uint32_t address = 0;
  setLogic<S>(c, c.readEa<S>(eaMode(op), eaReg(op), address));
  c.prefetch();
}

// The flags come from the byte as read, before bit 7 is set: 0x00 counts as zero although 0x80 is
// written back. Unlike in opUnary and opScc, the write comes before the prefetch.
void opTas(Cpu& c, uint32_t op) {
  int mode = eaMode(op), reg = eaReg(op);
  uint32_t address = 0;
  uint32_t d = c.readEa<1>(mode, reg, address);
  setLogic<1>(c, d);
  if (mode != 0) c.idle(2);
  c.writeEa<1>(mode, reg, address, d | 0x80);
  c.prefetch();
}

void opScc(Cpu& c, uint32_t op) {
  int mode = eaMode(op), reg = eaReg(op);
  uint32_t address = 0;
  if (mode != 0) c.readEa<1>(mode, reg, address);  // the chip reads before it writes
  bool set = c.condition((op >> 8) & 15);
  // On a register a true condition costs 2 clocks more than a false one; in memory both cost the
  // same.
  if (mode == 0 && set) c.idle(2);
  c.prefetch();
  c.writeEa<1>(mode, reg, address, set ? 0xFF : 0);
}

void opSwap(Cpu& c, uint32_t op) {
  uint32_t& r = c.d[eaReg(op)];
  // 0x12345678 becomes 0x56781234, and the flags cover all 32 bits.
  r = r << 16 | r >> 16;
  setLogic<4>(c, r);
  c.prefetch();
}

void opExtW(Cpu& c, uint32_t op) {
  uint32_t& r = c.d[eaReg(op)];
  // Only the low word changes: 0x12340080 becomes 0x1234FF80.
  r = (r & 0xFFFF0000) | (static_cast<uint32_t>(static_cast<int8_t>(r)) & 0xFFFF);
  setLogic<2>(c, r);
  c.prefetch();
}

void opExtL(Cpu& c, uint32_t op) {
  uint32_t& r = c.d[eaReg(op)];
  // The old upper word is lost: 0x12348000 becomes 0xFFFF8000.
  r = static_cast<uint32_t>(static_cast<int16_t>(r));
  setLogic<4>(c, r);
  c.prefetch();
}

VESK_SIZES(opUnary, UnaryOp::Neg, )
VESK_SIZES(opUnary, UnaryOp::Negx, )
VESK_SIZES(opUnary, UnaryOp::Not, )
VESK_SIZES(opUnary, UnaryOp::Clr, )
VESK_SIZES(opTst, )

}  // namespace vesk::m68k
