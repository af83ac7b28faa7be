// The effect processor: one run of its microprogram per frame.

#include "audio/scsp_dsp.h"

#include <algorithm>
#include <cstring>

namespace vesk::audio {

namespace {

int32_t signExtend24(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 8) >> 8; }
int32_t signExtend13(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 19) >> 19; }

// The Y values a step picks from: the 64 coefficients, then FRC, then the
// two views of Y.
constexpr int kYFrc = 64;

// By a word's sign and exponent (its top 5 bits): the value's bits above the
// mantissa, sign-extended from bit 23 (the sign, and below it the hidden
// bit: the sign's opposite unless the exponent is 12 or more), and the shift.
struct Unpack {
  int32_t high[32];
  uint8_t shift[32];
};
constexpr Unpack kUnpack = [] {
  Unpack u{};
  for (int i = 0; i < 32; ++i) {
    int sign = i >> 4, exponent = i & 0xF;
    int b = exponent >= 12 ? sign : sign ^ 1;
    u.high[i] = static_cast<int32_t>(static_cast<uint32_t>(sign << 23 | b << 22) << 8) >> 8;
    u.shift[i] = static_cast<uint8_t>(std::min(exponent, 11));
  }
  return u;
}();

}  // namespace

int32_t scsp_unpack(uint16_t word) {
  int top = word >> 11;
  return (kUnpack.high[top] | (word & 0x7FF) << 11) >> kUnpack.shift[top];
}

uint16_t scsp_pack(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  int sign = (v >> 23) & 1;
  uint32_t change = (v ^ (v << 1)) & 0xFFFFFF;
  // The exponent is the number of leading bits equal to the sign, at most 12.
  int exponent = change ? std::min(__builtin_clz(change << 8), 12) : 12;
  uint32_t mantissa = ((v << std::min(exponent, 11)) >> 11) & 0x7FF;
  return static_cast<uint16_t>(sign << 15 | exponent << 11 | mantissa);
}

void SCSPDSP::Init() {
  uint8_t* ram = SCSPRAM;
  uint32_t length = SCSPRAM_LENGTH;
  *this = SCSPDSP{};
  SCSPRAM = ram;
  SCSPRAM_LENGTH = length;
  RBL = 0x2000;
  Stopped = true;
}

void SCSPDSP::Start() {
  Stopped = false;
  LastStep = 0;
  for (int i = 127; i >= 0; --i) {
    const uint16_t* s = &MPRO[i * 4];
    if (s[0] | s[1] | s[2] | s[3]) {
      LastStep = i + 1;
      break;
    }
  }
}

void SCSPDSP::Decode() {
  std::memcpy(decodedFrom, MPRO, sizeof MPRO);
  decodedLength = LastStep;
  steps = LastStep;
  endsEarly = false;
  for (int i = 0; i < LastStep; ++i) {
    const uint16_t* ipt = &MPRO[i * 4];
    SCSPDSP_Step& d = step[i];
    uint32_t IRA = (ipt[1] >> 6) & 0x3F;
    if (IRA > 0x31) {
      steps = i;
      endsEarly = true;
      break;
    }
    d.input = static_cast<uint8_t>(IRA);
    d.mems = ipt[1] & 0x1F;
    d.writeMems = (ipt[1] >> 5) & 1;
    d.memsIsInput = d.writeMems && d.mems == IRA;
    d.tra = (ipt[0] >> 8) & 0x7F;
    d.twa = ipt[0] & 0x7F;
    d.writeTemp = (ipt[0] >> 7) & 1;
    d.b = ((ipt[2] >> 1) & 1) ? 2 : (ipt[2] & 1);
    d.negateB = (ipt[2] >> 2) & 1;
    d.xFromInputs = (ipt[1] >> 15) & 1;
    int ysel = (ipt[1] >> 13) & 3;
    d.y = static_cast<uint8_t>(ysel == 1 ? (ipt[3] >> 9) & 0x3F : ysel == 0 ? kYFrc : kYFrc + ysel - 1);
    d.shift = (ipt[2] >> 4) & 3;
    d.loadY = (ipt[2] >> 3) & 1;
    d.loadFrc = (ipt[2] >> 6) & 1;
    d.loadAdrs = (ipt[2] >> 7) & 1;
    d.late = d.loadY || d.loadFrc || d.loadAdrs;
    // Memory moves on odd steps; an even step's address goes nowhere.
    d.read = (i & 1) && ((ipt[2] >> 13) & 1);
    d.write = (i & 1) && ((ipt[2] >> 14) & 1);
    d.table = (ipt[2] >> 15) & 1;
    d.noFloat = (ipt[3] >> 15) & 1;
    d.useAdrs = (ipt[3] >> 1) & 1;
    d.nextAddress = ipt[3] & 1;
    d.masa = (ipt[3] >> 2) & 0x1F;
    d.writeEfreg = (ipt[2] >> 12) & 1;
    d.efreg = (ipt[2] >> 8) & 0xF;
  }
}

