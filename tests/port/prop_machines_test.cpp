// The later chapters' machines: the shaking machine, the leaving and the
// animated parts, the item machine's memory across visits, the mechanism.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kMachine = 0x3F0D0, kItemMachine = 0x3FA80, kItemMachineRun = 0x3FAE0;
constexpr U kMechanism = 0x3F460, kMechanismRun = 0x3F480;
constexpr U kMark = 0x42F20, kBreakPiece = 0x403F0, kLifeItem = 0x3D260;
constexpr U kCameraFrame = 0x51EB9C, kArea = 0x51F9D0, kFlags = 0x51E940, kDone = 0x53E861;

struct Machines : ::testing::Test, PropStage {
  void SetUp() override {
    for (int n : {92, 93, 95, 97, 98, 99, 100, 101, 121}) rom.row(n, PropRow::of(n));
  }
  U prop(U routine, int n, U flags = 0, std::array<F, 3> at = {4.0f, 1.0f, 30.0f}) {
    const U p = spawn({.routine = routine, .prop = n, .flags = flags, .at = at});
    board.mem.set32(p + 84, static_cast<U>(PropRow::of(n).models[0]));
    board.mem.setf32(p + 148, 1.0f);
    board.mem.set32(p + 752, 1);
    return p;
  }
  void camera(F f) { board.mem.setf32(kCameraFrame, f); }
  F f(U at) { return board.mem.f32(at); }
};

TEST_F(Machines, ShotMachineShakesTwentyFramesAndIgnoresHitsMeanwhile) {
  const U m = prop(kMachine, 92);
  frame();
  frame({{m, 0}});
  std::vector<int> draws;
  for (int n = 0; n < 22; ++n) {
    // Shot on every frame: only the first hit counts until the shaking ends.
    draws.push_back(drawsOf([&] { frame({{m, n & 1}}); }));
    if (n < 19) {
      EXPECT_LE(std::abs(f(m + 32) - 4.0f), 0.125f + 1e-6f) << n;
      EXPECT_LE(std::abs(f(m + 40) - 30.0f), 0.125f + 1e-6f) << n;
    }
    if (n == 19) {
      EXPECT_EQ(f(m + 32), 4.0f);
      EXPECT_EQ(f(m + 40), 30.0f);
      EXPECT_EQ(board.mem.s32(m + 80), 0);
    }
  }
  // The hit frame: the mark's draw and two; 19 more with two; the 21st
  // frame sees the shot of the 20th and starts again.
  EXPECT_EQ(draws[0], 3);
  for (int n = 1; n < 20; ++n) EXPECT_EQ(draws[static_cast<std::size_t>(n)], 2) << n;
  EXPECT_EQ(draws[20], 3);
  EXPECT_EQ(game.made(kMark).size(), 2u);
  EXPECT_EQ(game.cues.size(), 2u);
}

TEST_F(Machines, MachineModelChangesAtFrame311) {
  const U m = prop(kMachine, 92);
  board.mem.set32(m + 84, 4384);
  camera(310.5f);
  frame();
  EXPECT_EQ(board.mem.u32(m + 84), 4384u);
  camera(311.0f);
  frame();
  EXPECT_EQ(board.mem.u32(m + 84), 4385u);
}

