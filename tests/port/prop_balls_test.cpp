// Rolling balls: the kick's velocities, the exchange when two balls meet, the
// box around the group's spawn point and the five models a ball rolls
// through.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kBall = 0x3CC90, kRecords = 0x53E3C0, kRand = 0x53E380;

struct Balls : ::testing::Test, PropStage {
  // Ball u of set s rolling from (x, z) with its velocity, the box centred on
  // (cx, cz); the other balls' records far away.
  U place(int s, int u, F x, F z, F vx, F vz, F cx = 0, F cz = 0, I counter = 0) {
    group = game.freshTaskGroup();
    for (U k = 0; k < 5; ++k) ball(s, static_cast<int>(k), 100.0f + 10.0f * static_cast<F>(k), 100, 0, 0);
    ball(s, u, x, z, vx, vz);
    const U t = spawn({.routine = kBall, .prop = 56 + s, .life = 100, .at = {x, 0, z}});
    board.mem.set32(t + 752, 1);
    board.mem.set32(t + 820, static_cast<U>(u));
    board.mem.set32(t + 824, static_cast<U>(counter));
    board.mem.set32(t + 84, static_cast<U>(2884 + 4 * (s + u) + counter));
    board.mem.setf32(t + 836, cx);
    board.mem.setf32(t + 840, cz);
    return t;
  }
  U record(int s, int u) { return kRecords + 120 * static_cast<U>(s) + 24 * static_cast<U>(u); }
  void ball(int s, int u, F x, F z, F vx, F vz) {
    const U r = record(s, u);
    board.mem.setf32(r, x);
    board.mem.setf32(r + 8, z);
    board.mem.setf32(r + 12, vx);
    board.mem.setf32(r + 20, vz);
  }
  F f(U at) { return board.mem.f32(at); }
};

// A kick sets each component to one of -0.5 ... 0.4 from the draws after the
// impact mark's, x first; the same frame then moves and slows the ball.
TEST_F(Balls, KickGivesEachComponentOneOfTenSpeeds) {
  std::set<F> seen;
  for (U seed = 0; seed < 60; ++seed) {
    const U b = place(0, 0, 0, 0, 0, 0);
    board.mem.set32(kRand, seed * 0x9E3779B9u);
    U state = seed * 0x9E3779B9u;
    U r[4];
    for (U& v : r) v = (state = state * 1103515245u + 12345u) >> 16;
    board.mem.set32(b + 88, board.mem.u32(b + 88) | 2);
    frame();
    const F vx = static_cast<F>(r[1] % 10) * 0.1f - 0.5f, vz = static_cast<F>(r[2] % 10) * 0.1f - 0.5f;
    EXPECT_EQ(f(record(0, 0) + 12), vx * 0.99f);
    EXPECT_EQ(f(record(0, 0) + 20), vz * 0.99f);
    EXPECT_EQ(f(record(0, 0)), vx);
    EXPECT_EQ(board.mem.u32(b + 52), r[3]);
    seen.insert(vx);
    seen.insert(vz);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(*seen.begin(), -0.5f);
  EXPECT_LT(*seen.rbegin(), 0.45f);
}

// Two balls meeting exchange velocities through the expression's own
// rounding (0.1 comes back as 0x1.999998p-4), both move once more, and the
// other ball's z goes on with this ball's new z velocity.
TEST_F(Balls, MeetingBallsExchangeVelocities) {
  const U b = place(1, 2, 0, 0, 0.1f, -0.2f);
  ball(1, 4, 0.5f, 0.5f, 0.3f, 0.4f);
  const U before = board.mem.u32(kRand);
  frame();
  const F rvx = 0x1.333334p-2f, kvx = 0x1.999998p-4f, rvz = 0x1.99999ap-2f, kvz = -0x1.99999cp-3f;
  EXPECT_NE(kvx, 0.1f);
  EXPECT_NE(kvz, -0.2f);
  const U k = record(1, 4), r = record(1, 2);
  EXPECT_EQ(f(k + 12), kvx);
  EXPECT_EQ(f(k + 20), kvz);
  EXPECT_EQ(f(k), 0.5f + kvx);
  EXPECT_EQ(f(k + 8), 0.5f + rvz);
  EXPECT_EQ(f(r), rvx + rvx);
  EXPECT_EQ(f(r + 8), rvz + rvz);
  EXPECT_EQ(f(r + 12), rvx * 0.99f);
  EXPECT_EQ(f(r + 20), rvz * 0.99f);
  EXPECT_EQ(f(b + 32), rvx + rvx);
  EXPECT_EQ(board.mem.u32(kRand), before * 1103515245u + 12345u);  // one draw
}

TEST_F(Balls, BallsApartOrAtADistanceOfOneDoNotMeet) {
  for (F dz : {1.0f, -1.0f, 3.0f}) {
    place(0, 0, 0, 0, 0.1f, 0);
    ball(0, 1, 0.5f, dz, 0.3f, 0);
    frame();
    EXPECT_EQ(f(record(0, 1) + 12), 0.3f) << dz;
    EXPECT_EQ(f(record(0, 0)), 0.1f) << dz;
  }
}

TEST_F(Balls, BoxSidesPutTheBallBackExactly) {
  struct Case {
    F x, z, vx, vz;
    F endX, endZ;
  } cases[] = {
      {213.5f, 50, 0.75f, 0, 214, 50},  {187.5f, 50, -0.75f, 0, 187, 50},
      {200, 56.5f, 0, 0.75f, 200, 57}, {200, 45.5f, 0, -0.75f, 200, 45},
  };
  for (const Case& c : cases) {
    const U b = place(0, 3, c.x, c.z, c.vx, c.vz, 200, 50);
    frame();
    const U r = record(0, 3);
    EXPECT_EQ(f(r), c.endX);
    EXPECT_EQ(f(r + 8), c.endZ);
    EXPECT_EQ(f(r + 12), -c.vx * 0.99f);
    EXPECT_EQ(f(r + 20), -c.vz * 0.99f);
    EXPECT_EQ(f(b + 32), c.endX);
    EXPECT_EQ(f(b + 40), c.endZ);
  }
}

TEST_F(Balls, RollingCyclesFiveModelsAndRestStops) {
  const U b = place(1, 2, 0, 0, 0.3f, 0, 0, 0, 3);  // models from 2884 + 4 * 3
  std::vector<U> drawn;
  for (int n = 0; n < 7; ++n) {
    game.models.clear();
    ball(1, 2, 0, 0, 0.3f, 0);
    frame();
    ASSERT_EQ(game.models.size(), 1u);
    drawn.push_back(game.models[0].model);
  }
  EXPECT_EQ(drawn, (std::vector<U>{2900, 2896, 2897, 2898, 2899, 2900, 2896}));
  ball(1, 2, 0, 0, 0.0101f, 0.0101f);  // below 0.01 once slowed
  frame();
  EXPECT_EQ(board.mem.u32(b + 84), 2896u);
}

}  // namespace
