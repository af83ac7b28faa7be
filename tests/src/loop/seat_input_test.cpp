// The local guns as the game logic's gun input: which local gun a seat
// reads, when a point counts as on the screen, the fire held that keeps
// an automatic weapon firing, what a tick clears, and the pause menu's
// frame on the frame's input.
#include "src/loop/seat_input.h"

#include <gtest/gtest.h>

#include <array>

#include "game/session/gun_area.h"
#include "port/layout.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/runtime_board.h"
#include "tests/support/weapons_board.h"

namespace {

using vesk::game::GunState;

TEST(SeatInput, ALonePlayerOnTheSecondSeatSwapsTheFrontSeatsOnly) {
  const int kSolo[4] = {1, 0, 2, 3};
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(vesk::sourceSeat(seat, false), seat);
    EXPECT_EQ(vesk::sourceSeat(seat, true), kSolo[seat]);
  }
}

TEST(SeatInput, OnScreenTriggerAndHeld) {
  const struct {
    const char* what;
    GunState gun;
    float x, y;
    bool atEdge, edgeReload;
    int onScreen, fire;
    bool held;
  } kCases[] = {
      {"a shot in the picture", {.trigger = true, .held = true}, 10, -50, false, false, 1, 1, true},
      {"y of 192 is off the picture", {.trigger = true}, 0, 192, false, false, 0, 1, false},
      {"y of -192 too", {}, 0, -192, false, false, 0, 0, false},
      {"just inside", {}, 0, 191.99f, false, false, 1, 0, false},
      {"beyond half the width", {}, 300, 0, false, false, 0, 0, false},
      {"at the edge", {.held = true}, 0, 0, true, false, 0, 0, true},
      {"an edge reload pulls the trigger", {}, 0, 0, true, true, 0, 1, false},
      {"a reload: off screen, trigger, not held", {.reload = true, .held = true}, 0, 0, false, false, 0, 1, false},
  };
  for (const auto& c : kCases) {
    vesk::game::Runtime::GunInput in;
    in.extra = c.held ? 0 : 1;  // the last tick's level, the other way
    vesk::seatInput(c.gun, c.x, c.y, 255.999f, c.atEdge, c.edgeReload, in);
    EXPECT_EQ(in.onScreen, c.onScreen) << c.what;
    EXPECT_EQ(in.fire, c.fire) << c.what;
    EXPECT_EQ(in.extra, c.held ? 1 : 0) << c.what << ": the game's fire held";
    EXPECT_EQ(in.x, c.x) << c.what;
    EXPECT_EQ(in.y, c.y) << c.what;
  }
}

// The loop's tick conversion over its 64 x 48 window: the point through the
// gun rules and the arcade mapping into the runtime's gun input.
struct TickConversion : vesk::test::LoopFixture {
  void SetUp() override {
    LoopFixture::SetUp();
    start({"--no-launcher"});
    vesk::game::gGunArea = {};
  }
  void TearDown() override { vesk::game::gGunArea = {}; }
  const vesk::game::Runtime::GunInput& input(int seat) const { return board.rt.gunInput[static_cast<std::size_t>(seat)]; }
};

TEST_F(TickConversion, PointsOnAndOffThePicture) {
  const struct {
    const char* what;
    GunState gun;
    vesk::util::Area area;  // the visible area; empty: the whole window
    int onScreen, fire;
    float x, y;
  } kCases[] = {
      {"a touch on the last column is kept half a pixel inside and is no edge",
       {.x = 63.99f, .y = 24, .trigger = true, .touch = true}, {}, 1, 1, 252, 0},
      {"a mouse there is at the edge", {.x = 63.99f, .y = 24}, {}, 0, 0, 255.92f, 0},
      {"a reload inside the picture is a shot off the screen", {.x = 32, .y = 24, .reload = true}, {}, 0, 1, 0, 0},
      {"the top line is 192 units up: off", {.x = 32, .y = 0}, {-10, -10, 84, 68}, 0, 0, 0, 192},
      {"just below it is on", {.x = 32, .y = 0.01f}, {-10, -10, 84, 68}, 1, 0, 0, 191.92f},
  };
  for (const auto& c : kCases) {
    vesk::game::gGunArea = c.area;
    loop->guns[0] = c.gun;
    loop->seatInputs(board.rt);
    EXPECT_EQ(input(0).onScreen, c.onScreen) << c.what;
    EXPECT_EQ(input(0).fire, c.fire) << c.what;
    EXPECT_NEAR(input(0).x, c.x, 0.01f) << c.what;
    EXPECT_NEAR(input(0).y, c.y, 0.01f) << c.what;
    EXPECT_FALSE(loop->guns[0].trigger || loop->guns[0].reload) << c.what << ": the presses are used up";
  }
}

