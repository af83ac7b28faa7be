// Animated and event-switched props: the puff target, the switched props and
// their shattering, the spinner, the two loops and the region prop.
#include <gtest/gtest.h>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kPuff = 0x3C6B0, kSwap = 0x3BFA0, kAnimOnce = 0x42CF0, kSpinner = 0x3F3F0;
constexpr U kLoop104 = 0x3F800, kLoop108 = 0x3F840, kRegionProp = 0x3F880;
constexpr U kCameraFrame = 0x51EB9C, kRegion = 0x51F791, kFlags = 0x51E940;

struct Animated : ::testing::Test, PropStage {
  void SetUp() override {
    for (int n : {15, 30, 31, 86, 96, 104, 108, 120}) rom.row(n, PropRow::of(n));
  }
  // Starting a fresh group and emptying both lists lets a test that loops over cases count just
  // what the current case makes and draws. Word 84 holds the model, 148 the scale, and 752 at 0
  // keeps the puff target undrawn.
  U prop(U routine, int n, std::array<F, 3> at = {4.0f, 1.0f, 30.0f}) {
    group = game.freshTaskGroup();
    game.created.clear();
    game.models.clear();
    const U p = spawn({.routine = routine, .prop = n, .at = at});
    board.mem.set32(p + 84, static_cast<U>(PropRow::of(n).models[0]));
    board.mem.setf32(p + 148, 1.0f);
    board.mem.set32(p + 752, 1);
    return p;
  }
  // The models drawn in each of n frames (one or none a frame).
  std::vector<U> run(int n, U shotAt = 0, int shotFrame = -1) {
    std::vector<U> shown;
    for (int k = 0; k < n; ++k) {
      game.models.clear();
      frame(k == shotFrame ? std::vector<std::pair<U, int>>{{shotAt, 0}} : std::vector<std::pair<U, int>>{});
      const auto m = game.drawnModels();
      // A 0 marks a frame that drew nothing, so the list keeps one entry a frame and an index in
      // it is a frame number.
      shown.push_back(m.empty() ? 0 : m[0]);
    }
    return shown;
  }
};

TEST_F(Animated, PuffPlaysFromTheHitFrameAndIsNotRestartedWhilePlaying) {
  const U t = prop(kPuff, 15);
  frame();
  EXPECT_TRUE(game.models.empty());
  EXPECT_EQ(game.listed, std::vector<U>{t});
  // Taken before the hit frame, so the single draw checked below covers both that frame and the
  // first one that plays: the yaw, the high half of the new state.
  const U before = randState();
  frame({{t, 0}});
  std::vector<U> shown;
  for (int k = 0; k < 110; ++k) {
    game.models.clear();
    // Shot again while it plays: nothing restarts.
    frame(k == 50 ? std::vector<std::pair<U, int>>{{t, 1}} : std::vector<std::pair<U, int>>{});
    if (k == 0) {
      EXPECT_EQ(drawsSince(before), 1);
      EXPECT_EQ(board.mem.u32(t + 48), board.mem.u32(0x53E380) >> 16);
      // Drawn 5 above the target, which stays where it was.
      EXPECT_EQ(game.models.at(0).matrix[10], 6.0f);
      EXPECT_EQ(board.mem.f32(t + 36), 1.0f);
    }
    const auto m = game.drawnModels();
    shown.push_back(m.empty() ? 0 : m[0]);
  }
  std::vector<U> expected;
  // 99 models, 4803 to 4901, one a frame, then 11 empty frames up to 110. A restart from the shot
  // at frame 50 would put 4803 in the middle of the list.
  for (U m = 4803; m <= 4901; ++m) expected.push_back(m);
  expected.resize(110, 0);
  EXPECT_EQ(shown, expected);
  // The next hit plays it again, with a new yaw.
  const U yaw = board.mem.u32(t + 48);
  frame({{t, 0}});
  game.models.clear();
  EXPECT_EQ(drawsOf([&] { frame(); }), 1);
  EXPECT_EQ(game.drawnModels(), std::vector<U>{4803});
  EXPECT_NE(board.mem.u32(t + 48), yaw);
}

TEST_F(Animated, HiddenPuffTargetStartsItsPuffUndrawn) {
  const U t = prop(kPuff, 15);
  // A hidden target still takes the hit, but its model waits at 4802, one before the first drawn.
  // Once shown, the next frame steps to 4803.
  board.mem.set32(t + 752, 0);
  frame();
  frame({{t, 0}});
  game.models.clear();
  frame();
  EXPECT_NE(board.mem.u32(t + 88) & (1u << 28), 0u);
  EXPECT_EQ(board.mem.u32(t + 84), 4802u);
  EXPECT_TRUE(game.models.empty());
  board.mem.set32(t + 752, 1);
  frame();
  EXPECT_EQ(game.drawnModels(), std::vector<U>{4803});
}

