// Look-at: the head's look angles eased toward the camera or a target within
// their limits, or back to rest; the turn on the head's matrix; the host form
// of PC Mode against the coprocessor's.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "port/pm.h"
#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using F = float;
namespace pm = vesk::port::pm;

constexpr U kObj = 0x510000;
constexpr U kTarget = 0x510400;

struct Look : ::testing::Test {
  Board board;
  TestHost game{board};
  std::array<F, 12> head = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::array<F, 12> toWorld = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

  void SetUp() override { game.heap_reset(); }
  // The head's matrix as the current one on the coprocessor and the host,
  // stored matrix 1 on both.
  void place() {
    vesk::test::loadMatrix(game, toWorld, 1);
    vesk::test::loadMatrix(game, head);
    game.pm_cur() = pm::from_copro(head);
    game.pmStored[0] = pm::from_copro(toWorld);
  }
  void angles(U yaw, U pitch) {
    board.mem.set32(kObj + 324, yaw);
    board.mem.set32(kObj + 328, pitch);
  }
  U yaw() { return board.mem.u32(kObj + 324); }
  U pitch() { return board.mem.u32(kObj + 328); }
  // Frames of looking at a point from the same head matrix, until the angles rest.
  void lookUntilStill(F x, F y, F z) {
    for (int frame = 0; frame < 400; ++frame) {
      const U y0 = yaw(), p0 = pitch();
      place();
      game.body_look_at(kObj, x, y, z);
      if (yaw() == y0 && pitch() == p0) return;
    }
    ADD_FAILURE() << "the angles never rest";
  }
};

TEST_F(Look, EaseBackToRest) {
  struct Case {
    U from, to;
  } cases[] = {{0x00BF, 0}, {0xFF41, 0}, {0xFF40, 0x10000}, {0x00C0, 0}, {0x1000, 0x0F40},
               {0x9000, 0x90C0}, {0x1FF41, 0}, {0x7FFF, 0x7F3F}};
  for (const Case& c : cases) {
    angles(c.from, c.from);
    game.body_hook_angle_ease(kObj);
    EXPECT_EQ(yaw(), c.to) << std::hex << c.from;
    EXPECT_EQ(pitch(), c.to) << std::hex << c.from;
  }
  EXPECT_TRUE(game.coproCalls.empty());
}

TEST_F(Look, StepsTheShorterWayAndSnapsWithinAStep) {
  struct Case {
    U from, goal;
    std::vector<U> steps;
  } cases[] = {
      {0xFF00, 0x0100, {0xFFC0, 0x0080, 0x0100}},  // up across 0
      {0x0100, 0xFF00, {0x0040, 0xFF80, 0xFF00}},  // down across 0
      {0x1000, 0x1300, {0x10C0, 0x1180, 0x1240, 0x1300}},
      {0x0000, 0x00C0, {0x00C0}},
      {0x0000, 0xFF40, {0xFF40}},
      {0x10000, 0x0000, {0x0000}},  // a word past 16 bits from the ease back
  };
  for (const Case& c : cases) {
    U o = c.from;
    for (U want : c.steps) {
      o = pm::look_ease(o, c.goal);
      EXPECT_EQ(o, want) << std::hex << c.from << " to " << c.goal;
    }
  }
  const U limits[][2] = {{0x1000, 0x1000}, {0x2000, 0x2000}, {0x2001, 0x2000}, {0x7FFF, 0x2000},
                         {0x8000, 0xE000}, {0xDFFF, 0xE000}, {0xE000, 0xE000}, {0xF000, 0xF000}};
  for (const auto& l : limits) EXPECT_EQ(pm::look_limit(l[0]), l[1]) << std::hex << l[0];
}

// The head's reference axis is its local x (z after the quarter turn): a
// point along it gives goals 0; points far aside, above or below give the
// limits.
TEST_F(Look, GoalsAlongTheAxisAndAtTheLimits) {
  struct Case {
    const char* what;
    F x, y, z;
    U yaw, pitch;
  } cases[] = {
      {"ahead", 100, 0, 0, 0, 0},
      {"far to one side", 1, 0, 100, 0x2000, 0},
      {"far to the other", 1, 0, -100, 0xE000, 0},
      {"far above", 1, 100, 0, 0, 0x2000},
      {"far below", 1, -100, 0, 0, 0xE000},
  };
  for (bool host : {false, true}) {
    game.pcMode = host;
    for (const Case& c : cases) {
      angles(0x0400, 0xFC00);
      lookUntilStill(c.x, c.y, c.z);
      EXPECT_EQ(yaw(), c.yaw) << c.what << (host ? " host" : "");
      EXPECT_EQ(pitch(), c.pitch) << c.what << (host ? " host" : "");
    }
  }
}

