// Held objects out of the hands: the free fall's phases, its restart by a
// shot and its end out of view; the throw at the camera and the strike or
// miss at depth 10; the knock-away's frames; the spinning draw's register
// writes; the enemy counts and the box over whole lives.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "tests/support/held_stage.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::test::HeldStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kSpawn = HeldStage::kSpawn;
constexpr U kEven = 0x102;

// A held object let go: in the free fall, out of the counts.
U released(HeldStage& s) {
  const U obj = s.held();
  s.m.set32(vesk::port::A::kCurrentTask, obj);
  s.host.held_object_release(obj);
  s.host.log.clear();
  return obj;
}

TEST(HeldFall, PhaseOneTumblesOnlyOnTheWayDown) {
  HeldStage s;
  const U obj = released(s);
  s.m.setf32(obj + 124, 0.5f);
  s.m.setf32(obj + 136, 0.0f);
  s.frame(obj);
  EXPECT_EQ(s.host.log, (std::vector<std::string>{"corners", "frame"}));
  s.m.setf32(obj + 124, -0.5f);
  s.host.log.clear();
  s.frame(obj);
  EXPECT_EQ(s.host.log, (std::vector<std::string>{"corners", "tumble", "frame"}));
  // The box has landed: the object stops and tumbles from the next frame.
  s.m.set32(s.m.u32(obj + 892) + 52, 1);
  s.frame(obj);
  EXPECT_EQ(s.m.u16(obj + 102), 2);
  EXPECT_EQ(s.f(obj + 124), 0.0f);
  EXPECT_EQ(s.f(obj + 136), 0.0f);
}

// A shot restarts the fall with the ROM's velocity turned by the camera
// heading; the heading spin runs 512, 488, ... 8 and stops after 22
// frames; the pitch kick is added once.
TEST(HeldFall, AShotRestartsTheFall) {
  HeldStage s;
  const U obj = released(s);
  const F v[] = {0.0f, 0.5f, 0.25f}, a[] = {0.0f, -0.125f, 0.0f};
  for (U k = 0; k < 3; ++k) {
    s.m.setf32(0xC9D60 + 4 * k, v[k]);
    s.m.setf32(0xC9D6C + 4 * k, a[k]);
  }
  s.m.set32(vesk::port::A::kCameraYaw, 0x4000);
  s.m.set16(obj + 102, 2);
  s.m.set32(s.m.u32(obj + 892) + 52, 1);
  s.shoot(obj, kEven);
  s.frame(obj);
  EXPECT_EQ(s.host.count("cue 177"), 1);
  EXPECT_EQ(s.host.count("hit reaction"), 1);
  EXPECT_EQ(s.m.u16(obj + 102), 1) << "back in the air";
  EXPECT_EQ(s.m.u32(s.m.u32(obj + 892) + 52), 0u);
  // Velocity after the frame's move: the turned ROM velocity plus gravity.
  EXPECT_NEAR(s.f(obj + 120), -0.25f, 1e-6);
  EXPECT_NEAR(s.f(obj + 124), 0.375f, 1e-6);
  EXPECT_NEAR(s.f(obj + 128), 0.0f, 1e-6);
  EXPECT_EQ(s.m.u32(obj + 804), 0u) << "the kick is used once";
  std::vector<U> spins{s.m.u32(obj + 800)};
  for (int n = 0; n < 22; ++n) {
    s.frame(obj);
    spins.push_back(s.m.u32(obj + 800));
  }
  EXPECT_EQ(spins.front(), 488u);
  EXPECT_EQ(spins[20], 8u);
  EXPECT_EQ(spins[21], 0u);
  EXPECT_EQ(spins[22], 0u);
}

// The kick: with no heading spin the frame only adds it to the pitch.
TEST(HeldFall, TheKickIsAddedToThePitch) {
  HeldStage s;
  const U obj = released(s);
  for (U k = 0; k < 3; ++k) s.m.set32(obj + 44 + 4 * k, 0);
  const U r = vesk::test::peekRand(s.host);
  s.shoot(obj, kEven);
  // A hit reaction that takes the heading spin away leaves the kick alone
  // in the frame's turn.
  s.host.define(HeldStage::kHitReaction, "clear spin", [&s, obj](U) { s.m.set32(obj + 800, 0); });
  s.frame(obj);
  const I kick = static_cast<I>(r & 0x1FFF) - 0x1000;
  EXPECT_NEAR(static_cast<std::int16_t>(s.m.u32(obj + 44)), kick, 2);
}

