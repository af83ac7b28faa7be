// The car: its drive in, braking and stop with their timings, cues and
// places, the roll and steering, the parked door and its end frame, the skip
// from every state, and the characters in its seats.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// A car's state is the address of its current routine, kept in the first word of its task, so the
// tests compare that word with these values.
constexpr U kCar = 0x4E280, kWait = 0x4E2A0, kDriveIn = 0x4E2F0, kBrake = 0x4E600, kStop = 0x4E960;
constexpr U kParked = 0x4EAF0, kSkipped = 0x4EC10;
// kCameraFrame is the float at 0xEC of camera slot 0 (0x51EAB0 + 0xEC), which the camera's reset
// sets to 0.
constexpr U kStopped = 0x543390, kFlags = 0x51E940, kSkipFlag = 0x520948, kCameraFrame = 0x51EB9C;
constexpr U kCharacterSet = 0x51F42C, kPlayers = 0x51F4A0, kLoneSeat = 0x51F700;

struct Car : ::testing::Test, PropStage {
  U car = 0;
  void SetUp() override {
    board.mem.set32(kCharacterSet, 1);
    board.mem.set32(0xC10E0 + 8, 7001);
    board.mem.set32(0xC10E0 + 12, 7002);
    board.mem.set16(kPlayers, 2);
    // A value other than 0 or 1, so that the car's own clearing of the word in its first frame can
    // be seen.
    board.mem.set32(kStopped, 5);
    car = spawn({.routine = kCar, .at = {-300, 0, -1000}});
    frame();
  }
  U routine() { return board.mem.u32(car); }
  I word(U at) { return board.mem.s32(car + at); }
  F f(U at) { return board.mem.f32(car + at); }
};

TEST_F(Car, DrivesInBrakesStopsAndParks) {
  EXPECT_EQ(board.mem.u32(kStopped), 0u);
  for (int k = 0; k < 3; ++k) frame();
  EXPECT_TRUE(game.models.empty());  // unseen while it waits
  board.mem.set8(kFlags + 141, 1);
  frame();
  EXPECT_EQ(routine(), kDriveIn);
  // Frames are counted under the state held before the frame runs, so the frame that changes state
  // belongs to the old one. The limit of 200 ends the loop if a state gets stuck.
  std::map<U, int> frames;
  std::vector<I> steering, rolls;
  int cueFrame = 0;
  while (routine() != kParked && frames[routine()] < 200) {
    const U r = routine();
    ++frames[r];
    // Clearing before each frame leaves only the last frame's cues after the loop, which is the
    // frame that goes from kStop to kParked.
    game.cues.clear();
    frame();
    if (r == kDriveIn && !game.cues.empty()) cueFrame = frames[r];
    if (r == kBrake) {
      steering.push_back(word(68));
      rolls.push_back(word(52));
    }
    if (r == kStop) {
      // The word turns 1 in the very frame that enters kParked, not one frame earlier or later.
      EXPECT_EQ(board.mem.u32(kStopped), routine() == kParked ? 1u : 0u);
    }
  }
  EXPECT_EQ(frames[kDriveIn], 60);
  EXPECT_EQ(frames[kBrake], 80);
  EXPECT_EQ(frames[kStop], 80);
  EXPECT_EQ(cueFrame, 31);
  EXPECT_EQ(game.cues, std::vector<U>{0xA0135C});
  EXPECT_EQ(f(32), -16.0f);
  EXPECT_EQ(f(40), -1351.178f);
  EXPECT_EQ(word(48), 0x8000);
  // The roll stops at its first value below -767; the wheel turns to 5120 and back to -6144.
  ASSERT_EQ(rolls.size(), 80u);
  const I lowest = rolls[78];
  EXPECT_LT(lowest, -767);
  // The first value below -767 can be at most one step further; this bound allows a step of up to
  // 64, as -767 - 64 = -831. The last braking frame then sets the roll to 0.
  EXPECT_GE(lowest, -831);
  EXPECT_EQ(rolls[79], 0);
  EXPECT_EQ(std::vector<I>(steering.begin(), steering.begin() + 5), (std::vector<I>{1024, 2048, 3072, 4096, 5120}));
  EXPECT_EQ(steering.back(), -6144);
  // Parked: the door opens in 24 frames; only camera frame 450 exactly ends it.
  for (int k = 0; k < 30; ++k) frame();
  EXPECT_EQ(word(44), 0x3000);
  // The values lie on both sides of 450 and the second also truncates to 450, so neither a
  // "reached" test nor an integer comparison would keep the car alive here.
  for (F frame450 : {449.5f, 450.5f}) {
    board.mem.setf32(kCameraFrame, frame450);
    frame();
    EXPECT_TRUE(alive(car));
  }
  board.mem.setf32(kCameraFrame, 450.0f);
  frame();
  EXPECT_FALSE(alive(car));
}

