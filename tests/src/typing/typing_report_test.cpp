// The typing mode's scripted test runs: when the chapter the run began in is
// over, the verdict with its notes, and the report's lines in their order.
#include "src/typing/typing_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

using A = port::A;

// Checks the end of a scripted run from two sides: the watch that decides when the run's first
// chapter is over, and the verdict and report lines made from the counters. The fixture joins a
// runtime board with a fresh typing state, which the report reads through a global. Tests place
// the play with at(), add chapter results with result() and compare the returned or captured text.
// The destructor drops the typing state and clears the run flags, since a flag left on would
// lengthen the report in a later test.
struct TypingReport : ::testing::Test, test::RuntimeBoard {
  test::TempDir dir;  // where the statistics go
  TypingReport() {
    gQwelFolder = dir.path().string() + "/";
    // The count of chapter results already printed outlives a test; a leftover 1 would keep this
    // test's first result line from appearing.
    gQwelPrinted = 0;
    rt.typingMode = true;
    gTyping = std::make_unique<game::Typing>();
    gTyping->start(2, 1);
  }
  ~TypingReport() override {
    gTyping.reset();
    gQwelTest = gQwelPlay = false;
  }
  void at(std::int16_t mode, int chapter, std::int16_t subMode = 0) {
    mem.set16(A::kMode, std::uint16_t(mode));
    mem.set8(A::kChapter, std::uint8_t(chapter));
    mem.set16(A::kSubMode, std::uint16_t(subMode));
  }
  // Results are numbered chapter 1 whatever the board holds, which is why the report lines below
  // say chapter 1. The caller may fill in more through the reference.
  game::TypingStats& result(bool bossSeen = false, bool bossBeaten = false) {
    game::TypingStats& c = gTyping->chapters.emplace_back();
    c.chapter = 1;
    c.bossSeen = bossSeen;
    c.bossBeaten = bossBeaten;
    return c;
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};

// The first call to over() fixes the chapter the run began in, here 0. After that it wants three
// things together: a stored result, no clear screen running, and a board that has left the first
// chapter. The steps withhold one at a time on the same watch.
TEST_F(TypingReport, TheChapterIsOverOnceAResultExistsAndThePlayLeftTheFirstChapter) {
  QwelChapterWatch watch;
  at(4, 0);
  EXPECT_FALSE(watch.over(rt));
  EXPECT_EQ(watch.firstChapter, 0);
  at(5, 1);
  EXPECT_FALSE(watch.over(rt)) << "no result yet, even in game over";
  result();
  rt.clearState.active = 1;
  EXPECT_FALSE(watch.over(rt)) << "not while the chapter-clear screen runs";
  rt.clearState.active = 0;
  at(4, 0);
  EXPECT_FALSE(watch.over(rt)) << "still the first chapter";
  // The board counts chapters from 0 and the printed line from 1, so leaving chapter 0 is reported
  // as chapter 1.
  at(4, 1);
  rt.frameNumber = 1234;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(watch.over(rt));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "QWEL TEST: chapter 1 over at frame 1234\n");
}

// The board stays in chapter 2 throughout, so the end comes from sub-mode 8 and not from leaving
// the chapter. over() makes the result itself: the list is empty before the call and holds one
// entry after it.
TEST_F(TypingReport, TheChapterEndScreenMakesTheResultWhenTheChapterCountedAnything) {
  QwelChapterWatch watch;
  at(4, 2);
  EXPECT_FALSE(watch.over(rt));
  at(4, 2, 8);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(watch.over(rt)) << "nothing typed: no result";
  gTyping->chapter = 2;
  gTyping->chapterStats.letters = 5;
  EXPECT_TRUE(watch.over(rt));
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(gTyping->chapters.size(), 1u);
  EXPECT_NE(printed.find("QWEL chapter 3: "), std::string::npos) << printed;
  EXPECT_NE(printed.find("QWEL TEST: chapter 3 over at frame"), std::string::npos) << printed;
}

