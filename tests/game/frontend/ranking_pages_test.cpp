// The chapter select, high-score, Boss Mode and best-time pages: built,
// clicked with the hand and drawn on a classic canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/clicks.h"
#include "tests/support/menu_art.h"

namespace vesk::game {
namespace {

using Row = Frontend::RankRow;

class RankingPages : public ::testing::Test {
 protected:
  void SetUp() override {
    test::addMenuFonts(f.menuSprites);
    // Ten solid pictures: 227 to 231 are the boss tiles and 232 to 236 their hover pictures. Their
    // sizes all differ, so a tile's expected place follows from its own number.
    for (int i = 0; i < 10; ++i)
      test::addSolid(f.menuSprites, 227 + i, 100 + 2 * i, 80 + i, 0x404040);
    for (int n = 216; n <= 219; ++n) test::addSolid(f.menuSprites, n, 24, 24, 0x606060);
  }

  // Moves the hand to a point and activates what lies under it.
  void clickAt(int x, int y) { vesk::test::clickAt(f, x, y); }
  // False means that widgetCentre found no such text and nothing was clicked; a closed chapter's
  // caption counts as not found.
  bool click(const std::string& text) {
    int x = 0, y = 0;
    if (!f.widgetCentre(text, x, y)) return false;
    clickAt(x, y);
    return true;
  }

  // A chapter's caption and its picture share one help text, so searching by help finds both, even
  // where the widget has no text.
  std::vector<Widget*> withHelp(const std::string& help) {
    std::vector<Widget*> found;
    for (auto& w : f.widgets)
      if (w->help == help) found.push_back(w.get());
    return found;
  }
  // Looks at the root's direct children only, by their own x and y, and takes the first match.
  // Texts inside a card or a table column are a level deeper and are not found here.
  Widget* rootChildAt(int x, int y) {
    for (Widget* w = f.root->firstChild; w; w = w->next)
      if (w->x == x && w->y == y) return w;
    return nullptr;
  }
  // The line under the title (the arrows share its y).
  Widget* subtitle() {
    for (Widget* w = f.root->firstChild; w; w = w->next)
      if (w->y == 48 && w->w == 512) return w;
    return nullptr;
  }
  // The texts of a table column, top row first.
  std::vector<std::string> column(int x) {
    // A column is a box at y 96 whose children are the cells. If the box is missing the result is
    // an empty list, which differs from the ten empty texts of a blank column.
    Widget* c = rootChildAt(x, 96);
    std::vector<std::pair<int, std::string>> rows;
    for (Widget* w = c ? c->firstChild : nullptr; w; w = w->next) rows.emplace_back(w->y, w->text);
    // Sorts by y first, so the result does not depend on the order in which the cells were linked.
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> texts;
    for (auto& r : rows) texts.push_back(r.second);
    return texts;
  }

