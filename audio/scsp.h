#pragma once

// The sound board's SCSP: 32 sample-playing slots with envelopes and LFOs,
// frequency modulation through a sound stack, an effect processor, three
// timers, an interrupt controller, DMA and a MIDI port, over the board's
// sound RAM. scsp.cpp holds the register map and the master mix;
// scsp_slot.cpp, scsp_envelope.cpp, scsp_control.cpp and scsp_dsp.cpp the
// rest.

#include <algorithm>
#include <cstdint>
#include <functional>

#include "audio/device.h"
#include "audio/scsp_dsp.h"

namespace vesk::audio {

// Process-wide chip settings and counters (the board sets the settings).
// vesk_scsp_fix: corrections of the chip model, a mask of
//   1 stack modulation with a 6-bit fraction from modulation level 5 up,
//   2 exponential attack paced by the frame counter,
//   4 envelope rates scaled by key, a rate of 0 holding,
//   8 timers on the exact frame of the prescaled count,
//   16 the second interpolation sample following the next slot's phase,
//   32 stack words written by the 68000 scaled by vesk_stack_mul.
extern int vesk_scsp_fix;
extern int vesk_scsp_solo;       // a start address whose slots alone reach the direct mix, or -1
extern int vesk_stack_mul[2];    // multipliers of 68000-written stack words 0-31 and 32-63
extern uint32_t vesk_sc;         // chip frames, wrapping
extern int vesk_att[32];         // attenuation of the exponential attack per slot
extern bool vesk_stack_cpu[64];  // stack words last written by the 68000

enum { SCSP_ATTACK = 0, SCSP_DECAY1, SCSP_DECAY2, SCSP_RELEASE };

// A slot that plays samples without modulation, LFOs, bit inversion or the
// direct-data level runs as its mode PCM8B | LPCTL << 1 says; any other as
// the general one.
constexpr uint8_t kGeneralSlot = 8;

// A power in single precision, correctly rounded, so the chip's tables come
// out the same with every maths library.
float scsp_pow(float base, float exponent);

struct SCSP_EG_t {
  int32_t volume = 0;  // 0 to 0x3FF0000
  int state = SCSP_RELEASE;
  int32_t AR = 0, D1R = 0, D2R = 0, RR = 0;
  int DL = 0;  // the decay level inverted
  bool EGHOLD = false;
};

struct SCSP_LFO_t {
  uint16_t phase = 0;
  int32_t phase_step = 0;
  const int* table = nullptr;
  const int* scale = nullptr;
};

struct SCSP_SLOT {
  uint16_t udata[16]{};
  bool Backwards = false;
  bool active = false;
  uint32_t cur_addr = 0;  // sample position, 12 fraction bits
  uint32_t nxt_addr = 0;  // one sample ahead
  uint32_t step = 0;
  SCSP_EG_t EG;
  SCSP_LFO_t PLFO, ALFO;
  int slot = 0;
  // Kept up to date as the registers are written (scsp_device::SlotSettings):
  // how a frame of the slot runs (a plain slot's PCM8B and LPCTL, or
  // kGeneralSlot), its start address and loop, and its gains from the level, pan and send registers.
  uint8_t mode = 0;
  uint32_t sampleStart = 0;              // SA
  uint32_t loopStart = 0, loopEnd = 0;   // LSA and LEA as sample positions (12 fraction bits)
  int directLeft = 0, directRight = 0;  // the direct mix
  int sendGain = 0;                      // the effect send, 0 with none
  int stackGain = 0;                     // the sound stack
  int effectLeft = 0, effectRight = 0;   // the effect output of this slot's number, 0-15

