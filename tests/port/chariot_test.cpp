// Ror Azavedu: the entry, the Chapter 1 entrance, the act script and the
// acts (walks, attacks and their hit, reactions and the push-back).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/chariot_stage.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::port::A;
using vesk::test::ChariotRom;
using vesk::test::ChariotStage;
using U = std::uint32_t;
using I = std::int32_t;
using G = vesk::port::Game<A>;

constexpr U kTamselStruck = 0x51E9DC, kFightStarted = 0x51E9DF;
constexpr U kEnemyCount = 0x51FB30, kLiveEnemies = 0x520792, kPlates = 0x543A00;

struct Chariot : ChariotStage {
  std::size_t count(U cue) { return static_cast<std::size_t>(std::count(host.cues.begin(), host.cues.end(), cue)); }
  // Sets the act and runs it as its first frame.
  void start(I act, I variant = -1) {
    mem.set16(boss + 96, static_cast<std::uint16_t>(act));
    mem.set16(boss + 102, 0);
    if (variant >= 0) mem.set32(boss + 808, static_cast<U>(variant));
  }
};

// Chapter 1 enters with the title card and its sprites; the Chapter 4
// return starts the fight at once and stands off the ground until it lands.
TEST_F(Chariot, TheEntryInEachChapter) {
  struct Case {
    int chapter;
    U routine;
    std::size_t titles;
    std::vector<U> banks;
    int landed;
  };
  for (const Case& c : {Case{0, kEntrance, 1, {63220}, 1}, Case{3, kFrame, 0, {}, 0}}) {
    SCOPED_TRACE(c.chapter);
    SetUp();
    host.made.clear();
    host.banks.clear();
    mem.set16(kEnemyCount, 2);
    mem.set16(kLiveEnemies, 5);
    enter(c.chapter, 40.0f);
    EXPECT_EQ(mem.u32(boss), c.routine);
    EXPECT_EQ(host.tasks(kTitle).size(), c.titles);
    EXPECT_EQ(host.banks, c.banks);
    EXPECT_EQ(host.chariotLanded, c.landed);
    EXPECT_EQ(mem.u8(kFightStarted), c.chapter == 0 ? 0 : 1);
    EXPECT_EQ(mem.u32(boss + 88) & 1, c.chapter == 0 ? 0u : 1u) << "hittable from the fight start";
    EXPECT_EQ(mem.u32(hitbox() + 88) & 1, c.chapter == 0 ? 0u : 1u);
    for (U n = 0; n < 17; ++n) EXPECT_EQ(mem.u32(kPlates + 4 * n), 0x8000u) << n;
    EXPECT_EQ(mem.u16(kEnemyCount), 3);
    EXPECT_EQ(mem.u16(kLiveEnemies), 6);
    EXPECT_EQ(host.tasks(kHitbox), std::vector<U>{hitbox()});
    EXPECT_EQ(host.tasks(kLifeBar).size(), 1u);
    EXPECT_EQ(mem.u32(rec() + 4), 3u) << "hit box and life bar alive";
    EXPECT_FLOAT_EQ(mem.f32(hitbox() + 144), 1.3f);
    EXPECT_EQ(mem.s16(rec() + 18), ChariotRom::kArmourHp);
    EXPECT_EQ(mem.s16(rec() + 20), ChariotRom::kHoldHp);
    EXPECT_EQ(mem.u32(rec() + 24), ChariotRom::kDistances);
    EXPECT_EQ(mem.u32(rec() + 28), ChariotRom::kScriptTable);
    EXPECT_EQ(mem.u32(rec() + 32), ChariotRom::kPoints);
    EXPECT_EQ(mem.s16(boss + 204), 35);
    EXPECT_EQ(mem.u32(boss + 284), 0x9A040u);
    // The part index names each role's node.
    const U root = mem.u32(boss + 200);
    EXPECT_EQ(mem.u32(0x543A50), root);
    for (U k = 0; k < 3; ++k) EXPECT_EQ(mem.u32(0x543A50 + 4 * (k + 1)), host.node_child(root, k));
  }
}

