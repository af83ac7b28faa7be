// The kit-carrying zombie, kind 32: its entry, the switch of its act
// routines, act 2's entrances and throw wait, the frame tail's after-hit
// switch and kill flag, and the ways it ends once its axes are gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/creature_host.h"
#include "tests/support/kit_stage.h"

namespace {

using vesk::port::A;
using vesk::test::KitStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kObj = KitStage::kObj, kSpawn = KitStage::kSpawn;
constexpr U kThrowWait = 0x7F400, kThrowReady = 0x7F580, kThrowing = 0x7F5D0, kStanding = 0x7FEB0;

bool has(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

struct KitZombie : ::testing::Test, KitStage {
  void SetUp() override {
    host.rand_seed(1);
    act(2);
  }
  I counts() { return m.s16(A::kEnemyCount) * 100 + m.s16(A::kLiveEnemies); }
};

// The entry reads the act's row, counts the zombie in and runs the act's
// first routine; spawn+3 bit 4 gives death style 2.
TEST_F(KitZombie, EntryFromTheActTable) {
  struct Case {
    std::uint8_t spawn3;
    bool otherStage;  // chapter 0, area 9, event 3: the held object's bit 1 of +108 cleared
    I deathStyle;
  };
  for (const Case& c : {Case{0x00, false, 0}, Case{0x10, false, 2}, Case{0x12, true, 2}}) {
    KitStage s;
    U ran = 0;
    s.host.define(0x123450, "first", [&](U obj) { ran = obj; });
    s.m.set32(0xC9764 + 12 * 2, 0x123450);  // act 2's first routine: one of the dispatch's
    s.act(2);
    s.m.set16(kObj + 100, 0);
    s.m.set8(kSpawn + 3, c.spawn3);
    s.m.set16(kSpawn + 4, 7);
    s.m.set32(kObj + 824, 9);
    s.m.set32(kObj + 776, 9);
    s.m.set32(kObj + 872, 0);
    const U other = 0x563000;
    s.m.set32(A::kBodyOwner, other);
    s.m.set16(other + 108, 0xFF);
    if (c.otherStage) {
      s.m.set8(A::kArea, 9);
      s.m.set8(A::kEventIndex, 3);
    }
    s.enter(0x7EEB0);
    EXPECT_EQ(s.m.u32(kObj + 872), kSpawn);
    EXPECT_EQ(s.m.s16(kObj + 100), 2);
    EXPECT_EQ(s.m.u32(A::kCreatureType), 7u);
    EXPECT_TRUE(has(s.host.log, "body 7 302"));
    EXPECT_EQ(s.m.f32(kObj + 64), 32768.0f);
    EXPECT_EQ(s.m.u8(kObj + 966) & 1, 1);
    EXPECT_EQ(s.m.s16(kObj + 110), c.deathStyle);
    EXPECT_EQ(s.m.s16(A::kEnemyCount), 1);
    EXPECT_EQ(s.m.s16(A::kLiveEnemies), 1);
    EXPECT_TRUE(has(s.host.log, "take place"));
    EXPECT_TRUE(has(s.host.log, "pick target"));
    EXPECT_EQ(s.m.u32(kObj + 824), 0u);
    EXPECT_EQ(s.m.u32(kObj + 776), 0u);
    EXPECT_EQ(s.routine(), 0x123450u);
    EXPECT_EQ(ran, kObj);
    EXPECT_EQ(s.m.u16(other + 108), c.otherStage ? 0xFDu : 0xFFu);
  }
}

// The switch runs the kind's act routines and hands any other address on.
TEST_F(KitZombie, TheSwitchOfTheActRoutines) {
  struct Case {
    U address;
    I act;
    U routineAfter;  // the record's routine word after the call
  };
  const Case cases[] = {
      {0x46F60, 4, 0x47130},  // the iron ball's entry: a stance
      {0x478E0, 4, 0x479D0},  // act 4 after a hit: waits for the reaction
      {0x47950, 4, 0x47130},  // act 4's recovery: a stance again
      {0x7EFC0, 2, kThrowWait},
      {0x7F9F0, 2, 0x7FA10},
      {0x7FBA0, 3, 0x7FC90},  // the drum's entry: carrying
      {0x7FF40, 3, 0x7FFC0},
      {0x7FFF0, 3, 0x7FC90},  // act 3's recovery: carrying again
      {0x83270, 2, kThrowWait},
      {0x123450, 2, 0x42},  // any other: the dispatch
  };
  for (const Case& c : cases) {
    KitStage s;
    s.host.combat = false;
    s.act(c.act);
    s.m.set16(kSpawn + 6, 5);
    s.host.define(0x123450, "other", [&](U obj) { s.m.set32(obj, 0x42); });
    s.host.kind32_call(c.address, kObj);
    EXPECT_EQ(s.routine(), c.routineAfter) << std::hex << c.address;
  }
}

// Act 2's entrance by bits 1-3 of spawn+3; the odd values are ready with
// death style 1.
TEST_F(KitZombie, ActTwoEntrances) {
  struct Case {
    U entrance;
    U routine;
    const char* motion;
    I deathStyle;
  };
  const Case cases[] = {
      {0, kThrowWait, "blend 497 0 4", 0}, {1, 0x7F310, "set 518", 0}, {2, 0x7F170, "set 507", 0},
      {4, 0x7F0A0, "set 497", 0},          {3, kThrowWait, "blend 497 0 4", 1}, {5, kThrowWait, "blend 497 0 4", 1},
      {6, kThrowWait, "blend 497 0 4", 1}, {7, kThrowWait, "blend 497 0 4", 1},
  };
  for (const Case& c : cases) {
    KitStage s;
    s.host.combat = false;
    s.host.rand_seed(1);  // the hidden zombie's side: 0
    s.act(2);
    s.m.set8(kSpawn + 3, static_cast<std::uint8_t>(c.entrance << 1));
    s.m.set16(kSpawn + 6, 12);
    s.m.setf32(0xA85BC + 4, 3.0f);
    s.enter(0x7EFC0);
    EXPECT_EQ(s.routine(), c.routine) << c.entrance;
    EXPECT_TRUE(has(s.host.log, c.motion)) << c.entrance;
    EXPECT_EQ(s.m.s16(kObj + 110), c.deathStyle) << c.entrance;
    EXPECT_EQ(s.m.s32(kObj + 748), 12) << c.entrance;
    EXPECT_NE(s.m.u32(kObj + 892), 0u) << "the walk-off's spline record";
  }
}

// The walk-in starts the set-back distance behind the spawn point and ends
// only when it has walked strictly beyond that distance and the walk motion
// is at its end.
TEST_F(KitZombie, TheWalkInEndsBeyondItsDistanceAtTheMotionsEnd) {
  struct Case {
    int endedFrom;  // the frame from which the walk motion is at its end
    int readyAt;
  };
  for (const Case& c : {Case{1, 5}, Case{7, 7}}) {
    KitStage s;
    s.host.combat = false;
    s.act(2);
    s.m.set8(kSpawn + 3, 1 << 1);
    s.m.setf32(kSpawn + 56, 10.0f);
    s.m.setf32(kSpawn + 60, 2.5f);
    s.m.setf32(kObj + 40, 4.0f);
    int readyAt = 0;
    for (int f = 1; f <= 10 && readyAt == 0; ++f) {
      s.motionEnded(f >= c.endedFrom);
      if (f == 1)
        s.enter(0x7EFC0);
      else
        s.frame();
      if (s.routine() == kThrowWait) readyAt = f;
    }
    EXPECT_EQ(readyAt, c.readyAt) << c.endedFrom;
    EXPECT_FLOAT_EQ(s.m.f32(kObj + 828), 0.0f) << "walk-in start x";
    EXPECT_FLOAT_EQ(s.m.f32(kObj + 832), -6.0f) << "walk-in start z: 10 behind";
  }
}

// A hidden zombie holds its motion counter at 30 - spawn+6 until combat,
// then throws from its pose at once.
TEST_F(KitZombie, AHiddenZombieHoldsItsCounterAndThrowsAtOnceInCombat) {
  host.combat = false;
  m.set8(kSpawn + 3, 2 << 1);
  m.set16(kSpawn + 6, 12);
  enter(0x7EFC0);
  for (int f = 0; f < 5; ++f) {
    EXPECT_EQ(m.s32(kObj + 248), 18);
    frame();
  }
  host.combat = true;
  frame();
  EXPECT_EQ(routine(), kThrowing);
  EXPECT_EQ(m.s32(kObj + 248), 19) << "the throwing frame advances it";
  EXPECT_EQ(m.u32(kObj + 808), m.s16(kObj + 208) == 611 ? 1u : 0u);
}

TEST_F(KitZombie, ARiseClimbsItsProfileThenWaitsToThrow) {
  host.combat = false;
  m.set8(kSpawn + 2, 1);
  m.setf32(0xA85BC + 24, 0.5f);
  m.setf32(0xA85BC + 28, 3.0f);
  m.set32(kObj + 88, 0x107);
  m.set8(kSpawn + 3, 4 << 1);
  enter(0x7EFC0);
  EXPECT_EQ(m.u32(kObj + 88) & 0x107, 0u);
  EXPECT_EQ(m.f32(kObj + 36), 0.5f);
  frame();
  EXPECT_EQ(routine(), 0x7F0A0u);
  frame();
  EXPECT_EQ(m.f32(kObj + 36), 1.5f);
  EXPECT_EQ(routine(), kThrowWait);
  EXPECT_EQ(m.u32(kObj + 88) & 1, 1u);
}

// The hand of a throw: node 5 with both axes and variant 5, else a draw;
// the hand that still holds an axe when one is left.
TEST_F(KitZombie, TheThrowingHand) {
  struct Case {
    bool left, right;  // node 5's and node 8's axes in hand
    U variant;
    U seed;
    I side;  // -1: rand() % 2
  };
  const Case cases[] = {{true, true, 5, 1, 0}, {true, true, 5, 5, 0}, {true, true, 0, 1, -1},
                        {true, true, 0, 5, -1}, {false, true, 0, 1, 1}, {true, false, 0, 1, 0}};
  for (const Case& c : cases) {
    KitStage s;
    s.act(2, c.variant);
    s.host.nodeModels = {{5, c.left ? 1502u : 1125u}, {8, c.right ? 1501u : 1124u}};
    s.host.rand_seed(c.seed);
    vesk::test::Draws draws{c.seed};
    const I expected = c.side >= 0 ? c.side : static_cast<I>(draws.next() % 2);
    s.m.set32(kObj + 748, 1);
    s.enter(kThrowWait);
    EXPECT_EQ(s.m.s32(kObj + 804), expected) << c.left << c.right << c.variant << c.seed;
    EXPECT_TRUE(has(s.host.log, expected == 0 ? "blend 507 0 4" : "blend 611 0 4"));
    EXPECT_EQ(s.routine(), kThrowReady) << "the pose is not ready";
  }
  // With the pose ready the throw starts in the same frame.
  m.set32(kObj + 748, 1);
  m.set8(kObj + 965, 0x40);
  enter(kThrowWait);
  EXPECT_EQ(routine(), kThrowing);
}

// The wait timer counts in combat only and stops at 0; at 0 the throw's
// pose is taken at once.
TEST_F(KitZombie, TheWaitTimerStopsAtZero) {
  struct Case {
    I timer;
    bool combat;
    I after;
    U routine;
  };
  for (const Case& c : {Case{3, true, 2, kThrowWait}, Case{1, true, 0, kThrowReady}, Case{0, true, 0, kThrowReady},
                        Case{0, false, 0, kThrowWait}, Case{3, false, 3, kThrowWait}}) {
    KitStage s;
    s.act(2, 5);
    s.host.combat = c.combat;
    s.m.set32(kObj + 748, static_cast<U>(c.timer));
    s.enter(kThrowWait);
    EXPECT_EQ(s.m.s32(kObj + 748), c.after) << c.timer << c.combat;
    EXPECT_EQ(s.routine(), c.routine) << c.timer << c.combat;
  }
}

// The frame tail switches to the act's after-hit routine only when the
// frame's hit started a reaction (bit 28) on a shot of this frame (bit 8).
TEST_F(KitZombie, TheAfterHitSwitchNeedsBothBits) {
  for (U bits : {0x100u, 0x10000000u, 0x10000100u}) {
    KitStage s;
    s.act(2);
    s.m.set32(kObj, kThrowWait);
    s.m.set32(kObj + 88, 1 | bits);
    s.host.kind32_hits(kObj);
    EXPECT_EQ(s.routine(), bits == 0x10000100u ? 0x7F9F0u : kThrowWait) << std::hex << bits;
    EXPECT_EQ(s.m.u32(kObj + 88) & 0x106, 0u) << "the shot bits are cleared after drawing";
  }
}

// A hit on an uncounted zombie goes through its own part hits and plays the
// act's own motion: act 4's by the hit code from the body type's nine.
TEST_F(KitZombie, HitMotionsByAct) {
  struct Case {
    I act;
    std::int8_t hit;
    U wordA;
    const char* motion;
  };
  // Type 3's reaction lists: set-ups 2 and 3 (the common reaction) 800 + k,
  // set-up 4 (act 4's own) 700 + k.
  const auto lists = [](KitStage& s) {
    const U at = 0x564000;
    s.m.set32(0xC70C0 + 4 * 3, at);
    for (U setup : {2u, 3u}) s.m.set32(at + 4 * setup, at + 0x80);
    s.m.set32(at + 16, at + 0x40);
    for (U k = 0; k < 9; ++k) s.m.set32(at + 0x40 + 4 * k, 700 + k), s.m.set32(at + 0x80 + 4 * k, 800 + k);
  };
  const Case cases[] = {
      {4, 12, 0, "set 703"}, {4, 9, 0, "set 700"}, {3, 5, 0, "set 528"}, {3, 5, 2, "set 805"}, {2, 5, 0, "set 805"}};
  for (const Case& c : cases) {
    KitStage s;
    s.act(c.act);
    lists(s);
    s.m.set8(kObj + 964, 0);  // stood down: its own part hits
    s.m.set32(kObj + 800, c.wordA);
    s.host.ownHit = c.hit;
    s.host.kind32_hits(kObj);
    EXPECT_TRUE(has(s.host.log, "own part hits"));
    EXPECT_TRUE(has(s.host.log, c.motion)) << c.act << " " << int{c.hit};
    EXPECT_NE(s.m.u32(kObj + 88) & 0x10000000, 0u) << c.act << " " << int{c.hit};
  }
  // A counted zombie's shots are the common part hits'.
  host.ownHit = 3;
  host.kind32_hits(kObj);
  EXPECT_FALSE(has(host.log, "own part hits"));
  // Bit 31 (walking off, hopping) and AI states 7 and 8 play none.
  for (auto [flags, ai] : {std::pair<U, I>{0x80000001u, 0}, {1u, 7}, {1u, 8}}) {
    KitStage s;
    s.act(4);
    s.m.set8(kObj + 964, 0);
    s.m.set32(kObj + 88, flags);
    s.m.set16(kObj + 92, static_cast<std::uint16_t>(ai));
    s.host.ownHit = 3;
    s.host.kind32_hits(kObj);
    EXPECT_EQ(s.m.u32(kObj + 88) & 0x10000000, 0u) << std::hex << flags << " " << ai;
  }
}

// The kill flag of the act's list by variant is set on every frame while
// the life is below 1; -1 sets none.
TEST_F(KitZombie, TheKillFlagIsSetEveryFrameWhileDead) {
  m.set8(KitStage::kKillFlags + 16 * 2 + 1, 0x21);
  act(2, 1);
  for (int f = 0; f < 3; ++f) {
    m.set16(kObj + 112, 0);
    m.set8(A::kItemFlags + 0x21, 0);
    m.set32(kObj, kThrowWait);
    host.kind32_hits(kObj);
    EXPECT_EQ(m.u8(A::kItemFlags + 0x21), 1) << f;
  }
  act(2, 2);  // variant 2's entry is -1
  m.set8(A::kItemFlags + 0x21, 0);
  host.kind32_hits(kObj);
  EXPECT_EQ(m.u8(A::kItemFlags + 0x21), 0);
  act(2, 1);
  m.set16(kObj + 112, 1);
  host.kind32_hits(kObj);
  EXPECT_EQ(m.u8(A::kItemFlags + 0x21), 0) << "alive";
}

// After the last axe: standing down ends out of view, uncounted.
TEST_F(KitZombie, StandingDownEndsOutOfView) {
  host.nodeModels = {{5, 1125}, {8, 1124}};
  m.set16(kSpawn + 12, 1 << 6);
  m.set8(kObj + 743, 2);
  m.set16(A::kEnemyCount, 3);
  m.set16(A::kLiveEnemies, 3);
  m.set32(kObj + 748, 1);
  enter(kThrowWait);
  EXPECT_EQ(routine(), kStanding);
  EXPECT_EQ(m.u8(kObj + 964) & 8, 0);
  EXPECT_EQ(counts(), 202);
  EXPECT_TRUE(has(host.log, "blend 498 0 8"));
  EXPECT_TRUE(has(host.log, "free place"));
  EXPECT_TRUE(has(host.log, "draw"));
  EXPECT_TRUE(frame());
  host.seen = -1.0f;
  EXPECT_FALSE(frame());
  EXPECT_TRUE(has(host.log, "free extras"));
  EXPECT_TRUE(has(host.log, "free parts"));
  EXPECT_EQ(counts(), 202) << "counted off once";
}

// Walking off follows the spline until its parameter passes 1.0; a zombie
// that leaves is counted off at once, one that walks off at the end.
TEST_F(KitZombie, WalkingOffAndLeaving) {
  for (U ending : {2u, 3u}) {
    KitStage s;
    s.act(2);
    s.host.nodeModels = {{5, 1125}, {8, 1124}};
    s.m.set16(kSpawn + 12, static_cast<std::uint16_t>(ending << 6));
    s.m.set16(A::kEnemyCount, 3);
    s.m.set16(A::kLiveEnemies, 3);
    s.m.set32(kObj + 892, s.host.mem_alloc(72));
    s.m.set32(kObj + 88, 0x107);
    s.m.set32(0xC9BD0, 0x1234);
    s.m.set32(0xC6818, 0x123400);  // the move step: the path parameter by a quarter
    int steps = 0;
    s.host.define(0x123400, "step", [&](U obj) {
      ++steps;
      s.m.setf32(obj + 828, s.m.f32(obj + 828) + 0.25f);
    });
    s.m.set32(kObj + 748, 1);
    s.enter(kThrowWait);
    EXPECT_EQ(s.routine(), 0x7F840u);
    EXPECT_EQ(s.m.u32(kObj + 88), 0x80000001u) << "shot bits off, no reaction";
    EXPECT_EQ(s.m.u32(kObj + 116), 0x1234u);
    EXPECT_TRUE(has(s.host.log, "set 518"));
    EXPECT_EQ(s.m.s16(A::kEnemyCount), ending == 3 ? 2 : 3);
    int frames = 1;
    for (bool alive = true; alive && frames < 10; ++frames) alive = s.frame();
    EXPECT_EQ(frames, 5) << "the parameter passes 1.0 in the fifth step";
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(s.m.s16(A::kEnemyCount), 2) << ending;
    EXPECT_EQ(s.m.s16(A::kLiveEnemies), 2) << ending;
  }
}

// The hop: up at 2.0 and down by 0.1 a frame through the ROM's move step;
// below the floor the position is put back and the zombie becomes an
// ordinary one, still counted.
TEST_F(KitZombie, TheHopEndsBelowTheFloorAsAnOrdinaryZombie) {
  host.nodeModels = {{5, 1125}, {8, 1124}};
  m.set16(kSpawn + 12, 0x100 | (1 << 6));
  m.set8(kObj + 743, 1);
  m.set32(0xC681C, 0x123500);
  m.setf32(A::kDefaultFloor, 0.0f);
  host.define(0x123500, "hop step", [&](U obj) {
    for (U k = 0; k < 3; ++k) {
      m.setf32(obj + 32 + 4 * k, m.f32(obj + 32 + 4 * k) + m.f32(obj + 120 + 4 * k));
      m.setf32(obj + 120 + 4 * k, m.f32(obj + 120 + 4 * k) + m.f32(obj + 132 + 4 * k));
    }
  });
  m.set32(kObj + 748, 1);
  enter(kThrowWait);
  EXPECT_EQ(routine(), 0x7F970u);
  EXPECT_EQ(m.u32(kObj + 824) & 1, 1u);
  EXPECT_NE(m.u32(kObj + 88) & 0x80000000, 0u);
  F lastY = 0;
  int frames = 1;
  while (routine() == 0x7F970u && frames < 100) {
    lastY = m.f32(kObj + 36);
    frame();
    ++frames;
  }
  EXPECT_EQ(routine(), 0x77350u);
  EXPECT_EQ(m.f32(kObj + 36), lastY) << "the step below the floor is taken back";
  EXPECT_GE(m.f32(kObj + 36), 0.0f);
  for (U k = 0; k < 6; ++k) EXPECT_EQ(m.u32(kObj + 120 + 4 * k), 0u);
  EXPECT_TRUE(has(host.log, "camera"));
  EXPECT_TRUE(has(host.log, "free place"));
  EXPECT_EQ(m.s16(kObj + 100), 0);
  EXPECT_EQ(m.u32(kObj + 816), 1u);
  EXPECT_EQ(m.u32(kObj + 772), 1u);
  EXPECT_EQ(m.s16(A::kEnemyCount), 0) << "still counted as it was";
}

// Deactivation of variant 6 raises its event flag.
TEST_F(KitZombie, DeactivationRaisesVariantSixsFlag) {
  for (U variant : {5u, 6u}) {
    KitStage s;
    s.act(2, variant);
    s.host.kind32_deactivate(kObj);
    EXPECT_EQ(s.m.u8(0x51E981), variant == 6 ? 1 : 0);
    EXPECT_EQ(s.routine(), 0x77350u);
  }
}

// A hit reaction's end: a counted zombie resumes its act, an uncounted one
// stands; the end bit is the second layer's while it is on.
TEST_F(KitZombie, AfterAHitReactionACountedZombieResumesAnUncountedOneStands) {
  struct Case {
    std::uint8_t counted, layers, ended;
    U routine;
  };
  const Case cases[] = {{8, 0, 0x10, kThrowWait}, {0, 0, 0x10, kStanding}, {8, 0x20, 0x10, 0x7FA10},
                        {8, 0x20, 0x20, kThrowWait}, {8, 0, 0, 0x7FA10}};
  for (const Case& c : cases) {
    KitStage s;
    s.act(2);
    s.host.combat = false;
    s.m.set8(kObj + 964, c.counted);
    s.m.set8(kObj + 966, c.layers);
    s.m.set8(kObj + 965, c.ended);
    s.m.set32(kObj + 88, 0x10000001);
    s.enter(0x7F9F0);
    EXPECT_EQ(s.routine(), c.routine) << int{c.counted} << int{c.layers} << int{c.ended};
    EXPECT_EQ((s.m.u32(kObj + 88) & 0x10000000) == 0, c.routine != 0x7FA10);
  }
}

// The zombie's own part hits: only while shootable, each child of the root.
TEST_F(KitZombie, OwnPartHitsNeedTheAiBit) {
  const U root = 0x565000, children = 0x565100;
  m.set32(kObj + 200, root);
  m.set32(root + 36, children);
  m.set32(root + 52, 0);
  m.set32(A::kBodyOwner, 0);
  m.set32(kObj + 88, 0);
  host.TestHost::kind32_part_hits(kObj);
  EXPECT_EQ(m.u32(A::kBodyOwner), 0u);
  m.set32(kObj + 88, 1);
  host.TestHost::kind32_part_hits(kObj);
  EXPECT_EQ(m.u32(A::kBodyOwner), kObj);
}

}  // namespace
