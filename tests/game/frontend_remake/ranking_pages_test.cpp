// The remake high-score and best-times pages: the rows' layout, the
// columns each row gets from the row hooks, the tables and bosses that the
// arrows and tabs turn to, the version tag; and the pixels of the score row,
// the framed box, the list row and the progress bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend_remake/drawing.h"
#include "tests/support/menu_art.h"

namespace vesk::game {
namespace {

using Row = Frontend::RankRow;

// The widgets of the page's root drawn by `draw`, top to bottom, then left
// to right.
std::vector<Widget*> drawnBy(Frontend& f, void (Frontend::*draw)(Widget&)) {
  // Widgets are picked by the member function that draws them, which is how these tests tell rows,
  // arrows and legend lines apart. A front end without a root gives an empty list.
  std::vector<Widget*> out;
  for (Widget* w = f.root ? f.root->firstChild : nullptr; w; w = w->next)
    if (w->draw == draw) out.push_back(w);
  // Child order need not be layout order. The x tie-break matters for the two arrows, which
  // callers index as 0 for the left one and 1 for the right one.
  std::sort(out.begin(), out.end(),
            [](const Widget* a, const Widget* b) { return a->y != b->y ? a->y < b->y : a->x < b->x; });
  return out;
}

// Looks at the root's direct children and gives the first exact match, or null when there is none.
// Tests use the null result to prove that a message is absent.
Widget* withText(Frontend& f, const std::string& text) {
  for (Widget* w = f.root ? f.root->firstChild : nullptr; w; w = w->next)
    if (w->text == text) return w;
  return nullptr;
}

// The tab: the widget 50 units down.
Widget* tab(Frontend& f) {
  // Found by place and height rather than by text, because the text is what the callers check. A
  // page must have been built first: the root is read without a null check.
  for (Widget* w = f.root->firstChild; w; w = w->next)
    if (w->y == 50 && w->h == 44) return w;
  return nullptr;
}

// The page tests share this front end in the remake style at a width of 640 units. No row hooks
// are set, so a test that sets none sees the page without scores.
struct RemakeRankingPages : ::testing::Test {
  Frontend f;
  RemakeRankingPages() {
    f.style = 1;
    f.remakeWidth = 640;
  }
};

// The rows are centred: 52 + 536 = 588 leaves 52 units on the right of a 640-unit page, and the
// boss page's 62 + 516 = 578 leaves 62.
TEST_F(RemakeRankingPages, RowsAndFrameAtTheNarrowestPage) {
  // A row's fields are the name, the detail, the number, the character (-1 for none) and whether
  // the detail is shown in place of the number.
  f.rankRows = [] { return std::vector<Row>{{"AAA", "", 100, -1, false}}; };
  f.screenRanking();
  EXPECT_EQ(f.pageId, Frontend::kHighScores);
  std::vector<Widget*> rows = drawnBy(f, &Frontend::drawRScore);
  // One score still lays out ten rows; the other nine are blank fillers.
  ASSERT_EQ(rows.size(), 10u);
  for (int j = 0; j < 10; ++j) {
    EXPECT_EQ(rows[j]->x, 52);
    EXPECT_EQ(rows[j]->w, 536);
    EXPECT_EQ(rows[j]->y, 108 + 26 * j);
    // The row's param holds two bits: 1 is lit and 2 is striped, so odd rows carry 2 here and a
    // lit striped row would carry 3.
    EXPECT_EQ(rows[j]->row, j % 2 ? 2 : 0);  // striped, none lit
    EXPECT_EQ(rows[j]->drawKey, 700 + 3 * j);
  }
  EXPECT_EQ(f.pageFrame[0], 30);
  EXPECT_EQ(f.pageFrame[2], 580);
  EXPECT_EQ(f.hintY, 421);
  EXPECT_FALSE(f.quietBackdrop);

  // The page id is 30 plus the boss, so boss 4 gives 34. No boss hook is set, yet the ten rows
  // stay and no message takes their place, unlike on the high-score page.
  f.screenBossTimes(4, -1);
  rows = drawnBy(f, &Frontend::drawRScore);
  ASSERT_EQ(rows.size(), 10u);  // empty rows are laid out too
  EXPECT_EQ(rows[0]->x, 62);
  EXPECT_EQ(rows[0]->w, 516);
  EXPECT_EQ(rows[0]->text, "");
  EXPECT_EQ(f.pageId, 34);
  EXPECT_EQ(withText(f, "No scores yet"), nullptr);
}

TEST_F(RemakeRankingPages, ColumnsOfARow) {
  struct Case {
    const char* what;
    std::vector<Row> rows;
    // A row's value joins its columns with bars: detail, then number or time, then the character's
    // name only if the row has a character. A blank filler row is left with a single bar.
    std::string first, tenth;  // text2 of the first and the last row
    int portrait;
  } cases[] = {
      {"plain", {{"AAA", "", 4200, -1, false}}, "|4200", "|", -1},
      {"dash is no detail", {{"AAA", "-", 4200, -1, false}}, "|4200", "|", -1},
      {"details", {{"AAA", "-", 1, -1, false}, {"BBB", "Stage 3", 2, -1, false}}, "-|1", "|", -1},
      {"detail in place of the number", {{"AAA", "1:02:03", 62030, -1, true}}, "|1:02:03", "|", -1},
      {"no player", {{"AAA", "Stage 2", 9, 0, false}}, "Stage 2|9|No Player", "|", 245},
      {"character", {{"AAA", "", 9, 3, false}}, "|9|Vardell 2", "|", 246},
      {"unknown character", {{"AAA", "", 9, 40, false}}, "|9|Vardell", "|", 245},
  };
  // A dash counts as no detail only while no other row has a real one: alone it gives "|4200", but
  // beside "Stage 3" it is kept as "-|1".
  for (const Case& c : cases) {
    f.rankRows = [&c] { return c.rows; };
    f.screenRanking();
    const std::vector<Widget*> rows = drawnBy(f, &Frontend::drawRScore);
    ASSERT_EQ(rows.size(), 10u) << c.what;
    EXPECT_EQ(rows[0]->text, "AAA");
    EXPECT_EQ(rows[0]->value, c.first) << c.what;
    EXPECT_EQ(rows[9]->value, c.tenth) << c.what;
    // The id is the portrait's sprite, -1 for none. Character 0 and the out-of-range 40 both get
    // 245, but their names differ: "No Player" against the plain "Vardell".
    EXPECT_EQ(rows[0]->id, c.portrait) << c.what;
    EXPECT_EQ(rows[9]->id, -1) << c.what;
  }
}

TEST_F(RemakeRankingPages, NoScoresAndMoreThanTen) {
  f.screenRanking();
  EXPECT_TRUE(drawnBy(f, &Frontend::drawRScore).empty());
  Widget* none = withText(f, "No scores yet");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->row, 0x6A625C);

