// The board's 2D memory as the tile chip lays it out, and the cell sheets of
// the arcade's sprites: what the sprite and the text routines share.
#pragma once

#include <algorithm>
#include <cstdint>

#include "port/mem.h"

namespace vesk::game::board2d {

// Four tile layers of 64 x 64 cells of 16 bits, cell (x, y) at layer + 2 x +
// 128 y; layer n at kLayers + n kLayerBytes.
inline constexpr std::uint32_t kLayers = 0x1000000, kLayersEnd = 0x1008000;
inline constexpr std::uint32_t kLayerBytes = 0x2000;
inline constexpr std::uint32_t kLayer1 = kLayers + kLayerBytes, kLayer2 = kLayers + 2 * kLayerBytes;
inline constexpr int kCells = 64;

// The sprite rows of the arcade program: +8 a sprite's cell sheet.
inline constexpr std::uint32_t kSpriteSheets = 0xA6598;  // 12 bytes a sprite

// A cell sheet: width, height (16-bit each), then the codes row by row. A
// sheet larger than a layer comes from no real sprite: the loops over it
// stop at a layer's size.
struct Sheet {
  std::uint32_t at;
  int stride, width, height;
  std::uint16_t code(port::Mem& mem, int row, int column) const {
    return mem.u16(at + 4 + 2 * static_cast<std::uint32_t>(row * stride + column));
  }
};

inline Sheet sheetAt(port::Mem& mem, std::uint32_t at) {
  const int w = mem.u16(at), h = mem.u16(at + 2);
  return {at, w, std::min(w, kCells), std::min(h, kCells)};
}

inline Sheet sheetOf(port::Mem& mem, std::uint32_t sprite) { return sheetAt(mem, mem.u32(kSpriteSheets + 12 * sprite)); }

}  // namespace vesk::game::board2d
