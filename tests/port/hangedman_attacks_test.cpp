// The Hangedman's attacks: the claw's count, start, pacing and strike; the
// dive's approach, its passes of four kinds with their wraps, ends, arming
// and strikes.
#include <gtest/gtest.h>

#include "tests/support/hangedman_stage.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::test::HangedmanStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using G = vesk::port::Game<vesk::port::A>;

constexpr std::array<float, 12> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

struct HangedmanAttacks : HangedmanStage {
  void TearDown() override { vesk::port::gBossHold.store(nullptr); }
  // The camera matrix (stored matrix 1) the identity on both paths.
  void cameraMatrix() {
    vesk::test::loadMatrix(host, kIdentity, 1);
    host.pmStored[0] = vesk::port::pm::Matrix{};
  }
  // The claw's aim: (40, -20) on the screen at depth 120.
  static std::array<F, 3> aim(bool onHost) {
    return onHost ? std::array<F, 3>{40 * 120 * 0.002016129f, -20 * 120 * 0.002016129f, 120}
                  : std::array<F, 3>{40 * 120 / 496.0f, -20 * 120 / 496.0f, 120};
  }
  void claw() { run(&G::hangedman_claw_attack); }
  void dive() { run(&G::hangedman_dive_attack); }
  // A pass of a kind at a path time.
  void pass(I kind, F t, std::uint8_t phase) {
    to(12, 1);
    mem.set32(boss + 800, static_cast<U>(kind));
    setf(780, t);
    mem.set8(boss + 741, phase);
  }
};

// The claw count runs 0 to 7 and round; with +804 bit 29 it stays 1.
TEST_F(HangedmanAttacks, TheClawCount) {
  struct Case {
    I before;
    U bossBits;
    I after;
  };
  for (const Case& c : {Case{-1, 0, 0}, Case{0, 0, 1}, Case{6, 0, 7}, Case{7, 0, 0}, Case{9, 0, 0},
                        Case{4, 0x20000000, 1}, Case{1, 0x20000000, 1}}) {
    SetUp();
    fight(7);
    cameraMatrix();
    mem.set32(boss + 800, static_cast<U>(c.before));
    mem.set32(boss + 804, c.bossBits);
    mem.set8(boss + 741, 0);
    claw();
    EXPECT_EQ(mem.s32(boss + 800), c.after) << c.before;
    EXPECT_EQ(mem.u8(boss + 741), 2);
    EXPECT_EQ(step(), 1);
  }
}

// The start: held, nothing but the frame counter; else the speed chosen once
// by the aggression level, and the counter gains 4 in the flight's frames.
TEST_F(HangedmanAttacks, TheClawStartsOnceItIsNotHeld) {
  fight(7);
  cameraMatrix();
  place(0, 0, -500);
  vesk::port::gBossHold.store(+[](std::uint32_t) { return true; });
  claw();
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(mem.s32(boss + 80), 2);
  vesk::port::gBossHold.store(nullptr);
  mem.set16(boss + 102, 1);
  claw();
  EXPECT_EQ(mem.s32(boss + 80), 6);
  EXPECT_EQ(f(844), 4.0f) << "the spawn's +40 for an aggressive boss";
  EXPECT_EQ(mem.s32(boss + 816), 1);
  mem.set16(boss + 102, 0);
  claw();
  EXPECT_EQ(f(844), 4.0f) << "chosen once";
  EXPECT_EQ(mem.s32(boss + 80), 10);
  EXPECT_NEAR(std::hypot(f(120), f(124), f(128)), 4.0f, 0.05f);
}