// The fall, the landing, the rise with its roar at frame 38, and 282 frames
// of the standing motion with cues at its 101st and 147th before the fight.
TEST_F(Chariot, TheEntranceFallsLandsRisesAndStands) {
  rom.script(0, {{10, 0, 0, 0}});
  enter(0, 1.0f);
  EXPECT_LT(mem.f32(boss + 36), 1.0f);
  EXPECT_TRUE(host.cues.empty());
  for (int guard = 0; guard < 100 && host.cues.empty(); ++guard) frame();
  EXPECT_EQ(host.cues, (std::vector<U>{0xA0125B, 0xA00002}));
  EXPECT_EQ(mem.f32(boss + 36), 0.0f);
  ASSERT_EQ(host.tasks(kDust).size(), 1u);
  EXPECT_EQ(step(), 2);
  frame();
  EXPECT_EQ(step(), 2) << "until the landing motion has finished";
  finishMotion();
  frame();
  EXPECT_EQ(motion(), 4);
  EXPECT_EQ(host.cues.back(), 0xA0125Cu);
  EXPECT_EQ(step(), 3);
  setMotionFrame(37);
  frame();
  EXPECT_EQ(mem.u8(kTamselStruck), 0);
  setMotionFrame(38);
  frame();
  EXPECT_EQ(host.cues.back(), 0xA01344u);
  EXPECT_EQ(mem.u8(kTamselStruck), 1);
  host.cues.clear();
  finishMotion();
  std::vector<int> cueFrames;
  int frames = 0;
  while (mem.u32(boss) == kEntrance && frames < 400) {
    frame();
    ++frames;
    if (!host.cues.empty()) cueFrames.push_back(frames);
    host.cues.clear();
    if (frames == 1) {
      EXPECT_EQ(motion(), 16);
    }
  }
  EXPECT_EQ(frames, 282);
  EXPECT_EQ(cueFrames, (std::vector<int>{101, 147}));
  EXPECT_EQ(mem.u32(boss + 88) & 1, 1u);
  EXPECT_EQ(act(), 10) << "the script's first act was read in the last frame";
}

