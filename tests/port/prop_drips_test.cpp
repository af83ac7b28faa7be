// Drips: the hang and the fall, the splash with its sound and the drop's new
// spot, the draws of each frame, and the splash task's animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kDrip = 0x3CB50, kSplash = 0x452C0, kFloor = 0x51EA40, kEvent = 0x520704, kRand = 0x53E380;
constexpr F kFloorLevel = -40.0f;

U next(U& state) { return (state = state * 1103515245u + 12345u) >> 16; }

struct Drips : ::testing::Test, PropStage {
  void SetUp() override { board.mem.setf32(kFloor, kFloorLevel); }
  U place(bool falling, F vy = 0) {
    const U d = spawn({.routine = kDrip, .prop = 80, .at = {5, -37, 6}});
    board.mem.setf32(d + 148, 1.0f);
    board.mem.set32(d + 748, falling ? 1 : 0);
    board.mem.setf32(d + 124, vy);
    return d;
  }
  F f(U at) { return board.mem.f32(at); }
  // Frames until the drop splashes (its frame count back to 0).
  int fall(U d) {
    int n = 0;
    do {
      frame();
      ++n;
    } while (board.mem.s32(d + 80) != 0 && n < 2000);
    return n;
  }
};

TEST_F(Drips, DropHangsThenFallsAndSplashes) {
  const U d = place(true);
  std::vector<U> models;
  for (int n = 0; n < 18; ++n) {
    game.models.clear();
    frame();
    EXPECT_EQ(f(d + 36), -37.0f);  // the first 18 frames hang
    models.push_back(game.models.at(0).model);
  }
  EXPECT_EQ(models.front(), 2603u);
  EXPECT_EQ(models.back(), 2620u);
  frame();
  EXPECT_EQ(f(d + 124), -0.001f);
  EXPECT_EQ(f(d + 36), -37.0f - 0.001f);
  // A long fall: the model stops at 2632.
  for (int n = 0; n < 40; ++n) frame();
  EXPECT_EQ(board.mem.u32(d + 84), 2632u);
  // The splash frame: a splash at the drop's place, a cue, a new spot from the
  // next two draws, waiting again, drawn once more at the top.
  for (int n = 0; n < 200 && f(d + 36) + (f(d + 124) - 0.001f) >= kFloorLevel; ++n) frame();
  const F x = f(d + 32), z = f(d + 40);
  U state = board.mem.u32(kRand);
  const U cue = next(state), rx = next(state), rz = next(state);
  game.cues.clear();
  game.created.clear();
  game.models.clear();
  frame();
  ASSERT_EQ(game.made(kSplash).size(), 1u);
  const U s = game.made(kSplash)[0];
  EXPECT_EQ(board.mem.f32(s + 56), x);
  EXPECT_LT(board.mem.f32(s + 60), kFloorLevel);
  EXPECT_EQ(board.mem.f32(s + 64), z);
  EXPECT_EQ(board.mem.u32(s + 84), 2546u);  // made at 2545, its first frame ran after the drop
  EXPECT_EQ(game.cues, std::vector<U>{0xA01240 + cue % 3});
  EXPECT_EQ(board.mem.u32(kRand), state);  // three draws
  EXPECT_EQ(f(d + 36), -37.0f);
  EXPECT_EQ(f(d + 32), static_cast<F>(static_cast<I>(rx % 60) - 137));
  EXPECT_EQ(f(d + 40), static_cast<F>(static_cast<I>(rz % 400) - 170));
  EXPECT_EQ(board.mem.s32(d + 748), 0);
  EXPECT_EQ(game.drawnModels(), (std::vector<U>{2602, 2546}));
}

TEST_F(Drips, CuesAreOneOfThree) {
  std::vector<U> cues;
  for (U seed = 0; seed < 12; ++seed) {
    group = game.freshTaskGroup();
    board.mem.set32(kRand, seed * 0x51ED27u);
    const U d = place(true);
    game.cues.clear();
    fall(d);
    ASSERT_EQ(game.cues.size(), 1u);
    cues.push_back(game.cues[0]);
  }
  std::sort(cues.begin(), cues.end());
  cues.erase(std::unique(cues.begin(), cues.end()), cues.end());
  EXPECT_EQ(cues, (std::vector<U>{0xA01240, 0xA01241, 0xA01242}));
}

// The y velocity is not reset between drops: the next drop's first
// accelerating frame starts from the last one's speed.
TEST_F(Drips, VelocityCarriesOverBetweenDrops) {
  const U d = place(true, -0.5f);
  fall(d);
  const F vy = f(d + 124);
  EXPECT_LT(vy, -0.5f);
  board.mem.set32(d + 748, 1);
  for (int n = 0; n < 18; ++n) frame();
  EXPECT_EQ(f(d + 124), vy);
  frame();
  EXPECT_EQ(f(d + 124), vy - 0.001f);
  EXPECT_EQ(f(d + 36), vy - 0.001f + -37.0f);
}

// A waiting drop draws once a frame and starts a fall when r mod 60 is 1,
// drawing nothing until then.
TEST_F(Drips, WaitingDropStartsAtRandom) {
  for (U r : {0u, 1u, 61u, 59u}) {
    group = game.freshTaskGroup();
    const U d = place(false);
    seedNext(r);
    U state = board.mem.u32(kRand);
    next(state);
    game.models.clear();
    frame();
    EXPECT_EQ(board.mem.s32(d + 748), r % 60 == 1 ? 1 : 0) << r;
    EXPECT_EQ(board.mem.u32(kRand), state);
    EXPECT_TRUE(game.models.empty());
  }
}

TEST_F(Drips, DropEndsAtEventTen) {
  const U d = place(true);
  board.mem.set8(kEvent, 9);
  frame();
  EXPECT_TRUE(alive(d));
  board.mem.set8(kEvent, 10);
  frame();
  EXPECT_FALSE(alive(d));
}

TEST_F(Drips, SplashPlaysTwentyModelsAtItsScale) {
  game.splash_9f1_spawn(std::bit_cast<U>(1.5f), std::bit_cast<U>(-2.0f), std::bit_cast<U>(30.0f));
  const U s = game.made(kSplash).at(0);
  int frames = 0;
  while (alive(s) && frames < 100) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 21);
  std::vector<U> expected;
  for (U m = 2546; m <= 2565; ++m) expected.push_back(m);
  EXPECT_EQ(game.drawnModels(), expected);
  const auto& m = game.models.front().matrix;
  EXPECT_FLOAT_EQ(m[0], 0.6f);
  EXPECT_FLOAT_EQ(m[4], 0.6f);
  EXPECT_FLOAT_EQ(m[8], 0.6f);
  EXPECT_FLOAT_EQ(m[9], 1.5f);
  EXPECT_FLOAT_EQ(m[10], -2.0f);
  EXPECT_FLOAT_EQ(m[11], 30.0f);
}

}  // namespace
