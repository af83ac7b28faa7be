// The board's texture RAM and its colour translation, rebuilt from the ROM.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/arcade_source.h"
#include "assets/region_reader.h"
#include "util/fconv.h"

namespace vesk {

namespace {

constexpr std::size_t kQuarter = 1024 * 1024;
// Four quarters of 1 MiB each; the code below fills quarters 0 and 2 and leaves 1 and 3 zero.
constexpr std::size_t kRamSize = 4 * kQuarter;
constexpr std::uint64_t kArea = 0x100000;
constexpr std::uint64_t kTileTable = 0xC1610;
constexpr std::uint32_t kDataBase = 0x2000000;
constexpr std::uint64_t kTileBytes = 8192;

// Which rectangles of a texture area go to its primary quarter and which to
// its alternate one; together they cover the area once.
struct AreaRect {
  int row0, row1, col0, col1;  // inclusive
  bool primary;
};
// Rows and columns count bytes in a 1024 x 1024 area. Two areas are copied with their quarters
// swapped, so a gap or overlap here would leave zeros or overwritten bytes in both quarters.
constexpr AreaRect kAreaRects[] = {
    {0, 767, 0, 1023, true},       {768, 895, 0, 1023, false},    {896, 1023, 0, 511, false},
    {896, 959, 512, 1023, true},   {960, 1023, 512, 767, true},   {960, 991, 768, 1023, false},
    {992, 1023, 768, 895, false},  {992, 1007, 896, 1023, true},  {1008, 1023, 896, 959, true},
    {1008, 1023, 960, 1023, false},
};

// Copies texture area `area` of the data region row run by row run; bytes of
// a region too short for them stay zero.
void copyArea(const std::vector<std::uint8_t>& data, std::uint64_t area, std::uint8_t* ram,
              int primary, int alternate) {
  const RegionReader r(data);
  for (const AreaRect& rect : kAreaRects) {
    const std::size_t quarter = static_cast<std::size_t>(rect.primary ? primary : alternate);
    const std::size_t width = static_cast<std::size_t>(rect.col1 - rect.col0 + 1);
    for (int row = rect.row0; row <= rect.row1; ++row) {
      // The offset is the same in the source area and in the quarter, so a rectangle can change
      // quarter but keeps its place.
      const std::size_t offset = static_cast<std::size_t>(row) * 1024 + static_cast<std::size_t>(rect.col0);
      if (const std::uint8_t* src = r.at(area * kArea + offset, width))
        std::memcpy(ram + quarter * kQuarter + offset, src, width);
    }
  }
}

// 0.5 x^2 + 0.5 sqrt(x), mixing 32- and 64-bit floats as the board's tool did.
float curve(float x) {
  // The sum is formed in double and rounded once, so another mix of types could shift a result
  // across a byte step. 0 maps to 0 and 1 to 1.
  const float root = std::sqrt(x) * 0.5f;
  return static_cast<float>(root + static_cast<double>(x) * 0.5 * x);
}

// Clamping comes before the narrowing, so 300 becomes 255 instead of wrapping to 44.
std::uint8_t clampByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(util::truncToInt32(v), 0, 255));
}

constexpr std::uint64_t kRampBytes = 192;

// The entry whose columns beyond repeat: the first bright entry from 47 on
// that the next one falls below 60 % of.
int rampEnd(const std::uint8_t* t) {
  // Stopping at 62 keeps the look-ahead entry within the 64 entries of a ramp.
  for (int k = 47; k <= 62; ++k) {
    const std::uint8_t* e = t + 3 * k;
    const std::uint8_t* n = e + 3;
    // Luma weights scaled to integers, the right side at 60 %. After a white entry of 255, grey
    // 152 ends the ramp (1520000 < 1530000), grey 153 does not.
    if (e[0] >= 240 && e[1] >= 240 && e[2] >= 240 &&
        2990 * n[0] + 5870 * n[1] + 1140 * n[2] < 1794 * e[0] + 3522 * e[1] + 684 * e[2])
      return k;
  }
  return 63;
}

// Three planes of 32 rows by 256 columns: row 2, column 5 of plane 1 is byte 8192 + 512 + 5 =
// 8709.
void writeRow(std::vector<std::uint8_t>& out, int row, int col, const std::uint8_t rgb[3]) {
  for (int p = 0; p < 3; ++p) out[static_cast<std::size_t>(p) * 8192 + row * 256 + col] = rgb[p];
}

}  // namespace

