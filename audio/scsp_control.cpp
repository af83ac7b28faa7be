// The chip's control side in the common registers 0x400-0x42F: timers,
// the sound-CPU and main-CPU interrupt logic, DMA and the MIDI queues.

#include "audio/scsp.h"

namespace vesk::audio {

namespace {

// Pending and enable bits of the interrupt sources.
enum : uint16_t { kMidiIn = 0x08, kDma = 0x10, kTimerA = 0x40, kTimerB = 0x80, kTimerC = 0x100 };

}  // namespace

// w16 has already stored the word in udata when this runs, so v is the full new value, and a
// partial write arrives merged with the old bits.
void scsp_device::UpdateReg(int reg) {
  uint16_t v = udata[reg >> 1];
  switch (reg) {
    case 0x00: {
      float g = static_cast<float>(static_cast<double>(v & 0xF) / 15.0);
      gain_[0] = gain_[1] = g;
      break;
    }
    case 0x02:
      // The length stays a power of two, 0x2000 to 0x10000, because SCSPDSP::Step wraps ring
      // addresses with RBL - 1 as a mask.
      DSP.RBL = 0x2000u << ((v >> 7) & 3);
      DSP.RBP = v & 0x3F;
      break;
    case 0x06:
      // With nothing queued the byte goes straight to the transmitter, but it is queued as well,
      // since tra_complete steps MidiOutR past each byte sent.
      if (MidiOutW == MidiOutR) {
        transmit_ = static_cast<uint8_t>(v & 0xFF);
        transmit_pending_ = true;
      }
      MidiStack[MidiOutW] = static_cast<uint8_t>(v & 0xFF);
      MidiOutW = (MidiOutW + 1) & 31;
      break;
    case 0x08:
      MSLC = (v >> 11) & 0x1F;
      break;
    case 0x12:
      dma.dmea = (dma.dmea & 0xF0000) | (v & 0xFFFE);
      break;
    case 0x14:
      // Bits 12-15 become address bits 16-19: 0x2346 in 0x12 and 0x1400 here give dmea 0x12346 and
      // drga 0x400.
      dma.dmea = (dma.dmea & 0xFFFF) | static_cast<uint32_t>(v & 0xF000) << 4;
      dma.drga = v & 0xFFE;
      break;
    case 0x16:
      dma.dgate = v & 0x4000;
      dma.ddir = v & 0x2000;
      dma.dtlg = v & 0xFFE;
      // A transfer that writes this word itself starts no second one.
      if ((v & 0x1000) && !in_dma_) exec_dma();
      break;
    case 0x18:
    case 0x1A:
    case 0x1C:
      if (irq_cb_) ArmTimer((reg - 0x18) >> 1);
      break;
    case 0x1E:
      if (irq_cb_) CheckPendingIRQ();
      break;
    case 0x22:
      if (irq_cb_) {
        // A written 1 clears its pending bit. This comes before ResetInterrupts, whose check would
        // otherwise raise the same source again.
        scipd() &= static_cast<uint16_t>(~v);
        ResetInterrupts(v);
      }
      break;
    case 0x24:
    case 0x26:
    case 0x28:
      if (irq_cb_) {
        IrqTimA = DecodeSCI(6);
        IrqTimBC = DecodeSCI(7);
        IrqMidi = DecodeSCI(3);
      }
      break;
    case 0x2A:
      mcieb = v;
      UpdateMainLine();
      break;
    case 0x2C:
      if (v & 0x20) mcipd |= 0x20;
      UpdateMainLine();
      break;
    case 0x2E:
      mcipd &= static_cast<uint16_t>(~v);
      UpdateMainLine();
      break;
    default:
      break;
  }
}

void scsp_device::UpdateRegR(int reg) {
  switch (reg) {
    case 0x04: {
      // An empty queue gives the byte at MidiR again without advancing. Taking the last byte also
      // lowers the interrupt.
      uint16_t v = static_cast<uint16_t>((udata[2] & 0xFF00) | MidiInStack[MidiR]);
      if (MidiW != MidiR) MidiR = (MidiR + 1) & 31;
      if (MidiW == MidiR) {
        if (irq_cb_) irq_cb_(IrqMidi, 0);
        scipd() &= static_cast<uint16_t>(~kMidiIn);
      }
      udata[2] = v;
      break;
    }
    case 0x08:
      udata[4] = monitor;
      break;
    case 0x2A:
      udata[0x2A >> 1] = mcieb;
      break;
    case 0x2C:
      udata[0x2C >> 1] = mcipd;
      break;
    default:
      break;
  }
}

// Bit `bit` of 0x24, 0x26 and 0x28 supplies level bits 0, 1 and 2: set in 0x24 and 0x28 only, it
// gives level 5.
int scsp_device::DecodeSCI(int bit) const {
  return ((udata[0x24 >> 1] >> bit) & 1) | ((udata[0x26 >> 1] >> bit) & 1) << 1 | ((udata[0x28 >> 1] >> bit) & 1) << 2;
}

void scsp_device::CheckPendingIRQ() {
  if (MidiW != MidiR) scipd() |= kMidiIn;
  else if (!scipd()) return;
  if (!irq_cb_) return;
  uint16_t on = scipd() & scieb();
  // One source is raised per call, timer A before B and C before MIDI. With 0x48 pending and
  // enabled, MIDI waits for a check after timer A's bit is cleared.
  if (on & kTimerA) irq_cb_(IrqTimA, 1);
  else if (on & (kTimerB | kTimerC)) irq_cb_(IrqTimBC, 1);
  else if (on & kMidiIn) irq_cb_(IrqMidi, 1);
  else irq_cb_(0, 0);
}

// Calls irq_cb_ unguarded, so the caller must have made sure that it is set.
void scsp_device::ResetInterrupts(uint16_t reset) {
  if (reset & kTimerA) irq_cb_(IrqTimA, 0);
  if (reset & (kTimerB | kTimerC)) irq_cb_(IrqTimBC, 0);
  if (reset & kMidiIn) irq_cb_(IrqMidi, 0);
  CheckPendingIRQ();
  // A timer that fired and was not armed again stays pending.
  if (TimCnt[0] == 0xFFFF) scipd() |= kTimerA;
  if (TimCnt[1] == 0xFFFF) scipd() |= kTimerB;
  if (TimCnt[2] == 0xFFFF) scipd() |= kTimerC;
}

void scsp_device::MainCheckPendingIRQ(uint16_t bits) {
  mcipd |= bits;
  UpdateMainLine();
}

void scsp_device::UpdateMainLine() {
  if (main_irq_cb_) main_irq_cb_((mcieb & mcipd) ? 1 : 0);
}

void scsp_device::ArmTimer(int which) {
  uint16_t v = udata[(0x18 >> 1) + which];
  int t = v & 0xFF, c = (v >> 8) & 7;
  TimPris[which] = 1 << c;
  TimCnt[which] = t << 8;
  if (t == 0xFF) return;  // a running timer keeps running
  uint32_t p = clock() >> c;
  // 255 - t is at least 1 here, and this return keeps the integer quotient below from being 0,
  // which would make the time infinite.
  if (p < static_cast<uint32_t>(255 - t)) return;
  double time;
  if (!(vesk_scsp_fix & 8)) {
    time = 512.0 / static_cast<double>(p / static_cast<uint32_t>(255 - t));
  } else if (clock() == 0) {
    time = 1e30;
  } else {
    // Frames already gone in the current prescaler period are taken off. With t 0xFE, c 3 and
    // vesk_sc 13 this is 16 - 5 = 11 frames, ending on frame 24, a multiple of 8.
    uint32_t ticks = (static_cast<uint32_t>(256 - t) << c) - (vesk_sc & (TimPris[which] - 1));
    time = (static_cast<double>(ticks) * 512.0) / static_cast<double>(clock());
  }
  timer[which]->adjust(time, 0, time < 1e29);
}

void scsp_device::TimerFired(int which) {
  static const uint16_t kBits[3] = {kTimerA, kTimerB, kTimerC};
  // 0xFFFF marks a fired timer for ResetInterrupts. ArmTimer can't store it, as its counts end in
  // 00.
  TimCnt[which] = 0xFFFF;
  scipd() |= kBits[which];
  uint16_t& reg = udata[(0x18 >> 1) + which];
  // The count reads as 0xFF from now on and the prescaler bits stay. The timer runs again only
  // after a lower count is written.
  reg = static_cast<uint16_t>(reg | 0xFF);
  CheckPendingIRQ();
}

void scsp_device::timerA_cb(int) {
  TimerFired(0);
  MainCheckPendingIRQ(0x40);
}
void scsp_device::timerB_cb(int) { TimerFired(1); }
void scsp_device::timerC_cb(int) { TimerFired(2); }

void scsp_device::exec_dma() {
  in_dma_ = true;
  uint32_t mem = dma.dmea;
  uint16_t regAddress = dma.drga;
  // The length and both addresses are held in locals, so words landing on the DMA registers don't
  // move the running transfer.
  const uint32_t length = dma.dtlg;
  auto inside = [&](uint32_t a) { return rom_ && (a | 1) < rom_size_; };
  if (dma.ddir) {  // registers to memory
    for (uint32_t i = 0; i < length; i += 2) {
      uint16_t v = 0;
      // With the gate set, zeros are written and the source address stands still; in the other
      // direction that is the memory address.
      if (!dma.dgate) v = r16(regAddress), regAddress = static_cast<uint16_t>(regAddress + 2);
      if (inside(mem)) {
        rom_[mem & ~1u] = static_cast<uint8_t>(v >> 8);
        rom_[mem | 1] = static_cast<uint8_t>(v & 0xFF);
      }
      mem += 2;
    }
  } else {  // memory to registers; the DMA words themselves are kept
    uint16_t saved[3] = {udata[0x12 >> 1], udata[0x14 >> 1], udata[0x16 >> 1]};
    for (uint32_t i = 0; i < length; i += 2) {
      uint16_t v = 0;
      if (!dma.dgate) {
        uint32_t a = mem & 0xFFFFE;
        v = inside(a) ? static_cast<uint16_t>(rom_[a] << 8 | rom_[a + 1]) : 0;
        mem += 2;
      }
      w16(regAddress, v);
      regAddress = static_cast<uint16_t>(regAddress + 2);
    }
    udata[0x12 >> 1] = saved[0];
    udata[0x14 >> 1] = saved[1];
    udata[0x16 >> 1] = saved[2];
  }
  dma.dmea = mem;
  dma.drga = regAddress;
  in_dma_ = false;
  // The start bit drops once the transfer is done, so a program reading this word sees it
  // finished.
  udata[0x16 >> 1] &= static_cast<uint16_t>(~0x1000);
  if ((scieb() & kDma) && irq_cb_) irq_cb_(DecodeSCI(4), 2);
}

void scsp_device::rcv_complete() {
  MidiInStack[MidiW] = received_;
  MidiW = (MidiW + 1) & 31;
  CheckPendingIRQ();
}

void scsp_device::tra_complete() {
  // The byte just sent leaves the queue here, so this must run once per transmitted byte.
  MidiOutR = (MidiOutR + 1) & 31;
  if (MidiOutR != MidiOutW) {
    transmit_ = MidiStack[MidiOutR];
    transmit_pending_ = true;
  }
}

void scsp_device::tra_callback() {
  if (midi_out_cb_) midi_out_cb_(1);
}

}  // namespace vesk::audio
