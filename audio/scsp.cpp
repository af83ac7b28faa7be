// The sound chip's core: start-up, the register map and its access paths,
// the pan and level tables, and the master loop that mixes the slots and
// the effect processor into one stereo frame.

#include "audio/scsp.h"

#include <algorithm>
#include <cmath>

namespace vesk::audio {

uint32_t vesk_sc = 0;
int vesk_att[32] = {};
bool vesk_stack_cpu[64] = {};

float scsp_pow(float base, float exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

scsp_device::scsp_device(const machine_config&, const char*, device_t*, uint32_t clock) : device_t(clock) {}

void scsp_device::device_start() {
  // A chip that starts counts its frames from 0 with clear slot levels, so
  // a chip started after another in this process sounds as the first did.
  vesk_sc = 0;
  std::fill(std::begin(vesk_att), std::end(vesk_att), 0);
  std::fill(std::begin(vesk_stack_cpu), std::end(vesk_stack_cpu), false);
  DSP.Init();
  DSP.SCSPRAM = rom_;
  DSP.SCSPRAM_LENGTH = rom_size_;
  IrqTimA = IrqTimBC = IrqMidi = 0;
  MidiR = MidiW = MidiOutR = MidiOutW = 0;
  timer[0] = timer_alloc(&scsp_device::timerA_cb, "scsp_device::timerA_cb", this);
  timer[1] = timer_alloc(&scsp_device::timerB_cb, "scsp_device::timerB_cb", this);
  timer[2] = timer_alloc(&scsp_device::timerC_cb, "scsp_device::timerC_cb", this);
  EG_Init();  // level table, attack and decay tables
  PanInit();
  for (int i = 0; i < 32; ++i) {
    Slots[i].slot = i;
    Slots[i].active = false;
    Slots[i].EG.state = SCSP_RELEASE;
    SlotSettings(Slots[i]);
  }
  LFO_Init();
  scipd() = 0;
  TimCnt[0] = TimCnt[1] = TimCnt[2] = 0xFFFF;
}

void scsp_device::device_post_load() {
  for (SCSP_SLOT& s : Slots) {
    Compute_LFO(s);
    SlotSettings(s);
  }
  float g = static_cast<float>(static_cast<double>(udata[0] & 0xF) / 15.0);
  gain_[0] = gain_[1] = g;
}

// Level, pan and send gains of every (SDL, PAN, TL) combination, in fixed
// point with 4096 as unity (times 4).
void scsp_device::PanInit() {
  static const float kTlDb[8] = {0.4f, 0.8f, 1.5f, 3.0f, 6.0f, 12.0f, 24.0f, 48.0f};
  static const float kPanDb[4] = {3.0f, 6.0f, 12.0f, 24.0f};
  static const float kSdlDb[8] = {-1000000.0f, -36.0f, -30.0f, -24.0f, -18.0f, -12.0f, -6.0f, 0.0f};
  for (int i = 0; i < 0x10000; ++i) {
    int tl = i & 0xFF, pan = (i >> 8) & 0x1F, sdl = (i >> 13) & 7;
    float a = 0.0f;
    for (int b = 0; b < 8; ++b) if (tl & (1 << b)) a += kTlDb[b];
    float level = scsp_pow(10.0f, -a / 20.0f);
    float p = 0.0f;
    for (int b = 0; b < 4; ++b) if (pan & (1 << b)) p += kPanDb[b];
    float panGain = (pan & 0xF) == 0xF ? 0.0f : scsp_pow(10.0f, -p / 20.0f);
    float left = (pan & 0x10) ? 1.0f : panGain;
    float right = (pan & 0x10) ? panGain : 1.0f;
    float send = sdl == 0 ? 0.0f : scsp_pow(10.0f, kSdlDb[sdl] / 20.0f);
    LPANTABLE[i] = static_cast<int>(4.0f * left * level * send * 4096.0f);
    RPANTABLE[i] = static_cast<int>(4.0f * right * level * send * 4096.0f);
  }
}

uint16_t scsp_device::read(uint32_t offset) { return r16(offset * 2); }

void scsp_device::write(uint32_t offset, uint16_t data, uint16_t mask) {
  uint16_t old = r16(offset * 2);  // with the read's own reactions
  w16(offset * 2, static_cast<uint16_t>((data & mask) | (old & ~mask)));
}

uint16_t scsp_device::r16(uint32_t address) {
  address &= 0xFFE;
  auto half = [&](int32_t v) { return static_cast<uint16_t>((address & 2) ? v & 0xFFFF : (v >> 16) & 0xFFFF); };
  if (address < 0x400) return Slots[address >> 5].udata[(address & 0x1F) >> 1];
  if (address < 0x430) {
    UpdateRegR(address & 0x3F);
    return udata[(address - 0x400) >> 1];
  }
  if (address < 0x600) return 0;
  if (address < 0x700) return static_cast<uint16_t>(RINGBUF[(address - 0x600) >> 1]);
  if (address < 0x780) return static_cast<uint16_t>(DSP.COEF[(address - 0x700) >> 1]);
  if (address < 0x800) return DSP.MADRS[((address - 0x780) >> 1) & 31];
  if (address < 0xC00) return DSP.MPRO[(address - 0x800) >> 1];
  if (address < 0xE00) return half(DSP.TEMP[(address - 0xC00) >> 2]);
  if (address < 0xE80) return half(DSP.MEMS[(address - 0xE00) >> 2]);
  if (address < 0xEC0) return half(DSP.MIXS[(address - 0xE80) >> 2]);
  if (address < 0xEE0) return static_cast<uint16_t>(DSP.EFREG[(address - 0xEC0) >> 1]);
  if (address < 0xEE4) return static_cast<uint16_t>(DSP.EXTS[(address - 0xEE0) >> 1]);
  return 0;
}

void scsp_device::w16(uint32_t address, uint16_t value) {
  address &= 0xFFE;
  if (address < 0x400) {
    int slot = address >> 5, reg = (address & 0x1F) >> 1;
    Slots[slot].udata[reg] = value;
    SlotReg(slot, reg);
  } else if (address < 0x430) {
    udata[(address - 0x400) >> 1] = value;
    UpdateReg(address & 0x3F);
  } else if (address < 0x600) {
    // nothing there
  } else if (address < 0x700) {
    int i = (address - 0x600) >> 1;
    RINGBUF[i] = static_cast<int16_t>(value);
    if (i < 64) vesk_stack_cpu[i] = (vesk_scsp_fix & 32) != 0;
  } else if (address < 0x780) {
    DSP.COEF[(address - 0x700) >> 1] = static_cast<int16_t>(value);
  } else if (address < 0x800) {
    DSP.MADRS[((address - 0x780) >> 1) & 31] = value;
  } else if (address < 0xC00) {
    DSP.SetProgramWord(static_cast<int>(address - 0x800) >> 1, value);
    if (address == 0xBF0) DSP.Start();
  }
  // 0xC00 and up: the effect processor's working registers read only
}

void scsp_device::sound_stream_update(sound_stream& stream) {
  DoMasterSamples(stream);
  UpdateMonitor();
}

void scsp_device::DoMasterSamples(sound_stream& stream) {
  for (int f = 0; f < stream.samples; ++f) {
    ++vesk_sc;
    int32_t smpl = 0, smpr = 0;
    MixSlots(smpl, smpr);
    DSP.Step();
    // Only the effect outputs with a level add anything.
    for (uint32_t m = effectReturns; m; m &= m - 1) {
      int i = __builtin_ctz(m);
      smpl += (DSP.EFREG[i] * Slots[i].effectLeft) >> 12;
      smpr += (DSP.EFREG[i] * Slots[i].effectRight) >> 12;
    }
    // Slots 16 and 17 carry the external inputs' send and pan; the board
    // has no external source, so they stay 0 and add nothing.
    if (Slots[16].EFSDL()) DSP.EXTS[0] = 0;
    if (Slots[17].EFSDL()) DSP.EXTS[1] = 0;
    float* out = stream.frames + 2 * f;
    if (udata[0] & 0x100) {
      out[0] = static_cast<float>(std::clamp(smpl, -0x20000, 0x1FFFF)) / 131072.0f;
      out[1] = static_cast<float>(std::clamp(smpr, -0x20000, 0x1FFFF)) / 131072.0f;
    } else {
      out[0] = static_cast<float>(std::clamp(smpl >> 2, -0x8000, 0x7FFF)) / 32768.0f;
      out[1] = static_cast<float>(std::clamp(smpr >> 2, -0x8000, 0x7FFF)) / 32768.0f;
    }
  }
}

void scsp_device::UpdateMonitor() {
  const SCSP_SLOT& m = Slots[MSLC & 31];
  uint32_t position = m.cur_addr >> 12;
  monitor = static_cast<uint16_t>((((position >> 12) & 0xF) << 7 | (m.EG.state & 3) << 5 |
                                   ((m.EG.volume >> 21) & 0x1F)) ^ 0x1F);
}

}  // namespace vesk::audio