  Frontend f;
  std::vector<int> calls;
};

// Row i is named Pi and has the value 1000 - 10 x i, so row 2 is P2 with 980. The detail "-"
// stands for none.
std::vector<Row> scores(int n) {
  std::vector<Row> rows;
  for (int i = 0; i < n; ++i)
    rows.push_back({std::string("P").append(std::to_string(i)), "-", 1000 - 10 * i, -1, false});
  return rows;
}

// A table has ten rows however short its list, so the missing ones are expected as empty texts.
std::vector<std::string> padded(std::vector<std::string> texts) {
  texts.resize(10);
  return texts;
}

TEST_F(RankingPages, TheFourChapterCardsSideBySide) {
  // Set before the page is built, because the build decides from it whether the chapters are
  // offered.
  f.startChapter = [this](int c) { calls.push_back(c); };
  f.screenChapters();
  EXPECT_EQ(f.pageId, Frontend::kChapters);
  // The cards are 148 wide and touch: 24 + 3 x 148 = 468, and the last ends at 616, which leaves
  // 24 at the right as at the left.
  for (int x : {24, 172, 320, 468}) {
    Widget* card = rootChildAt(x, 96);
    ASSERT_NE(card, nullptr) << x;
    // The card only holds its picture and caption and paints nothing itself.
    EXPECT_EQ(card->draw, nullptr);
    EXPECT_EQ(card->w, 148);
  }
  EXPECT_EQ(f.recorded,
            (std::vector<std::string>{"Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4"}));
  f.screenChapters();
  EXPECT_EQ(f.recorded.size(), 4u) << "the page records its texts afresh";
}

TEST_F(RankingPages, AClosedChapterIsShownGreyAndIsNotOffered) {
  f.startChapter = [this](int c) { calls.push_back(c); };
  // The index counts from 0, so 2 is Chapter 3; entry 4 belongs to the ending.
  f.chapterOpen[2] = false;
  f.screenChapters();
  int x = 0, y = 0;
  EXPECT_FALSE(f.widgetCentre("Chapter 3", x, y));
  const auto closed = withHelp("Chapter 3: not playable yet");
  // One is the picture and one the caption; both must be closed, or the chapter could still be
  // started through the other.
  ASSERT_EQ(closed.size(), 2u);
  for (Widget* w : closed) {
    EXPECT_FALSE(w->onActivate);
    if (w->flags & ImageMark) {
      EXPECT_EQ(w->hoverId, -1);
    } else {
      EXPECT_TRUE(w->flags & 0x80000) << "the caption is grey";
    }
  }
  // The picture of chapter 3 is inert too: its card lies at x 320.
  clickAt(320 + 74, 96 + 60);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(f.pageId, Frontend::kChapters);
  // Closing one chapter leaves its neighbour open, again with picture and caption.
  EXPECT_EQ(withHelp("Start Chapter 4 (its boss: The Magician)").size(), 2u);
}

TEST_F(RankingPages, NoChapterIsPlayableWithoutTheStartCallback) {
  f.screenChapters();
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(
        withHelp(std::string("Chapter ").append(std::to_string(i)) + ": not playable yet").size(),
        2u)
        << i;
  // Kind 1 is the way back, which may stay active; nothing else on the page may be.
  for (auto& w : f.widgets) EXPECT_FALSE(w->onActivate && w->kind != 1) << w->text;
}

TEST_F(RankingPages, AChosenChapterStartsByItsCaptionOrItsPicture) {
  // No canAskPlayers is set here, so the players question is skipped and a click reaches
  // startChapter at once.
  f.startChapter = [this](int c) { calls.push_back(c); };
  for (int i = 0; i < 4; ++i) {
    f.screenChapters();
    ASSERT_TRUE(click(std::string("Chapter ").append(std::to_string(i + 1))));
    f.screenChapters();
    // The middle of card i, inside its picture: for i = 2 that is x 24 + 296 + 74 = 394, on the
    // card at 320.
    clickAt(24 + 148 * i + 74, 96 + 60);
  }
  // Two starts for each chapter, one from the caption and one from the picture, numbered from 0.
  EXPECT_EQ(calls, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3}));
}

TEST_F(RankingPages, TheChapterGoesThroughThePlayersQuestion) {
  f.startChapter = [this](int c) { calls.push_back(c); };
  f.canAskPlayers = [] { return true; };
  f.getSeats = [](int& players, int seats[4]) {
    players = 1;
    std::fill(seats, seats + 4, 0);
  };
  // Does nothing, but has to be set: without setSeats the question is not asked at all.
  f.setSeats = [](int, const int*) {};
  f.screenChapters();
  ASSERT_TRUE(click("Chapter 2"));
  EXPECT_EQ(f.pageId, Frontend::kPlayers);
  EXPECT_EQ(f.playersTitle, "Chapter 2");
  EXPECT_TRUE(calls.empty());
  // playersNo() and playersYes() are called directly here and stand for the clicks on Back and
  // Start.
  f.playersNo();
  EXPECT_EQ(f.pageId, Frontend::kChapters) << "backing out shows the chapters again";
  ASSERT_TRUE(click("Chapter 2"));
  f.playersYes();
  // One start from two rounds: the refused one left nothing behind. Chapter 2 is number 1.
  EXPECT_EQ(calls, std::vector<int>{1});
}

TEST_F(RankingPages, TheEndingLineFollowsItsEntry) {
  f.screenChapters();
  // One widget, not two: the ending has a line of text and no picture.
  EXPECT_EQ(withHelp("The ending plays after the Magician: clear Chapter 4 to see it").size(), 1u);
  f.chapterOpen[4] = false;
  f.screenChapters();
  const auto ending = withHelp("The ending: not ported yet");
  ASSERT_EQ(ending.size(), 1u);
  EXPECT_EQ(ending[0]->text, "The Ending");
  // The same grey flag as on a closed chapter's caption.
  EXPECT_TRUE(ending[0]->flags & 0x80000);
  EXPECT_FALSE(ending[0]->onActivate);
}

