// Palettes and fades: the fades from and to white (tasks that also drive the
// board's fade-colour register), the blend towards white, the grey picture
// and its way back, the palette animation, the copy of the animated colours
// into colour memory, and the vertical-blank callback list.
//
// The main palette is three planes of 2048 channel values (16-bit words of
// 0..255); board colours are 16-bit: bit 15 a flag, three 5-bit components.
#include <algorithm>
#include <bit>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kSource = A::kPaletteSource;
constexpr std::uint32_t kFaded = A::kPaletteFaded;
constexpr std::uint32_t kPlaneWords = 3072;      // both plane sets, two values a word
constexpr std::uint32_t kSaved = A::kBank2Saved;  // colour memory saved by the grey picture
constexpr std::uint32_t kGrey = A::kBank2Grey;    // its grey copy
constexpr std::uint32_t kVblankLast = 0x512064;
constexpr int kVblankSlots = 32;
constexpr std::uint32_t kColourMemory = 0x1802000;
constexpr std::uint32_t kFadeRegister = 0x1800124;
constexpr std::uint32_t kToneRamp = 0xAA050;
constexpr std::uint32_t kPulseBases = 0xA35E8;
constexpr std::uint32_t kBreathBases = 0xA35FA;
constexpr std::uint32_t kFadeInTask = 0x18F00;
constexpr std::uint32_t kFadeOutTask = 0x19860;
constexpr std::uint32_t kBank2Upload = 0x1A300;

// Task work area of a fade.
constexpr std::uint32_t kTaskGeneration = 32, kTaskCounter = 36, kTaskPeriod = 40,
                        kTaskDuration = 44;

// Quotients and remainders that round toward minus infinity.
std::int32_t floorDiv(std::int32_t a, std::int32_t b) {
  // C++ division truncates toward zero, so a remainder with operands of opposite sign takes the
  // quotient one lower: -1 / 32 gives 0 and becomes -1.
  const std::int32_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Each 5-bit component x becomes floor(x * k / 32) with its low bit cleared.
std::uint32_t component(std::int32_t x, std::int32_t k) {
  // With x = 31 and k = 16, 496 / 32 gives 15 and the mask leaves 14.
  return static_cast<std::uint32_t>(floorDiv(x * k, 32)) & 0x1E;
}

// The flag bit is set in the result whatever the input had: 0xFFFF at k = 16 becomes 0xB9CE, 14 in
// each component.
std::uint16_t scale(std::uint16_t colour, std::int32_t k) {
  return static_cast<std::uint16_t>(0x8000 | component((colour >> 10) & 31, k) << 10 |
                                    component((colour >> 5) & 31, k) << 5 |
                                    component(colour & 31, k));
}

// Multiplying by 0x421 puts one value into all three components. Level 0 gives 0xFFFF; levels 31
// and 32 both give 0x8000, because the minimum keeps the difference from going negative.
std::uint32_t fadeColour(std::int32_t level) {
  return static_cast<std::uint32_t>(31 - std::min(level, 31)) * 0x421 | 0x8000;
}

// Colour-memory entries that the copies touch: 0..7 and 24..1023.
template <class F>
void forCopiedEntries(F f) {
  for (std::uint32_t h = 0; h < 1024; ++h)
    if (h < 8 || h >= 24) f(h);
}

}  // namespace

// Blends two channel values held in one word: level 32 returns them unchanged, level 0 gives 255
// for both. Each half works out 255 - floor(level * (255 - v) / 32), so v = 55 at level 16 gives
// 155. Both values must be at most 255 and the level at most 32; then no product exceeds 8160 and
// nothing carries into the other half. The final mask drops the bits that the shift brings down
// from the upper half.
template <class L>
typename Game<L>::U Game<L>::palette_blend(U word, I level) {
  return ~(static_cast<U>(level) * (0x00FF00FFu - word)) >> 5 & 0x00FF00FFu;
}

template <class L>
void Game<L>::palette_blend_white(U level, U source, U destination) {
  for (U i = 0; i < kPlaneWords; ++i)
    mem.set32(destination + 4 * i, palette_blend(mem.u32(source + 4 * i), static_cast<I>(level)));
}

template <class L>
bool Game<L>::colour_memory_mapped() const {
  return mem.pages[kColourMemory >> Mem::kPageBits] != nullptr;
}

