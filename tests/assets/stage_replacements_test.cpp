/*
 * Checks how arcadeTextureKey packs a vertex's texture position, sheet and size into one number.
 */
#include "assets/stage_replacements.h"

#include <gtest/gtest.h>

namespace {

TEST(ArcadeTextureKey, PositionSheetAndSizeClasses) {
  struct Case {
    std::uint16_t x, y, w, h, layer;
    // The sheet is bit 17, x / 32 starts at bit 11 and y / 32 at bit 6; size classes double from
    // 32, rounding up, so 33 and 64 both give 1.
    std::uint32_t key;
  } cases[] = {
      {0, 0, 32, 32, 0, 0},
      {64, 96, 32, 2048, 1, (2u << 11) | (1u << 17) | (3u << 6) | 6},
      {2016, 992, 64, 33, 0, (63u << 11) | (31u << 6) | (1u << 3) | 1},
      {31, 31, 4096, 1024, 0x102, (7u << 3) | 5},  // low bits of x, y and the layer's other bits ignored
      {0, 0, 0, 128, 1, (1u << 17) | 2},
  };
  for (const Case& c : cases) {
    vesk::Vertex v{};
    v.rect[0] = c.x, v.rect[1] = c.y, v.rect[2] = c.w, v.rect[3] = c.h;
    v.layer = c.layer;
    EXPECT_EQ(vesk::arcadeTextureKey(v), c.key) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

}  // namespace