void SCSPDSP::Step() {
  if (Stopped) return;
  if (decodedLength != LastStep || std::memcmp(decodedFrom, MPRO, sizeof MPRO) != 0) Decode();
  std::memset(EFREG, 0, sizeof EFREG);
  // The inputs as one array: MEMS (written back at the end), the sends
  // and the external inputs at their scale.
  int32_t in[50];
  std::memcpy(in, MEMS, sizeof MEMS);
  for (int i = 0; i < 16; ++i) in[32 + i] = MIXS[i] << 4;
  in[48] = EXTS[0] << 8;
  in[49] = EXTS[1] << 8;
  int32_t ACC = 0, SHIFTED = 0, B = 0, MEMVAL = 0;
  uint32_t ADRS_REG = 0;
  const uint32_t ringMask = RBL - 1, ringBase = RBP * 8192;
  // Y as each step reads it, kept up to date as FRC and Y are loaded.
  int32_t ys[kYFrc + 3];
  for (int c = 0; c < 64; ++c) ys[c] = signExtend13(COEF[c] >> 3);
  ys[kYFrc] = ys[kYFrc + 1] = ys[kYFrc + 2] = 0;
  for (int i = 0; i < steps; ++i) {
    const SCSPDSP_Step& d = step[i];
    int32_t INPUTS = signExtend24(in[d.input]);
    if (d.writeMems) {
      in[d.mems] = MEMVAL;
      if (d.memsIsInput) INPUTS = MEMVAL;
    }

    int32_t temp = TEMP[(d.tra + DEC) & 0x7F];
    B = d.b == 2 ? 0 : d.b ? ACC : temp;
    if (d.negateB) B = static_cast<int32_t>(0u - static_cast<uint32_t>(B));
    int32_t X = d.xFromInputs ? INPUTS : temp;

    int32_t Y = ys[d.y];

    switch (d.shift) {
      case 0: SHIFTED = std::clamp(ACC, -0x800000, 0x7FFFFF); break;
      case 1: SHIFTED = static_cast<int32_t>(std::clamp<int64_t>(int64_t{ACC} * 2, -0x800000, 0x7FFFFF)); break;
      case 2: SHIFTED = signExtend24(static_cast<int32_t>(static_cast<uint32_t>(ACC) * 2)); break;
      default: SHIFTED = signExtend24(ACC); break;
    }

    if (d.writeTemp) TEMP[(d.twa + DEC) & 0x7F] = SHIFTED;

    if (d.read || d.write) {
      uint32_t A = MADRS[d.masa];
      if (!d.table) A += DEC;
      if (d.useAdrs) A += ADRS_REG & 0xFFF;
      if (d.nextAddress) A += 1;
      A &= d.table ? 0xFFFF : ringMask;
      uint32_t address = ringBase + 2 * A;
      bool inside = SCSPRAM && address + 1 < SCSPRAM_LENGTH;
      if (d.read) {
        uint16_t word = inside ? static_cast<uint16_t>(SCSPRAM[address] << 8 | SCSPRAM[address + 1]) : 0;
        MEMVAL = d.noFloat ? static_cast<int32_t>(word) << 8 : scsp_unpack(word);
      }
      if (d.write && inside) {
        uint16_t word = d.noFloat ? static_cast<uint16_t>(SHIFTED >> 8) : scsp_pack(SHIFTED);
        SCSPRAM[address] = static_cast<uint8_t>(word >> 8);
        SCSPRAM[address + 1] = static_cast<uint8_t>(word & 0xFF);
      }
    }

    // Y, FRC and ADRS are read only earlier in a step, so their loads can
    // come last.
    if (d.late) {
      if (d.loadY) {
        ys[kYFrc + 1] = signExtend13(INPUTS >> 11);
        ys[kYFrc + 2] = (INPUTS >> 4) & 0xFFF;
      }
      if (d.loadFrc) ys[kYFrc] = signExtend13(d.shift == 3 ? (SHIFTED & 0xFFF) : (SHIFTED >> 11));
      if (d.loadAdrs) ADRS_REG = d.shift == 3 ? static_cast<uint32_t>(SHIFTED) >> 12 : static_cast<uint32_t>(INPUTS >> 16);
    }

    if (d.writeEfreg) EFREG[d.efreg] = static_cast<int16_t>(EFREG[d.efreg] + (SHIFTED >> 8));

    int64_t product = static_cast<int64_t>(X) * Y;
    ACC = static_cast<int32_t>(static_cast<uint32_t>(B) + static_cast<uint32_t>(product >> 12));
  }
  std::memcpy(MEMS, in, sizeof MEMS);
  if (endsEarly) return;  // the rest of this frame's run is skipped
  --DEC;
  std::memset(MIXS, 0, sizeof MIXS);
}

}  // namespace vesk::audio
