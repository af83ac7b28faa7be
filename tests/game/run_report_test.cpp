// The end-of-run report over a runtime on synthetic memory, against reports
// made once with Python's % formatting (tests/data/session).
#include "game/session/run_report.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "port/layout.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::port::A;

// googletest builds a new fixture for each test, so a test may change memory or flags before it
// calls reported(). The recorded reports belong to the values set here, and changing one can mean
// new reference files.
struct RunReportTest : ::testing::Test, vesk::test::RuntimeBoard {
  std::array<int, 4> reloads{1, 0, 22, 3};

  RunReportTest() {
    // The region has to be mapped before the script pointer is aimed at it and its first word
    // written.
    mem.map(0x530000, 0x100);
    mem.set8(A::kChapter, 1);
    mem.set8(A::kArea, 7);
    mem.set32(A::kScriptOp, 0x530000);
    mem.set32(0x530000, 0x1234ABCD);
    mem.set32(A::kCameraRun, 3);
    mem.set32(A::kSeatInPlay, 2);
    const int players[4][4] = {{5, -1, 12345, 6}, {2, 0, 700, 0}, {5, 2, 99, 1}, {0, 9, 2000000000, 255}};
    for (int seat = 0; seat < 4; ++seat) {
      // Seats 0 and 1 lie in one table, seats 2 and 3 in another that starts again at index 0, so
      // seat 3 is at kSeatsExtra + kSeatBytes. The columns of players go to offsets 0, 12, 8 and
      // 61, in that order.
      const std::uint32_t p = seat < 2 ? A::kSeats + A::kSeatBytes * seat
                                       : A::kSeatsExtra + A::kSeatBytes * (seat - 2);
      mem.set32(p, static_cast<std::uint32_t>(players[seat][0]));
      mem.set32(p + 12, static_cast<std::uint32_t>(players[seat][1]));
      mem.set32(p + 8, static_cast<std::uint32_t>(players[seat][2]));
      mem.set8(p + 61, static_cast<std::uint8_t>(players[seat][3]));
    }
    mem.set16(A::kDifficultySetting, 2);
    mem.set16(A::kDifficultyValue, static_cast<std::uint16_t>(-3));
    mem.set8(A::kStartLives, 3);
    mem.set8(A::kMostLives, 5);
    mem.set8(A::kBlood, 1);
    rt.guards = true;
    rt.pcModels = false;
    // Sixteen events, with 127, -1 and -128 at the edges of a signed byte; the last two are stored
    // as 0xFF and 0x80.
    history(1, {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 100, 127, -1, -128, 7});
    mem.set8(A::kSceneHistoryCount, 20);  // more than a chapter holds: 16 are printed
    mem.set8(A::kChapterEnded, 1);
    // 0x10002 is 65538 in the report. A read of the low half alone would give 2.
    mem.set32(A::kSubMode, 0x10002);
    rt.boundary.names()[0x4B300] = "sound_tick";
    for (int i = 0; i < 3; ++i) rt.unported(0x4B300);
    rt.unported(0x12340);
    rt.boundary.missing("voice cut", 0);
    rt.boundary.missing("pc_mode_draw", 0);
    rt.boundary.missing("pc_mode_draw", 0);
  }
  void history(int chapter, std::vector<int> events) {
    for (std::size_t i = 0; i < events.size(); ++i)
      mem.set8(A::kSceneHistory + A::kSceneHistoryLength * chapter + static_cast<std::uint32_t>(i),
               static_cast<std::uint8_t>(events[i]));
  }
  std::string reported(bool autoReload) {
    // The stream is open for both writing and reading, and C requires a reposition between the
    // two, which the rewind gives. The character is kept as an int so that a byte 0xFF is not
    // taken for EOF.
    std::FILE* f = std::tmpfile();
    vesk::game::report(rt, autoReload, reloads, f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
  }
};

TEST_F(RunReportTest, TwoSeatsWithAutomaticReloads) {
  EXPECT_EQ(reported(true), vesk::test::readAll(vesk::test::dataPath("session/report_two_seats.txt")));
}

TEST_F(RunReportTest, FourSeatsReadPlayersThreeAndFourFromTheirOwnRecords) {
  rt.coop4 = 1;
  EXPECT_EQ(reported(false), vesk::test::readAll(vesk::test::dataPath("session/report_four_seats.txt")));
}

TEST_F(RunReportTest, AnEmptyHistoryPutsTheChapterEndRightAfterItsHeading) {
  mem.set8(A::kSceneHistoryCount, 0);
  const std::string text = reported(false);
  EXPECT_NE(text.find("events played (scene_history):; chapter_ended 1, game_submode 65538\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("auto reloads"), std::string::npos);
}

}  // namespace
