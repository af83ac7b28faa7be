// The start of a game at a chapter, the chapter's set-up routines and the
// retry point, on a synthetic board: seats and their lives and magazines, the
// lists of earlier chapters' entries, the players' tasks, and the log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "port/layout.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::port::A;
using U = std::uint32_t;

// The two records lie 204 bytes apart. The tests read these offsets in a record: 0 the state, 8
// the score, 12 the lives, 16 the start lives, 61 the rounds in the magazine, 164 the address of
// the player's task.
constexpr U kSeat0 = 0x51F284, kSeat1 = 0x51F350;
// Two bytes for each setting, so setting 9 has its start lives at 0xD792 and its most lives at
// 0xD793.
constexpr U kLivesTable = 0xD780;  // start and most lives by lives setting

// Gives every test a board whose lives setting points at a known table entry; the tests set
// further memory before they call the runtime.
struct ChapterStartTest : ::testing::Test, vesk::test::RuntimeBoard {
  ChapterStartTest() {
    rt.lives = 9;
    mem.set8(kLivesTable + 2 * 9, 4);      // each seat starts with 4 lives
    mem.set8(kLivesTable + 2 * 9 + 1, 7);  // at most 7
  }
  U state(int seat) { return mem.u32(rt.seat_record(seat)); }
};

TEST_F(ChapterStartTest, ALonePlayerTakesTheSecondSeatOnlyWhenAskedInTheGame) {
  struct Case {
    // State 5 is a seat in play and 9 one out of play. In the first row the lone player asked for
    // the second seat in mode 4, so the states come out as 9 and 5.
    int soloSeat2, players, mode;
    U seat0, seat1;
  } cases[] = {
      {1, 1, 4, 9, 5},
      {0, 1, 4, 5, 9},
      {1, 1, 1, 5, 9},  // outside the game the seat is not traded
      {1, 2, 4, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "soloSeat2 " << c.soloSeat2 << ", players " << c.players << ", mode " << c.mode);
    rt.soloSeat2 = c.soloSeat2;
    rt.chapter_start(0, 0, c.players, c.mode);
    EXPECT_EQ(state(0), c.seat0);
    EXPECT_EQ(state(1), c.seat1);
    // With two players this picks the second seat, so the first seat's lives go unchecked in that
    // row.
    const int playing = c.seat1 == 5 ? 1 : 0;
    EXPECT_EQ(mem.u32(rt.seat_record(playing) + 12), 4u) << "lives";
    EXPECT_EQ(mem.u32(rt.seat_record(playing) + 16), 4u) << "start lives";
    EXPECT_EQ(mem.u8(rt.seat_record(playing) + 61), 6) << "a full magazine of the default gun";
    EXPECT_EQ(mem.u16(A::kPlayersPresent), std::min(c.players, 2));
    EXPECT_EQ(mem.u32(A::kSubMode), c.mode == 4 ? 2u : 1u);
  }
}

TEST_F(ChapterStartTest, EarlierChaptersListsFillUpToTheChapter) {
  // True if none of the first n entries is 0xFF, the value of an empty place.
  const auto listed = [&](U at, int n) {
    for (int k = 0; k < n; ++k)
      if (mem.u8(at + static_cast<U>(k)) == 0xFF) return false;
    return true;
  };
  for (int chapter = 0; chapter < 4; ++chapter) {
    SCOPED_TRACE(chapter);
    // Filled with a value that is neither 0xFF nor a listed entry, so an empty list passes only if
    // the start itself writes 0xFF there.
    for (U at = 0x520720; at < 0x520760; ++at) mem.set8(at, 0x55);
    rt.chapter_start(chapter, 0, 1, 4);
    EXPECT_EQ(listed(0x520720, 7), chapter > 0);
    EXPECT_EQ(listed(0x520730, 10), chapter > 1);
    EXPECT_EQ(listed(0x520740, 5), chapter > 2);
    EXPECT_EQ(mem.u8(0x520750), 0xFF) << "the fourth list is never filled";
    EXPECT_EQ(mem.u8(0x520727), 0xFF) << "past the first list's seven entries";
  }
  // The memory still holds the last round's start at chapter 3, when all three lists are full;
  // these are the last entries of each.
  EXPECT_EQ(mem.u8(0x520726), 19);
  EXPECT_EQ(mem.u8(0x520739), 15);
  EXPECT_EQ(mem.u8(0x520744), 7);
}

