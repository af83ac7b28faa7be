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

enum : uint8_t { kWriteMems, kMemory, kLoads, kEnd, kMain };
// A main operation's kind: kMain + shift + 4 * (B source + 5 * (X from the
// inputs + 2 * (TEMP written + 2 * EFREG written))).
enum : uint8_t { kBTemp, kBAcc, kBZero, kBMinusTemp, kBMinusAcc };
constexpr int kMainKinds = 160;
// The main kinds from this one on (less kMain) write EFREG.
constexpr int kEfregKinds = 80;

// The other operations' flags. A MEMS write whose slot is also the step's
// input:
constexpr uint8_t kMemsIsInput = 1;
// Memory:
constexpr uint8_t kNextAddress = 1, kRead = 2, kWrite = 4, kTable = 8, kNoFloat = 16, kUseAdrs = 32;
// Loads (kShift3: FRC and ADRS from the shifter's raw output):
constexpr uint8_t kLoadY = 1, kLoadFrc = 2, kLoadAdrs = 4, kShift3 = 8;

// The run's inputs: 0-31 MEMS, 32-47 MIXS, 48-49 EXTS, sign-extended as a
// step reads them, and in the last slot a MEMS value written in the step
// that reads it, which the step takes as it was read from memory.
constexpr int kMemvalInput = 50;

// The run's arrays; its registers are locals of the run loop.
struct Run {
  int32_t in[kMemvalInput + 1];
  int32_t ys[kYFrc + 3];
  int32_t efreg[16];  // the outputs' sums
};

