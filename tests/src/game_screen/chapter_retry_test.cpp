// Chapter retry on synthetic region files: the boot into the retry point's
// chapter with its players, the recorded points and lives written back, the
// report, and a failed boot that changes nothing.
#include "src/game_screen/chapter_retry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/start/game_boot.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::port::A;
using vesk::test::TempDir;

// The two players' records in the board's memory, 0xCC bytes apart.
constexpr std::uint32_t kPlayer1 = 0x51F284, kPlayer2 = 0x51F350;

// Each test starts from a game already booted from the synthetic regions. The tests then set a
// retry point in its runtime, retry, and read the result back from the board's memory and the log.
struct ChapterRetryTest : vesk::test::EntryFixture {
  TempDir root, regions;
  vesk::test::LogCapture log;

  void SetUp() override {
    vesk::test::ArcadeRegions().write(regions.path().string());
    regions.write("copro_data.bin", std::string(0x400, '\0'));
    // These steps return -1 when the start is to go on, and each builds on the one before: the
    // options, the folders, the settled settings, then the boot.
    ASSERT_EQ(parse({"--root", root.path().string(), "--regions", regions.path().string(), "--no-title"}), -1);
    ASSERT_EQ(vesk::prepareFolders(*s), -1);
    ASSERT_EQ(vesk::settle(*s), -1);
    ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
    // Set after the boot, so that a test can tell whether a retry has put the session's own values
    // back.
    s->settings.players = 2;
    s->settings.soloseat = 0;
  }
  // Looked up on every call, because a retry boots again and a reference kept from before might
  // not be the runtime in use.
  vesk::game::Runtime& rt() { return *s->boot.host.runtime; }
  // The retry point of chapter index `chapter` with the two players' parts.
  void point(int chapter, bool p1, int score1, int lives1, bool p2, int score2, int lives2) {
    // This writes into the runtime, so it needs a booted game. The scores and lives of a player
    // who is out are stored too, as 0 in these tests.
    vesk::game::Runtime& r = rt();
    r.retryChapter = chapter;
    r.retryInPlay = {static_cast<std::uint8_t>(p1), static_cast<std::uint8_t>(p2)};
    r.retryScore = {score1, score2};
    r.retryLives = {lives1, lives2};
    // Two different counts, so that swapped counters would show.
    r.retryRescue = {7, 9};
  }
  // The score at +8, then the lives at +12 and again at +16: 1200 points and 3 lives read back as
  // {1200, 3, 3}.
  std::vector<std::uint32_t> record(std::uint32_t r) {
    return {rt().mem.u32(r + 8), rt().mem.u32(r + 12), rt().mem.u32(r + 16)};
  }
};

TEST_F(ChapterRetryTest, PlayerTwoAloneBootsOnTheSecondSeat) {
  // The index counts from 0, so 1 is the chapter that the log calls 2.
  point(1, false, 0, 0, true, 1200, 3);
  ASSERT_TRUE(vesk::retryChapter(*s)) << s->boot.error;
  EXPECT_EQ(rt().mem.u8(A::kChapter), 1);
  EXPECT_EQ(rt().soloSeat2, 1) << "one player, on seat 2";
  EXPECT_EQ(record(kPlayer2), (std::vector<std::uint32_t>{1200, 3, 3}));
  EXPECT_EQ(rt().mem.u16(A::kRescueCounters), 7);
  EXPECT_EQ(rt().mem.u16(A::kRescueCounters + 2), 9);
  EXPECT_TRUE(log.has("[runtime] Chapter Retry: chapter 2 again (P1 out; P2 1200 points, 3 lives)"));
  EXPECT_EQ(s->settings.players, 2) << "the session's settings are back";
  EXPECT_EQ(s->settings.soloseat, 0);
  EXPECT_EQ(s->run.start.request, -1);
  EXPECT_EQ(s->run.start.retryChapter, -1) << "the retried chapter is its boot's only";
  // An ordinary boot straight after the retry: had the chapter stayed in the start options, this
  // game would open at index 1 instead of 0.
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  EXPECT_EQ(rt().mem.u8(A::kChapter), 0) << "the next game starts where its own start says";
}

