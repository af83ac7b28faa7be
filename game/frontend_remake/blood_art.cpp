// The remake look's blood splashes: six pictures of the arcade program's own
// 2D art, decoded from the player's region files (4-bit tiles over 15-bit
// palettes, laid out by a tile map), or the PC edition's six matching
// sprites when the arcade pictures cannot be had; their drawing, scaled,
// turned and recoloured, into the draw target; and the blood colour that
// every red of the look follows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/frontend/frontend.h"
#include "util/file_io.h"

namespace vesk::game {
namespace {

constexpr int kPictures = 6;
constexpr int kFirstPcSplash = 1150;

// The picture table in the arcade program: per picture three addresses
// (tile list, palette base, picture map).
constexpr std::uint32_t kPictureTable = 0xA6770;
constexpr std::uint32_t kTableEntry = 12;
constexpr std::size_t kLeastProgram = 0x100000;

// Tile lists: blocks of a count and that many tiles of 8 x 8 texels at
// 4 bits; a map entry names a tile in 14 bits, and every 128 tiles (a group)
// share one palette of 16 colours.
constexpr std::uint32_t kTileBytes = 32;
constexpr std::uint32_t kMostTilesInBlock = 16384;
constexpr int kMostBlocks = 64;
constexpr int kTileNumbers = 0x4000;
constexpr int kGroupShift = 7;
constexpr int kMostMapW = 62, kMostMapH = 48;

// The arcade program's address space over the two region files.
struct Regions {
  std::vector<std::uint8_t> program;  // maincpu.bin
  std::vector<std::uint8_t> data;     // main_data.bin

  // The n bytes at arcade address a, or null when the address is not one of
  // the files' or the bytes pass the end of the file.
  const std::uint8_t* at(std::uint32_t a, std::uint32_t n) const {
    const std::vector<std::uint8_t>* file = nullptr;
    std::uint32_t offset = 0;
    if (a < 0x0200000) {
      file = &program, offset = a;
    } else if (a >= 0x2000000 && a < 0x4000000) {
      file = &data, offset = a - 0x2000000;
    } else if (a >= 0x6000000 && a < 0x7000000) {
      file = &data, offset = a - 0x5000000;
    } else {
      return nullptr;
    }
    if (static_cast<std::uint64_t>(offset) + n > file->size()) return nullptr;
    return file->data() + offset;
  }
  bool u16(std::uint32_t a, std::uint32_t& v) const {
    const std::uint8_t* p = at(a, 2);
    if (p) v = p[0] | static_cast<std::uint32_t>(p[1]) << 8;
    return p != nullptr;
  }
  bool u32(std::uint32_t a, std::uint32_t& v) const {
    const std::uint8_t* p = at(a, 4);
    if (p)
      v = p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
          static_cast<std::uint32_t>(p[3]) << 24;
    return p != nullptr;
  }
};

// A whole file, or nothing when it cannot be opened or read back whole.
std::vector<std::uint8_t> wholeFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (readWholeFile(path, bytes) != ReadResult::Ok) bytes.clear();
  return bytes;
}

// A 15-bit colour as 8-bit channels; false for the transparent colours
// (all 15 bits clear).
bool paletteColour(std::uint32_t c, std::uint8_t rgb[3]) {
  if ((c & 0x7FFF) == 0) return false;
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<std::uint8_t>(((c >> (5 * i)) & 31) * 255 / 31);
  return true;
}

// Picture i of the table as w x h RGBA pixels; false when its table entry,
// tile list or map does not make a picture.
bool arcadePicture(const Regions& r, int i, std::vector<std::uint8_t>& rgba, int& w, int& h) {
  const std::uint32_t entry = kPictureTable + kTableEntry * static_cast<std::uint32_t>(i);
  std::uint32_t list = 0, palettes = 0, map = 0;
  if (!r.u32(entry, list) || !r.u32(entry + 4, palettes) || !r.u32(entry + 8, map)) return false;

  // The tiles of every block, numbered on from 128-tile groups, and the
  // palette of each group (the block's own: one palette a block).
  std::vector<const std::uint8_t*> tiles(kTileNumbers, nullptr);
  std::vector<std::uint32_t> groupPalette(kTileNumbers >> kGroupShift, 0);
  std::vector<bool> groupHasPalette(groupPalette.size(), false);
  bool anyTile = false;
  std::uint32_t a = list;
  std::uint64_t t = 0;
  for (int b = 0; a != 0 && b < kMostBlocks; ++b) {
    std::uint32_t n = 0;
    if (!r.u32(a, n) || n < 1 || n > kMostTilesInBlock || !r.at(a + 4, kTileBytes * n)) break;
    for (std::uint32_t j = 0; j < n && t + j < tiles.size(); ++j) {
      tiles[t + j] = r.at(a + 4 + kTileBytes * j, kTileBytes);
      anyTile = anyTile || tiles[t + j] != nullptr;
    }
    const std::uint64_t firstGroup = t >> kGroupShift, groups = (n + 127) >> kGroupShift;
    for (std::uint64_t g = firstGroup; g < firstGroup + groups && g < groupPalette.size(); ++g) {
      groupPalette[g] = palettes + kTileBytes * static_cast<std::uint32_t>(b);
      groupHasPalette[g] = true;
    }
    t += (n + 127) & 0xFF80;
    a += 4 + kTileBytes * n;
  }

  std::uint32_t mapW = 0, mapH = 0;
  if (!r.u16(map, mapW)) mapW = 0;
  if (!r.u16(map + 2, mapH)) mapH = 0;
  if (!anyTile || mapW < 1 || mapW > kMostMapW || mapH < 1 || mapH > kMostMapH) return false;

  w = static_cast<int>(8 * mapW);
  h = static_cast<int>(8 * mapH);
  rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  for (std::uint32_t ty = 0; ty < mapH; ++ty) {
    for (std::uint32_t tx = 0; tx < mapW; ++tx) {
      std::uint32_t k = 0;
      if (!r.u16(map + 4 + 2 * (ty * mapW + tx), k)) continue;
      k &= 0x3FFF;
      const std::uint8_t* tile = tiles[k];
      const std::uint32_t group = k >> kGroupShift;
      if (!tile || !groupHasPalette[group]) continue;
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
          const std::uint8_t* word = tile + 4 * row + 2 * (col / 4);
          const std::uint32_t bits = word[0] | static_cast<std::uint32_t>(word[1]) << 8;
          const std::uint32_t v = (bits >> (12 - 4 * (col % 4))) & 0xF;
          std::uint32_t c = 0;
          std::uint8_t rgb[3];
          if (v == 0 || !r.u16(groupPalette[group] + 2 * v, c) || !paletteColour(c, rgb)) continue;
          std::uint8_t* p =
              rgba.data() + ((static_cast<std::size_t>(8 * ty) + row) * w + 8 * tx + col) * 4;
          p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = 255;
        }
      }
    }
  }
  return true;
}

