// The play flow of mode 4 and the chapter set-up.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kMode = 0x51F494, kSubMode = 0x51F4C8, kGroup = 0x53E080, kCountdown = 0x52071C;
constexpr U kStateTable = 0xA8790;
// Seats 0 and 1 lie 204 bytes apart, and so do seats 2 and 3, but the two pairs sit in separate
// blocks, so no single base and stride reaches all four.
constexpr U kSeat[] = {0x51F284, 0x51F350, 0x50C104, 0x50C104 + 204};

struct Flow : ::testing::Test {
  // The host is built on the board, so the board has to be declared before it.
  Board board;
  TestHost host{board};

  void SetUp() override {
    // Player states: 4 (counting down), 6 (game over), 7 and 9 are out of play.
    for (U state = 0; state < 11; ++state) {
      // Each state gets its own word, so a task can be tied to one: state 4 gives 0x6040, which
      // ContinuingSeatReturnsToPlay passes to task_create.
      board.mem.set32(kStateTable + 8 * state, 0x6000 + 0x10 * state);
      const bool out = state == 4 || state == 6 || state == 7 || state == 9;
      board.mem.set8(kStateTable + 8 * state + 4, out ? 1 : 0);
    }
    for (U v = 0; v < 10; ++v) board.mem.set16(0xAB260 + 2 * v, 1000 + v);  // digit sprites
    host.heap_reset();
    board.mem.set32(0x510000, 0);
    board.mem.set32(kGroup, host.task_group_create(0x510000));
    board.mem.set16(kMode, 4);
  }
  // Fills the state words from seat 0 up. Seats past the end of the list keep their state, and
  // more than four values would run off kSeat.
  void states(std::initializer_list<I> s) {
    U k = 0;
    for (I v : s) board.mem.set32(kSeat[k++], static_cast<U>(v));
  }
  U sub() { return board.mem.u16(kSubMode); }
  // The digit that the last count-down frame showed.
  I digit() {
    // Searches from the newest draw back, so an older frame's digit cannot hide the latest one.
    // The 1000 taken off is the base that SetUp gave the digit sprites.
    for (auto it = host.draws.rbegin(); it != host.draws.rend(); ++it)
      if (it->hook == "sprite_place" && it->args[3] == 43) return static_cast<I>(it->args[5] - 1000);
    return -1;
  }
  // Enters sub-mode 4 directly, without the sub-mode 3 frame that loads 0x9FFF. The digit shown is
  // the value divided by 0x1000, so 0x5123 shows 5.
  void countdownFrom(U value) {
    board.mem.set16(kSubMode, 4);
    board.mem.set32(kCountdown, value);
  }
};

TEST_F(Flow, CountdownTimings) {
  states({6, 6});
  board.mem.set16(kSubMode, 2);
  host.mode4_game();
  EXPECT_EQ(sub(), 3u);
  host.mode4_game();
  EXPECT_EQ(sub(), 4u);
  EXPECT_EQ(board.mem.u32(kCountdown), 0x9FFFu);
  std::map<I, int> shown;
  int frames = 0;
  // The limit of 2000 frames turns a count-down that never ends into a failed check instead of a
  // hang.
  while (board.mem.u16(kMode) == 4 && frames < 2000) {
    host.mode4_game();
    ++frames;
    ++shown[digit()];
  }
  // Each frame shows the digit and then takes 45 off. 0x9FFF is 40959, so 910 steps leave 9 and
  // the 911th goes below zero and ends the mode.
  EXPECT_EQ(frames, 911);
  EXPECT_EQ(board.mem.u16(kMode), 5);
  EXPECT_EQ(sub(), 0u);
  // The start value is shown before the first step, and 91 steps of 45 land exactly on 0x9000,
  // which still shows 9: 92 frames in all.
  EXPECT_EQ(shown[9], 92);
  for (I d = 0; d <= 8; ++d) EXPECT_EQ(shown[d], 91) << d;
}

TEST_F(Flow, CoinsAndPresses) {
  states({4, 6});
  countdownFrom(0x5123);
  board.mem.set32(0x53E090, 0);
  board.mem.set32(0x51F4B8, 1);  // a coin since the copy
  host.mode4_game();
  EXPECT_EQ(digit(), 9);  // restarted at 9
  EXPECT_EQ(board.mem.u32(kCountdown), 0x9FFFu - 45);
  host.mode4_game();
  EXPECT_EQ(digit(), 9);  // the copy was refreshed: no second restart

  // A press skips the rest of the digit from 7 down.
  countdownFrom(0x5123);
  // The frame with the press still shows 5, because the skip only affects the value left for the
  // next frame.
  board.mem.set16(kSeat[0] + 0x48, 1);
  host.mode4_game();
  EXPECT_EQ(digit(), 5);
  board.mem.set16(kSeat[0] + 0x48, 0);
  host.mode4_game();
  EXPECT_EQ(digit(), 4);

  // Digit 8 is above the range where a press skips, so only the usual 45 comes off.
  countdownFrom(0x8123);
  board.mem.set16(kSeat[0] + 0x48, 1);
  host.mode4_game();
  EXPECT_EQ(digit(), 8);
  EXPECT_EQ(board.mem.u32(kCountdown), 0x8123u - 45);
}