bool ArcadeSource::buildTextureRam(std::int32_t block, std::vector<std::uint8_t>& ram,
                                   std::string& error) const {
  if (block < 1 || block > 12) {
    error = "texture area block must be 1-12";
    return false;
  }
  ram.assign(kRamSize, 0);
  // The two calls complement each other: quarter 0 gets the primary part of area 0 and the
  // alternate part of the block's area, quarter 2 the reverse.
  copyArea(mainData, 0, ram.data(), 0, 2);
  copyArea(mainData, static_cast<std::uint64_t>(block), ram.data(), 2, 0);
  const RegionReader program(maincpu), data(mainData);
  for (int k = 0; k < 8; ++k) {
    const std::uint32_t a = program.u32(kTileTable + static_cast<std::uint64_t>(block - 1) * 32 + 4 * k);
    if (a == 0) continue;
    // Unsigned arithmetic: an address just below the base wraps to a huge offset, not a negative
    // one.
    const std::uint32_t o = a - kDataBase;
    const std::uint8_t* tile = data.at(o, kTileBytes);
    if (!tile) {
      error = "bad texture tile address";
      return false;
    }
    // The tiles lie two across and four down in the corner of quarter 0, over what the area copies
    // put there, so they must come last. Tile 5 starts at row 128, column 128.
    const std::size_t row0 = 64 * static_cast<std::size_t>(k / 2), col0 = 128 * static_cast<std::size_t>(k % 2);
    // Each 256-byte tile row is split into two RAM rows of 128 bytes, so a tile covers 64 rows.
    for (std::size_t i = 0; i < 32; ++i) {
      std::memcpy(&ram[(row0 + 2 * i) * 1024 + col0], tile + 256 * i, 128);
      std::memcpy(&ram[(row0 + 2 * i + 1) * 1024 + col0], tile + 256 * i + 128, 128);
    }
  }
  return true;
}

void ArcadeSource::buildColorXlat(std::int32_t block, const RowPairs& rows,
                                  std::vector<std::uint8_t>& out) const {
  out.assign(24576, 0);
  for (int r = 0; r < 32; ++r) {
    // Spreads 0-31 over 0-255: row 16 gives 132, row 31 gives 255.
    const int e = 8 * r + r / 4;
    const float b = curve(static_cast<float>(e) / 255.0f);
    for (int c = 0; c < 256; ++c) {
      // Columns from 64 on hold the row's flat level; the ramps below replace columns 0-63 only.
      const float v = c < 64 ? curve((static_cast<float>(c) / 63.0f) * b) * 255.0f : b * 255.0f;
      const std::uint8_t grey[3] = {clampByte(v), clampByte(v), clampByte(v)};
      writeRow(out, r, c, grey);
    }
  }

  const RegionReader program(maincpu);
  const float scale = program.f32(0xA831C);
  std::uint32_t list = 0;
  if (block >= 0 && program.read(0xA99A0 + 4 * static_cast<std::uint64_t>(block), list)) {
    for (int t = 0; t < 14; ++t) {
      std::uint32_t at = 0;
      if (!program.read(list + 4ull * t, at)) break;
      const std::uint8_t* table = program.at(at, kRampBytes);
      if (!table) continue;
      const int end = rampEnd(table);
      for (int c = 0; c < 64; ++c) {
        const std::uint8_t* e = table + 3 * std::min(end, c);
        const std::uint8_t rgb[3] = {clampByte(e[0] * scale), clampByte(e[1] * scale),
                                     clampByte(e[2] * scale)};
        // Ramp t lands on odd row 2t + 1, so the 14 ramps reach rows 1 to 27.
        writeRow(out, 2 * t + 1, c, rgb);
      }
    }
  }

  for (const auto& [row, table] : rows) {
    // Row 32 would spill into the next plane. Row 0 keeps its grey; other rows given here override
    // the block's ramps, and their bytes are not scaled.
    if (row < 1 || row > 31 || table < 0) continue;
    const std::uint8_t* t = program.at(0xE211 + kRampBytes * static_cast<std::uint64_t>(table), kRampBytes);
    if (!t) continue;
    const int end = rampEnd(t);
    for (int c = 0; c < 64; ++c) writeRow(out, row, c, t + 3 * std::min(end, c));
  }
}

}  // namespace vesk
