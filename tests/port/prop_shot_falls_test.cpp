// Shot props that fall or spurt: the statue piece's knocks, the hanging
// prop's first hit and fall, the insect's twitch and its fall, the meat's
// spurting motion.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kStatue = 0x3EC90, kHanging = 0x3F600, kInsect = 0x3EE00, kInsectFall = 0x3EEE0, kMeat = 0x3ED70;
constexpr U kMark = 0x42F20, kFloor = 0x51EA40;
constexpr F kFloorLevel = -3.5f;

struct ShotFalls : ::testing::Test, PropStage {
  void SetUp() override {
    board.mem.setf32(kFloor, kFloorLevel);
    for (int n : {80, 83, 84, 90}) rom.row(n, PropRow::of(n));
  }
  U prop(U routine, int n, U model) {
    const U p = spawn({.routine = routine, .prop = n, .at = {4.0f, 10.0f, 30.0f}});
    board.mem.set32(p + 84, model);
    board.mem.setf32(p + 148, 1.0f);
    board.mem.set32(p + 752, 1);
    return p;
  }
  // A frame after a shot of seat 0 in the frame before, its records cleared.
  void hitFrame(U p) {
    frame({{p, 0}});
    game.cues.clear();
    game.created.clear();
    game.calls.clear();
    game.models.clear();
    frame();
  }
  F f(U at) { return board.mem.f32(at); }
};

TEST_F(ShotFalls, StatuePieceHitEveryFrameHovers) {
  const U s = prop(kStatue, 80, 3000);
  board.mem.setf32(s + 136, -0.02f);
  board.mem.set32(s + 796, 50);
  board.mem.set32(s + 800, -30);
  frame();
  EXPECT_EQ(f(s + 124), -0.02f);
  EXPECT_EQ(game.models.at(0).fade, 150);  // drawn translucent
  EXPECT_EQ(game.fade, 255);                // and back to full opacity
  hitFrame(s);
  EXPECT_EQ(game.cues, std::vector<U>{0xA01259});
  EXPECT_EQ(game.made(kMark).size(), 1u);
  const F y = f(s + 36);
  for (int n = 0; n < 6; ++n) {
    frame({{s, n & 1}});
    if (n == 0) continue;  // this frame's hit is seen in the next
    EXPECT_EQ(f(s + 124), 0.3f + -0.02f) << n;
    EXPECT_EQ(f(s + 128), 0.4f);
  }
  EXPECT_GT(f(s + 36), y);
  EXPECT_EQ(board.mem.u32(s + 44), 50u * 9);
  // Left alone it falls, and ends below -130.
  int frames = 0;
  while (alive(s) && frames < 1000) frame(), ++frames;
  EXPECT_LT(f(s + 36), -130.0f);
  EXPECT_LT(frames, 1000);
}

TEST_F(ShotFalls, HangingPropFallsFromItsFirstHit) {
  const U h = prop(kHanging, 90, 3100);
  frame();
  frame();
  EXPECT_EQ(f(h + 36), 10.0f);
  hitFrame(h);
  EXPECT_EQ(f(h + 124), -0.015f - 0.015f);
  EXPECT_EQ(f(h + 36), 10.0f + (-0.015f - 0.015f));
  EXPECT_EQ(game.cues, std::vector<U>{0xA01366});
  EXPECT_EQ(game.made(kMark).size(), 1u);
  const I sx = board.mem.s32(h + 796), sz = board.mem.s32(h + 800);
  EXPECT_GE(sx, -10);
  EXPECT_LE(sx, 10);
  EXPECT_GE(sz, -10);
  EXPECT_LE(sz, 10);
  EXPECT_EQ(board.mem.s32(h + 44), sx);
  // A later hit: the cue and the mark, no new spins or speed.
  const F vy = f(h + 124);
  const int draws = drawsOf([&] { hitFrame(h); });
  EXPECT_EQ(draws, 1);  // the mark's
  EXPECT_EQ(game.cues, std::vector<U>{0xA01366});
  EXPECT_EQ(game.made(kMark).size(), 1u);
  EXPECT_EQ(board.mem.s32(h + 796), sx);
  EXPECT_EQ(board.mem.s32(h + 800), sz);
  EXPECT_EQ(f(h + 124), vy - 0.015f - 0.015f);
}

