// Seats 2 and 3 of four-player co-op: the region at a chapter start, an
// extra seat's start, play, count-down and game over, the seats in play and
// the character set word for play by the extra seats alone.
#include <gtest/gtest.h>

#include <array>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// kRegionEnd is exclusive: the reset clears the word just below it and leaves the word at it
// alone. kStarted is a byte with one bit a seat, so seat 2 is 4, seat 3 is 8 and both are 12.
constexpr U kRegion = 0x50C000, kRegionEnd = 0x50CD20, kInPlay = 0x50C004, kStarted = 0x50C006;
// The marker byte is 1 while the character set word holds a 3 that was put there for the extra
// seats. It tells that 3 from one already in use.
constexpr U kSubstituted = 0x50C00C;
// One 16-bit button word for each extra seat: seat 2 here, seat 3 two bytes on.
constexpr U kButtons2 = 0x50C354;

struct CoopHost : TestHost {
  using TestHost::TestHost;
  std::vector<U> sounds;
  // Cues are recorded here, so a test can count the sounds of a start.
  void sound_send3(U cue) override { sounds.push_back(cue); }
};

// Four-seat co-op on, in the game mode, starting with three lives; the
// start rows give continues 60 frames of invulnerability and joins 120.
struct CoopStage {
  Board board;
  CoopHost host{board};
  U task[4] = {0x530000, 0x530100, 0x530200, 0x530300};
  CoopStage() {
    host.coop4 = 1;
    auto& m = board.mem;
    // The seat frame is given only the task's address, so the seat number travels in the task's
    // byte +32.
    for (I s = 0; s < 4; ++s) m.set8(task[s] + 32, static_cast<std::uint8_t>(s));
    m.set16(A::kMode, 4);
    m.set8(A::kStartLives, 3);
    m.set8(A::kMostLives, 3);
    m.set16(0xA8718, 60);
    m.set16(0xA8740, 120);
  }
  U rec(I s) const { return host.player_rec(s); }
  I state(I s) { return board.mem.s32(rec(s)); }
  // Only seats 2 and 3 may be passed: the index is s - 2, and a lower seat would write below the
  // button words.
  void press(I s) { board.mem.set16(kButtons2 + 2 * static_cast<U>(s - 2), 0x800); }
  void frame(I s) { host.coop4_seat_frame(task[s]); }
  // player_shoot clears bit 1 of the record's byte +4 first.
  void arm(I s) { board.mem.set8(rec(s) + 4, 0xFF); }
  // 0xFF less bit 1 is 0xFD. The exact comparison also fails if another bit of the byte changed.
  bool shot(I s) { return board.mem.u8(rec(s) + 4) == 0xFD; }
};

struct Coop4 : ::testing::Test, CoopStage {};

