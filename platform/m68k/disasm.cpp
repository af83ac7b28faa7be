// The disassembler: every handler of the decode table paired with how its
// instruction reads. The decode table decides which words are instructions
// and which form each one is; the fields come from the opcode and its
// extension words in the order the processor fetches them.

#include "platform/m68k/disasm.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/m68k/ops.h"

namespace vesk::m68k {

namespace {

inline constexpr int kBranch = -1;  // a branch's size: .s or .w by its displacement
inline constexpr uint32_t kIllegalOpcode = 0x4AFC;

// In a mnemonic, '@' is the condition of bits 11-8 (t, f, hi, ...), '^' the
// same for a branch (ra in place of t), '~' a shift's kind and direction and
// '.' the size suffix. Operands, one letter each:
//   e  effective address of bits 5-0       E  MOVE's destination, bits 11-6
//   d  data register of bits 2-0           D  data register of bits 11-9
//   a  address register of bits 2-0        A  address register of bits 11-9
//   -  -(aN) of bits 2-0                   =  -(aN) of bits 11-9
//   +  (aN)+ of bits 2-0                   *  (aN)+ of bits 11-9
//   i  immediate of the operand size       q  ADDQ/SUBQ data, 1 to 8
//   Q  MOVEQ data                          k  shift count: #1 to #8, or dN
//   n  bit number                          v  TRAP vector
//   c  ccr    s  sr    u  usp with aN, in MOVE USP's direction
//   x  EXG's pair      m  MOVEM's list     p  MOVEP's (d16,aN)
//   B  branch target                       W  DBcc target
struct Form {
  Handler handler;
  const char* mnemonic;
  int size;  // operand size in bytes; 0 when the instruction has none
  const char* operands;
};

#define VESK_FORMS(name, operands, F, ...) \
  {F<__VA_ARGS__ 1>, name, 1, operands}, {F<__VA_ARGS__ 2>, name, 2, operands}, {F<__VA_ARGS__ 4>, name, 4, operands}

const Form kForms[] = {
    // Immediate arithmetic and logic.
    VESK_FORMS("ori.", "i,e", opImmediate, AluOp::Or, ),
    VESK_FORMS("andi.", "i,e", opImmediate, AluOp::And, ),
    VESK_FORMS("subi.", "i,e", opImmediate, AluOp::Sub, ),
    VESK_FORMS("addi.", "i,e", opImmediate, AluOp::Add, ),
    VESK_FORMS("eori.", "i,e", opImmediate, AluOp::Eor, ),
    VESK_FORMS("cmpi.", "i,e", opImmediate, AluOp::Cmp, ),
    {opImmCcr<AluOp::Or>, "ori.", 1, "i,c"},
    {opImmSr<AluOp::Or>, "ori.", 2, "i,s"},
    {opImmCcr<AluOp::And>, "andi.", 1, "i,c"},
    {opImmSr<AluOp::And>, "andi.", 2, "i,s"},
    {opImmCcr<AluOp::Eor>, "eori.", 1, "i,c"},
    {opImmSr<AluOp::Eor>, "eori.", 2, "i,s"},
    // Single bits.
    {opBitReg<0>, "btst", 1, "D,e"},
    {opBitReg<1>, "bchg", 1, "D,e"},
    {opBitReg<2>, "bclr", 1, "D,e"},
    {opBitReg<3>, "bset", 1, "D,e"},
    {opBitImm<0>, "btst", 1, "n,e"},
    {opBitImm<1>, "bchg", 1, "n,e"},
    {opBitImm<2>, "bclr", 1, "n,e"},
    {opBitImm<3>, "bset", 1, "n,e"},
    // Data movement.
    {opMovepToReg<2>, "movep.", 2, "p,D"},
    {opMovepToReg<4>, "movep.", 4, "p,D"},
    {opMovepToMem<2>, "movep.", 2, "D,p"},
    {opMovepToMem<4>, "movep.", 4, "D,p"},
    VESK_FORMS("move.", "e,E", opMove, ),
    {opMovea<2>, "movea.", 2, "e,A"},
    {opMovea<4>, "movea.", 4, "e,A"},
    {opMoveq, "moveq", 4, "Q,D"},
    {opMovemToMem<2>, "movem.", 2, "m,e"},
    {opMovemToMem<4>, "movem.", 4, "m,e"},
    {opMovemToReg<2>, "movem.", 2, "e,m"},
    {opMovemToReg<4>, "movem.", 4, "e,m"},
    {opLea, "lea", 4, "e,A"},
    {opPea, "pea", 4, "e"},
    {opExg, "exg", 0, "x"},
    {opSwap, "swap", 0, "d"},
    {opLink, "link.", 2, "a,i"},
    {opUnlk, "unlk", 0, "a"},
    // Binary arithmetic and logic.
    VESK_FORMS("or.", "e,D", opEaToDn, AluOp::Or, ),
    VESK_FORMS("or.", "D,e", opDnToEa, AluOp::Or, ),
    VESK_FORMS("and.", "e,D", opEaToDn, AluOp::And, ),
    VESK_FORMS("and.", "D,e", opDnToEa, AluOp::And, ),
    VESK_FORMS("eor.", "D,e", opDnToEa, AluOp::Eor, ),
    VESK_FORMS("add.", "e,D", opEaToDn, AluOp::Add, ),
    VESK_FORMS("add.", "D,e", opDnToEa, AluOp::Add, ),
    VESK_FORMS("sub.", "e,D", opEaToDn, AluOp::Sub, ),
    VESK_FORMS("sub.", "D,e", opDnToEa, AluOp::Sub, ),
    VESK_FORMS("cmp.", "e,D", opEaToDn, AluOp::Cmp, ),
    {opAddress<AluOp::Add, 2>, "adda.", 2, "e,A"},
    {opAddress<AluOp::Add, 4>, "adda.", 4, "e,A"},
    {opAddress<AluOp::Sub, 2>, "suba.", 2, "e,A"},
    {opAddress<AluOp::Sub, 4>, "suba.", 4, "e,A"},
    {opAddress<AluOp::Cmp, 2>, "cmpa.", 2, "e,A"},
    {opAddress<AluOp::Cmp, 4>, "cmpa.", 4, "e,A"},
    VESK_FORMS("addq.", "q,e", opQuick, false, ),
    VESK_FORMS("subq.", "q,e", opQuick, true, ),
    VESK_FORMS("addx.", "d,D", opExtendReg, false, ),
    VESK_FORMS("addx.", "-,=", opExtendMem, false, ),
    VESK_FORMS("subx.", "d,D", opExtendReg, true, ),
    VESK_FORMS("subx.", "-,=", opExtendMem, true, ),
    VESK_FORMS("cmpm.", "+,*", opCmpm, ),
    // One operand.
    VESK_FORMS("negx.", "e", opUnary, UnaryOp::Negx, ),
    VESK_FORMS("clr.", "e", opUnary, UnaryOp::Clr, ),
    VESK_FORMS("neg.", "e", opUnary, UnaryOp::Neg, ),
    VESK_FORMS("not.", "e", opUnary, UnaryOp::Not, ),
    VESK_FORMS("tst.", "e", opTst, ),
    {opTas, "tas", 1, "e"},
    {opScc, "s@", 1, "e"},
    {opExtW, "ext.", 2, "d"},
    {opExtL, "ext.", 4, "d"},
    // Multiply, divide, bounds.
    {opMulu, "mulu.", 2, "e,D"},
    {opMuls, "muls.", 2, "e,D"},
    {opDivu, "divu.", 2, "e,D"},
    {opDivs, "divs.", 2, "e,D"},
    {opChk, "chk.", 2, "e,D"},
    // Packed decimal.
    {opBcdReg<false>, "abcd", 1, "d,D"},
    {opBcdMem<false>, "abcd", 1, "-,="},
    {opBcdReg<true>, "sbcd", 1, "d,D"},
    {opBcdMem<true>, "sbcd", 1, "-,="},
    {opNbcd, "nbcd", 1, "e"},
    // Shifts and rotates.
    VESK_FORMS("~.", "k,d", opShiftReg, ),
    {opShiftMem, "~.", 2, "e"},
    // Program flow.
    {opBcc, "b^.", kBranch, "B"},
    {opBsr, "bsr.", kBranch, "B"},
    {opDbcc, "db@", 0, "d,W"},
    {opJmp, "jmp", 0, "e"},
    {opJsr, "jsr", 0, "e"},
    {opRts, "rts", 0, ""},
    {opRtr, "rtr", 0, ""},
    {opRte, "rte", 0, ""},
    {opTrap, "trap", 0, "v"},
    {opTrapv, "trapv", 0, ""},
    // The status register and the processor.
    {opMoveFromSr, "move.", 2, "s,e"},
    {opMoveToCcr, "move.", 2, "e,c"},
    {opMoveToSr, "move.", 2, "e,s"},
    {opMoveUsp, "move.", 4, "u"},
    {opReset, "reset", 0, ""},
    {opNop, "nop", 0, ""},
    {opStop, "stop", 2, "i"},
    {opIllegal, "illegal", 0, ""},
};

#undef VESK_FORMS

// The form of each of the 65536 opcodes, or none for a word the processor
// traps on.
const std::array<const Form*, 65536>& formTable() {
  static const std::array<const Form*, 65536> table = [] {
    std::map<Handler, const Form*> byHandler;
    for (const Form& f : kForms) byHandler.emplace(f.handler, &f);
    std::array<const Form*, 65536> t{};
    const Handler* decode = formHandlers();
    for (uint32_t op = 0; op < 65536; ++op) {
      auto it = byHandler.find(decode[op]);
      // opIllegal also stands for every word that no row takes.
      if (it != byHandler.end() && (decode[op] != opIllegal || op == kIllegalOpcode)) t[op] = it->second;
    }
    return t;
  }();
  return table;
}

const char* const kConditions[16] = {"t", "f", "hi", "ls", "cc", "cs", "ne", "eq",
                                     "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le"};
const char* const kShifts[4] = {"as", "ls", "rox", "ro"};

std::string hex(uint32_t v) {
  char text[12];
  std::snprintf(text, sizeof text, "$%X", static_cast<unsigned>(v));
  return text;
}

std::string signedHex(int32_t v) {
  return v < 0 ? '-' + hex(0u - static_cast<uint32_t>(v)) : hex(static_cast<uint32_t>(v));
}

std::string decimal(int v) { return std::to_string(v); }

// Register 0-15: d0-d7, a0-a7.
std::string reg(int r) { return (r < 8 ? 'd' : 'a') + decimal(r & 7); }

// The instruction's words, fetched in order.
class Words {
 public:
  Words(uint32_t address, const ReadWord& read) : start_(address), pc_(address), read_(read) {}
  uint16_t next() {
    uint16_t w = read_(pc_);
    pc_ += 2;
    return w;
  }
  uint32_t pc() const { return pc_; }
  uint32_t length() const { return pc_ - start_; }