TEST_F(RankingPages, ExitGoesBackToTheMainMenu) {
  f.screenChapters();
  ASSERT_TRUE(click("Exit"));
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(RankingPages, TheTableShowsTenRowsOfAnyList) {
  struct Case {
    const char* what;
    // How many rows the list holds, while names is what the table shows. With 12 rows the last
    // two, P10 and P11, are left out.
    int rows;
    std::vector<std::string> names;
  } cases[] = {
      {"one row", 1, padded({"P0"})},
      {"three rows", 3, padded({"P0", "P1", "P2"})},
      {"a full page", 10, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}},
      {"past the last", 12, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}},
  };
  for (const Case& c : cases) {
    // Captures the loop's case by reference, so it is set anew in each round and must not be
    // called after the loop.
    f.rankRowsFor = [&](int) { return scores(c.rows); };
    f.screenRanking();
    EXPECT_EQ(f.pageId, Frontend::kHighScores);
    EXPECT_EQ(column(64), c.names) << c.what;
    std::vector<std::string> values;
    for (int i = 0; i < std::min(c.rows, 10); ++i) values.push_back(std::to_string(1000 - 10 * i));
    EXPECT_EQ(column(448), padded(values)) << c.what;
    EXPECT_EQ(column(256), padded({}))
        << c.what << ": every detail is \"-\", the middle column is blank";
  }
}

TEST_F(RankingPages, AnEmptyTableSaysSo) {
  // No callback and a callback with an empty list have to look the same.
  for (bool callback : {false, true}) {
    f.rankRowsFor = nullptr;
    if (callback) f.rankRowsFor = [](int) { return std::vector<Row>{}; };
    f.screenRanking();
    Widget* none = rootChildAt(0, 192);
    ASSERT_NE(none, nullptr) << callback;
    EXPECT_EQ(none->text, "No scores yet");
    // These bits include 0x80000, the grey flag of the closed chapters; the bits above the lowest
    // 24 are not compared.
    EXPECT_EQ(none->flags & 0xFFFFFF, 0xA2120u);
    // The name column is missing altogether, not just blank.
    EXPECT_EQ(rootChildAt(64, 96), nullptr);
  }
}

TEST_F(RankingPages, TheMiddleColumnShowsDetailsWhenAnyRowHasOne) {
  std::vector<Row> rows = scores(3);
  // One detail other than "-" is enough to show the column, and then the other rows show their "-"
  // as well.
  rows[1].detail = "Ch 3";
  rows[2].value = -5;
  // The plain list is used here because rankRowsFor is not set.
  f.rankRows = [&] { return rows; };
  f.screenRanking();
  EXPECT_EQ(column(256), padded({"-", "Ch 3", "-"}));
  EXPECT_EQ(column(448), padded({"1000", "990", "-5"}));
  // Even an empty answer counts: the plain list still holds three rows, and the page does not fall
  // back to it.
  f.rankRowsFor = [](int) { return std::vector<Row>{}; };
  f.screenRanking();
  EXPECT_NE(rootChildAt(0, 192), nullptr) << "the table's own rows come before the plain list";
}

TEST_F(RankingPages, TwoColumnTablesShowNameAndDetail) {
  // The last field chooses the layout: with true in the first row the details stand at 352 in
  // place of the values at 448, although the second row has false.
  f.rankRowsFor = [](int) {
    return std::vector<Row>{{"ANN", "1:02:03", 62030, -1, true},
                            {"BOB", "1:10:00", 70000, -1, false}};
  };
  f.screenRanking();
  EXPECT_EQ(column(64), padded({"ANN", "BOB"}));
  EXPECT_EQ(column(352), padded({"1:02:03", "1:10:00"}));
  EXPECT_EQ(rootChildAt(448, 96), nullptr);
}

