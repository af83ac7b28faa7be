/*
 * Fixed tables turn a preset or mask number into its word or display name, and a search turns a
 * word back into a preset number. The preset number is the index into both the key and the name
 * table, so their entries must stay in the same order.
 */
#include "render/crt_settings.h"

#include <algorithm>
#include <array>

namespace vesk {
namespace {

constexpr std::array<const char*, 5> kKeys = {"off", "arcade", "tv", "sharp", "custom"};
constexpr std::array<const char*, 5> kNames = {"Off", "Arcade Monitor", "Consumer TV", "Sharp Scanlines",
                                               "Custom"};
constexpr std::array<const char*, 4> kMaskNames = {"None", "Aperture Grille", "Slot Mask", "Shadow Mask"};

struct OlderWord {
  const char* word;
  int preset;
};
constexpr OlderWord kOlderWords[] = {
    {"arcade-monitor", 1}, {"monitor", 1}, {"consumer", 2}, {"consumer-tv", 2}, {"scanlines", 3}};

}  // namespace

const char* crtPresetKey(int preset) {
  return preset >= 0 && preset < static_cast<int>(kKeys.size()) ? kKeys[preset] : kKeys[0];
}

const char* crtPresetName(int preset) {
  return preset >= 0 && preset < static_cast<int>(kNames.size()) ? kNames[preset] : kNames[0];
}

const char* crtMaskName(int maskType) {
  return kMaskNames[static_cast<std::size_t>(std::clamp(maskType, 0, static_cast<int>(kMaskNames.size()) - 1))];
}

int crtPresetParse(std::string_view text) {
  for (int i = 0; i < static_cast<int>(kKeys.size()); ++i) {
    // A lone digit matches through '0' + i, so "3" gives 3 and "5" falls through to -1.
    if (text == kKeys[i] || (text.size() == 1 && text[0] == '0' + i)) return i;
  }
  for (const OlderWord& w : kOlderWords) {
    if (text == w.word) return w.preset;
  }
  return -1;
}

}  // namespace vesk