  // Fourteen rows go in to show that the page stops at ten.
  std::vector<Row> many(14, Row{"X", "", 1, -1, false});
  f.rankRowsFor = [&](int table) {
    EXPECT_EQ(table, 0);
    return many;
  };
  // This hook returns nothing, so the ten rows counted below can only have come from the hook that
  // takes a table number.
  f.rankRows = [] { return std::vector<Row>{}; };  // the table's own hook comes first
  f.screenRanking();
  EXPECT_EQ(drawnBy(f, &Frontend::drawRScore).size(), 10u);
}

TEST_F(RemakeRankingPages, TablesAreClampedAndTurned) {
  struct Case {
    std::vector<std::string> tables;
    int asked, shown;
    const char* tabText;
    bool arrows;
  } cases[] = {
      {{}, 3, 0, "Arcade Mode", false},
      {{"Arcade"}, -2, 0, "Arcade Mode", false},
      {{"Arcade", "Survival", "PC Mode"}, 7, 2, "PC Mode", true},
      {{"Arcade", "Survival", "PC Mode"}, -1, 0, "Arcade Mode", true},
  };
  // The page writes the clamped number back: 7 of three tables becomes 2, and -2 or -1 becomes 0.
  // With one table or none there is nothing to turn to, so the arrows go and the tab index is -1.
  for (const Case& c : cases) {
    f.rankingTables = c.tables;
    f.rankingTable = c.asked;
    f.screenRanking();
    EXPECT_EQ(f.rankingTable, c.shown);
    ASSERT_NE(tab(f), nullptr);
    EXPECT_EQ(tab(f)->text, c.tabText);
    EXPECT_EQ(tab(f)->help, c.arrows ? "This table (Left / Right or Q / E: the others)" : "The arcade's table");
    EXPECT_EQ(drawnBy(f, &Frontend::drawRSide).size(), c.arrows ? 2u : 0u);
    EXPECT_EQ(f.tabIndex, c.arrows ? c.shown : -1);
  }

  // Table 0's "The table before" is the last table; the next after it is 0.
  f.rankingTable = 0;
  f.screenRanking();
  std::vector<Widget*> arrows = drawnBy(f, &Frontend::drawRSide);
  EXPECT_EQ(arrows[0]->help, "The table before");
  EXPECT_EQ(arrows[0]->row, 0);
  arrows[0]->onActivate(*arrows[0]);
  EXPECT_EQ(f.rankingTable, 2);
  EXPECT_EQ(tab(f)->text, "PC Mode");
  // Turning builds the page anew, so the arrows are looked up again before the next press.
  arrows = drawnBy(f, &Frontend::drawRSide);
  arrows[1]->onActivate(*arrows[1]);
  EXPECT_EQ(f.rankingTable, 0);
  // The tab keys go through the page's tab hook.
  f.remakeTab(1);
  EXPECT_EQ(f.rankingTable, 1);
  EXPECT_EQ(f.tabIndex, 1);
  EXPECT_EQ(tab(f)->text, "Survival");
}

// The bosses are numbered 2 to 6, with 6 for All Bosses. The tab index is the boss less 2, so the
// asked-for 9 is clamped to 6 and gives page 36 and tab 4 of 5.
TEST_F(RemakeRankingPages, BossesRunRoundBothWays) {
  std::vector<int> asked;
  f.bossTimeRows = [&](int boss) {
    asked.push_back(boss);
    return std::vector<Row>{{"AAA", "0:41:20", 41200, -1, true}, {"BBB", "0:50:00", 50000, -1, true}};
  };
  f.screenBossTimes(9, 1);  // clamped to All Bosses
  EXPECT_EQ(f.pageId, 36);
  EXPECT_EQ(tab(f)->text, "All Bosses");
  EXPECT_EQ(f.tabIndex, 4);
  EXPECT_EQ(f.tabCount, 5);
  std::vector<Widget*> rows = drawnBy(f, &Frontend::drawRScore);
  EXPECT_EQ(rows[0]->value, "0:41:20");
  // The second argument lights row 1, which is also an odd, striped row: 1 + 2 = 3.
  EXPECT_EQ(rows[1]->row, 3);  // striped and lit
  EXPECT_EQ(rows[0]->row, 0);
  EXPECT_EQ(rows[0]->drawKey, 760);

  struct Turn {
    int from;
    bool right;
    int to;
  } turns[] = {{6, true, 2}, {2, false, 6}, {2, true, 3}, {5, false, 4}};
  // Both ends wrap: right from 6 goes to 2 and left from 2 goes to 6. The last boss the hook was
  // asked for must match the page, so the rows shown belong to the new boss.
  for (const Turn& t : turns) {
    f.screenBossTimes(t.from, -1);
    const std::vector<Widget*> arrows = drawnBy(f, &Frontend::drawRSide);
    ASSERT_EQ(arrows.size(), 2u);
    Widget* arrow = arrows[t.right ? 1 : 0];
    EXPECT_EQ(arrow->help, t.right ? "The next boss's times" : "The previous boss's times");
    arrow->onActivate(*arrow);
    EXPECT_EQ(f.pageId, 30 + t.to) << t.from << (t.right ? " right" : " left");
    EXPECT_EQ(asked.back(), t.to);
  }
  // The highlight is kept by a rebuild, not by a turn.
  f.screenBossTimes(3, 0);
  // Row 0 is not striped, so a param of 1 means lit alone. The rebuild keeps it, while opening tab
  // 0, which is boss 2 and page 32, drops it to 0.
  f.remakeRebuild();
  EXPECT_EQ(drawnBy(f, &Frontend::drawRScore)[0]->row, 1);
  f.remakeTab(0);
  EXPECT_EQ(f.pageId, 32);
  EXPECT_EQ(drawnBy(f, &Frontend::drawRScore)[0]->row, 0);
}

TEST_F(RemakeRankingPages, TitleTabAndNoScoresAreDrawnAndTheLegendTurnsTables) {
  // The legend's lines by their text.
  const auto legend = [this] {
    std::vector<std::string> texts;
    for (Widget* w : drawnBy(f, &Frontend::drawRPrompt)) texts.push_back(w->text);
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  // Presses the first legend line with this text and fails the test if there is none.
  const auto press = [this](const std::string& text) {
    for (Widget* w : drawnBy(f, &Frontend::drawRPrompt))
      if (w->text == text) {
        ASSERT_TRUE(w->onActivate) << text;
        // The action is copied out before it runs, so it outlives its widget if the page it opens
        // replaces the legend. The return straight after keeps the loop from going on through an
        // old list.
        const std::function<void(Widget&)> act = w->onActivate;
        act(*w);
        return;
      }
    ADD_FAILURE() << "no legend line " << text;
  };
  using Texts = std::vector<std::string>;

  f.screenRanking();
  Widget* title = withText(f, "High Scores");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->draw, &Frontend::drawRLabel);
  EXPECT_EQ(title->row, 0xFFF2E6);
  EXPECT_EQ(tab(f)->draw, &Frontend::drawRTab);
  EXPECT_EQ(tab(f)->row, 1) << "drawn as the current tab";
  EXPECT_EQ(withText(f, "No scores yet")->draw, &Frontend::drawRLabel);
  EXPECT_EQ(legend(), (Texts{"Accept", "Back"})) << "one table: no page keys";

  f.rankingTables = {"Arcade", "Survival", "PC Mode"};
  f.rankingTable = 0;
  f.screenRanking();
  EXPECT_EQ(legend(), (Texts{"Accept", "Back", "Left", "Right"}));
  press("Right");
  EXPECT_EQ(f.rankingTable, 1);
  // From table 1 the first press reaches 0 and the second wraps to 2.
  press("Left");
  press("Left");
  EXPECT_EQ(f.rankingTable, 2) << "round from the first to the last";
  press("Back");
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);