// The claw motion starts only from the flying motion 22 within 77 of the
// aim, from the spawn's start frame by the level at the start.
TEST_F(HangedmanAttacks, TheClawMotionStartsFromFlightWithinReach) {
  struct Case {
    const char* name;
    I motion;
    F away;
    I level;
    I started;  // the claw motion's start frame, -1 none
  };
  for (bool onHost : kPaths) {
    for (const Case& c : {Case{"flying, near", 22, 50, 1, 10}, Case{"flying, near, calm", 22, 50, 0, 20},
                          Case{"flying, far", 22, 78, 1, -1}, Case{"turning, near", 26, 50, 1, -1}}) {
      SCOPED_TRACE(testing::Message() << (onHost ? "host " : "arcade ") << c.name);
      SetUp();
      hostPath(onHost);
      fight(7);
      cameraMatrix();
      camera(3, 4, 5);
      const auto a = aim(onHost);
      place(a[0], a[1], a[2] - c.away);
      mem.set16(boss + 208, static_cast<std::uint16_t>(c.motion));
      mem.set16(boss + 102, static_cast<std::uint16_t>(c.level));
      claw();
      EXPECT_NEAR(f(928), a[0], 1e-4f);
      EXPECT_NEAR(f(936), 120, 1e-4f);
      EXPECT_EQ(motion(), c.started >= 0 ? 29 : c.motion);
      if (c.started >= 0) {
        EXPECT_EQ(host.cues, (std::vector<U>{0xA01109, 0xA0134F}));
        EXPECT_EQ((std::array<F, 3>{f(940), f(944), f(948)}), (std::array<F, 3>{3, 4, 5}));
      }
    }
  }
}

// Within reach the boss keeps pace with the camera on counts 1 and 3 on
// both paths, 5 and 7 on the host's, 4 and 6 on the arcade's; the camera
// is noted every frame within reach.
TEST_F(HangedmanAttacks, TheClawKeepsPaceByTheCount) {
  for (bool onHost : kPaths) {
    for (I count = 0; count < 8; ++count) {
      SCOPED_TRACE(testing::Message() << (onHost ? "host " : "arcade ") << count);
      SetUp();
      hostPath(onHost);
      fight(7);
      cameraMatrix();
      to(7, 1);
      mem.set32(boss + 800, static_cast<U>(count));
      mem.set16(boss + 208, 29);
      const auto a = aim(onHost);
      place(a[0], a[1], a[2] - 40);
      for (U k = 0; k < 3; ++k) mem.setf32(boss + 940 + 4 * k, 0);
      camera(2, 0, -1);
      claw();
      const bool paces = onHost ? (count & 1) != 0 : ((count & 5) == 1 || (count & 5) == 4);
      EXPECT_EQ(position(), (paces ? std::array<F, 3>{a[0] + 2, a[1], a[2] - 41} : std::array<F, 3>{a[0], a[1], a[2] - 40}));
      EXPECT_EQ((std::array<F, 3>{f(940), f(944), f(948)}), (std::array<F, 3>{2, 0, -1}));
    }
  }
}

// The strike at frame 62 of the claw motion: the seat picked then takes a
// hit of kind 9 unless the boss is harmless; either way the return follows.
TEST_F(HangedmanAttacks, TheClawStrikesAtItsHittingFrame) {
  for (U harmless : {0u, 8u}) {
    SetUp();
    fight(7);
    cameraMatrix();
    to(7, 1);
    place(0, 0, 0);
    mem.set16(boss + 208, 29);
    mem.set16(boss + 244, 61);
    mem.set8(boss + 744, 0);
    mem.set32(boss + 804, harmless);
    host.target = 1;
    claw();
    EXPECT_EQ(state(), 7) << "frame 61";
    mem.set16(boss + 244, 62);
    claw();
    EXPECT_EQ(state(), 8);
    EXPECT_EQ(step(), 0);
    if (harmless == 0) {
      EXPECT_EQ(host.playerHits, (std::vector<std::array<I, 3>>{{1, 1, 9}}));
      EXPECT_EQ(mem.u8(boss + 744), 255);
    } else {
      EXPECT_TRUE(host.playerHits.empty());
      EXPECT_EQ(mem.u8(boss + 744), 0) << "kept";
    }
  }
}

