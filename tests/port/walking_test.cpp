// Walking, turning and splines: bounded turns, walking and facing the
// camera on both paths, moving along angles, the quadratic path against de
// Casteljau's construction and its advance, and the area heading's masks
// with their draws of random numbers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kObj = 0x510000;

U bits(F f) { return std::bit_cast<U>(f); }

struct Walking : ::testing::Test {
  Board board;
  TestHost game{board};
  void place(F x, F z) {
    board.mem.setf32(kObj + 32, x);
    board.mem.setf32(kObj + 36, 0);
    board.mem.setf32(kObj + 40, z);
  }
  std::array<F, 3> f3(U at) { return {board.mem.f32(at), board.mem.f32(at + 4), board.mem.f32(at + 8)}; }
  void bothPaths(const std::function<void(bool)>& check) {
    for (const bool host : {false, true}) {
      SCOPED_TRACE(host ? "host" : "arcade");
      game.pcMode = host ? 1 : 0;
      check(host);
    }
  }
};

TEST_F(Walking, TurnTowardAGoalByAStep) {
  struct Case {
    U from, goal, step, want;
  };
  const Case cases[] = {
      {0x0000, 0x9000, 0x100, 0xFFFFFF00},  // down through zero, the shorter way
      {0x0000, 0x8000, 0x100, 0x0100},      // half a turn: up when below the goal
      {0x9000, 0x1000, 0x100, 0x8F00},      // half a turn from above: down
      {0xFF80, 0x1000, 0x100, 0x10080},     // up through zero, held past 0xFFFF
      {0x1000, 0x1080, 0x100, 0x1080},      // within the step: the goal
      {0x1234, 0x9999, 0x8000, 0x9999},     // a step of half a turn snaps
      {0x31000, 0x2000, 0x100, 0x1100},     // only the low 16 bits of the heading count
  };
  for (const Case& c : cases) {
    board.mem.set32(kObj + 48, c.from);
    game.angle_turn_toward(kObj, c.goal, c.step);
    EXPECT_EQ(board.mem.u32(kObj + 48), c.want) << std::hex << c.from << " -> " << c.goal;
  }
}

// Toward +x (heading 0xC000): the unit direction as the velocity, the turn
// by the step, the arrival by reach; at the target itself the velocity is
// zero and any reach above the host's smallest distance arrives.
TEST_F(Walking, WalkToAPoint) {
  bothPaths([&](bool host) {
    place(1, 2);
    board.mem.set32(kObj + 48, 0xC100);
    EXPECT_EQ(game.walk_to(kObj, 5, 2, 0x40, 4.5f), 1);
    EXPECT_EQ(board.mem.u32(kObj + 48), 0xC0C0u);
    const auto v = f3(kObj + 120);
    EXPECT_NEAR(v[0], 1, 1e-5);
    EXPECT_EQ(v[1], 0.0f);
    EXPECT_NEAR(v[2], 0, 1e-5);
    EXPECT_EQ(game.walk_to(kObj, 5, 2, 0x40, 3.5f), 0);
    EXPECT_EQ(game.walk_to(kObj, 1, 2, 0x40, 1e-19f), 1);
    EXPECT_EQ(f3(kObj + 120), (std::array<F, 3>{0, 0, 0}));
    EXPECT_EQ(game.walk_to(kObj, 1, 2, 0x40, 1e-20f), host ? 0 : 1);
  });
}

// One enemy aims at the camera; with two the attack place spreads them:
// place 3 aims 3 to the right, no place (255) 9 to the left.
TEST_F(Walking, FaceTheCameraBySpreadPlaces) {
  board.mem.setf32(A::kCameraPosition, 10);
  board.mem.setf32(A::kCameraPosition + 8, 20);
  struct Case {
    std::int16_t enemies;
    std::uint8_t place;
    F aimX;
  };
  const Case cases[] = {{1, 3, 10}, {2, 3, 13}, {2, 2, 7}, {2, 255, 1}};
  bothPaths([&](bool) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.aimX);
      place(10, 0);
      board.mem.set16(A::kEnemyCount, static_cast<std::uint16_t>(c.enemies));
      board.mem.set8(kObj + 743, c.place);
      board.mem.set32(kObj + 48, 0);
      game.turn_toward_camera(kObj, 0x8000);
      const F dx = c.aimX - 10, len = std::sqrt(dx * dx + 400);
      const auto v = f3(kObj + 120);
      EXPECT_NEAR(v[0], dx / len, 2e-3);
      EXPECT_NEAR(v[2], 20 / len, 2e-3);
      // The heading snapped to the aim: 0 is +z, 0x4000 is -x.
      const double want = std::atan2(-dx, 20.0) / (2 * std::numbers::pi) * 65536;
      EXPECT_NEAR(static_cast<std::int16_t>(board.mem.u32(kObj + 48) & 0xFFFF), want, 20);
    }
  });
}