TEST_F(ChapterRetryTest, RetryingTwiceRestoresTheSameValues) {
  point(2, true, 5000, 4, true, 300, 2);
  ASSERT_TRUE(vesk::retryChapter(*s));
  // Spoils one player's score and the other's lives, so the second retry has to write them again.
  // The retry point is not set anew, so it must also outlast the first retry.
  rt().mem.set32(kPlayer1 + 8, 99);
  rt().mem.set32(kPlayer2 + 12, 0);
  ASSERT_TRUE(vesk::retryChapter(*s));
  EXPECT_EQ(record(kPlayer1), (std::vector<std::uint32_t>{5000, 4, 4}));
  EXPECT_EQ(record(kPlayer2), (std::vector<std::uint32_t>{300, 2, 2}));
  EXPECT_EQ(log.count("[runtime] Chapter Retry: chapter 3 again (P1 5000 points, 4 lives; P2 300 points, 2 lives)"),
            2);
}

TEST_F(ChapterRetryTest, TheHeadlessRetryFollowsWhetherARetryIsAllowed) {
  struct Row {
    const char* what;
    void (*set)(vesk::RunOptions&);
    int chapter;
    bool p1, allowed;
  };
  // Indexes 1 and 3 are accepted, -1 and 4 refused. Zero counts as a choice for the arena and the
  // scene entry, so those two rows are refused as well.
  const Row rows[] = {
      {"nothing in the way", [](vesk::RunOptions&) {}, 1, true, true},
      {"the last chapter", [](vesk::RunOptions&) {}, 3, true, true},
      {"no chapter", [](vesk::RunOptions&) {}, -1, true, false},
      {"past the chapters", [](vesk::RunOptions&) {}, 4, true, false},
      {"nobody in play", [](vesk::RunOptions&) {}, 1, false, false},
      {"a horde", [](vesk::RunOptions& r) { r.start.hordeSize = 1; }, 1, true, false},
      {"one boss", [](vesk::RunOptions& r) { r.start.bossMode = 2; }, 1, true, false},
      {"every boss", [](vesk::RunOptions& r) { r.start.bossMode = 6; }, 1, true, false},
      {"survival", [](vesk::RunOptions& r) { r.start.survivalArena = 0; }, 1, true, false},
      {"the typing mode", [](vesk::RunOptions& r) { r.start.typing = true; }, 1, true, false},
      {"the cut-scene viewer", [](vesk::RunOptions& r) { r.start.sceneEntry = 0; }, 1, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row changes the run's options, and without the copy a horde set by one row would still
    // refuse the rows after it.
    vesk::RunOptions kept = s->run;
    row.set(s->run);
    // Written again for every row, since a row that was allowed has booted a game in between.
    point(row.chapter, row.p1, 100, 2, false, 0, 0);
    // Without this the count below would include the reports of earlier rows.
    log.clear();
    EXPECT_EQ(vesk::retryIfAllowed(*s), row.allowed);
    EXPECT_EQ(log.count("[runtime] Chapter Retry: "), row.allowed ? 1 : 0);
    s->run = kept;
  }
}

TEST_F(ChapterRetryTest, AFailedBootChangesNothing) {
  point(1, true, 800, 2, false, 0, 0);
  // None of these are the values from SetUp, and a retry for player 1 alone has no use for three
  // players or the second seat, so a value that was not put back stands out.
  s->settings.players = 3;
  s->settings.soloseat = 1;
  s->run.start.request = 1;
  // A folder without region files makes the boot fail.
  TempDir empty;
  s->run.regions = empty.path().string();
  // The record is compared with its state before the retry, not with the point's 800 and 2, which
  // must not be written when the boot fails.
  const std::vector<std::uint32_t> before = record(kPlayer1);
  ASSERT_FALSE(vesk::retryChapter(*s));
  EXPECT_EQ(s->settings.players, 3);
  EXPECT_EQ(s->settings.soloseat, 1);
  EXPECT_EQ(s->run.start.request, 1);
  EXPECT_EQ(record(kPlayer1), before);
  EXPECT_EQ(log.count("[runtime] Chapter Retry"), 0);

  // A boot cut short by a throw puts them back just the same.
  s->run.regions = regions.path().string();
  // Typing makes the boot call the hook below. The test calls retryChapter directly because
  // retryIfAllowed turns this mode down before any boot.
  s->run.start.typing = true;
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not fit the hook.
  hooks.boot.typing = [](vesk::Startup&) -> vesk::TypingStart { throw std::runtime_error("cut short"); };
  EXPECT_THROW(vesk::retryChapter(*s), std::runtime_error);
  EXPECT_EQ(s->settings.players, 3);
  EXPECT_EQ(s->settings.soloseat, 1);
  EXPECT_EQ(s->run.start.request, 1);
}

}  // namespace
