// --lives-out on a runtime over synthetic work memory: a listed frame takes
// the lives of the seats in play once the arcade is in play.
#include "src/loop/lives_out.h"

#include <gtest/gtest.h>

#include "tests/support/runtime_board.h"

namespace {

struct LivesOutTest : ::testing::Test, vesk::test::RuntimeBoard {
  // Seat records: state at +0, lives at +12.
  static constexpr std::uint32_t kSeat[4] = {0x51F284, 0x51F350, 0x50C104, 0x50C1D0};
  void seat(int s, std::uint32_t state, std::uint32_t lives) {
    mem.set32(kSeat[s], state);
    mem.set32(kSeat[s] + 12, lives);
  }
  std::uint32_t lives(int s) { return mem.u32(kSeat[s] + 12); }
  void at(vesk::LivesOut& out, std::uint64_t frame, const std::vector<std::uint64_t>& frames) {
    rt.frameNumber = frame;
    out.tick(rt, frames);
  }
};

TEST_F(LivesOutTest, AListedFrameEmptiesTheSeatsInPlayOnceTheArcadeIsInPlay) {
  vesk::LivesOut out(15);
  seat(0, 5, 3);
  seat(1, 2, 3);  // not playing
  at(out, 99, {100});
  EXPECT_EQ(lives(0), 3u);
  at(out, 100, {100});
  EXPECT_EQ(lives(0), 3u) << "waits for the arcade's in-play bit";
  mem.set8(0x51F564, 1);
  at(out, 101, {100});
  EXPECT_EQ(lives(0), 0u);
  EXPECT_EQ(lives(1), 3u);
  seat(0, 5, 3);
  at(out, 102, {100});
  EXPECT_EQ(lives(0), 3u) << "once a listed frame";
}

TEST_F(LivesOutTest, TheSeatMaskTheFourPlayerSeatsAndARestart) {
  mem.set8(0x51F564, 1);
  for (int s = 0; s < 4; ++s) seat(s, 5, 2);
  vesk::LivesOut second(2);
  at(second, 10, {10});
  EXPECT_EQ(lives(0), 2u);
  EXPECT_EQ(lives(1), 0u);
  rt.coop4 = 1;
  vesk::LivesOut back(8);
  at(back, 10, {10});
  EXPECT_EQ(lives(3), 0u) << "the fourth seat in a four-player game";
  mem.set8(0x51F564, 0);
  seat(3, 5, 2);
  at(back, 20, {20});
  at(back, 5, {20});  // the counter went back: a new game
  mem.set8(0x51F564, 1);
  at(back, 6, {20});
  EXPECT_EQ(lives(3), 2u) << "disarmed by the restart";
  setenv("VESK_LIVES_OUT_SEATS", "0x3", 1);
  EXPECT_EQ(vesk::LivesOut::seatsFromEnvironment(), 3u);
  unsetenv("VESK_LIVES_OUT_SEATS");
  EXPECT_EQ(vesk::LivesOut::seatsFromEnvironment(), 15u);
}

}  // namespace