// Steps 3 to 7 of a fade's frame: write the faded palette at the current
// level and advance the step counter; the level moves by `towards`.
template <class L>
void Game<L>::palette_fade_step(U t, I towards, bool start) {
  // The level is read once, so the palette and the register of this frame both show the old level
  // even when the step below moves it.
  const I level = static_cast<I>(mem.u32(L::kFadeLevel));
  // The upload request stays down while the faded planes are rewritten and is raised again once
  // they are complete.
  mem.set16(L::kRowUploadRequest, 0);
  // A fade-in that has reached level 32 equals the source palette, so it switches back to the
  // source instead of blending. A fade-out at 32 still blends, since it needs the faded copy in
  // use from its first frame.
  if (towards > 0 && level == 32) {
    mem.set16(L::kFadedInUse, 0);
  } else {
    palette_blend_white(static_cast<U>(level), kSource, kFaded);
    mem.set16(L::kFadedInUse, 1);
  }
  mem.set16(L::kRowUploadRequest, 1);
  if (!start) hw_write32(kFadeRegister, fadeColour(level));
  const float x = mem.f32(t + kTaskCounter);
  mem.setf32(t + kTaskCounter, x + 1.0f);
  // The test uses the counter before its increment, so a level lasts one frame more than a whole
  // period: a duration of 64 gives a period of 2, and the counter passes 0, 1 and 2 before the
  // level moves.
  if (!(x < mem.f32(t + kTaskPeriod))) {
    mem.setf32(t + kTaskCounter, 0.0f);
    mem.set32(L::kFadeLevel, static_cast<U>(level + towards));
  }
  if (start) hw_write32(kFadeRegister, 0x7FFF);
}

// Sets up the work area shared by both fades. The duration arrives as the bits of a float, and a
// thirty-second of it becomes the period of one level. The child flag also chooses the direction's
// starting level: 0 (white) for the fade-in, 32 (full colour) for the fade-out.
template <class L>
typename Game<L>::U Game<L>::palette_fade_begin(U routine, U duration, bool child) {
  const U t = child ? task_create_child(routine, 52) : task_create(routine, 52);
  // The new generation retires any fade still running: its task finds a number other than its own
  // at its next run and exits, so two fades never both move the shared level.
  const U generation = mem.u32(L::kFadeGeneration) + 1;
  mem.set32(L::kFadeGeneration, generation);
  mem.set32(t + kTaskGeneration, generation);
  mem.set32(L::kFadeLevel, child ? 0 : 32);
  mem.setf32(t + kTaskCounter, 0.0f);
  mem.set32(t + kTaskDuration, duration);
  mem.setf32(t + kTaskPeriod, std::bit_cast<float>(duration) * 0.03125f);
  return t;
}

template <class L>
void Game<L>::palette_fade_in_start(U duration) {
  const U t = palette_fade_begin(kFadeInTask, duration, true);
  // The first step is made at once, so the faded palette is already white when this returns,
  // without waiting for the task's first run.
  palette_fade_step(t, +1, true);
}

template <class L>
void Game<L>::palette_fade_in_task(U t) {
  if (mem.u32(t + kTaskGeneration) != mem.u32(L::kFadeGeneration)) return task_exit();
  // Level 32 is still shown for its full time; only the step past it, to 33, clears the register
  // and ends the task.
  if (static_cast<I>(mem.u32(L::kFadeLevel)) > 32) {
    hw_write32(kFadeRegister, 0);
    return task_exit();
  }
  palette_fade_step(t, +1, false);
}

template <class L>
void Game<L>::palette_fade_out_start(U duration) {
  palette_fade_begin(kFadeOutTask, duration, false);
}

template <class L>
void Game<L>::palette_fade_out_task(U t) {
  if (mem.u32(t + kTaskGeneration) != mem.u32(L::kFadeGeneration)) return task_exit();
  // The last level drawn is 0. The task then ends without writing the register, which keeps the
  // white of that level.
  if (static_cast<I>(mem.u32(L::kFadeLevel)) < 0) return task_exit();
  palette_fade_step(t, -1, false);
}

