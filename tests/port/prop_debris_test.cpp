// Prop break-up: the draws of each spawner, the pieces' lifetimes and
// blinking, floor bounces, growing speeds, the room walls of a few props and
// the two arithmetic forms of the random offsets.
#include <gtest/gtest.h>

#include <bit>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kProp = 0x510000;  // a prop's record, outside the task group
constexpr U kFloor = 0x51EA40;
constexpr F kFloorLevel = -3.5f;

struct PropPieces : ::testing::Test, PropStage {
  void SetUp() override {
    board.mem.setf32(kFloor, kFloorLevel);
    for (int n : {0, 3, 15, 16, 52, 53, 59, 68, 73, 82}) rom.row(n, PropRow::of(n));
  }
  void prop(int n, F scale = 1.0f) {
    board.mem.set16(kProp + 204, static_cast<std::uint16_t>(n));
    board.mem.setf32(kProp + 148, scale);
    for (U k = 0; k < 3; ++k) board.mem.setf32(kProp + 32 + 4 * k, 0);
  }
  // A piece task of a routine with its fields cleared, alone in a fresh group.
  U piece(U routine, int prop = 15) {
    group = game.freshTaskGroup();
    const U t = game.task_create(routine, 968);
    game.task_clear_work(t);
    board.mem.set16(t + 204, static_cast<std::uint16_t>(prop));
    board.mem.setf32(t + 148, 1.0f);
    return t;
  }
  // The models a task draws, frame by frame, and the frame it ends in.
  std::pair<std::vector<std::vector<U>>, int> run(U task) {
    std::vector<std::vector<U>> frames;
    for (int n = 1; n <= 400; ++n) {
      game.models.clear();
      frame();
      if (!alive(task)) return {frames, n};
      frames.push_back(game.drawnModels());
    }
    return {frames, 0};
  }
};

