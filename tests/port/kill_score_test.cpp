// Kill scoring, voice messages and the running difficulty: who is paid by
// the shooter bits, the shooter byte and the co-op shooter table, the draws
// that a kill costs, and the difficulty's steps and bounds.
#include <gtest/gtest.h>

#include "tests/support/game_host.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// Stands for the killed object. The tests write its shooter bits at +88 and its shooter byte at
// +747.
constexpr U kObj = 0x530000;
// The table holds pairs of words, 8 bytes apart: an object's address, then the mask of seats that
// shot it. The count says how many pairs are valid.
constexpr U kCoopCount = 0x50C008, kCoopTable = 0x50C500;

// A seat's record starts with its state word, where the tests use 5 for in play and 1 for not; its
// score is at +8.
struct Score : ::testing::Test {
  Board board;
  TestHost host{board};
  // Resets all four seats, scores included, so that cases in a loop don't build on each other.
  // Seats left out of the list still get 1000, which shows up a payment to a seat not in play.
  void play(std::initializer_list<I> seats) {
    for (I s = 0; s < 4; ++s) board.mem.set32(host.player_rec(s), 1);
    for (I s : seats) board.mem.set32(host.player_rec(s), 5);
    for (I s = 0; s < 4; ++s) board.mem.set32(host.player_rec(s) + 8, 1000);
  }
  I score(I seat) { return board.mem.s32(host.player_rec(seat) + 8); }
  std::array<I, 4> scores() { return {score(0), score(1), score(2), score(3)}; }
};

TEST_F(Score, ScoresNeverGoBelowZero) {
  play({0});
  // From 30, -100 would give -70 and is held at 0, while -30 lands on 0 exactly.
  for (I points : {-100, -30}) {
    board.mem.set32(host.player_rec(0) + 8, 30);
    host.kill_score_award(0, points);
    EXPECT_EQ(score(0), 0) << points;
  }
  // Starts from the held 0: a full 80 shows that the part cut off is not owed later.
  host.kill_score_award(0, 80);
  EXPECT_EQ(score(0), 80);
}

TEST_F(Score, AwardBySeat) {
  struct Case {
    const char* name;
    std::initializer_list<I> playing;
    I who;
    std::array<I, 4> after;
  };
  const Case cases[] = {
      {"seat 0", {0, 1}, 0, {1080, 1000, 1000, 1000}},
      {"seat 1", {0, 1}, 1, {1000, 1080, 1000, 1000}},
      {"seat 1 not in play", {0}, 1, {1000, 1000, 1000, 1000}},
      {"who 3", {0, 1, 2, 3}, 3, {1000, 1000, 1000, 1000}},
      {"who -1", {0, 1}, -1, {1000, 1000, 1000, 1000}},
  };
  for (const Case& c : cases) {
    play(c.playing);
    // Kept to show that naming a seat directly costs no draw, even when nobody is paid.
    const U state = board.mem.u32(A::kRandState);
    host.kill_score_award(c.who, 80);
    EXPECT_EQ(scores(), c.after) << c.name;
    EXPECT_EQ(board.mem.u32(A::kRandState), state) << c.name;
  }
  // who 2: odd draws try seat 1 first, even ones seat 0.
  for (U seed = 0; seed < 8; ++seed) {
    // With seat 1 alone in play, an even draw tries seat 0 first and must fall through to seat 1.
    for (bool only1 : {false, true}) {
      play(only1 ? std::initializer_list<I>{1} : std::initializer_list<I>{0, 1});
      board.mem.set32(A::kRandState, seed);
      // Must be read before the award, which moves the random state on.
      const U r = vesk::test::peekRand(host);
      host.kill_score_award(2, 80);
      const I paid = only1 ? 1 : (r & 1) != 0 ? 1 : 0;
      EXPECT_EQ(score(paid), 1080) << seed << only1;
      EXPECT_EQ(score(1 - paid), 1000) << seed << only1;
      // The draw is spent even when only one seat can be paid.
      EXPECT_NE(board.mem.u32(A::kRandState), seed);
    }
  }
}

