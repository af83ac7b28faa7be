// The palette effects the arcade game plays every frame (colour cycles and
// pulsing lights), computed from the colour tables of its main program image
// without running it: 1024 override words, bit 15 set where a slot overrides
// its palette entry with the RGB555 colour in bits 0 to 14.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

class ArcadePaletteFx {
 public:
  struct State {
    std::int32_t stage = 0;
    bool suppress = false, bright = false, stopAtLow = false, stopped = false;
  };
  static constexpr int kSlots = 1024;

  // Reads the folder's maincpu.bin; false with the reader's text.
  bool load(const std::string& folder, std::string& error);
  // The little-endian word at a byte offset; 0 past the image.
  std::uint16_t rom16(std::uint64_t offset) const;
  // The override words of frame t into out[0..1023].
  void compute(std::int32_t t, const State& state, std::uint16_t* out) const;

  std::vector<std::uint8_t> rom;
};

}  // namespace vesk