// Each row gets a new typing state with 3 words and 12 letters, so no counter carries over from
// the row before. Most notes follow a comma and come with FAIL; the attack gap note stands in its
// own brackets and leaves the verdict at PASS.
TEST_F(TypingReport, TheVerdictAndItsNotes) {
  struct Case {
    const char* what;
    int chapters;
    bool bossSeen, bossBeaten;
    std::uint32_t typed, killed, attacks, gap, blinks, missing;
    const char* line;
  } cases[] = {
      {"a clean run", 1, false, false, 0, 0, 0, 0, 0, 0, "QWEL TEST: PASS (1 chapter(s) with results, 3 prompts typed)"},
      {"no chapter result", 0, false, false, 0, 0, 0, 0, 0, 0,
       "QWEL TEST: FAIL (0 chapter(s) with results, 3 prompts typed)"},
      {"9 of 10 small targets killed", 1, false, false, 10, 9, 0, 0, 0, 0,
       "QWEL TEST: PASS (1 chapter(s) with results, 3 prompts typed)"},
      {"8 of 10", 1, false, false, 10, 8, 0, 0, 0, 0,
       "QWEL TEST: FAIL (1 chapter(s) with results, 3 prompts typed, small targets not killed)"},
      {"a boss beaten", 1, true, true, 0, 0, 0, 0, 0, 0, "QWEL TEST: PASS (1 chapter(s) with results, 3 prompts typed)"},
      {"a boss not beaten", 1, true, false, 0, 0, 0, 0, 0, 0,
       "QWEL TEST: FAIL (1 chapter(s) with results, 3 prompts typed, a boss not beaten)"},
      {"one attack never shows the gap note", 1, false, false, 0, 0, 1, 2, 0, 0,
       "QWEL TEST: PASS (1 chapter(s) with results, 3 prompts typed)"},
      {"two attacks too close", 1, false, false, 0, 0, 2, 2, 0, 0,
       "QWEL TEST: PASS (1 chapter(s) with results, 3 prompts typed (attacks closer than attack_gap))"},
      {"a blink", 1, false, false, 0, 0, 0, 0, 1, 0,
       "QWEL TEST: FAIL (1 chapter(s) with results, 3 prompts typed, boxes flickered)"},
      {"an unprompted throw", 1, false, false, 0, 0, 0, 0, 0, 1,
       "QWEL TEST: FAIL (1 chapter(s) with results, 3 prompts typed, thrown things with no prompt)"},
  };
  for (const Case& c : cases) {
    gTyping = std::make_unique<game::Typing>();
    gTyping->start(2, 1);  // attack_gap 0.8 s: 48 ticks
    game::Typing& t = *gTyping;
    for (int i = 0; i < c.chapters; ++i) result(c.bossSeen, c.bossBeaten);
    t.stats.words = 3;
    t.stats.letters = 12;
    t.stats.smallTyped = c.typed;
    t.stats.smallKilled = c.killed;
    t.attacksBegun = c.attacks;
    // The gap is in ticks and 2 is far below the 48 allowed, yet it earns the note only from the
    // second attack on, as one attack has no other to be close to. Rows without attacks keep the
    // value from the start.
    if (c.attacks != 0) t.shortestHitGap = c.gap;
    t.blinks = c.blinks;
    t.checksMissing = c.missing;
    EXPECT_EQ(qwelVerdict(t), std::string(c.line) + "\n") << c.what;
  }
  gTyping->stats.words = 0;
  EXPECT_EQ(qwelVerdict(*gTyping).substr(0, 15), "QWEL TEST: FAIL") << "nothing finished";
}

