// Data movement: MOVE, MOVEA, MOVEQ, MOVEM, MOVEP, LEA, PEA, EXG, LINK, UNLK.

#include "platform/m68k/ops.h"

#include <utility>

namespace vesk::m68k {

namespace {

// LEA and PEA spend 2 more clocks than an operand fetch on the indexed modes.
uint32_t controlAddress(Cpu& c, int mode, int reg) {
  uint32_t address = c.eaAddress<4>(mode, reg);
  if (mode == 6 || (mode == 7 && reg == 3)) c.idle(2);
  return address;
}

// The flags a MOVE shows at its write, which an address error stacks. A
// byte or a word has them all set before the write. A long sets them in two
// steps around it, and how far the first step has got depends on the path
// from the read to the write:
//                 (An), (An)+   (d16,An), (d8,An,Xn)   -(An), (xxx).w   (xxx).l
//   from memory   low word      all                    all              low word
//   otherwise     none          N and Z, V and C kept  all              all
// "all" is N and Z of the long with V and C cleared, "low word" the same
// from its low word alone; "otherwise" is a register or an immediate.
template <int S>
void flagsAtWrite(Cpu& c, uint32_t op, uint32_t v) {
  if (S != 4) {
    setLogic<S>(c, v);
    return;
  }
  int mode = (op >> 6) & 7;
  bool fromMemory = eaMode(op) >= 2 && (op & 0x3F) != 0x3C;
  bool plain = mode == 2 || mode == 3;
  bool displaced = mode == 5 || mode == 6;
  bool absoluteLong = mode == 7 && regHi(op) == 1;
  if (fromMemory && (plain || absoluteLong)) {
    setLogic<2>(c, v);
  } else if (!fromMemory && displaced) {
    c.setCcr(static_cast<uint16_t>((c.ccr() & (kX | kV | kC)) | nz<4>(v)));
  } else if (fromMemory || !plain) {
    setLogic<4>(c, v);
  }
}

}  // namespace

template <int S>
void opMove(Cpu& c, uint32_t op) {
  uint32_t address = 0;
  uint32_t v = c.readEa<S>(eaMode(op), eaReg(op), address);
  int mode = (op >> 6) & 7, reg = regHi(op);
  if (mode == 0) {
    setLogic<S>(c, v);
    c.prefetch();
    c.d[reg] = (c.d[reg] & ~kMask<S>) | v;
    return;
  }
  flagsAtWrite<S>(c, op, v);
  if (mode == 4) {
    // -(An): the next opcode is fetched before the write, and the
    // predecrement takes no extra clocks here. A long is written low word
    // first, so an odd address faults at An - 2 with An unchanged.
    uint32_t target = c.a[reg] - addressStep<S>(reg);
    if (S == 4 && (target & 1)) {
      c.idle(4);  // the prefetch's bus cycle, with the opcode still in ir
      c.faultPcBias = 2;
      throw AddressError{target + 2, true, false};
    }
    c.prefetch();
    c.a[reg] = target;
    c.write<S>(target, v);
    return;
  }
  if (mode <= 3) {
    // (An) and (An)+: An steps after the write.
    c.faultPcBias = 2;
    c.write<S>(c.a[reg], v);
    setLogic<S>(c, v);
    if (mode == 3) c.a[reg] += addressStep<S>(reg);
    c.prefetch();
    return;
  }
  if (mode == 7 && reg == 1 && eaMode(op) >= 2) {
    // Absolute long from memory or an immediate: the write comes before the
    // word after the address is fetched. From a register both address words
    // are fetched first.
    uint32_t hi = c.fetchExt();
    c.write<S>(hi << 16 | c.irc, v);
    setLogic<S>(c, v);
    c.fetchExt();
    c.prefetch();
    return;
  }
  c.write<S>(c.eaAddress<S>(mode, reg), v);
  setLogic<S>(c, v);
  c.prefetch();
}

template <int S>
void opMovea(Cpu& c, uint32_t op) {
  uint32_t address = 0;
  uint32_t v = static_cast<uint32_t>(signExtend<S>(c.readEa<S>(eaMode(op), eaReg(op), address)));
  c.prefetch();
  c.a[regHi(op)] = v;
}

void opMoveq(Cpu& c, uint32_t op) {
  uint32_t v = static_cast<uint32_t>(static_cast<int8_t>(op & 0xFF));
  setLogic<4>(c, v);
  c.prefetch();
  c.d[regHi(op)] = v;
}

template <int S>
void opMovemToMem(Cpu& c, uint32_t op) {
  uint16_t list = c.fetchExt();
  int mode = eaMode(op), reg = eaReg(op);
  c.faultPcBias = 2;
  if (mode == 4) {  // stored from A7 down to D0, the list read from bit 0 up
    uint32_t address = c.a[reg];
    for (int i = 0; i < 16; ++i) {
      if (!(list & (1u << i))) continue;
      int r = 15 - i;
      uint32_t v = r < 8 ? c.d[r] : c.a[r - 8];
      address -= S;
      // a long goes low word first, so an odd address faults 2 bytes up
      if (S == 4 && (address & 1)) throw AddressError{address + 2, true, false};
      c.write<S>(address, v);
    }
    c.a[reg] = address;
  } else {
    uint32_t address = c.eaAddress<S>(mode, reg);
    for (int r = 0; r < 16; ++r) {
      if (!(list & (1u << r))) continue;
      c.write<S>(address, r < 8 ? c.d[r] : c.a[r - 8]);
      address += S;
    }
  }
  c.prefetch();
}

template <int S>
void opMovemToReg(Cpu& c, uint32_t op) {
  uint16_t list = c.fetchExt();
  int mode = eaMode(op), reg = eaReg(op);
  c.faultPcBias = 2;
  uint32_t address = mode == 3 ? c.a[reg] : c.eaAddress<S>(mode, reg);
  for (int r = 0; r < 16; ++r) {
    if (!(list & (1u << r))) continue;
    uint32_t v = static_cast<uint32_t>(signExtend<S>(c.read<S>(address, mode == 7 && reg >= 2)));
    (r < 8 ? c.d[r] : c.a[r - 8]) = v;
    address += S;
  }
  c.read<2>(address, mode == 7 && reg >= 2);  // the chip reads one word more
  if (mode == 3) c.a[reg] = address;
  c.prefetch();
}

template <int S>
void opMovepToMem(Cpu& c, uint32_t op) {
  uint32_t address = c.a[eaReg(op)] + static_cast<uint32_t>(static_cast<int16_t>(c.fetchExt()));
  uint32_t v = c.d[regHi(op)];
  for (int shift = S * 8 - 8; shift >= 0; shift -= 8, address += 2) c.write<1>(address, v >> shift);
  c.prefetch();
}

template <int S>
void opMovepToReg(Cpu& c, uint32_t op) {
  uint32_t address = c.a[eaReg(op)] + static_cast<uint32_t>(static_cast<int16_t>(c.fetchExt()));
  uint32_t v = 0;
  for (int i = 0; i < S; ++i, address += 2) v = v << 8 | c.read<1>(address);
  uint32_t& d = c.d[regHi(op)];
  d = (d & ~kMask<S>) | v;
  c.prefetch();
}

void opLea(Cpu& c, uint32_t op) {
  uint32_t address = controlAddress(c, eaMode(op), eaReg(op));
  c.prefetch();
  c.a[regHi(op)] = address;
}

void opPea(Cpu& c, uint32_t op) {
  uint32_t address = controlAddress(c, eaMode(op), eaReg(op));
  c.push32(address);
  c.prefetch();
}

void opExg(Cpu& c, uint32_t op) {
  int x = regHi(op), y = eaReg(op);
  uint32_t* rx;
  uint32_t* ry;
  switch ((op >> 3) & 0x1F) {
    case 0x08: rx = &c.d[x], ry = &c.d[y]; break;
    case 0x09: rx = &c.a[x], ry = &c.a[y]; break;
    default: rx = &c.d[x], ry = &c.a[y]; break;
  }
  std::swap(*rx, *ry);
  c.idle(2);
  c.prefetch();
}

void opLink(Cpu& c, uint32_t op) {
  int reg = eaReg(op);
  uint32_t displacement = static_cast<uint32_t>(static_cast<int16_t>(c.fetchExt()));
  c.push32(c.a[reg]);  // LINK A7 stores A7 as it was before the push
  c.a[reg] = c.a[7];
  c.a[7] += displacement;
  c.prefetch();
}

void opUnlk(Cpu& c, uint32_t op) {
  int reg = eaReg(op);
  c.faultPcBias = 2;
  uint32_t v = c.read<4>(c.a[reg]);
  c.a[7] = c.a[reg] + 4;
  c.a[reg] = v;
  c.prefetch();
}

template <int S>
const std::array<Handler, 64>& opMoveByModes() {
  static constexpr std::array<Handler, 64> table = bitsTable<opMove<S>, 3>(std::make_index_sequence<64>());
  return table;
}

template void opMove<1>(Cpu&, uint32_t);
template void opMove<2>(Cpu&, uint32_t);
template void opMove<4>(Cpu&, uint32_t);
template const std::array<Handler, 64>& opMoveByModes<1>();
template const std::array<Handler, 64>& opMoveByModes<2>();
template const std::array<Handler, 64>& opMoveByModes<4>();
template void opMovea<2>(Cpu&, uint32_t);
template void opMovea<4>(Cpu&, uint32_t);
template void opMovemToMem<2>(Cpu&, uint32_t);
template void opMovemToMem<4>(Cpu&, uint32_t);
template void opMovemToReg<2>(Cpu&, uint32_t);
template void opMovemToReg<4>(Cpu&, uint32_t);
template void opMovepToMem<2>(Cpu&, uint32_t);
template void opMovepToMem<4>(Cpu&, uint32_t);
template void opMovepToReg<2>(Cpu&, uint32_t);
template void opMovepToReg<4>(Cpu&, uint32_t);

}  // namespace vesk::m68k