  // Register fields.
  int KYONEX() const { return (udata[0] >> 12) & 1; }
  int KYONB() const { return (udata[0] >> 11) & 1; }
  int SBCTL() const { return (udata[0] >> 9) & 3; }
  int SSCTL() const { return (udata[0] >> 7) & 3; }
  int LPCTL() const { return (udata[0] >> 5) & 3; }
  int PCM8B() const { return (udata[0] >> 4) & 1; }
  uint32_t SA() const { return static_cast<uint32_t>(udata[0] & 0xF) << 16 | udata[1]; }
  uint32_t LSA() const { return udata[2]; }
  uint32_t LEA() const { return udata[3]; }
  int D2R() const { return (udata[4] >> 11) & 0x1F; }
  int D1R() const { return (udata[4] >> 6) & 0x1F; }
  int EGHOLD() const { return (udata[4] >> 5) & 1; }
  int AR() const { return udata[4] & 0x1F; }
  int LPSLNK() const { return (udata[5] >> 14) & 1; }
  int KRS() const { return (udata[5] >> 10) & 0xF; }
  int DL() const { return (udata[5] >> 5) & 0x1F; }
  int RR() const { return udata[5] & 0x1F; }
  int STWINH() const { return (udata[6] >> 9) & 1; }
  int SDIR() const { return (udata[6] >> 8) & 1; }
  int TL() const { return udata[6] & 0xFF; }
  int MDL() const { return (udata[7] >> 12) & 0xF; }
  int MDXSL() const { return (udata[7] >> 6) & 0x3F; }
  int MDYSL() const { return udata[7] & 0x3F; }
  int OCT() const { return (((udata[8] >> 11) & 0xF) ^ 8) - 8; }  // signed 4 bits
  int FNS() const { return udata[8] & 0x3FF; }
  int LFOF() const { return (udata[9] >> 10) & 0x1F; }
  int PLFOWS() const { return (udata[9] >> 8) & 3; }
  int PLFOS() const { return (udata[9] >> 5) & 7; }
  int ALFOWS() const { return (udata[9] >> 3) & 3; }
  int ALFOS() const { return udata[9] & 7; }
  int ISEL() const { return (udata[10] >> 3) & 0xF; }
  int IMXL() const { return udata[10] & 7; }
  int DISDL() const { return (udata[11] >> 13) & 7; }
  int DIPAN() const { return (udata[11] >> 8) & 0x1F; }
  int EFSDL() const { return (udata[11] >> 5) & 7; }
  int EFPAN() const { return udata[11] & 0x1F; }
};

class scsp_device : public device_t,
                    public device_sound_interface,
                    public device_rom_interface,
                    public device_serial_interface {
 public:
  // level 0 to 7, state 0 clear, 1 assert, 2 assert until acknowledged
  using irq_callback = std::function<void(int level, int state)>;

  scsp_device(const machine_config& config, const char* tag, device_t* owner, uint32_t clock);

  void device_start() override;
  void device_post_load() override;
  void sound_stream_update(sound_stream& stream) override;
  void tra_callback() override;
  void tra_complete() override;
  void rcv_complete() override;

  uint16_t read(uint32_t offset);
  void write(uint32_t offset, uint16_t data, uint16_t mask);
  uint16_t r16(uint32_t address);
  void w16(uint32_t address, uint16_t value);

  void set_irq_callback(irq_callback cb) { irq_cb_ = std::move(cb); }
  void set_main_irq_callback(std::function<void(int)> cb) { main_irq_cb_ = std::move(cb); }
  void set_midi_out_callback(std::function<void(int)> cb) { midi_out_cb_ = std::move(cb); }

  // ---- state the chip's parts share, and tests read ----
  SCSP_SLOT Slots[32];
  uint16_t udata[24]{};  // common registers 0x400-0x42F
  int16_t RINGBUF[128]{};
  uint8_t BUFPTR = 0;    // the stack pointer, 6 bits: where the current slot's output goes
  int IrqTimA = 0, IrqTimBC = 0, IrqMidi = 0;
  uint8_t MidiOutW = 0, MidiOutR = 0, MidiStack[32]{};
  uint8_t MidiW = 0, MidiR = 0, MidiInStack[32]{};
  int MSLC = 0;          // monitor slot
  uint16_t monitor = 0;  // monitor value
  int EG_TABLE[0x400]{};
  int LPANTABLE[0x10000]{}, RPANTABLE[0x10000]{};
  int TimPris[3]{};
  int TimCnt[3]{};
  emu_timer* timer[3]{};
  struct {
    uint32_t dmea = 0;
    uint16_t drga = 0, dtlg = 0;
    bool ddir = false, dgate = false;
  } dma;
  uint16_t mcieb = 0, mcipd = 0;
  int ARTABLE[64]{}, DRTABLE[64]{};
  SCSPDSP DSP;
  uint16_t effectReturns = 0;  // the effect outputs whose slot gives them a level
  // LFO waveforms (pitch then amplitude: saw, square, triangle, noise) and
  // scales (pitch then amplitude, depth 0-7).
  int PLFO_TRI[256]{}, PLFO_SQR[256]{}, PLFO_SAW[256]{}, PLFO_NOI[256]{};
  int ALFO_TRI[256]{}, ALFO_SQR[256]{}, ALFO_SAW[256]{}, ALFO_NOI[256]{};
  int PSCALES[8][256]{}, ASCALES[8][256]{};

  // Slots (scsp_slot.cpp).
  void StartSlot(SCSP_SLOT& s);
  void StopSlot(SCSP_SLOT& s, bool keep);
  uint32_t Step(const SCSP_SLOT& s) const;
  // One frame of a slot with the stack pointer at `pointer` (BUFPTR when
  // a slot is run alone).
  int32_t UpdateSlot(SCSP_SLOT& s) { return UpdateSlot(s, BUFPTR); }
  int32_t UpdateSlot(SCSP_SLOT& s, int pointer);
  template <int Mode>
  int32_t UpdateSlotAs(SCSP_SLOT& s, int pointer);
  int32_t UpdateGeneralSlot(SCSP_SLOT& s, int pointer);
  void SlotReg(int slot, int reg);
  void SlotSettings(SCSP_SLOT& s);
  // One frame of the playing slots, their direct mix added into left and right.
  void MixSlots(int32_t& left, int32_t& right);
  // The same with every slot in the plain mode Mode (-1: each in its own).
  template <int Mode>
  void MixSlotsAs(int32_t& left, int32_t& right);
  // The slots in each mode, a bit a slot (kept by SlotSettings).
  uint32_t modeSlots[kGeneralSlot + 1] = {0xFFFFFFFFu};

  // Envelopes and LFOs (scsp_envelope.cpp).
  void EG_Init();
  int Get_AR(int base, int R) const;
  int Get_DR(int base, int R) const;
  void Compute_EG(SCSP_SLOT& s);
  void KeyOnEG(SCSP_SLOT& s);
  void ReleaseRate(SCSP_SLOT& s);
  // One frame of the envelope, its level out: the decays and the release
  // inline (below), the attack with its two models out of line.
  int EG_Update(SCSP_SLOT& s);
  int EG_Attack(SCSP_SLOT& s);
  void LFO_Init();
  void Compute_LFO(SCSP_SLOT& s);
  int PLFO_Step(SCSP_LFO_t& lfo);
  int ALFO_Step(SCSP_LFO_t& lfo);

  // Timers, interrupts, DMA and MIDI (scsp_control.cpp).
  void UpdateReg(int reg);
  void UpdateRegR(int reg);
  void CheckPendingIRQ();
  void ResetInterrupts(uint16_t reset);
  void MainCheckPendingIRQ(uint16_t bits);
  int DecodeSCI(int bit) const;
  void timerA_cb(int param);
  void timerB_cb(int param);
  void timerC_cb(int param);
  void exec_dma();

  uint16_t& scipd() { return udata[0x20 / 2]; }
  uint16_t& scieb() { return udata[0x1E / 2]; }

 private:
  void PanInit();
  void DoMasterSamples(sound_stream& stream);
  void UpdateMonitor();
  void ArmTimer(int which);
  void TimerFired(int which);
  void UpdateMainLine();

  bool in_dma_ = false;
  irq_callback irq_cb_;
  std::function<void(int)> main_irq_cb_;
  std::function<void(int)> midi_out_cb_;
};

inline int scsp_device::EG_Update(SCSP_SLOT& s) {
  SCSP_EG_t& eg = s.EG;
  switch (eg.state) {
    case SCSP_ATTACK:
      return EG_Attack(s);
    case SCSP_DECAY1:
      eg.volume = std::max(eg.volume - eg.D1R, 0);
      if ((eg.volume >> 21) <= eg.DL) eg.state = SCSP_DECAY2;
      break;
    case SCSP_DECAY2:
      if (s.udata[4] >= 0x800) eg.volume = std::max(eg.volume - eg.D2R, 0);
      break;
    case SCSP_RELEASE:
      eg.volume -= eg.RR;
      if (eg.volume <= 0) {
        eg.volume = 0;
        StopSlot(s, false);
        return 0;
      }
      break;
    default:
      return 0x1000;
  }
  return (eg.volume >> 14) & ~3;
}

}  // namespace vesk::audio
