// The PC Mode table on the classic high-score page: the four columns, the
// character's name fitted beside its small portrait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/support/menu_art.h"

namespace vesk::game {
namespace {

using Row = Frontend::RankRow;

// Builds the classic ranking page from rows handed to the rankRowsFor callback and checks the
// widgets that result. A test fills a row list, calls screenRanking, then reaches a column by its
// position under the root and compares its cells. The fixture loads the fonts and a single small
// portrait, so a portrait for another character has to be added by the test that needs it.
class PcModeScoresPage : public ::testing::Test {
 protected:
  PcModeScoresPage() {
    test::addMenuFonts(f.menuSprites);
    test::addSolid(f.menuSprites, 245, 20, 26, 0x305070);  // character 0's small portrait
  }

  Widget* rootChildAt(int x, int y) {
    for (Widget* w = f.root->firstChild; w; w = w->next)
      if (w->x == x && w->y == y) return w;
    return nullptr;
  }
  // A column's children, top row first (a row's name before its portrait).
  std::vector<Widget*> cells(int x) {
    std::vector<Widget*> found;
    Widget* column = rootChildAt(x, 96);
    // Siblings are linked bottom row first, so inserting at the front turns them round. A missing
    // column gives an empty list, which the size checks then report.
    for (Widget* w = column ? column->firstChild : nullptr; w; w = w->next) found.insert(found.begin(), w);
    return found;
  }

