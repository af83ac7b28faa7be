// The rat: its run and its way out, the sniff's models and hold, the shot's
// squeal, spurt, tumble and blink, and the modes that leave it out.
#include <gtest/gtest.h>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kRat = 0x4960, kRun = 0x49B0, kSniff = 0x4AF0, kShot = 0x4BF0;

struct Rat : ::testing::Test, PropStage {
  U place(I sniff, U heading = 0, F y = 1.0f) {
    const U r = spawn({.routine = kRat, .life = sniff, .at = {10, y, 40}, .angles = {0, heading, 0}});
    frame();
    return r;
  }
  // The model drawn in each frame until the routine leaves `routine` or a bound.
  std::vector<U> models(U r, U routine, int bound = 300) {
    std::vector<U> out;
    while (alive(r) && board.mem.u32(r) == routine && static_cast<int>(out.size()) < bound) {
      game.models.clear();
      frame();
      if (!game.models.empty()) out.push_back(game.models.back().model);
    }
    return out;
  }
  F f(U at) { return board.mem.f32(at); }
};

TEST_F(Rat, RunsOneHundredTwentyOneFramesAndLeaves) {
  for (U heading : {0x4000u, 0u, 0x8000u}) {
    group = game.freshTaskGroup();
    const U r = place(0, heading);
    int frames = 0;
    while (alive(r) && frames < 500) {
      frame();
      ++frames;
    }
    EXPECT_EQ(frames, 122) << heading;  // 121 running frames, gone in the next
    const F moved = heading == 0x4000 ? 10.0f - f(r + 32) : 40.0f - f(r + 40);
    EXPECT_NEAR(moved, 121 * 0.4f, 1e-3f) << heading;
  }
}

TEST_F(Rat, RunCyclesItsThirteenModels) {
  const U r = place(0);
  const auto m = models(r, kRun, 14);
  ASSERT_EQ(m.size(), 14u);
  EXPECT_EQ(m[0], 2926u);
  EXPECT_EQ(m[11], 2937u);
  EXPECT_EQ(m[12], 2925u);
}

TEST_F(Rat, SniffsOnceAfterTwentyNineFrames) {
  const U r = place(1);
  const auto run = models(r, kRun);
  ASSERT_EQ(run.size(), 30u);
  EXPECT_EQ(run.back(), 3066u);  // the frame that starts the sniff
  const auto sniff = models(r, kSniff);
  std::vector<U> expected;
  for (U m = 3067; m <= 3076; ++m) expected.push_back(m);
  expected.insert(expected.end(), 60, 3077);
  for (U m = 3078; m <= 3086; ++m) expected.push_back(m);
  expected.push_back(2925);  // back to running
  EXPECT_EQ(sniff, expected);
  EXPECT_EQ(board.mem.s32(r + 80), -1);
  // The sniff's frames do not count toward the run.
  int frames = 0;
  while (alive(r) && frames < 500) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 122 - 30);
}

TEST_F(Rat, ShotSquealsTumblesAndBlinksOut) {
  struct Case {
    I sniff;
    int runFrames;
    F y;
    std::vector<int> seats;
  } cases[] = {{0, 3, 1.0f, {0}}, {0, 3, 1.0f, {0, 1}}, {1, 40, 1.0f, {1}}, {0, 3, -0.5f, {0}}};
  for (const Case& c : cases) {
    group = game.freshTaskGroup();
    const U r = place(c.sniff, 0, c.y);
    for (int n = 0; n < c.runFrames; ++n) frame();
    const F x = f(r + 32);
    std::vector<std::pair<U, int>> shots;
    for (int seat : c.seats) shots.emplace_back(r, seat);
    frame(shots);
    game.cues.clear();
    game.calls.clear();
    game.models.clear();
    frame();
    EXPECT_EQ(board.mem.u32(r), kShot);
    EXPECT_EQ(game.cues, std::vector<U>{0xA01349});
    EXPECT_EQ(game.callsOf("prop_spurt_spawn"), 1);
    EXPECT_EQ(game.drawnModels(), std::vector<U>{2924});
    EXPECT_TRUE(game.listed.empty());
    EXPECT_EQ(f(r + 32), x);  // the frame of the shot does not move it
    int tumbling = 0;
    while (f(r + 36) >= 0.0f && tumbling < 500) {
      frame();
      ++tumbling;
    }
    if (c.y < 0)
      EXPECT_EQ(tumbling, 0);
    else
      EXPECT_GT(tumbling, 0);
    EXPECT_NEAR(f(r + 32), x + 0.2f * static_cast<F>(tumbling), 1e-4f);
    game.models.clear();
    int blink = 0;
    while (alive(r) && blink < 500) {
      frame();
      ++blink;
    }
    EXPECT_EQ(blink, 60);
    EXPECT_EQ(game.models.size(), 30u);
  }
}

TEST_F(Rat, PcAndBossModeLeaveItOut) {
  for (int mode = 0; mode < 2; ++mode) {
    group = game.freshTaskGroup();
    game.pcMode = mode == 0;
    game.bossMode = mode == 1;
    game.models.clear();
    const U r = place(1);
    EXPECT_FALSE(alive(r));
    EXPECT_TRUE(game.models.empty());
  }
  game.pcMode = game.bossMode = 0;
}

}  // namespace
