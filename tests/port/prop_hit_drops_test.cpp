// Hit drops, falling lids and flying doors: the drop's place, scale and
// models, the props that drop one (at each hit, or once when a flag is set),
// the lid's stages with its halves and the route flag, the door's launch and
// its growing spins.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kDropPiece = 0x41FF0, kHitDrop = 0x3E5F0, kWindow = 0x3F3A0, kFallSpin = 0x42EC0;
constexpr U kLid = 0x3EF60, kDoor = 0x3E9B0, kDoorFly = 0x3EB90, kMark = 0x42F20;
constexpr U kProp = 0x510000;  // a prop's record, outside the task group
constexpr U kArea = 0x51F9D0, kRouteFlag = 0x51F270, kDoorFlag = 0x51E94E, kWindowFlag = 0x51E980;

struct HitDrops : ::testing::Test, PropStage {
  void SetUp() override {
    for (int n : {13, 43, 51, 64, 67, 78, 86, 94, 15}) rom.row(n, PropRow::of(n));
  }
  // A prop task of a routine, shown by its schedule.
  U prop(U routine, int n) {
    const U p = spawn({.routine = routine, .prop = n, .at = {4.0f, 1.0f, 30.0f}});
    board.mem.set32(p + 84, static_cast<U>(PropRow::of(n).models[0]));
    board.mem.setf32(p + 148, 2.0f);
    board.mem.set32(p + 752, 1);
    board.mem.set32(p + 748, 0);
    return p;
  }
  // The record of prop n at (4, 1, 30), upright, at scale 2, outside the group.
  U source(int n) {
    board.mem.set16(kProp + 204, static_cast<std::uint16_t>(n));
    const F at[3] = {4.0f, 1.0f, 30.0f};
    for (U k = 0; k < 3; ++k) {
      board.mem.setf32(kProp + 32 + 4 * k, at[k]);
      board.mem.set32(kProp + 44 + 4 * k, 0);
    }
    board.mem.setf32(kProp + 148, 2.0f);
    return kProp;
  }
  // The frames a task lives and the models it draws, frame by frame.
  std::vector<std::vector<U>> run(U task, int most = 400) {
    std::vector<std::vector<U>> frames;
    for (int n = 0; n < most && alive(task); ++n) {
      game.models.clear();
      frame();
      frames.push_back(game.drawnModels());
    }
    return frames;
  }
};

TEST_F(HitDrops, DropShowsModels958To1011AndEndsOnItsFiftyFifthFrame) {
  game.prop_hit_drop(source(51));
  const U d = game.made(kDropPiece).at(0);
  const auto frames = run(d);
  ASSERT_EQ(frames.size(), 55u);
  for (std::size_t k = 0; k < 54; ++k) EXPECT_EQ(frames[k], std::vector<U>{958 + static_cast<U>(k)}) << k;
  EXPECT_TRUE(frames.back().empty());
}