TEST_F(ShotFalls, InsectTwitchesBetweenItsPoses) {
  const U in = prop(kInsect, 83, 4522);
  board.mem.set32(in + 760, 1);
  board.mem.set32(in + 824, 5);
  std::vector<U> shown;
  for (int n = 0; n < 400; ++n) {
    game.models.clear();
    frame();
    shown.push_back(game.drawnModels().at(0));
  }
  // Runs of one model: 4522 between, 4521 six frames, 4523 four to 24.
  std::vector<std::pair<U, int>> runs;
  for (U m : shown)
    if (!runs.empty() && runs.back().first == m)
      ++runs.back().second;
    else
      runs.emplace_back(m, 1);
  runs.pop_back();  // cut off
  ASSERT_GT(runs.size(), 12u);
  std::set<int> highs;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const auto [m, n] = runs[k];
    if (m == 4522) {
      EXPECT_EQ(n, 1) << k;
    }
    if (m == 4521) {
      EXPECT_EQ(n, 6) << k;
    }
    if (m == 4523 && k > 0) {
      EXPECT_GE(n, 4) << k;
      EXPECT_LE(n, 24) << k;
      highs.insert(n);
    }
  }
  EXPECT_GT(highs.size(), 3u);
}

TEST_F(ShotFalls, InsectShotDuringItsPauseFallsFromTheShownModel) {
  const U in = prop(kInsect, 83, 4521);
  board.mem.set32(in + 760, -1);
  board.mem.set32(in + 824, 5);
  frame();
  frame({{in, 0}});
  game.models.clear();
  frame();
  // The hit frame still counts its pause and draws it.
  EXPECT_EQ(game.drawnModels(), std::vector<U>{4521});
  EXPECT_EQ(board.mem.s32(in + 80), 3);
  EXPECT_EQ(board.mem.u32(in), kInsectFall);
  EXPECT_EQ(game.callsOf("prop_spurt_spawn"), 1);
  EXPECT_EQ(game.cues, std::vector<U>{PropRow::of(83).cue});
  game.listed.clear();
  game.models.clear();
  frame();
  EXPECT_EQ(game.drawnModels(), std::vector<U>{4521});
  EXPECT_EQ(f(in + 124), 0.5f - 0.04f);
  EXPECT_EQ(f(in + 32), 4.0f - 0.2f);
  EXPECT_EQ(f(in + 40), 30.0f + 0.2f);
  EXPECT_EQ(board.mem.u32(in + 44), static_cast<U>(-768));
  EXPECT_TRUE(game.listed.empty());
  // It ends on the first frame that finds it below the floor.
  board.mem.setf32(in + 36, kFloorLevel);
  frame();
  EXPECT_TRUE(alive(in));
  board.mem.setf32(in + 36, kFloorLevel - 0.01f);
  frame();
  EXPECT_FALSE(alive(in));
}

TEST_F(ShotFalls, MeatSpurtsThroughItsMotionOncePerRest) {
  const U meat = prop(kMeat, 84, 4529);
  frame();
  EXPECT_EQ(game.drawnModels(), std::vector<U>{4529});
  frame({{meat, 0}});
  std::vector<U> shown;
  for (int n = 0; n < 130; ++n) {
    game.models.clear();
    // Shots while it moves change nothing.
    frame(n % 10 == 5 ? std::vector<std::pair<U, int>>{{meat, 0}} : std::vector<std::pair<U, int>>{});
    shown.push_back(game.drawnModels().at(0));
  }
  std::vector<U> expected;
  for (U m = 4531; m <= 4648; ++m) expected.push_back(m);
  while (expected.size() < shown.size()) expected.push_back(4529);
  // The shot of frame 125 lands at rest and starts it again.
  expected[126] = 4531;
  for (std::size_t k = 127; k < expected.size(); ++k) expected[k] = expected[k - 1] + 1;
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(game.callsOf("prop_spurt_spawn"), 2);
}

}  // namespace