// Bit 1 of the word at +88 stands for seat 0 and bit 2 for seat 1, so 0x6 is a kill by both.
TEST_F(Score, ShooterBits) {
  struct Case {
    const char* name;
    U bits;
    std::initializer_list<I> playing;
    I paid;  // -1 none, 2 one of the two by the draw
  };
  const Case cases[] = {
      {"seat 0", 0x2, {0, 1}, 0},
      {"seat 1", 0x4, {0, 1}, 1},
      {"none", 0x0, {0, 1}, -1},
      {"both, only seat 1 in play", 0x6, {1}, 1},
      {"both, both in play", 0x6, {0, 1}, 2},
      {"seat 1, not in play", 0x4, {0}, -1},
  };
  for (U seed : {4u, 5u}) {
    for (const Case& c : cases) {
      play(c.playing);
      // Bits 0 and 8 are set in every case and must not affect who is paid: the "none" case has
      // them alone and pays nobody.
      board.mem.set32(kObj + 88, 0x101 | c.bits);
      board.mem.set32(A::kRandState, seed);
      const U r = vesk::test::peekRand(host);
      host.kill_score_shooter(kObj, 80);
      const I paid = c.paid == 2 ? ((r & 1) != 0 ? 1 : 0) : c.paid;
      for (I s = 0; s < 2; ++s) EXPECT_EQ(score(s), s == paid ? 1080 : 1000) << c.name << " seed " << seed;
    }
  }
  // No scoring: a kill by both players still draws once and pays nothing.
  play({0, 1});
  host.noScoring = 1;
  board.mem.set32(kObj + 88, 0x7);
  const U state = board.mem.u32(A::kRandState);
  host.kill_score_shooter(kObj, 80);
  EXPECT_EQ(scores(), (std::array<I, 4>{1000, 1000, 1000, 1000}));
  // Rewinds to the saved state so that one plain rand() gives the state to expect; the second
  // rewind lets the kill start from the same point.
  board.mem.set32(A::kRandState, state);
  host.rand();
  const U once = board.mem.u32(A::kRandState);
  board.mem.set32(A::kRandState, state);
  host.kill_score_shooter(kObj, 80);
  EXPECT_EQ(board.mem.u32(A::kRandState), once);
}

TEST_F(Score, FourSeatCoop) {
  host.coop4 = 1;
  // The shooter byte: 2 and 3 pay that seat alone; 0 and 1 as two seats do.
  play({0, 1, 2, 3});
  board.mem.set8(kObj + 747, 2);
  const U state = board.mem.u32(A::kRandState);
  host.enemy_kill_score(kObj, 80);
  EXPECT_EQ(scores(), (std::array<I, 4>{1000, 1000, 1080, 1000}));
  EXPECT_EQ(board.mem.u32(A::kRandState), state);
  board.mem.set8(kObj + 747, 3);
  play({0, 1, 2});
  host.enemy_kill_score(kObj, 80);
  EXPECT_EQ(scores(), (std::array<I, 4>{1000, 1000, 1000, 1000})) << "seat 3 not in play";
  // No play() is needed before this: the kill above paid nothing, so seat 1 still has 1000.
  board.mem.set8(kObj + 747, 1);
  host.enemy_kill_score(kObj, 80);
  EXPECT_EQ(score(1), 1080);
  // The co-op table's mask stands for the shooter bits; one candidate, no draw.
  play({0, 1, 2, 3});
  board.mem.set32(kCoopCount, 2);
  // An entry for another object comes first, so the search has to go past it; taking its mask
  // would pay seat 0.
  board.mem.set32(kCoopTable, 0x530400), board.mem.set32(kCoopTable + 4, 0x1);
  board.mem.set32(kCoopTable + 8, kObj), board.mem.set32(kCoopTable + 12, 0x8);
  // These bits alone would pay seat 0, so the 1050 at seat 3 proves that the table goes before
  // them.
  board.mem.set32(kObj + 88, 0x2);
  U before = board.mem.u32(A::kRandState);
  host.kill_score_shooter(kObj, 50);
  EXPECT_EQ(scores(), (std::array<I, 4>{1000, 1000, 1000, 1050}));
  EXPECT_EQ(board.mem.u32(A::kRandState), before);
  // Several candidates: candidate rand() modulo their count, in seat order.
  for (U seed = 0; seed < 6; ++seed) {
    play({0, 2, 3});
    // Here bit n is seat n, one place lower than in the shooter bits.
    board.mem.set32(kCoopTable + 12, 0xD);  // seats 0, 2, 3
    board.mem.set32(A::kRandState, seed);
    const U r = vesk::test::peekRand(host);
    host.kill_score_shooter(kObj, 50);
    const I seats[] = {0, 2, 3};
    // A remainder of 1 pays seat 2, the second candidate, not seat 1.
    EXPECT_EQ(score(seats[r % 3]), 1050) << seed;
  }
  // Not in the table: the shooter bits.
  play({0, 1, 2, 3});
  // The entry for kObj is still in memory but now lies past the count, so it must not be found.
  board.mem.set32(kCoopCount, 1);
  board.mem.set32(kObj + 88, 0x4);
  host.kill_score_shooter(kObj, 50);
  EXPECT_EQ(scores(), (std::array<I, 4>{1000, 1050, 1000, 1000}));
}