  Frontend f;
};

TEST_F(PcModeScoresPage, TheFourColumnsOfAPcModeTable) {
  std::vector<std::uint8_t> portrait(24 * 26 * 4, 200);
  f.setPcPortrait(7, true, 24, 26, std::move(portrait));
  std::vector<Row> rows = {{"ANNA", "Stage 4", 62000, 0},
                           {"BO", "Stage 1", 500, 19},
                           {"CY", "Stage 2", 400, 18},
                           {"DEE", "Stage 3", 300, 7}};
  // Four named rows and eight fillers make twelve, two more than the page shows.
  for (int i = 0; i < 8; ++i) rows.push_back({"X", "Stage 1", 10 - i, 1});
  // The lambda holds a reference to rows and returns a copy, so rows must outlive the
  // screenRanking calls.
  f.rankRowsFor = [&rows](int) { return rows; };
  f.screenRanking();

  for (const int x : {64, 208, 352, 512}) {
    Widget* column = rootChildAt(x, 96);
    ASSERT_NE(column, nullptr) << x;
    EXPECT_EQ(column->w, 80);
    EXPECT_EQ(column->h, 400);
  }
  const struct {
    int x;
    std::uint32_t style;
    std::vector<std::string> texts;
  } kColumns[] = {{64, 0x20002, {"ANNA", "BO", "CY", "DEE"}},
                  {208, 0x20004, {"Stage 4", "Stage 1", "Stage 2", "Stage 3"}},
                  {352, 0x20004, {"62000", "500", "400", "300"}}};
  for (const auto& c : kColumns) {
    const std::vector<Widget*> got = cells(c.x);
    ASSERT_EQ(got.size(), 10u) << "ten rows of twelve";
    for (std::size_t j = 0; j < got.size(); ++j) {
      EXPECT_EQ(got[j]->y, 26 * int(j)) << c.x;
      EXPECT_EQ(got[j]->w, 80) << c.x;
      EXPECT_EQ(got[j]->h, 26) << c.x;
      // Masks off the top byte and two marker bits before comparing, so those may differ without
      // failing the test.
      EXPECT_EQ(got[j]->flags & 0xFFFFFF & ~TextMark & ~OwnText, c.style) << c.x;
      EXPECT_FLOAT_EQ(got[j]->textScale, 0.8f);
      EXPECT_EQ(got[j]->maxTextWidth, 128);
      if (j < c.texts.size()) {
        EXPECT_EQ(got[j]->text, c.texts[j]) << c.x << " row " << j;
      }
    }
  }

  // The character column: a name, then the portrait when there is one.
  const std::vector<Widget*> got = cells(512);
  // The table below reads up to cell 5: rows 0 and 3 give two cells, rows 1 and 2 one.
  ASSERT_GE(got.size(), 6u);
  const struct {
    std::size_t cell;
    const char* text;
    std::uint32_t style;
    // A portrait takes its width plus 4 from both numbers: 80 - 20 - 4 = 56 and 128 - 20 - 4 =
    // 104. Names in the 0x800004 style sit 7 below their row's top, as in 26 + 7 = 33.
    int y, w, room;
  } kNames[] = {
      {0, "No Player", 0x20004, 0, 56, 104},           // beside character 0's 20-wide portrait
      {2, "Tamsel (zombie)", 0x800004, 33, 80, 128},   // no portrait stored: the whole width
      {3, "Morthane (Dead)", 0x800004, 59, 80, 128},   // fitted without its first word
      {4, "Researcher (1)", 0x800004, 85, 52, 100},    // beside its stored 24-wide portrait
  };
  for (const auto& n : kNames) {
    const Widget* w = got[n.cell];
    EXPECT_EQ(w->text, n.text) << n.cell;
    EXPECT_EQ(w->flags & (0x20004 | 0x800004), n.style) << n.cell;
    EXPECT_EQ(w->x, 0) << n.cell;
    EXPECT_EQ(w->y, n.y) << n.cell;
    EXPECT_EQ(w->w, n.w) << n.cell;
    EXPECT_EQ(w->maxTextWidth, n.room) << n.cell;
    EXPECT_FLOAT_EQ(w->textScale, 0.8f) << n.cell;
  }
  const struct {
    std::size_t cell;
    // Portraits end at the column's right edge: 80 - 20 = 60 and 80 - 24 = 56.
    int sprite, x, y, w;
  } kPortraits[] = {{1, 245, 60, 0, 20}, {5, 0x740 + 7, 56, 78, 24}};
  for (const auto& p : kPortraits) {
    const Widget* w = got[p.cell];
    EXPECT_EQ(w->draw, &Frontend::drawImage) << p.cell;
    EXPECT_EQ(w->id, p.sprite) << p.cell;
    EXPECT_EQ(w->flags & 0x100004, 0x100004u) << p.cell;
    EXPECT_EQ(w->x, p.x) << p.cell;
    EXPECT_EQ(w->y, p.y) << p.cell;
    EXPECT_EQ(w->w, p.w) << p.cell;
    EXPECT_EQ(w->h, 26) << p.cell;
  }
}

TEST_F(PcModeScoresPage, OnlyTablesWithCharactersGetTheCharacterColumn) {
  // These rows leave out the fourth field, the character, and that is what drops the column.
  std::vector<Row> rows = {{"AAA", "-", 900}, {"BBB", "-", 800}};
  f.rankRowsFor = [&rows](int) { return rows; };
  f.screenRanking();
  EXPECT_EQ(rootChildAt(512, 96), nullptr);
  EXPECT_NE(rootChildAt(448, 96), nullptr) << "the three columns of the other tables";
  rows = {{"AAA", "Stage 1", 900, 3}};
  f.screenRanking();
  ASSERT_EQ(cells(512).size(), 1u) << "the set lacks character 3's small portrait: its name alone";
  EXPECT_EQ(cells(512)[0]->text, "Vardell 2");
  EXPECT_EQ(cells(512)[0]->w, 80);
  test::addSolid(f.menuSprites, 246, 18, 26, 0x305070);
  f.screenRanking();
  ASSERT_EQ(cells(512).size(), 2u);
  // 80 - 18 - 4 = 58, now that the 18-wide portrait shares the row.
  EXPECT_EQ(cells(512)[0]->w, 58);
  EXPECT_EQ(cells(512)[1]->id, 246);
}

}  // namespace
}  // namespace vesk::game
