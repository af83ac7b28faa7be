// Two-operand arithmetic and logic: ADD, SUB, AND, OR, EOR, CMP with their
// immediate, quick, address and extended forms.

#include "platform/m68k/ops.h"

namespace vesk::m68k {

namespace {

// The usual path through a handler is to read the operands, compute the result and flags with the
// source passed before the destination, spend the internal clocks, prefetch, and store the result
// last. The address that readEa reports is reused by writeEa, so (An)+ and -(An) step only once.
// The two memory-to-memory forms also set faultPcBias, which shifts the PC an address error
// stacks; they clear it after their reads, and a throw skips that, leaving the bias for
// addressError.
bool registerOrImmediate(int mode, int reg) { return mode <= 1 || (mode == 7 && reg == 4); }

// ADDX and SUBX read a long low word first: an odd address faults at
// An - 2 and leaves An as it was.
template <int S>
uint32_t predecrementRead(Cpu& c, int reg) {
  uint32_t address = c.a[reg] - addressStep<S>(reg);
  // Checked before An is stored: with An = 0x1001 the address is 0xFFD, the fault reports 0xFFF
  // and An stays 0x1001. A byte or word has An stepped before its read.
  if (S == 4 && (address & 1)) throw AddressError{address + 2, false, false};
  c.a[reg] = address;
  return c.read<S>(address);
}

// CMPM steps the source's An before it reads, a word at a time, and the
// destination's An after.
template <int S>
uint32_t postincrementRead(Cpu& c, int reg, bool source) {
  uint32_t address = c.a[reg];
  c.faultPcBias = 2;
  if (!source) {
    uint32_t v = c.read<S>(address);
    c.a[reg] += addressStep<S>(reg);
    return v;
  }
  // An odd long source has stepped by one word only when it faults: An = 0x1001 reports 0x1001 and
  // is left at 0x1003.
  if (S == 4 && (address & 1)) {
    c.a[reg] += 2;
    throw AddressError{address, false, false};
  }
  c.a[reg] += addressStep<S>(reg);
  return c.read<S>(address);
}

// Replaces the low S bytes and keeps the rest: byte 0xAB into 0x12345678 gives 0x123456AB.
template <int S>
void writeDn(Cpu& c, int n, uint32_t v) {
  c.d[n] = (c.d[n] & ~kMask<S>) | (v & kMask<S>);
}

}  // namespace

template <AluOp O, int S>
void opEaToDn(Cpu& c, uint32_t op) {
  int mode = eaMode(op), reg = eaReg(op), n = regHi(op);
  uint32_t address = 0;
  uint32_t s = c.readEa<S>(mode, reg, address);
  uint32_t r = alu<O, S>(c, s, c.d[n] & kMask<S>);
  // A long takes 4 clocks from a register or immediate, but 2 from memory and for any CMP.
  if constexpr (S == 4) c.idle(O != AluOp::Cmp && registerOrImmediate(mode, reg) ? 4 : 2);
  c.prefetch();
  if constexpr (O != AluOp::Cmp) writeDn<S>(c, n, r);
}

template <AluOp O, int S>
void opDnToEa(Cpu& c, uint32_t op) {
  int mode = eaMode(op), reg = eaReg(op);
  uint32_t address = 0;
  uint32_t d = c.readEa<S>(mode, reg, address);
  uint32_t r = alu<O, S>(c, c.d[regHi(op)] & kMask<S>, d);
  if (mode == 0 && S == 4) c.idle(4);
  c.prefetch();
  c.writeEa<S>(mode, reg, address, r);
}

template <AluOp O, int S>
void opImmediate(Cpu& c, uint32_t op) {
  int mode = eaMode(op), reg = eaReg(op);
  // The immediate precedes the operand's own extension words in the instruction, so it must leave
  // the queue before readEa runs.
  uint32_t s = S == 4 ? c.fetchExtLong() : c.fetchExt() & kMask<S>;
  uint32_t address = 0;
  uint32_t d = c.readEa<S>(mode, reg, address);
  uint32_t r = alu<O, S>(c, s, d);
  if (mode == 0 && S == 4) c.idle(O == AluOp::Cmp ? 2 : 4);
  c.prefetch();
  if constexpr (O != AluOp::Cmp) c.writeEa<S>(mode, reg, address, r);
}

template <bool Sub, int S>
void opQuick(Cpu& c, uint32_t op) {
  int mode = eaMode(op), reg = eaReg(op);
  // The 3-bit field holds 1 to 7 as themselves, and 0 stands for 8.
  uint32_t q = regHi(op) ? regHi(op) : 8;
  if (mode == 1) {  // address register: whole register, no flags
    // The size is ignored here: adding 1 to 0x0000FFFF gives 0x00010000 even for a word.
    c.a[reg] = Sub ? c.a[reg] - q : c.a[reg] + q;
    c.idle(4);
    c.prefetch();
    return;
  }
  uint32_t address = 0;
  uint32_t d = c.readEa<S>(mode, reg, address);
  uint32_t r = Sub ? sub<S>(c, q, d) : add<S>(c, q, d);
  if (mode == 0 && S == 4) c.idle(4);
  c.prefetch();
  c.writeEa<S>(mode, reg, address, r);
}

template <AluOp O, int S>
void opAddress(Cpu& c, uint32_t op) {
  int mode = eaMode(op), reg = eaReg(op), n = regHi(op);
  uint32_t address = 0;
  // A word source is widened first, so 0x8000 acts as 0xFFFF8000 on all 32 bits of An.
  uint32_t s = static_cast<uint32_t>(signExtend<S>(c.readEa<S>(mode, reg, address)));
  if constexpr (O == AluOp::Cmp) {
    compare<4>(c, s, c.a[n]);
    c.idle(2);
  } else {
    c.idle(S == 2 || registerOrImmediate(mode, reg) ? 4 : 2);
  }
  c.prefetch();
  // An is read again here, after any step by readEa: ADDA.L (A0)+,A0 with A0 = 0x1000 and 0x10 in
  // memory ends at 0x1014.
  if constexpr (O == AluOp::Add) c.a[n] += s;
  if constexpr (O == AluOp::Sub) c.a[n] -= s;
}

template <bool Sub, int S>
void opExtendReg(Cpu& c, uint32_t op) {
  int x = regHi(op), y = eaReg(op);
  uint32_t s = c.d[y] & kMask<S>, d = c.d[x] & kMask<S>;
  uint32_t r = Sub ? sub<S>(c, s, d, true) : add<S>(c, s, d, true);
  if constexpr (S == 4) c.idle(4);
  c.prefetch();
  writeDn<S>(c, x, r);
}

template <bool Sub, int S>
void opExtendMem(Cpu& c, uint32_t op) {
  int x = regHi(op), y = eaReg(op);
  c.idle(2);
  c.faultPcBias = 2;
  // Source first, then destination. If both name A0 = 0x1000, a byte form reads 0xFFF, then 0xFFE,
  // and writes to 0xFFE.
  uint32_t s = predecrementRead<S>(c, y);
  uint32_t d = predecrementRead<S>(c, x);
  c.faultPcBias = 0;
  uint32_t r = Sub ? sub<S>(c, s, d, true) : add<S>(c, s, d, true);
  c.prefetch();
  c.write<S>(c.a[x], r);
}

template <int S>
void opCmpm(Cpu& c, uint32_t op) {
  uint32_t s = postincrementRead<S>(c, eaReg(op), true);
  uint32_t d = postincrementRead<S>(c, regHi(op), false);
  c.faultPcBias = 0;
  compare<S>(c, s, d);
  c.prefetch();
}

template <AluOp O, int S>
const std::array<Handler, 8>& opEaToDnByMode() {
  // Entry i fixes opcode bits 5-3 to i, so the index must be the mode field: entry 2 is the (An)
  // form.
  static constexpr std::array<Handler, 8> table = bitsTable<opEaToDn<O, S>, 3>(std::make_index_sequence<8>());
  return table;
}

template <AluOp O, int S>
const std::array<Handler, 8>& opImmediateByMode() {
  static constexpr std::array<Handler, 8> table = bitsTable<opImmediate<O, S>, 3>(std::make_index_sequence<8>());
  return table;
}

// The bodies are visible only in this source file, so a form used from another one needs its
// instantiation here to link.
VESK_ALU_OPS(opEaToDn)
VESK_ALU_OPS(opDnToEa)
VESK_ALU_OPS(opImmediate)

#define VESK_BY_MODE(F, ...) \
  template const std::array<Handler, 8>& F<__VA_ARGS__ 1>(); \
  template const std::array<Handler, 8>& F<__VA_ARGS__ 2>(); \
  template const std::array<Handler, 8>& F<__VA_ARGS__ 4>();
#define VESK_BY_MODE_ALU(F) \
  VESK_BY_MODE(F, AluOp::Add, ) \
  VESK_BY_MODE(F, AluOp::Sub, ) \
  VESK_BY_MODE(F, AluOp::And, ) \
  VESK_BY_MODE(F, AluOp::Or, ) \
  VESK_BY_MODE(F, AluOp::Eor, ) \
  VESK_BY_MODE(F, AluOp::Cmp, )
VESK_BY_MODE_ALU(opEaToDnByMode)
VESK_BY_MODE_ALU(opImmediateByMode)
VESK_ALU_OPS(opAddress)
VESK_SIZES(opQuick, false, )
VESK_SIZES(opQuick, true, )
VESK_SIZES(opExtendReg, false, )
VESK_SIZES(opExtendReg, true, )
VESK_SIZES(opExtendMem, false, )
VESK_SIZES(opExtendMem, true, )
VESK_SIZES(opCmpm, )

}  // namespace vesk::m68k