TEST_F(Flow, ContinuingSeatReturnsToPlay) {
  states({4, 6});
  const U task = host.task_create(0x6040, 36);
  board.mem.set32(kSeat[0] + 0xA4, task);
  countdownFrom(0x3000);
  // Changing the table instead of the seat leaves its state word at 4. Seat 1 stays out, so one
  // seat back in play is enough to return to sub-mode 2.
  board.mem.set8(kStateTable + 8 * 4 + 4, 0);  // seat 0's state no longer counts as out
  host.mode4_game();
  EXPECT_EQ(sub(), 2u);
  EXPECT_EQ(board.mem.u32(task), 0x52C0u);
  EXPECT_EQ(host.draws.back(), (TestHost::Draw{"sprite_draw", {0x1000000, 43, 15, 265}}));
}

TEST_F(Flow, SurvivalAndPcModeEndAtOnce) {
  states({6, 6});
  host.survivalRunning = 1;
  // The count is full, so reaching mode 5 in one frame cannot come from the count running out.
  countdownFrom(0x9FFF);
  host.mode4_game();
  EXPECT_EQ(board.mem.u16(kMode), 5);

  board.mem.set16(kMode, 4);
  host.survivalRunning = 0;
  host.pcMode = 1;
  states({4, 6});
  countdownFrom(0x9FFF);
  host.mode4_game();
  EXPECT_EQ(board.mem.u16(kMode), 5);  // no credits left

  board.mem.set16(kMode, 4);
  host.credits = 2;
  host.creditsSeen = 3;
  // Without a restart 0x4000 would show 4, which makes the 9 below proof of one.
  countdownFrom(0x4000);
  host.mode4_game();
  EXPECT_EQ(board.mem.u16(kMode), 4);
  EXPECT_EQ(host.creditsSeen, 2);
  EXPECT_EQ(digit(), 9);  // a changed credit count restarts the count-down
}

TEST_F(Flow, ContinueBeginDrawsAndCopiesCredits) {
  states({6, 6});
  board.mem.set8(0xCA714, 10);
  board.mem.set8(0xCA715, 20);
  // The position bytes are signed: read as unsigned, this x would be 253. In each pair the second
  // sprite is drawn 22 to the right of the first, so -3 gives 19.
  board.mem.set8(0xCA716, static_cast<std::uint8_t>(-3));
  board.mem.set8(0xCA717, 4);
  board.mem.set32(0x51F4C4, 77);
  board.mem.set16(kSubMode, 3);
  host.mode4_game();
  EXPECT_EQ(board.mem.u32(0x53E09C), 77u);
  using D = TestHost::Draw;
  const std::vector<D> expected = {
      {"sprite_draw", {0x1000000, 10, 20, 275}}, {"sprite_draw", {0x1000000, 32, 20, 276}},
      {"sprite_draw", {0x1000000, -3, 4, 275}},  {"sprite_draw", {0x1000000, 19, 4, 276}},
      {"sprite_place", {0x1000000, 1, 0, 6, 0, 264}},
  };
  EXPECT_EQ(host.draws, expected);
}

TEST_F(Flow, CoopBossLifeTopUp) {
  host.coop4 = 1;
  states({5, 7, 7, 7});
  const U life = 0x530000;
  board.mem.set32(0x50C010, life);
  // Both words name the same life value, which must still be raised once: 1100, not 1200.
  board.mem.set32(0x50C014, life);
  board.mem.set32(0x50C018, 200);
  board.mem.set8(0x543530, 1);
  board.mem.set16(0x543536, 1000);
  board.mem.set16(life, 1000);
  host.coop4_boss_frame();
  EXPECT_EQ(board.mem.s16(life), 1100);  // 1 x 200 x 0.5
  EXPECT_EQ(board.mem.s16(0x543536), 1100);
  EXPECT_EQ(board.mem.u8(0x50C00E), 1);
  host.coop4_boss_frame();  // nobody new
  EXPECT_EQ(board.mem.s16(life), 1100);

  states({5, 5, 7, 7});
  // One more player adds another 100. The life stops at 0x7FFF, where a wrapping sum would be
  // -32669, while the value at 0x543536 still rises from 1100 to 1200.
  board.mem.set16(life, 0x7FFF);
  host.coop4_boss_frame();
  EXPECT_EQ(board.mem.s16(life), 0x7FFF);
  EXPECT_EQ(board.mem.s16(0x543536), 1200);

  board.mem.set8(0x543530, 0);  // the bar is down: the boss is forgotten
  host.coop4_boss_frame();
  EXPECT_EQ(board.mem.u32(0x50C010), 0u);
  EXPECT_EQ(board.mem.u16(0), 0);  // a second life word of 0 names nothing
}

