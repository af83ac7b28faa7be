// The status register and the processor's own state: ANDI, ORI and EORI to
// CCR and SR, MOVE to and from SR and CCR, MOVE USP, RESET, NOP, STOP, and
// the illegal and unimplemented opcodes.

#include "platform/m68k/ops.h"
#include "platform/m68k/timing.h"

namespace vesk::m68k {

namespace {

template <AluOp O>
uint16_t combine(uint16_t value, uint16_t imm) {
  if constexpr (O == AluOp::And) return value & imm;
  else if constexpr (O == AluOp::Or) return value | imm;
  else return value ^ imm;
}

// After a change of the status register the chip refetches the queue.
void refill(Cpu& c) { c.jump(c.pc - 2); }

void moveToStatus(Cpu& c, uint32_t op, bool wholeSr) {
  uint32_t address = 0;
  uint16_t v = static_cast<uint16_t>(c.readEa<2>(eaMode(op), eaReg(op), address));
  if (wholeSr) c.setSr(v);
  else c.setCcr(v);
  c.idle(4);
  refill(c);
}

}  // namespace

template <AluOp O>
void opImmCcr(Cpu& c, uint32_t) {
  uint16_t imm = c.fetchExt();
  c.setCcr(combine<O>(c.ccr(), imm));
  c.idle(8);
  refill(c);
}

template <AluOp O>
void opImmSr(Cpu& c, uint32_t) {
  if (!c.supervisor()) return c.privilegeViolation();
  uint16_t imm = c.fetchExt();
  c.setSr(combine<O>(c.sr(), imm));
  c.idle(8);
  refill(c);
}

void opMoveFromSr(Cpu& c, uint32_t op) {
  int mode = eaMode(op), reg = eaReg(op);
  uint32_t address = 0;
  if (mode != 0) c.readEa<2>(mode, reg, address);  // the chip reads before it writes
  else c.idle(2);
  c.prefetch();
  c.writeEa<2>(mode, reg, address, c.sr());
}

void opMoveToCcr(Cpu& c, uint32_t op) { moveToStatus(c, op, false); }

void opMoveToSr(Cpu& c, uint32_t op) {
  if (!c.supervisor()) return c.privilegeViolation();
  moveToStatus(c, op, true);
}

void opMoveUsp(Cpu& c, uint32_t op) {
  if (!c.supervisor()) return c.privilegeViolation();
  int reg = eaReg(op);
  if (op & 8) c.a[reg] = c.usp();
  else c.setUsp(c.a[reg]);
  c.prefetch();
}

void opReset(Cpu& c, uint32_t) {
  if (!c.supervisor()) return c.privilegeViolation();
  c.idle(kResetClocks);  // the pulse reaches nothing outside the processor here
  c.prefetch();
}

void opNop(Cpu& c, uint32_t) { c.prefetch(); }

void opStop(Cpu& c, uint32_t) {
  if (!c.supervisor()) return c.privilegeViolation();
  c.idle(4);
  c.stop(c.irc);  // the new SR comes from the queue, which stays as it is
}

void opIllegal(Cpu& c, uint32_t) { c.illegal(); }
void opLineA(Cpu& c, uint32_t) { c.illegal(kVecLineA); }
void opLineF(Cpu& c, uint32_t) { c.illegal(kVecLineF); }

template void opImmCcr<AluOp::And>(Cpu&, uint32_t);
template void opImmCcr<AluOp::Or>(Cpu&, uint32_t);
template void opImmCcr<AluOp::Eor>(Cpu&, uint32_t);
template void opImmSr<AluOp::And>(Cpu&, uint32_t);
template void opImmSr<AluOp::Or>(Cpu&, uint32_t);
template void opImmSr<AluOp::Eor>(Cpu&, uint32_t);

}  // namespace vesk::m68k
