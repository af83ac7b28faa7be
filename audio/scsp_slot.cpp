// The chip's slots: key-on and key-off, the pitch step, and one frame of a
// slot: modulation, sample fetch and interpolation, loops, LFO and envelope,
// the write back onto the sound stack, and the slots' mix.

#include "audio/scsp.h"

#include <cstring>
#include <type_traits>

namespace vesk::audio {

namespace {

// Signed 17-bit offsets of the accurate modulation, in whole samples.
int32_t sampleOffset(int32_t t) {
  int32_t v = t & 0x1FFFF;
  if (v & 0x10000) v -= 0x20000;
  return v >> 6;
}

// Calls f with a plain slot mode (0-7) as a constant, or with -1 for the
// general one.
template <class F>
[[gnu::always_inline]] inline auto inMode(int mode, F&& f) {
  switch (mode) {
    case 0: return f(std::integral_constant<int, 0>{});
    case 1: return f(std::integral_constant<int, 1>{});
    case 2: return f(std::integral_constant<int, 2>{});
    case 3: return f(std::integral_constant<int, 3>{});
    case 4: return f(std::integral_constant<int, 4>{});
    case 5: return f(std::integral_constant<int, 5>{});
    case 6: return f(std::integral_constant<int, 6>{});
    case 7: return f(std::integral_constant<int, 7>{});
    default: return f(std::integral_constant<int, -1>{});
  }
}

}  // namespace

uint32_t scsp_device::Step(const SCSP_SLOT& s) const {
  int oct = s.OCT();
  uint32_t f = static_cast<uint32_t>(s.FNS()) | 0x400;
  return oct >= -2 ? f << (oct + 2) : f >> (-oct - 2);
}

void scsp_device::StartSlot(SCSP_SLOT& s) {
  s.active = true;
  s.cur_addr = 0;
  s.nxt_addr = 0x1000;
  s.step = Step(s);
  Compute_EG(s);
  KeyOnEG(s);
  s.Backwards = false;
  Compute_LFO(s);
}

void scsp_device::StopSlot(SCSP_SLOT& s, bool keep) {
  if (keep) s.EG.state = SCSP_RELEASE;
  else s.active = false;
  s.udata[0] &= ~0x800;
}

void scsp_device::SlotReg(int slot, int reg) {
  SCSP_SLOT& s = Slots[slot];
  switch (reg) {
    case 0:
      if (s.KYONEX()) {
        for (SCSP_SLOT& other : Slots) {
          if (other.KYONB() && other.EG.state == SCSP_RELEASE) StartSlot(other);
          else if (!other.KYONB()) StopSlot(other, true);
        }
        s.udata[0] &= ~0x1000;
      }
      break;
    case 5:
      ReleaseRate(s);
      break;
    case 8:
      s.step = Step(s);
      break;
    case 9:
      Compute_LFO(s);
      break;
    default:
      break;
  }
  SlotSettings(s);
}

void scsp_device::SlotSettings(SCSP_SLOT& s) {
  bool plain = s.SSCTL() == 0 && s.SBCTL() == 0 && !s.PLFOS() && !s.ALFOS() && s.udata[7] == 0 && !s.SDIR() &&
               !s.STWINH();
  const uint32_t bit = 1u << s.slot;
  modeSlots[s.mode] &= ~bit;
  s.mode = plain ? static_cast<uint8_t>(s.PCM8B() | s.LPCTL() << 1) : kGeneralSlot;
  modeSlots[s.mode] |= bit;
  s.sampleStart = s.SA();
  s.loopStart = s.LSA() << 12;
  s.loopEnd = s.LEA() << 12;
  int level = s.SDIR() ? 0 : s.TL();
  int direct = level | s.DIPAN() << 8 | s.DISDL() << 13;
  s.directLeft = LPANTABLE[direct];
  s.directRight = RPANTABLE[direct];
  s.sendGain = LPANTABLE[s.IMXL() << 13 | level];
  s.stackGain = LPANTABLE[0xE000 | level];
  int effect = (s.udata[11] & 0xFF) << 8;
  s.effectLeft = LPANTABLE[effect];
  s.effectRight = RPANTABLE[effect];
  const uint32_t effectBit = s.slot < 16 ? bit : 0;
  effectReturns =
      static_cast<uint16_t>((s.effectLeft | s.effectRight) ? effectReturns | effectBit : effectReturns & ~effectBit);
}

// One frame of a slot; in a plain slot's mode the registers it has clear
// and its PCM8B and LPCTL are constants.
template <int Mode>
[[gnu::always_inline]] inline int32_t scsp_device::UpdateSlotAs(SCSP_SLOT& s, int pointer) {
  constexpr bool general = Mode == kGeneralSlot;
  const int ssctl = general ? s.SSCTL() : 0;
  if (ssctl == 3) return 0;
  uint32_t step = s.step;
  // In 64 bits: a high step times the LFO's factor passes 32 bits.
  if (general && s.PLFOS()) step = static_cast<uint32_t>((uint64_t{step} * static_cast<uint32_t>(PLFO_Step(s.PLFO))) >> 12);

  const bool pcm8 = general ? s.PCM8B() : (Mode & 1);
  uint32_t a1, a2;
  uint32_t fraction = s.cur_addr & 0xFFF;
  if (pcm8) {
    a1 = s.cur_addr >> 12;
    a2 = s.nxt_addr >> 12;
  } else {
    a1 = (s.cur_addr >> 11) & ~1u;
    a2 = (s.nxt_addr >> 11) & ~1u;
  }
  if (general && s.udata[7]) {
    // In 64 bits: the multipliers come from the environment.
    auto stackWord = [&](int offset) {
      int index = (offset + pointer) & 63;
      int64_t v = RINGBUF[index];
      if ((vesk_scsp_fix & 32) && vesk_stack_cpu[index]) v *= vesk_stack_mul[index >> 5];
      return v;
    };
    if (!(vesk_scsp_fix & 1)) {
      int32_t x = RINGBUF[(s.MDXSL() + pointer) & 63], y = RINGBUF[(s.MDYSL() + pointer) & 63];
      int32_t m = (((x + y) / 2) * 1024) >> (26 - s.MDL());
      if (!pcm8) m *= 2;
      a1 += static_cast<uint32_t>(m);
      a2 += static_cast<uint32_t>(m);
    } else {
      int32_t m = 0;
      if (s.MDL() >= 5) {
        int64_t x = stackWord(s.MDXSL()), y = stackWord(s.MDYSL());
        m = static_cast<int32_t>(((((x + y) / 2) * 64) >> (16 - s.MDL())) & ~int64_t{1});
      }
      int32_t t = static_cast<int32_t>((s.cur_addr >> 6) & 0x3F) + m;
      int32_t o1 = sampleOffset(t), o2 = o1;
      if (vesk_scsp_fix & 16) {
        const SCSP_SLOT& next = Slots[(s.slot + 1) & 31];
        int32_t f = static_cast<int32_t>(((next.cur_addr >> 6) & 0x3E) ^ (next.Backwards ? 0x3E : 0));
        o2 = sampleOffset(f + m);
      }
      fraction = static_cast<uint32_t>(t & 0x3F) << 6;
      uint32_t i = s.cur_addr >> 12;
      if (pcm8) {
        a1 = i + static_cast<uint32_t>(o1);
        a2 = i + static_cast<uint32_t>(o2) + 1;
      } else {
        a1 = (i + static_cast<uint32_t>(o1)) * 2;
        a2 = (i + static_cast<uint32_t>(o2)) * 2 + 2;
      }
    }
  }

  int32_t sample = 0;
  switch (ssctl) {
    case 0: {
      // Samples past the end of sound RAM (all of them without any) read as 0.
      const uint8_t* rom = rom_;
      const uint32_t size = rom_size_;
      auto read16 = [&](uint32_t address) {
        if (address + 1 >= size) return 0;
        uint16_t word;
        std::memcpy(&word, rom + address, 2);
        return static_cast<int32_t>(static_cast<int16_t>(__builtin_bswap16(word)));
      };
      auto read8 = [&](uint32_t address) { return address < size ? static_cast<int8_t>(rom[address]) * 256 : 0; };
      const uint32_t sa = s.sampleStart;
      int32_t s1, s2;
      if (pcm8) {
        s1 = read8((sa + a1) & 0xFFFFF);
        s2 = read8((sa + a2) & 0xFFFFF);
      } else {
        s1 = read16((sa + a1) & 0xFFFFE);
        s2 = read16((sa + a2) & 0xFFFFE);
      }
      sample = ((4096 - static_cast<int32_t>(fraction)) * s1 + static_cast<int32_t>(fraction) * s2) >> 12;
      break;
    }
    case 1:
      random_ = random_ * 1103515245u + 12345u;
      sample = static_cast<int16_t>((random_ >> 8) & 0xFFFF);
      break;
    default:
      break;
  }
  const int sbctl = general ? s.SBCTL() : 0;
  if (sbctl & 1) sample ^= 0x7FFF;
  if (sbctl & 2) sample = static_cast<int16_t>((sample & 0xFFFF) ^ 0x8000);

  s.cur_addr = s.Backwards ? s.cur_addr - step : s.cur_addr + step;
  s.nxt_addr = s.cur_addr + 0x1000;

  if (s.EG.state == SCSP_ATTACK && !s.Backwards && s.cur_addr >= s.loopStart && s.LPSLNK()) {
    s.EG.state = SCSP_DECAY1;
  }

  // The loop's ends as positions: a position's sample is at or past LSA
  // where the position is at or past LSA << 12.
  const uint32_t start = s.loopStart, end = s.loopEnd;
  const int lpctl = general ? s.LPCTL() : Mode >> 1;
  for (uint32_t* addr : {&s.cur_addr, &s.nxt_addr}) {
    switch (lpctl) {
      case 0:
        if (*addr >= start && *addr >= end) {
          s.active = false;
          s.udata[0] &= ~0x800;
        }
        break;
      case 1:
        if (*addr >= end) *addr = *addr - end + start;
        break;
      case 2:
        if (!s.Backwards && *addr >= start) {
          *addr = start + end - *addr;
          s.Backwards = true;
        } else if (s.Backwards && (*addr < start || static_cast<int32_t>(*addr) < 0)) {
          *addr = *addr - start + end;
        }
        break;
      default:
        if (*addr >= end) {
          *addr = 2 * end - *addr;
          s.Backwards = true;
        } else if (s.Backwards && (*addr < start || static_cast<int32_t>(*addr) < 0)) {
          *addr = 2 * start - *addr;
          s.Backwards = false;
        }
        break;
    }
  }

  if (!general || !s.SDIR()) {
    if (general && s.ALFOS()) sample = (sample * ALFO_Step(s.ALFO)) >> 12;
    bool plainAttack = s.EG.state == SCSP_ATTACK && !(vesk_scsp_fix & 2);
    int eg = EG_Update(s);
    if (plainAttack) sample = (sample * eg) >> 12;
    else sample = (sample * EG_TABLE[(eg >> 2) & 0x3FF]) >> 12;
  }

  if (!general || !s.STWINH()) {
    vesk_stack_cpu[pointer] = false;  // the stack word at this slot's step
    RINGBUF[pointer] = static_cast<int16_t>((sample * s.stackGain) >> 13);
  }
  return sample;
}

// The general slot out of line, so the plain ones' loop keeps its values in
// registers.
[[gnu::noinline]] int32_t scsp_device::UpdateGeneralSlot(SCSP_SLOT& s, int pointer) {
  return UpdateSlotAs<kGeneralSlot>(s, pointer);
}

int32_t scsp_device::UpdateSlot(SCSP_SLOT& s, int pointer) {
  return inMode(s.mode, [&](auto mode) {
    if constexpr (decltype(mode)::value < 0) return UpdateGeneralSlot(s, pointer);
    else return UpdateSlotAs<decltype(mode)::value>(s, pointer);
  });
}

void scsp_device::MixSlots(int32_t& left, int32_t& right) {
  // Slots set up alike, as a sound program keys many at once, run without a
  // dispatch each; slots in different modes (and general ones) each in its
  // own, as do all of them while one wave plays solo.
  const int mode = Slots[0].mode;
  inMode(modeSlots[mode] == 0xFFFFFFFFu && vesk_scsp_solo < 0 ? mode : kGeneralSlot,
         [&](auto all) { MixSlotsAs<decltype(all)::value>(left, right); });
}

// Flattened: the slot frame inlined into the loop.
template <int Mode>
[[gnu::flatten]] void scsp_device::MixSlotsAs(int32_t& left, int32_t& right) {
  // The stack pointer steps once a slot; a playing slot is handed it.
  uint8_t pointer = BUFPTR;
  const bool solo = Mode < 0 && vesk_scsp_solo >= 0;
  // The sums in locals: the slots' stores could otherwise reach them.
  int32_t sumLeft = left, sumRight = right;
  for (SCSP_SLOT& s : Slots) {
    if (s.active) {
      int32_t sample;
      if constexpr (Mode < 0) sample = UpdateSlot(s, pointer);
      else sample = UpdateSlotAs<Mode>(s, pointer);
      // A send level of 0 has gains of 0 and adds nothing.
      if (s.sendGain) DSP.SetSample((sample * s.sendGain) >> 10, s.ISEL(), s.IMXL());
      if (!solo || static_cast<uint32_t>(vesk_scsp_solo) == s.sampleStart) {
        sumLeft += (sample * s.directLeft) >> 12;
        sumRight += (sample * s.directRight) >> 12;
      }
    }
    pointer = (pointer + 1) & 63;
  }
  left = sumLeft;
  right = sumRight;
  BUFPTR = pointer;
}

}  // namespace vesk::audio