// One main operation; what it adds to its effect output is added to `sum`.
template <int Kind>
[[gnu::always_inline]] inline void mainStep(Run& r, int32_t& acc, int32_t& shifted, int32_t& sum, int32_t* temps,
                                            const int32_t* tempsAtDec, uint32_t dec, const SCSPDSP_Op& op) {
  constexpr int shift = Kind & 3, source = Kind / 4 % 5;
  constexpr bool xFromInputs = Kind / 20 % 2, writeTemp = Kind / 40 % 2, writeEfreg = Kind >= kEfregKinds;
  int32_t temp = tempsAtDec[op.tra];
  int32_t b = source == kBZero ? 0 : (source == kBAcc || source == kBMinusAcc) ? acc : temp;
  if (source >= kBMinusTemp) b = static_cast<int32_t>(0u - static_cast<uint32_t>(b));
  int32_t x = xFromInputs ? r.in[op.input] : temp;
  int32_t y = r.ys[op.y];
  if constexpr (shift == 0) shifted = std::clamp(acc, -0x800000, 0x7FFFFF);
  else if constexpr (shift == 1) shifted = static_cast<int32_t>(std::clamp<int64_t>(int64_t{acc} * 2, -0x800000, 0x7FFFFF));
  else if constexpr (shift == 2) shifted = signExtend24(static_cast<int32_t>(static_cast<uint32_t>(acc) * 2));
  else shifted = signExtend24(acc);
  if (writeTemp) {
    const uint32_t t = (op.twa + dec) & 0x7F;
    temps[t] = temps[t + 128] = shifted;
  }
  // Summed in 32 bits: 128 steps cannot pass them, and the 16-bit result
  // wraps the same.
  if (writeEfreg) sum += shifted >> 8;
  int64_t product = static_cast<int64_t>(x) * y;
  acc = static_cast<int32_t>(static_cast<uint32_t>(b) + static_cast<uint32_t>(product >> 12));
}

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
  programWritten = true;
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
  programWritten = false;
  decodedLength = LastStep;
  endsEarly = false;
  int steps = LastStep;
  for (int i = 0; i < LastStep; ++i) {
    if (((MPRO[i * 4 + 1] >> 6) & 0x3F) > 0x31) {
      steps = i;
      endsEarly = true;
      break;
    }
  }
  // A memory read is kept only where its value reaches a later step's MEMS
  // write before another read replaces it; memory moves on odd steps only.
  bool readUsed[128];
  bool used = false;
  for (int i = steps - 1; i >= 0; --i) {
    const uint16_t* ipt = &MPRO[i * 4];
    readUsed[i] = used;
    if ((i & 1) && ((ipt[2] >> 13) & 1)) used = false;
    if ((ipt[1] >> 5) & 1) used = true;
  }
  SCSPDSP_Op* o = ops;
  for (int i = 0; i < steps; ++i) {
    const uint16_t* ipt = &MPRO[i * 4];
    auto bit = [](uint16_t word, int n) { return (word >> n) & 1; };
    auto flag = [](bool on, uint8_t f) { return static_cast<uint8_t>(on ? f : 0); };
    uint8_t ira = static_cast<uint8_t>((ipt[1] >> 6) & 0x3F);
    uint8_t mems = ipt[1] & 0x1F;
    bool writeMems = bit(ipt[1], 5);
    bool memsIsInput = writeMems && mems == ira;
    uint8_t input = memsIsInput ? kMemvalInput : ira;
    if (writeMems) *o++ = SCSPDSP_Op{kWriteMems, mems, 0, 0, 0, 0, {flag(memsIsInput, kMemsIsInput)}, 0};

    bool negate = bit(ipt[2], 2);
    int source = bit(ipt[2], 1) ? kBZero : bit(ipt[2], 0) ? (negate ? kBMinusAcc : kBAcc) : (negate ? kBMinusTemp : kBTemp);
    int shift = (ipt[2] >> 4) & 3;
    int ysel = (ipt[1] >> 13) & 3;
    SCSPDSP_Op main{};
    main.kind = static_cast<uint8_t>(
        kMain + shift + 4 * (source + 5 * (bit(ipt[1], 15) + 2 * (bit(ipt[0], 7) + 2 * bit(ipt[2], 12)))));
    main.input = input;
    main.tra = (ipt[0] >> 8) & 0x7F;
    main.twa = ipt[0] & 0x7F;
    main.y = static_cast<uint8_t>(ysel == 1 ? (ipt[3] >> 9) & 0x3F : ysel == 0 ? kYFrc : kYFrc + ysel - 1);
    main.efreg = static_cast<uint8_t>((ipt[2] >> 8) & 0xF);
    *o++ = main;

    bool read = (i & 1) && bit(ipt[2], 13) && readUsed[i];
    bool write = (i & 1) && bit(ipt[2], 14);
    if (read || write) {
      uint8_t f = flag(read, kRead) | flag(write, kWrite) | flag(bit(ipt[2], 15), kTable) |
                  flag(bit(ipt[3], 15), kNoFloat) | flag(bit(ipt[3], 1), kUseAdrs) | flag(bit(ipt[3], 0), kNextAddress);
      *o++ = SCSPDSP_Op{kMemory, 0, 0, 0, 0, 0, {f}, static_cast<uint8_t>((ipt[3] >> 2) & 0x1F)};
    }
    uint8_t loads = flag(bit(ipt[2], 3), kLoadY) | flag(bit(ipt[2], 6), kLoadFrc) | flag(bit(ipt[2], 7), kLoadAdrs);
    if (loads) *o++ = SCSPDSP_Op{kLoads, input, 0, 0, 0, 0, {static_cast<uint8_t>(loads | flag(shift == 3, kShift3))}, 0};
  }
  *o = SCSPDSP_Op{kEnd, 0, 0, 0, 0, 0, {0}, 0};
  // The runs of main operations of one kind (and one effect output, where
  // they add to one), counted from their ends.
  for (SCSPDSP_Op* m = o - 1; m >= ops; --m) {
    const bool onward = m[1].kind == m->kind && (m->kind - kMain < kEfregKinds || m[1].efreg == m->efreg);
    if (m->kind >= kMain) m->run = static_cast<uint8_t>(onward ? std::min(m[1].run + 1, 255) : 1);
  }
}