// The reading goes on through jumps and branches in one frame; a branch
// takes B when A is at least the hit points, compared as signed numbers.
TEST_F(Chariot, TheActScriptJumpsAndBranches) {
  enter(3);
  struct Case {
    const char* name;
    std::int16_t hp, a;
    I act, script;
  } cases[] = {
      {"A equal to the hit points", 480, 480, 7, 3},
      {"A below", 481, 480, 12, 4},
      {"both negative, A greater", -5, -1, 7, 3},
      {"A negative, hit points positive", 5, -1, 12, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rom.script(0, {{16, 2, 0, 0}});
    rom.script(2, {{15, c.a, 3, 4}});
    rom.script(3, {{7, 5, 6, 7}});
    rom.script(4, {{12, 1, 0, 0}});
    mem.set16(boss + 112, static_cast<std::uint16_t>(c.hp));
    mem.set8(rec() + 13, 0);
    mem.set8(rec() + 14, 0);
    host.chariot_next_act(boss);
    EXPECT_EQ(act(), c.act);
    EXPECT_EQ(mem.s8(rec() + 14), c.script);
    EXPECT_EQ(mem.s8(rec() + 13), 1);
    EXPECT_EQ(step(), 0);
    if (c.act == 7) {
      EXPECT_EQ(mem.s32(boss + 796), 5);
      EXPECT_EQ(mem.s32(boss + 800), 6);
      EXPECT_EQ(mem.s32(boss + 804), 7);
    }
  }
  // A -1 entry goes back to entry 1, never to entry 0; arguments are sign-extended.
  rom.script(5, {{3, -2, 0, 0}, {4, 2, 0, 0}});
  mem.set8(rec() + 13, 0);
  mem.set8(rec() + 14, 5);
  std::vector<I> acts;
  for (int k = 0; k < 4; ++k) {
    host.chariot_next_act(boss);
    acts.push_back(act());
  }
  EXPECT_EQ(acts, (std::vector<I>{3, 4, 3, 4}));
  EXPECT_EQ(mem.s32(boss + 796), 2);
  host.chariot_next_act(boss);
  EXPECT_EQ(mem.s32(boss + 796), -2);
}

// A script of jumps that lead back to themselves stops the reading: act 0
// is left for the next frame and the loop is noted once.
TEST_F(Chariot, AnEndlessScriptStopsTheFramesReading) {
  enter(3);
  rom.script(6, {{16, 7, 0, 0}});
  rom.script(7, {{15, -100, 6, 6}});
  mem.set8(rec() + 13, 0);
  mem.set8(rec() + 14, 6);
  host.chariot_next_act(boss);
  EXPECT_EQ(act(), 0);
  EXPECT_EQ(host.actScriptLoop, 1);
  host.actScriptLoop = 2;
  host.chariot_next_act(boss);
  EXPECT_EQ(host.actScriptLoop, 2) << "noted once";
}

// A walk read while the fight is not active waits, and walks in the frame
// the fight becomes active; an attack waits while the typing mode holds it.
TEST_F(Chariot, WalksWaitForTheFightAndAttacksForTheHold) {
  static bool held = false;
  struct Case {
    const char* name;
    std::int16_t act;
    int motion;
    bool useHold;
  } cases[] = {{"walk", 3, ChariotRom::kWalkA, false}, {"attack", 8, ChariotRom::kAttackA, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    enter(3);
    rom.script(0, {{c.act, 7, 0, 0}});
    mem.set8(rec() + 13, 0);
    mem.set8(rec() + 14, 0);
    mem.set16(boss + 96, 0);
    // The view depth is far: the walk goes on.
    vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1000}, 5);
    host.combat = c.useHold ? 1 : 0;
    held = true;
    vesk::port::gBossHold = c.useHold ? +[](U) { return held; } : nullptr;
    frame();
    EXPECT_EQ(act(), 17);
    EXPECT_EQ(mem.s16(rec() + 36), c.act);
    EXPECT_EQ(motion(), 17);
    frame();
    EXPECT_EQ(act(), 17) << "still waiting";
    host.combat = 1;
    held = false;
    frame();
    EXPECT_EQ(act(), c.act) << "resumes in this frame";
    EXPECT_EQ(motion(), c.motion) << "from its step 0";
    EXPECT_EQ(step(), 1);
    vesk::port::gBossHold = nullptr;
  }
  // Without the hold hook nothing is held.
  SetUp();
  enter(3);
  rom.script(0, {{9, 7, 0, 0}});
  mem.set8(rec() + 13, 0);
  mem.set8(rec() + 14, 0);
  mem.set16(boss + 96, 0);
  frame();
  EXPECT_EQ(act(), 9);
}

// Each attack to its end, the motion playing only where the act says so:
// a stands still 29 frames at frame 129, b stands 30 frames after its
// motion (ending in the last), r ends with its motion and plays no
// footsteps. Each hits once, on its hit frame.
TEST_F(Chariot, TheThreeAttacks) {
  enter(3);
  struct Case {
    I act, kind, hitFrame, strength;
    int heldAt129, afterEnd;
    bool footsteps;
  } cases[] = {{8, 0, 100, 2, 29, 1, true}, {9, 1, 20, 1, 0, 30, true}, {18, 2, 15, 3, 0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.act);
    host.cues.clear();
    host.playerHits.clear();
    mem.set8(A::kLoneSeat, 1);
    start(c.act);
    int heldAt129 = 0, afterEnd = 0, frames = 0;
    std::vector<I> hitFrames;
    while (act() == c.act && frames < 400) {
      const std::size_t hits = host.playerHits.size();
      if (step() != 0 && host.chariot_motion_end(boss)) ++afterEnd;
      const I before = motionFrame();
      host.chariot_act_attack(boss);
      if (host.playerHits.size() != hits) hitFrames.push_back(motionFrame());
      if (before == 129 && mem.u32(rec()) == 0) ++heldAt129;
      advance();
      ++frames;
    }
    EXPECT_EQ(mem.s32(boss + 808), c.kind);
    EXPECT_EQ(heldAt129, c.heldAt129);
    EXPECT_EQ(afterEnd, c.afterEnd);
    EXPECT_EQ(hitFrames, std::vector<I>{c.hitFrame});
    ASSERT_EQ(host.playerHits.size(), 1u);
    EXPECT_EQ(host.playerHits[0], (std::array<I, 3>{1, 1, c.strength}));
    EXPECT_EQ(count(0xA0125C) > 0, c.footsteps);
  }
  // With both seats in play the seat is drawn at random.
  mem.set16(A::kPlayersInPlay, 2);
  host.playerHits.clear();
  start(18);
  host.chariot_act_attack(boss);
  setMotionFrame(15);
  const I seat = static_cast<I>(vesk::test::peekRand(host) & 1);
  host.chariot_act_attack(boss);
  ASSERT_EQ(host.playerHits.size(), 1u);
  EXPECT_EQ(host.playerHits[0][0], seat);
}