// Approaching the camera: the turn is at most 0x100 and the object moves
// along its new heading.
TEST_F(Walking, ApproachTheCamera) {
  board.mem.setf32(A::kCameraPosition, -10);
  board.mem.setf32(A::kCameraPosition + 8, 0);
  board.mem.set16(A::kEnemyCount, 1);
  bothPaths([&](bool) {
    place(0, 0);
    board.mem.set32(kObj + 44, 0);
    board.mem.set32(kObj + 52, 0);
    board.mem.set32(kObj + 48, 0x4000 - 0x80);
    game.walk_to_attack_position(kObj, 2);
    // The coprocessor's heading of -x is 0x3FFF, the host's 0x4000.
    EXPECT_NEAR(board.mem.u32(kObj + 48) & 0xFFFF, 0x4000u, 1);
    const auto p = f3(kObj + 32);
    EXPECT_NEAR(p[0], -2, 1e-5);
    EXPECT_NEAR(p[2], 0, 1e-3);
  });
}

// Moving along the angles and along the movement angles: quarter turns on
// both paths, the movement speed stored as the velocity.
TEST_F(Walking, MoveAlongAngles) {
  bothPaths([&](bool) {
    place(1, 1);
    board.mem.set32(kObj + 44, 0);
    board.mem.set32(kObj + 48, 0xC000);
    board.mem.set32(kObj + 52, 0x4000);
    game.move_along_heading(kObj, 2);
    // (0, 0, 2) turned a quarter about y to +x, then a quarter about z to -y.
    auto p = f3(kObj + 32);
    EXPECT_NEAR(p[0], 1, 1e-5);
    EXPECT_NEAR(p[1], -2, 1e-5);
    EXPECT_NEAR(p[2], 1, 1e-5);
    place(1, 1);
    board.mem.set32(kObj + 192, 0x8000);
    board.mem.set32(kObj + 188, 0x4000);
    board.mem.setf32(kObj + 116, 0.5f);
    game.obj_move_heading(kObj);
    const auto v = f3(kObj + 120);
    p = f3(kObj + 32);
    EXPECT_NEAR(std::fabs(v[1]), 0.5f, 1e-5);
    EXPECT_NEAR(v[0], 0, 1e-5);
    EXPECT_NEAR(v[2], 0, 1e-5);
    EXPECT_EQ(p, (std::array<F, 3>{1 + v[0], v[1], 1 + v[2]}));
  });
}

// The path through S, M and E: S at 0, S/4 + M/2 + E/4 at 0.5, E at 1, and
// de Casteljau's construction in double at random t (also past 1).
TEST_F(Walking, SplineFollowsTheQuadraticCurve) {
  const U rec = 0x511000, src = 0x511100, out = 0x511200;
  const F s[3] = {1, 2, 3}, m[3] = {5, -1, 7}, e[3] = {-4, 0.5f, 12};
  for (U k = 0; k < 3; ++k) {
    board.mem.setf32(src + 4 * k, s[k]);
    board.mem.setf32(src + 12 + 4 * k, m[k]);
    board.mem.setf32(src + 24 + 4 * k, e[k]);
  }
  game.spline_segment_init(rec, src);
  EXPECT_EQ(f3(rec + 36), (std::array<F, 3>{-3, 5, -1}));
  EXPECT_EQ(f3(rec + 60), (std::array<F, 3>{-13, 2, 17}));
  const auto at = [&](F t) {
    game.spline_eval(rec, t, out);
    return f3(out);
  };
  EXPECT_EQ(at(0), (std::array<F, 3>{1, 2, 3}));
  EXPECT_EQ(at(1), (std::array<F, 3>{-4, 0.5f, 12}));
  const auto half = at(0.5f);
  for (U k = 0; k < 3; ++k) EXPECT_NEAR(half[k], s[k] / 4 + m[k] / 2 + e[k] / 4, 1e-5);
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> ts(-0.5f, 1.5f);
  for (int i = 0; i < 200; ++i) {
    const F t = ts(gen);
    const auto p = at(t);
    for (U k = 0; k < 3; ++k) {
      const double a = s[k] + (m[k] - s[k]) * static_cast<double>(t), b = m[k] + (e[k] - m[k]) * static_cast<double>(t);
      EXPECT_NEAR(p[k], a + (b - a) * static_cast<double>(t), 1e-4) << t;
    }
  }
}

