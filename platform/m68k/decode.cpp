// The decode table: each instruction form as its opcode pattern, the
// addressing modes its operand may use, and its handler. The 65536-entry
// table is built once from these rows; an opcode that no row takes is
// illegal.

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/m68k/ops.h"

namespace vesk::m68k {

namespace {

// Addressing-mode classes, one bit per mode (mode 7 split by its register).
enum : uint16_t {
  mDn = 1 << 0, mAn = 1 << 1, mInd = 1 << 2, mPost = 1 << 3, mPre = 1 << 4, mD16 = 1 << 5,
  mD8 = 1 << 6, mAbsW = 1 << 7, mAbsL = 1 << 8, mPcD16 = 1 << 9, mPcD8 = 1 << 10, mImm = 1 << 11,
  // Zero doubles as "no check": modesAllow accepts every field for it, so a row whose low six bits
  // hold no operand is matched on its pattern alone.
  kAny = 0,  // no operand field
  kAll = 0xFFF,
  kData = kAll & ~mAn,
  // Leaves out the PC-relative modes and the immediate, which can be read but not written.
  kAlterable = mDn | mAn | mInd | mPost | mPre | mD16 | mD8 | mAbsW | mAbsL,
  kDataAlt = kAlterable & ~mAn,
  kMemAlt = kAlterable & ~(mDn | mAn),
  // Modes that name a memory address without changing a register, hence no (An)+ or -(An). MOVEM
  // adds back the one it allows in each direction.
  kControl = mInd | mD16 | mD8 | mAbsW | mAbsL | mPcD16 | mPcD8,
  kControlAlt = mInd | mD16 | mD8 | mAbsW | mAbsL,
};

// A row takes an opcode only when the fixed bits of the pattern and both mode checks agree. Field
// letters constrain nothing by themselves; they mark bits that may hold either value.
struct Row {
  const char* pattern;  // 16 characters, high bit first: 0, 1 or a field letter
  uint16_t modes;       // modes of the operand in bits 5-0
  // Zero in every row but those of opMove, which skips the destination check in build.
  uint16_t destModes;   // MOVE: modes of the destination in bits 11-6
  Handler handler;
};

// Modes 0-6 map to bits 0-6 and mode 7 to bit 7 plus its register, so mode 7 with register 4 gives
// bit 11, mImm. Registers 5-7 of mode 7 give 0, which no mode set contains, so such an operand is
// refused by every row that checks modes.
uint16_t modeBit(int mode, int reg) {
  int index = mode < 7 ? mode : 7 + reg;
  return index < 12 ? static_cast<uint16_t>(1u << index) : 0;
}

// Rows with a size field "ss" at bits 7-6 stand for three rows.
struct Sized {
  const char* pattern;
  // Bytes have their own set because an address register has no byte access: opQuick takes
  // kAlterable for words and longs but only kDataAlt for bytes.
  uint16_t byteModes, modes;
  Handler b, w, l;
};

// Gives the b, w and l initialisers of a Sized row, in that order. Callers end the argument list
// with a comma so that the size can follow it: "AluOp::Or, " becomes <AluOp::Or, 1>, and an empty
// list becomes just <1>.
#define SIZED(F, ...) F<__VA_ARGS__ 1>, F<__VA_ARGS__ 2>, F<__VA_ARGS__ 4>

// The first row that fits wins, so order matters where two rows overlap. BSR must stay above Bcc:
// 0x6100 fits both patterns and neither row checks modes.
const Row kRows[] = {
    {"0000000000111100", kAny, 0, opImmCcr<AluOp::Or>},
    {"0000000001111100", kAny, 0, opImmSr<AluOp::Or>},
    {"0000001000111100", kAny, 0, opImmCcr<AluOp::And>},
    {"0000001001111100", kAny, 0, opImmSr<AluOp::And>},
    {"0000101000111100", kAny, 0, opImmCcr<AluOp::Eor>},
    {"0000101001111100", kAny, 0, opImmSr<AluOp::Eor>},
    {"0000rrr100001aaa", kAny, 0, opMovepToReg<2>},
    {"0000rrr101001aaa", kAny, 0, opMovepToReg<4>},
    {"0000rrr110001aaa", kAny, 0, opMovepToMem<2>},
    {"0000rrr111001aaa", kAny, 0, opMovepToMem<4>},
    {"0000rrr100eeeeee", kData, 0, opBitReg<0>},
    {"0000rrr101eeeeee", kDataAlt, 0, opBitReg<1>},
    {"0000rrr110eeeeee", kDataAlt, 0, opBitReg<2>},
    {"0000rrr111eeeeee", kDataAlt, 0, opBitReg<3>},
    {"0000100000eeeeee", kData & ~mImm, 0, opBitImm<0>},
    {"0000100001eeeeee", kDataAlt, 0, opBitImm<1>},
    {"0000100010eeeeee", kDataAlt, 0, opBitImm<2>},
    {"0000100011eeeeee", kDataAlt, 0, opBitImm<3>},
    {"0010rrr001eeeeee", kAll, 0, opMovea<4>},
    {"0011rrr001eeeeee", kAll, 0, opMovea<2>},
    {"0001rrrmmmeeeeee", kData, kDataAlt, opMove<1>},
    {"0010rrrmmmeeeeee", kAll, kDataAlt, opMove<4>},
    {"0011rrrmmmeeeeee", kAll, kDataAlt, opMove<2>},
    {"0100000011eeeeee", kDataAlt, 0, opMoveFromSr},
    {"0100rrr110eeeeee", kData, 0, opChk},
    {"0100rrr111eeeeee", kControl, 0, opLea},
    {"0100010011eeeeee", kData, 0, opMoveToCcr},
    {"0100011011eeeeee", kData, 0, opMoveToSr},
    {"0100100000eeeeee", kDataAlt, 0, opNbcd},
    {"0100100001000rrr", kAny, 0, opSwap},
    {"0100100001eeeeee", kControl, 0, opPea},
    {"0100100010000rrr", kAny, 0, opExtW},
    {"0100100011000rrr", kAny, 0, opExtL},
    {"0100100010eeeeee", kControlAlt | mPre, 0, opMovemToMem<2>},
    {"0100100011eeeeee", kControlAlt | mPre, 0, opMovemToMem<4>},
    {"0100101011111100", kAny, 0, opIllegal},
    {"0100101011eeeeee", kDataAlt, 0, opTas},
    {"0100110010eeeeee", kControl | mPost, 0, opMovemToReg<2>},
    {"0100110011eeeeee", kControl | mPost, 0, opMovemToReg<4>},
    {"010011100100vvvv", kAny, 0, opTrap},
    {"0100111001010rrr", kAny, 0, opLink},
    {"0100111001011rrr", kAny, 0, opUnlk},
    {"010011100110drrr", kAny, 0, opMoveUsp},
    {"0100111001110000", kAny, 0, opReset},
    {"0100111001110001", kAny, 0, opNop},
    {"0100111001110010", kAny, 0, opStop},
    {"0100111001110011", kAny, 0, opRte},
    {"0100111001110101", kAny, 0, opRts},
    {"0100111001110110", kAny, 0, opTrapv},
    {"0100111001110111", kAny, 0, opRtr},
    {"0100111010eeeeee", kControl, 0, opJsr},
    {"0100111011eeeeee", kControl, 0, opJmp},
    {"0101cccc11001rrr", kAny, 0, opDbcc},
    {"0101cccc11eeeeee", kDataAlt, 0, opScc},
    {"01100001dddddddd", kAny, 0, opBsr},
    {"0110ccccdddddddd", kAny, 0, opBcc},
    {"0111rrr0dddddddd", kAny, 0, opMoveq},
    {"1000rrr011eeeeee", kData, 0, opDivu},
    {"1000rrr111eeeeee", kData, 0, opDivs},
    {"1000rrr100000rrr", kAny, 0, opBcdReg<true>},
    {"1000rrr100001rrr", kAny, 0, opBcdMem<true>},
    {"1001rrr011eeeeee", kAll, 0, opAddress<AluOp::Sub, 2>},
    {"1001rrr111eeeeee", kAll, 0, opAddress<AluOp::Sub, 4>},
    {"1011rrr011eeeeee", kAll, 0, opAddress<AluOp::Cmp, 2>},
    {"1011rrr111eeeeee", kAll, 0, opAddress<AluOp::Cmp, 4>},
    {"1100rrr011eeeeee", kData, 0, opMulu},
    {"1100rrr111eeeeee", kData, 0, opMuls},
    {"1100rrr100000rrr", kAny, 0, opBcdReg<false>},
    {"1100rrr100001rrr", kAny, 0, opBcdMem<false>},
    {"1100rrr101000rrr", kAny, 0, opExg},
    {"1100rrr101001rrr", kAny, 0, opExg},
    {"1100rrr110001rrr", kAny, 0, opExg},
    {"1101rrr011eeeeee", kAll, 0, opAddress<AluOp::Add, 2>},
    {"1101rrr111eeeeee", kAll, 0, opAddress<AluOp::Add, 4>},
    {"11100ttd11eeeeee", kMemAlt, 0, opShiftMem},
    {"1010xxxxxxxxxxxx", kAny, 0, opLineA},
    {"1111xxxxxxxxxxxx", kAny, 0, opLineF},
};

// Only sizes 00, 01 and 10 are expanded. Size 11 is left to rows of kRows, as with
// 1101rrr011eeeeee, which is ADDA and not a fourth size of ADD.
const Sized kSizedRows[] = {
    {"00000000sseeeeee", kDataAlt, kDataAlt, SIZED(opImmediate, AluOp::Or, )},
    {"00000010sseeeeee", kDataAlt, kDataAlt, SIZED(opImmediate, AluOp::And, )},
    {"00000100sseeeeee", kDataAlt, kDataAlt, SIZED(opImmediate, AluOp::Sub, )},
    {"00000110sseeeeee", kDataAlt, kDataAlt, SIZED(opImmediate, AluOp::Add, )},
    {"00001010sseeeeee", kDataAlt, kDataAlt, SIZED(opImmediate, AluOp::Eor, )},
    {"00001100sseeeeee", kDataAlt, kDataAlt, SIZED(opImmediate, AluOp::Cmp, )},
    {"01000000sseeeeee", kDataAlt, kDataAlt, SIZED(opUnary, UnaryOp::Negx, )},
    {"01000010sseeeeee", kDataAlt, kDataAlt, SIZED(opUnary, UnaryOp::Clr, )},
    {"01000100sseeeeee", kDataAlt, kDataAlt, SIZED(opUnary, UnaryOp::Neg, )},
    {"01000110sseeeeee", kDataAlt, kDataAlt, SIZED(opUnary, UnaryOp::Not, )},
    {"01001010sseeeeee", kDataAlt, kDataAlt, SIZED(opTst, )},
    {"0101qqq0sseeeeee", kDataAlt, kAlterable, SIZED(opQuick, false, )},
    {"0101qqq1sseeeeee", kDataAlt, kAlterable, SIZED(opQuick, true, )},
    {"1000rrr0sseeeeee", kData, kData, SIZED(opEaToDn, AluOp::Or, )},
    {"1000rrr1sseeeeee", kMemAlt, kMemAlt, SIZED(opDnToEa, AluOp::Or, )},
    {"1001rrr1ss000rrr", kAny, kAny, SIZED(opExtendReg, true, )},
    {"1001rrr1ss001rrr", kAny, kAny, SIZED(opExtendMem, true, )},
    {"1001rrr0sseeeeee", kData, kAll, SIZED(opEaToDn, AluOp::Sub, )},
    {"1001rrr1sseeeeee", kMemAlt, kMemAlt, SIZED(opDnToEa, AluOp::Sub, )},
    {"1011rrr1ss001rrr", kAny, kAny, SIZED(opCmpm, )},
    {"1011rrr0sseeeeee", kData, kAll, SIZED(opEaToDn, AluOp::Cmp, )},
    {"1011rrr1sseeeeee", kDataAlt, kDataAlt, SIZED(opDnToEa, AluOp::Eor, )},
    {"1100rrr0sseeeeee", kData, kData, SIZED(opEaToDn, AluOp::And, )},
    {"1100rrr1sseeeeee", kMemAlt, kMemAlt, SIZED(opDnToEa, AluOp::And, )},
    {"1101rrr1ss000rrr", kAny, kAny, SIZED(opExtendReg, false, )},
    {"1101rrr1ss001rrr", kAny, kAny, SIZED(opExtendMem, false, )},
    {"1101rrr0sseeeeee", kData, kAll, SIZED(opEaToDn, AluOp::Add, )},
    {"1101rrr1sseeeeee", kMemAlt, kMemAlt, SIZED(opDnToEa, AluOp::Add, )},
    {"1110cccdssittrrr", kAny, kAny, SIZED(opShiftReg, )},
};

// A pattern as the bits it fixes and their values.
struct Fixed {
  uint32_t mask = 0, value = 0;
};

// MOVEQ's "0111rrr0dddddddd" fixes bits 15-12 and bit 8, giving mask 0xF100 and value 0x7000. An
// opcode fits when its bits under the mask equal the value.
Fixed fixedBits(const char* pattern) {
  Fixed f;
  for (int i = 0; i < 16; ++i) {
    uint32_t bit = 1u << (15 - i);
    if (pattern[i] == '0' || pattern[i] == '1') f.mask |= bit;
    if (pattern[i] == '1') f.value |= bit;
  }
  return f;
}

// Expects the mode in bits 5-3 of the field and the register in bits 2-0, the layout of an
// opcode's low six bits.
bool modesAllow(uint16_t modes, uint32_t field) {
  return modes == kAny || (modes & modeBit((field >> 3) & 7, field & 7));
}

std::vector<Row> allRows() {
  std::vector<Row> rows;
  // Rows that name one fixed opcode or a narrow form go before the wide ones.
  for (const Row& r : kRows) rows.push_back(r);
  // Static because each Row keeps only a pointer to its pattern, which must stay valid after this
  // function returns. 17 is the 16 characters and the terminator.
  static char patterns[std::size(kSizedRows)][3][17];
  for (size_t i = 0; i < std::size(kSizedRows); ++i) {
    const Sized& s = kSizedRows[i];
    Handler handlers[3] = {s.b, s.w, s.l};
    for (int size = 0; size < 3; ++size) {
      char* p = patterns[i][size];
      std::memcpy(p, s.pattern, 17);
      // Size index 0, 1 or 2 is written over "ss" as 00, 01 or 10, so the letters become fixed
      // bits that fixedBits will match.
      p[8] = size == 2 ? '1' : '0';
      p[9] = size == 1 ? '1' : '0';
      rows.push_back({p, size == 0 ? s.byteModes : s.modes, 0, handlers[size]});
    }
  }
  return rows;
}

// The most frequent instructions run through handlers with their operand
// modes fixed (opcode bits from 3 up, `mask` wide), in place of the generic one.
struct Specialised {
  Handler generic;
  const Handler* byBits;
  uint32_t mask;
};

template <AluOp O, int S>
void addAlu(std::vector<Specialised>& list) {
  // A mask of 7 keeps opcode bits 5-3, the operand's mode; the register is not part of the index.
  list.push_back({opEaToDn<O, S>, opEaToDnByMode<O, S>().data(), 7});
  list.push_back({opImmediate<O, S>, opImmediateByMode<O, S>().data(), 7});
}

template <int S>
void addSize(std::vector<Specialised>& list) {
  // A mask of 63 keeps bits 8-3: the source mode in the low three bits of the index and the
  // destination mode above it. For 0x2280, move.l d0,(a1), the index is 16: destination mode 2,
  // source mode 0.
  list.push_back({opMove<S>, opMoveByModes<S>().data(), 63});
  addAlu<AluOp::Add, S>(list);
  addAlu<AluOp::Sub, S>(list);
  addAlu<AluOp::And, S>(list);
  addAlu<AluOp::Or, S>(list);
  addAlu<AluOp::Eor, S>(list);
  addAlu<AluOp::Cmp, S>(list);
}

std::vector<Specialised> specialised() {
  std::vector<Specialised> list;
  addSize<1>(list);
  addSize<2>(list);
  addSize<4>(list);
  return list;
}

std::array<Handler, 65536> build() {
  std::array<Handler, 65536> table{};
  std::vector<Row> rows = allRows();
  // Runs parallel to rows, so both must be indexed by the same i.
  std::vector<Fixed> fixed;
  for (const Row& r : rows) fixed.push_back(fixedBits(r.pattern));
  for (uint32_t op = 0; op < 65536; ++op) {
    // Stands unless a row takes the opcode. 0x1040, a byte MOVE to an address register, stays
    // illegal: opMove's destination modes exclude it and there is no byte MOVEA row.
    table[op] = opIllegal;
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      if ((op & fixed[i].mask) != fixed[i].value || !modesAllow(r.modes, op & 0x3F)) continue;
      // The MOVE destination field has its register and mode swapped.
      if (r.destModes && !modesAllow(r.destModes, ((op >> 3) & 0x38) | ((op >> 9) & 7))) continue;
      table[op] = r.handler;
      break;
    }
  }
  return table;
}

}  // namespace

// Built on the first call and kept for the life of the program. It holds the generic handlers,
// which the disassembler needs: it finds an instruction's form by handler, and its list names only
// the generic ones.
const Handler* formHandlers() {
  static const std::array<Handler, 65536> table = build();
  return table.data();
}

// Starts from the same decoding as formHandlers and changes only which function runs, so a change
// to the rows reaches both tables.
const Handler* decodeTable() {
  static const std::array<Handler, 65536> table = [] {
    std::array<Handler, 65536> t;
    std::copy_n(formHandlers(), t.size(), t.begin());
    // Each slot that still holds the generic handler is replaced by the one for its own mode bits.
    // For 0xD050, add.w (a0),d0, the index is (0xD050 >> 3) & 7 = 2, the mode of (An).
    for (const Specialised& s : specialised()) {
      for (uint32_t op = 0; op < 65536; ++op)
        if (t[op] == s.generic) t[op] = s.byBits[(op >> 3) & s.mask];
    }
    return t;
  }();
  return table.data();
}

}  // namespace vesk::m68k