TEST_F(RankingPages, TheArrowsPageThroughTheTablesAroundBothEnds) {
  std::vector<int> asked;
  // Notes which table's rows the page asks for, and so also how often it is built.
  f.rankRowsFor = [&](int table) {
    asked.push_back(table);
    return scores(1);
  };
  f.rankingTables = {"Arcade", "Survival", "Horde"};
  f.rankingTable = 0;
  f.screenRanking();
  EXPECT_EQ(rootChildAt(64, 16)->id, 67) << "High Scores";
  ASSERT_NE(subtitle(), nullptr);
  EXPECT_EQ(subtitle()->id, 68) << "the first table is always titled Arcade Mode";
  EXPECT_FLOAT_EQ(subtitle()->textScale, 0.8f);

  const int previous = 64 + 16, next = 544 + 16, arrows = 48 + 12;
  // From table 0 the left arrow goes round to the last, 2; the right arrow then leads from 2 back
  // to 0.
  clickAt(previous, arrows);
  EXPECT_EQ(f.rankingTable, 2);
  // A table after the first is titled by its own name as text, not by an id.
  EXPECT_EQ(subtitle()->text, "Horde");
  EXPECT_EQ(f.recorded, std::vector<std::string>{"Horde"});
  clickAt(next, arrows);
  EXPECT_EQ(f.rankingTable, 0);
  clickAt(next, arrows);
  EXPECT_EQ(f.rankingTable, 1);
  // One request for each build: the first showing and then one for each of the three clicks.
  EXPECT_EQ(asked, (std::vector<int>{0, 2, 0, 1}));
}

TEST_F(RankingPages, OneTableHasNoArrowsAndTheTableIsClamped) {
  struct Case {
    std::vector<std::string> tables;
    // The table number is clamped to the list: 7 of two tables becomes 1, -2 becomes 0, and with
    // no tables at all it is 0.
    int table, shown;
  } cases[] = {{{}, 3, 0}, {{"Arcade"}, -2, 0}, {{"Arcade"}, 1, 0}, {{"Arcade", "Survival"}, 7, 1}};
  for (const Case& c : cases) {
    f.rankingTables = c.tables;
    f.rankingTable = c.table;
    f.screenRanking();
    // The clamped number is written back to the field, not just used for drawing.
    EXPECT_EQ(f.rankingTable, c.shown) << c.table;
    EXPECT_EQ(withHelp("The next table").size(), c.tables.size() >= 2 ? 1u : 0u) << c.tables.size();
  }
}