  f.screenBossTimes(6, -1);
  EXPECT_EQ(withText(f, "High Scores")->draw, &Frontend::drawRLabel);
  EXPECT_EQ(tab(f)->draw, &Frontend::drawRTab);
  EXPECT_EQ(legend(), (Texts{"Accept", "Back", "Left", "Right"})) << "the bosses always turn";
  press("Right");
  EXPECT_EQ(f.pageId, 32) << "All Bosses, then the Chariot";
  press("Back");
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(RemakeRankingPages, BackAndTheVersionTag) {
  f.screenBossTimes(2, -1);
  Widget* back = withText(f, "Exit");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->kind, 1);
  EXPECT_EQ(back->y, 386);

  // The tag ends 12 units from the right edge: 854 - 212 + 200 = 842. Its id of 2 is the right
  // alignment that the last test in this file draws.
  f.remakeWidth = 854;
  f.remakeBegin(Frontend::kMainMenu, "main0");
  f.addVersionTag();
  Widget* tag = withText(f, "v1.4.1");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->draw, &Frontend::drawRText);
  EXPECT_EQ(tag->x, 854 - 212);
  EXPECT_EQ(tag->w, 200);
  EXPECT_EQ(tag->h, 14);
  EXPECT_EQ(tag->id, 2);
  EXPECT_EQ(tag->row, 0x8A827A);
}

