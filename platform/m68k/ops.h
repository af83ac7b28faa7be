#pragma once

// The instruction bodies, one handler per instruction form. Each handler
// decodes its own operand fields from the opcode, runs the instruction with
// its bus cycles and internal clocks, and leaves the prefetch queue holding
// the next instruction.

#include <array>
#include <cstddef>
#include <utility>

#include "platform/m68k/alu.h"

namespace vesk::m68k {

// A handler again with some of its opcode bits known: the body is inlined
// with those bits fixed, so the switches over its addressing modes fold
// away. The decode table puts these in place of the generic handler for
// the most frequent instructions; each runs exactly as the generic one.
template <Handler H, uint32_t Bits, uint32_t Mask>
[[gnu::flatten]] void withBits(Cpu& c, uint32_t op) {
  H(c, (op & ~Mask) | Bits);
}

// The specialised forms of H for each value of the opcode bits from
// `Shift` up: entry i has the bits (i << Shift).
template <Handler H, uint32_t Shift, size_t... I>
constexpr std::array<Handler, sizeof...(I)> bitsTable(std::index_sequence<I...>) {
  constexpr uint32_t mask = (uint32_t{sizeof...(I)} - 1) << Shift;
  return {withBits<H, static_cast<uint32_t>(I << Shift), mask>...};
}

// Explicit instantiations of a handler template for the three sizes; the
// arguments before the size go first, each followed by a comma.
#define VESK_SIZES(F, ...)               \
  template void F<__VA_ARGS__ 1>(Cpu&, uint32_t); \
  template void F<__VA_ARGS__ 2>(Cpu&, uint32_t); \
  template void F<__VA_ARGS__ 4>(Cpu&, uint32_t);
#define VESK_ALU_OPS(F)                  \
  VESK_SIZES(F, AluOp::Add, )        \
  VESK_SIZES(F, AluOp::Sub, )        \
  VESK_SIZES(F, AluOp::And, )        \
  VESK_SIZES(F, AluOp::Or, )         \
  VESK_SIZES(F, AluOp::Eor, )        \
  VESK_SIZES(F, AluOp::Cmp, )

enum class AluOp { Add, Sub, And, Or, Eor, Cmp };

template <AluOp O, int S>
inline uint32_t alu(Cpu& c, uint32_t s, uint32_t d) {
  if constexpr (O == AluOp::Add) {
    return add<S>(c, s, d);
  } else if constexpr (O == AluOp::Sub) {
    return sub<S>(c, s, d);
  } else if constexpr (O == AluOp::Cmp) {
    compare<S>(c, s, d);
    return d;
  } else {
    uint32_t r = O == AluOp::And ? (s & d) : O == AluOp::Or ? (s | d) : (s ^ d);
    setLogic<S>(c, r);
    return r & kMask<S>;
  }
}

// Binary operations (ops_arith.cpp).
template <AluOp O, int S> void opEaToDn(Cpu&, uint32_t);
template <AluOp O, int S> void opDnToEa(Cpu&, uint32_t);
template <AluOp O, int S> void opImmediate(Cpu&, uint32_t);
// The two above by their operand's mode (opcode bits 5-3).
template <AluOp O, int S> const std::array<Handler, 8>& opEaToDnByMode();
template <AluOp O, int S> const std::array<Handler, 8>& opImmediateByMode();
template <bool Sub, int S> void opQuick(Cpu&, uint32_t);
template <AluOp O, int S> void opAddress(Cpu&, uint32_t);  // ADDA, SUBA, CMPA
template <bool Sub, int S> void opExtendReg(Cpu&, uint32_t);
template <bool Sub, int S> void opExtendMem(Cpu&, uint32_t);
template <int S> void opCmpm(Cpu&, uint32_t);

// One-operand operations (ops_unary.cpp).
enum class UnaryOp { Neg, Negx, Not, Clr };
template <UnaryOp O, int S> void opUnary(Cpu&, uint32_t);
template <int S> void opTst(Cpu&, uint32_t);
void opTas(Cpu&, uint32_t);
void opScc(Cpu&, uint32_t);
void opSwap(Cpu&, uint32_t);
void opExtW(Cpu&, uint32_t);
void opExtL(Cpu&, uint32_t);

// Multiply, divide and bounds check (ops_muldiv.cpp).
void opMulu(Cpu&, uint32_t);
void opMuls(Cpu&, uint32_t);
void opDivu(Cpu&, uint32_t);
void opDivs(Cpu&, uint32_t);
void opChk(Cpu&, uint32_t);

// Packed decimal (ops_bcd.cpp).
template <bool Sub> void opBcdReg(Cpu&, uint32_t);
template <bool Sub> void opBcdMem(Cpu&, uint32_t);
void opNbcd(Cpu&, uint32_t);

// Shifts and rotates (ops_shift.cpp).
template <int S> void opShiftReg(Cpu&, uint32_t);
void opShiftMem(Cpu&, uint32_t);

// Single bits (ops_bit.cpp). Kind: 0 BTST, 1 BCHG, 2 BCLR, 3 BSET.
template <int Kind> void opBitReg(Cpu&, uint32_t);
template <int Kind> void opBitImm(Cpu&, uint32_t);

// Data movement (ops_move.cpp).
template <int S> void opMove(Cpu&, uint32_t);
// MOVE by its source and destination modes (opcode bits 8-3).
template <int S> const std::array<Handler, 64>& opMoveByModes();
template <int S> void opMovea(Cpu&, uint32_t);
void opMoveq(Cpu&, uint32_t);
template <int S> void opMovemToMem(Cpu&, uint32_t);
template <int S> void opMovemToReg(Cpu&, uint32_t);
template <int S> void opMovepToMem(Cpu&, uint32_t);
template <int S> void opMovepToReg(Cpu&, uint32_t);
void opLea(Cpu&, uint32_t);
void opPea(Cpu&, uint32_t);
void opExg(Cpu&, uint32_t);
void opLink(Cpu&, uint32_t);
void opUnlk(Cpu&, uint32_t);

// Program flow (ops_flow.cpp).
void opBcc(Cpu&, uint32_t);
void opBsr(Cpu&, uint32_t);
void opDbcc(Cpu&, uint32_t);
void opJmp(Cpu&, uint32_t);
void opJsr(Cpu&, uint32_t);
void opRts(Cpu&, uint32_t);
void opRtr(Cpu&, uint32_t);
void opRte(Cpu&, uint32_t);
void opTrap(Cpu&, uint32_t);
void opTrapv(Cpu&, uint32_t);

// The status register and the processor's own state (ops_system.cpp).
template <AluOp O> void opImmCcr(Cpu&, uint32_t);
template <AluOp O> void opImmSr(Cpu&, uint32_t);
void opMoveFromSr(Cpu&, uint32_t);
void opMoveToCcr(Cpu&, uint32_t);
void opMoveToSr(Cpu&, uint32_t);
void opMoveUsp(Cpu&, uint32_t);
void opReset(Cpu&, uint32_t);
void opNop(Cpu&, uint32_t);
void opStop(Cpu&, uint32_t);
void opIllegal(Cpu&, uint32_t);
void opLineA(Cpu&, uint32_t);
void opLineF(Cpu&, uint32_t);

}  // namespace vesk::m68k
