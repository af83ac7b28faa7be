// The texts of the board's 2D layer on a synthetic board: strings drawn with
// the font and erased, cut-scene lines recorded as subtitles, the printf's
// formatting and its cursor, and the HUD hooks that move, hide and blink
// parts of layer 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "port/layout.h"
#include "tests/support/board2d.h"

namespace {

using vesk::port::A;
using vesk::test::kLayer0;
using U = std::uint32_t;

constexpr U kMessages = 0xCB300;
constexpr U kFormat = 0x94CB0;
constexpr U kStrings = 0x190000;

struct TextTest : ::testing::Test, vesk::test::Board2d {
  TextTest() {
    // Every letter's glyph is a 1 x 2 sprite (600 + code) in the text bank.
    for (U c = 'A'; c <= 'Z'; ++c) {
      mem.set32(0x9C250 + 4 * c, 600 + c);
      sprite(600 + c, 1, 2, {}, 46);
    }
  }
  U text(U at, const std::string& s) {
    for (std::size_t i = 0; i <= s.size(); ++i) mem.set8(at + static_cast<U>(i), i < s.size() ? s[i] : 0);
    return at;
  }
  // The characters printed in a row from a column.
  std::string printed(int x, int y, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(cellAt(kLayer0, x + i, y) & 0xFF));
    return s;
  }
  void print(const std::string& format, int value, int x = 0, int y = 10) {
    text(kFormat, format);
    rt.text_cursor(x, y);
    rt.text_printf(kFormat, value);
  }
};

TEST_F(TextTest, ACutSceneLineIsASubtitleUntilAnotherTextTakesItsPlace) {
  const U line2 = text(kMessages + 5 * 96 + 49, "HELLO");
  rt.frameNumber = 100;
  rt.tile_text_draw(4, 40, line2);
  ASSERT_EQ(rt.subtitleLines.count({4, 40}), 1u);
  EXPECT_EQ(rt.subtitleLines.at({4, 40}), (std::pair<int, std::uint64_t>{11, 100})) << "message 5, line 2";
  EXPECT_EQ(rt.cellTexts.at({4, 40}), "HELLO");
  EXPECT_EQ(cellAt(kLayer0, 4, 40), static_cast<std::uint16_t>(1 + 384 - 0x8000)) << "the glyph's code in the bank";
  EXPECT_EQ(rt.textMask[41 * 64 + 8], 1) << "two rows under each character";

  rt.tile_text_draw(4, 40, text(kStrings, "BYE"));
  EXPECT_EQ(rt.subtitleLines.count({4, 40}), 0u);
  EXPECT_EQ(rt.cellTexts.at({4, 40}), "BYE");
  // A text that is not at the start of a line of the table is no subtitle.
  rt.tile_text_draw(4, 30, kMessages + 5 * 96 + 50);
  EXPECT_EQ(rt.subtitleLines.count({4, 30}), 0u);
}

TEST_F(TextTest, ErasingATextClearsItsCellsMarksAndRecords) {
  const U line1 = text(kMessages + 2 * 96 + 1, "AB");
  rt.tile_text_draw(10, 5, line1);
  rt.voice_message_frame_sub(10, 5, line1);
  EXPECT_TRUE(rt.cellTexts.empty());
  EXPECT_TRUE(rt.subtitleLines.empty());
  EXPECT_EQ(cellAt(kLayer0, 10, 5), 0);
  EXPECT_EQ(cellAt(kLayer0, 11, 6), 0);
  EXPECT_EQ(rt.textMask[6 * 64 + 11], 0);
}

TEST_F(TextTest, StringsStopAtAnUnmappedPageOrAfter256Characters) {
  const U end = 0x200000;  // the program region's end
  for (U a = end - 3; a < end; ++a) mem.set8(a, 'Q');
  rt.tile_text_draw(0, 0, end - 3);
  EXPECT_EQ(rt.cellTexts.at({0, 0}), "QQQ");
  for (U a = kStrings; a < kStrings + 300; ++a) mem.set8(a, 'W');
  rt.tile_text_draw(0, 2, kStrings);
  EXPECT_EQ(rt.cellTexts.at({0, 2}).size(), 256u);
}