// Acts 19 to 26 are reaction kinds 0 to 7; a reaction ends in script 14
// while armoured (the hold hit points keep the boss unhittable) or 15
// without the armour, and in the air falls back with act 2.
TEST_F(Chariot, HitReactionsAndTheirEnd) {
  enter(3);
  for (I a = 19; a <= 26; ++a) {
    start(a);
    host.cues.clear();
    host.chariot_act_hit_reaction(boss);
    EXPECT_EQ(mem.s32(boss + 808), a - 19);
    EXPECT_EQ(motion(), ChariotRom::kReactionFirst + a - 19);
    EXPECT_EQ(host.cues, std::vector<U>{0xA0122A}) << "armoured";
  }
  struct Case {
    const char* name;
    bool off;
    std::int16_t hp;
    float height;
    I act, script;
    bool stillReacting;
  } cases[] = {
      {"armoured", false, 300, 0.0f, 0, 14, false},
      {"at the hold hit points", false, ChariotRom::kHoldHp, 0.0f, 0, 14, true},
      {"armour off", true, ChariotRom::kHoldHp, 0.0f, 0, 15, false},
      {"in the air", false, 300, 5.0f, 2, 14, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mem.set8(rec() + 12, c.off ? 1 : 0);
    mem.set16(boss + 112, static_cast<std::uint16_t>(c.hp));
    mem.setf32(boss + 36, c.height);
    mem.set32(boss + 88, mem.u32(boss + 88) | 0x10000000u);
    mem.set8(rec() + 13, 4);
    start(20);
    host.chariot_act_hit_reaction(boss);
    setMotionFrame(23);
    host.chariot_act_hit_reaction(boss);
    EXPECT_EQ(act(), c.act);
    EXPECT_EQ(mem.s8(rec() + 14), c.script);
    EXPECT_EQ(mem.s8(rec() + 13), 0);
    EXPECT_EQ(reacting(), c.stillReacting);
    if (c.act == 2) {
      EXPECT_EQ(step(), 1);
    }
  }
}

// The push-back holds the boss within bounds of the eye: on the host by
// fixed bounds per chapter, on the arcade by the ROM's forward limit.
TEST_F(Chariot, ThePushBackKeepsTheBossBeforeTheCamera) {
  enter(3);
  struct Case {
    const char* name;
    bool host;
    int chapter;
    float x, z, wantX, wantZ;
  } cases[] = {
      {"host: too far to the side", true, 3, -50, 10, -40, 10},
      {"host: too near in Chapter 1", true, 0, 5, 100, 5, 80},
      {"host: too far in Chapter 4", true, 3, 5, -150, 5, -100},
      {"host: both", true, 3, -60, -120, -40, -100},
      {"host: Chapter 1 has no far bound", true, 0, 5, -150, 5, -150},
      {"host: within", true, 3, 5, 20, 5, 20},
      {"arcade: beyond the Chapter 1 limit", false, 0, 5, 50, 5, 30},
      {"arcade: beyond the other limit", false, 3, -50, 70, -50, 60},
      {"arcade: within", false, 3, -50, 40, -50, 40},
  };
  mem.setf32(A::kCameraEye, 0);
  mem.setf32(A::kCameraEye + 8, 0);
  mem.set32(A::kCameraYaw, 0);
  host.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.pcMode = c.host ? 1 : 0;
    mem.set8(A::kChapter, static_cast<std::uint8_t>(c.chapter));
    mem.setf32(boss + 32, c.x);
    mem.setf32(boss + 40, c.z);
    host.chariot_push_back(boss);
    EXPECT_NEAR(mem.f32(boss + 32), c.wantX, 1e-4);
    EXPECT_NEAR(mem.f32(boss + 40), c.wantZ, 1e-4);
  }
  // A turned camera: the bounds hold along its axes.
  host.pcMode = 1;
  mem.set8(A::kChapter, 0);
  mem.set32(A::kCameraYaw, 0x4000);
  vesk::port::pm::Matrix turn;
  turn.rotate_y(0x4000);
  vesk::port::pm::Matrix back;
  back.rotate_y(0u - 0x4000u);
  const auto at = back.apply(0, 0, 100);  // 100 ahead of the turned camera
  mem.setf32(boss + 32, at[0]);
  mem.setf32(boss + 40, at[2]);
  host.chariot_push_back(boss);
  const auto seen = turn.apply(mem.f32(boss + 32), 0, mem.f32(boss + 40));
  EXPECT_NEAR(seen[2], 80.0f, 1e-3);
}

