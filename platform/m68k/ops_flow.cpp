// Program flow: Bcc, BRA, BSR, DBcc, JMP, JSR, RTS, RTR, RTE, TRAP, TRAPV.

#include "platform/m68k/ops.h"

namespace vesk::m68k {

namespace {

// JMP and JSR take their extension words straight from the queue, which
// they then refill at the target; the clocks of the modes differ from an
// operand fetch. Returns the target; `next` is the address after the
// instruction.
uint32_t jumpTarget(Cpu& c, uint32_t op, uint32_t& next) {
  int mode = eaMode(op), reg = eaReg(op);
  uint32_t ext = c.pc - 2;  // address of the word in irc
  next = ext;
  auto indexed = [&](uint32_t base) {
    uint16_t w = c.irc;
    int r = w >> 12;
    uint32_t x = r < 8 ? c.d[r] : c.a[r - 8];
    if (!(w & 0x800)) x = static_cast<uint32_t>(static_cast<int16_t>(x));
    return base + static_cast<uint32_t>(static_cast<int8_t>(w & 0xFF)) + x;
  };
  switch (mode) {
    case 2:
      return c.a[reg];
    case 5:
      c.idle(2);
      next = ext + 2;
      return c.a[reg] + static_cast<uint32_t>(static_cast<int16_t>(c.irc));
    case 6:
      c.idle(6);
      next = ext + 2;
      return indexed(c.a[reg]);
    default:
      break;
  }
  switch (reg) {
    case 0:
      c.idle(2);
      next = ext + 2;
      return static_cast<uint32_t>(static_cast<int16_t>(c.irc));
    case 1: {
      uint32_t hi = c.irc;
      uint32_t lo = c.read<2>(ext + 2, true);
      next = ext + 4;
      return hi << 16 | lo;
    }
    case 2:
      c.idle(2);
      next = ext + 2;
      return ext + static_cast<uint32_t>(static_cast<int16_t>(c.irc));
    default:
      c.idle(6);
      next = ext + 2;
      return indexed(ext);
  }
}

}  // namespace

void opBcc(Cpu& c, uint32_t op) {
  uint32_t base = c.pc - 2;
  uint32_t displacement = static_cast<uint32_t>(static_cast<int8_t>(op & 0xFF));
  bool word = displacement == 0;
  if (word) displacement = static_cast<uint32_t>(static_cast<int16_t>(c.irc));
  int cc = (op >> 8) & 15;
  if (cc == 0 || c.condition(cc)) {  // cc 0 is BRA
    c.idle(2);
    c.jump(base + displacement);
    if (static_cast<int32_t>(displacement) < 0) c.loopBack();
    return;
  }
  c.idle(4);
  if (word) c.fetchExt();
  c.prefetch();
}

void opBsr(Cpu& c, uint32_t op) {
  uint32_t base = c.pc - 2;
  uint32_t displacement = static_cast<uint32_t>(static_cast<int8_t>(op & 0xFF));
  uint32_t next = base;
  if (displacement == 0) {
    displacement = static_cast<uint32_t>(static_cast<int16_t>(c.irc));
    next = base + 2;
  }
  c.idle(2);
  c.push32(next);
  c.faultPcBias = static_cast<int>(displacement);  // stacks the target
  c.jump(base + displacement);
}

void opDbcc(Cpu& c, uint32_t op) {
  uint32_t base = c.pc - 2;
  uint32_t displacement = static_cast<uint32_t>(static_cast<int16_t>(c.irc));
  if (c.condition((op >> 8) & 15)) {
    c.idle(4);
    c.fetchExt();
    c.prefetch();
    return;
  }
  uint32_t& d = c.d[eaReg(op)];
  uint16_t count = static_cast<uint16_t>(d - 1);
  if (count != 0xFFFF) {
    c.idle(2);
    c.faultPcBias = 2;
    c.jump(base + displacement);  // a fault here leaves the counter as it was
    d = (d & 0xFFFF0000) | count;
    return;
  }
  d = (d & 0xFFFF0000) | count;
  c.idle(2);
  c.read<2>(base + displacement, true);  // the chip fetches at the target anyway
  c.fetchExt();
  c.prefetch();
}

void opJmp(Cpu& c, uint32_t op) {
  uint32_t next;
  uint32_t target = jumpTarget(c, op, next);
  c.jump(target);
}

void opJsr(Cpu& c, uint32_t op) {
  uint32_t next;
  uint32_t target = jumpTarget(c, op, next);
  // JSR fetches at the target before it stacks anything, and a fault there
  // stacks the return address.
  if (target & 1) {
    c.faultPcBias = static_cast<int>(next - (c.pc - 2));
    throw AddressError{target, false, true};
  }
  c.push32(next);
  c.jump(target);
}

void opRts(Cpu& c, uint32_t) { c.jump(c.pop32()); }

void opRtr(Cpu& c, uint32_t) {
  c.setCcr(static_cast<uint16_t>(c.pop16()));
  c.jump(c.pop32());
}

void opRte(Cpu& c, uint32_t) {
  if (!c.supervisor()) return c.privilegeViolation();
  uint16_t sr = static_cast<uint16_t>(c.pop16());
  uint32_t target = c.pop32();
  c.setSr(sr);
  c.jump(target);
}

void opTrap(Cpu& c, uint32_t op) { c.exception(kVecTrap + (op & 15), c.pc - 2); }

void opTrapv(Cpu& c, uint32_t) {
  if (c.flag(kV)) return c.exception(kVecTrapv, c.pc - 2);
  c.prefetch();
}

}  // namespace vesk::m68k
