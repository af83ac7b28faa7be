// The local guns as the game logic's gun input: which local gun a seat
// reads and when a pointer counts as on the screen.
#include "src/seat_input.h"

#include <gtest/gtest.h>

#include "tests/support/runtime_board.h"

namespace {

// Pins the three steps between a local gun and the game logic: sourceSeat picks the gun a seat
// reads, seatInput turns that gun and its picture position into trigger, held and on-screen flags,
// and autoReloadSeats then overwrites the flags of seats that want a reload.
TEST(SeatInput, ALonePlayerOnTheSecondSeatSwapsTheFrontSeatsOnly) {
  const int kSolo[4] = {1, 0, 2, 3};
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(vesk::sourceSeat(seat, false), seat);
    EXPECT_EQ(vesk::sourceSeat(seat, true), kSolo[seat]);
  }
}

TEST(SeatInput, OnScreenTriggerAndHeld) {
  using vesk::game::GunState;
  // The held column is compared with the extra field of the result. A reload gives fire 1 but held
  // 0 even with the button down, while being at the edge only clears onScreen and leaves held
  // alone.
  const struct {
    const char* what;
    GunState gun;
    float x, y;
    bool atEdge, edgeReload;
    int onScreen, fire, held;
  } kCases[] = {
      {"a shot in the picture", {.fire = 1, .held = 1}, 10, -50, false, false, 1, 1, 1},
      {"y of 192 is off the picture", {.fire = 1}, 0, 192, false, false, 0, 1, 0},
      {"y of -192 too", {}, 0, -192, false, false, 0, 0, 0},
      {"just inside", {}, 0, 191.99f, false, false, 1, 0, 0},
      {"beyond half the width", {}, 300, 0, false, false, 0, 0, 0},
      {"at the edge", {.held = 1}, 0, 0, true, false, 0, 0, 1},
      {"an edge reload pulls the trigger", {}, 0, 0, true, true, 0, 1, 0},
      {"a reload: off screen, trigger, not held", {.reload = 1, .held = 1}, 0, 0, false, false, 0, 1, 0},
  };
  for (const auto& c : kCases) {
    // With a half width of 255.999, x 300 is outside; the height limit of 192 is itself outside.
    // The position is passed on unclamped in each case.
    const auto in = vesk::seatInput(c.gun, c.x, c.y, 255.999f, c.atEdge, c.edgeReload);
    EXPECT_EQ(in.onScreen, c.onScreen) << c.what;
    EXPECT_EQ(in.fire, c.fire) << c.what;
    EXPECT_EQ(in.extra, c.held) << c.what;
    EXPECT_EQ(in.x, c.x) << c.what;
    EXPECT_EQ(in.y, c.y) << c.what;
  }
}

struct AutoReload : ::testing::Test, vesk::test::RuntimeBoard {};

TEST_F(AutoReload, SeatsThatWantItPullOffTheScreenAndAreCounted) {
  std::array<int, 4> reloads{};
  const auto wanted = [](int seat) { return seat == 1 || seat == 3; };
  rt.gunInput[1].onScreen = 1;
  vesk::autoReloadSeats(rt, false, wanted, reloads);
  EXPECT_EQ(rt.autoReload, 0);
  EXPECT_EQ(rt.gunInput[1].fire, 0) << "off: nothing reloads";
  vesk::autoReloadSeats(rt, true, wanted, reloads);
  EXPECT_EQ(rt.autoReload, 1);
  EXPECT_EQ(rt.gunInput[1].fire, 1);
  EXPECT_EQ(rt.gunInput[1].onScreen, 0);
  EXPECT_EQ(rt.gunInput[3].fire, 0) << "the fourth seat plays only in a four-player game";
  EXPECT_EQ(reloads, (std::array<int, 4>{0, 1, 0, 0}));
  // Seat 1 is counted again although it is already off the screen with its trigger pulled, so its
  // count goes from 1 to 2.
  rt.coop4 = 1;
  vesk::autoReloadSeats(rt, true, wanted, reloads);
  EXPECT_EQ(reloads, (std::array<int, 4>{0, 2, 0, 1}));
}

}  // namespace