TEST_F(Machines, LeavingAndAnimatedParts) {
  struct Case {
    int area;
    F stays, leaves;
  } cases[] = {{0, 600.5f, 601.0f}, {3, 337.5f, 338.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    board.mem.set8(kArea, static_cast<std::uint8_t>(c.area));
    const U p = prop(kMachine, 95);
    camera(c.stays);
    game.models.clear();
    frame();
    EXPECT_TRUE(alive(p));
    EXPECT_EQ(game.drawnModels(), std::vector<U>{c.area == 3 ? 5839u : static_cast<U>(PropRow::of(95).models[0])});
    EXPECT_TRUE(game.listed.empty());
    camera(c.leaves);
    frame();
    EXPECT_FALSE(alive(p));
  }
  board.mem.set8(kArea, 1);
  camera(429.5f);
  const U a = prop(kMachine, 93);
  board.mem.set32(a + 84, 3449);
  std::vector<U> shown;
  for (int n = 0; n < 3; ++n) {
    game.models.clear();
    frame();
    shown.push_back(game.drawnModels().at(0));
  }
  EXPECT_EQ(shown, (std::vector<U>{3450, 3416, 3417}));
  EXPECT_EQ(board.mem.u8(kFlags + 0x72), 0);
  camera(430.0f);
  frame();
  EXPECT_EQ(board.mem.u8(kFlags + 0x72), 1);
  EXPECT_FALSE(alive(a));
}

// The stage flag bytes decide at the set-up whether a machine appears.
TEST_F(Machines, ItemMachineRemembersItsBreakAcrossVisits) {
  struct Case {
    U flags;         // bit 5: holds a life item
    U withItem, without;  // the two stage flag bytes
    bool appears;
    bool releases;
  } cases[] = {{1u << 5, 0, 0, true, false}, {1u << 5, 1, 0, false, true}, {1u << 5, 2, 0, false, false},
               {0, 0, 0, true, false},       {0, 0, 1, false, false},       {0, 2, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.withItem << " " << c.without);
    board.mem.set8(kFlags + 0x55, static_cast<std::uint8_t>(c.withItem));
    board.mem.set8(kFlags + 0x56, static_cast<std::uint8_t>(c.without));
    game.created.clear();
    const U m = prop(kItemMachine, 121, c.flags);
    frame();
    EXPECT_EQ(alive(m), c.appears);
    if (c.appears) {
      EXPECT_EQ(board.mem.u32(m), kItemMachineRun);
    }
    EXPECT_EQ(game.made(kLifeItem).size(), c.releases ? 1u : 0u);
  }
  // An unknown state waits.
  board.mem.set8(kFlags + 0x55, 7);
  const U waiting = prop(kItemMachine, 121, 1u << 5);
  frame();
  EXPECT_EQ(board.mem.u32(waiting), kItemMachine);
}

TEST_F(Machines, ItemMachineBreaksAtItsFirstHit) {
  for (U holds : {1u << 5, 0u}) {
    SCOPED_TRACE(holds);
    board.mem.set8(kFlags + 0x55, 0);
    board.mem.set8(kFlags + 0x56, 0);
    game.created.clear();
    game.calls.clear();
    const U m = prop(kItemMachine, 121, holds);
    frame();
    frame();
    EXPECT_FALSE(game.listed.empty());
    frame({{m, 0}});
    frame();
    EXPECT_FALSE(alive(m));
    EXPECT_EQ(game.made(kBreakPiece).size(), 6u);
    EXPECT_EQ(game.made(kMark).size(), 1u);
    EXPECT_EQ(game.callsOf("prop_broken"), 1);
    EXPECT_EQ(game.made(kLifeItem).size(), holds != 0 ? 1u : 0u);
    EXPECT_EQ(board.mem.u8(kFlags + 0x55), holds != 0 ? 1 : 0);
    EXPECT_EQ(board.mem.u8(kFlags + 0x56), holds != 0 ? 0 : 1);
  }
}

TEST_F(Machines, MechanismTurnsWhileItsFlagIsSetThenOpens) {
  const U p97 = prop(kMechanism, 97, 0, {0.0f, 55.0f, 0.0f});
  const U p98 = prop(kMechanism, 98, 0, {0.0f, 0.0f, 2077.0f});
  const U p99 = prop(kMechanism, 99, 0, {0.0f, 0.0f, 1978.0f});
  const U p100 = prop(kMechanism, 100);
  const U p101 = prop(kMechanism, 101);
  board.mem.set8(kDone, 1);
  frame();  // the set-ups: the done flag cleared, the parts run from the next frame
  EXPECT_EQ(board.mem.u8(kDone), 0);
  EXPECT_EQ(board.mem.u32(p100), kMechanismRun);
  for (int n = 0; n < 10; ++n) frame();
  EXPECT_EQ(board.mem.u32(p97 + 48), 1280u);
  EXPECT_EQ(board.mem.u32(p100 + 48), 0u);
  EXPECT_EQ(board.mem.u32(p101 + 48), 0u);
  // Turning: prop 100 is done on the step from a yaw above 40879.
  board.mem.set8(kFlags + 0x70, 1);
  int steps = 0;
  while (board.mem.u8(kDone) == 0 && steps < 1000) frame(), ++steps;
  EXPECT_EQ(steps, 40879 / 80 + 2);
  // Prop 101 runs after 100 and sees the done flag in that last frame.
  EXPECT_EQ(board.mem.u32(p101 + 48), static_cast<U>(-80 * (steps - 1)));
  // Done: the flag no longer matters; the other parts open.
  board.mem.set8(kFlags + 0x70, 0);
  const U yaw = board.mem.u32(p100 + 48);
  for (int n = 0; n < 10; ++n) frame();
  EXPECT_EQ(board.mem.u32(p100 + 48), yaw);
  EXPECT_EQ(f(p97 + 36), 55.0f - 0.4f - 0.4f - 0.4f);
  EXPECT_EQ(f(p98 + 40), 2077.0f + 0.25f + 0.25f + 0.25f);
  EXPECT_EQ(f(p99 + 40), 1978.0f - 0.25f - 0.25f);
  board.mem.set8(kFlags + 0x71, 1);
  frame();
  for (U p : {p97, p98, p99, p100, p101}) EXPECT_FALSE(alive(p));
}

}  // namespace