// An RGBA picture as a coverage mask and a shade normalised to its brightest
// pixel; the entry stays as it was when the picture is not whole.
void toBloodArt(const std::vector<std::uint8_t>& rgba, int w, int h, Frontend::BloodArt& art) {
  if (w <= 0 || h <= 0 || rgba.size() / 4 / static_cast<std::size_t>(w) < static_cast<std::size_t>(h)) return;
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  auto luminance = [&](std::size_t i) {
    const std::uint8_t* p = &rgba[4 * i];
    return 0.11f * p[2] + (0.59f * p[1] + 0.3f * p[0]);
  };
  float brightest = 1;
  for (std::size_t i = 0; i < n; ++i)
    if (rgba[4 * i + 3] != 0) brightest = std::max(brightest, luminance(i));
  art.width = w;
  art.height = h;
  art.cover.assign(n, 0);
  art.shade.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (rgba[4 * i + 3] == 0) continue;
    art.cover[i] = 255;
    art.shade[i] = static_cast<std::uint8_t>(std::clamp(luminance(i) / brightest * 255.0f, 0.0f, 255.0f));
  }
}

// A float truncated toward zero into an int, far values held at a bound
// that no canvas reaches.
int truncated(float v) { return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f)); }

std::uint8_t roundedMix(float t, float light, float dark) {
  return static_cast<std::uint8_t>(light * t + dark * (1 - t) + 0.5f);
}

}  // namespace

void Frontend::setArcadeRegions(const std::string& folder) {
  if (folder == arcadeRegions) return;
  arcadeRegions = folder;
  // Pictures taken from the PC edition give way to the arcade's on the next
  // drawing, and what was drawn with them is drawn again: the cached
  // layers, the page and the backdrop.
  if (bloodArtLoaded && !bloodArtArcade && !folder.empty()) {
    bloodArtLoaded = false;
    emptyLayers();
    baseKey.clear();
    backdropKey = ~std::uint64_t{0};
  }
}

void Frontend::loadBloodArt() {
  if (bloodArtLoaded) return;
  bloodArtLoaded = true;
  bloodArtArcade = false;
  for (BloodArt& art : bloodArt) art = BloodArt{};
  if (!arcadeRegions.empty()) {
    Regions r;
    r.program = wholeFile(arcadeRegions + "/maincpu.bin");
    if (r.program.size() >= kLeastProgram) {
      r.data = wholeFile(arcadeRegions + "/main_data.bin");
      int made = 0;
      for (int i = 0; i < kPictures; ++i) {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        if (arcadePicture(r, i, rgba, w, h)) toBloodArt(rgba, w, h, bloodArt[i]);
        if (bloodArt[i].width > 0) ++made;
      }
      bloodArtArcade = made == kPictures;
    }
  }
  if (bloodArtArcade) return;
  for (int i = 0; i < kPictures; ++i) {
    const int sprite = kFirstPcSplash + i;
    toBloodArt(menuSprites.image(sprite), menuSprites.width(sprite), menuSprites.height(sprite), bloodArt[i]);
  }
}

