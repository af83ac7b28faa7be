// The end of a chapter on a synthetic board: the log line, and whether the
// next chapter, the ending or the end of the game follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;

struct ChapterEndTest : ::testing::Test, vesk::test::RuntimeBoard {};

TEST_F(ChapterEndTest, TheNextChapterTheEndingOrTheEndOfTheGame) {
  struct Case {
    int chapter;
    const char* line;
    int nextChapter, subMode;
    std::uint32_t go;
    bool ended;
  } cases[] = {
      {0, "chapter 1 ended; chapter 2 next", 1, 1, 0, false},
      {2, "chapter 3 ended; chapter 4 next", 3, 1, 0, false},
      {3, "chapter 4 ended; the ending next", 4, 7, 0, false},
      {4, "chapter 5 ended (the game ends here: chapter 6 is not playable)", 4, 9, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chapter);
    logged.clear();
    rt.gameEnded = 0;
    mem.set8(A::kChapter, static_cast<std::uint8_t>(c.chapter));
    mem.set16(A::kSubMode, 9);
    mem.set32(A::kChapterEndGo, 1);
    rt.game_chapter_end_wait();
    EXPECT_TRUE(said(c.line));
    EXPECT_EQ(mem.u8(A::kChapter), c.nextChapter);
    EXPECT_EQ(mem.u16(A::kSubMode), c.subMode);
    EXPECT_EQ(mem.u32(A::kChapterEndGo), c.go);
    EXPECT_EQ(rt.gameEnded, c.ended ? 1 : 0);
  }
}

TEST_F(ChapterEndTest, WhileTheGoAheadIsNotGivenTheGameLogicWaits) {
  mem.set8(A::kChapter, 1);
  mem.set32(A::kChapterEndGo, 3);
  rt.game_chapter_end_wait();
  EXPECT_EQ(mem.u32(A::kChapterEndGo), 2u) << "the game logic's count goes on";
  EXPECT_EQ(mem.u8(A::kChapter), 1);
  for (const auto& line : logged) EXPECT_NE(line.rfind("chapter ", 0), 0u) << line;
}

TEST_F(ChapterEndTest, TheClearScreenKeepsWhatTheHudShows) {
  const std::uint32_t task = rt.mem_alloc(96);
  rt.clearState.held = 1;
  rt.clearState.resultsWord = 9;
  mem.set16(A::kHostagesRescued, 3);
  rt.kind176_chapter_clear(task);
  EXPECT_EQ(rt.clearState.active, 1);
  EXPECT_EQ(rt.clearState.rescued, 3);
  EXPECT_EQ(rt.clearState.resultsWord, 479) << "the set-up runs the reveal's first step";
  EXPECT_EQ(rt.clearState.held, 0);
  EXPECT_TRUE(said("chapter clear: 3 hostages rescued, 0 bonus lives"));

  mem.set32(task + 80, 5);
  rt.kind176_results(task);
  EXPECT_EQ(rt.clearState.resultsWord, 4) << "the word as the step left it, counted down";
  EXPECT_EQ(rt.clearState.held, 0);
  // The end holds the screen whatever the results word says.
  rt.kind176_results_end(task);
  EXPECT_EQ(rt.clearState.held, 1);
  rt.clearState.held = 0;
  rt.kind176_results_hold(task);
  EXPECT_EQ(rt.clearState.held, 1);
}

// The ending's frame calls the end in every frame while the chapter-end
// flag stays set; a game that ended there (no place won, or PC Mode, whose
// scores go to the menus' table) ranks and logs once.
TEST_F(ChapterEndTest, TheEndOfTheEndingIsLoggedAndRunsOnce) {
  struct Case {
    int pcMode;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {"the ending is over", "ranking: rank_insert P1 -1 P2 -1"}},
      {1, {"the ending is over", "ranking: PC Mode, the menus' table"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pcMode);
    RuntimeBoard b;
    b.rt.noRanking = true;
    b.rt.pcMode = c.pcMode;
    for (int frame = 0; frame < 3; ++frame) b.rt.game_ending_finish();
    EXPECT_EQ(b.rt.gameEnded, 1);
    EXPECT_EQ(b.logged, c.lines);
  }
}

TEST_F(ChapterEndTest, TheEndingsStartIsLoggedWithItsEvent) {
  mem.set8(A::kArea, 3);
  mem.set16(A::kPlayersInPlay, 2);
  rt.game_ending_start();
  EXPECT_TRUE(said("the ending: event 2")) << "two seats in play take the ending's branch 2";
}

}  // namespace
