// The typing HUD's status line, live line and chapter results panel: their
// texts, when they show, where, and in which colours, read back from the
// GL framebuffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/typing/typing_hud.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "tests/game/typing/typing_hud_fixture.h"
#include "tests/lang/language_fixture.h"
#include "tests/support/gl_target.h"

namespace vesk::game {
namespace {

using port::A;

TypingStats tally() {
  TypingStats s;
  s.letters = 300;
  s.misses = 12;
  s.words = 61;
  s.maxCombo = 17;
  s.typingMs = 60000;
  s.gradeS = 3;
  s.gradeA = 9;
  s.gradeB = 20;
  s.gradeC = 15;
  s.gradeD = 10;
  s.gradeF = 4;
  return s;
}

TEST(TypingHudResults, TheFourLinesOfAChapter) {
  Typing t;
  TypingStats s = tally();
  const char grade = t.grade(s);
  std::vector<std::string> lines = TypingHud::resultsLines(t, s);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string("TYPING RESULTS   GRADE ") + grade);
  EXPECT_EQ(lines[1], "Letters 300  Misses 12  Accuracy 96.2%  WPM 60.0");
  EXPECT_EQ(lines[2], "Words 61  Best combo 17") << "no fastest word yet";
  EXPECT_EQ(lines[3], "Kills  S 3  A 9  B 20  C 15  D 10  F 4");
  s.fastestMs = 1234;
  s.fastestWord = "abcdefghijklmnopqrstuvwxyz";
  lines = TypingHud::resultsLines(t, s);
  EXPECT_EQ(lines[2], "Words 61  Best combo 17  Fastest 1.23 s (abcdefghijklmnopqrstuvwx)") << "24 bytes of the word";
  s = TypingStats{};
  lines = TypingHud::resultsLines(t, s);
  EXPECT_EQ(lines[1], "Letters 0  Misses 0  Accuracy 100.0%  WPM 0.0");
}

TEST(TypingHudResults, ThePanelScaleIsTheLargestThatFits) {
  const std::vector<std::string> sixty = {std::string(60, 'x'), "a", "b", "c"};
  EXPECT_EQ(TypingHud::resultsScale(sixty, 1920, 1080), 3) << "4 fails on the height: 192 > 162";
  EXPECT_EQ(TypingHud::resultsScale(sixty, 1000, 4000), 1) << "2 fails on the width: 964 > 940";
  EXPECT_EQ(TypingHud::resultsScale(sixty, 100, 100), 1) << "at least 1";
}

// A window of 300 x 200 (scale 2): the status line's corner at (9, 26).
class TypingHudStatus : public test::TypingHudGl {
 protected:
  int W = 300, H = 200;
  test::TypingHudBoard board;
  Typing typing;
  TypingHud hud;