TEST_F(Animated, SwitchedPropsWatchTheirFlagOnce) {
  // Prop 86 is matched by its x too: 505 watches 0x50 while 505.5 watches nothing, and 557.9
  // watches 0x54 while 557.8999 does not. Prop 96 at the same 505 watches nothing, so number and
  // place both count.
  struct Case {
    int prop;
    F x;
    U flag;  // index among the item flags, or 0 for none
    U shatter;
    F lift;
  } cases[] = {{30, 4.0f, 0x06, 5072, 0},      {31, 4.0f, 0x05, 5072, 0},      {86, 505.0f, 0x50, 6062, 18},
               {86, 515.0f, 0x51, 6062, 18},   {86, 532.0f, 0x52, 6062, 18},   {86, 549.0f, 0x53, 6062, 18},
               {86, 557.9f, 0x54, 6062, 18},   {86, 505.5f, 0, 0, 0},          {86, 557.8999f, 0, 0, 0},
               {96, 505.0f, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prop << " at " << c.x);
    for (U k = 0; k < 256; ++k) board.mem.set8(kFlags + k, 0);
    const U p = prop(kSwap, c.prop, {c.x, 1.0f, 30.0f});
    frame();
    EXPECT_EQ(board.mem.s32(p + 812), 0);
    // Every watched byte set: only its own one may switch it.
    for (U k : {0x05u, 0x06u, 0x50u, 0x51u, 0x52u, 0x53u, 0x54u})
      if (k != c.flag) board.mem.set8(kFlags + k, 1);
    if (c.flag == 0) {
      frame();
      EXPECT_EQ(board.mem.s32(p + 812), 0);
      EXPECT_TRUE(game.made(kAnimOnce).empty());
      continue;
    }
    frame();
    EXPECT_EQ(board.mem.s32(p + 812), 0);
    board.mem.set8(kFlags + c.flag, 1);
    game.models.clear();
    frame();
    EXPECT_EQ(board.mem.s32(p + 812), 1);
    EXPECT_EQ(board.mem.u32(p + 84), static_cast<U>(PropRow::of(c.prop).models[1]));
    const auto shatter = game.made(kAnimOnce);
    ASSERT_EQ(shatter.size(), 1u);
    EXPECT_EQ(board.mem.u32(shatter[0] + 84), c.shatter);
    EXPECT_EQ(board.mem.f32(shatter[0] + 36), 1.0f + c.lift);
    // Once switched the byte no longer matters.
    board.mem.set32(p + 84, 1234);
    frame();
    EXPECT_EQ(game.made(kAnimOnce).size(), 1u);
    EXPECT_EQ(board.mem.u32(p + 84), 1234u);
  }
}

TEST_F(Animated, ShatterShowsFortyThreeModels) {
  const U p = prop(kSwap, 30);
  board.mem.set32(p + 48, 0x4000);
  game.prop_glass_shatter(p);
  const U a = game.made(kAnimOnce).at(0);
  board.mem.set32(p + 752, 0);  // the prop itself stays out of the picture
  std::vector<U> shown;
  int frames = 0;
  while (alive(a) && frames < 100) {
    game.models.clear();
    frame();
    ++frames;
    for (U m : game.drawnModels()) shown.push_back(m);
  }
  std::vector<U> expected;
  // The model steps from 5072 before the first draw, so the 43 drawn are 5073 to 5115, one a
  // frame; the 44th frame ends the task and draws nothing.
  for (U m = 5073; m <= 5072 + 43; ++m) expected.push_back(m);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(frames, 44);
}

TEST_F(Animated, SpinnerWindsDownOnlyPastX500AfterItsCue) {
  // An x of exactly 500 does not wind down. The 511 fits a speed of 2048 that loses 4 a frame: it
  // reaches 0 on frame 512, which is no longer counted.
  struct Case {
    F x;
    int turning;  // frames after the cue with a speed above 0
    I rest;
  } cases[] = {{501.0f, 511, 0}, {500.0f, 1000, 2048}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    board.mem.setf32(kCameraFrame, 871.5f);
    const U s = prop(kSpinner, 96, {c.x, 1.0f, 30.0f});
    frame();
    EXPECT_EQ(board.mem.s32(s + 796), 2048);
    EXPECT_EQ(board.mem.u32(s + 52), 2048u);
    board.mem.setf32(kCameraFrame, 872.0f);
    int turning = 0;
    for (int n = 0; n < 1000; ++n) {
      frame();
      if (board.mem.s32(s + 796) > 0) ++turning;
    }
    EXPECT_EQ(turning, c.turning);
    EXPECT_EQ(board.mem.s32(s + 796), c.rest);
  }
  // Made after the cue, it starts at 0 and never turns.
  const U late = prop(kSpinner, 96, {600.0f, 1.0f, 30.0f});
  frame();
  EXPECT_EQ(board.mem.s32(late + 796), 0);
  EXPECT_EQ(board.mem.u32(late + 52), 0u);
}

TEST_F(Animated, LoopsStepAndWrap) {
  struct Case {
    U routine;
    int prop;
    U first, last;
  } cases[] = {{kLoop104, 104, 6233, 6236}, {kLoop108, 108, 4324, 4373}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    const U p = prop(c.routine, c.prop);
    // Starting one short of the last model makes three frames enough: 6235 steps to 6236, wraps to
    // 6233, then goes to 6234. The step comes before the draw.
    board.mem.set32(p + 84, c.last - 1);
    EXPECT_EQ(run(3), (std::vector<U>{c.last, c.first, c.first + 1}));
  }
}

TEST_F(Animated, RegionPropShownOnlyInRegionThree) {
  // In regions 2 and 0 the prop ends in its first frame without drawing, so each region needs a
  // prop of its own.
  for (std::uint8_t region : {3, 2, 0}) {
    SCOPED_TRACE(int{region});
    board.mem.set8(kRegion, region);
    const U p = prop(kRegionProp, 120);
    frame();
    EXPECT_EQ(alive(p), region == 3);
    EXPECT_EQ(game.models.size(), region == 3 ? 1u : 0u);
  }
}

}  // namespace