TEST_F(ChapterStartTest, TheGameIsPutIntoItsStartingState) {
  // Leftovers of an earlier game are planted here and below, so the checks show that the start
  // resets them.
  mem.set16(A::kRescueCounters, 7);
  // The table holds signed bytes: 0xFE has to be widened to 0xFFFE, which the check reads back as
  // -2.
  mem.set8(0xAB278 + 3, 0xFE);  // difficulty 3 is -2 to the game logic
  rt.difficulty = 3;
  mem.set32(A::kFrameCounter, 0);
  mem.set32(rt.seat_record(0) + 8, 1234);
  rt.gameEnded = 1;
  rt.clearState.active = 1;
  rt.continues = 12;
  std::vector<U> cues;
  // The log must be attached before the start, as the commands go out during that call.
  rt.cueLog = &cues;
  rt.chapter_start(2, 3, 2, 4);
  EXPECT_EQ(mem.u8(A::kChapter), 2);
  EXPECT_EQ(mem.u8(A::kArea), 3);
  EXPECT_EQ(static_cast<std::int16_t>(mem.u16(A::kDifficultyValue)), -2);
  EXPECT_EQ(mem.u16(A::kRescueCounters), 0);
  EXPECT_EQ(mem.u16(A::kRescueCounters + 2), 0xFFFF);
  EXPECT_EQ(mem.u32(A::kFrameCounter), 1015u);
  EXPECT_EQ(mem.u32(A::kPlayClock), 1u);
  EXPECT_EQ(mem.u32(rt.seat_record(0) + 8), 0u) << "the score starts at 0";
  EXPECT_EQ(rt.gameEnded, 0);
  EXPECT_EQ(rt.clearState.active, 0);
  EXPECT_EQ(rt.credits, 9) << "the continues setting, at most 9";
  EXPECT_EQ(rt.startedMidChapter, 0) << "a start past the first event had the cover lifted at the load";
  EXPECT_EQ(rt.booted2d, 1) << "the chapter load boots the 2D layers once";
  // Stops the test before the two reads below would go past the end of a short log.
  ASSERT_GE(cues.size(), 2u);
  EXPECT_EQ(cues[0], 0xA00002u) << "the game's two board commands go out at once";
  EXPECT_EQ(cues[1], 0xBE5000u);
  EXPECT_EQ(rt.retryChapter, 2) << "the retry point is taken at the start";
}

TEST_F(ChapterStartTest, PcModeSeatsTakeTheirCharactersLivesAndMagazine) {
  rt.pcMode = 1;
  rt.seatCharacters = {5, 0, 1, 1};  // Tamsel; the second seat has none
  // Lower than what either character brings, so the 4 and 3 lives below show that the setting does
  // not cap them.
  mem.set8(kLivesTable + 2 * 9 + 1, 2);  // at most 2 lives by the setting
  // 0 means no override, so the second seat falls back to its character's 6 rounds.
  rt.fullRoundsOverride[1] = 0;
  rt.chapter_start(0, 0, 2, 4);
  EXPECT_EQ(rt.seatCharacters[1], 1) << "a seat without a character gets Vardell";
  EXPECT_EQ(mem.u32(kSeat0 + 12), 4u) << "Tamsel's lives";
  EXPECT_EQ(mem.u32(kSeat1 + 12), 3u) << "Vardell's lives";
  EXPECT_EQ(mem.u32(kSeat1 + 16), 3u);
  EXPECT_EQ(mem.u8(kSeat0 + 61), 12) << "Tamsel's magazine";
  EXPECT_EQ(mem.u8(kSeat1 + 61), 6);
  EXPECT_EQ(mem.u8(A::kMostLives), 4) << "raised to the most a character brings";
  // The weapons' magazine outranks the character's.
  rt.fullRoundsOverride[0] = 30;
  rt.chapter_start(0, 0, 2, 4);
  EXPECT_EQ(mem.u8(kSeat0 + 61), 30);
}

TEST_F(ChapterStartTest, TheRetryPointKeepsWhatChapterRetryRestores) {
  mem.set8(A::kChapter, 3);
  mem.set16(A::kRescueCounters, 2);
  mem.set16(A::kRescueCounters + 2, 5);
  struct Seat {
    U state;
    U score, lives;
    std::uint8_t inPlay;
  } seats[] = {{3, 4500, 2, 1}, {6, 800, 0, 0}};
  for (int s = 0; s < 2; ++s) {
    mem.set32(rt.seat_record(s), seats[s].state);
    mem.set32(rt.seat_record(s) + 8, seats[s].score);
    mem.set32(rt.seat_record(s) + 12, seats[s].lives);
  }
  rt.retry_point_take();
  EXPECT_EQ(rt.retryChapter, 3);
  EXPECT_EQ(rt.retryRescue, (std::array<std::uint16_t, 2>{2, 5}));
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(rt.retryInPlay[s], seats[s].inPlay);
    EXPECT_EQ(rt.retryScore[s], static_cast<int>(seats[s].score));
    EXPECT_EQ(rt.retryLives[s], static_cast<int>(seats[s].lives));
  }
  // States 2 and 5 take part too; 9 does not.
  for (const U st : {2u, 5u, 9u}) {
    mem.set32(kSeat0, st);
    rt.retry_point_take();
    EXPECT_EQ(rt.retryInPlay[0], st != 9 ? 1 : 0) << st;
  }
}