TEST_F(RankingPages, TheBossTilesGiveTheBossIds) {
  std::vector<int> chosen;
  f.setChoice = [&](int boss) { chosen.push_back(boss); };
  f.screenBossMode();
  EXPECT_EQ(f.pageId, Frontend::kBossMode);
  EXPECT_EQ(rootChildAt(0, 16)->id, 66) << "Boss Mode";
  // Tile i is 100 + 2i wide and 80 + i high: the corners and the middle.
  const int x[5] = {16, 624 - 102, 16, 624 - 106, (640 - 108) / 2};
  const int y[5] = {16, 16, 464 - 82, 464 - 83, (480 - 84) / 2};
  for (int i = 0; i < 5; ++i) {
    Widget* tile = rootChildAt(x[i], y[i]);
    ASSERT_NE(tile, nullptr) << i;
    EXPECT_EQ(tile->id, 227 + i);
    // The hover picture is numbered five after the tile's own.
    EXPECT_EQ(tile->hoverId, 232 + i);
    clickAt(x[i] + tile->w / 2, y[i] + tile->h / 2);
    // Builds the page again, so the next tile is looked up and clicked on a fresh one.
    f.screenBossMode();
  }
  // Tile i gives boss i + 2, so the middle tile is 6.
  EXPECT_EQ(chosen, (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST_F(RankingPages, ABossTileAsksThePlayersUnderTheBossTitle) {
  std::vector<int> chosen;
  f.setChoice = [&](int boss) { chosen.push_back(boss); };
  f.canAskPlayers = [] { return true; };
  f.getSeats = [](int& players, int*) { players = 2; };
  f.setSeats = [](int, const int*) {};
  f.screenBossMode();
  // The point (66, 56) lies in the first tile, which covers 16 to 116 across and 16 to 96 down.
  clickAt(16 + 50, 16 + 40);
  EXPECT_EQ(f.pageId, Frontend::kPlayers);
  EXPECT_EQ(f.playersTitle, "Chariot Boss");
  f.playersNo();
  EXPECT_EQ(f.pageId, Frontend::kBossMode);
  // The canvas's centre lies in the middle tile, which starts at (266, 198) and is 108 x 84.
  clickAt(320, 240);
  EXPECT_EQ(f.playersTitle, "All Bosses");
  f.playersYes();
  EXPECT_EQ(chosen, std::vector<int>{6});
}

TEST_F(RankingPages, WithoutTheChoiceCallbackATileDoesNothing) {
  f.screenBossMode();
  clickAt(16 + 50, 16 + 40);
  EXPECT_EQ(f.pageId, Frontend::kBossMode);
  // The flag is up while the widget tree is walked; a click without an action must leave it down
  // too.
  EXPECT_FALSE(f.walking);
}

TEST_F(RankingPages, ABossesBestTimes) {
  std::vector<int> asked;
  f.bossTimeRows = [&](int boss) {
    asked.push_back(boss);
    return std::vector<Row>{{"ANN", "0:41:10", 41100, -1, true},
                            {"BOB", "0:52:00", 52000, -1, true}};
  };
  struct Case {
    // The boss is clamped to 2 to 6; the page is then 30 + boss and the subtitle 67 + boss. So 4
    // gives 34 and 71, while 9 counts as 6 and gives 36 and 73.
    int boss, page, subtitle;
  } cases[] = {{1, 32, 69}, {2, 32, 69}, {4, 34, 71}, {6, 36, 73}, {9, 36, 73}};
  for (const Case& c : cases) {
    f.screenBossTimes(c.boss, -1);
    EXPECT_EQ(f.pageId, c.page) << c.boss;
    EXPECT_EQ(rootChildAt(64, 16)->id, 67) << "High Scores";
    EXPECT_EQ(subtitle()->id, c.subtitle) << c.boss;
    EXPECT_EQ(column(64), padded({"ANN", "BOB"}));
    EXPECT_EQ(column(352), padded({"0:41:10", "0:52:00"}));
  }
  // The callback gets the clamped number: 1 arrives as 2 and 9 as 6.
  EXPECT_EQ(asked, (std::vector<int>{2, 2, 4, 6, 6}));
}

TEST_F(RankingPages, NoTimesShowTenBlankRows) {
  // No callback is set, and asking for row 0 to be lit must do no harm when there are no times.
  f.screenBossTimes(3, 0);
  EXPECT_EQ(column(64), padded({}));
  EXPECT_EQ(rootChildAt(0, 192), nullptr) << "no \"No scores yet\" line";
}

TEST_F(RankingPages, TheBossArrowsCycleThroughTheFiveTables) {
  // The arrows sit at both ends of the Exit strip (64 to 576, y 416 to 480).
  const int previous = 64 + 12, next = 576 - 12, strip = 416 + 12;
  // Starts on the last table, page 36, so the first click already has to go round to 32.
  f.screenBossTimes(6, -1);
  clickAt(next, strip);
  EXPECT_EQ(f.pageId, 32);
  clickAt(previous, strip);
  EXPECT_EQ(f.pageId, 36);
  std::vector<int> forward;
  for (int i = 0; i < 5; ++i) {
    clickAt(next, strip);
    forward.push_back(f.pageId);
  }
  EXPECT_EQ(forward, (std::vector<int>{32, 33, 34, 35, 36}));
  // Between the two arrows the strip is the Exit button.
  clickAt(320, strip);
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

// The share of a row's pixels in the plain and the lit menu colour.
struct Colours {
  int plain = 0, lit = 0;
};
// Counts over whole rows from y0 up to but not including y1. A pixel counts only when its colour
// matches exactly, so blended edges fall in neither group; alpha is ignored.
Colours coloursIn(const std::vector<std::uint8_t>& pic, int y0, int y1) {
  Colours c;
  auto rgb = [&](std::size_t i) {
    return std::uint32_t(pic[i] << 16 | pic[i + 1] << 8 | pic[i + 2]);
  };
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t v = rgb(4 * (std::size_t(y) * 640 + std::size_t(x)));
      c.plain += v == test::kItemRgb;
      c.lit += v == test::kLitRgb;
    }
  return c;
}

TEST_F(RankingPages, TheHighlightedRowStaysLitOnEveryFrame) {
  f.bossTimeRows = [](int) {
    return std::vector<Row>{{"ANN", "0:41:10", 1, -1, true}, {"BOB", "0:52:00", 2, -1, true}};
  };
  // The highlight counts from 0, so 1 lights BOB's row.
  f.screenBossTimes(2, 1);
  std::vector<std::uint8_t> pic(640 * 480 * 4);
  // Several frames, because a highlight used up by the first draw would pass with just one.
  for (int frame = 0; frame < 3; ++frame) {
    // Cleared each time, or lit pixels of the frame before would be counted again.
    std::fill(pic.begin(), pic.end(), 0);
    f.canvas = &pic;
    f.stackReset();
    // drawWalk is called directly here, so the test raises and lowers the flag round it itself.
    f.walking = true;
    f.drawWalk(f.root);
    f.walking = false;
    f.canvas = nullptr;
    // Rows are 26 pixels high from y 96: the first covers 96 to 121 and the second 122 to 147.
    const Colours first = coloursIn(pic, 96, 96 + 26), second = coloursIn(pic, 122, 122 + 26);
    EXPECT_GT(first.plain, 0) << frame;
    EXPECT_EQ(first.lit, 0) << frame;
    EXPECT_EQ(second.plain, 0) << frame;
    EXPECT_GT(second.lit, 0) << frame;
  }
  // -1 and 10 lie on either side of the rows 0 to 9, so neither may light one.
  for (int highlight : {-1, 10}) {
    f.screenBossTimes(2, highlight);
    for (auto& w : f.widgets) EXPECT_NE(w->draw, &Frontend::drawTextLit) << highlight;
  }
}

TEST_F(RankingPages, ALookSwitchBuildsThePagesAgain) {
  struct Case {
    const char* what;
    std::function<void()> build;
    int page;
  } cases[] = {
      {"Boss Mode", [this] { f.screenBossMode(); }, 7},
      {"high scores", [this] { f.screenRanking(); }, 8},
      {"chapters", [this] { f.screenChapters(); }, 9},
      {"a boss's times", [this] { f.screenBossTimes(4, 2); }, 34},
  };
  f.rankingTables = {"Arcade", "Survival"};
  f.rankingTable = 1;
  for (const Case& c : cases) {
    // Puts the first look back, so that setStyle(1) is a real change in every round.
    f.style = 0;
    c.build();
    // Marks the old root: a rebuilt one has an empty text.
    f.root->text = "the old tree";
    f.setStyle(1);
    EXPECT_EQ(f.pageId, c.page) << c.what;
    EXPECT_EQ(f.root->text, "") << c.what;
  }
  EXPECT_EQ(f.rankingTable, 1) << "the table shown survives";
  // The loop ended on the boss's times, asked for with row 2 lit, so these are the widgets of that
  // page's rebuild.
  for (auto& w : f.widgets)
    EXPECT_NE(w->draw, &Frontend::drawTextLit) << "a rebuilt best-times page lights no row";
}

TEST(DrawCBox, AFramedDarkBoxClippedToTheCanvas) {
  struct Case {
    const char* what;
    int x, y, w, h;
  } cases[] = {
      {"inside", 10, 20, 30, 5},
      {"one column", 100, 100, 1, 8},
      {"half off the left", -15, 50, 30, 10},
      {"half off the bottom right", 625, 475, 30, 10},
      {"the whole page", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Frontend f;
    f.root = f.widgetNew();
    f.setRect(f.root, c.x, c.y, c.w, c.h);
    // Fills all four bytes with 0x55, which the box does not use, so a pixel written outside it
    // shows, in its alpha as well.
    std::vector<std::uint8_t> pic(640 * 480 * 4, 0x55);
    f.canvas = &pic;
    f.stackReset();
    f.drawCBox(*f.root);
    // A width or height of 0 stands for the whole canvas, 640 or 480.
    const int w = c.w ? c.w : 640, h = c.h ? c.h : 480;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::uint8_t* p = &pic[4 * (std::size_t(y) * 640 + std::size_t(x))];
        const bool inside = x >= c.x && x < c.x + w && y >= c.y && y < c.y + h;
        // The frame belongs to the whole box, not to its visible part: at x -15 with width 30 the
        // left side is off the canvas, so column 0 is dark inside and only column 14 is frame. A
        // box one column wide is all frame.
        const bool edge = x == c.x || x == c.x + w - 1 || y == c.y || y == c.y + h - 1;
        const int expected = !inside ? 0x55 : edge ? 0x90 : 0x0C;
        // ASSERT stops at the first wrong pixel; otherwise one shifted box could report many
        // thousands.
        ASSERT_EQ(p[0], expected) << c.what << " at " << x << "," << y;
        ASSERT_EQ(p[2], expected) << c.what << " at " << x << "," << y;
        ASSERT_EQ(p[3], inside ? 255 : 0x55) << c.what << " at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace vesk::game