void Frontend::rBlood(int art, float x, float y, float size, float angle, float alpha, bool flip, float stretch,
                      float bright) {
  loadBloodArt();
  if (art < 0 || art >= kPictures) return;
  const BloodArt& p = bloodArt[art];
  const int w = p.width, h = p.height;
  if (w <= 0 || !(size > 0) || !(stretch > 0)) return;
  const float s = scale;
  const float q = size * s / static_cast<float>(h);
  const float hh = static_cast<float>(h) * q / 2, hw = stretch * static_cast<float>(w) * q / 2;
  const float sn = std::sin(angle), cs = std::cos(angle);
  const float extentY = std::fabs(cs) * hh + std::fabs(sn) * hw;
  const float extentX = std::fabs(sn) * hh + std::fabs(cs) * hw;
  const float px = x * s, py = y * s;
  const int rowFrom = std::max(truncated(py - extentY), 1) - 1;
  const int rowTo = std::min(truncated(py + extentY) + 2, static_cast<int>(std::lroundf(480 * s)));
  const int colFrom = std::max(truncated(px - extentX), 1) - 1;
  const int colTo = std::min(truncated(px + extentX) + 2, static_cast<int>(std::lroundf(static_cast<float>(logicalWidth) * s)));
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int row = rowFrom; row < rowTo; ++row) {
    for (int col = colFrom; col < colTo; ++col) {
      const float dx = static_cast<float>(col) + 0.5f - px, dy = static_cast<float>(row) + 0.5f - py;
      float u = fw / 2 + (cs * dx + sn * dy) / (stretch * q);
      if (flip) u = fw - u;
      u -= 0.5f;
      if (u > fw || u < -1) continue;
      const float v = fh / 2 + (cs * dy - sn * dx) / q - 0.5f;
      if (v < -1 || v > fh) continue;
      const float x0 = std::floor(u), y0 = std::floor(v);
      const float fu = u - x0, fv = v - y0;
      const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
      float cover = 0, shadeSum = 0;
      for (int k = 0; k < 4; ++k) {
        const int tx = ix + (k & 1), ty = iy + (k >> 1);
        if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
        const float g = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
        const std::size_t i = static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) + static_cast<std::size_t>(tx);
        const float c = static_cast<float>(p.cover[i]) * g / 255;
        cover += c;
        shadeSum += static_cast<float>(p.shade[i]) * c / 255;
      }
      if (cover <= 0.01f) continue;
      // Dark red in the splash's shadows, the look's red in its lights.
      const float t = std::clamp(std::pow(shadeSum / cover, 0.8f), 0.0f, 1.0f);
      const std::uint8_t base[3] = {roundedMix(t, 160, 58), roundedMix(t, 12, 3), roundedMix(t, 8, 2)};
      unsigned colour = 0;
      for (int c = 0; c < 3; ++c)
        colour = colour << 8 | static_cast<unsigned>(std::clamp(static_cast<float>(base[c]) * bright, 0.0f, 255.0f));
      rBlend(col, row, tint(colour), std::min(1.0f, cover) * alpha);
    }
  }
}

unsigned Frontend::remakeBloodColour(bool smooth) const {
  // The rainbow blood mod's menu colour, its brightest channel at 176 (a
  // black answer counts as a hundredth bright).
  if (float rgb[3]; menuRainbow && menuRainbow(static_cast<double>(clockMs) / 1000.0, rgb, smooth)) {
    const double k = 176.0 / std::max(0.01, static_cast<double>(std::max({rgb[0], rgb[1], rgb[2]})));
    unsigned out = 0;
    for (const float c : rgb) out = out << 8 | static_cast<unsigned>(static_cast<double>(c) * k);
    return out;
  }
  // The colour of each blood choice: red, green, blue, purple, yellow.
  static constexpr unsigned kHue[5] = {0xA00C08, 0x1E8A12, 0x1630B4, 0x7C129E, 0xB09A10};
  if (static_cast<std::int32_t>(customBlood) < 0) return kHue[std::clamp(bloodColour, 0, 4)];
  const unsigned rgb[3] = {(customBlood >> 16) & 0xFF, (customBlood >> 8) & 0xFF, customBlood & 0xFF};
  const unsigned most = std::max({rgb[0], rgb[1], rgb[2]});
  // A nearly black choice shows as a dark grey.
  if (most < 8) return 0x2A2626;
  const double k = 176.0 / most;
  unsigned out = 0;
  for (const unsigned c : rgb) out = out << 8 | static_cast<unsigned>(c * k);
  return out;
}

}  // namespace vesk::game