// The turn goes onto the current matrix: about y by the yaw, about z by
// minus the pitch, on both stacks in PC Mode.
TEST_F(Look, TurnsTheHeadsMatrix) {
  for (bool host : {false, true}) {
    game.pcMode = host;
    angles(0x1000, 0x0800);
    place();
    game.coproCalls.clear();
    game.body_look_at(kObj, 100, 0, 0);
    ASSERT_GE(game.coproCalls.size(), 2u);
    const auto& turnY = game.coproCalls[game.coproCalls.size() - 2];
    const auto& turnZ = game.coproCalls.back();
    EXPECT_EQ(turnY, (TestHost::Copro{21, {0x0F40}}));
    EXPECT_EQ(turnZ, (TestHost::Copro{22, {0u - 0x0740u}}));
    EXPECT_EQ(game.gxu.depth, 0);
    if (host) {
      pm::Matrix want = pm::from_copro(head);
      want.rotate_y(0x0F40);
      want.rotate_z(0u - 0x0740u);
      EXPECT_EQ(game.pm_cur(), want);
    }
  }
}

// Camera and target points are raised by 15; no target in PC Mode leaves
// the head as posed.
TEST_F(Look, CameraAndTargetBeams) {
  board.mem.setf32(A::kCameraPosition, 50);
  board.mem.setf32(A::kCameraPosition + 4, -15);
  board.mem.setf32(A::kCameraPosition + 8, 0);
  angles(0x0400, 0xFF80);
  place();
  game.body_hook_eye_beam(kObj);
  EXPECT_EQ(yaw(), 0x0340u);
  EXPECT_EQ(pitch(), 0u);  // level with the head: the goal is reached

  board.mem.set32(kObj + 912, kTarget);
  board.mem.setf32(kTarget + 32, 1);
  board.mem.setf32(kTarget + 36, -15);
  board.mem.setf32(kTarget + 40, 100);
  angles(0x1F80, 0);
  place();
  game.body_hook_target_beam(kObj);
  EXPECT_EQ(yaw(), 0x2000u);

  game.pcMode = true;
  board.mem.set32(kObj + 912, 0);
  angles(0x1234, 0x0567);
  place();
  const auto m = game.gxu.m;
  const auto host = game.pm_cur();
  game.coproCalls.clear();
  game.body_hook_target_beam(kObj);
  EXPECT_EQ(yaw(), 0x1234u);
  EXPECT_EQ(pitch(), 0x0567u);
  EXPECT_EQ(game.gxu.m, m);
  EXPECT_EQ(game.pm_cur(), host);
  EXPECT_TRUE(game.coproCalls.empty());
}

// Under a turned, moved head and camera, the host's goals agree with the
// coprocessor's within the host's angle step (its arctangent table gives
// angles in steps of 16 units).
TEST_F(Look, HostTurnAgreesWithTheCoprocessor) {
  const F c = std::cos(0.6f), s = std::sin(0.6f), c2 = std::cos(-0.3f), s2 = std::sin(-0.3f);
  head = {c, 0, -s, 0, 1, 0, s, 0, c, 2, -1, 30};
  toWorld = {1, 0, 0, 0, c2, s2, 0, -s2, c2, 5, 8, -3};
  // Points given in the head's frame, taken to the world.
  const F inHead[][3] = {{40, 5, -8}, {30, -10, 12}, {50, 15, 20}, {25, 3, 3}, {60, -20, -25}};
  for (const auto& q : inHead) {
    F v[3], p[3];
    for (U j = 0; j < 3; ++j) v[j] = q[0] * head[j] + q[1] * head[3 + j] + q[2] * head[6 + j] + head[9 + j];
    for (U j = 0; j < 3; ++j) p[j] = v[0] * toWorld[j] + v[1] * toWorld[3 + j] + v[2] * toWorld[6 + j] + toWorld[9 + j];
    game.pcMode = false;
    angles(0, 0);
    lookUntilStill(p[0], p[1], p[2]);
    const U arcadeYaw = yaw(), arcadePitch = pitch();
    game.pcMode = true;
    angles(0, 0);
    lookUntilStill(p[0], p[1], p[2]);
    const auto near = [](U a, U b) { return std::abs(static_cast<std::int16_t>(a - b)) <= 16; };
    EXPECT_TRUE(near(yaw(), arcadeYaw)) << std::hex << yaw() << " " << arcadeYaw;
    EXPECT_TRUE(near(pitch(), arcadePitch)) << std::hex << pitch() << " " << arcadePitch;
  }
}

}  // namespace