TEST_F(Car, SkipInAnyStateParksItAtOnce) {
  struct Case {
    U state;
    int frames;  // run in that state before the skip
  };
  for (const Case& c : {Case{kWait, 0}, {kDriveIn, 10}, {kBrake, 5}, {kStop, 7}}) {
    SCOPED_TRACE(c.state);
    // A fresh task group leaves the previous case's car behind, and the start flag is cleared
    // because that case may have left it set.
    group = game.freshTaskGroup();
    board.mem.set8(kFlags + 141, 0);
    car = spawn({.routine = kCar, .at = {-300, 0, -1000}});
    frame();
    if (c.state != kWait) board.mem.set8(kFlags + 141, 1);
    for (int k = 0; routine() != c.state && k < 400; ++k) frame();
    for (int k = 0; k < c.frames; ++k) frame();
    // Confirms that the extra frames did not carry the car into its next state before the skip.
    ASSERT_EQ(routine(), c.state);
    // The flag is up for a single frame. The car must remember the skip by its routine and reach
    // the final pose in the frame after.
    board.mem.set32(kSkipFlag, 1);
    frame();
    board.mem.set32(kSkipFlag, 0);
    EXPECT_EQ(routine(), kSkipped);
    frame();
    EXPECT_EQ(f(32), -16.0f);
    EXPECT_EQ(f(40), -1351.178f);
    EXPECT_EQ(word(44), 0x3000);
    EXPECT_EQ(word(48), 0x8000);
    for (int k = 0; k < 100; ++k) frame();
    // A skipped car does not report that it has stopped: the word stays 0 here, while the full
    // drive ends with 1.
    EXPECT_EQ(board.mem.u32(kStopped), 0u);
    EXPECT_EQ(routine(), kSkipped);
  }
}

TEST_F(Car, SeatsDrawTheirCharactersMarkedForTheRuntime) {
  struct Case {
    std::uint16_t players;
    std::uint8_t lone;
    std::vector<std::pair<I, U>> seats;  // seat, model
    std::vector<F> xs, zs;
  };
  // A lone player takes the first place, x = -4.5292, whichever seat is used. The z value goes
  // with the model instead: -3.9 for 7001 and -4.1 for 7002.
  const Case cases[] = {
      {2, 0, {{0, 7001}, {1, 7002}}, {-4.5292f, 4.7421f}, {-3.9f, -4.1f}},
      {1, 0, {{0, 7001}}, {-4.5292f}, {-3.9f}},
      {1, 1, {{1, 7002}}, {-4.5292f}, {-4.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.players << " " << int{c.lone});
    board.mem.set16(kPlayers, c.players);
    board.mem.set8(kLoneSeat, c.lone);
    game.models.clear();
    game.seatMarks.clear();
    // An identity matrix with no translation, so elements 9 to 11 of each drawn matrix are the
    // seat's own offset.
    board.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    game.player_char_props_draw();
    ASSERT_EQ(game.models.size(), c.seats.size());
    ASSERT_EQ(game.seatMarks.size(), c.seats.size());
    for (std::size_t k = 0; k < c.seats.size(); ++k) {
      // Each seat marked just before its model.
      EXPECT_EQ(game.seatMarks[k], (std::pair<I, std::size_t>{c.seats[k].first, k}));
      EXPECT_EQ(game.models[k].model, c.seats[k].second);
      EXPECT_NEAR(game.models[k].matrix[9], c.xs[k], 1e-5);
      EXPECT_NEAR(game.models[k].matrix[10], 5.5174f, 1e-5);
      EXPECT_NEAR(game.models[k].matrix[11], c.zs[k], 1e-5);
    }
  }
}

TEST_F(Car, ChosenCharactersModelOnlyWhenTheRuntimeCanDrawIt) {
  board.mem.set16(kPlayers, 2);
  game.charsOn = 1;
  game.seatCharacters[0] = 2;
  game.seatCharacters[1] = 3;
  const U own0 = static_cast<U>(game.pm_table(2).model), own1 = static_cast<U>(game.pm_table(3).model);
  // Only seat 1's chosen model can be drawn, so seat 0 must fall back to 7001 without affecting
  // its neighbour.
  game.drawable = {own1};
  game.models.clear();
  game.player_char_props_draw();
  EXPECT_EQ(game.drawnModels(), (std::vector<U>{7001, own1}));
  game.drawable = {own0, own1};
  game.models.clear();
  game.player_char_props_draw();
  EXPECT_EQ(game.drawnModels(), (std::vector<U>{own0, own1}));
  game.charsOn = 0;
}

}  // namespace