TEST_F(TickConversion, PressesOfTwoDevicesInOneTickAreOneShotAndTheHeldLevelIsKept) {
  loop->guns[0] = {.x = 32, .y = 24, .held = true};
  loop->guns[0].trigger = true;  // a pad
  loop->guns[0].trigger = true;  // and a light gun, in the same tick
  loop->seatInputs(board.rt);
  EXPECT_EQ(input(0).fire, 1);
  EXPECT_EQ(input(0).extra, 1);
  loop->seatInputs(board.rt);
  EXPECT_EQ(input(0).fire, 0) << "the next tick has no press left";
  EXPECT_EQ(input(0).extra, 1) << "the game's fire stays held while held";
}

// The mouse's left button through the game screen's event route, the SMG
// in the first seat's hand: a pull fires a burst of three, five ticks
// apart; held, it fires on at that rate.
TEST_F(TickConversion, AHeldMouseButtonFiresTheSmgOnAtItsRate) {
  const struct {
    const char* what;
    int letGoAt;  // the tick before which the button comes up
    int shots;
  } kCases[] = {
      {"a pull: one burst", 1, 3},
      {"held through 40 ticks: a shot every fifth", 40, 8},
  };
  for (const auto& c : kCases) {
    vesk::test::weaponsInPlay(board.rt, vesk::game::Weapons::Mode::Drops);
    loop->guns[0] = {.x = 32, .y = 24};
    const auto button = [this](bool down) {
      SDL_Event e{};
      e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.down = down;
      loop->screen.route(*loop, e);
    };
    button(true);
    const int shots = vesk::test::smgShots(board.rt, 0, 40, [&](int tick) {
      if (tick == c.letGoAt) button(false);
      loop->seatInputs(board.rt);
    });
    EXPECT_EQ(shots, c.shots) << c.what;
    button(false);
  }
}

TEST_F(TickConversion, ALonePlayerOnTheSecondSeatReadsTheFrontSeatsCrosswise) {
  board.rt.soloSeat2 = 1;
  loop->guns[0] = {.x = 16, .y = 24};
  loop->guns[1] = {.x = 48, .y = 24, .trigger = true};
  loop->seatInputs(board.rt);
  EXPECT_EQ(input(0).x, 128) << "player 1's input from seat 1's record";
  EXPECT_EQ(input(0).fire, 1);
  EXPECT_EQ(input(1).x, -128);
  EXPECT_FALSE(loop->guns[1].trigger);
}

// Four players' key aim: while a name is entered the front seats still aim
// by keys, the third and fourth do not.
TEST_F(TickConversion, ANameEntryStopsTheKeyAimOfTheBackSeatsOnly) {
  board.rt.coop4 = 1;
  board.mem.set16(vesk::port::A::kMode, 4);
  for (const bool nameEntry : {false, true}) {
    board.mem.set16(vesk::port::A::kSubMode, nameEntry ? 10 : 2);
    ASSERT_EQ(board.rt.name_entry_active(), nameEntry);
    for (std::size_t seat = 0; seat < 4; ++seat) {
      loop->guns[seat] = {.x = 32, .y = 24};
      loop->aimKeys[seat] = {false, false, false, true};  // right held
    }
    loop->seatInputs(board.rt);
    for (std::size_t seat = 0; seat < 4; ++seat) {
      const bool moves = !nameEntry || seat < 2;
      EXPECT_FLOAT_EQ(loop->guns[seat].x, moves ? 32 + 64.0f / 90 : 32)
          << "seat " << seat + 1 << (nameEntry ? " in the name entry" : " in play");
    }
  }
  loop->aimKeys = {};
}

