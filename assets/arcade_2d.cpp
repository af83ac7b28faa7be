/*
 * Draws four tile layers line by line through one shared routine, composeInto, which compose calls
 * for a single picture and composeSides for three. For each line it decodes the map entries of the
 * row that the line crosses, gives each a target picture, then walks the screen cells and writes
 * the pixels that are not transparent. Layers run from 3 down to 0 and overwrite one another, so
 * layer 0 ends on top. The black level is read once per call and applied to each pixel through a
 * lookup table.
 */
#include "assets/arcade_2d.h"

#include <algorithm>

#include "util/black_level.h"

namespace vesk::assets {

namespace {

constexpr int kLayers = 4;
constexpr int kMapSide = 64;
constexpr int kCells = 62;
constexpr int kPatternBytes = 32;
constexpr int kPaletteBytes = 32;
constexpr int kLevels = 65;

using LevelTable = std::array<std::array<std::uint8_t, 32>, kLevels>;

// For each black level j and 5-bit value v: v widened to 0-255, then j
// taken away and the rest stretched back to 0-255.
const LevelTable& levelTable() {
  static const LevelTable table = [] {
    LevelTable t{};
    for (int j = 0; j < kLevels; ++j)
      for (int v = 0; v < 32; ++v) {
        // Level 64, value 16: c is 131, and (131 - 64) * 255 / 191 gives 89. Value 31 stays 255 at
        // each level, and as levels stop at 64 the divisor is never below 191.
        const int c = v * 255 / 31;
        t[std::size_t(j)][std::size_t(v)] = std::uint8_t(c > j ? (c - j) * 255 / (255 - j) : 0);
      }
    return t;
  }();
  return table;
}

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// One tile map entry as a line needs it: its target picture (-1 none), its
// palette and the eight pixel values of its pattern row.
struct Entry {
  int target = -1;
  const std::uint8_t* colours = nullptr;
  std::uint8_t pixels[8] = {};
};

// The buffers carry no sizes: vram must hold kVideoBytes, patterns 0x4000 patterns and palette 256
// palettes of 32 bytes each, and outs and drawn n elements.
void composeInto(const std::uint8_t* vram, const std::uint8_t* patterns, const std::uint8_t* palette, bool priority,
                 const std::uint8_t* owners, int owner, std::vector<std::uint8_t>* outs, bool* drawn, int n) {
  for (int i = 0; i < n; ++i) {
    outs[i].assign(Arcade2D::kPictureBytes, 0);
    drawn[i] = false;
  }
  const auto& levels = levelTable()[std::size_t(std::clamp(blackLevel(), 0, kLevels - 1))];
  Entry row[kMapSide];
  for (int layer = kLayers - 1; layer >= 0; --layer) {
    if (vram[Arcade2D::kVScroll + 2 * layer + 1] & 0x80) continue;
    const int sx = vram[Arcade2D::kHScroll + 2 * layer] | (vram[Arcade2D::kHScroll + 2 * layer + 1] & 1) << 8;
    const int sy = le16(vram + Arcade2D::kVScroll + 2 * layer);
    const std::uint8_t* select = vram + Arcade2D::kCellSelect[layer / 2];
    const std::uint8_t* map = vram + Arcade2D::kTileMaps + 0x2000 * layer;
    for (int y = 0; y < Arcade2D::kHeight; ++y) {
      // The map wraps after 512 lines: sy 508 and y 6 give map row 0, pattern row 2.
      const int r = ((sy + y) / 8) % kMapSide, patternRow = (sy + y) % 8;
      bool any = false;
      for (int c = 0; c < kMapSide; ++c) {
        Entry& e = row[c];
        // Reset first, because row is reused from line to line: a skipped entry keeps old pixels
        // and colours, which are not read while target is -1.
        e.target = -1;
        const int index = r * kMapSide + c;
        const std::uint16_t word = le16(map + 2 * index);
        if (((word >> 15) != 0) != priority) continue;
        if (owners) {
          const int o = owners[std::size_t(layer) * Arcade2D::kOwnerBytesPerLayer + std::size_t(index)];
          // Without a wanted owner the owner byte is itself the picture index; bytes of n or more
          // are dropped so that outs is not indexed past its end.
          e.target = owner >= 0 ? (o == owner ? 0 : -1) : (o < n ? o : -1);
        } else {
          e.target = 0;
        }
        if (e.target < 0) continue;
        const std::uint8_t* b = patterns + std::size_t(word & 0x3FFF) * kPatternBytes + 4 * patternRow;
        if (!(b[0] | b[1] | b[2] | b[3])) {
          e.target = -1;
          continue;
        }
        // Left to right: b1 high, b1 low, b0 high, b0 low, then b3 and b2.
        const std::uint8_t order[4] = {b[1], b[0], b[3], b[2]};
        for (int k = 0; k < 4; ++k) {
          e.pixels[2 * k] = order[k] >> 4;
          e.pixels[2 * k + 1] = order[k] & 15;
        }
        // Pattern number (bits 0-13) and palette number (bits 7-14) share bits 7-13: word 0x0085
        // means pattern 0x85 with palette 1.
        e.colours = palette + std::size_t((word >> 7) & 0xFF) * kPaletteBytes;
        any = true;
      }
      if (!any) continue;
      const std::uint8_t* lineSelect = select + 8 * y;
      for (int s = 0; s < kCells; ++s) {
        const int bit = (le16(lineSelect + 2 * (s / 16)) >> (15 - s % 16)) & 1;
        // The two layers of a pair share one select table, so a cell shows just one of them: a
        // clear bit the even layer, a set bit the odd one.
        if (bit != layer % 2) continue;
        const int first = ((sx + 8 * s) / 8) % kMapSide;
        // A cell can straddle two entries: with sx 3, cell 0 covers map pixels 3 to 10.
        if (row[first].target < 0 && row[(first + 1) % kMapSide].target < 0) continue;
        for (int x = 8 * s; x < 8 * s + 8; ++x) {
          const Entry& e = row[((sx + x) / 8) % kMapSide];
          if (e.target < 0) continue;
          const int v = e.pixels[(sx + x) % 8];
          if (!v) continue;
          const std::uint16_t colour = le16(e.colours + 2 * v);
          std::uint8_t* px = outs[e.target].data() + 4 * (std::size_t(y) * Arcade2D::kWidth + std::size_t(x));
          px[0] = levels[colour & 31];
          px[1] = levels[(colour >> 5) & 31];
          px[2] = levels[(colour >> 10) & 31];
          px[3] = 255;
          drawn[e.target] = true;
        }
      }
    }
  }
}

}  // namespace

bool Arcade2D::compose(const std::uint8_t* vram, const std::uint8_t* patterns, const std::uint8_t* palette,
                       bool priority, std::vector<std::uint8_t>& out, const std::uint8_t* owners, int owner) {
  bool drawn = false;
  composeInto(vram, patterns, palette, priority, owners, owners ? owner : -1, &out, &drawn, 1);
  return drawn;
}

void Arcade2D::composeSides(const std::uint8_t* vram, const std::uint8_t* patterns, const std::uint8_t* palette,
                            bool priority, const std::uint8_t* owners, std::array<std::vector<std::uint8_t>, 3>& outs,
                            std::array<bool, 3>& drawn) {
  composeInto(vram, patterns, palette, priority, owners, -1, outs.data(), drawn.data(), 3);
}

}  // namespace vesk::assets