// The approach flies at the first point of the pass and starts it there.
TEST_F(HangedmanAttacks, TheDiveApproachArrivesAndStartsThePass) {
  for (bool onHost : kPaths) {
    SCOPED_TRACE(onHost ? "host" : "arcade");
    SetUp();
    hostPath(onHost);
    fight(11);
    camera(0, 10, 0);
    place(500, 500, 500);
    run(&G::hangedman_dive_approach);
    EXPECT_EQ(host.cues, std::vector<U>{0xA01350});
    EXPECT_EQ(state(), 11);
    const auto p = pathPoint(70, 0);
    EXPECT_NEAR(f(928), p[0], 1e-3f);
    EXPECT_NEAR(f(932), 10 + 30 * p[1] - 70, 1e-3f);
    EXPECT_NEAR(f(936), 20 * p[2] + 400, 1e-3f);
    EXPECT_NEAR(std::hypot(f(120), f(124), f(128)), 3.0f, 0.05f);
    place(f(928) + 3, f(932) - 2, f(936) + 1);
    run(&G::hangedman_dive_approach);
    EXPECT_EQ(state(), 12);
    EXPECT_EQ((std::array<F, 3>{f(916), f(920), f(924)}), position());
    EXPECT_EQ(f(120), 0.0f);
  }
}

// The path time of each kind: kind 1 wraps at 399 to 0 (or leaves when
// stopped), kind 0 wraps only below 0 (or leaves at 1 or less when stopped),
// kind 2 ends at 399, kind 3 at 1 or less.
TEST_F(HangedmanAttacks, ThePassesWrapAndEnd) {
  struct Case {
    const char* name;
    I kind;
    F t;
    std::uint8_t phase;
    F tAfter;
    I state, kindAfter;
  };
  // Calm speeds: kind 0 2, kind 1 4 (set to 2 below), kinds 2 and 3 6.
  const Case cases[] = {
      {"kind 1 wraps to 0", 1, 398.9f, 255, 0, 12, 1},
      {"kind 1 stopped leaves", 1, 398.9f, 254, 0, 11, 2},
      {"kind 1 below the end", 1, 396.5f, 255, 398.5f, 12, 1},
      {"kind 0 wraps below 0", 0, 1.5f, 255, 399, 12, 0},
      {"kind 0 keeps (0, 1]", 0, 2.5f, 255, 0.5f, 12, 0},
      {"kind 0 stopped leaves at 1", 0, 3, 254, 0, 11, 2},
      {"kind 0 stopped goes on above 1", 0, 3.5f, 254, 1.5f, 12, 0},
      {"kind 2 runs on", 2, 392, 255, 398, 12, 2},
      {"kind 2 ends at 399", 2, 393, 255, 0, 11, 1},
      {"kind 3 runs down", 3, 7.5f, 255, 1.5f, 12, 3},
      {"kind 3 ends at 1", 3, 7, 255, 0, 11, 1},
  };
  for (bool onHost : kPaths) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (onHost ? "host " : "arcade ") << c.name);
      SetUp();
      hostPath(onHost);
      mem.setf32(kSpawn + 64, 2);
      fight(12);
      pass(c.kind, c.t, c.phase);
      mem.set32(boss + 812, 1);
      const U r = vesk::test::peekRand(host);
      dive();
      EXPECT_EQ(f(780), c.tAfter);
      EXPECT_EQ(state(), c.state);
      EXPECT_EQ(mem.s32(boss + 800), c.kindAfter);
      if (c.state == 11 && c.kind < 2) {
        EXPECT_EQ(mem.s32(boss + 812), c.kind) << "the kind to go back to";
        EXPECT_EQ(mem.u32(boss + 196), 0x96C0u);
        EXPECT_EQ(mem.u8(boss + 741), 254);
        EXPECT_EQ(mem.s32(boss + 192), 0);
      }
      if (c.state == 11 && c.kind >= 2) {
        EXPECT_EQ(mem.u8(boss + 741), 255);
        EXPECT_EQ(mem.s32(boss + 192), static_cast<I>(r & 0xFFF) - 2047) << "a new dive heading";
      }
    }
  }
}

