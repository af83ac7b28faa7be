// The breakable wall: chips on the first two shots, the break on the third
// with the targets tumbling away and the route held, the loose pieces' fall,
// stage flags and blinking, and the route hold's end.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kWall = 0x3AB50, kPiece = 0x3E030, kChip = 0x403F0, kHold = 0x42A90;
constexpr U kRoute = 0x51F270, kFlags = 0x51E940, kEventIndex = 0x520704, kHits = 0x53E860;

struct BreakableWall : ::testing::Test, PropStage {
  std::vector<U> pieces;  // the two targets first, then the five loose pieces
  void SetUp() override {
    rom.row(70, PropRow::of(70));
    const std::uint32_t models[] = {3057, 3058, 3100, 3101, 3102, 3103, 3104};
    for (U k = 0; k < 7; ++k) {
      board.mem.set32(0xAF560 + 28 * k, models[k]);
      rom.floats(0xAF560 + 28 * k + 4, {102.49f + static_cast<F>(k), 0, -161.733f});
    }
    board.mem.setf32(0x51EA40, -50.0f);
    board.mem.set8(kRoute, 1);
    board.mem.set8(kHits, 9);
    spawn({.routine = kWall, .prop = 70});
    frame();
    pieces = game.made(kPiece);
    frame();
  }
  void shoot(int target) {
    frame({{pieces.at(static_cast<std::size_t>(target)), 0}});
  }
  std::size_t count(const std::vector<U>& v, U x) { return static_cast<std::size_t>(std::count(v.begin(), v.end(), x)); }
};

TEST_F(BreakableWall, PiecesStandWhereTheirRowsPutThem) {
  ASSERT_EQ(pieces.size(), 7u);
  EXPECT_EQ(board.mem.u8(kRoute), 0);
  EXPECT_EQ(board.mem.u8(kHits), 0);
  EXPECT_NEAR(board.mem.f32(pieces[2] + 32), 2.0f, 1e-4);
  EXPECT_NEAR(board.mem.f32(pieces[2] + 40), 30.0f, 1e-4);
  EXPECT_EQ(board.mem.f32(pieces[0] + 144), PropRow::of(70).radii[0]);
  EXPECT_EQ(board.mem.f32(pieces[2] + 144), 0.0f);
  EXPECT_NE(board.mem.u32(pieces[2] + 88) & (1u << 30), 0u);
}

TEST_F(BreakableWall, TwoShotsThrowSixteenChipsAndTheThirdBreaksIt) {
  for (int s = 0; s < 2; ++s) {
    shoot(s);
    frame();
  }
  EXPECT_EQ(game.made(kChip).size(), 16u);
  // A spray: eight chips of 15 draws.
  EXPECT_EQ(drawsOf([&] { game.kind145_wall_chips_spawn(pieces[0]); }), 120);
  EXPECT_EQ(count(game.cues, 0xA0120C), 2u);
  EXPECT_EQ(board.mem.u8(kRoute), 0);
  shoot(1);
  frame();
  EXPECT_EQ(board.mem.u8(kRoute), 1);
  EXPECT_EQ(count(game.cues, 0xA01235), 1u);
  // The targets tumble away, the first (it ran before the breaking shot's
  // piece) in the next frame; the one of model 3057 leaves the route hold.
  EXPECT_FALSE(alive(pieces[1]));
  frame();
  EXPECT_FALSE(alive(pieces[0]));
  EXPECT_FALSE(alive(pieces[1]));
  EXPECT_EQ(game.made(kHold).size(), 1u);
  EXPECT_EQ(game.made(0x40520).size(), 2u);
}

TEST_F(BreakableWall, LoosePiecesRaiseTheirFlagsBlinkAndGo) {
  for (int s = 0; s < 3; ++s) {
    shoot(0);
    frame();
  }
  std::vector<int> drawnFrames;
  int flag37 = 0, flag38 = 0;
  int n = 0;
  // The loose pieces ran after the breaking target in its frame: falling frame 1 there.
  for (n = 2; alive(pieces[2]) && n < 300; ++n) {
    game.models.clear();
    frame();
    if (flag37 == 0 && board.mem.u8(kFlags + 37) == 1) flag37 = n;
    if (flag38 == 0 && board.mem.u8(kFlags + 38) == 1) flag38 = n;
    const U model = 3100;
    for (const auto& m : game.models)
      if (m.model == model) drawnFrames.push_back(n);
  }
  EXPECT_EQ(flag37, 45);
  EXPECT_EQ(flag38, 90);
  EXPECT_EQ(n - 1, 152);  // gone in the frame after its 151st falling frame
  int blinkedFrom = 0;
  for (int f = 2; f < 152; ++f)
    if (std::find(drawnFrames.begin(), drawnFrames.end(), f) == drawnFrames.end()) {
      blinkedFrom = f;
      break;
    }
  EXPECT_EQ(blinkedFrom, 90);
  EXPECT_EQ(count(std::vector<U>(drawnFrames.begin(), drawnFrames.end()), 91), 1u);
}

TEST_F(BreakableWall, RouteHoldRewritesTheFlagUntilTheEventIndexIsOne) {
  for (std::uint8_t index : {0, 1}) {
    SCOPED_TRACE(int{index});
    group = game.freshTaskGroup();
    board.mem.set8(kEventIndex, index);
    const U hold = spawn({.routine = kHold});
    int frames = 0;
    while (alive(hold) && frames < 20) {
      board.mem.set8(kRoute, 0);
      frame();
      ++frames;
      EXPECT_EQ(board.mem.u8(kRoute), 1);
      if (frames == 5) board.mem.set8(kEventIndex, 1);
    }
    EXPECT_EQ(frames, index == 1 ? 1 : 6);
  }
}

TEST_F(BreakableWall, RouteHoldStartMakesOneHoldEachTimeItRuns) {
  group = game.freshTaskGroup();
  game.created.clear();
  game.define(0x70000, "starter", [this](U) { game.kind145_route_hold_start(); });
  board.mem.set8(kEventIndex, 1);
  const U starter = spawn({.routine = 0x70000});
  for (int f = 0; f < 3; ++f) frame();
  EXPECT_EQ(game.made(kHold).size(), 3u);
  EXPECT_TRUE(alive(starter));
}

}  // namespace