TEST_F(TextTest, NothingIsDrawnDuringTheBossModeLeadIn) {
  static_cast<vesk::port::Game<vesk::port::A>&>(rt).bossMode = 2;
  rt.bossNextOn = 1;
  rt.tile_text_draw(3, 3, text(kMessages + 1, "HELLO"));
  EXPECT_TRUE(rt.cellTexts.empty());
  EXPECT_TRUE(rt.subtitleLines.empty());
  EXPECT_EQ(rt.textMask[3 * 64 + 3], 0);
  EXPECT_EQ(cellAt(kLayer0, 3, 3), 0);
}

// Subtitle tracing is switched once a process: the checks run in a fresh
// copy of the test program, and the trace's line is matched on its standard
// error.
TEST(TextDeathTest, AClearedSubtitleReportsHowLongItWasShown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    setenv("VESK_TRACE_SUBS", "1", 1);
    vesk::test::Board2d b;
    const U line = kMessages + 5 * 96 + 49;
    b.mem.set8(line, 'H');
    b.rt.frameNumber = 100;
    b.rt.tile_text_draw(4, 40, line);
    b.rt.frameNumber = 250;
    b.rt.voice_message_frame_sub(4, 40, line);
    std::exit(0);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "subs: frame 250 clear 5\\.2 \\(shown 150 frames\\)");
}