// Draws single widgets on a small canvas and reads the pixels back. Boxes are in units and samples
// in pixels, two to a unit, so a box at x 10 starts at pixel 20.
struct RowDrawing : ::testing::Test {
  test::Drawing d{300, 120};
  unsigned rgb(int x, int y) const {
    const test::Rgba p = d.at(x, y);
    return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
  }
  Widget box(int x, int y, int w, int h, int param) {
    Widget b;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    b.row = param;
    d.fe.stackReset();
    return b;
  }
};

TEST_F(RowDrawing, ScoreRowBands) {
  // Lit: strong at the left, weaker to the right; striped: black at 0.22.
  Widget lit = box(10, 10, 100, 24, 1);
  d.fe.drawRScore(lit);
  // Opacity is rounded to a byte: 0.45 x 255 + 0.5 = 115.25 gives 115, and the stripe's 0.22 gives
  // 56. The row covers pixels 20 to 219, so 19 and 220 must stay empty.
  EXPECT_EQ(d.at(20, 22)[3], std::uint8_t(0.45f * 255 + 0.5f));
  EXPECT_EQ(rgb(20, 22), 0x7A0A08u);
  EXPECT_LT(d.at(218, 22)[3], d.at(100, 22)[3]);
  EXPECT_EQ(d.at(19, 22)[3], 0);  // nothing left of the row

  // The canvas is emptied between draws, as the lit band would otherwise show under the stripe.
  std::fill(d.px.begin(), d.px.end(), 0);
  Widget striped = box(10, 10, 100, 24, 2);
  d.fe.drawRScore(striped);
  EXPECT_EQ(d.at(20, 22)[3], 56);
  EXPECT_EQ(rgb(20, 22), 0u);
  EXPECT_EQ(d.at(220, 22)[3], 0);
}