// From S toward E along +z (z = 20t): with steps of 1/16 the point first
// lies 1.1 steps (2.2) away at t = 2/16, and t ends one step past it; the
// angles aim along +z; already far enough, nothing
// changes but the out words taking the current angles.
TEST_F(Walking, SplineAdvanceAimsPastOnePointOneSteps) {
  const U rec = 0x511000, src = 0x511100, outPitch = 0x511300, outHeading = 0x511304;
  const F pts[9] = {0, 0, 0, 0, 0, 10, 0, 0, 20};
  for (U k = 0; k < 9; ++k) board.mem.setf32(src + 4 * k, pts[k]);
  game.spline_segment_init(rec, src);
  bothPaths([&](bool) {
    place(0, 0);
    board.mem.set32(kObj + 44, 0x111);
    board.mem.set32(kObj + 48, 0x222);
    board.mem.setf32(kObj + 828, 0);
    game.spline_advance(kObj, rec, bits(2), bits(0.0625f), outPitch, outHeading);
    EXPECT_EQ(board.mem.f32(kObj + 828), 0.1875f);
    EXPECT_EQ(board.mem.u32(outHeading) & 0xFFFF, 0u);
    EXPECT_EQ(board.mem.u32(outPitch) & 0xFFFF, 0u);
    board.mem.setf32(kObj + 828, 0.5f);
    game.spline_advance(kObj, rec, bits(2), bits(0.0625f), outPitch, outHeading);
    EXPECT_EQ(board.mem.f32(kObj + 828), 0.5f);
    EXPECT_EQ(board.mem.u32(outPitch), 0x111u);
    EXPECT_EQ(board.mem.u32(outHeading), 0x222u);
  });
  // A parameter step of 0 ends too.
  board.mem.setf32(kObj + 828, 0);
  game.spline_advance(kObj, rec, bits(2), bits(0), outPitch, outHeading);
  EXPECT_EQ(board.mem.f32(kObj + 828), 0.0f);
}

// Every mask of the directions that stay inside, with the point at the
// centre and each bound 10 (a step of 5 fits) or 1 (it does not); r is the
// random number the pick draws, and masks that need none draw none.
TEST_F(Walking, AreaHeadingByMask) {
  using Pick = std::function<U(U)>;
  const Pick table[16] = {
      [](U) { return 0u; },
      [](U) { return 0u; },
      [](U) { return 0xC000u; },
      [](U r) { return (r | 0xC000) & 0xFFFF; },
      [](U) { return 0x8000u; },
      [](U r) { return (r * 0x8000) & 0xFFFF; },
      [](U r) { return (r & 0x3FFF) | 0x8000; },
      [](U r) { return (r | 0x8000) & 0xFFFF; },
      [](U) { return 0x4000u; },
      [](U r) { return r & 0x3FFF; },
      [](U r) { return (r & 1) ? 0xC000u : 0x4000u; },
      [](U r) { return (r & 0x7FFF) + 0xC000; },
      [](U r) { return (r & 0x3FFF) | 0x4000; },
      [](U r) { return r & 0x7FFF; },
      [](U r) { return (r & 0x7FFF) + 0x4000; },
      [](U r) { return r; },
  };
  const bool draws[16] = {false, false, false, true, false, true, true, true,
                          false, true,  true,  true, true,  true, true, true};
  const U area = 0x511000, point = 0x511100, out = 0x511200;
  board.mem.setf32(point, 0);
  board.mem.setf32(point + 8, 0);
  board.mem.set32(A::kRandState, 12345);
  for (U mask = 0; mask < 16; ++mask) {
    board.mem.setf32(area, (mask & 2) ? 10 : 1);
    board.mem.setf32(area + 4, (mask & 8) ? -10 : -1);
    board.mem.setf32(area + 8, (mask & 1) ? 10 : 1);
    board.mem.setf32(area + 12, (mask & 4) ? -10 : -1);
    const U seed = board.mem.u32(A::kRandState);
    const U r = game.rand();
    const U next = board.mem.u32(A::kRandState);
    board.mem.set32(A::kRandState, seed);
    game.area_heading_pick(area, point, bits(5), out);
    EXPECT_EQ(board.mem.u32(out), table[mask](r)) << mask;
    EXPECT_EQ(board.mem.u32(A::kRandState), draws[mask] ? next : seed) << mask;
  }
  // On the edge counts as inside (no step in +x: mask 13); outside gives 0
  // and draws nothing.
  board.mem.setf32(point, 10);
  U seed = board.mem.u32(A::kRandState);
  const U r = game.rand();
  board.mem.set32(A::kRandState, seed);
  game.area_heading_pick(area, point, bits(5), out);
  EXPECT_EQ(board.mem.u32(out), r & 0x7FFF);
  board.mem.setf32(point, 10.5f);
  board.mem.set32(out, 0xDEAD);
  seed = board.mem.u32(A::kRandState);
  game.area_heading_pick(area, point, bits(5), out);
  EXPECT_EQ(board.mem.u32(out), 0u);
  EXPECT_EQ(board.mem.u32(A::kRandState), seed);
}

}  // namespace
