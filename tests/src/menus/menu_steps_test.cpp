// The Firing Range page's guns and the jukebox's clock, pass by pass.
#include "src/menus/menu_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

// The passes take nanoseconds; this is one millisecond.
constexpr std::uint64_t kMs = 1'000'000;

// Seat 0 has a pad and seat 1 has bound aim keys, so seats 2 and 3 are the ones expected to stay
// inactive. The canvas is half the window's size in both directions.
struct Range : ::testing::Test {
  FiringRange range;
  RangeKeys keys;
  RangeHooks hooks;
  std::array<RangeInput, 4> out{};
  std::array<int, 4> hits{};
  std::vector<int> rumbles;
  std::vector<double> dts;
  bool padOnSeat0 = true;
  void SetUp() override {
    hooks.aim = [this](std::array<game::GunState, 4>&, int, int, double dt) { dts.push_back(dt); };
    hooks.hasPad = [this](int seat) { return seat == 0 && padOnSeat0; };
    hooks.rumble = [this](int seat, float low, float high, int ms) {
      EXPECT_FLOAT_EQ(low, 0.35f);
      EXPECT_FLOAT_EQ(high, 0.3f);
      EXPECT_EQ(ms, 120);
      rumbles.push_back(seat);
    };
    hooks.keyboardDrives = [] { return true; };
    hooks.aimBound = [](int seat) { return seat == 1; };
    hooks.hits = [this](int seat) { return hits[seat]; };
    hooks.toCanvas = [](float& x, float& y) {
      x /= 2;
      y /= 2;
    };
  }
  void pass(std::uint64_t now) { range.pass(hooks, keys, 1000, 500, now, out); }
};

// In this 1000 x 500 window the guns stand 130 points apart from x = 300. Moving gun 2 before
// leaving shows that the second entry places it anew, and each entry's first pass has a time step
// of 0.
TEST_F(Range, EveryEntryPlacesTheGunsInARowAcrossTheLowerWindow) {
  for (int entry = 0; entry < 2; ++entry) {
    pass(100 * kMs);
    const float xs[] = {300, 430, 560, 690};
    for (int seat = 0; seat < 4; ++seat) {
      EXPECT_FLOAT_EQ(range.guns[seat].x, xs[seat]) << entry << " " << seat;
      EXPECT_FLOAT_EQ(range.guns[seat].y, 360) << entry << " " << seat;
    }
    range.guns[2].x = 7;
    pass(116 * kMs);
    range.leave(keys, out);
  }
  EXPECT_EQ(dts, (std::vector<double>{0, 0.016, 0, 0.016}));
}

TEST_F(Range, APassIsAtMostATenthOfASecondAndKeysMoveByTheWindowsWidth) {
  pass(0);
  keys.aim[1] = {false, true, false, true};  // down and right
  keys.fire[1] = true;
  pass(16 * kMs);
  // 1000 / 90 x 60 x 0.016 = 10.667 points each way.
  EXPECT_NEAR(range.guns[1].x, 430 + 10.6667, 1e-3);
  EXPECT_NEAR(range.guns[1].y, 360 + 10.6667, 1e-3);
  EXPECT_TRUE(out[1].active && out[1].fire);
  EXPECT_NEAR(out[1].x, (430 + 10.6667) / 2, 1e-3) << "in canvas units";
  EXPECT_TRUE(out[0].active) << "a seat with a pad";
  EXPECT_FALSE(out[2].active || out[3].active);
  EXPECT_FALSE(keys.fire[1]) << "the key's shot is taken";
  EXPECT_FALSE(range.guns[1].trigger) << "and the gun's cleared";
  // 500 ms have passed but only 0.1 s counts: 1000 / 90 x 60 x 0.1 = 66.667 points.
  pass(516 * kMs);
  EXPECT_DOUBLE_EQ(dts.back(), 0.1);
  EXPECT_NEAR(range.guns[1].x, 430 + 10.6667 + 66.6667, 1e-3);
  // Some 493 points are left to the right edge, which takes eight of these passes; the others push
  // against it.
  for (int i = 0; i < 20; ++i) pass((600 + 100 * i) * kMs);
  EXPECT_FLOAT_EQ(range.guns[1].x, 1000) << "held inside the window";
  EXPECT_FLOAT_EQ(range.guns[1].y, 500);
}

// The jump from 0 to 3 gives one rumble, not three, and an unchanged count gives none. At 48 ms
// seats 0 and 2 both grew. After leaving, their standing counts of 4 and 1 are above zero again,
// which adds two more and makes five.
TEST_F(Range, AHitRumblesItsSeatOncePerPassInWhichTheCountGrew) {
  pass(0);
  hits[0] = 3;
  pass(16 * kMs);
  pass(32 * kMs);
  hits[2] = 1;
  hits[0] = 4;
  pass(48 * kMs);
  EXPECT_EQ(rumbles, (std::vector<int>{0, 0, 2}));
  range.leave(keys, out);
  pass(64 * kMs);
  EXPECT_EQ(rumbles.size(), 5u) << "entering again counts from zero";
}

// The first step has nothing to measure from and gives 0. A gap of 1000 ms is cut to 0.25 s. While
// a stream plays the step is fixed, the same after 500 ms as after 1 ms.
TEST(JukeboxClockTest, AQuarterSecondAtMostAndASixtiethWhileAStreamPlays) {
  JukeboxClock clock;
  EXPECT_EQ(clock.step(1000 * kMs, false), 0);
  EXPECT_DOUBLE_EQ(clock.step(1100 * kMs, false), 0.1);
  EXPECT_DOUBLE_EQ(clock.step(2100 * kMs, false), 0.25);
  EXPECT_DOUBLE_EQ(clock.step(2600 * kMs, true), 1.0 / 60);
  EXPECT_DOUBLE_EQ(clock.step(2601 * kMs, true), 1.0 / 60);
}

}  // namespace
}  // namespace vesk
