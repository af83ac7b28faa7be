// The effect processor: one run of its microprogram per frame.

#include "audio/scsp_dsp.h"

#include <algorithm>
#include <cstring>

namespace vesk::audio {

namespace {

int32_t signExtend24(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 8) >> 8; }
int32_t signExtend13(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 19) >> 19; }

}  // namespace

int32_t scsp_unpack(uint16_t word) {
  int sign = (word >> 15) & 1;
  int exponent = (word >> 11) & 0xF;
  int32_t mantissa = word & 0x7FF;
  int b = exponent >= 12 ? sign : sign ^ 1;
  int32_t v = sign << 23 | b << 22 | mantissa << 11;
  return signExtend24(v) >> std::min(exponent, 11);
}

uint16_t scsp_pack(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  int sign = (v >> 23) & 1;
  uint32_t change = (v ^ (v << 1)) & 0xFFFFFF;
  int exponent = 0;
  while (exponent < 12 && !(change & (0x800000u >> exponent))) ++exponent;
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

// The sends wrap as the chip's adder does: a program that stops early keeps
// adding on top of earlier frames' sends.
void SCSPDSP::SetSample(int32_t sample, int select, int) {
  int32_t& m = MIXS[select & 15];
  m = static_cast<int32_t>(static_cast<uint32_t>(m) + static_cast<uint32_t>(sample));
}

void SCSPDSP::Step() {
  if (Stopped) return;
  std::memset(EFREG, 0, sizeof EFREG);
  int32_t ACC = 0, SHIFTED = 0, X = 0, Y = 0, B = 0, INPUTS = 0, MEMVAL = 0;
  int32_t FRC_REG = 0, Y_REG = 0;
  uint32_t ADRS_REG = 0;
  for (int step = 0; step < LastStep; ++step) {
    const uint16_t* ipt = &MPRO[step * 4];
    uint32_t TRA = (ipt[0] >> 8) & 0x7F, TWT = (ipt[0] >> 7) & 1, TWA = ipt[0] & 0x7F;
    uint32_t XSEL = (ipt[1] >> 15) & 1, YSEL = (ipt[1] >> 13) & 3, IRA = (ipt[1] >> 6) & 0x3F;
    uint32_t IWT = (ipt[1] >> 5) & 1, IWA = ipt[1] & 0x1F;
    uint32_t TABLE = (ipt[2] >> 15) & 1, MWT = (ipt[2] >> 14) & 1, MRD = (ipt[2] >> 13) & 1;
    uint32_t EWT = (ipt[2] >> 12) & 1, EWA = (ipt[2] >> 8) & 0xF, ADRL = (ipt[2] >> 7) & 1;
    uint32_t FRCL = (ipt[2] >> 6) & 1, SHIFT = (ipt[2] >> 4) & 3, YRL = (ipt[2] >> 3) & 1;
    uint32_t NEGB = (ipt[2] >> 2) & 1, ZERO = (ipt[2] >> 1) & 1, BSEL = ipt[2] & 1;
    uint32_t NOFL = (ipt[3] >> 15) & 1, COEFI = (ipt[3] >> 9) & 0x3F, MASA = (ipt[3] >> 2) & 0x1F;
    uint32_t ADREB = (ipt[3] >> 1) & 1, NXADR = ipt[3] & 1;

    if (IRA <= 0x1F) INPUTS = MEMS[IRA];
    else if (IRA <= 0x2F) INPUTS = MIXS[IRA - 0x20] << 4;
    else if (IRA <= 0x31) INPUTS = EXTS[IRA - 0x30] << 8;
    else return;  // the rest of this frame's run is skipped
    INPUTS = signExtend24(INPUTS);

    if (IWT) {
      MEMS[IWA] = MEMVAL;
      if (IWA == IRA) INPUTS = MEMVAL;
    }

    int32_t temp = TEMP[(TRA + DEC) & 0x7F];
    if (ZERO) B = 0;
    else B = BSEL ? ACC : temp;
    if (NEGB) B = static_cast<int32_t>(0u - static_cast<uint32_t>(B));

    X = XSEL ? INPUTS : temp;

    switch (YSEL) {
      case 0: Y = FRC_REG; break;
      case 1: Y = COEF[COEFI] >> 3; break;
      case 2: Y = Y_REG >> 11; break;
      default: Y = (Y_REG >> 4) & 0xFFF; break;
    }
    Y = signExtend13(Y);
    if (YRL) Y_REG = INPUTS;

    switch (SHIFT) {
      case 0: SHIFTED = std::clamp(ACC, -0x800000, 0x7FFFFF); break;
      case 1: SHIFTED = static_cast<int32_t>(std::clamp<int64_t>(int64_t{ACC} * 2, -0x800000, 0x7FFFFF)); break;
      case 2: SHIFTED = signExtend24(static_cast<int32_t>(static_cast<uint32_t>(ACC) * 2)); break;
      default: SHIFTED = signExtend24(ACC); break;
    }

    if (TWT) TEMP[(TWA + DEC) & 0x7F] = SHIFTED;

    if (FRCL) FRC_REG = SHIFT == 3 ? (SHIFTED & 0xFFF) : (SHIFTED >> 11);

    if (MRD || MWT) {
      uint32_t A = MADRS[MASA];
      if (!TABLE) A += DEC;
      if (ADREB) A += ADRS_REG & 0xFFF;
      if (NXADR) A += 1;
      A &= TABLE ? 0xFFFF : RBL - 1;
      uint32_t address = RBP * 8192 + 2 * A;
      bool inside = SCSPRAM && address + 1 < SCSPRAM_LENGTH;
      if (step & 1) {
        if (MRD) {
          uint16_t word = inside ? static_cast<uint16_t>(SCSPRAM[address] << 8 | SCSPRAM[address + 1]) : 0;
          MEMVAL = NOFL ? static_cast<int32_t>(word) << 8 : scsp_unpack(word);
        }
        if (MWT && inside) {
          uint16_t word = NOFL ? static_cast<uint16_t>(SHIFTED >> 8) : scsp_pack(SHIFTED);
          SCSPRAM[address] = static_cast<uint8_t>(word >> 8);
          SCSPRAM[address + 1] = static_cast<uint8_t>(word & 0xFF);
        }
      }
    }

    if (ADRL) ADRS_REG = SHIFT == 3 ? static_cast<uint32_t>(SHIFTED) >> 12 : static_cast<uint32_t>(INPUTS >> 16);

    if (EWT) EFREG[EWA] = static_cast<int16_t>(EFREG[EWA] + (SHIFTED >> 8));

    int64_t product = static_cast<int64_t>(X) * Y;
    ACC = static_cast<int32_t>(static_cast<uint32_t>(B) + static_cast<uint32_t>(product >> 12));
  }
  --DEC;
  std::memset(MIXS, 0, sizeof MIXS);
}

}  // namespace vesk::audio
