/*
 * Sets up cells, picture maps and notices in a board's game memory, runs the Hud's cell filters on
 * them and compares the cells that come back. A filter that changes something returns a buffer
 * held by the Hud and leaves the game's block alone. With nothing to take out, withoutP2Notice and
 * codenameTiles hand back the pointer they were given, while filteredTiles copies even then.
 */
#include <gtest/gtest.h>

#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "tests/support/hud_board.h"

namespace vesk::game {
namespace {

using port::A;

class CellFilters : public ::testing::Test, public test::HudBoard {
 protected:
  // A w x 1 cell map for picture code `code` with cells 1, 2, 3, ...
  void rowPicture(std::uint32_t code, int w, std::uint16_t first = 1) {
    // Each map gets fresh space: a 20-cell row moves nextData on by 4 + 40 + 12 = 56 bytes. A
    // second call for the same code only points its record at a new map.
    const std::uint32_t map = nextData;
    nextData += 4 + 2 * static_cast<std::uint32_t>(w) + 12;
    mem.set16(map, static_cast<std::uint16_t>(w));
    mem.set16(map + 2, 1);
    for (int i = 0; i < w; ++i)
      mem.set16(map + 4 + 2 * static_cast<std::uint32_t>(i), static_cast<std::uint16_t>(first + i));
    mem.set32(kPictures + 12 * code + 8, map);
  }
  // Seat s's notice on screen: notice 0, frame 0, picture `code` at (col, row).
  void notice(int seat, std::uint32_t code, int col, int row) {
    // The record is the seat's own, but the code and position go to the same addresses for either
    // seat, so a second call replaces them for both.
    const std::uint32_t base = A::kPopups + 8 * static_cast<std::uint32_t>(seat);
    mem.set8(base, 1);
    mem.set8(base + 2, 0);
    mem.set8(base + 3, 0);
    mem.set32(base + 4, 0);
    mem.set32(0xCA5FC, code);
    mem.set32(0x94368, static_cast<std::uint32_t>(col));
    mem.set32(0x9436C, static_cast<std::uint32_t>(row));
  }
  Hud hud;
};

TEST_F(CellFilters, FilteredTilesCopiesEvenWithNoFlagSet) {
  cell(0, 3, 4, 0x8123);
  cell(3, 63, 63, 0x0042);
  const std::uint8_t* out = hud.filteredTiles(rt);
  ASSERT_EQ(out, hud.filteredCells.data());
  EXPECT_NE(out, mem.host(kCells));
  // The compare covers the whole block, so the strip words from 0xC000 on must be copied along
  // with the cells.
  EXPECT_EQ(0, std::memcmp(out, mem.host(kCells), 0x10000));
}

TEST_F(CellFilters, HideHudKeepsTheTextCellsAndTheCover) {
  struct Case {
    const char* what;
    bool hideHud, hideGameText, cover;
    bool text, other, plane1, plane2Same, plane2Other;  // kept
  };
  const Case cases[] = {
      {"hide the HUD", true, false, false, true, false, false, false, false},
      {"hide the HUD on the cover", true, false, true, true, false, false, true, false},
      {"hide the game's texts", false, true, false, false, true, true, true, true},
  };
  for (const Case& c : cases) {
    HudBoard b;
    Hud h;
    h.hideHud = c.hideHud;
    h.hideGameText = c.hideGameText;
    b.cell(0, 1, 0, 0x10);
    b.rt.textMask[1] = 1;
    b.cell(0, 2, 0, 0x11);
    b.cell(1, 5, 5, 0x12);
    // Cell (9, 9) repeats the corner's 0x77 and its neighbour holds 0x78. On the cover only the
    // repeated value is expected to stay.
    b.cell(2, 0, 0, 0x77);
    b.cell(2, 9, 9, 0x77);
    b.cell(2, 10, 9, 0x78);
    b.cell(3, 1, 1, 0x13);
    if (c.cover) b.rt.cellSprite[2 * 4096] = 0x100A1;
    const std::uint8_t* out = h.filteredTiles(b.rt);
    EXPECT_EQ(b.cellOf(out, 0, 1, 0) != 0, c.text) << c.what;
    EXPECT_EQ(b.cellOf(out, 0, 2, 0) != 0, c.other) << c.what;
    EXPECT_EQ(b.cellOf(out, 1, 5, 5) != 0, c.plane1) << c.what;
    EXPECT_EQ(b.cellOf(out, 2, 9, 9) != 0, c.plane2Same) << c.what;
    EXPECT_EQ(b.cellOf(out, 2, 10, 9) != 0, c.plane2Other) << c.what;
    EXPECT_EQ(b.cellOf(out, 3, 1, 1) != 0, c.plane1) << c.what;
    // The game's memory is left as it was.
    EXPECT_EQ(b.cellOf(b.mem.host(kCells), 0, 2, 0), 0x11) << c.what;
  }
}

TEST_F(CellFilters, SeatTwoNoticeIsClippedToThePlane) {
  rt.coop4 = 1;
  rowPicture(40, 4);
  notice(1, 40, 62, 5);
  // None of these cells matches the picture's 1 to 4, so the clearing has to go by the notice's
  // place and size, not by tile value.
  for (int col = 58; col < 64; ++col) cell(2, col, 5, 0x500);
  const std::uint8_t* block = mem.host(kCells);
  const std::uint8_t* out = hud.withoutP2Notice(rt, block);
  ASSERT_EQ(out, hud.noNoticeCells.data());
  // Four cells from column 62 would reach column 65, but a plane has 64 columns, so only 62 and 63
  // are emptied.
  for (int col = 58; col < 64; ++col)
    EXPECT_EQ(cellOf(out, 2, col, 5), col >= 62 ? 0 : 0x500) << col;
  EXPECT_EQ(cellOf(block, 2, 63, 5), 0x500);
  // Without four seats nothing is taken out.
  rt.coop4 = 0;
  EXPECT_EQ(hud.withoutP2Notice(rt, block), block);
}

TEST_F(CellFilters, WhichSeatsNoticeIsExamined) {
  rt.coop4 = 1;
  notice(0, 40, 10, 5);
  std::uint32_t code = 0;
  int col = 0, row = 0;
  // Without a seat swap only seat 1 shows the second seat's notice.
  EXPECT_FALSE(Hud::p2Notice(rt, 0, code, col, row));
  notice(1, 40, 10, 5);
  EXPECT_TRUE(Hud::p2Notice(rt, 1, code, col, row));
  EXPECT_EQ(code, 40u);
  EXPECT_EQ(col, 10);
  EXPECT_EQ(row, 5);
  EXPECT_TRUE(Hud::blueNotice(rt, 1));
  EXPECT_FALSE(Hud::blueNotice(rt, 0));
  // Seat 0 playing the second seat's character has it; seat 1 playing the
  // first's has none.
  rt.charsOn = 1;
  // Both notices are still up with the same code and place, so the answers now turn on the
  // characters alone: 2 for seat 0, 1 for seat 1.
  rt.seatCharacters = {2, 1, 1, 2};
  EXPECT_TRUE(Hud::p2Notice(rt, 0, code, col, row));
  EXPECT_FALSE(Hud::p2Notice(rt, 1, code, col, row));
  EXPECT_TRUE(Hud::blueNotice(rt, 0));
  EXPECT_FALSE(Hud::blueNotice(rt, 1));
  // Out-of-range notice numbers and picture codes.
  mem.set32(0xCA5FC, 1024);
  // Seat 0 had the notice a moment ago, so code 1024 alone makes this false.
  EXPECT_FALSE(Hud::p2Notice(rt, 0, code, col, row));
}

TEST_F(CellFilters, CodenameCards) {
  hud.codenamesOnly = true;
  // Card 224: 20 cells, the first 16 its name.
  rowPicture(224, 20);
  rt.cellSprite[1 * 4096 + 3 * 64 + 2] = 224 | 0x10000;
  for (int t = 0; t < 20; ++t) cell(1, 2 + t, 3, static_cast<std::uint16_t>(0x100 + 1 + t));
  const std::uint8_t* block = mem.host(kCells);
  const std::uint8_t* out = hud.codenameTiles(rt, block);
  ASSERT_EQ(out, hud.codenameCells.data());
  // The name goes and the other four cells slide left into its place. Screen cells run 0x100 above
  // the picture's, and that offset is kept: column 2 gets picture cell 17 as 0x111, column 5 gets
  // cell 20 as 0x114, and the rest are emptied.
  for (int t = 0; t < 20; ++t)
    EXPECT_EQ(cellOf(out, 1, 2 + t, 3), t < 4 ? 0x100 + 17 + t : 0) << "column " << 2 + t;

  // A card whose screen cells lie below the picture's is left as drawn.
  for (int t = 0; t < 20; ++t) cell(1, 2 + t, 3, 0);
  rowPicture(224, 20, 0x200);
  // Screen cell 1 against picture cell 0x200 would give an offset below zero, so the card is
  // passed over and the same block comes back.
  for (int t = 0; t < 20; ++t) cell(1, 2 + t, 3, static_cast<std::uint16_t>(1 + t));
  EXPECT_EQ(hud.codenameTiles(rt, block), block);
  EXPECT_EQ(hud.codenameTiles(rt, nullptr), nullptr);
  hud.codenamesOnly = false;
  EXPECT_EQ(hud.codenameTiles(rt, block), block);
}

TEST(CellFilterTables, BossCodenameWidths) {
  // Codes 222 and 228 lie just outside the cards and give 0, meaning no name to cut.
  for (const auto& [code, width] :
       {std::pair{223u, 11}, {224u, 16}, {225u, 11}, {226u, 12}, {227u, 11}, {228u, 0}, {222u, 0}})
    EXPECT_EQ(Hud::bossCodenameCell(code), width) << code;
}

}  // namespace
}  // namespace vesk::game