template <class L>
void Game<L>::palette_grey_build() {
  mem.set8(L::kRowUploadRequest, 0);
  for (U i = 0; i < 2048; ++i) {
    const I sum = mem.s16(kSource + 2 * i) + mem.s16(kSource + 0x1000 + 2 * i) +
                  mem.s16(kSource + 0x2000 + 2 * i);
    // The mean of the three channels, divided by 4, picks one of 64 ramp entries of three words:
    // 255 in each channel gives 63, at byte offset 378.
    const I n = sum / 3 / 4;
    for (U p = 0; p < 3; ++p)
      mem.set16(kFaded + 0x1000 * p + 2 * i,
                mem.u16(kToneRamp + static_cast<U>(6 * n) + 2 * p));
  }
  if (colour_memory_mapped()) {
    forCopiedEntries([&](U h) {
      const std::uint16_t c = mem.u16(kColourMemory + 2 * h);
      mem.set16(kSaved + 2 * h, c);
      // 86 / 256 stands in for a third: three components of 31 sum to 93, 7998 >> 8 gives 31, and
      // clearing the low bit leaves 30.
      const U m = (((c >> 10) & 31) + ((c >> 5) & 31) + (c & 31)) * 86 >> 8 & ~1u;
      mem.set16(kGrey + 2 * h, static_cast<std::uint16_t>((c & 0x8000) | m * 0x421));
    });
  }
  vblank_callback_add(kBank2Upload);
  mem.set16(L::kFadedInUse, 1);
  mem.set16(L::kGreyUp, 1);
  mem.set8(L::kRowUploadRequest, 1);
}

// The main palette needs no copying back, because the grey picture was written to the faded planes
// only; clearing the in-use flag is enough. Colour memory was overwritten and must come from the
// saved copy.
template <class L>
void Game<L>::palette_restore_vblank() {
  palette_bank2_from(kSaved);
  mem.set16(L::kFadedInUse, 0);
  mem.set16(L::kGreyUp, 0);
  mem.set8(L::kRowUploadRequest, 1);
}

template <class L>
void Game<L>::palette_bank2_from(U source) {
  if (!colour_memory_mapped()) return;
  forCopiedEntries([&](U h) { mem.set16(kColourMemory + 2 * h, mem.u16(source + 2 * h)); });
}

template <class L>
void Game<L>::palette_bank2_upload() {
  palette_bank2_from(kGrey);
}

// Takes the first empty slot and returns its number counted from 1. A full list returns 33 and
// stores nothing. Duplicates are not looked for, so a routine added twice takes two slots.
template <class L>
typename Game<L>::I Game<L>::vblank_callback_add(U routine) {
  for (I k = 1; k <= kVblankSlots; ++k) {
    const U slot = L::kVblankList + 4 * static_cast<U>(k - 1);
    if (mem.u32(slot) == 0) {
      mem.set32(slot, routine);
      mem.set32(kVblankLast, static_cast<U>(k));
      return k;
    }
  }
  return kVblankSlots + 1;
}

