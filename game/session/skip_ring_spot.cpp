/*
 * Looks in the letterbox bars for a block five tile columns wide that shows nothing, and gives its
 * middle and a size in drawable pixels. Candidate columns are tried outwards, counting consecutive
 * clear rows at each, and the first that serves ends the search. Layers makes the tile test from
 * the layer maps and line masks in memory.
 */
#include "game/session/skip_ring_spot.h"

#include <algorithm>
#include <cstring>

#include "game/hud/hud.h"
#include "game/runtime/board2d.h"
#include "game/runtime/runtime.h"
#include "port/mem.h"

namespace vesk::game {
namespace {

constexpr int kRows = 48;            // visible tile rows of 8 lines
constexpr int kLines = 8 * kRows;    // 384 arcade lines
constexpr float kArcadeWidth = 496;  // 62 columns of 8 pixels
constexpr int kBarRows = 6;          // a full bar: 40 lines and a part row
constexpr int kBlock = 5;            // tile columns under the ring
constexpr int kCentreColumn = 31;
constexpr int kOffsets = 8;          // candidates 0, +1, -1, ... +8, -8
// The line masks: a bit per tile column and pixel line, one mask a pair of
// layers (0 and 1, 2 and 3).
constexpr std::uint32_t kMasks[2] = {0x100C000, 0x100D000};
constexpr std::uint32_t kMaskRowBytes = 0x40, kMaskLineBytes = 8;
constexpr std::uint32_t kLayersLastPage = board2d::kLayers + 7 * port::Mem::kPageSize;

std::uint16_t word(const port::Mem& mem, std::uint32_t at, bool& mapped) {
  const std::uint8_t* h = mem.host(at);
  mapped = h != nullptr;
  std::uint16_t v = 0;
  if (h) std::memcpy(&v, h, sizeof v);
  return v;
}

struct Layers {
  const port::Mem& mem;
  bool blankRule;
  std::uint16_t blank;

  // Whether the tile's layer leaves it out on all 8 lines of its row.
  bool leftOut(int layer, int row, int column) const {
    const std::uint32_t base = kMasks[layer / 2] + static_cast<std::uint32_t>(row) * kMaskRowBytes +
                               static_cast<std::uint32_t>(column / 16) * 2;
    // The leftmost column is the high bit: column 17 is bit 14 of the second word.
    const unsigned bit = 15u - static_cast<unsigned>(column % 16);
    for (std::uint32_t j = 0; j < 8; ++j) {
      bool mapped = false;
      const unsigned set = (word(mem, base + j * kMaskLineBytes, mapped) >> bit) & 1u;
      // A pair shares one mask with opposite sense: a set bit leaves out layers 0 and 2, a clear
      // bit layers 1 and 3. One shown or unmapped line fails the row.
      if (!mapped || (set ^ static_cast<unsigned>(layer & 1)) == 0) return false;
    }
    return true;
  }

  bool clear(int row, int first) const {
    for (int layer = 0; layer < 4; ++layer)
      for (int c = first; c < first + kBlock; ++c) {
        bool mapped = false;
        // An unmapped map entry reads as 0 and so counts as empty, while an unmapped mask line
        // counts as shown.
        const std::uint16_t tile = word(mem,
                                        board2d::kLayers + static_cast<std::uint32_t>(layer) * board2d::kLayerBytes +
                                            static_cast<std::uint32_t>(row) * 0x80 + static_cast<std::uint32_t>(c) * 2,
                                        mapped);
        const bool empty = tile == 0 || (layer == 2 && blankRule && tile == blank);
        if (!empty && !leftOut(layer, row, c)) return false;
      }
    return true;
  }
};

}  // namespace

bool skipRingSpot(const port::Mem& mem, int letterbox, std::uint32_t modeWord, int pw, int ph, float picLeft,
                  float picWidth, float& x, float& y, float& size) {
  if (pw <= 0 || ph <= 0 || letterbox <= 0) return false;
  const float s = static_cast<float>(ph) / kLines;
  // Rounds up, so a row the bar only partly covers is tested too: 44 lines give 6 rows.
  const int n = std::min((letterbox + 7) / 8, kBarRows);
  // With the first or last page of the layers unmapped, every row counts as clear and the ring
  // takes the bottom bar's centre.
  const bool mapped = mem.host(board2d::kLayers) && mem.host(kLayersLastPage);
  bool blankMapped = false;
  const Layers layers{mem, modeWord == kBlankTileMode, word(mem, board2d::kLayer2, blankMapped)};
  for (const bool bottom : {true, false}) {
    const int firstRow = bottom ? kRows - n : 0;
    for (int k = 0; k <= 2 * kOffsets; ++k) {
      const int q = k == 0 ? 0 : (k % 2 ? 1 : -1) * ((k + 1) / 2);
      int run = 0, best = 0, bestStart = firstRow;
      for (int row = firstRow; row < firstRow + n; ++row) {
        run = !mapped || layers.clear(row, kCentreColumn - 2 + q) ? run + 1 : 0;
        if (run > best) {
          best = run;
          bestStart = row - run + 1;
        }
      }
      x = picLeft + picWidth * 8.0f * static_cast<float>(kCentreColumn + q) / kArcadeWidth;
      if (best == n) {
        const float h = static_cast<float>(letterbox) * s * 0.5f;
        y = bottom ? static_cast<float>(ph) - h : h;
        size = std::max(h, 12.0f);
        return true;
      }
      // The bottom bar also accepts a partial run of two rows or more, before columns farther out
      // are tried; the top bar needs every row clear.
      if (bottom && best >= 2) {
        // The first row can begin above the bar, so top is cut to the bar's edge. With ph 768,
        // letterbox 44 and rows 44 to 47 clear, the span is 704 to 768: y 736, size 54.4.
        const float top = std::max(static_cast<float>(ph) - static_cast<float>(letterbox) * s,
                                   static_cast<float>(bestStart * 8) * s);
        const float end = std::min(static_cast<float>((bestStart + best) * 8) * s, static_cast<float>(ph));
        y = (top + end) / 2;
        size = std::max((end - top) * 0.85f, 10.0f);
        return true;
      }
    }
  }
  return false;
}

bool skipRingSpot(const Runtime& rt, int pw, int ph, float picLeft, float picWidth, float& x, float& y,
                  float& size) {
  // The mode word is the sprite cell that starts plane 2.
  return skipRingSpot(rt.mem, rt.letterbox, Hud::planeCell(rt, 2, 0), pw, ph, picLeft, picWidth, x, y, size);
}

}  // namespace vesk::game