TEST_F(TypingReport, ThePlayersGameAloneOutsideATestRunAndEveryLineInOne) {
  game::Typing& t = *gTyping;
  // Score and lives come from the board's memory, 8 and 12 bytes past kSeats, not from the typing
  // state.
  mem.set32(A::kSeats + 8, 4200);
  mem.set32(A::kSeats + 12, 3);
  testing::internal::CaptureStdout();
  qwelReport(rt);
  std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].substr(0, 11), "QWEL game: ");
  const std::string end = " score 4200 lives 3";
  EXPECT_EQ(out[0].substr(out[0].size() - end.size()), end);

  gQwelTest = true;
  // Lists and hit names are given out of alphabetical order and must come out sorted: empty before
  // words, axe before zombie. The means are 4.5 for amber and fern, (5 + 4) / 2, and 0.0 for the
  // empty list, which has no count to divide by.
  t.lists = {{"words", {"amber", "fern"}}, {"empty", {}}};
  t.hitsByName = {{"zombie", 2}, {"axe", 1}};
  // The pair is 2 prompts with 9 letters between them, so the mean is 9 / 2 and the line ends in
  // 4.5 (2).
  result(true, true).promptLengths["words"] = {2, 9};
  testing::internal::CaptureStdout();
  qwelReport(rt);
  out = lines(testing::internal::GetCapturedStdout());
  std::vector<std::string> heads;
  // Cutting at the first colon or bracket leaves the titles, so this checks which lines appear and
  // in what order. Where a bracket comes first, the blank before it stays, as in "QWEL lists ".
  for (const std::string& l : out) heads.push_back(l.substr(0, l.find_first_of(":(")));
  EXPECT_EQ(heads, (std::vector<std::string>{"QWEL game", "QWEL lists ", "QWEL attacks", "QWEL small targets / projectiles",
                                             "QWEL HITS FROM", "QWEL QUICK", "QWEL FLICKER", "QWEL BOX EDGES",
                                             "QWEL PROMPT CHECK", "QWEL CREATURE HITS", "QWEL HELD STRIKES",
                                             "QWEL REPORT chapter 1", "QWEL LENGTHS chapter 1 ", "QWEL ITEMS chapter 1",
                                             "QWEL TEST"}));
  EXPECT_EQ(out[1], "QWEL lists (difficulty 2, case ignored): empty 0 (0.0 letters) words 2 (4.5 letters)");
  EXPECT_EQ(out[4], "QWEL HITS FROM: axe x1 zombie x2; typed things that reached the screen without a hit: 0");
  EXPECT_EQ(out[12], "QWEL LENGTHS chapter 1 (mean letters, prompts): words 4.5 (2)");
}

// Enemies that went down while a letter's shot held their life are the
// report's letter kills, and any of them fails the run.
TEST_F(TypingReport, LetterKillsAreCountedAndFailTheRun) {
  game::Typing& t = *gTyping;
  gQwelTest = true;
  result();
  t.stats.words = 3;
  t.stats.letters = 12;
  const struct {
    std::uint32_t kills;
    const char* verdict;
  } cases[] = {
      {0, "QWEL TEST: PASS (1 chapter(s) with results, 3 prompts typed)"},
      {1, "QWEL TEST: FAIL (1 chapter(s) with results, 3 prompts typed, enemies killed by letters)"},
  };
  for (const auto& c : cases) {
    // Only this counter changes between the two reports, so the single result added above serves
    // both and the chapter count stays at 1.
    t.heldWentDown = c.kills;
    testing::internal::CaptureStdout();
    qwelReport(rt);
    const std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
    const auto small = std::find_if(out.begin(), out.end(), [](const std::string& l) {
      return l.rfind("QWEL small targets / projectiles: ", 0) == 0;
    });
    // Stops here when no line has the title, because the next check dereferences the iterator.
    ASSERT_NE(small, out.end());
    const std::string count = "; letter kills " + std::to_string(c.kills);
    EXPECT_EQ(small->substr(small->size() - count.size()), count);
    EXPECT_EQ(out.back(), c.verdict);
  }
}

}  // namespace
}  // namespace vesk