  void SetUp() override {
    TypingHudGl::SetUp();
    auto& mem = board.mem;
    // The arcade game in its play state.
    mem.set16(A::kMode, 4);
    mem.set16(A::kSubMode, 2);
    mem.set8(A::kLetterboxTarget, 2);
    mem.set32(A::kShotsLive, 1);
    mem.set32(A::kSeats, 5);
    ASSERT_TRUE(typing.inPlay(board.rt));
  }
  void TearDown() override {
    hud.shutdown();
    TypingHud::liveLine = false;
    TypingHudGl::TearDown();
  }
  // One HUD frame over a cleared picture, grey level `grey`.
  std::vector<std::uint8_t> frame(int grey = 0) {
    test::GlTarget target(W, H);
    target.clear(grey, grey, grey);
    hud.draw(board.rt, typing, W, H,
             [this](float x, float y) {
               Typing::Point p;
               GameView::fromArcade(x, y, W, H, p.x, p.y);
               return p;
             },
             1);
    return target.rgba();
  }
  // The first row and column where the colour shows; -1 when it does not.
  void corner(const std::vector<std::uint8_t>& pic, test::Pixel colour, int& x0, int& y0) const {
    x0 = y0 = -1;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (test::pixelAt(pic, W, x, y) == colour) {
          if (y0 < 0) y0 = y;
          if (x0 < 0 || x < x0) x0 = x;
        }
  }
};

constexpr test::Pixel kGold{255, 214, 70, 255}, kBlue{120, 200, 255, 255}, kWhite{235, 235, 235, 255};

TEST_F(TypingHudStatus, TheStreakShowsInGoldCappedAndTwoDigitsWide) {
  const std::pair<std::uint32_t, const char*> cases[] = {{7, "PERFECT 07|2"}, {1234, "PERFECT 999|2"}, {0, "PERFECT 00|2"}};
  for (const auto& [combo, key] : cases) {
    typing.combo = combo;
    const auto pic = frame();
    EXPECT_EQ(hud.statusKey, key);
    int x = 0, y = 0;
    corner(pic, kGold, x, y);
    // The glyphs' lit top row and left column, one scaled pixel inside.
    EXPECT_EQ(x, 9 + 2) << key;
    EXPECT_EQ(y, 26 + 2) << key;
  }
  EXPECT_TRUE(hud.liveKey.empty()) << "the live line is off";
}

TEST_F(TypingHudStatus, AWrongKeyShowsTheMissLineInBlueForThirtyFrames) {
  typing.combo = 0;
  typing.missFrame = 500;
  for (const auto& [frameNo, key] : std::vector<std::pair<std::uint64_t, std::string>>{
           {500, "MISS!!|2"}, {529, "MISS!!|2"}, {530, "PERFECT 00|2"}}) {
    board.rt.frameNumber = frameNo;
    const auto pic = frame();
    EXPECT_EQ(hud.statusKey, key) << frameNo;
    int x = 0, y = 0;
    corner(pic, kBlue, x, y);
    EXPECT_EQ(y >= 0, frameNo < 530) << frameNo;
  }
}

TEST_F(TypingHudStatus, TheLiveLineSitsUnderTheStatusLineAtTheSmallerScale) {
  TypingHud::liveLine = true;
  frame();
  EXPECT_EQ(hud.liveKey, "WPM 0  Accuracy 100%|1") << "nothing typed yet";
  typing.stats = tally();
  typing.stats.misses = 100;  // 75 %
  const auto pic = frame();
  EXPECT_EQ(hud.liveKey, "WPM 60  Accuracy 75%|1");
  int x = 0, y = 0;
  corner(pic, kWhite, x, y);
  EXPECT_EQ(x, 9 + 1);
  EXPECT_EQ(y, 26 + 22 + 1) << "11 x scale under the status line's top";
}

TEST_F(TypingHudStatus, NoStatusOutsidePlayAndTheResultsDuringTheChapterClear) {
  board.mem.set32(A::kSeats, 4);  // not playing
  auto pic = frame();
  EXPECT_TRUE(hud.statusKey.empty());
  board.mem.set32(A::kSeats, 5);
  board.rt.clearState.active = 1;
  pic = frame();
  EXPECT_TRUE(hud.statusKey.empty()) << "never during the chapter-clear screen";
  EXPECT_TRUE(hud.resultsKey.empty()) << "no tally yet";
  typing.chapters.push_back(tally());
  typing.chapterOver = true;
  W = 800;  // wide enough for the panel at scale 1
  pic = frame();
  const auto lines = TypingHud::resultsLines(typing, typing.chapters.back());
  ASSERT_FALSE(hud.resultsKey.empty());
  EXPECT_EQ(hud.resultsKey.substr(0, 2), "1|") << "200 pixels high: scale 1 even though it does not fit";
  EXPECT_EQ(hud.resultsKey.substr(2), lines[0] + lines[1] + lines[2] + lines[3]);
  // The panel centred at the top, 1.6 pixels down; the heading in gold, the
  // other lines in white under it.
  std::size_t longest = 0;
  for (const auto& l : lines) longest = std::max(longest, l.size());
  const int panelW = int(8 * longest + 2);
  EXPECT_EQ(hud.results.width, panelW);
  EXPECT_EQ(hud.results.height, 4 * 10 + 3 * 2);
  int gx = 0, gy = 0, wx = 0, wy = 0;
  corner(pic, kGold, gx, gy);
  corner(pic, kWhite, wx, wy);
  EXPECT_EQ(gy, 2 + 1);
  EXPECT_EQ(wy, 2 + 12 + 1);
  EXPECT_EQ(wx, (W - panelW) / 2 + 1);
  // Play goes on: the panel goes.
  typing.chapterOver = false;
  board.rt.clearState.active = 0;
  pic = frame();
  corner(pic, kWhite, wx, wy);
  EXPECT_EQ(wy, -1);
}

// Translated texts that need more than ASCII go to the overlay's own text
// drawing: the live line as one line, the panel as four, anchored 6 pixels
// from the top.
TEST_F(TypingHudStatus, TextsBeyondAsciiGoToTheOverlaysOwnTextDrawing) {
  test::LangRoot root;
  lang::setDataDirs({root.root()});
  root.lang("de", "TYPING RESULTS = TIPPERGEBNISSE \xC3\x9C\nAccuracy = Genauigkeit \xC3\xBC\n");
  std::string error;
  ASSERT_TRUE(lang::set("de", &error)) << error;
  TypingHud::liveLine = true;
  frame();
  EXPECT_EQ(hud.live.lines, std::vector<std::string>{"WPM 0  Genauigkeit \xC3\xBC 100%"});
  EXPECT_FALSE(hud.live.translate) << "the line comes translated";
  board.rt.clearState.active = 1;
  typing.chapters.push_back(tally());
  typing.chapterOver = true;
  const auto pic = frame(100);
  const auto lines = TypingHud::resultsLines(typing, typing.chapters.back());
  lang::set("en");
  lang::setDataDirs({});
  EXPECT_EQ(lines[0].substr(0, 17), "TIPPERGEBNISSE \xC3\x9C");
  EXPECT_EQ(hud.results.lines, lines);
  EXPECT_TRUE(hud.resultsKey.empty()) << "the key is kept for pictures of the game font";
  EXPECT_EQ(hud.results.backAlpha, 190);
  EXPECT_EQ(test::pixelAt(pic, W, W / 2, 5), (test::Pixel{100, 100, 100, 255}));
  EXPECT_LT(test::pixelAt(pic, W, W / 2, 6).r, 100) << "the panel's dark back from 6 pixels down";
}

}  // namespace
}  // namespace vesk::game