// Arming: in the kind's stretch with nothing armed (kinds 0, 1) or stopped
// (kind 2), unless held; a stretch jumped over arms nothing. The pitch
// follows the camera only while armed; kind 1 freezes both angles for
// 150 < t < 210.
TEST_F(HangedmanAttacks, ArmingAndFacing) {
  struct Case {
    const char* name;
    I kind;
    F t;
    std::uint8_t phase;
    bool held;
    std::uint8_t phaseAfter;
  };
  const Case cases[] = {
      {"kind 0 in its stretch", 0, 252, 255, false, 3},
      {"kind 0 stopped arms too", 0, 252, 254, false, 3},
      {"kind 0 held", 0, 252, 255, true, 255},
      {"kind 0 past its stretch", 0, 302, 255, false, 255},
      {"kind 1 in its stretch", 1, 120, 255, false, 4},
      {"kind 2 only when stopped", 2, 120, 255, false, 255},
      {"kind 2 stopped", 2, 120, 254, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fight(12);
    camera(0, 300, 0);
    pass(c.kind, c.t, c.phase);
    if (c.held) vesk::port::gBossHold.store(+[](std::uint32_t) { return true; });
    dive();
    vesk::port::gBossHold.store(nullptr);
    EXPECT_EQ(mem.u8(boss + 741), c.phaseAfter);
    const bool armed = c.phaseAfter < 128;
    EXPECT_EQ(motion(), armed ? 33 : 22);
    EXPECT_EQ(host.cues, armed ? (std::vector<U>{0xA01109, 0xA0134F}) : std::vector<U>{});
    EXPECT_EQ(mem.u32(boss + 44), 0u) << "the facing comes before the arming";
    // The next frame, still short of the strike, faces the camera.
    dive();
    U heading = 0, pitch = 0;
    host.hangedman_angles(-f(32), 300 - f(36), -f(40), heading, pitch);
    EXPECT_EQ(mem.u32(boss + 48), heading);
    EXPECT_EQ(mem.u32(boss + 44), armed ? pitch : 0u);
    EXPECT_NE(pitch, 0u);
  }
  // A stretch jumped over: kind 1 at speed 150 from 50 to 200 arms nothing
  // and so strikes nothing.
  SetUp();
  mem.setf32(kSpawn + 64, 150);
  fight(12);
  pass(1, 50, 255);
  dive();
  EXPECT_EQ(f(780), 200.0f);
  EXPECT_EQ(mem.u8(boss + 741), 255);
  EXPECT_TRUE(host.playerHits.empty());
  // Kind 1 keeps both angles for 150 < t < 210.
  pass(1, 155, 255);
  mem.set32(boss + 48, 0x1234);
  mem.set32(boss + 44, 0x55);
  mem.setf32(kSpawn + 64, 2);
  dive();
  EXPECT_EQ(mem.u32(boss + 48), 0x1234u);
  EXPECT_EQ(mem.u32(boss + 44), 0x55u);
}

// The host path gives camera_path_eval the whole part of the time, while
// the pass keeps its fraction.
TEST_F(HangedmanAttacks, TheHostTruncatesOnlyThePathsTime) {
  hostPath(true);
  mem.setf32(kSpawn + 64, 2);
  fight(12);
  pass(1, 10.25f, 255);
  host.coproCalls.clear();
  dive();
  EXPECT_EQ(f(780), 12.25f);
  EXPECT_EQ(vesk::test::pathTimesEvaluated(host), std::vector<F>{12});
}

// The strike: the seat picked in that frame, seats 0 and 1 only, harmless
// takes no life; the rest happens all the same.
TEST_F(HangedmanAttacks, TheDiveStrike) {
  struct Case {
    I seat;
    U bossBits;
    bool hit;
  };
  for (const Case& c : {Case{0, 0, true}, Case{1, 0, true}, Case{2, 0, false}, Case{255, 0, false}, Case{1, 8, false}}) {
    SCOPED_TRACE(testing::Message() << c.seat << " " << c.bossBits);
    SetUp();
    mem.setf32(kSpawn + 64, 2);
    fight(12);
    pass(1, 199, 4);
    mem.set32(boss + 804, c.bossBits);
    mem.set8(boss + 744, 0);
    host.target = c.seat;
    dive();
    EXPECT_EQ(host.picks, 1) << "picked in this frame";
    using Hits = std::vector<std::array<I, 3>>;
    EXPECT_EQ(host.playerHits, (c.hit ? Hits{{c.seat, 1, 4}} : Hits{}));
    EXPECT_EQ(host.cues, std::vector<U>{0xA0134F});
    EXPECT_EQ(motion(), 22);
    EXPECT_EQ(mem.u8(boss + 741), 255);
    EXPECT_EQ(step(), 1);
  }
}

}  // namespace