// Walks end without moving once the distance entry covers the view depth;
// the retreat moves by the retreat row's word taken as a float (a tiny
// denormal) on the arcade and not at all on the host.
TEST_F(Chariot, WalksAndTheRetreatByTheDistanceTable) {
  enter(3);
  host.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  mem.set32(boss + 48, 0);
  mem.set32(boss + 796, 3);  // distance 30
  mem.setf32(boss + 32, 0);
  mem.setf32(boss + 40, 0);
  mem.setf32(boss + 160, 30.0f);
  start(4);
  host.chariot_act_walk(boss);
  EXPECT_EQ(act(), 0) << "over on its first frame";
  EXPECT_EQ(motion(), ChariotRom::kWalkB) << "after its motion was set";
  EXPECT_EQ(mem.f32(boss + 40), 0.0f);
  mem.setf32(boss + 160, 31.0f);
  start(3);
  host.chariot_act_walk(boss);
  EXPECT_EQ(act(), 3);
  EXPECT_FLOAT_EQ(mem.f32(boss + 40), 1.5f);
  EXPECT_EQ(mem.u32(rec()), 1u);
  setMotionFrame(20);
  host.cues.clear();
  host.chariot_act_walk(boss);
  EXPECT_EQ(host.cues, std::vector<U>{0xA0125B});

  const float denormal = std::bit_cast<float>(mem.u32(0xCAD78));
  ASSERT_EQ(std::fpclassify(denormal), FP_SUBNORMAL);
  for (const bool onHost : {false, true}) {
    SCOPED_TRACE(onHost ? "host" : "arcade");
    host.pcMode = onHost ? 1 : 0;
    mem.setf32(boss + 40, 0);
    mem.setf32(boss + 160, 20.0f);
    start(7);
    host.chariot_act7_retreat(boss);
    EXPECT_EQ(act(), 7);
    EXPECT_EQ(motion(), ChariotRom::kRetreat);
    EXPECT_EQ(mem.f32(boss + 40), onHost ? 0.0f : denormal);
    mem.setf32(boss + 160, 40.0f);
    host.chariot_act7_retreat(boss);
    EXPECT_EQ(act(), 0) << "the depth has reached the distance";
  }
}

