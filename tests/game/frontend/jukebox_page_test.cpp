// The Jukebox page's logic on plain records and canvases: signatures and
// the refresh's choice, paging, fitting, the bar and the places of both looks.
#include "game/frontend/jukebox_page.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vesk::game {
namespace {

// Checks the Jukebox page's free functions and small types with exact values, without a front end.
// Signatures join a record's values into text, and the refresh compares them with those stored at
// the last build to choose between nothing, a change in place and a new build. The other tests
// cover paging, row texts, fitting, seek codes, drawn pixels and the rectangles of both looks.
// Several of them start from the record made here, with row 3 both chosen and playing and the bar
// at 250, and alter it.
JukeboxText playingRecord() {
  JukeboxText t;
  t.categories = {"Music", "Effects", "Voices"};
  t.rows.assign(25, {"Track", "0xA01001"});
  t.cursor = 3;
  t.playing = 3;
  t.source = "Arcade";
  t.now = "Playing: Track";
  t.time = "0:10 / 2:00";
  t.mode = "Loop all";
  t.progress = 250;
  return t;
}

TEST(JukeboxSignatures, TheFullAndFixedTextsOfARecord) {
  const JukeboxText empty;
  EXPECT_EQ(jukeboxSigOf(empty), "|||||0|0|-1|0|0|100|100");
  EXPECT_EQ(jukeboxFixedSig(empty, false), "||||nobar|notime|0|-1|0|0|100|100");
  EXPECT_EQ(jukeboxFixedSig(empty, true), "||||nobar|notime|0|-1|0|0|100|100|info");

  JukeboxText t = playingRecord();
  t.detail = "Sound command";
  t.cursor = 13;
  t.category = 1;
  t.musicVolume = 75;
  t.effectsVolume = 5;
  // The full text holds now, time, detail, mode, source, progress / 4, cursor, playing row,
  // category, row count and volumes. The fixed text reduces what can change in place: time and
  // progress to whether they are there, the cursor to its page, 13 / 10 = 1.
  EXPECT_EQ(jukeboxSigOf(t), "Playing: Track|0:10 / 2:00|Sound command|Loop all|Arcade|62|13|3|1|25|75|5");
  EXPECT_EQ(jukeboxFixedSig(t, false), "Playing: Track|Sound command|Loop all|Arcade|bar|time|1|3|1|25|75|5");
  // The division truncates toward zero, so -1 and 3 both give 0. The cursor's 13 in the search
  // ties the match to the progress part.
  for (auto [progress, part] : {std::pair{-1, "0"}, {3, "0"}, {4, "1"}, {1000, "250"}}) {
    t.progress = progress;
    EXPECT_NE(jukeboxSigOf(t).find(std::string("|") + part + "|13|"), std::string::npos) << progress;
  }
}

TEST(JukeboxRefreshTest, NothingInPlaceOrABuildByWhatChanged) {
  using R = JukeboxRefresh;
  struct Case {
    const char* what;
    std::function<void(JukeboxText&)> change;
    bool remake;
    R expected;
  } cases[] = {
      {"the same record", [](JukeboxText&) {}, true, R::kNothing},
      {"a second later", [](JukeboxText& t) { t.time = "0:11 / 2:00"; }, true, R::kInPlace},
      {"the bar moves", [](JukeboxText& t) { t.progress = 300; }, true, R::kInPlace},
      {"row 3 to 4", [](JukeboxText& t) { t.cursor = 4; }, true, R::kInPlace},
      {"row 3 to 10, the next page", [](JukeboxText& t) { t.cursor = 10; }, true, R::kRebuild},
      {"another playing row", [](JukeboxText& t) { t.playing = 4; }, true, R::kRebuild},
      {"the bar appears", [](JukeboxText& t) { t.progress = -1; }, true, R::kRebuild},
      {"the time goes", [](JukeboxText& t) { t.time.clear(); }, true, R::kRebuild},
      {"a volume", [](JukeboxText& t) { t.effectsVolume = 95; }, true, R::kRebuild},
      {"classic 250 to 251", [](JukeboxText& t) { t.progress = 251; }, false, R::kNothing},
      {"classic 250 to 252", [](JukeboxText& t) { t.progress = 252; }, false, R::kRebuild},
      {"classic, a second later", [](JukeboxText& t) { t.time = "0:11 / 2:00"; }, false, R::kRebuild},
  };
  for (const Case& c : cases) {
    JukeboxText t = playingRecord();
    JukeboxSigs sigs;
    // Stored before the change, so the refresh compares the altered record with what the last
    // build showed. The remake page rebuilds when the fixed text differs, the classic page when
    // the full text does.
    sigs.built(t, false, c.remake);
    c.change(t);
    EXPECT_EQ(sigs.refresh(t, c.remake, false), c.expected) << c.what;
    // After these two answers the stored text matches the record, so asking again finds nothing.
    // For a build it is built() that stores the new texts.
    if (c.expected != R::kRebuild) {
      EXPECT_EQ(sigs.sig, jukeboxSigOf(t)) << c.what << ": the page shows the record now";
      EXPECT_EQ(sigs.refresh(t, c.remake, false), R::kNothing) << c.what;
    }
  }
}

TEST(JukeboxRefreshTest, FromNoBarToABarAndAfterSwitchingLooksEveryChangeBuilds) {
  JukeboxText t = playingRecord();
  t.progress = -1;
  JukeboxSigs sigs;
  sigs.built(t, false, true);
  t.progress = 0;
  // The full text cannot tell -1 from 0, but the remake page's fixed text can and asks for a
  // build. That answer repeats until built() stores the new state.
  EXPECT_EQ(sigs.refresh(t, false, false), JukeboxRefresh::kNothing) << "-1 and 0 are the same quarter";
  EXPECT_EQ(sigs.refresh(t, true, false), JukeboxRefresh::kRebuild) << "on the remake page nobar becomes bar";
  EXPECT_EQ(sigs.refresh(t, true, true), JukeboxRefresh::kRebuild) << "whichever way Info stands";
  t.time = "0:00 / 2:00";
  EXPECT_EQ(sigs.refresh(t, true, false), JukeboxRefresh::kRebuild) << "nobar becomes bar";
  sigs.built(t, false, true);
  EXPECT_EQ(sigs.refresh(t, true, true), JukeboxRefresh::kNothing) << "Info alone shows in the next build";
  t.time = "0:01 / 2:00";
  EXPECT_EQ(sigs.refresh(t, true, true), JukeboxRefresh::kRebuild) << "the Info switch is fixed";

  sigs.built(t, false, false);  // the classic page
  t.time = "0:02 / 2:00";
  EXPECT_EQ(sigs.refresh(t, false, false), JukeboxRefresh::kRebuild);
}

TEST(JukeboxRows, ValuesPagingAndMarks) {
  JukeboxText t = playingRecord();
  t.cursor = 2;
  // Chosen counts 1 and playing 2, so with the cursor on row 2 and row 3 playing the rows give 0,
  // 1 and 2; a row that is both gives 3.
  EXPECT_EQ((std::array{jukeboxRowValue(1, t), jukeboxRowValue(2, t), jukeboxRowValue(3, t)}), (std::array{0, 1, 2}));
  t.cursor = 3;
  EXPECT_EQ(jukeboxRowValue(3, t), 3);

  // No rows still make one page. Cursor 40 is held at the last page; -5 / 10 truncates to 0 by
  // itself, but -15 / 10 is -1 and needs the lower limit.
  struct Case {
    int rows, cursor, page, pages, first, end;
    const char* counter;
  } cases[] = {
      {0, 0, 0, 1, 0, 0, "1 / 1"},     {10, 9, 0, 1, 0, 10, "1 / 1"},  {11, 10, 1, 2, 10, 11, "2 / 2"},
      {11, 40, 1, 2, 10, 11, "2 / 2"}, {25, -5, 0, 3, 0, 10, "1 / 3"}, {25, -15, 0, 3, 0, 10, "1 / 3"},
      {25, 13, 1, 3, 10, 20, "2 / 3"},
  };
  for (const Case& c : cases) {
    const JukeboxPaging p = jukeboxPaging(c.rows, c.cursor);
    EXPECT_EQ((std::array{p.page, p.pages, p.first, p.end}), (std::array{c.page, c.pages, c.first, c.end}))
        << c.rows << " rows, cursor " << c.cursor;
    EXPECT_EQ(p.counter(), c.counter);
  }

  EXPECT_EQ(jukeboxRowText("Boss", true, false, true), "> Boss");
  EXPECT_EQ(jukeboxRowText("Boss", false, false, true), "  Boss");
  EXPECT_EQ(jukeboxRowText("Boss", true, true, true), "Boss <");
  EXPECT_EQ(jukeboxRowText("Boss", false, true, true), "Boss  ");
  EXPECT_EQ(jukeboxRowText("Boss", false, true, false), "Boss") << "the remake look adds nothing";
  EXPECT_EQ(classicJukeboxRow(2, true), (PageRect{170, 134, 430, 22}));
  EXPECT_EQ(classicJukeboxRow(0, false), (PageRect{40, 90, 430, 22}));
  EXPECT_EQ(classicJukeboxLabel(1, false), (PageRect{470, 112, 130, 22}));
  EXPECT_EQ(classicJukeboxLabel(1, true), (PageRect{40, 112, 130, 22}));

  // The tabs stand 40 apart and are centred together: 50 + 60 + 70 + 80 = 260, and (640 - 260) / 2
  // = 190. Right to left the last tab takes 190, but the result stays in tab order.
  EXPECT_EQ(classicJukeboxTabs({50, 60, 70}, 640, false), (std::vector{190, 280, 380}));
  EXPECT_EQ(classicJukeboxTabs({50, 60, 70}, 640, true), (std::vector{400, 300, 190}));
  EXPECT_TRUE(classicJukeboxTabs({}, 640, false).empty());
}

// Ten units a character (not a byte), two a space.
int unitsOf(std::string_view text) {
  int units = 0;
  for (unsigned char c : text)
    if (c < 0x80 || c > 0xBF) units += c == ' ' ? 2 : 10;
  return units;
}

TEST(JukeboxFit, WholeCharactersGoAndNoSpaceIsLeftBeforeTheMark) {
  // The mark takes 20 units. In 95, "Chapter  .." would need 94, but its spaces go and 90 remain.
  // The mark itself is not cut: "abc" in 10 gives the dots although they are wider.
  struct Case {
    const char* text;
    int width;
    const char* fitted;
  } cases[] = {
      {"", 0, ""},
      {"Chapter  Two", 104, "Chapter  Two"},
      {"Chapter  Two", 95, "Chapter.."},  // "Chapter  .." would fit
      {"D\xC3\xA9j\xC3\xA0 vu", 50, "D\xC3\xA9j.."},
      {"D\xC3\xA9j\xC3\xA0 vu", 60, "D\xC3\xA9j\xC3\xA0.."},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\xAD\x8C", 40, "\xE6\x97\xA5\xE6\x9C\xAC.."},
      {"abc", 10, ".."},
  };
  for (const Case& c : cases) EXPECT_EQ(jukeboxFit(c.text, c.width, unitsOf), c.fitted) << c.text << " in " << c.width;
}

TEST(JukeboxBar, ASeekCodeFromTheClickedColumn) {
  // The code is 10000 plus (x - 40) * 1000 / width, held between 0 and 1000: column 479 gives
  // 439000 / 440 = 997, and 30, left of the bar, gives 0. A width of 0 gives 10000 instead of a
  // division.
  struct Case {
    int x, width, code;
  } cases[] = {{40, 440, 10000},  {479, 440, 10997}, {260, 440, 10500}, {30, 440, 10000},
               {600, 440, 11000}, {41, 1, 11000},    {40, 0, 10000}};
  for (const Case& c : cases) EXPECT_EQ(jukeboxSeekCode(c.x, 40, c.width), c.code) << c.x << " on " << c.width;
}

// An RGBA canvas of one colour.
struct Canvas {
  int width;
  std::vector<std::uint8_t> pixels;
  explicit Canvas(int width) : width(width), pixels(static_cast<std::size_t>(width) * 480 * 4) {
    for (std::size_t i = 0; i < pixels.size(); i += 4)
      std::copy_n(std::array<std::uint8_t, 4>{99, 60, 33, 7}.begin(), 4, &pixels[i]);
  }
  std::array<int, 4> at(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

constexpr std::array kFrame{150, 24, 24, 255}, kFill{205, 22, 22, 255}, kEmpty{30, 6, 6, 255},
    kUntouched{99, 60, 33, 7};

TEST(JukeboxBar, TheBarFillsByItsValueUnderItsFrame) {
  const PageRect bar{40, 354, 440, 12};
  // The fill is (value, at most 1000) x 440 / 1000 columns from the bar's
  // left edge: its last column and the first empty one in a row inside.
  struct Case {
    int value, lastFill, firstEmpty;
  } cases[] = {{1000, 478, -1}, {500, 259, 260}, {1500, 478, -1}, {0, -1, 41}};
  // The frame covers the outermost columns, so the fill of a full bar shows up to 478 and not 479.
  // 1500 counts as 1000, and at 0 even column 41, the first inside the frame, is empty.
  for (auto [value, lastFill, firstEmpty] : cases) {
    Canvas c(640);
    drawJukeboxBar(c.pixels, c.width, bar, value);
    if (lastFill >= 0) {
      EXPECT_EQ(c.at(41, 360), kFill) << value;
      EXPECT_EQ(c.at(lastFill, 360), kFill) << value;
    }
    if (firstEmpty >= 0) {
      EXPECT_EQ(c.at(firstEmpty, 360), kEmpty) << value;
      EXPECT_EQ(c.at(478, 360), kEmpty) << value;
    }
    for (auto [x, y] : {std::pair{40, 360}, {479, 360}, {100, 354}, {100, 365}})
      EXPECT_EQ(c.at(x, y), kFrame) << value << " at " << x << ", " << y;
    EXPECT_EQ(c.at(39, 360), kUntouched);
    EXPECT_EQ(c.at(480, 360), kUntouched);
    EXPECT_EQ(c.at(100, 366), kUntouched);
  }
}

TEST(JukeboxBar, ThePanelDarkensAndFramesAndEveryRectangleIsClipped) {
  Canvas c(640);
  // -1 draws the panel instead of a bar: inside, the colours fall to a third (99, 60, 33 become
  // 33, 20, 11) and alpha becomes 255. Its last row is 322 + 62 - 1 = 383.
  drawJukeboxBar(c.pixels, c.width, {32, 322, 576, 62}, -1);
  EXPECT_EQ(c.at(32, 330), (std::array{110, 30, 30, 255}));
  EXPECT_EQ(c.at(300, 383), (std::array{110, 30, 30, 255}));
  EXPECT_EQ(c.at(300, 350), (std::array{33, 20, 11, 255}));
  EXPECT_EQ(c.at(300, 384), kUntouched);

  Canvas edge(640);
  // Clipping must not pull the frame in to the canvas edge. This bar's right and bottom lines
  // belong at 699 and 489, so the corner pixel is fill; the next bar starts at negative places, so
  // (0, 0) lies inside its frame.
  drawJukeboxBar(edge.pixels, edge.width, {600, 470, 100, 20}, 1000);
  drawJukeboxBar(edge.pixels, edge.width, {-10, -5, 30, 20}, 0);
  EXPECT_EQ(edge.at(639, 479), kFill) << "the frame is the unclipped rectangle's";
  EXPECT_EQ(edge.at(600, 479), kFrame);
  EXPECT_EQ(edge.at(639, 470), kFrame);
  EXPECT_EQ(edge.at(0, 0), kEmpty);
  EXPECT_EQ(edge.at(19, 0), kFrame);
  EXPECT_EQ(edge.at(5, 14), kFrame);
  EXPECT_EQ(edge.at(20, 0), kUntouched);
}

TEST(RemakeJukeboxLayout, ThePagesPlacesFromTheCanvasWidth) {
  struct Case {
    int width;
    std::array<int, 4> pilr;  // P, I, L, R
  } cases[] = {{640, {640, 600, 20, 620}}, {1200, {760, 720, 240, 960}}, {700, {700, 660, 20, 680}}};
  // The page is at most 760 wide and its inner part 40 less, centred: (1200 - 720) / 2 = 240.
  for (const Case& c : cases) {
    const RemakeJukeboxLayout l = remakeJukeboxLayout(c.width, 3, 0, false, false, 60);
    EXPECT_EQ((std::array{l.pageWidth, l.innerWidth, l.left, l.right}), c.pilr) << c.width;
    EXPECT_EQ(l.row(9), (PageRect{l.left + 40, 266, l.pageWidth - 120, 19}));
  }

  const RemakeJukeboxLayout three = remakeJukeboxLayout(1200, 3, 1, false, false, 60);
  // Three tabs of 170 take 510, so the first starts at (1200 - 510) / 2 = 345. The raised tab
  // starts 6 higher and is 6 taller, so all three end at 78.
  EXPECT_EQ(three.tabs, (std::vector<PageRect>{{345, 42, 170, 36}, {515, 36, 170, 42}, {685, 42, 170, 36}}))
      << "centred on the canvas; the current one raised";
  EXPECT_TRUE(three.pageKeys);
  const RemakeJukeboxLayout mirrored = remakeJukeboxLayout(1200, 3, 0, true, false, 60);
  EXPECT_EQ(mirrored.tabs[0].x, 685);
  EXPECT_EQ(mirrored.tabs[2].x, 345);
  // Eight tabs of 170 would not fit, so they share the inner 600 at 75 each.
  const RemakeJukeboxLayout eight = remakeJukeboxLayout(640, 8, 0, false, false, 60);
  EXPECT_EQ(eight.tabs[1], (PageRect{95, 42, 75, 36}));
  EXPECT_FALSE(remakeJukeboxLayout(640, 1, 0, false, false, 60).pageKeys);
  EXPECT_EQ(remakeJukeboxLayout(640, 1, 0, false, false, 60).tabs[0].w, 170);

  // The button is the text plus 30, cut to a whole number and at least 120: 100.7 gives 130, while
  // 89.9 gives 119.9 and so 120. Its right edge stays at 620.
  for (auto [text, button] : {std::pair{60.0f, 120}, {100.0f, 130}, {89.9f, 120}, {100.7f, 130}}) {
    const PageRect sound = remakeJukeboxLayout(640, 3, 0, false, false, text).sound;
    EXPECT_EQ(sound, (PageRect{620 - button, 8, button, 22})) << text;
  }
}

TEST(RemakeJukeboxLayout, TheButtonRowsFollowTheInfoSwitch) {
  // Info makes the box 12 taller, 60 instead of 48, and both button rows move down by the same 12,
  // while rowFit shrinks by 80.
  for (auto [info, buttons, volumes, fit] : {std::tuple{true, 383, 411, 428}, {false, 371, 399, 508}}) {
    const RemakeJukeboxLayout l = remakeJukeboxLayout(640, 3, 0, false, info, 60);
    const int L = l.left;
    EXPECT_EQ(l.rowFit, fit);
    // Buttons of 93 stand 8 apart, so Info, the sixth in the row, starts at 5 * 101 = 505.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(l.transport[k], (PageRect{L + 101 * k, buttons, 93, 22})) << k;
    EXPECT_EQ(l.info, (PageRect{L + 505, buttons, 93, 22}));
    EXPECT_EQ(l.music[0], (PageRect{L + 61, volumes, 26, 22}));
    EXPECT_EQ(l.music[1], (PageRect{L + 87, volumes + 5, 118, 13}));
    EXPECT_EQ(l.music[2], (PageRect{L + 205, volumes, 26, 22}));
    EXPECT_EQ(l.effects[0].x, L + 247);
    EXPECT_EQ(l.exit, (PageRect{L + 429, volumes, 110, 22}));
    EXPECT_EQ(l.box, (PageRect{L, 316, 600, info ? 60 : 48}));
    EXPECT_EQ(l.paper, (PageRect{L, 0, 600, volumes + 22}));
    EXPECT_EQ(l.footer, volumes + 28);
  }
}

}  // namespace
}  // namespace vesk::game