template <class L>
void Game<L>::palette_animation() {
  const I u = static_cast<I>(mem.u32(L::kFrameCounter));
  const I c = mem.s8(L::kChapter);
  const I J = u % 64;
  if (c == 5 || (c == 2 && mem.u8(L::kItemFlags + 66) != 0)) {
    // In these chapters only this one step may run, and it waits while a fade is running or the
    // faded palette is in use. Its strength climbs by 8 a frame from 0 to 256 at J = 32, then
    // falls back to 8 at J = 63.
    if (mem.u16(L::kMode) == 9 && mem.u8(L::kEventIndex) == 3 && mem.u16(L::kFadeRunning) == 0 &&
        mem.u16(L::kFadedInUse) == 0)
      palette_animation_step(13, 2 * (J <= 32 ? 4 * J : 256 - 4 * J));
    return;
  }
  // Wave.
  for (I i = 0; i < 9; ++i) {
    // Neighbouring words read two entries apart, as 3 * i / 1.5 is 2 * i, so the colours travel
    // along the nine words; one round of 90 entries takes 135 frames.
    const I n = util::truncToInt32(static_cast<float>(u + 3 * i) / 1.5f) % 90;
    mem.set16(0x52066C + 2 * static_cast<U>(i), mem.u16(A::kWaveColours + static_cast<U>(2 * n)));
  }
  // Pulse.
  const I t96 = u % 96;
  // A triangle from 0 to 47 and back, which the division turns into a factor of 0 to 31.
  const I t = t96 < 48 ? t96 : 95 - t96;
  const I Z = util::truncToInt32(static_cast<float>(t) / 1.5f) % 32;
  for (U k = 0; k < 3; ++k) mem.set16(0x52067E + 2 * k, scale(mem.u16(kPulseBases + 2 * k), Z));
  const auto grey = static_cast<std::uint16_t>(0x8000 | component(21, Z) * 0x421);
  mem.set16(0x520684, c == 6 ? 0 : grey);
  mem.set16(0x52068C, grey);
  // Breathing.
  for (I i = 0; i < 14; ++i) {
    const U e = 0x520690 + 2 * static_cast<U>(i);
    const I w = (u + 336 + 14 * i) % 100;
    const I tb = w < 50 ? w : 99 - w;
    // The factor runs from 12 to 31, so these colours dim but do not go black; the 14 frames added
    // per entry put them out of step.
    const I k = util::truncToInt32(static_cast<float>(tb) / 2.5f + 12.0f);
    if (i == 4) {
      if (c == 6) mem.set16(e, 0);
      continue;
    }
    if (i == 0 && c == 3) {
      if (mem.u8(L::kItemFlags + 115) != 0) {
        mem.set16(e, 0);
        continue;
      }
      // The light is put out only when it reaches its dimmest factor, so there is no visible jump.
      // This frame keeps the old colour, and the flag makes later frames write 0.
      if (mem.u8(L::kItemFlags + 114) != 0 && k == 12) {
        mem.set8(L::kItemFlags + 115, 1);
        continue;
      }
    }
    mem.set16(e, scale(mem.u16(kBreathBases + 2 * static_cast<U>(i)), k));
  }
  // Glow.
  const I a = J < 32 ? J : 63 - J;
  mem.set16(0x52068E, static_cast<std::uint16_t>(0x8000 | component(16, a) << 10 |
                                                 component(6, a) << 5 | component(31, a)));
  const I s = floorDiv(19 * a, 32);
  // The mask would turn a full 31 into 30, so s = 0 is written out by hand. From there the
  // component falls to 12 at a = 31, where s is 18.
  mem.set16(0x5206AE, s == 0 ? 0x801F : static_cast<std::uint16_t>(0x8000 | ((31 - s) & 0x1E)));
  const I m = (c == 3 && mem.u8(L::kItemFlags + 97) != 0) ? 18 : 14;
  mem.set16(L::kPaletteAnim959, static_cast<std::uint16_t>(0x8000 | component(m, a)));
}

template <class L>
void Game<L>::palette_anim_copy() {
  if (!colour_memory_mapped()) return;
  // The words go into colour memory in reverse order, the address falling as k rises; words 2, 18
  // and 19 are left out.
  for (U k = 0; k < 38; ++k)
    if (k != 2 && k != 18 && k != 19)
      mem.set16(0x18027FA - 2 * k, mem.u16(L::kPaletteAnimWords + 2 * k));
  if (mem.u32(L::kTextureArea) == 9) mem.set16(0x1802562, 0x9854);
  mem.set16(0x18021A6, 0xEBDF);
  mem.set16(0x180277E, mem.u16(L::kPaletteAnim959));
}

template <class L>
void Game<L>::palette_text_white() {
  mem.set16(0x515DC6, 0xF7BD);
}

// The bodies are defined in this source file, so each method needs its instantiation for A here,
// or callers elsewhere fail to link.
template Game<A>::U Game<A>::palette_blend(U, I);
template void Game<A>::palette_blend_white(U, U, U);
template bool Game<A>::colour_memory_mapped() const;
template void Game<A>::palette_fade_step(U, I, bool);
template Game<A>::U Game<A>::palette_fade_begin(U, U, bool);
template void Game<A>::palette_fade_in_start(U);
template void Game<A>::palette_fade_in_task(U);
template void Game<A>::palette_fade_out_start(U);
template void Game<A>::palette_fade_out_task(U);
template void Game<A>::palette_grey_build();
template void Game<A>::palette_restore_vblank();
template void Game<A>::palette_bank2_from(U);
template void Game<A>::palette_bank2_upload();
template Game<A>::I Game<A>::vblank_callback_add(U);
template void Game<A>::palette_animation();
template void Game<A>::palette_anim_copy();
template void Game<A>::palette_text_white();

}  // namespace vesk::port
