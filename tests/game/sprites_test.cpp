// The board's 2D layer on a synthetic board: the 2D memory's set-up, sprites
// written into the tile layers and recorded per cell (clips, player sides,
// kinds), the card latch, erasing, banks without slots and the 2D dump.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "port/layout.h"
#include "tests/support/board2d.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::port::A;
using U = std::uint32_t;

using vesk::test::Board2d;
using vesk::test::kLayer0;
using vesk::test::kLayer1;
using vesk::test::kLayer2;

struct SpritesTest : ::testing::Test, Board2d {};

TEST_F(SpritesTest, TheBootMapsTheTwoBlocksAndCopiesTheTextCharactersAndPalette) {
  vesk::test::RuntimeBoard b;
  b.mem.map(0x2EF0000, 0x10000);
  b.mem.set32(0x2EF3870, 0x11223344);
  b.mem.set32(0x2EF3870 + 4092, 0x55667788);
  b.mem.set16(0x168A0 + 2 * 15, 0x7FFF);
  b.rt.sprites_boot2d();
  EXPECT_NE(b.mem.host(0x1000000), nullptr);
  EXPECT_NE(b.mem.host(0x100FFFF), nullptr);
  EXPECT_EQ(b.mem.host(0x1010000), nullptr) << "64 KB of layers, registers and windows";
  EXPECT_NE(b.mem.host(0x10FFFFF), nullptr);
  EXPECT_EQ(b.mem.host(0x1100000), nullptr) << "512 KB of character memory";
  EXPECT_EQ(b.mem.u32(0x1080000), 0x11223344u);
  EXPECT_EQ(b.mem.u32(0x1080000 + 4092), 0x55667788u);
  EXPECT_EQ(b.mem.u16(A::kSpritePalettes + 2 * 15), 0x7FFF);
  EXPECT_FALSE(b.mem.fault);
}

