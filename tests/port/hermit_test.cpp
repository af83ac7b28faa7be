// The Hermit: the entry and entrance, the act script with its control
// entries, the holds of the fight and the typing mode, and the acts (walks,
// attacks, the lunge, the spit, turns, the hit reaction and the drop).
#include <gtest/gtest.h>

#include "tests/support/hermit_stage.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::port::A;
using vesk::test::HermitStage;
using vesk::test::peekRand;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using G = vesk::port::Game<A>;

constexpr U kEntranceDone = 0x51E9BD, kFightStarted = 0x51E9BF, kFloorFight = 0x51E9BC;

struct Hermit : HermitStage {
  // Reads the act script from a script and position with the view depth d
  // (the depth the last frame left) and runs the frame.
  void readFrom(I script, I position, F d) {
    mem.set16(boss + 96, 0);
    mem.set8(rec() + 3, static_cast<std::uint8_t>(script));
    mem.set8(rec() + 2, static_cast<std::uint8_t>(position));
    mem.setf32(boss + 160, d);
    frame();
  }
  // Frames until the act leaves `act` (at most `most`); the frames run.
  int runWhile(I a, int most) {
    int n = 0;
    while (act() == a && n < most) frame(), ++n;
    return n;
  }
};

TEST_F(Hermit, TheEntryMakesTheRecordAndCompanions) {
  mem.set16(kEnemyCount, 2);
  mem.set16(kLiveEnemies, 5);
  enter(480);
  EXPECT_EQ(mem.u32(boss), kEntrance);
  EXPECT_EQ(mem.u32(kRecord), rec());
  EXPECT_EQ(mem.s16(boss + 204), kType);
  EXPECT_EQ(mem.u32(boss + 284), kPartHook);
  EXPECT_EQ(mem.u32(boss + 88) & 1, 1u);
  EXPECT_EQ(mem.u16(kEnemyCount), 3);
  EXPECT_EQ(mem.u16(kLiveEnemies), 6);
  EXPECT_EQ(host.places, std::vector<std::string>{"take"});
  EXPECT_EQ(mem.s16(rec() + 10), 480);
  EXPECT_EQ(mem.s16(rec() + 12), kThreshold);
  EXPECT_EQ(mem.s8(rec() + 9), 1);
  EXPECT_EQ(mem.u8(rec() + 7), 1);
  EXPECT_EQ(host.tasks(kLifeBar).size(), 1u);
  EXPECT_EQ(host.tasks(kTitle).size(), 1u);
  EXPECT_EQ(mem.s32(boss + 248), 1) << "the entrance's motion runs in the entry's frame";
}

// Motion 61 to its end, motion 63 for 180 frames counting its first, then
// motion 62 until two frames before its end: flags 125 and 127, camera word 2.
TEST_F(Hermit, TheEntranceHoldsItsMiddleMotionOneHundredEightyFrames) {
  enter();
  setMotionFrame(28);  // motion 61 has 30 frames: it ends at 29
  frame();
  EXPECT_EQ(motion(), 61);
  EXPECT_EQ(mem.u8(rec() + 6), 0);
  setMotionFrame(29);
  int held = 0;
  do {
    frame();
    ++held;
  } while (motion() == 63 && held < 400);
  EXPECT_EQ(held, 180) << "motion 63 set in the first frame, motion 62 in the 180th";
  EXPECT_EQ(mem.u8(rec() + 6), 1);
  EXPECT_EQ(motion(), 62);
  setMotionFrame(37);
  frame();
  EXPECT_EQ(mem.u8(kEntranceDone), 0);
  setMotionFrame(38);
  frame();
  EXPECT_EQ(mem.u8(kEntranceDone), 1);
  EXPECT_EQ(mem.u8(kFightStarted), 1);
  EXPECT_EQ(mem.u32(kCamera), 2u);
  EXPECT_EQ(mem.u32(boss), kFrame);
  EXPECT_EQ(f(32), 100.0f);
  EXPECT_EQ(f(40), 2400.0f);
  EXPECT_EQ(mem.u32(boss + 48), 0x2000u);
  EXPECT_EQ(mem.u8(rec() + 4), 27);
  EXPECT_EQ(mem.u32(rec() + 420), kSpawn + 12);
  EXPECT_EQ(act(), 1) << "script 0's first entry runs in the fight's first frame";
}

