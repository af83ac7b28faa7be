/*
 * Computes one frame's override words purely from the frame counter and the colours in the loaded
 * program image, so the same t gives the same words. load must succeed first; with an empty image
 * compute leaves the whole array zero, which overrides nothing. Otherwise it clears the array,
 * then writes the driven slots, each with bit 15 set.
 */
#include "src/viewer/palette_fx.h"

#include <algorithm>

#include "assets/pcfs.h"

namespace vesk {

namespace {

// Colour tables of the main program.
constexpr std::uint32_t kCycleTable = 0xAB120;  // 90 colours of the cycle
constexpr std::uint32_t kPulseColours = 0xA35E8;
constexpr std::uint32_t kSlot999Colour = 0xA35FA;
constexpr std::uint32_t kWaveColours = 0xA35FC;
constexpr std::uint32_t kSlot1000Colour = 0xA35F8;

// Each 5-bit field scaled by s / 32, its lowest bit cleared.
std::uint16_t fade(std::uint16_t w, int s) {
  // Bit 15 is set up front, so a colour faded to black still overrides. A field of 31 at s = 16
  // gives 496 >> 5 = 15, then 14.
  std::uint16_t out = 0x8000;
  for (int shift = 0; shift <= 10; shift += 5) {
    const int c = (w >> shift) & 31;
    out |= static_cast<std::uint16_t>((((c * s) >> 5) & 0x1E) << shift);
  }
  return out;
}

// Up and down over a period of n.
int tri(int x, int n) {
  // For n = 96 the values run 0 to 47 and back: x = 48 gives 47, x = 95 gives 0.
  const int m = x % n;
  return m < n / 2 ? m : n - 1 - m;
}

int truncDiv(int x, float d) { return static_cast<int>(static_cast<float>(x) / d); }

}  // namespace

bool ArcadePaletteFx::load(const std::string& folder, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!pcfs::readFile(folder + "/maincpu.bin", bytes, &error)) return false;
  rom = std::move(bytes);
  return true;
}

std::uint16_t ArcadePaletteFx::rom16(std::uint64_t offset) const {
  if (offset + 2 > rom.size()) return 0;
  return static_cast<std::uint16_t>(rom[offset] | rom[offset + 1] << 8);
}

void ArcadePaletteFx::compute(std::int32_t t, const State&, std::uint16_t* out) const {
  std::fill(out, out + kSlots, std::uint16_t{0});
  if (rom.empty()) return;
  // Three frames are two table entries, so neighbouring slots show the cycle two colours apart; it
  // repeats every 135 frames.
  for (int k = 0; k <= 8; ++k) {
    const int i = truncDiv(t + 3 * k, 1.5f) % 90;
    out[1017 - k] = rom16(kCycleTable + 2u * static_cast<unsigned>(i)) | 0x8000;
  }
  const int s96 = truncDiv(tri(t, 96), 1.5f) % 32;
  out[1008] = fade(rom16(kPulseColours), s96);
  out[1007] = fade(rom16(kPulseColours + 2), s96);
  out[1006] = fade(rom16(kPulseColours + 4), s96);
  out[1005] = fade(rom16(kPulseColours + 6), s96);
  out[1001] = fade(rom16(kPulseColours + 6), s96);
  // The wave's 0 to 49 becomes 12 to 31, so this light never goes fully dark.
  const int v999 = static_cast<int>(static_cast<float>(tri(t + 336, 100)) / 2.5f + 12.0f);
  out[999] = fade(rom16(kSlot999Colour), v999 % 32);
  for (int j = 0; j <= 12; ++j) {
    // Slot 995 stays zero and keeps its palette entry.
    if (j == 3) continue;
    const int v = static_cast<int>(static_cast<float>(tri(t + 350 + 14 * j, 100)) / 2.5f + 12.0f);
    out[998 - j] = fade(rom16(kWaveColours + 2u * static_cast<unsigned>(j)), v % 32);
  }
  const int s64 = tri(t, 64);
  out[1000] = fade(rom16(kSlot1000Colour), s64);
  out[984] = s64 <= 1 ? 0x801F : static_cast<std::uint16_t>(0x8000 | ((31 - (19 * s64) / 32) & 0x1E));
  out[959] = static_cast<std::uint16_t>(0x8000 | (((14 * s64) >> 5) & 0x1E));
}

}  // namespace vesk
