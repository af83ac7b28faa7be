// The private 2D layer: pictures of the arcade program's sprite banks put on
// fresh tile pages of a copy of the 2D memory layout.
#include "game/hud/priv_layer.h"

#include <algorithm>

#include "assets/arcade_2d.h"
#include "game/hud/hud_layout.h"
#include "game/runtime/board2d.h"

namespace vesk::game {

namespace {

constexpr std::size_t kTilePageBytes = 128 * 32;
constexpr std::size_t kPalette = 32;

// Bytes of the emulated memory, one by one through its page table.
void copyOut(port::Mem& mem, std::uint32_t from, std::uint8_t* to, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) to[i] = mem.u8(from + static_cast<std::uint32_t>(i));
}

}  // namespace

void PrivLayer::reset() {
  cells.assign(kCellBytes, 0);
  tiles.assign(kTileBytes, 0);
  palettes.assign(kPaletteBytes, 0);
  nextPage = 1;
  // Layers 1 to 3 off: bit 15 of their vertical scroll words.
  for (const std::size_t off : {0xA00B, 0xA00D, 0xA00F}) cells[off] = 0x80;
}

bool PrivLayer::put(port::Mem& mem, unsigned picture, int col, int row) {
  const std::uint32_t record = hud::kPictures + 12 * picture;
  std::uint32_t blocks = mem.u32(record);
  std::uint32_t palette = mem.u32(record + 4);
  const std::uint32_t map = mem.u32(record + 8);
  if (blocks == 0 || !mem.host(blocks)) return false;

  // The first block is taken whatever its count; the chain ends where the
  // next block's count is 0.
  const int first = nextPage;
  for (;;) {
    const std::uint32_t count = mem.u32(blocks);
    const int pages = static_cast<int>((count + 127) / 128);
    if (count > 128u * kPages || nextPage + pages > kPages) return false;
    copyOut(mem, blocks + 4, tiles.data() + std::size_t(nextPage) * kTilePageBytes,
            std::size_t(count) * 32);
    for (int p = 0; p < pages; ++p)
      copyOut(mem, palette, palettes.data() + std::size_t(nextPage + p) * kPalette, kPalette);
    nextPage += pages;
    blocks += 4 + 32 * count;
    palette += kPalette;
    if (mem.u32(blocks) == 0) break;
  }

  // Only the map cells that land inside the 64 x 64 layer are read.
  const int width = mem.u16(map), height = mem.u16(map + 2);
  for (int j = std::max(0, -row); j < std::min(height, board2d::kCells - row); ++j) {
    for (int i = std::max(0, -col); i < std::min(width, board2d::kCells - col); ++i) {
      const std::uint16_t code = mem.u16(map + 4 + 2 * static_cast<std::uint32_t>(j * width + i));
      const auto cell = static_cast<std::uint16_t>(code + 128 * first + 0x8000);
      std::uint8_t* at = cells.data() + 128 * std::size_t(row + j) + 2 * std::size_t(col + i);
      at[0] = static_cast<std::uint8_t>(cell);
      at[1] = static_cast<std::uint8_t>(cell >> 8);
    }
  }
  return true;
}

bool PrivLayer::compose(std::vector<std::uint8_t>& out) const {
  return assets::Arcade2D::compose(cells.data(), tiles.data(), palettes.data(), true, out, nullptr,
                                   0);
}

}  // namespace vesk::game