TEST(HeldFall, DestroyedInTheFallIsCountedBackForItsRoutines) {
  HeldStage s;
  const U obj = released(s);
  const U before = s.counts();
  s.m.set16(obj + 112, 1);
  s.m.set32(obj + 808, 1);
  s.host.define(HeldStage::kDestroyedInFlight, "destroyed in flight", [&s, before](U) {
    EXPECT_EQ(s.counts(), before + 0x10001) << "counted before its routines run";
    s.host.log.push_back("destroyed in flight");
  });
  s.shoot(obj, kEven);
  s.frame(obj);
  EXPECT_EQ(s.host.log, (std::vector<std::string>{"destroy", "cue 193", "destroyed in flight"}));
}

TEST(HeldFall, ANonPositiveLifeIsDestroyedByTheFirstTest) {
  HeldStage s;
  const U obj = s.held();
  s.m.set16(obj + 112, 0xFFFF);
  s.m.set32(vesk::port::A::kCurrentTask, obj);
  s.host.log.clear();
  s.host.held_object_release(obj);
  EXPECT_EQ(s.host.count("destroyed in flight"), 1);
}

// At rest it stays while seen and goes once out of view, counts untouched.
TEST(HeldFall, RestsUntilOutOfView) {
  HeldStage s;
  const U before = s.counts();
  const U obj = released(s);
  s.m.set16(obj + 102, 2);
  s.m.set32(s.m.u32(obj + 892) + 52, 3);
  EXPECT_TRUE(s.frame(obj));
  EXPECT_EQ(s.m.u16(obj + 102), 3);
  EXPECT_TRUE(s.frame(obj));
  s.host.seen = -1.0f;
  EXPECT_FALSE(s.frame(obj));
  EXPECT_EQ(s.counts(), before);
  EXPECT_EQ(s.host.boxes(), 0);
}

// Aimed at the camera over 120 frames: the coprocessor's division and the
// host's multiplication by the float 1/120 differ on some distances.
TEST(HeldThrow, AimedAtTheCamera) {
  F dx = 1.0f;
  while (dx / 120.0f == dx * (1.0f / 120.0f)) dx += 0.37f;
  for (bool host : {false, true}) {
    HeldStage s;
    s.host.pcMode = host ? 1 : 0;
    const U obj = s.make(0x81990);
    s.m.setf32(vesk::port::A::kCameraPosition, 2.0f + dx);
    s.m.setf32(vesk::port::A::kCameraPosition + 8, 3.0f - dx);
    s.m.setf32(obj + 32, 2.0f);
    s.m.setf32(obj + 40, 3.0f);
    s.m.set32(obj + 44, 0x1234);
    s.m.setf32(0xC9C10, 0.75f);
    s.m.setf32(obj + 64, 40.0f);
    s.frame(obj);
    const F third = host ? dx * (1.0f / 120.0f) : dx / 120.0f;
    EXPECT_EQ(s.f(obj + 120), third) << host;
    EXPECT_EQ(s.f(obj + 128), -third) << host;
    EXPECT_EQ(s.f(obj + 124), 0.75f);
    EXPECT_EQ(s.f(obj + 136), -0.13611111f);
    EXPECT_EQ(s.m.u32(obj + 800), 0x1234u);
    EXPECT_EQ(s.m.u32(obj), 0x81A10u);
    EXPECT_EQ(s.host.log, std::vector<std::string>{"throw frame"});
  }
}

// Within depth 10 a point on the screen strikes; one off the screen
// removes the object and both counts drop.
TEST(HeldThrow, StrikeOrMissAtTheCamera) {
  for (I strike : {1, 0}) {
    HeldStage s;
    const U obj = s.held();
    s.m.set8(obj + 743, 3);
    s.m.set32(obj, 0x81A10);
    s.m.setf32(obj + 64, 9.5f);
    s.host.strike = strike;
    const U before = s.counts();
    s.host.log.clear();
    const bool alive = s.frame(obj);
    EXPECT_EQ(alive, strike != 0);
    if (strike) {
      EXPECT_EQ(s.host.log, (std::vector<std::string>{"strike 8 at 9.500000", "struck player"}));
      EXPECT_EQ(s.counts(), before);
    } else {
      EXPECT_EQ(s.host.log, (std::vector<std::string>{"strike 8 at 9.500000", "free place", "free extras"}));
      EXPECT_EQ(s.counts(), before - 0x10001);
      EXPECT_EQ(s.host.boxes(), 0);
    }
  }
}

