#include "game/hud/sprite_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "game/hud/priv_layer.h"
#include "tests/support/hud_board.h"

namespace vesk::game {
namespace {

using test::HudBoard;

std::uint16_t layerCell(const PrivLayer& layer, int col, int row) {
  const std::size_t at = 128 * std::size_t(row) + 2 * std::size_t(col);
  return static_cast<std::uint16_t>(layer.cells[at] | layer.cells[at + 1] << 8);
}

TEST(PrivLayer, ABlockOfThreeHundredTilesTakesThreePagesWithOnePalette) {
  HudBoard b;
  b.picture(5, {300}, {0x7C00}, 1, 1, {0});
  PrivLayer layer;
  layer.reset();
  ASSERT_TRUE(layer.put(b.mem, 5, 0, 0));
  EXPECT_EQ(layer.nextPage, 4);
  for (int page = 1; page <= 4; ++page)
    EXPECT_EQ(layer.palettes[std::size_t(page) * 32 + 2] |
                  layer.palettes[std::size_t(page) * 32 + 3] << 8,
              page <= 3 ? 0x7C00 : 0)
        << "page " << page;
  EXPECT_EQ(layer.tiles[4096 + 299 * 32], 0x11);
  EXPECT_EQ(layer.tiles[4096 + 300 * 32], 0);
  // The map cell is rebased onto the first page, priority set.
  EXPECT_EQ(layerCell(layer, 0, 0), 0x8000 + 128);
}

TEST(PrivLayer, AnEmptyFirstBlockIsPassedOverAndTheNextOnesTaken) {
  // Blocks of 0 and 2 tiles: the empty block's palette (0x001F) is passed
  // over with it, the two tiles take page 1 with the second palette.
  HudBoard b;
  b.picture(9, {0, 2}, {0x001F, 0x7C00}, 2, 1, {0, 1});
  PrivLayer layer;
  layer.reset();
  ASSERT_TRUE(layer.put(b.mem, 9, 0, 0));
  EXPECT_EQ(layer.nextPage, 2);
  EXPECT_EQ(layer.palettes[32 + 2] | layer.palettes[32 + 3] << 8, 0x7C00);
  EXPECT_EQ(layer.tiles[4096 + 32 + 31], 0x11);
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(layer.compose(out));
  // Both cells drawn, opaque.
  for (const int x : {0, 7, 8, 15}) EXPECT_EQ(out[std::size_t(x) * 4 + 3], 255) << x;
  EXPECT_EQ(out[16 * 4 + 3], 0);
}

TEST(PrivLayer, APictureIsClippedToTheLayer) {
  struct Case {
    int col;
    int firstWritten, lastWritten, firstMapColumn;
  };
  for (const Case c : {Case{60, 60, 63, 0}, Case{-2, 0, 7, 2}}) {
    HudBoard b;
    std::vector<std::uint16_t> map;
    for (int i = 0; i < 10; ++i) map.push_back(static_cast<std::uint16_t>(1 + i));
    b.picture(7, {1}, {0x1F}, 10, 1, map);
    PrivLayer layer;
    layer.reset();
    ASSERT_TRUE(layer.put(b.mem, 7, c.col, 3));
    for (int col = 0; col < 64; ++col) {
      const bool written = col >= c.firstWritten && col <= c.lastWritten;
      const int mapColumn = c.firstMapColumn + col - c.firstWritten;
      EXPECT_EQ(layerCell(layer, col, 3), written ? 0x8000 + 128 + 1 + mapColumn : 0)
          << "placed at " << c.col << ", column " << col;
    }
  }
}

TEST(PrivLayer, AnEmptyLayerComposesNothingAndPagesRunOut) {
  HudBoard b;
  PrivLayer layer;
  layer.reset();
  std::vector<std::uint8_t> out;
  EXPECT_FALSE(layer.compose(out));
  // 127 pages fit; the next picture finds none left.
  b.picture(1, {127 * 128}, {0x1F}, 1, 1, {1});
  b.picture(2, {1}, {0x1F}, 1, 1, {1});
  EXPECT_TRUE(layer.put(b.mem, 1, 0, 0));
  EXPECT_FALSE(layer.put(b.mem, 2, 1, 0));
  EXPECT_EQ(layerCell(layer, 1, 0), 0);
  // A picture without tile data is no picture.
  EXPECT_FALSE(layer.put(b.mem, 3, 0, 0));
}

TEST(SpriteTable, CodesWithoutAPcSprite) {
  std::vector<int> zero;
  for (int code = 0; code < kArcadeCodes; ++code)
    if (kArcadeToPcSprite[std::size_t(code)] == 0) zero.push_back(code);
  std::vector<int> expected;
  for (int code = 0x08E; code <= 0x0A2; ++code) expected.push_back(code);
  for (const int code : {0x0A6, 0x1C7, 0x1C8, 0x1E0, 0x1E3}) expected.push_back(code);
  EXPECT_EQ(zero, expected);
  EXPECT_EQ(kArcadeCodes - static_cast<int>(zero.size()), 604);
  // Spot checks of rising, shared and single runs.
  EXPECT_EQ(kArcadeToPcSprite[0x007], 0x420);
  EXPECT_EQ(kArcadeToPcSprite[0x04F], 0x1F0);
  EXPECT_EQ(kArcadeToPcSprite[0x275], 0x488);
}

// Writes the table for check_sprite_table.py, which expands the run list on
// its own and compares.
TEST(SpriteTable, Listing) {
  const char* path = std::getenv("VESK_SPRITE_TABLE_OUT");
  if (!path) GTEST_SKIP() << "run by check_sprite_table.py";
  std::ofstream out(path);
  for (const std::uint16_t sprite : kArcadeToPcSprite) out << sprite << "\n";
  EXPECT_TRUE(out.good());
}

TEST(SpriteImg, CropKeepsTheOpaqueBox) {
  std::vector<std::uint8_t> pic(5 * 4 * 4, 0);
  EXPECT_EQ(crop(pic, 5, 4).w, 0);
  EXPECT_TRUE(crop(pic, 5, 4).rgba.empty());
  pic[(1 * 5 + 1) * 4 + 3] = 1;
  pic[(2 * 5 + 3) * 4 + 3] = 255;
  pic[(2 * 5 + 3) * 4 + 0] = 9;
  const SeatImg img = crop(pic, 5, 4);
  ASSERT_EQ(img.w, 3);
  ASSERT_EQ(img.h, 2);
  EXPECT_EQ(img.rgba[(1 * 3 + 2) * 4 + 0], 9);
  EXPECT_EQ(crop(pic, 0, 4).w, 0);
}

TEST(SpriteImg, PcAndArcadeFormsOfTheSameArtCropAlike) {
  HudBoard b;
  // Code 3: two cells side by side of one red tile.
  b.picture(3, {1}, {0x001F}, 2, 1, {0, 0});
  assets::PcSprites sprites;
  std::vector<std::uint8_t> pc(std::size_t(20) * 12 * 4, 0);
  for (int y = 3; y < 11; ++y)
    for (int x = 2; x < 18; ++x) {
      std::uint8_t* px = pc.data() + (std::size_t(y) * 20 + std::size_t(x)) * 4;
      px[0] = 255;
      px[3] = 255;
    }
  sprites.addImage(kArcadeToPcSprite[3], 20, 12, std::move(pc));

  const SeatImg arcade = spriteImg(b.mem, false, sprites, 3);
  const SeatImg fromPc = spriteImg(b.mem, true, sprites, 3);
  EXPECT_EQ(arcade.w, 16);
  EXPECT_EQ(arcade.h, 8);
  EXPECT_EQ(fromPc.w, arcade.w);
  EXPECT_EQ(fromPc.h, arcade.h);
  EXPECT_EQ(fromPc.rgba, arcade.rgba);
  // No PC sprite stands for these codes; no picture record for this one.
  EXPECT_EQ(spriteImg(b.mem, true, sprites, 0x090).w, 0);
  EXPECT_EQ(spriteImg(b.mem, true, sprites, 0x276).w, 0);
  EXPECT_EQ(spriteImg(b.mem, false, sprites, 9).w, 0);
}

TEST(RankRecolour, TargetsTakeReferencesByBrightnessRank) {
  // Six red references, shuffled; brightness rises with green.
  const int greens[6] = {50, 10, 40, 0, 30, 20};
  std::vector<std::uint8_t> ref;
  for (const int g : greens) ref.insert(ref.end(), {200, static_cast<std::uint8_t>(g), 0, 255});
  // Three red targets (darkest in the middle) and one grey texel in a 4 x 1 picture.
  std::vector<std::uint8_t> pic = {220, 60,  0,   255, 180, 0,  0, 255,
                                   128, 128, 128, 255, 250, 90, 0, 255};
  ASSERT_TRUE(rankRecolour(pic.data(), 4, 1, 0, 0, 4, 1, 0, ref.data(), 6, 0));
  // Ranks: 180 (darkest) gets reference 0 (green 0), 220 gets 2 (green 20), 250 gets 4 (green 40).
  EXPECT_EQ(pic[1 * 4 + 1], 0);
  EXPECT_EQ(pic[0 * 4 + 1], 20);
  EXPECT_EQ(pic[3 * 4 + 1], 40);
  EXPECT_EQ(pic[2 * 4 + 0], 128);
  // Blue targets: none in the picture, nothing changes.
  const auto before = pic;
  EXPECT_FALSE(rankRecolour(pic.data(), 4, 1, 0, 0, 4, 1, 1, ref.data(), 6, 0));
  EXPECT_EQ(pic, before);
}

}  // namespace
}  // namespace vesk::game
