// Crate stacks laid out by their group: a shot crate breaks, the crates above
// fall level by level with four draws a landing, and only stack 1 stands in
// the way of the others' drift along z.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kCrate = 0x3DCA0, kGroup = 0x3A5D0, kMarks = 0x53E840, kChapter = 0x51F9D1;
constexpr F kFloor = -10.0f;

struct Crates : ::testing::Test, PropStage {
  std::vector<U> crates;  // stack 0 from the floor up, then stacks 1 and 2
  // The crates run in a fixture of their own, so that the groups' tests lay
  // them out without running them.
  void lay(int chapter, std::array<std::uint8_t, 3> counts) {
    group = game.freshTaskGroup();
    game.created.clear();
    game.define(kCrate, "prop062_kibako_stack", [this](U t) { game.prop062_kibako_stack(t); });
    board.mem.setf32(0x51EA40, kFloor);
    board.mem.set8(kChapter, static_cast<std::uint8_t>(chapter));
    for (U k = 0; k < 15; ++k) board.mem.set8(kMarks + k, 0);
    for (int n : {24, 109}) rom.row(n, PropRow::of(n));
    rom.bytes(0xAFBB0 + 3 * static_cast<U>(chapter), {counts[0], counts[1], counts[2]});
    spawn({.routine = kGroup, .at = {0, 0, 200}});
    frame();
    crates = game.made(kCrate);
    frame();
  }
  U mark(U stack, U level) { return board.mem.u8(kMarks + 5 * stack + level); }
  U level(U crate) { return board.mem.u8(crate + 742); }
  F y(U crate) { return board.mem.f32(crate + 36); }
  F z(U crate) { return board.mem.f32(crate + 40); }
  // The draws of each of the next 150 frames that has draws or landings,
  // with the crates that landed in it.
  std::vector<int> settle(std::vector<int>* landings = nullptr) {
    std::vector<int> draws;
    for (int f = 0; f < 150; ++f) {
      std::vector<U> before;
      for (U c : crates) before.push_back(alive(c) ? level(c) : 99);
      const int n = drawsOf([&] { frame(); });
      int landed = 0;
      for (std::size_t k = 0; k < crates.size(); ++k)
        if (alive(crates[k]) && level(crates[k]) != before[k]) ++landed;
      if (n != 0 || landed != 0) {
        draws.push_back(n);
        if (landings) landings->push_back(landed);
      }
    }
    return draws;
  }
};

TEST_F(Crates, ShotBottomCrateDropsTheStackLevelByLevel) {
  lay(0, {3, 0, 0});
  ASSERT_EQ(crates.size(), 3u);
  frame({{crates[0], 0}});
  game.cues.clear();
  frame();
  EXPECT_FALSE(alive(crates[0]));
  EXPECT_NE(std::find(game.cues.begin(), game.cues.end(), PropRow::of(24).cue), game.cues.end());
  // Both crates above fall from this frame, their marks cleared.
  EXPECT_EQ(mark(0, 0) + mark(0, 1) + mark(0, 2), 0u);
  EXPECT_LT(board.mem.f32(crates[1] + 124), 0.0f);
  EXPECT_LT(board.mem.f32(crates[2] + 124), 0.0f);
  std::vector<int> landings;
  const auto draws = settle(&landings);
  ASSERT_EQ(draws.size(), landings.size());
  int landed = 0;
  for (std::size_t k = 0; k < draws.size(); ++k) {
    EXPECT_EQ(draws[k], 4 * landings[k]) << k;
    landed += landings[k];
  }
  EXPECT_EQ(landed, 2);
  EXPECT_EQ(level(crates[1]), 0u);
  EXPECT_EQ(level(crates[2]), 1u);
  EXPECT_EQ(y(crates[1]), kFloor);
  EXPECT_EQ(y(crates[2]), 4.2f + kFloor);
  EXPECT_EQ(mark(0, 0), 1u);
  EXPECT_EQ(mark(0, 1), 1u);
  EXPECT_EQ(mark(0, 2), 0u);
}

// A top crate over two empty levels lands on each in turn.
TEST_F(Crates, CrateFallsOneLevelAtATimeUntilTheLevelBelowIsMarked) {
  lay(0, {3, 0, 0});
  frame({{crates[0], 0}, {crates[1], 1}});
  frame();
  EXPECT_FALSE(alive(crates[1]));
  std::vector<int> landings;
  const auto draws = settle(&landings);
  EXPECT_EQ(draws, (std::vector<int>{4, 4}));
  EXPECT_EQ(level(crates[2]), 0u);
  EXPECT_EQ(y(crates[2]), kFloor);
}

TEST_F(Crates, StackOneNeverMovesAlongZ) {
  lay(0, {0, 2, 0});
  ASSERT_EQ(crates.size(), 2u);
  board.mem.setf32(crates[1] + 128, 0.05f);
  const F before = z(crates[1]);
  frame({{crates[0], 0}});
  for (int f = 0; f < 60; ++f) {
    frame();
    EXPECT_NEAR(z(crates[1]), before, 1e-4) << f;
  }
}

TEST_F(Crates, OnlyTheChapterTwoSpacingBlocksTheOuterStacksBesideStackOne) {
  struct Case {
    int chapter;
    U stack;
    bool blocked;
  };
  for (const Case& c : {Case{2, 0, true}, {2, 2, true}, {0, 0, false}, {0, 2, false}}) {
    SCOPED_TRACE(testing::Message() << c.chapter << " " << c.stack);
    std::array<std::uint8_t, 3> counts{0, 2, 0};
    counts[c.stack] = 2;
    lay(c.chapter, counts);
    ASSERT_EQ(crates.size(), 4u);
    const std::size_t bottom = c.stack == 0 ? 0 : 2, top = bottom + 1;
    board.mem.setf32(crates[top] + 128, 0.05f);
    const F before = z(crates[top]);
    frame({{crates[bottom], 0}});
    frame();
    frame();
    EXPECT_EQ(z(crates[top]) == before, c.blocked);
  }
}

}  // namespace