// Each control entry picks its parameter; the new script's entry 1 is read
// in the same frame. Scripts 1 to 3 start with act 24 whose p1 names them.
TEST_F(Hermit, ControlEntriesChooseTheScriptInTheSameFrame) {
  for (int n = 1; n <= 3; ++n) script(n, {{24, static_cast<std::int16_t>(100 + n), 0, 0}});
  fight();
  const U state = mem.u32(A::kRandState);
  const I r = static_cast<I>(peekRand(host));
  struct Case {
    const char* name;
    Entry control;
    F d;
    I hp;
    I want;
  };
  const Case cases[] = {
      {"25 near", {25, 1, 2, 3}, 100.0f, 400, 1},
      {"25 far", {25, 1, 2, 3}, 100.5f, 400, 2},
      {"26 near", {26, 1, 2, 3}, 100.0f, 400, 1},
      {"26 middle", {26, 1, 2, 3}, 150.0f, 400, 2},
      {"26 far", {26, 1, 2, 3}, 150.5f, 400, 3},
      {"27 within T[2]", {27, 2, 1, 3}, 100.0f, 400, 1},
      {"27 beyond T[2]", {27, 2, 1, 3}, 100.5f, 400, 3},
      {"28 by rand mod 2", {28, 1, 2, 3}, 0.0f, 400, r % 2 == 0 ? 1 : 2},
      {"29 by rand mod 3", {29, 1, 2, 3}, 0.0f, 400, 1 + r % 3},
      {"30 p1 below the hit points", {30, 399, 1, 3}, 0.0f, 400, 3},
      {"30 p1 at the hit points", {30, 400, 1, 3}, 0.0f, 400, 1},
      {"35", {35, 2, 1, 1}, 0.0f, 400, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script(10, {c.control});
    mem.set16(boss + 112, static_cast<std::uint16_t>(c.hp));
    mem.set32(A::kRandState, state);  // the same draw for each case
    readFrom(10, 0, c.d);
    EXPECT_EQ(act(), 24);
    EXPECT_EQ(mem.s32(boss + 796), 100 + c.want);
    EXPECT_EQ(mem.s8(rec() + 3), c.want);
    EXPECT_EQ(mem.s8(rec() + 2), 1) << "entry 1 of the new script";
  }
}

TEST_F(Hermit, ChainedControlEntriesAndTheEndMark) {
  script(1, {{24, 101, 0, 0}});
  script(4, {{35, 5, 0, 0}});
  script(5, {{25, 1, 2, 0}});
  script(6, {{24, 7, 0, 0}, {24, 8, 0, 0}});
  fight();
  readFrom(4, 0, 50.0f);
  EXPECT_EQ(mem.s32(boss + 796), 101) << "35 then 25 then script 1, all in one frame";
  readFrom(6, 1, 0.0f);
  EXPECT_EQ(mem.s32(boss + 796), 8);
  readFrom(6, 2, 0.0f);
  EXPECT_EQ(mem.s32(boss + 796), 7) << "the end mark goes back to entry 1, not 0";
  EXPECT_EQ(mem.s8(rec() + 2), 1);
}

// Acts 31 to 34 read from a script run in that frame (out of combat, so
// that the waits do not resume at once).
TEST_F(Hermit, TheDropWaitsAndReactionRunFromTheScript) {
  struct Case {
    I act;
    std::vector<I> motions;
  };
  for (const Case& c : {Case{31, {54}}, Case{32, {84, 85}}, Case{33, {55, 56, 57}}, Case{34, {51}}}) {
    SCOPED_TRACE(c.act);
    script(11, {{static_cast<std::int16_t>(c.act), 5, 0, 0}});
    fight();
    host.combat = 0;
    readFrom(11, 0, 0.0f);
    EXPECT_EQ(act(), c.act);
    EXPECT_EQ(step(), 1) << "the act ran";
    EXPECT_NE(std::find(c.motions.begin(), c.motions.end(), motion()), c.motions.end()) << motion();
  }
}

TEST_F(Hermit, AScriptOfOnlyControlEntriesStopsReading) {
  script(12, {{35, 12, 0, 0}});
  fight();
  readFrom(12, 0, 0.0f);
  EXPECT_EQ(act(), 0);
  EXPECT_EQ(host.actScriptLoop, 1);
}

// Out of combat the attacks, the spit and the lunge wait as act 33, the
// guards 15 and 23 as act 34; they resume from step 0 once combat is back
// and the wait's last motion end saw it.
TEST_F(Hermit, OutOfCombatActsWaitAndResumeFromTheirStart) {
  struct Case {
    I act;
    I wait;
  };
  for (const Case& c : {Case{11, 33}, Case{12, 33}, Case{13, 33}, Case{14, 33}, Case{20, 33}, Case{21, 33},
                        Case{15, 34}, Case{23, 34}, Case{22, 22}, Case{1, 1}, Case{16, 16}}) {
    SCOPED_TRACE(c.act);
    script(13, {{static_cast<std::int16_t>(c.act), 5, 0, 0}});
    fight();
    host.combat = 0;
    readFrom(13, 0, 500.0f);
    EXPECT_EQ(act(), c.wait);
    if (c.wait == c.act) continue;
    EXPECT_EQ(mem.s16(rec() + 440), c.act);
    host.combat = 1;
    mem.set8(rec() + 7, 0);
    frame();
    EXPECT_EQ(act(), c.wait) << "the wait's last motion end saw no combat";
    mem.set8(rec() + 7, 1);
    frame();
    EXPECT_EQ(act(), c.act);
    EXPECT_EQ(step() >= 1, true) << "the act ran from step 0";
  }
}

// The typing mode holds the attacks and the lunge (not the spit); without a
// hook nothing is held.
TEST_F(Hermit, TheTypingModeHoldsTheAttacksAndTheLunge) {
  static bool held = true;
  struct Case {
    I act;
    bool useHook;
    I want;
  };
  for (const Case& c : {Case{11, true, 33}, Case{15, true, 33}, Case{21, true, 33}, Case{20, true, 20},
                        Case{22, true, 22}, Case{11, false, 11}, Case{21, false, 21}}) {
    SCOPED_TRACE(testing::Message() << c.act << (c.useHook ? " held" : " no hook"));
    vesk::port::gBossHold = c.useHook ? +[](U) { return held; } : nullptr;
    held = true;
    script(14, {{static_cast<std::int16_t>(c.act), 5, 0, 0}});
    fight();
    readFrom(14, 0, 500.0f);
    EXPECT_EQ(act(), c.want);
    if (c.want == 33) {
      frame();
      EXPECT_EQ(act(), 33) << "still held";
      held = false;
      frame();
      EXPECT_EQ(act(), c.act);
    }
  }
  vesk::port::gBossHold = nullptr;
}

// A hit that leaves the hit points at the threshold is a hit reaction; one
// below it drops the boss, once, in place of that frame's reaction.
TEST_F(Hermit, TheDropStartsOnceBelowTheThreshold) {
  fight(kThreshold + 10);
  shoot();
  frame();
  EXPECT_EQ(hp(), kThreshold);
  EXPECT_EQ(act(), 32);
  EXPECT_EQ(mem.u8(rec() + 5), 0);

  fight(kThreshold + 9);
  shoot();
  frame();
  EXPECT_EQ(hp(), kThreshold - 1);
  EXPECT_EQ(act(), 31) << "the drop replaces the reaction";
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(mem.u8(rec() + 5), 1);
  EXPECT_TRUE(reacting()) << "damage stays blocked through the drop";
  frame();
  EXPECT_EQ(motion(), 54);
  EXPECT_EQ(mem.u32(boss + 88) & 1, 0u) << "not hittable";
  EXPECT_EQ(host.count(cue(0xC9FD8)), 1u);
  start(1, 5);
  mem.set16(boss + 112, 50);
  frame();
  EXPECT_EQ(act(), 1) << "no second drop";
}

// The fall bounces exactly twice, the first landing with its cue and dust,
// then rests at -314; the boss leaves the counts at z 2498, waits for flag
// 124 and comes back hittable on the floor with script 6.
TEST_F(Hermit, TheDropBouncesTwiceLeavesAndReturnsOnTheFloor) {
  fight();
  mem.set16(kEnemyCount, 1);
  mem.set16(kLiveEnemies, 1);
  start(31);
  frame();
  setMotionFrame(58);  // motion 54's end
  frame();
  EXPECT_EQ(step(), 2);
  EXPECT_FLOAT_EQ(mem.f32(boss + 124), 2.0f - 49.0f / 1800.0f);
  std::vector<F> ys;
  int frames = 0;
  while (step() == 2 && frames < 2000) {
    ys.push_back(f(36));
    frame();
    ++frames;
  }
  ASSERT_EQ(step(), 3);
  EXPECT_EQ(f(36), -314.0f);
  EXPECT_EQ(mem.s32(boss + 796), 2) << "two bounces";
  EXPECT_EQ(host.count(cue(0xC9FE4)), 1u) << "the landing cue only at the first";
  ASSERT_EQ(host.tasks(kDust).size(), 1u);
  EXPECT_EQ(mem.u32(host.tasks(kDust)[0] + 84), 799u);
  int rises = 0;
  for (std::size_t k = 2; k < ys.size(); ++k) rises += ys[k] > ys[k - 1] && ys[k - 1] < ys[k - 2];
  EXPECT_EQ(rises, 2) << "the fall turns upward twice";

  frame();
  EXPECT_EQ(motion(), 64);
  EXPECT_EQ(mem.u32(boss + 48), 0u);
  EXPECT_EQ(host.tasks(kDropSound).size(), 1u);
  EXPECT_EQ(step(), 4);
  depth(2497.9f);
  frame();
  EXPECT_EQ(mem.u16(kEnemyCount), 1);
  depth(2498.0f);
  frame();
  EXPECT_EQ(mem.u16(kEnemyCount), 0);
  EXPECT_EQ(mem.u16(kLiveEnemies), 0);
  frame();
  EXPECT_EQ(act(), 31) << "waiting for the floor fight";
  host.places.clear();
  mem.set8(kFloorFight, 1);
  frame();
  EXPECT_EQ(mem.u16(kEnemyCount), 1);
  EXPECT_EQ(mem.u32(kCamera), 0u);
  EXPECT_FALSE(reacting());
  EXPECT_EQ(mem.u32(boss + 88) & 1, 1u);
  EXPECT_EQ(host.places, std::vector<std::string>{"take"});
  EXPECT_EQ(mem.s8(rec() + 3), 6);
  EXPECT_EQ(act(), 0);
  EXPECT_EQ(motion(), 55);
  EXPECT_EQ(f(32), 50.0f);
  EXPECT_EQ(f(40), 2500.0f);
  EXPECT_EQ(mem.u32(boss + 44), 0x400u);
  EXPECT_EQ(mem.u32(boss + 52), 0x600u);
}

// Act 6 becomes 5 within T[p1], else 2; walks 2, 3, 7 end within T[p1], 4
// and 5 at or beyond it.
TEST_F(Hermit, WalksByDistance) {
  fight();
  struct Case {
    I act;
    F d;
    I becomes;
    I motion;
    bool ends;
  };
  const Case cases[] = {
      {6, 100.0f, 5, kWalkMotion + 2, true}, {6, 100.5f, 2, kWalkMotion, false},
      {2, 100.0f, 2, kWalkMotion, true},     {3, 120.0f, 3, kWalkMotion + 1, false},
      {7, 90.0f, 7, kWalkMotion + 3, true},  {5, 99.0f, 5, kWalkMotion + 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.act << " at " << c.d);
    start(c.act, 2);  // T[2] = 100
    depth(c.d);
    mem.setf32(boss + 160, c.d);
    frame();
    EXPECT_EQ(motion(), c.motion);
    EXPECT_EQ(act(), c.ends ? 0 : c.becomes);
  }
}

// The attack strikes once at its hit frame, seat by rand with two players;
// damage before that frame turns it into the hit reaction with no strike.
TEST_F(Hermit, AnAttackStrikesAtItsHitFrameUnlessHitFirst) {
  for (bool hitFirst : {false, true}) {
    SCOPED_TRACE(hitFirst);
    fight();
    host.playerHits.clear();
    mem.set16(kPlayers, 2);
    start(11);
    frame();
    EXPECT_EQ(motion(), kAttackMotion);
    EXPECT_EQ(mem.u8(rec() + 4), 5);
    setMotionFrame(10);
    if (hitFirst) shoot();
    frame();
    setMotionFrame(19);
    frame();
    EXPECT_TRUE(host.playerHits.empty());
    const I seat = static_cast<I>(peekRand(host) % 2);
    setMotionFrame(20);
    frame();
    setMotionFrame(21);
    frame();
    if (hitFirst) {
      EXPECT_EQ(act(), 32);
      EXPECT_TRUE(host.playerHits.empty());
      continue;
    }
    ASSERT_EQ(host.playerHits.size(), 1u);
    EXPECT_EQ(host.playerHits[0], (std::array<I, 3>{seat, 1, 6}));
    setMotionFrame(58);
    frame();
    EXPECT_EQ(act(), 0);
    EXPECT_EQ(mem.u8(rec() + 4), 27);
  }
}

// An attack that follows a motion left at or past its hit frame (a long
// pose, a wait, a walk or the lunge) still winds up: its first frame starts
// the attack motion and tests that motion's frame, so the strike waits for
// the hit frame of the new motion, on both paths.
TEST_F(Hermit, AnAttackAfterALongMotionWindsUpBeforeItStrikes) {
  for (bool onHost : kPaths) {
    for (I a : {11, 12, 13, 15}) {
      SCOPED_TRACE(testing::Message() << onHost << " act " << a);
      fight();
      hostPath(onHost);
      host.playerHits.clear();
      start(a);
      setMotionFrame(40);  // the previous act's motion, past every hit frame
      frame();
      EXPECT_EQ(motion(), kAttackMotion + (a == 15 ? 3 : a - 11));
      EXPECT_TRUE(host.playerHits.empty()) << "no strike in the attack's first frame";
      EXPECT_EQ(step(), 1);
      EXPECT_EQ(act(), a);
      const I hitFrame = 20 + (a == 15 ? 3 : a - 11);
      setMotionFrame(hitFrame - 1);
      frame();
      EXPECT_TRUE(host.playerHits.empty());
      setMotionFrame(hitFrame);
      frame();
      EXPECT_EQ(host.playerHits.size(), 1u) << "the strike at the new motion's hit frame";
      hostPath(false);
    }
  }
}

// A lunge already within its row's reach goes to that row's attack with step 0.
TEST_F(Hermit, ALungeWithinReachGoesToItsAttack) {
  fight();
  const I n = static_cast<I>(peekRand(host) % 3);
  start(21);
  depth(50.0f);
  mem.setf32(boss + 160, 50.0f);
  frame();
  EXPECT_EQ(act(), 11 + n);
  EXPECT_EQ(step(), 0);
  frame();
  EXPECT_EQ(motion(), kAttackMotion + n);

  start(21);
  depth(500.0f);
  mem.setf32(boss + 160, 500.0f);
  frame();
  EXPECT_EQ(act(), 21);
  EXPECT_EQ(motion(), 48);
  host.cues.clear();
  setMotionFrame(5);  // the side step's row 1 footsteps: 5 and 13
  frame();
  setMotionFrame(13);
  frame();
  EXPECT_EQ(host.count(cue(0xC9FD4)), 2u);
}

// The push of the hit reaction stops at z 2700 on the floor and y -310 on
// the wall; its end picks the script by the place and the depth.
TEST_F(Hermit, TheHitReactionPushesAndPicksTheNextScript) {
  fight();
  struct Case {
    bool floor;
    F from;
    F d;
    I script;
  };
  for (const Case& c : {Case{true, 2698.0f, 100.0f, 29}, Case{true, 2690.0f, 101.0f, 28},
                        Case{false, -308.0f, 100.0f, 31}, Case{false, -300.0f, 150.0f, 30}}) {
    SCOPED_TRACE(testing::Message() << c.floor << " " << c.d);
    mem.set8(rec() + 5, c.floor ? 1 : 0);
    start(32);
    mem.setf32(boss + (c.floor ? 40 : 36), c.from);
    for (int k = 0; k < 3; ++k) frame();
    EXPECT_EQ(f(c.floor ? 40 : 36), c.floor ? std::min(c.from + 12.0f, 2700.0f) : std::max(c.from - 12.0f, -310.0f));
    mem.set32(boss + 88, mem.u32(boss + 88) | 0x10000000u);
    setMotionFrame(58);
    mem.setf32(boss + 160, c.d);
    frame();
    EXPECT_EQ(act(), 0);
    EXPECT_EQ(mem.s8(rec() + 3), c.script);
    EXPECT_FALSE(reacting());
  }
}

// Turns on the wall add to +48, on the floor subtract from +52.
TEST_F(Hermit, TurnsOnTheWallAndTheFloor) {
  fight();
  for (bool floor : {false, true}) {
    SCOPED_TRACE(floor);
    mem.set8(rec() + 5, floor ? 1 : 0);
    mem.set32(boss + 48, 0x1000);
    mem.set32(boss + 52, 0x1000);
    start(17);
    frame();
    EXPECT_EQ(motion(), kTurnMotion + 1);
    finishMotion();
    frame();
    EXPECT_EQ(act(), 0);
    EXPECT_EQ(mem.u32(boss + 48), floor ? 0x1000u : 0x2000u);
    EXPECT_EQ(mem.u32(boss + 52), floor ? 0u : 0x1000u);
  }
}

// The spit table's half by the players in play; the index rises from 2 to 5
// and is 1 after a ball hit a player.
TEST_F(Hermit, TheSpitTableByPlayersAndSpits) {
  fight();
  for (I players : {1, 2, 3, 4}) {
    SCOPED_TRACE(players);
    mem.set16(kPlayers, static_cast<std::uint16_t>(players));
    mem.set8(rec() + 9, 1);
    start(20);
    frame();
    const I half = players == 2 ? 10 : 0;
    EXPECT_EQ(mem.s32(boss + 808), 3 + half) << "count of index 2";
    EXPECT_EQ(mem.s32(boss + 804), 12 + half) << "interval of index 2";
  }
  mem.set16(kPlayers, 1);
  mem.set8(rec() + 9, 1);
  std::vector<I> indices;
  for (int k = 0; k < 5; ++k) {
    start(20);
    frame();
    indices.push_back(mem.s8(rec() + 9));
  }
  EXPECT_EQ(indices, (std::vector<I>{2, 3, 4, 5, 5}));
  mem.set8(rec() + 9, 0);
  start(20);
  frame();
  EXPECT_EQ(mem.s8(rec() + 9), 1);
  EXPECT_EQ(mem.s32(boss + 808), 2);
}

// The first ball leaves in the interval's frame of step 2, the next ones an
// interval plus one apart; after the last the motion stays as drawn for 16
// frames counting the last ball's, then runs to its end.
TEST_F(Hermit, TheSpitTimesItsBallsAndHoldsItsMotion) {
  fight();
  mem.set8(rec() + 9, 1);  // index 2: three balls, interval 12
  start(20);
  frame();
  setMotionFrame(37);
  const I before = mem.s32(boss + 248);
  frame();
  EXPECT_EQ(mem.s32(boss + 248), before + 1) << "the motion runs to frame 37";
  setMotionFrame(38);
  std::vector<int> ballFrames;
  host.drawTimes.clear();
  for (int k = 1; k <= 60; ++k) {
    const std::size_t balls = host.tasks(kBall).size();
    frame();
    if (host.tasks(kBall).size() != balls) ballFrames.push_back(k);
  }
  EXPECT_EQ(ballFrames, (std::vector<int>{12, 25, 38}));
  const int last = ballFrames.back();
  for (int k = last; k < last + 16; ++k) EXPECT_EQ(host.drawTimes[static_cast<std::size_t>(k - 1)], host.drawTimes[static_cast<std::size_t>(last - 1)]) << k;
  EXPECT_EQ(host.drawTimes[static_cast<std::size_t>(last + 15)], host.drawTimes[static_cast<std::size_t>(last - 1)] + 1);
  finishMotion();
  frame();
  EXPECT_EQ(act(), 0);
}

// A wait keeps whether combat was on at its motion's end; only then does
// the saved act resume.
TEST_F(Hermit, TheWaitKeepsTheCombatStateAtItsMotionEnd) {
  fight();
  host.combat = 0;
  start(34);
  mem.set16(rec() + 440, 22);
  frame();
  EXPECT_EQ(motion(), 51);
  finishMotion();
  frame();
  EXPECT_EQ(mem.u8(rec() + 7), 0);
  host.combat = 1;
  frame();
  EXPECT_EQ(act(), 34) << "the last motion end saw no combat";
  finishMotion();
  frame();
  EXPECT_EQ(mem.u8(rec() + 7), 1);
  EXPECT_EQ(act(), 34);
  frame();
  EXPECT_EQ(act(), 22);
  EXPECT_EQ(motion(), 50) << "the guard from its start";
}

}  // namespace