void SCSPDSP::Step() {
  if (Stopped) return;
  if (programWritten || decodedLength != LastStep) Decode();
  Run r;
  for (int i = 0; i < 32; ++i) r.in[i] = signExtend24(MEMS[i]);
  for (int i = 0; i < 16; ++i) r.in[32 + i] = signExtend24(MIXS[i] << 4);
  r.in[48] = EXTS[0] << 8;
  r.in[49] = EXTS[1] << 8;
  r.in[kMemvalInput] = 0;
  // Y as each step reads it, kept up to date as FRC and Y are loaded.
  // A coefficient's top 13 bits, already sign-extended by the shift.
  for (int c = 0; c < 64; ++c) r.ys[c] = COEF[c] >> 3;
  r.ys[kYFrc] = r.ys[kYFrc + 1] = r.ys[kYFrc + 2] = 0;
  std::memset(r.efreg, 0, sizeof r.efreg);
  int32_t acc = 0, shifted = 0, memval = 0;
  uint32_t adrs = 0;
  const uint32_t dec = DEC, ringMask = RBL - 1, ringBase = RBP * 8192;
  int32_t* temps = TEMP;
  const int32_t* tempsAtDec = TEMP + (dec & 0x7F);
  for (const SCSPDSP_Op* op = ops; op->kind != kEnd; ++op) {
    switch (op->kind) {
      case kWriteMems:
        MEMS[op->input] = memval;
        r.in[op->input] = signExtend24(memval);
        if (op->flags & kMemsIsInput) r.in[kMemvalInput] = memval;
        break;
      case kMemory: {
        const uint8_t f = op->flags;
        uint32_t a = MADRS[op->masa];
        if (!(f & kTable)) a += dec;
        if (f & kUseAdrs) a += adrs & 0xFFF;
        a += f & kNextAddress;
        a &= (f & kTable) ? 0xFFFF : ringMask;
        uint32_t address = ringBase + 2 * a;
        bool inside = SCSPRAM && address + 1 < SCSPRAM_LENGTH;
        if (f & kRead) {
          uint16_t word = inside ? static_cast<uint16_t>(SCSPRAM[address] << 8 | SCSPRAM[address + 1]) : 0;
          memval = (f & kNoFloat) ? static_cast<int32_t>(word) << 8 : scsp_unpack(word);
        }
        if ((f & kWrite) && inside) {
          uint16_t word = (f & kNoFloat) ? static_cast<uint16_t>(shifted >> 8) : scsp_pack(shifted);
          SCSPRAM[address] = static_cast<uint8_t>(word >> 8);
          SCSPRAM[address + 1] = static_cast<uint8_t>(word & 0xFF);
        }
        break;
      }
      case kLoads: {
        // Y, FRC and ADRS are read only earlier in a step, so they load last.
        const uint8_t f = op->flags;
        int32_t inputs = r.in[op->input];
        if (f & kLoadY) {
          r.ys[kYFrc + 1] = signExtend13(inputs >> 11);
          r.ys[kYFrc + 2] = (inputs >> 4) & 0xFFF;
        }
        if (f & kLoadFrc) r.ys[kYFrc] = signExtend13((f & kShift3) ? (shifted & 0xFFF) : (shifted >> 11));
        if (f & kLoadAdrs) {
          adrs = (f & kShift3) ? static_cast<uint32_t>(shifted) >> 12 : static_cast<uint32_t>(inputs >> 16);
        }
        break;
      }
// A run of main operations of one kind goes on without a dispatch, what it
// adds to its effect output summed in a register.
#define VESK_DSP_MAIN(k)                                                                \
  case kMain + (k): {                                                                   \
    int32_t sum = 0;                                                                    \
    int32_t& output = r.efreg[op->efreg];                                               \
    _Pragma("GCC unroll 2") for (const SCSPDSP_Op* end = op + op->run; op != end; ++op) \
      mainStep<k>(r, acc, shifted, sum, temps, tempsAtDec, dec, *op);                   \
    --op;  /* on the run's last operation, for the loop's step */                       \
    output += sum;                                                                      \
    break;                                                                              \
  }
#define VESK_DSP_MAIN4(k) VESK_DSP_MAIN(k) VESK_DSP_MAIN(k + 1) VESK_DSP_MAIN(k + 2) VESK_DSP_MAIN(k + 3)
#define VESK_DSP_MAIN16(k) VESK_DSP_MAIN4(k) VESK_DSP_MAIN4(k + 4) VESK_DSP_MAIN4(k + 8) VESK_DSP_MAIN4(k + 12)
      VESK_DSP_MAIN16(0) VESK_DSP_MAIN16(16) VESK_DSP_MAIN16(32) VESK_DSP_MAIN16(48) VESK_DSP_MAIN16(64)
      VESK_DSP_MAIN16(80) VESK_DSP_MAIN16(96) VESK_DSP_MAIN16(112) VESK_DSP_MAIN16(128) VESK_DSP_MAIN16(144)
      static_assert(144 + 16 == kMainKinds);
#undef VESK_DSP_MAIN16
#undef VESK_DSP_MAIN4
#undef VESK_DSP_MAIN
      default:
        __builtin_unreachable();
    }
  }
  for (int i = 0; i < 16; ++i) EFREG[i] = static_cast<int16_t>(r.efreg[i]);
  if (endsEarly) return;  // the rest of this frame's run is skipped
  --DEC;
  std::memset(MIXS, 0, sizeof MIXS);
}

}  // namespace vesk::audio
