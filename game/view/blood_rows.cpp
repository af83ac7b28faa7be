// The blood rows of a colour translation table recoloured: each entry keeps
// its grey level, scaled by the colour's brightness, and its colourful part
// takes the colour's hue.
#include <algorithm>

#include "game/view/game_view.h"

namespace vesk::game {
namespace {

// Three planes (red, green, blue) of 32 rows of 256 entries.
constexpr std::size_t kRows = 32, kColumns = 256, kPlane = kRows * kColumns;

}  // namespace

void tintBloodRows(std::vector<std::uint8_t>& table, const std::set<int>& rows, int colour) {
  if (colour < 0 || table.size() < 3 * kPlane) return;
  const float want[3] = {static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(colour & 0xFF) / 255.0f};
  const float u = std::max({want[0], want[1], want[2], 0.001f});
  for (int n : rows) {
    if (n < 0 || n >= static_cast<int>(kRows)) continue;
    for (std::size_t k = 0; k < kColumns; ++k) {
      std::uint8_t* entry[3];
      for (std::size_t c = 0; c < 3; ++c) entry[c] = &table[c * kPlane + static_cast<std::size_t>(n) * kColumns + k];
      const int lo = std::min({*entry[0], *entry[1], *entry[2]});
      const int span = std::max({*entry[0], *entry[1], *entry[2]}) - lo;
      for (std::size_t c = 0; c < 3; ++c) {
        const float value = (static_cast<float>(span) * want[c] / u + static_cast<float>(lo)) * u + 0.5f;
        *entry[c] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
      }
    }
  }
}

}  // namespace vesk::game