TEST_F(Flow, CoopSidesInPlay) {
  host.coop4 = 1;
  states({7, 2, 7, 7});
  board.mem.set16(kSubMode, 2);
  host.mode4_game();
  EXPECT_EQ(board.mem.u16(0x51F4A0), 1);
  EXPECT_EQ(board.mem.u16(0x51F4A4), 1);
  EXPECT_EQ(board.mem.u8(0x51F700), 1);
  EXPECT_EQ(sub(), 2u);
  // With coop4 set, all four seats must be out of play before sub-mode 2 gives way to 3.
  states({6, 6, 6, 5});
  host.mode4_game();
  EXPECT_EQ(sub(), 2u);  // seat 3 still plays
  states({6, 6, 6, 6});
  host.mode4_game();
  EXPECT_EQ(sub(), 3u);
}

TEST_F(Flow, ChapterEndAndWait) {
  states({5, 5});
  board.mem.set16(kSubMode, 5);
  host.mode4_game();
  EXPECT_EQ(sub(), 6u);
  EXPECT_EQ(board.mem.u32(0x53E0B0), 1u);
  struct Case {
    std::int8_t chapter;
    U next;
  } cases[] = {{3, 7}, {1, 1}, {-1, 1}};
  for (const Case& c : cases) {
    board.mem.set8(0x51F9D1, static_cast<std::uint8_t>(c.chapter));
    // A wait of 2 lasts two calls: the first stays in sub-mode 6, the second leaves it and adds
    // one to the chapter. Both words are set again for each case because the previous one used
    // them up.
    board.mem.set32(0x53E0B0, 2);
    board.mem.set16(kSubMode, 6);
    host.mode4_game();
    EXPECT_EQ(sub(), 6u);  // still waiting
    host.mode4_game();
    EXPECT_EQ(sub(), c.next) << int{c.chapter};
    EXPECT_EQ(board.mem.s8(0x51F9D1), c.chapter + 1);
  }
}

TEST_F(Flow, OtherSubModesGoThroughTheProgramTable) {
  // The table holds one 4-byte word per sub-mode, so entry 9 is at 0xAB204. The host records the
  // address it was asked to run.
  board.mem.set32(0xAB1E0 + 4 * 9, 0x77770);
  board.mem.set16(kSubMode, 9);
  host.mode4_game();
  EXPECT_EQ(host.notPorted, std::vector<U>{0x77770});
}

TEST_F(Flow, PlayFrameCounters) {
  states({5, 5});
  board.mem.set32(0x51F9D8, 1);
  board.mem.set32(0x520718, 1);
  board.mem.set32(0x51F5E0, 2);
  // A negative count must end at 0 too; plain counting down would leave -6 after two frames.
  board.mem.set32(0x51F5E4, static_cast<U>(-4));
  board.mem.set16(kSubMode, 2);
  host.mode4_game();
  host.mode4_game();
  EXPECT_EQ(board.mem.u32(0x51F9D4), 2u);
  EXPECT_EQ(board.mem.u32(0x51F9DC), 2u);
  EXPECT_EQ(board.mem.u32(0x520714), 2u);
  EXPECT_EQ(board.mem.u32(0x51F5E0), 0u);
  EXPECT_EQ(board.mem.u32(0x51F5E4), 0u);
  board.mem.set16(0x520798, 1);  // held
  host.mode4_game();
  EXPECT_EQ(board.mem.u32(0x520714), 2u);
  EXPECT_EQ(board.gxu.bank[2], 496.0f);  // the view parameters of every frame
}

TEST_F(Flow, IsDemo) {
  board.mem.set16(kMode, 4);
  board.mem.set16(kSubMode, 8);
  EXPECT_EQ(host.is_demo(), 1);
  // The 32-bit read: the word after the sub-mode counts too.
  board.mem.set16(kSubMode + 2, 1);
  EXPECT_EQ(host.is_demo(), 0);
  board.mem.set16(kMode, 3);
  // Mode 3 takes its answer from the fourth word of this table, and the word is returned as it is,
  // 5 and not 1.
  board.mem.set32(0xAB300 + 12, 5);
  EXPECT_EQ(host.is_demo(), 5);
  // A nonzero word here overrides the table entry, which still holds 5.
  board.mem.set32(0x51E8D8, 1);
  EXPECT_EQ(host.is_demo(), 0);
}

}  // namespace