TEST_F(Coop4, TheRegionAtAChapterStart) {
  auto& m = board.mem;
  // The fill runs one word past each end of the region, so a clear that starts early or ends late
  // shows up in the guard words.
  for (U a = kRegion - 4; a < kRegionEnd + 4; a += 4) m.set32(a, 0xAAAAAAAA);
  m.set8(kSubstituted, 1);
  m.set32(A::kCharacterSet, 3);
  // Without the magic the set word stays.
  host.coop4_reset(3, 4);
  EXPECT_EQ(m.u32(A::kCharacterSet), 3u);
  // The reset itself writes the magic into the first word. The next reset in this test relies on
  // finding it there.
  EXPECT_EQ(m.u32(kRegion), 0x34504334u);
  EXPECT_EQ(m.u32(kRegion - 4), 0xAAAAAAAAu);
  EXPECT_EQ(m.u32(kRegionEnd), 0xAAAAAAAAu);
  EXPECT_EQ(m.u32(kRegionEnd - 4), 0u);
  EXPECT_EQ(m.u32(0x50C500), 0u);
  // Three players bring in seat 2 alone: state 5 is in play and 9 is out. The second argument, 4,
  // lands in both life words of the record.
  EXPECT_EQ(state(2), 5);
  EXPECT_EQ(state(3), 9);
  EXPECT_EQ(m.s32(rec(2) + 12), 4);
  EXPECT_EQ(m.s32(rec(2) + 16), 4);
  EXPECT_EQ(m.u8(rec(2) + 61), 6);
  EXPECT_EQ(m.u8(kStarted), 4);
  // With the magic and the marker a new chapter puts the set word back.
  m.set8(kSubstituted, 1);
  host.coop4_reset(2, 3);
  EXPECT_EQ(m.u32(A::kCharacterSet), 0u);
  EXPECT_EQ(state(2), 9);
  EXPECT_EQ(state(3), 9);
  EXPECT_EQ(m.u8(kStarted), 0);
  host.coop4_reset(4, 3);
  EXPECT_EQ(state(3), 5);
  EXPECT_EQ(m.u8(kStarted), 12);
  // Without four-seat co-op nothing is touched.
  host.coop4 = 0;
  // This address lies inside the region, so the 7 surviving shows that the clear was skipped too.
  m.set32(0x50C100, 7);
  host.coop4_reset(4, 3);
  EXPECT_EQ(m.u32(0x50C100), 7u);
}

