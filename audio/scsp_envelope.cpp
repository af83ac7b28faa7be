// The slots' envelope generator (attack, two decays, release) and their two
// LFOs (pitch and amplitude), with the tables they step through.

#include <algorithm>
#include <cmath>

#include "audio/scsp.h"

namespace vesk::audio {

namespace {

// Times in ms to cross the whole range at each effective rate.
const double kARTimes[64] = {
    100000, 100000, 8100, 6900, 6000, 4800, 4000, 3400, 3000, 2400, 2000, 1700, 1500, 1200, 1000, 860,
    760,    600,    500,  430,  380,  300,  250,  220,  190,  150,  130,  110,  95,   76,   63,   55,
    47,     38,     31,   27,   24,   19,   15,   13,   12,   9.4,  7.9,  6.8,  6.0,  4.7,  3.8,  3.4,
    3.0,    2.4,    2.0,  1.8,  1.6,  1.3,  1.1,  0.93, 0.85, 0.65, 0.53, 0.44, 0.40, 0.35, 0,    0};
// No entry is 0, unlike the attack times, so EG_Init divides by these without a check.
const double kDRTimes[64] = {
    100000, 100000, 118200, 101300, 88600, 70900, 59100, 50700, 44300, 35500, 29600, 25300, 22200,
    17700,  14800,  12700,  11100,  8900,  7400,  6300,  5500,  4400,  3700,  3200,  2800,  2200,
    1800,   1600,   1400,   1100,   920,   790,   690,   550,   460,   390,   340,   270,   230,
    200,    170,    140,    110,    98,    85,    68,    57,    49,    43,    34,    28,    25,
    22,     18,     14,     12,     11,    8.5,   7.1,   6.1,   5.4,   4.3,   3.6,   3.1};
const float kLFOFreq[32] = {0.17f, 0.19f, 0.23f, 0.27f, 0.34f, 0.39f, 0.45f, 0.55f, 0.68f, 0.78f, 0.92f,
                            1.1f,  1.39f, 1.6f,  1.87f, 2.27f, 2.87f, 3.31f, 3.92f, 4.79f, 6.15f, 7.18f,
                            8.6f,  10.8f, 14.4f, 17.2f, 21.5f, 28.7f, 43.1f, 57.4f, 86.1f, 172.3f};
// Peak pitch swing in cents and deepest attenuation in dB, both indexed by the slot's depth
// setting.
const float kPitchCents[8] = {0.0f, 7.0f, 13.5f, 27.0f, 55.0f, 112.0f, 230.0f, 494.0f};
const float kAmpDb[8] = {0.0f, -0.4f, -0.8f, -1.5f, -3.0f, -6.0f, -12.0f, -24.0f};

// Volume is 10.16 fixed point, so full is 1023 << 16. kInstant exceeds it, so adding it once
// completes an attack from any starting volume of 0 or more.
constexpr int32_t kFull = 0x3FF0000;
constexpr int32_t kInstant = 0x4000000;

// The key scaling of the accurate model: 0 when KRS is 15.
int keyRate(const SCSP_SLOT& s) { return s.KRS() == 15 ? 0 : std::clamp(s.KRS() + s.OCT(), 0, 15); }

// Even entries only: rate 10 with scaling 3 reads entry 26. Rate 0 never moves, whatever the key
// scaling.
int accurateStep(const int* table, int rate, int kr) { return rate == 0 ? 0 : table[2 * std::min(rate + kr, 31)]; }

}  // namespace

void scsp_device::EG_Init() {
  for (int i = 0; i < 0x400; ++i) {
    // Each volume step is 3/32 dB: entry 1023 is 4096 (unity) and entry 0, near -96 dB, truncates
    // to 0.
    float db = static_cast<float>(3 * i - 3069) / 32.0f / 20.0f;
    EG_TABLE[i] = static_cast<int>(4096.0f * scsp_pow(10.0f, db));
  }
  ARTABLE[0] = ARTABLE[1] = DRTABLE[0] = DRTABLE[1] = 0;
  for (int r = 2; r < 64; ++r) {
    // 1023 levels over the time in frames at 44100 Hz, in 16.16: 1000 ms gives 1520 a frame. A
    // time of 0 must not reach the division.
    ARTABLE[r] = kARTimes[r] == 0 ? kInstant : static_cast<int>(1023000.0 / (kARTimes[r] * 44100.0) * 65536.0);
    DRTABLE[r] = static_cast<int>(1023000.0 / (kDRTimes[r] * 44100.0) * 65536.0);
  }
}

// The clamp is needed because a negative octave can make base negative and high rates can pass
// entry 63.
int scsp_device::Get_AR(int base, int R) const { return ARTABLE[std::clamp(base + 2 * R, 0, 63)]; }
int scsp_device::Get_DR(int base, int R) const { return DRTABLE[std::clamp(base + 2 * R, 0, 63)]; }

void scsp_device::Compute_EG(SCSP_SLOT& s) {
  s.EG.volume = 0x17F0000;
  if (vesk_scsp_fix & 4) {
    int kr = keyRate(s);
    s.EG.AR = accurateStep(ARTABLE, s.AR(), kr);
    s.EG.D1R = accurateStep(DRTABLE, s.D1R(), kr);
    s.EG.D2R = accurateStep(DRTABLE, s.D2R(), kr);
    s.EG.RR = accurateStep(DRTABLE, s.RR(), kr);
  } else {
    int base = s.KRS() == 15 ? 0 : 2 * s.KRS() + s.OCT() + ((s.udata[8] >> 9) & 1);
    s.EG.AR = Get_AR(base, s.AR());
    s.EG.D1R = Get_DR(base, s.D1R());
    s.EG.D2R = Get_DR(base, s.D2R());
    s.EG.RR = Get_DR(base, s.RR());
  }
  // Inverting the five bits makes the level grow with loudness, as volume does: 0 becomes 31.
  s.EG.DL = s.DL() ^ 0x1F;
  s.EG.EGHOLD = s.EGHOLD();
}

void scsp_device::KeyOnEG(SCSP_SLOT& s) {
  s.EG.volume = 0x17F0000;
  s.EG.state = SCSP_ATTACK;
  // 640 is the attenuation matching the starting volume: 0x3FF - 640 = 0x17F. From an effective
  // rate of 32 the attack starts already at full volume.
  vesk_att[s.slot] = s.AR() + keyRate(s) >= 32 ? 0 : 640;
  if (vesk_scsp_fix & 2) s.EG.volume = (0x3FF - vesk_att[s.slot]) << 16;
}

void scsp_device::ReleaseRate(SCSP_SLOT& s) {
  s.EG.RR = (vesk_scsp_fix & 4) ? accurateStep(DRTABLE, s.RR(), keyRate(s)) : DRTABLE[2 * s.RR()];
  s.EG.DL = s.DL() ^ 0x1F;
}

int scsp_device::EG_Attack(SCSP_SLOT& s) {
  SCSP_EG_t& eg = s.EG;
  if (!(vesk_scsp_fix & 2)) {
    eg.volume += eg.AR;
  } else {
    int& att = vesk_att[s.slot];
    int r = s.AR() + keyRate(s);
    int R = std::min(r, 31);
    // The vesk_sc test also guards the count of trailing zeros below, which is undefined for 0.
    if (s.AR() != 0 && att > 0 && vesk_sc != 0) {
      int n = 1 + __builtin_ctz(vesk_sc);
      int h = std::max(24 - r, 0) >> 1;
      bool steps;
      // Steps are picked by the counter's lowest set bit. Rate 20 (h = 2) moves on 1 count in 8
      // and rate 22 on 1 in 4; odd rate 21 combines 1 in 8 and 1 in 16 less frequent matches, 3 in
      // 16 overall. From rate 24 each even count moves.
      if ((R & 1) && r < 24) steps = n == h + 2 || n == h + 3;
      else if (24 - r >= 2) steps = n == h + 1;
      else steps = (vesk_sc & 1) == 0;
      if (steps) {
        int c = std::clamp(R, 24, 30);
        int shift = ((32 - c) >> 1) + ((c & 1) ? static_cast<int>((vesk_sc >> (h + 1)) & 1) : 0);
        // The fall is proportional, so the attack is exponential: at shift 4, 640 becomes 640 - 40
        // - 1 = 599. The extra 1 lets it reach 0 once the shifted part vanishes.
        att = std::max(att - (att >> shift) - 1, 0);
      }
    }
    eg.volume = kFull - (att << 16);
  }
  if (eg.volume >= kFull) {
    eg.volume = kFull;
    // With LPSLNK set the slot stays in attack at full volume until UpdateSlotAs sees it reach the
    // loop start.
    if (!s.LPSLNK()) eg.state = eg.D1R >= kInstant ? SCSP_DECAY2 : SCSP_DECAY1;
  }
  // Holding reports full level while the real volume still rises underneath, so the state change
  // above keeps its timing.
  if (eg.EGHOLD) return 0xFFC;
  return (eg.volume >> 14) & ~3;
}

void scsp_device::LFO_Init() {
  for (int k = 0; k < 256; ++k) {
    // Advances the same generator that UpdateSlotAs draws noise samples from; one byte fills both
    // noise waves.
    random_ = random_ * 1103515245u + 12345u;
    int a = static_cast<int>((random_ >> 8) & 0xFF);
    PLFO_SAW[k] = k < 128 ? k : k - 256;
    PLFO_SQR[k] = k < 128 ? 127 : -128;
    PLFO_TRI[k] = k < 64 ? 2 * k : k < 128 ? 255 - 2 * k : k < 192 ? 256 - 2 * k : 2 * k - 511;
    PLFO_NOI[k] = 128 - a;
    ALFO_SAW[k] = 255 - k;
    ALFO_SQR[k] = k < 128 ? 255 : 0;
    ALFO_TRI[k] = k < 128 ? 255 - 2 * k : 2 * k - 256;
    ALFO_NOI[k] = a;
  }
  for (int s = 0; s < 8; ++s) {
    for (int k = 0; k < 256; ++k) {
      float cents = static_cast<float>(k - 128) / 128.0f * kPitchCents[s] / 1200.0f;
      // 256 is unity, at k = 128 where the wave is 0. Depth 7 at k = 0 is -494 cents, giving 192.
      PSCALES[s][k] = static_cast<int>(256.0f * scsp_pow(2.0f, cents));
      float db = static_cast<float>(k) / 256.0f * kAmpDb[s] / 20.0f;
      ASCALES[s][k] = static_cast<int>(256.0f * scsp_pow(10.0f, db));
    }
  }
}

void scsp_device::Compute_LFO(SCSP_SLOT& s) {
  static constexpr int kWaves = 4;
  const int* pitch[kWaves] = {PLFO_SAW, PLFO_SQR, PLFO_TRI, PLFO_NOI};
  const int* amp[kWaves] = {ALFO_SAW, ALFO_SQR, ALFO_TRI, ALFO_NOI};
  // Phase has 8 bits of table index over 8 of fraction: 172.3 Hz gives 256, one entry a frame.
  int step = static_cast<int>(kLFOFreq[s.LFOF()] * 256.0f / 44100.0f * 256.0f);
  // At depth 0 the old table and scale stay in place, which UpdateSlotAs does not read then. Phase
  // is not reset, so a key-on continues the wave.
  if (s.PLFOS()) {
    s.PLFO.phase_step = step;
    s.PLFO.table = pitch[s.PLFOWS()];
    s.PLFO.scale = PSCALES[s.PLFOS()];
  }
  if (s.ALFOS()) {
    s.ALFO.phase_step = step;
    s.ALFO.table = amp[s.ALFOWS()];
    s.ALFO.scale = ASCALES[s.ALFOS()];
  }
}

int scsp_device::PLFO_Step(SCSP_LFO_t& lfo) {
  lfo.phase = static_cast<uint16_t>(lfo.phase + lfo.phase_step);
  int p = lfo.table[lfo.phase >> 8];
  // Times 16 turns unity 256 into 4096, which the caller's shift by 12 removes.
  return lfo.scale[std::min(p + 128, 255)] * 16;  // the noise wave's 128 reads the last entry
}

int scsp_device::ALFO_Step(SCSP_LFO_t& lfo) {
  lfo.phase = static_cast<uint16_t>(lfo.phase + lfo.phase_step);
  return lfo.scale[lfo.table[lfo.phase >> 8]] * 16;
}

}  // namespace vesk::audio
