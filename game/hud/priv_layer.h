// A private copy of the board's 2D memory layout (cells and registers, tile
// pages, palettes) into which single pictures of the arcade program's
// sprite banks are placed and composed, leaving the game's own 2D memory
// alone. Each user keeps its own.
#pragma once

#include <cstdint>
#include <vector>

#include "port/mem.h"

namespace vesk::game {

class PrivLayer {
 public:
  static constexpr std::size_t kCellBytes = 0x10000;
  static constexpr std::size_t kTileBytes = 0x80000;  // 128 pages of 128 tiles of 32 bytes
  static constexpr std::size_t kPaletteBytes = 0x2000;
  static constexpr int kPages = 128;

  // Empty buffers, layers 1 to 3 switched off, the first page free (page 0
  // stays empty).
  void reset();
  // Picture n of the arcade program with its top-left cell at (col, row) of
  // layer 0, on fresh tile pages with their palettes; false without tile
  // data or when the pages run out.
  bool put(port::Mem& mem, unsigned picture, int col, int row);
  // Layer 0 composed into a 496 x 384 RGBA picture; true when anything drew.
  bool compose(std::vector<std::uint8_t>& out) const;

  std::vector<std::uint8_t> cells, tiles, palettes;
  int nextPage = 1;
};

}  // namespace vesk::game