TEST_F(RowDrawing, ScoreRowPortraitAtTheRight) {
  // The 20 x 44 sprite is drawn at half size, 10 units wide. The row ends at unit 110, so the
  // portrait spans units 90 to 100: pixels 180 to 199 are filled, 179 and 200 are not.
  test::addSolid(d.fe.menuSprites, 245, 20, 44, 0x305070);
  Widget w = box(10, 10, 100, 24, 0);
  w.id = 245;
  d.fe.drawRScore(w);
  // 22 / 44 of its size, its right side 10 units inside the row.
  EXPECT_EQ(rgb(2 * (110 - 10) - 1, 2 * 22), 0x305070u);
  EXPECT_EQ(d.at(2 * (110 - 10), 2 * 22)[3], 0);
  EXPECT_EQ(rgb(2 * (110 - 20), 2 * 22), 0x305070u);
  EXPECT_EQ(d.at(2 * (110 - 20) - 1, 2 * 22)[3], 0);
}

TEST_F(RowDrawing, FrameBorderAndInside) {
  // The param is the border's colour here, not a set of row bits.
  Widget w = box(10, 10, 50, 30, 0x20C040);
  d.fe.drawRFrame(w);
  EXPECT_EQ(rgb(20, 21), 0x20C040u);  // one unit in
  EXPECT_EQ(d.at(20, 21)[3], 230);
  EXPECT_EQ(rgb(60, 40), 0x080506u);
  EXPECT_EQ(d.at(60, 40)[3], 128);
  EXPECT_EQ(d.at(19, 40)[3], 0);
  EXPECT_EQ(d.at(120, 40)[3], 0);
}

