// The Hermit's spit ball: the launch toward a random point in front of the
// camera on both paths, the flight with its growth, the arrival on the
// screen with or without a player hit, and the ball shot down.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/hermit_stage.h"

namespace {

using vesk::port::A;
using vesk::test::HermitStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using G = vesk::port::Game<A>;

struct HermitSpit : HermitStage {
  U ball = 0;
  // The next two draws, left undrawn.
  std::array<U, 2> nextDraws() {
    const U state = mem.u32(A::kRandState);
    const std::array<U, 2> r = {host.rand(), host.rand()};
    mem.set32(A::kRandState, state);
    return r;
  }
  // The boss spits one ball from the origin (0, 0, 30) with scale 2.
  void launch() {
    fight();
    for (U k = 0; k < 3; ++k) mem.setf32(rec() + 400 + 4 * k, k == 2 ? 30.0f : 0.0f);
    mem.setf32(boss + 148, 2.0f);
    host.hermit_spit_launch(boss);
    ball = host.tasks(kBall).back();
  }
  bool fly() { return run(mem.u32(ball) == kBall ? &G::hermit_spit_ball : &G::hermit_spit_ball_shot, ball); }
  F bf(U at) { return mem.f32(ball + at); }
};

// The target lies 10 in front of the camera, x from the first draw and y
// from the second on the arcade path (the other way round on the host's);
// the speed is the ROM's, or 1.0 on the host path.
TEST_F(HermitSpit, TheLaunchAimsAtARandomPointInFrontOfTheCamera) {
  for (bool hostPath : kPaths) {
    SCOPED_TRACE(hostPath);
    fight();
    for (U k = 0; k < 3; ++k) mem.setf32(rec() + 400 + 4 * k, k == 2 ? 30.0f : 0.0f);
    mem.setf32(boss + 148, 2.0f);
    this->hostPath(hostPath);
    const auto r = nextDraws();
    host.hermit_spit_launch(boss);
    ball = host.tasks(kBall).back();
    const U rx = hostPath ? r[1] : r[0], ry = hostPath ? r[0] : r[1];
    const F tx = (static_cast<F>(rx & 255) - 127.5f) * 11.67f / 496.0f;
    const F ty = (static_cast<F>(ry & 255) - 127.5f) * 15.56f / 496.0f;
    const F dx = tx, dy = ty, dz = 10.0f - 30.0f;
    const F len = std::sqrt(dx * dx + dy * dy + dz * dz);
    const F speed = hostPath ? 1.0f : 3.0f;
    // The host's unit vector uses the table square root.
    const F within = hostPath ? 3e-3f : 1e-5f;
    EXPECT_NEAR(bf(120), dx / len * speed, within);
    EXPECT_NEAR(bf(124), dy / len * speed, within);
    EXPECT_NEAR(bf(128), dz / len * speed, within);
    EXPECT_EQ(bf(40), 30.0f);
    EXPECT_FLOAT_EQ(bf(148), 0.6f);
    this->hostPath(false);
  }
}

// The first frame sets the ball up and flies it with scale 0; then it grows
// by its growth per frame times 1.5 its launch scale, spinning.
TEST_F(HermitSpit, TheBallGrowsAsItFlies) {
  launch();
  const F scale = bf(148), vz = bf(128);
  host.cues.clear();
  fly();
  EXPECT_EQ(host.cues, std::vector<U>{cue(0xC9FD0)});
  EXPECT_EQ(mem.u32(ball + 88) & 1, 1u);
  EXPECT_EQ(mem.u32(ball + 84), 7062u);
  EXPECT_EQ(bf(144), 1.25f);
  EXPECT_EQ(bf(148), 0.0f) << "scale 0 in the first flight frame";
  const F growth = vz / 30.0f;
  EXPECT_FLOAT_EQ(bf(836), growth);
  const U spin = mem.u32(ball + 44);
  fly();
  EXPECT_FLOAT_EQ(bf(148), growth * scale * 1.5f);
  EXPECT_EQ(mem.u32(ball + 44), spin + 1536);
  EXPECT_EQ(host.listed.back(), ball);
}

// At the screen's depth with no player hit the ball ends in that frame; a
// hit zeroes the boss's spit counter and the ball stays 30 frames blinking.
TEST_F(HermitSpit, AtTheScreenTheBallHitsAPlayerOrIsGone) {
  for (I hits : {0, 1}) {
    SCOPED_TRACE(hits);
    launch();
    host.ballHits = hits;
    mem.set8(rec() + 9, 4);
    int frames = 0;
    while (fly() && frames < 200 && mem.s16(ball + 102) < 2) ++frames;
    if (hits == 0) {
      EXPECT_TRUE(host.ballPoints.size() == 1u) << "ended at the screen";
      EXPECT_EQ(mem.s8(rec() + 9), 4);
      host.ballPoints.clear();
      continue;
    }
    ASSERT_EQ(host.ballPoints.size(), 1u);
    EXPECT_FLOAT_EQ(host.ballPoints[0][2], 10.0f) << "clipped to depth 10";
    EXPECT_FLOAT_EQ(bf(40), 10.0f);
    EXPECT_EQ(mem.s8(rec() + 9), 0);
    EXPECT_NE(mem.u8(ball + 964) & 4, 0);
    int stays = 1;
    while (stays < 100) {
      ++stays;
      if (!fly()) break;
    }
    EXPECT_EQ(stays, 30) << "counting the arrival frame";
  }
}

// A shot ball plays its cue and blinks 30 frames counting the shot frame,
// no longer moving or listed; it shows only on odd frames.
TEST_F(HermitSpit, AShotBallBlinksThirtyFramesAndStops) {
  launch();
  fly();
  mem.set8(ball + 89, mem.u8(ball + 89) | 1);
  host.cues.clear();
  host.listed.clear();
  host.models.clear();
  const F z = bf(40);
  fly();
  EXPECT_EQ(mem.u32(ball), kBallShot);
  EXPECT_EQ(host.cues, std::vector<U>{cue(0xC9FF8)});
  int frames = 1;
  while (frames < 100) {
    mem.set32(0x51F420, static_cast<U>(frames));
    ++frames;
    if (!fly()) break;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(host.listed.empty());
  EXPECT_FLOAT_EQ(bf(40), z + bf(128)) << "moved only in the shot frame's flight step";
  EXPECT_LT(host.models.size(), 25u) << "left out on even frames";
}

}  // namespace