// 58 frames of movement, blinking from the 30th, gone in the 59th.
TEST(HeldKnockAway, FramesBlinkAndEnd) {
  HeldStage s;
  const U obj = s.held();
  s.m.set8(obj + 743, 4);
  const U before = s.counts();
  s.host.log.clear();
  s.m.set32(obj, 0x805A0);
  std::vector<int> blinking;
  int frames = 0;
  for (; frames < 100; ++frames) {
    const F y = s.f(obj + 36);
    if (!s.frame(obj)) break;
    EXPECT_NE(s.f(obj + 36), y) << "moves in frame " << frames + 1;
    if (s.m.u8(obj + 964) & 4) blinking.push_back(frames + 1);
  }
  EXPECT_EQ(frames + 1, 59);
  ASSERT_FALSE(blinking.empty());
  EXPECT_EQ(blinking.front(), 30);
  EXPECT_EQ(s.host.count("cue 193"), 1);
  EXPECT_EQ(s.host.count("free place"), 1);
  EXPECT_EQ(s.m.u32(obj + 88) & 0x107, 0u) << "no longer hittable";
  EXPECT_EQ(s.counts(), before - 0x10001);
}

// The spinning draw clears the register whose address is at 0x790 around
// the model and gives it back the value at 0x51E8C0; a blink skips both.
TEST(HeldSpin, TheRegisterWritesAroundTheModel) {
  for (U frameCounter : {1u, 0u}) {
    HeldStage s;
    const U obj = s.make(0x80C80);
    s.m.set32(0x790, 0x800170);
    s.m.set32(0x51E8C0, 0xABCD);
    s.m.set32(vesk::port::A::kSpriteFrame, frameCounter);
    s.m.set8(obj + 964, 4);
    s.m.set32(obj + 84, 0x5BC);
    s.m.setf32(obj + 916, 1.0f);
    s.m.setf32(obj + 40, 30.0f);
    s.host.held_object_flight_spin(obj);
    using W = std::vector<std::pair<U, U>>;
    const W around = {{0x800160, 0x1616}, {0x800170, 0}, {0x800160, 0x1616}, {0x800170, 0xABCD}};
    EXPECT_EQ(s.host.hwWrites, frameCounter ? around : W{});
    EXPECT_EQ(s.host.models, frameCounter ? std::vector<U>{0x5BC} : std::vector<U>{});
    EXPECT_EQ(s.f(obj + 64), 30.0f);
    EXPECT_EQ(s.f(obj + 160), 30.0f);
  }
}

TEST(HeldSpin, AxisAnglesAgreeInBothModes) {
  U got[2][2];
  for (bool host : {false, true}) {
    HeldStage s;
    s.host.pcMode = host ? 1 : 0;
    const U obj = s.make(0x80C80);
    s.m.setf32(obj + 916, 0.48f);
    s.m.setf32(obj + 920, 0.6f);
    s.m.setf32(obj + 924, -0.64f);
    s.host.held_vec_angles(obj, 0x560100, 0x560104);
    got[host][0] = s.m.u32(0x560100);
    got[host][1] = s.m.u32(0x560104);
  }
  for (int k = 0; k < 2; ++k) EXPECT_LE(std::abs(static_cast<std::int16_t>(got[0][k] - got[1][k])), 16) << k;
}

}  // namespace

namespace {

// From the start to the end of every path both counts are as before the
// start and the tumbling box is given back.
TEST(HeldLife, CountsAndBoxOverWholeLives) {
  struct Path {
    const char* what;
    U routine;      // run in place of the carried frame
    F seen;         // the view test at rest
    I strike;       // projectile_hit_player's answer
  };
  const Path paths[] = {
      {"let go, at rest, out of view", 0x82670, -1.0f, 1},
      {"thrown at the camera, off the screen", 0x81990, 1.0f, 0},
      {"knocked away", 0x805A0, 1.0f, 1},
      {"dropped as a kit", 0x820B0, 1.0f, 1},
      {"broken as a barrel", 0x82E30, 1.0f, 1},
  };
  for (const Path& p : paths) {
    HeldStage s;
    const U before = s.counts();
    const U obj = s.held();
    s.host.seen = p.seen;
    s.host.strike = p.strike;
    s.m.setf32(vesk::port::A::kDefaultFloor, 0.0f);
    s.m.setf32(obj + 64, 5.0f);       // near the camera, for the throw
    s.m.setf32(0xC9D4C + 4, -0.25f);  // the kit's pieces fall
    s.m.set32(obj, p.routine);
    int frames = 0;
    bool alive = true;
    for (; frames < 400 && alive; ++frames) {
      alive = s.frame(obj);
      // The box's steps are the host's: the fallen object comes to rest.
      if (alive && p.routine == 0x82670) {
        s.m.set16(obj + 102, 2);
        s.m.set32(s.m.u32(obj + 892) + 52, 3);
      }
    }
    EXPECT_FALSE(alive) << p.what;
    // A kit's second piece falls and ends too, uncounted.
    if (p.routine == 0x820B0) {
      const U piece = s.m.u32(obj + 20);
      EXPECT_GT(s.framesUntilEnd(piece, 400), 0) << p.what;
    }
    EXPECT_EQ(s.counts(), before) << p.what;
    EXPECT_EQ(s.host.boxes(), 0) << p.what;
  }
}

}  // namespace