TEST_F(HitDrops, DropPlaceAndScaleByPropNumber) {
  struct Case {
    int prop;
    std::array<F, 3> at;
    U yaw;
    F scale;
    std::array<F, 3> axes;  // the drawn scale on the drop's scale
  } cases[] = {
      {13, {4.0f, 1.0f, 29.0f}, 0x1000, 1.0f, {1, 1.5f, 1}},
      {51, {4.0f, -2.0f, 30.0f}, 0x9000, 3.6f, {1, 1.5f, 1}},
      {64, {4.0f, 1.0f - 0.6f, 30.0f}, 0x9000, 0.6f, {1, 1.5f, 1}},
      {86, {4.0f, 6.0f, 30.0f}, 0x9000, 3.0f, {1, 1.5f, 1}},
      {94, {-32.0f, -12.5f, 175.0f}, 0x8000, 1.5f, {1.75f, 1, 1}},
      // Any other prop keeps its own scale.
      {15, {4.0f, 1.0f, 30.0f}, 0x1000, 2.0f, {1, 1.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    group = game.freshTaskGroup();
    game.created.clear();
    const U p = source(c.prop);
    board.mem.set32(p + 48, 0x1000);
    game.prop_hit_drop(p);
    const U d = game.made(kDropPiece).at(0);
    for (U k = 0; k < 3; ++k) EXPECT_EQ(board.mem.f32(d + 32 + 4 * k), c.at[k]) << k;
    EXPECT_EQ(board.mem.u32(d + 48), c.yaw);
    EXPECT_FLOAT_EQ(board.mem.f32(d + 148), c.scale);
    EXPECT_EQ(board.mem.u32(d + 84), 957u);
    EXPECT_EQ(board.mem.s16(d + 204), c.prop);
    // Drawn upright: the scale of each axis is the length of its column.
    board.mem.set32(d + 48, 0);
    game.models.clear();
    frame();
    ASSERT_EQ(game.models.size(), 1u);
    const auto& m = game.models[0].matrix;
    for (std::size_t k = 0; k < 3; ++k) {
      const F len = std::sqrt(m[k] * m[k] + m[3 + k] * m[3 + k] + m[6 + k] * m[6 + k]);
      EXPECT_NEAR(len, c.scale * c.axes[k], 1e-5f) << k;
    }
  }
}

TEST_F(HitDrops, Prop64DropsOneEachHitFrameAndIsNotDrawn) {
  const U p = prop(kHitDrop, 64);
  frame();
  frame({{p, 0}});
  frame({{p, 1}});  // the first hit seen; shot again
  game.models.clear();
  frame();  // the second
  EXPECT_EQ(game.made(kDropPiece).size(), 2u);
  EXPECT_EQ(game.cues, (std::vector<U>{PropRow::of(64).cue, PropRow::of(64).cue}));
  EXPECT_EQ(game.listed, std::vector<U>{p});
  frame();
  EXPECT_EQ(game.made(kDropPiece).size(), 2u);
  const auto drawn = game.drawnModels();
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), static_cast<U>(PropRow::of(64).models[0])), 0);
  EXPECT_EQ(game.callsOf("prop_hit_drop"), 2);
}

TEST_F(HitDrops, WindowBreaksOnceWhenItsFlagIsSet) {
  const U w = prop(kWindow, 94);
  board.mem.set32(w + 84, 5743);
  frame();
  EXPECT_EQ(game.drawnModels(), std::vector<U>{5743});
  EXPECT_TRUE(game.made(kDropPiece).empty());
  board.mem.set8(kWindowFlag, 1);
  for (int n = 0; n < 5; ++n) frame();
  EXPECT_EQ(board.mem.u32(w + 84), 5744u);
  EXPECT_EQ(game.cues, std::vector<U>{0xA01101});
  EXPECT_EQ(game.made(kDropPiece).size(), 1u);
  // A window of another model never breaks.
  const U other = prop(kWindow, 94);
  board.mem.set32(other + 84, 5745);
  frame();
  EXPECT_EQ(board.mem.u32(other + 84), 5745u);
  EXPECT_EQ(game.made(kDropPiece).size(), 1u);
}

TEST_F(HitDrops, LidCopyFallsSpinningFor121Frames) {
  const U p = source(70);
  board.mem.set32(p + 84, 777);
  board.mem.set32(p + 88, 0x04000401);
  board.mem.set32(p + 52, 0x100);
  game.prop_lid_fly(p);
  const U c = game.made(kFallSpin).at(0);
  EXPECT_EQ(board.mem.u32(c + 88), 0x04000401u);
  EXPECT_EQ(board.mem.f32(c + 148), 2.0f);
  frame();
  EXPECT_EQ(board.mem.u32(c + 52), 0x100u + 768u);
  EXPECT_EQ(board.mem.f32(c + 124), -0.03f);
  EXPECT_EQ(board.mem.f32(c + 36), 1.0f - 0.03f);
  int frames = 1;
  while (alive(c) && frames < 300) frame(), ++frames;
  EXPECT_EQ(frames, 122);
}