struct Difficulty : ::testing::Test {
  Board board;
  TestHost host{board};
  // A steady frame: clock 1 is no multiple of 3000, and the player count equals the previous
  // frame's, kept at 0x51F4A2.
  void SetUp() override {
    board.mem.set32(A::kPlayClock, 1);
    board.mem.set16(A::kDifficultyValue, 7);
    board.mem.set16(A::kPlayersInPlay, 1);
    board.mem.set16(0x51F4A2, 1);
  }
  I level() { return board.mem.s16(A::kDifficultyValue); }
};

// One player joining adds 4 and one leaving takes 4; a clock that is a multiple of 3000, 0
// included, adds 1. The bounds apply to the sum: 14 + 4 + 1 = 19 ends at 15.
TEST_F(Difficulty, StepsAndBounds) {
  struct Case {
    const char* name;
    I start, playersBefore, players;
    U clock;
    I adjust;
    U hold;
    I after;
  };
  const Case cases[] = {
      {"steady", 7, 1, 1, 1, 0, 0, 7},
      {"a join", 7, 1, 2, 1, 0, 0, 11},
      {"a leave", 7, 2, 1, 1, 0, 0, 3},
      {"play frame 3000", 7, 1, 1, 3000, 0, 0, 8},
      {"play frame 6000", 7, 1, 1, 6000, 0, 0, 8},
      {"play frame 0", 7, 1, 1, 0, 0, 0, 8},
      {"play frame 2999", 7, 1, 1, 2999, 0, 0, 7},
      {"three hits", 7, 1, 1, 1, -3, 0, 4},
      {"three hits while held", 7, 1, 1, 1, -3, 1, 7},
      {"clamped at 15", 14, 1, 2, 3000, 0, 0, 15},
      {"clamped at 0", 2, 2, 0, 1, -5, 0, 0},
  };
  for (const Case& c : cases) {
    board.mem.set16(A::kDifficultyValue, static_cast<std::uint16_t>(c.start));
    board.mem.set16(0x51F4A2, static_cast<std::uint16_t>(c.playersBefore));
    board.mem.set16(A::kPlayersInPlay, static_cast<std::uint16_t>(c.players));
    // Made one more than the players in play so that the two saved counts can't be mistaken for
    // each other.
    board.mem.set16(A::kPlayersPresent, static_cast<std::uint16_t>(c.players + 1));
    board.mem.set32(A::kPlayClock, c.clock);
    // An adjustment of -3 is stored as the byte 0xFD, so it has to be read back as signed.
    board.mem.set8(A::kDifficultyAdjust, static_cast<std::uint8_t>(c.adjust));
    board.mem.set16(A::kClockHold, static_cast<std::uint16_t>(c.hold));
    host.difficulty_level();
    EXPECT_EQ(level(), c.after) << c.name;
    // Cleared even while held: hits taken then are dropped, not saved for later.
    EXPECT_EQ(board.mem.u8(A::kDifficultyAdjust), 0) << c.name;
    EXPECT_EQ(board.mem.s16(0x51F4A2), c.players) << c.name;
    EXPECT_EQ(board.mem.s16(0x51F4A6), c.players + 1) << c.name;
  }
  // A join counts once: the next frame is steady.
  board.mem.set16(A::kDifficultyValue, 7);
  board.mem.set16(0x51F4A2, 1);
  board.mem.set16(A::kPlayersInPlay, 2);
  board.mem.set32(A::kPlayClock, 1);
  host.difficulty_level();
  // Finds 2 players both before and now. Had the first call not saved the count, this one would
  // add 4 again and reach 15.
  host.difficulty_level();
  EXPECT_EQ(level(), 11);
}

struct MessageHost : TestHost {
  using TestHost::TestHost;
  U made = 0;
  // Notes the new task's address on its way back to the caller, so the test can look into a task
  // it never gets handed.
  U task_create(U routine, U size) override { return made = TestHost::task_create(routine, size); }
};

TEST(VoiceMessage, TaskWithTheIdTwice) {
  Board board;
  MessageHost host{board};
  host.freshTaskGroup();
  host.voice_message(17);
  // Stops the test here if no task was made, since the reads below use this address.
  ASSERT_NE(host.made, 0u);
  EXPECT_EQ(board.mem.u32(host.made), A::kVoiceMessage);
  EXPECT_EQ(board.mem.u16(host.made + 112), 17);
  EXPECT_EQ(board.mem.u16(host.made + 114), 17);
}

}  // namespace