TEST_F(ChapterStartTest, TheChapterStartIsLoggedAndSeenBySession) {
  // Chapters count from 0 in memory and from 1 in the log line, so 1 is logged as chapter 2; the
  // event number is logged as stored.
  mem.set8(A::kChapter, 1);
  mem.set8(A::kArea, 4);
  rt.coop4 = 1;
  mem.set32(rt.seat_record(2), 5);
  mem.set32(rt.seat_record(3), 9);
  // A value no magazine here has, so any write to the seat out of play would show.
  mem.set8(rt.seat_record(3) + 61, 77);
  rt.fullRoundsOverride[2] = 8;
  rt.clearState.held = 1;
  rt.game_chapter_start();
  EXPECT_TRUE(said("chapter 2 starts (event 4)"));
  EXPECT_EQ(rt.startedChapter, 1);
  EXPECT_EQ(rt.clearState.held, 0);
  EXPECT_EQ(mem.u8(rt.seat_record(2) + 61), 8) << "a back seat in play gets its magazine";
  EXPECT_EQ(mem.u8(rt.seat_record(3) + 61), 77) << "one out of play keeps it";
  EXPECT_EQ(rt.retryChapter, 1);
}

TEST_F(ChapterStartTest, PlayerTasksBySeatState) {
  // Eight bytes for each state, with the routine in the first word: state 9's entry is at 0xA87D8.
  constexpr U kStateRoutines = 0xA8790;
  mem.set32(kStateRoutines + 8 * 9, 0x5870);
  mem.set32(kSeat0, 5);
  mem.set32(kSeat1, 9);
  mem.set32(A::kDemoPlayback, 1);
  rt.coop4 = 1;
  rt.InitSetPlayerTask();
  // The first two seats get a routine by their state; the back seats get the runtime's own
  // four-player frame.
  const U want[] = {0x50B0, 0x5870, 0x7FC04000, 0x7FC04000};
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    const U task = mem.u32(rt.seat_record(s) + 164);
    // A task address of 0 would make the reads below look at unrelated memory.
    ASSERT_NE(task, 0u);
    EXPECT_EQ(mem.u32(task), want[s]);
    // The task carries its seat number, which is how one routine can serve several seats.
    EXPECT_EQ(mem.u8(task + 32), s);
  }
  EXPECT_EQ(mem.u32(A::kDemoPlayback), 0u);
}

// The switches are read once a process: the checks run in a fresh copy of
// the test program.
TEST(ChapterLoadDeathTest, CharacterPairAndWorkMemoryDumpSwitches) {
  // This style starts the test program anew for the child, where the switches have not been read
  // yet. A plain fork would inherit values that an earlier test had already caused to be read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exits with a bit for each check that failed.
  // std::exit skips the destructors of the lambda's locals: the folder
  // goes with its block before the exit.
  const auto run = [] {
    int failed = 0;
    {
      const vesk::test::TempDir dir;
      const std::string dump = dir.file("ram.bin");
      // Set before the board loads a chapter, and only in the child, so the other tests never see
      // the switches.
      setenv("VESK_CHAR_PAIR", "13", 1);
      setenv("VESK_DUMP_RAM", dump.c_str(), 1);
      vesk::test::RuntimeBoard b;
      // The dump starts at address 0x500000, so this byte must turn up at offset 0x8765.
      b.mem.set8(0x508765, 0x5A);
      b.rt.chapter_load(A::kChapterGroup);
      const std::string bytes = vesk::test::readAll(dump);
      if (b.mem.u32(A::kCharacterSet) != 5) failed |= 1;  // 13 AND 7
      if (bytes.size() != 0x100000) failed |= 2;          // the whole work memory
      if (bytes.size() > 0x8765 && bytes[0x8765] != 0x5A) failed |= 4;
    }
    std::exit(failed);
  };
  // The exit code names the failed checks: 5, for example, would mean the character set and the
  // dumped byte.
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ChapterStartTest, FourPlayerCoopSwitchedOnInAGameGivesTheBackSeatsTheirTasks) {
  rt.coop4_enable();
  EXPECT_TRUE(rt.coop4_on());
  for (int s = 2; s < 4; ++s) {
    SCOPED_TRACE(s);
    // The address is written out instead of taken from seat_record, which pins the place of the
    // back seats' records: the task of seat 3 is found at 0x50C274.
    const U task = mem.u32(0x50C104 + 204 * static_cast<U>(s - 2) + 164);
    ASSERT_NE(task, 0u);
    EXPECT_EQ(mem.u32(task), 0x7FC04000u) << "the runtime's four-player seat frame";
    EXPECT_EQ(mem.u8(task + 32), s);
  }
}

}  // namespace