TEST_F(PropPieces, DrawsOfEachSpawner) {
  struct Case {
    const char* name;
    void (vesk::test::PropHost::*spawner)(U);
    int prop, draws;
  } cases[] = {
      {"break pieces, tabled", &vesk::test::PropHost::prop_break_pieces, 3, 6 * 15},
      {"break pieces, tabled", &vesk::test::PropHost::prop_break_pieces, 68, 6 * 15},
      {"break pieces, other", &vesk::test::PropHost::prop_break_pieces, 15, 6 * 12},
      {"skull", &vesk::test::PropHost::prop_skull_burst, 16, 5 * 2},
      {"statue", &vesk::test::PropHost::prop_statue_break, 52, 10 * 14},
      {"shards", &vesk::test::PropHost::prop_plate_shards, 53, 4 * 6},
      {"break animation", &vesk::test::PropHost::prop_break_anim_spawn, 15, 1},
      {"collapse", &vesk::test::PropHost::prop_collapse_anim_spawn, 24, 0},
      {"tumbling copy", &vesk::test::PropHost::prop_tumble_copy, 15, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prop(c.prop);
    EXPECT_EQ(drawsOf([&] { (game.*c.spawner)(kProp); }), c.draws);
  }
  // The pieces of a prop outside the table have no model, speed or gravity of their own.
  prop(15);
  game.created.clear();
  game.prop_break_pieces(kProp);
  for (U p : game.made(0x403F0)) {
    EXPECT_EQ(board.mem.u32(p + 84), 0u);
    EXPECT_EQ(board.mem.f32(p + 124), 0.0f);
    EXPECT_EQ(board.mem.f32(p + 136), 0.0f);
  }
}

TEST_F(PropPieces, LifetimesAndBlinking) {
  struct Case {
    U routine;
    int lasts, blinkFrom;
  } cases[] = {{0x42D90, 60, 30}, {0x403F0, 90, 60}, {0x40520, 90, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    const U p = piece(c.routine);
    board.mem.set32(p + 84, 77);
    board.mem.setf32(p + 36, 50.0f);
    const auto [frames, end] = run(p);
    EXPECT_EQ(end, c.lasts + 1);
    for (int k = 1; k <= c.lasts; ++k) {
      const bool drawn = k < c.blinkFrom || k % 2 == 1;
      EXPECT_EQ(frames[static_cast<std::size_t>(k - 1)].size(), drawn ? 1u : 0u) << k;
    }
  }
}

TEST_F(PropPieces, BreakAnimationShowsEachModelTwice) {
  prop(15);
  game.prop_break_anim_spawn(kProp);
  const U anim = game.made(0x3FD80).at(0);
  const auto [frames, end] = run(anim);
  EXPECT_EQ(end, 59);
  std::vector<U> models, expected;
  for (const auto& f : frames) {
    ASSERT_EQ(f.size(), 2u);  // the model and its glow pass
    EXPECT_EQ(f[0], f[1]);
    models.push_back(f[0]);
  }
  for (int k = 1; k <= 58; ++k) expected.push_back(1880 + static_cast<U>(k / 2));
  EXPECT_EQ(models, expected);
}

TEST_F(PropPieces, CollapseShowsOddModelsAtTheEnd) {
  prop(24);
  game.prop_collapse_anim_spawn(kProp);
  const U anim = game.made(0x3FF70).at(0);
  const auto [frames, end] = run(anim);
  EXPECT_EQ(end, 50);
  std::vector<U> models, expected;
  for (const auto& f : frames)
    if (!f.empty()) models.push_back(f[0]);
  for (U g = 1; g <= 39; ++g) expected.push_back(879 + g);
  for (U g = 41; g <= 49; g += 2) expected.push_back(879 + g);
  EXPECT_EQ(models, expected);
}

// Each contact leaves at the bounce speed, 0.1 less each time in single
// precision; the values are Python's, through struct's float32:
//   v = f(0.6); repeat: v = f(v - f(0.1))   with f = pack/unpack '<f'.
TEST_F(PropPieces, BounceSpeedsFallByATenthAContact) {
  const U expected[] = {0x3F19999A, 0x3F000000, 0x3ECCCCCD, 0x3E99999A, 0x3E4CCCCE,
                        0x3DCCCCCF, 0x32800000, 0xBDCCCCCB, 0xBE4CCCCC};
  for (U routine : {0x403F0u, 0x40520u}) {
    SCOPED_TRACE(routine);
    const U p = piece(routine);
    board.mem.setf32(p + 852, 0.5f);
    board.mem.setf32(p + 856, 0.6f);
    for (U speed : expected) {
      board.mem.setf32(p + 36, kFloorLevel);  // on the floor at every frame
      board.mem.setf32(p + 124, 0.0f);
      frame();
      EXPECT_EQ(std::bit_cast<U>(board.mem.f32(p + 124)), speed);
    }
  }
}

// 0.2 grown by 1/150 of itself each frame for 90 frames: 0.36369893
// (0x3EBA36BF), from Python as above.
TEST_F(PropPieces, HorizontalSpeedGrowsEveryFrame) {
  const U p = piece(0x403F0);
  board.mem.setf32(p + 36, 100.0f);
  board.mem.setf32(p + 120, 0.2f);
  for (int k = 0; k < 90; ++k) frame();
  EXPECT_EQ(std::bit_cast<U>(board.mem.f32(p + 120)), 0x3EBA36BFu);
}

TEST_F(PropPieces, RoomWallsOfProps59And73) {
  // Prop 59's pieces rebound outside the window 924 < x < 936, z > 230.
  struct Window {
    F x, z;
    std::vector<F> vx;
  } windows[] = {{930, 240, {0.5f, 0.5f}}, {900, 240, {-0.0625f, 0.0078125f}}, {930, 220, {-0.0625f, 0.0078125f}}};
  for (const Window& w : windows) {
    const U p = piece(0x40520, 59);
    board.mem.setf32(p + 32, w.x);
    board.mem.setf32(p + 40, w.z);
    board.mem.setf32(p + 36, 50.0f);
    board.mem.setf32(p + 120, 0.5f);
    for (F vx : w.vx) {
      frame();
      EXPECT_NEAR(board.mem.f32(p + 120), vx, std::abs(vx) / 50) << w.x << " " << w.z;
    }
  }
  // Prop 73's table top at -110 in its corner, the floor elsewhere.
  struct Table {
    F x, y;
  } tables[] = {{500, -110.0f}, {700, kFloorLevel}};
  for (const Table& t : tables) {
    game.cues.clear();
    const U p = piece(0x40520, 73);
    board.mem.setf32(p + 32, t.x);
    board.mem.setf32(p + 36, -109.9f);
    board.mem.setf32(p + 40, 30.0f);
    board.mem.setf32(p + 124, -0.5f);
    board.mem.setf32(p + 852, -200.0f);  // no floor bounce to override the wall
    frame();
    EXPECT_EQ(board.mem.f32(p + 36), t.y) << t.x;
    EXPECT_EQ(game.cues, std::vector<U>{PropRow::of(73).cue});
  }
}

// A draw whose r % 21 - 10 is 9: 9 / 10 in arcade play (0x3F666666), 9 * 0.1
// in PC Mode (0x3F666667), as Python's float32 arithmetic gives.
TEST_F(PropPieces, OffsetsInBothArithmeticForms) {
  const std::pair<int, U> modes[] = {{0, 0x3F666666}, {1, 0x3F666667}};
  for (auto [pc, bits] : modes) {
    game.pcMode = pc;
    prop(15);
    seedNext(19);
    const U p = piece(0x403F0);
    game.prop_piece_random(p, kProp);
    EXPECT_EQ(std::bit_cast<U>(board.mem.f32(p + 32)), bits) << pc;
  }
}

TEST_F(PropPieces, TumblingCopyOfTheGoldCoinSpinsAndRises) {
  prop(0);
  game.prop_tumble_copy(kProp);
  const U p = game.made(0x40520).at(0);
  EXPECT_EQ(board.mem.u32(p + 800), 4096u);
  EXPECT_EQ(board.mem.f32(p + 124), 0.8f);
  EXPECT_EQ(board.mem.f32(p + 136), -0.04f);
  const U heading = board.mem.u32(p + 48);
  board.mem.setf32(p + 36, 20.0f);
  frame();
  EXPECT_EQ(board.mem.u32(p + 48) - heading, 4096u);
}

}  // namespace