TEST_F(SpritesTest, PlacementsAreRecordedWhereTheyLieInsideTheLayer) {
  sprite(561, 4, 5, {0, 1});  // a title-card line with two empty rows on top
  sprite(300, 6, 4);          // an ordinary sprite
  struct Case {
    const char* what;
    std::function<void()> draw;
    U layer;
    int x, y;  // where the record is
    U sprite, clip;
  } cases[] = {
      {"sprite 561 at row 10 starts at its first drawn row", [&] { rt.sprite_place(kLayer0, 0, 0, 7, 10, 561); },
       kLayer0, 7, 12, 561, 2 << 8 | 4 << 16 | 3u << 24},
      {"above the top: two rows cut", [&] { rt.sprite_draw_anim(kLayer2, 0, 0, 20, -2, 300); }, kLayer2, 20, 0, 300,
       2 << 8 | 6 << 16 | 2u << 24},
      {"a clip that cuts nothing", [&] { rt.sprite_draw_clipped(kLayer0, 0, 0, 30, 30, 0, 61, 0, 47, 300); },
       kLayer0, 30, 30, 300, 0},
      {"cut at the bottom only: the full width and fewer rows",
       [&] { rt.sprite_draw_clipped(kLayer0, 0, 0, 40, 44, 0, 61, 0, 46, 300); }, kLayer0, 40, 44, 300,
       6 << 16 | 3u << 24},
      {"cut at the left and the top", [&] { rt.sprite_draw_clipped(kLayer0, 0, 0, 10, 20, 12, 61, 21, 47, 300); },
       kLayer0, 12, 21, 300, 2u | 1 << 8 | 4 << 16 | 3u << 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.draw();
    EXPECT_EQ(rt.cellSprite[index(c.layer, c.x, c.y)], c.sprite | 0x10000);
    EXPECT_EQ(rt.cellClip[index(c.layer, c.x, c.y)], c.clip);
  }
  // The clipped draw starts at the code of the first drawn row and column,
  // plus the bank's first slot (3) times 128.
  EXPECT_EQ(cellAt(kLayer0, 12, 21), 1 + 1 * 6 + 2 + 384);
  EXPECT_EQ(cellAt(kLayer0, 11, 21), 0) << "the columns cut at the left are not written";
  EXPECT_EQ(cellAt(kLayer0, 12, 20), 0) << "nor the row cut at the top";
}

TEST_F(SpritesTest, ASpriteLeftOfTheLayerWrapsIntoThePreviousRowButIsRecordedInside) {
  sprite(20, 5, 2);  // a player HUD sprite
  rt.sprite_place(kLayer0, 0, 0, -3, 5, 20);
  EXPECT_EQ(cellAt(kLayer0, 61, 4), 1 + 384) << "the first three columns land in row 4's tail";
  EXPECT_EQ(cellAt(kLayer0, 63, 4), 3 + 384);
  EXPECT_EQ(cellAt(kLayer0, 0, 5), 4 + 384);
  EXPECT_EQ(rt.cellKind[index(kLayer0, 1, 6)], 1) << "the part inside is recorded";
  EXPECT_EQ(rt.cellSide[index(kLayer0, 0, 5)], 1);
  EXPECT_EQ(rt.cellKind[index(kLayer0, 61, 4)], 0) << "the wrapped cells are not";
  EXPECT_EQ(rt.cellKind[index(kLayer0, 2, 5)], 0);
  for (int x = 0; x < 64; ++x) EXPECT_EQ(rt.cellSprite[index(kLayer0, x, 5)], 0u) << "no top-left record";
}

TEST_F(SpritesTest, PlayerSidesAndKinds) {
  struct Case {
    U sprite;
    int x, width;
    std::uint8_t side, kind;
  } cases[] = {
      {20, 26, 5, 1, 1},   // ends left of column 32
      {20, 28, 5, 0, 1},   // across the middle
      {20, 31, 5, 2, 1},   // from column 31
      {16, 40, 3, 2, 0},   // a player HUD sprite of no kind
      {41, 2, 2, 0, 2},    // a hit mark
      {627, 50, 2, 0, 2},  // a hit mark
      {300, 2, 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sprite << " at " << c.x);
    sprite(c.sprite, c.width, 1);
    rt.sprite_draw_anim(kLayer1, 0, 0, c.x, 9, c.sprite);
    EXPECT_EQ(rt.cellSide[index(kLayer1, c.x + c.width - 1, 9)], c.side);
    EXPECT_EQ(rt.cellKind[index(kLayer1, c.x, 9)], c.kind);
  }
  // On layer 0 the cells that hold text keep side and kind 0.
  sprite(20, 5, 1);
  rt.textMask[3 * 64 + 4] = 1;
  rt.sprite_place(kLayer0, 0, 0, 2, 3, 20);
  EXPECT_EQ(rt.cellKind[index(kLayer0, 4, 3)], 0);
  EXPECT_EQ(rt.cellKind[index(kLayer0, 5, 3)], 1);
}

TEST_F(SpritesTest, TheChapterCardWaitsForTheNextFlush) {
  sprite(126, 4, 3);
  sprite(300, 1, 1);
  rt.sprite_draw_clipped(kLayer1, 0, 0, 5, 0, 0, 61, 0, 23, 126);
  EXPECT_EQ(cellAt(kLayer1, 5, 0), 0) << "held back";
  rt.sprites_frame();
  EXPECT_EQ(cellAt(kLayer1, 5, 0), 1 + 384) << "the frame step writes it";
  EXPECT_EQ(cellAt(kLayer1, 8, 2), 12 + 384);
  EXPECT_TRUE(rt.cardLatch.empty());

  rt.tilemap_clear_rect(kLayer1, 0, 0, 62, 48);
  rt.sprite_draw_clipped(kLayer1, 0, 0, 5, 0, 0, 61, 0, 23, 126);
  rt.sprite_place(kLayer1, 0, 0, 40, 40, 300);
  EXPECT_EQ(cellAt(kLayer1, 5, 0), 1 + 384) << "the next sprite on the layer writes it first";

  rt.tilemap_clear_rect(kLayer1, 0, 0, 62, 48);
  rt.sprite_draw_clipped(kLayer1, 0, 0, 5, 0, 0, 61, 0, 22, 126);
  EXPECT_EQ(cellAt(kLayer1, 5, 0), 1 + 384) << "another clip is written at once";
  rt.tilemap_clear_rect(kLayer1, 0, 0, 62, 48);
  rt.sprite_draw_clipped(kLayer0, 0, 0, 5, 0, 0, 61, 0, 23, 126);
  EXPECT_EQ(cellAt(kLayer0, 5, 0), 1 + 384) << "and so is another layer";
}

TEST_F(SpritesTest, ErasingASpriteClearsItsCellsAndTextMarksOnLayer0Only) {
  sprite(300, 6, 4);
  for (const U layer : {kLayer0, kLayer2}) {
    SCOPED_TRACE(layer);
    rt.sprite_place(layer, 1, 0, 10, 10, 300);
    rt.textMask[11 * 64 + 12] = 1;
    ASSERT_NE(cellAt(layer, 12, 11), 0);
    rt.sprite_draw(layer, 10, 10, 300);
    EXPECT_EQ(cellAt(layer, 12, 11), 0);
    EXPECT_EQ(cellAt(layer, 15, 13), 0);
    EXPECT_EQ(rt.cellSprite[index(layer, 10, 10)], 0u);
    EXPECT_EQ(rt.textMask[11 * 64 + 12], layer == kLayer0 ? 0 : 1);
  }
  EXPECT_EQ(rt.cellKind[index(kLayer2, 10, 10)], 0) << "side and kind stay as the placement left them";
}

TEST_F(SpritesTest, ABankWithoutFreeSlotsIsLoggedAndLoadsNothing) {
  constexpr U kBank = 50, kSprite = 400, kChunks = 0x1A0000;
  mem.set32(0xA6590 + 12 * kSprite, kChunks);
  mem.set32(kChunks, 10);  // one chunk of ten characters, then the end
  mem.set32(kChunks + 4, 0xABCDEF01);
  for (U s = 0; s < 128; ++s) mem.set8(0x512C00 + s, 1);
  rt.sprite_bank_load(kBank, kSprite);
  char line[96];
  std::snprintf(line, sizeof line, "sprite_bank_load: no free slots for a bank (record 0x%X)",
                A::kSpriteBanks + 16 * kBank);
  EXPECT_TRUE(said(line));
  EXPECT_EQ(static_cast<std::int32_t>(mem.u32(A::kSpriteBanks + 16 * kBank)), -1);
  EXPECT_EQ(mem.u32(A::kSpriteBanks + 16 * kBank + 12), 0u) << "no chunk list taken";
}

TEST_F(SpritesTest, APartStartMidChapterHasItsCoverLifted) {
  sprite(161, 62, 48);
  rt.booted2d = 0;
  rt.startedMidChapter = 1;
  mem.set32(A::kSpriteClock, 77);
  rt.sprites_ensure();
  EXPECT_EQ(rt.startedMidChapter, 0);
  EXPECT_EQ(cellAt(kLayer2, 0, 0), 0) << "the screen reset's cover is gone";
  EXPECT_EQ(cellAt(kLayer2, 61, 47), 0);
  EXPECT_EQ(mem.u32(A::kSpriteClock), 0u);
}

// The dump is asked for once a process: it runs in a fresh copy of the test
// program, in a folder of its own.
TEST(SpritesDeathTest, TheDumpIsWrittenOnceInItsFrame) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // std::exit skips the destructors of the lambda's locals: the folder
  // goes with its block before the exit.
  const auto run = [] {
    int written = 0, failed = 0;  // frames that wrote it; bit 0 a wrong frame, bit 1 a wrong size
    {
      const vesk::test::TempDir dir;
      std::filesystem::current_path(dir.path());
      setenv("VESK_DUMP_2D", "120", 1);
      Board2d b;
      for (std::uint64_t f = 118; f <= 122; ++f) {
        b.rt.frameNumber = f;
        b.rt.sprites_frame();
        if (!std::filesystem::exists("dump2d.bin")) continue;
        ++written;
        if (f != 120) failed |= 1;
        // The 2D memory (64 KB), character memory (512 KB), the palettes (8 KB)
        // and the bank records (2 KB).
        if (std::filesystem::file_size("dump2d.bin") != 0x10000 + 0x80000 + 0x2000 + 0x800) failed |= 2;
        std::filesystem::remove("dump2d.bin");
      }
      std::filesystem::current_path("/");
    }
    std::exit(written == 1 ? failed : failed | 4);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(SpritesTest, ReinitialisingTheLayerKeepsThePromptWords) {
  sprite(300, 2, 2);
  rt.sprite_place(kLayer0, 0, 0, 5, 5, 300);
  rt.letterbox = 40;
  const U words[] = {A::kSpriteClock, 0x51E8A0, 0x51E8A8};
  for (const U at : words) mem.set32(at, at & 0xFFF);
  rt.sprite_init();
  EXPECT_EQ(cellAt(kLayer0, 5, 5), 0) << "the layers are set up anew";
  EXPECT_EQ(rt.cellSprite[index(kLayer0, 5, 5)], 0u);
  for (const U at : words) EXPECT_EQ(mem.u32(at), at & 0xFFF);
  EXPECT_EQ(rt.letterbox, 0);
}

}  // namespace