TEST_F(TickConversion, ThePauseFrameUsesTheInputAndClearsIt) {
  board.mem.set16(vesk::port::A::kMode, 4);
  loop->pauseInput = {.toggle = true, .pointerItem = 1, .pointerMoved = true};
  EXPECT_TRUE(loop->screen.pauseStep(*loop));
  EXPECT_TRUE(loop->pause.open);
  EXPECT_TRUE(loop->paused) << "the open menu pauses the ticks";
  EXPECT_FALSE(loop->pauseInput.toggle);
  EXPECT_FALSE(loop->pauseInput.pointerMoved);
  EXPECT_EQ(loop->pauseInput.pointerItem, -1);
  loop->pauseInput.toggle = true;
  EXPECT_TRUE(loop->screen.pauseStep(*loop));
  EXPECT_FALSE(loop->pause.open);
  EXPECT_FALSE(loop->paused);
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
  rt.coop4 = 1;
  vesk::autoReloadSeats(rt, true, wanted, reloads);
  EXPECT_EQ(reloads, (std::array<int, 4>{0, 2, 0, 1}));
}

// The first seat in play with two VR pistols: the right gun holds 3 rounds,
// the left is empty on its reload prompt.
void twoPistols(vesk::test::RuntimeBoard& b) {
  using vesk::port::A;
  b.mem.set16(A::kMode, 4);
  b.mem.set32(A::kShotsLive, 1);
  b.mem.set32(A::kAmmoInUse, 1);
  b.mem.set32(b.rt.seat_record(0), 5);
  b.mem.set8(b.rt.seat_record(0) + 61, 3);
  b.rt.vrDual = true;
  b.rt.vrLeftRounds = 0;
  b.rt.vrLeftExtra = 1;
}

TEST(AutoReloadVr, AnEmptyLeftPistolReloadsInATickOfItsOwn) {
  using vesk::test::RuntimeBoard;
  const struct {
    const char* what;
    void (*change)(RuntimeBoard&);
    bool rightWanted;  // the first seat's own gun wants its reload
    bool pendingAfter;
    int reloads;  // the first seat's, this tick
  } kCases[] = {
      {"the left gun empty on its prompt", [](RuntimeBoard&) {}, false, true, 1},
      {"one pistol", [](RuntimeBoard& b) { b.rt.vrDual = false; }, false, false, 0},
      {"rounds left in it", [](RuntimeBoard& b) { b.rt.vrLeftRounds = 2; }, false, false, 0},
      {"no reload prompt", [](RuntimeBoard& b) { b.rt.vrLeftExtra = 0; }, false, false, 0},
      {"a weapon's own magazine", [](RuntimeBoard& b) { b.rt.fullRoundsOverride[0] = 12; }, false, false, 0},
      {"no reloads offered", [](RuntimeBoard& b) { b.mem.set32(vesk::port::A::kAmmoInUse, 0); }, false, false, 0},
      {"out of play", [](RuntimeBoard& b) { b.mem.set32(b.rt.seat_record(0), 4); }, false, false, 0},
      {"the right gun reloads in this tick", [](RuntimeBoard&) {}, true, false, 1},
      {"its reload already pending", [](RuntimeBoard& b) { b.rt.vrLeftPending = true; }, false, true, 0},
      {"pending: the right gun waits", [](RuntimeBoard& b) { b.rt.vrLeftPending = true; }, true, true, 0},
  };
  for (const auto& c : kCases) {
    RuntimeBoard b;
    twoPistols(b);
    c.change(b);
    std::array<int, 4> reloads{};
    vesk::autoReloadSeats(b.rt, true, [&c](int seat) { return seat == 0 && c.rightWanted; }, reloads);
    EXPECT_EQ(b.rt.vrLeftPending, c.pendingAfter) << c.what;
    EXPECT_EQ(reloads[0], c.reloads) << c.what;
    EXPECT_EQ(b.rt.gunInput[0].fire, c.reloads) << c.what;
    if (c.reloads != 0) {
      EXPECT_EQ(b.rt.gunInput[0].onScreen, 0) << c.what << ": a pull off the screen";
    }
  }
}

// The game frame after the left pistol's reload fills the left magazine
// and leaves the right gun's rounds as they were.
TEST(AutoReloadVr, TheLeftPistolsReloadFillsItsOwnMagazine) {
  vesk::test::RuntimeBoard b;
  twoPistols(b);
  std::array<int, 4> reloads{};
  vesk::autoReloadSeats(b.rt, true, [](int) { return false; }, reloads);
  b.rt.vrLeftBefore();
  b.rt.input_task_stand_in(0);
  b.rt.vrLeftAfter();
  EXPECT_EQ(b.rt.vrLeftRounds, 6);
  EXPECT_EQ(b.rt.vrLeftReloads, 1);
  EXPECT_EQ(b.mem.u8(b.rt.seat_record(0) + 61), 3) << "the right gun's rounds";
  EXPECT_FALSE(b.rt.vrLeftPending);
}

}  // namespace