TEST_F(TextTest, ThePrintfFormatsItsNumbers) {
  struct Case {
    const char* format;
    int value;
    const char* want;
    bool asGlibc;  // whether snprintf gives the same
  } cases[] = {
      {"%05d", -42, "-0042", true},
      {"%5d", 42, "   42", true},
      // The fill goes after the sign here, where C puts it before.
      {"%5d", -42, "-  42", false},
      {"%d", -2147483647 - 1, "-2147483648", true},
      {"%x", 5, "x", false},  // an unknown conversion prints its letter
      {"P%3dQ", 7, "P  7Q", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    rt.tilemap_clear_rect(kLayer0, 0, 10, 62, 1);
    print(c.format, c.value);
    const std::string got = printed(0, 10, static_cast<int>(std::string(c.want).size()));
    EXPECT_EQ(got, c.want);
    char glibc[32];
    std::snprintf(glibc, sizeof glibc, c.format, c.value);
    EXPECT_EQ(got == glibc, c.asGlibc) << "glibc prints " << glibc;
  }
  // Printed cells carry the attribute and the priority bit.
  mem.set32(A::kTextAttribute, 0x1000);
  print("Z", 0);
  EXPECT_EQ(cellAt(kLayer0, 0, 10), 'Z' | 0x1000 | 0x8000);
  // Only the game's two formats are printed.
  rt.tilemap_clear_rect(kLayer0, 0, 10, 62, 1);
  text(0x94000, "HI");
  rt.text_printf(0x94000, 0);
  EXPECT_EQ(cellAt(kLayer0, 0, 10), 0);
}

TEST_F(TextTest, TheCursorStopsAtColumn62AndTabsToEightColumns) {
  print("ABCD", 0, 61);
  EXPECT_EQ(printed(61, 10, 2), "AD") << "every character past 62 overwrites it";
  EXPECT_EQ(cellAt(kLayer0, 63, 10), 0);
  struct Case {
    int from;
    U column, row;
  } tabs[] = {{53, 56, 10}, {55, 56, 10}, {56, 0, 11}, {0, 8, 10}};
  for (const auto& c : tabs) {
    SCOPED_TRACE(c.from);
    print("\t", 0, c.from);
    EXPECT_EQ(mem.u32(A::kTextColumn), c.column);
    EXPECT_EQ(mem.u32(A::kTextRow), c.row);
  }
  // A newline returns to the left margin, and not past row 47.
  print("A\nB", 0, 20, 47);
  EXPECT_EQ(mem.u32(A::kTextColumn), 21u);
  EXPECT_EQ(mem.u32(A::kTextRow), 47u);
}

TEST_F(TextTest, TheScoreDisplayMovesEachScoreLineToRow36) {
  mem.set32(A::kCharacterSet, 7);
  const U task = rt.mem_alloc(64);
  for (int i = 0; i < 11; ++i) mem.set16(kLayer0 + 128 * 4 + 2 * (40 + i), static_cast<std::uint16_t>(0x8000 | (65 + i)));
  mem.set8(task + 32, 1);
  rt.hud_lives_draw(task);
  EXPECT_EQ(printed(50, 36, 11), "ABCDEFGHIJK");
  EXPECT_EQ(printed(40, 4, 11), std::string(11, '\0')) << "the top row is empty";
  for (int i = 0; i < 11; ++i) EXPECT_EQ(rt.cellSide[36 * 64 + 50 + i], 2);

  // Without the score display nothing moves.
  mem.set32(A::kCharacterSet, 0);
  mem.set16(kLayer0 + 128 * 4 + 2 * 14, 0x8041);
  mem.set8(task + 32, 0);
  rt.hud_lives_draw(task);
  EXPECT_EQ(cellAt(kLayer0, 14, 4), 0x8041);
}

TEST_F(TextTest, TheScoreLabelUnderTheMovedLineIsHidden) {
  mem.set32(A::kCharacterSet, 7);
  const auto label = [&](int column) {
    const char* s = "SCORE 12";
    for (int i = 0; s[i]; ++i) mem.set16(kLayer0 + 128 * 36 + 2 * static_cast<U>(column + i), 0x8000 | s[i]);
    mem.set16(kLayer0 + 128 * 36 + 2 * static_cast<U>(column + 9), 0x0031);  // no priority bit: kept
  };
  label(2);
  label(50);
  mem.set8(A::kLetterboxTarget, 2);
  mem.set32(rt.seat_record(1), 5);  // seat 1 plays while the bars are down: its label stays
  rt.score_line_hide();
  EXPECT_EQ(cellAt(kLayer0, 2, 36), 0);
  EXPECT_EQ(cellAt(kLayer0, 9, 36), 0);
  EXPECT_EQ(cellAt(kLayer0, 11, 36), 0x0031);
  EXPECT_EQ(cellAt(kLayer0, 50, 36), 0x8000 | 'S');
}

TEST_F(TextTest, TheStartPromptBlinks64FramesIn96) {
  sprite(64, 3, 1);
  int shown = 0;
  for (U clock = 0; clock < 96; ++clock) {
    mem.set32(A::kSpriteClock, clock);
    rt.hud_prompt_anim(0, 20, 30, 0, 1);
    shown += cellAt(kLayer0, 21, 30) != 0;
  }
  EXPECT_EQ(shown, 64);
  rt.typingMode = true;
  mem.set32(A::kSpriteClock, 0);
  rt.hud_prompt_anim(0, 20, 30, 0, 1);
  EXPECT_EQ(cellAt(kLayer0, 21, 30), 0) << "not in the typing mode";
}

TEST_F(TextTest, ThePauseSpriteBlinksAndTheResumeRunsTheSavedState) {
  sprite(555, 2, 1);
  const U task = rt.mem_alloc(64);
  mem.set8(task + 32, 1);
  mem.set32(A::kFrameCounter, 0x20);
  rt.player_paused(task);
  EXPECT_NE(cellAt(kLayer0, 41, 1), 0);
  mem.set32(A::kFrameCounter, 0x40);
  rt.player_paused(task);
  EXPECT_EQ(cellAt(kLayer0, 41, 1), 0);

  constexpr U kResumed = 0x13570;  // a routine the runner does not know
  mem.set32(0xA8790 + 8 * 5, kResumed);
  mem.set32(rt.seat_record(1) + 128, 5);
  mem.set8(A::kModeFlags, 1);
  rt.player_paused(task);
  EXPECT_EQ(mem.u32(rt.seat_record(1)), 5u);
  EXPECT_EQ(mem.u32(task), kResumed);
}

}  // namespace