TEST_F(HitDrops, LidThrowsItsHalvesAtItsThirdStageAndOpensTheRoute) {
  PropRow row = PropRow::of(67);
  row.models = {5000, 5001, 0, 5003, -1};
  rom.row(67, row);
  const U lid = prop(kLid, 67);
  board.mem.set32(lid + 84, 5000);
  frame();
  std::vector<U> models;
  for (int hit = 1; hit <= 3; ++hit) {
    frame({{lid, 0}});
    game.created.clear();
    frame();
    models.push_back(board.mem.u32(lid + 84));
    EXPECT_EQ(board.mem.s32(lid + 812), hit);
    EXPECT_EQ(board.mem.f32(lid + 144), row.radii[static_cast<std::size_t>(hit)]) << hit;
    EXPECT_EQ(game.made(kMark).size(), 1u) << hit;
    if (hit < 3) {
      EXPECT_TRUE(game.made(kFallSpin).empty());
      EXPECT_EQ(board.mem.u8(kRouteFlag), 0);
    }
  }
  // The second stage's model word 0 keeps the first's; the third throws the
  // halves and leaves model 1.
  EXPECT_EQ(models, (std::vector<U>{5001, 5001, 1}));
  const auto halves = game.made(kFallSpin);
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_EQ(board.mem.u32(halves[0] + 84), 1303u);
  EXPECT_EQ(board.mem.u32(halves[0] + 48), 0u);
  EXPECT_EQ(board.mem.u32(halves[1] + 84), 1304u);
  EXPECT_EQ(board.mem.u32(halves[1] + 48), 0x8000u);
  // The flag is written from the next frame on, every frame.
  EXPECT_EQ(board.mem.u8(kRouteFlag), 0);
  for (int n = 0; n < 3; ++n) {
    frame();
    EXPECT_EQ(board.mem.u8(kRouteFlag), 1) << n;
    board.mem.set8(kRouteFlag, 0);
  }
  // Stage 3's next word is -1: further shots are ignored.
  game.cues.clear();
  frame({{lid, 0}});
  frame();
  EXPECT_TRUE(game.cues.empty());
  EXPECT_EQ(board.mem.s32(lid + 812), 3);
}

TEST_F(HitDrops, DoorOutsideItsSubListDrawsOnlyItsFrame) {
  board.mem.set8(kArea, 2);
  const U door = prop(kDoor, 78);
  board.mem.set8(kDoorFlag, 1);
  frame();
  EXPECT_EQ(game.drawnModels(), std::vector<U>{357});
  const auto& m = game.models[0].matrix;
  EXPECT_FLOAT_EQ(m[0], 0.9f);
  EXPECT_FLOAT_EQ(m[4], 1.4f);
  EXPECT_FLOAT_EQ(m[8], 1.0f);
  EXPECT_EQ(board.mem.u32(door), kDoor);
}

TEST_F(HitDrops, DoorFliesWithSpinsGrowingByATenth) {
  struct Case {
    U model;
    std::vector<I> spinsY;
    F vz, az;
  } cases[] = {{1306, {384, 422, 464}, 0.2f, 0.07f}, {1307, {-576, -633, -696}, -0.3f, -0.05f}};
  board.mem.set8(kArea, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    board.mem.set8(kDoorFlag, 0);
    const U door = prop(kDoor, 78);
    board.mem.set32(door + 84, c.model);
    frame();
    EXPECT_EQ(board.mem.u32(door), kDoor);
    board.mem.set8(kDoorFlag, 1);
    game.cues.clear();
    game.models.clear();
    frame();
    EXPECT_EQ(game.cues, std::vector<U>{0xA01221});
    EXPECT_EQ(game.drawnModels(), std::vector<U>{c.model});  // drawn in its launch frame
    EXPECT_EQ(board.mem.u32(door), kDoorFly);
    EXPECT_EQ(board.mem.f32(door + 128), c.vz);
    EXPECT_EQ(board.mem.f32(door + 140), c.az);
    std::vector<I> spins;
    std::vector<bool> drawn;
    for (int n = 0; n < 2; ++n) {
      spins.push_back(board.mem.s32(door + 748));
      game.models.clear();
      frame();
      drawn.push_back(!game.models.empty());
    }
    spins.push_back(board.mem.s32(door + 748));
    EXPECT_EQ(spins, c.spinsY);
    EXPECT_EQ(drawn, (std::vector<bool>{true, false}));
    EXPECT_EQ(board.mem.f32(door + 32), 4.0f - 0.15f + (-0.15f - 0.02f));
    // Gone once below -35.
    board.mem.setf32(door + 36, -35.5f);
    frame();
    EXPECT_FALSE(alive(door));
  }
}

}  // namespace