 private:
  uint32_t start_, pc_;
  const ReadWord& read_;
};

// The index register of a brief extension word, with its size. The 68000
// ignores bits 10-8.
std::string indexRegister(uint16_t ext) { return reg(ext >> 12) + (ext & 0x800 ? ".l" : ".w"); }

std::string immediate(Words& in, int size) {
  uint32_t v = in.next();
  if (size == 4) v = v << 16 | in.next();
  if (size == 1) v &= 0xFF;
  return '#' + hex(v);
}

std::string effectiveAddress(Words& in, int mode, int r, int size) {
  std::string an = reg(8 + r);
  switch (mode) {
    case 0:
      return reg(r);
    case 1:
      return an;
    case 2:
      return '(' + an + ")";
    case 3:
      return '(' + an + ")+";
    case 4:
      return "-(" + an + ")";
    case 5:
      return '(' + signedHex(static_cast<int16_t>(in.next())) + "," + an + ")";
    case 6: {
      uint16_t ext = in.next();
      return '(' + signedHex(static_cast<int8_t>(ext & 0xFF)) + "," + an + "," + indexRegister(ext) + ")";
    }
    default:
      break;
  }
  switch (r) {
    case 0:
      return '(' + hex(static_cast<uint32_t>(static_cast<int16_t>(in.next()))) + ").w";
    case 1: {
      uint32_t hi = in.next();
      return '(' + hex(hi << 16 | in.next()) + ").l";
    }
    case 2: {
      uint32_t base = in.pc();
      return '(' + hex(base + static_cast<uint32_t>(static_cast<int16_t>(in.next()))) + ",pc)";
    }
    case 3: {
      uint32_t base = in.pc();
      uint16_t ext = in.next();
      uint32_t target = base + static_cast<uint32_t>(static_cast<int8_t>(ext & 0xFF));
      return '(' + hex(target) + ",pc," + indexRegister(ext) + ")";
    }
    default:
      return immediate(in, size);
  }
}

// MOVEM's mask names d0 in bit 0 and a7 in bit 15, or the other way round
// before -(An). Runs of neighbours within d0-d7 or a0-a7 show as ranges.
std::string registerList(uint16_t mask, bool reversed) {
  uint32_t bits = mask;
  if (reversed) {
    bits = 0;
    for (int i = 0; i < 16; ++i) bits |= ((mask >> i) & 1u) << (15 - i);
  }
  std::string out;
  for (int group = 0; group < 16; group += 8) {
    for (int i = 0; i < 8; ++i) {
      if (!((bits >> (group + i)) & 1)) continue;
      int last = i;
      while (last + 1 < 8 && ((bits >> (group + last + 1)) & 1)) ++last;
      if (!out.empty()) out += '/';
      out += reg(group + i);
      if (last > i) out += '-' + reg(group + last);
      i = last;
    }
  }
  return out.empty() ? "#0" : out;
}

std::string mnemonic(const Form& form, uint32_t op) {
  std::string out;
  for (const char* p = form.mnemonic; *p; ++p) {
    switch (*p) {
      case '@':
        out += kConditions[(op >> 8) & 15];
        break;
      case '^':
        out += ((op >> 8) & 15) == 0 ? "ra" : kConditions[(op >> 8) & 15];
        break;
      case '~': {
        bool memory = (op & 0xC0) == 0xC0;
        out += kShifts[memory ? (op >> 9) & 3 : (op >> 3) & 3];
        out += op & 0x100 ? 'l' : 'r';
        break;
      }
      case '.':
        out += '.';
        out += form.size == kBranch ? ((op & 0xFF) ? 's' : 'w') : form.size == 1 ? 'b' : form.size == 2 ? 'w' : 'l';
        break;
      default:
        out += *p;
    }
  }
  return out;
}

std::string operand(char code, const Form& form, uint32_t op, uint32_t address, uint16_t mask, Words& in) {
  int lo = op & 7, hi = (op >> 9) & 7;
  switch (code) {
    case 'e':
      return effectiveAddress(in, eaMode(op), eaReg(op), form.size);
    case 'E':
      return effectiveAddress(in, (op >> 6) & 7, regHi(op), form.size);
    case 'd': return reg(lo);
    case 'D': return reg(hi);
    case 'a': return reg(8 + lo);
    case 'A': return reg(8 + hi);
    case '-': return "-(" + reg(8 + lo) + ")";
    case '=': return "-(" + reg(8 + hi) + ")";
    case '+': return '(' + reg(8 + lo) + ")+";
    case '*': return '(' + reg(8 + hi) + ")+";
    case 'i': return immediate(in, form.size);
    case 'q': return '#' + decimal(hi ? hi : 8);
    case 'Q': return '#' + decimal(static_cast<int8_t>(op & 0xFF));
    case 'k': return op & 0x20 ? reg(hi) : '#' + decimal(hi ? hi : 8);
    case 'n': return '#' + decimal(in.next() & 0xFF);
    case 'v': return '#' + decimal(op & 15);
    case 'c': return "ccr";
    case 's': return "sr";
    case 'u': return op & 8 ? "usp," + reg(8 + lo) : reg(8 + lo) + ",usp";
    case 'x':
      switch ((op >> 3) & 0x1F) {
        case 0x08: return reg(hi) + "," + reg(lo);
        case 0x09: return reg(8 + hi) + "," + reg(8 + lo);
        default: return reg(hi) + "," + reg(8 + lo);
      }
    case 'm': return registerList(mask, eaMode(op) == 4);
    case 'p': return '(' + signedHex(static_cast<int16_t>(in.next())) + "," + reg(8 + lo) + ")";
    case 'B': {
      int32_t displacement = static_cast<int8_t>(op & 0xFF);
      if (displacement == 0) displacement = static_cast<int16_t>(in.next());
      return hex(address + 2 + static_cast<uint32_t>(displacement));
    }
    default: {  // 'W'
      uint32_t base = in.pc();
      return hex(base + static_cast<uint32_t>(static_cast<int16_t>(in.next())));
    }
  }
}

}  // namespace

Disassembly disassemble(uint32_t address, const ReadWord& read) {
  Words in(address, read);
  uint32_t op = in.next();
  const Form* form = formTable()[op];
  if (!form) {
    char text[16];
    std::snprintf(text, sizeof text, "dc.w $%04X", static_cast<unsigned>(op));
    return {text, 2};
  }
  std::string text = mnemonic(*form, op);
  // MOVEM's mask comes before the extension words of its address.
  uint16_t mask = std::strchr(form->operands, 'm') ? in.next() : 0;
  bool first = true;
  for (const char* p = form->operands; *p; ++p) {
    if (*p == ',') continue;
    text += first ? ' ' : ',';
    first = false;
    text += operand(*p, *form, op, address, mask, in);
  }
  return {text, in.length()};
}

}  // namespace vesk::m68k