TEST_F(RowDrawing, ListRowMarkerFollowsTheMirror) {
  for (const bool mirror : {false, true}) {
    std::fill(d.px.begin(), d.px.end(), 0);
    Widget w = box(20, 10, 80, 20, 1);
    w.rtlMirror = mirror;
    d.fe.drawRJRow(w);
    // The marker: three units just outside the row on its outer side.
    const int markerX = mirror ? 2 * (100 + 6) : 2 * (20 - 7);
    const test::Rgba marker = d.at(markerX, 40);
    EXPECT_NEAR(marker[0], 0xD0, 4) << mirror;
    EXPECT_GT(marker[3], 240);
    const int otherX = mirror ? 2 * (20 - 7) : 2 * (100 + 6);
    EXPECT_EQ(d.at(otherX, 40)[3], 0) << mirror;
  }
  // Neither selected nor focused: no band.
  std::fill(d.px.begin(), d.px.end(), 0);
  Widget plain = box(20, 10, 80, 20, 0);
  d.fe.drawRJRow(plain);
  EXPECT_EQ(d.drawn(), 0);
}

TEST_F(RowDrawing, BarEmptyAndFull) {
  // The param is the fill in thousandths, from 0 for empty to 1000 for full.
  Widget empty = box(10, 10, 100, 10, 0);
  d.fe.drawRJBar(empty);
  EXPECT_EQ(rgb(21, 21), 0x6A2018u);  // the border, under a unit in
  EXPECT_EQ(rgb(100, 30), 0x0C0706u);
  EXPECT_EQ(d.at(100, 30)[3], 217);

  std::fill(d.px.begin(), d.px.end(), 0);
  Widget full = box(10, 10, 100, 10, 1000);
  d.fe.drawRJBar(full);
  EXPECT_EQ(d.at(100, 30)[3], 255);
  // The light edge lies against the right border, brightest at the top.
  const test::Rgba middle = d.at(100, 24), end = d.at(218, 24);
  EXPECT_GT(end[1], middle[1] + 12);
  EXPECT_EQ(rgb(219, 30), 0x6A2018u);
  // Over 1000 is full too.
  std::vector<std::uint8_t> before = d.px;
  std::fill(d.px.begin(), d.px.end(), 0);
  Widget over = box(10, 10, 100, 10, 5000);
  d.fe.drawRJBar(over);
  EXPECT_EQ(d.px, before);
}

TEST(RemakeTextDrawing, AlignedAsItsIdSays) {
  // The id picks the alignment: 1 is centred, 2 is right, and 0 or an unknown value such as 5 is
  // left.
  struct Case {
    int align;
  } cases[] = {{0}, {1}, {2}, {5}};
  for (const Case& c : cases) {
    test::Drawing d(240, 60);
    test::addMenuFonts(d.fe.menuSprites);
    Widget w;
    w.x = 10;
    w.y = 5;
    w.w = 100;
    w.h = 14;
    w.id = static_cast<std::int16_t>(c.align);
    w.row = 0x8A827A;
    w.text = "III";
    d.fe.stackReset();
    d.fe.drawRText(w);
    int first = -1, last = -1;
    // Columns are the outer loop, so the first hit is the leftmost inked column and the last hit
    // the rightmost. The threshold of 128 leaves out faint edge pixels.
    for (int x = 0; x < d.w; ++x)
      for (int y = 0; y < d.h; ++y)
        if (d.at(x, y)[3] > 128) {
          if (first < 0) first = x;
          last = x;
        }
    ASSERT_GE(first, 0) << c.align;
    // The three letters sit around the anchor as aligned.
    const int mid = (first + last) / 2;
    // The box spans units 10 to 110, which puts the anchors at pixels 20, 120 and 220. The text's
    // left edge, middle or right edge is measured to match, with 6 pixels of slack.
    const int want = c.align == 2 ? 2 * 110 : c.align == 1 ? 2 * 60 : 2 * 10;
    EXPECT_NEAR(c.align == 2 ? last : c.align == 1 ? mid : first, want, 6) << c.align;
  }
}

}  // namespace
}  // namespace vesk::game