// Act 5 plays its motion once; a later act 5 walks as act 4 at once.
TEST_F(Chariot, ActFiveRunsOncePerFight) {
  enter(3);
  mem.setf32(boss + 160, 1000.0f);
  mem.set32(boss + 796, 0);
  start(5);
  mem.set32(boss + 88, mem.u32(boss + 88) | 0x10000000u);
  host.chariot_act5_armour(boss);
  EXPECT_EQ(motion(), 19);
  EXPECT_EQ(mem.u8(rec() + 16), 1);
  setMotionFrame(28);
  host.chariot_act5_armour(boss);
  EXPECT_EQ(act(), 4);
  EXPECT_EQ(mem.u8(rec() + 17), 1);
  EXPECT_FALSE(reacting());
  start(5);
  host.chariot_act5_armour(boss);
  EXPECT_EQ(act(), 4);
  EXPECT_EQ(motion(), ChariotRom::kWalkB);
}

// The turn leaves the boss with its back to the point, the face act facing
// the eye, on both paths.
TEST_F(Chariot, TurningAwayAndFacingThePlayers) {
  enter(3);
  mem.setf32(boss + 32, 0);
  mem.setf32(boss + 36, 0);
  mem.setf32(boss + 40, 0);
  for (const bool onHost : {false, true}) {
    SCOPED_TRACE(onHost ? "host" : "arcade");
    host.pcMode = onHost ? 1 : 0;
    // Point row 1 is (100, 0, 50); the eye at (-30, 0, -40).
    mem.set32(boss + 796, 1);
    mem.set32(boss + 48, 0x1234);
    start(12);
    host.chariot_act12_turn(boss);
    EXPECT_EQ(act(), 0);
    const U turned = mem.u32(boss + 48);
    mem.setf32(A::kCameraEye, -30);
    mem.setf32(A::kCameraEye + 4, 0);
    mem.setf32(A::kCameraEye + 8, -40);
    start(14);
    host.chariot_act14_face_players(boss);
    const U facing = mem.u32(boss + 48);
    // Facing the eye and facing the point differ from the turned-away
    // heading by half a turn, as their own directions do.
    const U toPoint = turned + 0x8000;
    const double a = std::atan2(100.0, 50.0), b = std::atan2(-30.0, -40.0);
    const double apart = std::remainder(b - a, 2 * M_PI) * 0x10000 / (2 * M_PI);
    const I measured = static_cast<std::int16_t>((facing - toPoint) & 0xFFFF);
    EXPECT_NEAR(std::abs(measured), std::abs(apart), 64.0);
  }
}

// Act 2 falls with the ROM's speed and acceleration (no motion meanwhile),
// lands with its dust and cue and stands the boss on the ground, then plays
// motion 17 with a cue at its frame 6 and ends with the angle word 0xC000.
TEST_F(Chariot, ActTwoJumpsDownAndLands) {
  enter(3, 2.0f);
  EXPECT_EQ(host.chariotLanded, 0);
  host.made.clear();
  host.cues.clear();
  start(2);
  host.chariot_act2_land(boss);
  EXPECT_FLOAT_EQ(mem.f32(boss + 124), -0.5f);
  EXPECT_FLOAT_EQ(mem.f32(boss + 36), 1.5f);
  EXPECT_EQ(mem.u32(rec()), 0u) << "the motion waits while falling";
  for (int guard = 0; guard < 10 && host.cues.empty(); ++guard) host.chariot_act2_land(boss);
  EXPECT_EQ(host.cues, std::vector<U>{0xA0125B});
  EXPECT_EQ(mem.f32(boss + 36), 0.0f);
  EXPECT_EQ(host.chariotLanded, 1);
  EXPECT_EQ(host.tasks(kDust).size(), 1u);
  setMotionFrame(100);  // the landing motion has ended
  host.chariot_act2_land(boss);
  EXPECT_EQ(motion(), 17);
  EXPECT_EQ(step(), 3);
  host.cues.clear();
  setMotionFrame(6);
  host.chariot_act2_land(boss);
  EXPECT_EQ(host.cues, std::vector<U>{0xA0131F});
  setMotionFrame(38);
  host.chariot_act2_land(boss);
  EXPECT_EQ(act(), 0);
  EXPECT_EQ(mem.u32(boss + 192), 0xC000u);
}

}  // namespace