TEST_F(Coop4, StartsOfAnExtraSeat) {
  struct Case {
    const char* name;
    // A plain function pointer, so the cases' lambdas can capture nothing and get their stage as
    // an argument.
    void (*set)(CoopStage&);
    bool started;
    I pcCreditsAfter;
  };
  const Case cases[] = {
      {"a start in the game", [](CoopStage&) {}, true, 0},
      {"outside the game mode", [](CoopStage& t) { t.board.mem.set16(A::kMode, 3); }, false, 0},
      {"a barred seat", [](CoopStage& t) { t.host.seatPromptOff = 4; }, false, 0},
      {"PC Mode with a credit", [](CoopStage& t) {
         t.host.pcMode = 1;
         t.host.credits = 2;
       }, true, 1},
      {"PC Mode without credits", [](CoopStage& t) { t.host.pcMode = 1; }, false, 0},
      {"PC Mode unlimited", [](CoopStage& t) {
         t.host.pcMode = 1;
         t.host.freePlay = true;
       }, true, 0},
      {"PC Mode barred with credits",
       [](CoopStage& t) {
         t.host.pcMode = 1;
         t.host.credits = 2;
         // The value is a mask: 4 is the bit of seat 2, as in kStarted. The credits must stay at
         // 2, because the bar comes before the charge.
         t.host.seatPromptOff = 4;
       }, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoopStage t;
    // Two players leave seat 2 in state 9, so the press below is a join and not a continue.
    t.host.coop4_reset(2, 3);
    t.board.mem.set32(A::kCredits, 0);
    c.set(t);
    t.press(2);
    t.frame(2);
    EXPECT_EQ(t.board.mem.u16(kButtons2), 0) << "the press is consumed";
    EXPECT_EQ(t.state(2), c.started ? 5 : 9);
    EXPECT_EQ(t.host.credits, c.pcCreditsAfter);
    EXPECT_EQ(t.board.mem.s32(A::kCredits), 0) << "no arcade credits";
    EXPECT_EQ(t.host.sounds.size(), c.started ? 1u : 0u);
    EXPECT_EQ(t.board.mem.u16(kInPlay), c.started ? 1 : 0);
    if (!c.started) continue;
    // A join takes the 120 frames of its own start row; a continue would give 60.
    EXPECT_EQ(t.board.mem.s32(TestHost::invuln_at(2)), 120);
    EXPECT_EQ(t.board.mem.s32(t.rec(2) + 8), 0);
  }
}

TEST_F(Coop4, PlayCountDownAndGameOver) {
  auto& m = board.mem;
  host.coop4_reset(3, 1);
  m.set32(rec(2) + 8, 500);
  m.set32(TestHost::invuln_at(2), 2);
  arm(2);
  frame(2);
  EXPECT_TRUE(shot(2));
  EXPECT_EQ(m.s32(TestHost::invuln_at(2)), 1);
  // The last life lost: the count-down, without sprites or a prompt.
  m.set32(rec(2) + 12, 0xFFFFFFFF);
  host.draws.clear();
  arm(2);
  frame(2);
  EXPECT_FALSE(shot(2));
  EXPECT_EQ(state(2), 4);
  EXPECT_EQ(m.s32(rec(2) + 12), 0);
  EXPECT_EQ(m.s32(rec(2) + 160), 0x9FFF);
  EXPECT_EQ(m.u16(kInPlay), 0);
  I frames = 0;
  // The limit of 2000 makes a state that never changes fail the test instead of hanging it.
  for (; state(2) == 4 && frames < 2000; ++frames) frame(2);
  // The count-down loses 45 a frame from 0x9FFF, which is 40959. After 910 frames 9 is left, and
  // frame 911 takes it below zero.
  EXPECT_EQ(frames, 911);
  EXPECT_EQ(state(2), 6);
  EXPECT_EQ(m.s32(rec(2) + 96), 120);
  EXPECT_TRUE(host.draws.empty());
  frames = 0;
  for (; state(2) == 6 && frames < 2000; ++frames) frame(2);
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(state(2), 9);
}

TEST_F(Coop4, AContinueKeepsTheScorePlusOne) {
  auto& m = board.mem;
  host.coop4_reset(3, 3);
  m.set32(rec(2), 4);
  m.set32(rec(2) + 8, 500);
  m.set32(rec(2) + 160, 0x5000);
  m.set32(rec(2) + 72, 1);  // a pull in the same frame counts for nothing
  press(2);
  frame(2);
  EXPECT_EQ(state(2), 5);
  // The extra point marks the continue in the score: 500 becomes 501, where a join starts again
  // from 0.
  EXPECT_EQ(m.s32(rec(2) + 8), 501);
  EXPECT_EQ(m.s32(rec(2) + 12), 3);
  EXPECT_EQ(m.s32(TestHost::invuln_at(2)), 60);
  // Neither the step of 45 nor the pull's skip touched the count-down, so the start is handled
  // before both.
  EXPECT_EQ(m.s32(rec(2) + 160), 0x5000);
}

TEST_F(Coop4, TheCountDownFrozenAndRestarted) {
  auto& m = board.mem;
  host.coop4_reset(3, 3);
  m.set32(rec(2), 4);
  m.set32(rec(2) + 160, 0x7F00);
  m.set16(A::kSubMode, 4);
  frame(2);
  EXPECT_EQ(m.s32(rec(2) + 160), 0x7F00);
  m.set16(A::kSubMode, 0);
  m.set16(rec(2) + 72, 1);
  frame(2);
  // The pull keeps the top digit 7 and sets the rest to 1, and the same frame then takes its 45.
  // 0x7001 - 45 is 0x6FD4, so the digit drops to 6 at once.
  EXPECT_EQ(m.s32(rec(2) + 160), 0x7001 - 45);
  host.pcMode = 1;
  host.credits = 3;
  frame(2);
  // Credits went from none to 3, which starts the count-down over from the top, again less that
  // frame's 45.
  EXPECT_EQ(m.s32(rec(2) + 160), 0x9FFF - 45);
  EXPECT_EQ(m.s32(rec(2) + 100), 3);
  EXPECT_EQ(m.u16(A::kPlayersPresent), 0) << "the player count is left alone";
}

TEST_F(Coop4, TheDemoAndTheLesson) {
  auto& m = board.mem;
  host.coop4_reset(3, 3);
  m.set16(A::kMode, 3);
  // With no lives left the seat would normally be in trouble, but mode 3 gives it one back and
  // lets it go on shooting.
  m.set32(rec(2) + 12, 0);
  arm(2);
  frame(2);
  EXPECT_TRUE(shot(2));
  EXPECT_EQ(m.s32(rec(2) + 12), 1);
  EXPECT_EQ(state(2), 5);
  // In mode 8 the seat stays in state 5 with no lives, but its frame does not shoot and the lives
  // are not refilled.
  m.set16(A::kMode, 8);
  m.set32(rec(2) + 12, 0);
  arm(2);
  frame(2);
  EXPECT_FALSE(shot(2));
  EXPECT_EQ(state(2), 5);
  EXPECT_EQ(m.s32(rec(2) + 16), 0);
}

TEST_F(Coop4, PcModeCharactersAndLives) {
  host.pcMode = 1;
  host.seatCharacters = {1, 2, 0, 0};
  board.mem.set8(A::kMostLives, 3);
  host.seatCharacters[3] = 4;  // five lives, a six-round magazine
  // The 9 lives passed in are ignored in PC Mode: each seat takes the lives of its character.
  host.coop4_reset(4, 9);
  EXPECT_EQ(host.seatCharacters[2], 1) << "1 and 2 are taken: 1 again";
  EXPECT_EQ(board.mem.s32(rec(2) + 12), TestHost::pm_table(1).lives);
  EXPECT_EQ(board.mem.s32(rec(3) + 12), 5);
  // The record keeps the magazine in one byte, hence the mask on the table's value.
  EXPECT_EQ(board.mem.u8(rec(3) + 61), TestHost::pm_table(4).magazine & 0xFF);
  EXPECT_EQ(board.mem.u8(A::kMostLives), 5);
}

TEST_F(Coop4, SeatsInPlay) {
  auto& m = board.mem;
  const std::array<I, 4> states = {5, 4, 5, 5};
  for (I s = 0; s < 4; ++s) m.set32(rec(s), static_cast<U>(states[static_cast<U>(s)]));
  // Only state 5 counts, so seat 1 in its count-down is left out. With co-op off just seats 0 and
  // 1 are looked at, which leaves seat 0.
  EXPECT_EQ(host.coop4_players_real(), 3);
  host.coop4 = 0;
  EXPECT_EQ(host.coop4_players_real(), 1);
}

TEST_F(Coop4, TheCharacterSetForTheExtraSeatsAlone) {
  struct Case {
    const char* name;
    std::array<I, 4> states;
    U setBefore, markerBefore;
    U setAfter, markerAfter;
  };
  // Seat 0 or 1 in state 5 or 2 ends the substitution, but only if the marker is set. With nobody
  // in play the word and the marker stay as they are.
  const Case cases[] = {
      {"only the extra seats play", {9, 6, 5, 9}, 0, 0, 3, 1},
      {"a set word already in use", {9, 9, 5, 5}, 2, 0, 2, 0},
      {"seat 0 back in play", {5, 9, 5, 9}, 3, 1, 0, 0},
      {"seat 1 rejoining", {9, 2, 5, 9}, 3, 1, 0, 0},
      {"seat 0 playing, no marker", {5, 9, 5, 9}, 3, 0, 3, 0},
      {"nobody in play", {9, 9, 9, 4}, 3, 1, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoopStage t;
    auto& m = t.board.mem;
    for (I s = 0; s < 4; ++s) m.set32(t.rec(s), static_cast<U>(c.states[static_cast<U>(s)]));
    m.set32(A::kCharacterSet, c.setBefore);
    m.set8(kSubstituted, static_cast<std::uint8_t>(c.markerBefore));
    t.host.coop4_body_set();
    EXPECT_EQ(m.u32(A::kCharacterSet), c.setAfter);
    EXPECT_EQ(m.u8(kSubstituted), c.markerAfter);
  }
  // Without four-seat co-op the word is never switched.
  CoopStage t;
  t.host.coop4 = 0;
  t.board.mem.set32(t.rec(2), 5);
  t.host.coop4_body_set();
  EXPECT_EQ(t.board.mem.u32(A::kCharacterSet), 0u);
}

}  // namespace
