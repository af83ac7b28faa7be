// A runtime on a synthetic board for the HUD's tests: the 2D memory (the
// cell block at 0x1000000, the tile pages at 0x1080000), the sprite
// palettes in work memory, and writers of cells, tiles, palettes and the
// arcade program's picture records. No ROM is needed.
#pragma once

#include <cstdint>
#include <vector>

#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace vesk::test {

// A block of the 2D layers under the world in one colour: cells of plane 0
// at cols x rows from (col, row), their tile 129 of colour index 1 in
// sprite palette 1.
inline void underWorldBlock(port::Mem& mem, int col, int row, int cols, int rows, std::uint16_t colourWord) {
  constexpr std::uint32_t kCells = 0x1000000, kTiles = 0x1080000, kTile = 1 << 7 | 1;
  for (std::uint32_t i = 0; i < 32; ++i) mem.set8(kTiles + 32 * kTile + i, 0x11);
  mem.set16(port::A::kSpritePalettes + 32 + 2, colourWord);
  for (int y = row; y < row + rows; ++y)
    for (int x = col; x < col + cols; ++x)
      mem.set16(kCells + 128 * static_cast<std::uint32_t>(y) + 2 * static_cast<std::uint32_t>(x), kTile);
}

struct HudBoard : RuntimeBoard {
  static constexpr std::uint32_t kCells = 0x1000000, kTiles = 0x1080000;
  static constexpr std::uint32_t kPictures = 0xA6590;
  std::uint32_t nextData = 0x100000;  // free program memory for picture data

  HudBoard() {
    mem.map(kCells, 0x10000);
    mem.map(kTiles, 0x80000);
  }
  // A cell word of plane p at (col, row).
  void cell(int p, int col, int row, std::uint16_t word) {
    mem.set16(
        kCells + 0x2000 * std::uint32_t(p) + 128 * std::uint32_t(row) + 2 * std::uint32_t(col),
        word);
  }
  std::uint16_t cellOf(const std::uint8_t* block, int p, int col, int row) const {
    const std::uint8_t* at = block + 0x2000 * p + 128 * row + 2 * col;
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
  }
  // Tile t (of the 2D tile pages) filled with one colour index.
  void solidTile(std::uint32_t t, int index) {
    for (std::uint32_t i = 0; i < 32; ++i)
      mem.set8(kTiles + 32 * t + i, static_cast<std::uint8_t>(index * 0x11));
  }
  // Plane p filled with tile 1 of sprite palette 0: four red pixels (index
  // 1), then four green (index 2), on every row.
  void redGreenPlane(int p) {
    for (std::uint32_t r = 0; r < 8; ++r)
      for (std::uint32_t k = 0; k < 4; ++k) mem.set8(kTiles + 32 + 4 * r + k, k < 2 ? 0x11 : 0x22);
    colour(0, 1, 0x001F);
    colour(0, 2, 0x03E0);
    for (int row = 0; row < 64; ++row)
      for (int col = 0; col < 64; ++col) cell(p, col, row, 0x8001);
  }
  // Colour index i of sprite palette p, as a 15-bit word.
  void colour(int p, int i, std::uint16_t word) {
    mem.set16(port::A::kSpritePalettes + 32 * std::uint32_t(p) + 2 * std::uint32_t(i), word);
  }
  // A picture record: its tile blocks (count, then tiles of one index each),
  // one palette a block (index 1 = the given colour), and a w x h cell map of
  // the given cells (row by row).
  void picture(std::uint32_t n, const std::vector<std::uint32_t>& blockTiles,
               const std::vector<std::uint16_t>& palette1, int w, int h,
               const std::vector<std::uint16_t>& cells) {
    const std::uint32_t blocks = nextData;
    std::uint32_t at = blocks;
    for (const std::uint32_t count : blockTiles) {
      mem.set32(at, count);
      for (std::uint32_t i = 0; i < 32 * count; ++i) mem.set8(at + 4 + i, 0x11);
      at += 4 + 32 * count;
    }
    mem.set32(at, 0);
    const std::uint32_t palettes = at + 4;
    for (std::size_t k = 0; k < palette1.size(); ++k)
      mem.set16(palettes + 32 * std::uint32_t(k) + 2, palette1[k]);
    const std::uint32_t map = palettes + 32 * std::uint32_t(palette1.size());
    mem.set16(map, static_cast<std::uint16_t>(w));
    mem.set16(map + 2, static_cast<std::uint16_t>(h));
    for (std::size_t k = 0; k < cells.size(); ++k)
      mem.set16(map + 4 + 2 * std::uint32_t(k), cells[k]);
    nextData = (map + 4 + 2 * std::uint32_t(cells.size()) + 15) & ~15u;
    mem.set32(kPictures + 12 * n, blocks);
    mem.set32(kPictures + 12 * n + 4, palettes);
    mem.set32(kPictures + 12 * n + 8, map);
  }
};

}  // namespace vesk::test
