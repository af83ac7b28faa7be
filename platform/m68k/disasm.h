#pragma once

// The disassembler for traces: one instruction at an address as text, in
// Motorola syntax, with its length. It knows exactly the instruction forms
// the decode table runs, so a word the processor would trap on as illegal
// (or as line A or line F) shows as "dc.w $XXXX".
//
// The text is lower case with upper-case hex: mnemonic with its size suffix
// ("move.l", "bne.s"), a space, then the operands: dN, aN, (aN), (aN)+,
// -(aN), (d16,aN), (d8,aN,Xn.w), ($XXXX).w, ($XXXXXXXX).l, (target,pc),
// (target,pc,Xn.l), #$XX. Branches and PC-relative operands name the
// address they reach; an absolute short names the sign-extended address.

#include <cstdint>
#include <functional>
#include <string>

namespace vesk::m68k {

// Reads the big-endian word at an even address.
using ReadWord = std::function<uint16_t(uint32_t address)>;

struct Disassembly {
  std::string text;
  uint32_t length = 2;  // bytes: 2 to 10
};

Disassembly disassemble(uint32_t address, const ReadWord& read);

}  // namespace vesk::m68k
