// A runtime with the board's 2D layer set up and synthetic sprites, for the
// tests of the sprite, text and HUD routines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace vesk::test {

inline constexpr std::uint32_t kLayer0 = 0x1000000, kLayer1 = 0x1002000, kLayer2 = 0x1004000;

// A runtime whose 2D layer is set up, with sprites made on demand: a sprite's
// sheet goes into the program region and its bank gets a first slot.
struct Board2d : RuntimeBoard {
  std::uint32_t nextSheet = 0x180000;
  Board2d() { rt.sprites_ensure(); }
  // A W x H sprite whose codes are 1, 2, 3, ... row by row, except the rows
  // listed as empty; its bank is `bank` with first slot 3.
  void sprite(std::uint32_t n, int w, int h, std::vector<int> emptyRows = {}, std::uint32_t bank = 60) {
    const std::uint32_t at = nextSheet;
    nextSheet += 4 + 2 * static_cast<std::uint32_t>(w * h) + 16;
    mem.set32(0xA6590 + 12 * n + 8, at);
    mem.set16(0xA9B60 + 2 * n, static_cast<std::uint16_t>(bank));
    mem.set32(port::A::kSpriteBanks + 16 * bank, 3);
    mem.set16(at, static_cast<std::uint16_t>(w));
    mem.set16(at + 2, static_cast<std::uint16_t>(h));
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const bool empty = std::find(emptyRows.begin(), emptyRows.end(), j) != emptyRows.end();
        mem.set16(at + 4 + 2 * static_cast<std::uint32_t>(j * w + i),
                  empty ? 0 : static_cast<std::uint16_t>(1 + j * w + i));
      }
  }
  std::uint16_t cellAt(std::uint32_t layer, int x, int y) {
    return mem.u16(layer + 128 * static_cast<std::uint32_t>(y) + 2 * static_cast<std::uint32_t>(x));
  }
  // The cell tables' index of a cell.
  static std::size_t index(std::uint32_t layer, int x, int y) {
    return (layer - kLayer0) / 0x2000 * 4096 + static_cast<std::size_t>(y * 64 + x);
  }
};

}  // namespace vesk::test
