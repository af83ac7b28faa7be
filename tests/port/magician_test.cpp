// The Magician's entry, intro figure, fight set-up and fight frame, its hits
// with the damage rule and the kill, the hit reaction with the patterns'
// checks, and the part searches the hits use.
#include <gtest/gtest.h>

#include <bit>

#include "tests/support/magician_stage.h"

namespace {

using vesk::test::MagicianStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using G = vesk::port::Game<vesk::port::A>;

constexpr U kHitCue = 0xA01342, kFlinchCue = 0xA0145C, kBrokenCue = 0xA01466,
            kBarrageCue = 0xA01475;

struct Magician : MagicianStage {};

// The set-up number picks the fight, the intro or another routine.
TEST_F(Magician, TheEntryPicksTheFightTheIntroOrAnotherRoutine) {
  mem.set16(kEnemyCount, 3);
  mem.set16(kLiveEnemies, 7);
  spawn(0);
  EXPECT_EQ(mem.u32(boss), kFrame);
  EXPECT_EQ(state(), 2) << "the descent first";
  EXPECT_EQ(act(), 0);
  EXPECT_EQ(hp(), 600);
  EXPECT_EQ(mem.s16(boss + 114), 600);
  EXPECT_EQ(mem.s16(boss + 204), kType);
  EXPECT_EQ(mem.u32(0x51FDB4), static_cast<U>(kType));
  EXPECT_EQ(mem.u16(kEnemyCount), 4);
  EXPECT_EQ(mem.u16(kLiveEnemies), 8);
  EXPECT_EQ(mem.s16(boss + 736), 255);
  EXPECT_EQ(mem.u8(boss + 966) & 1, 1);
  EXPECT_EQ(motion(), 86);
  EXPECT_TRUE(host.notPorted.empty());

  spawn(1, kIntroSpawn);
  EXPECT_EQ(mem.u32(boss), kIntro);
  EXPECT_EQ(act(), 1);
  EXPECT_EQ(motion(), 93);
  EXPECT_TRUE(has(88, kFrozen));
  EXPECT_EQ(mem.u16(kEnemyCount), 4) << "the figure is no enemy";

  stateRuns.clear();
  spawn(2);
  EXPECT_EQ(stateRuns.size(), 1u) << "another routine runs through the dispatch";
}

// While the camera looks at the figure it is held at the intro's words, bit
// for bit, until the throw.
TEST_F(Magician, TheIntroHoldsTheCameraOnTheFigure) {
  spawn(1, kIntroSpawn);
  flag(0xD4);
  run(&G::magician_intro);
  const std::pair<U, U> words[] = {{0x51EAB0, 0xC447C4A2}, {0x51EAB4, 0x42B53CC6},
                                   {0x51EAB8, 0x44FD2B17}, {0x51EAC8, 0xC445A328},
                                   {0x51EACC, 0x42BA49E2}, {0x51EAD0, 0x44FD7137}};
  for (const auto& [at, bits] : words) EXPECT_EQ(mem.u32(at), bits) << std::hex << at;
  EXPECT_EQ(mem.u32(kCameraHold), 1u);
  mem.set32(0x51EAB0, 0);
  flag(0xD7);
  run(&G::magician_intro);
  EXPECT_EQ(mem.u32(0x51EAB0), 0u) << "not once the throw began";
}

// With no stage flag the figure only faces the camera; each flag moves the
// intro one act on, the throw makes the intro object, and the figure leaves
// at the last.
TEST_F(Magician, TheIntroMovesOnlyOnItsFlags) {
  spawn(1, kIntroSpawn);
  mem.setf32(kCamera, 100.0f);
  mem.setf32(kCamera + 8, 0.0f);
  for (int k = 0; k < 200; ++k) ASSERT_TRUE(run(&G::magician_intro));
  EXPECT_EQ(act(), 1);
  const U heading = mem.u32(boss + 48);
  EXPECT_EQ(heading, host.vec_heading(100.0f, 0.0f, 0.0f));
  const I counter = mem.s32(boss + 248);
  run(&G::magician_intro);
  EXPECT_EQ(mem.s32(boss + 248), counter) << "frozen: the motion does not run";
  flag(0xE0);
  run(&G::magician_intro);
  EXPECT_FALSE(has(88, kFrozen));
  EXPECT_EQ(mem.s32(boss + 248), counter + 1);
  finishMotion();
  run(&G::magician_intro);
  EXPECT_EQ(motion(), 86) << "the intro motion ended";
  EXPECT_EQ(mem.u8(kStageFlags + 0xE1), 1);

  flag(0x70);
  run(&G::magician_intro);
  EXPECT_EQ(act(), 2);
  flag(0xD0);
  flag(0xD4);
  run(&G::magician_intro);
  EXPECT_EQ(act(), 3);
  EXPECT_EQ(mem.u32(kCameraHold), 1u);
  flag(0xD1);
  run(&G::magician_intro);
  EXPECT_EQ(act(), 4);
  EXPECT_EQ(motion(), 87);
  EXPECT_EQ(mem.u32(kCameraHold), 0u);
  EXPECT_EQ(mem.u8(kStageFlags + 0xD7), 1);
  const auto objects = host.tasks(kIntroObject);
  ASSERT_EQ(objects.size(), 1u);
  const U o = objects[0];
  EXPECT_EQ(mem.u32(boss + 796), 1u);
  EXPECT_EQ(mem.u32(o + 860), boss);
  EXPECT_EQ(mem.u32(o + 84), 7064u);
  EXPECT_EQ(mem.s32(o + 752), -4) << "the figure's trail period";
  EXPECT_EQ(mem.f32(o + 832), 0.5f);
  EXPECT_EQ(mem.f32(o + 828), 1.75f);

  for (I f : {9, 10, 66}) {
    mem.set16(boss + 244, static_cast<std::uint16_t>(f));
    run(&G::magician_intro);
    EXPECT_EQ(act(), 4);
  }
  EXPECT_EQ(host.count(0xA01465), 1u) << "at frame 10";
  mem.set16(boss + 244, 67);
  run(&G::magician_intro);
  EXPECT_EQ(act(), 5);
  EXPECT_TRUE(has(88, kFrozen));
  EXPECT_EQ(host.count(0xA01466), 1u);
  run(&G::magician_intro);
  EXPECT_EQ(act(), 5) << "waits for the object";
  flag(0xE2, 7);
  run(&G::magician_intro);
  EXPECT_EQ(act(), 6);
  EXPECT_EQ(mem.u8(kStageFlags + 0xD2), 1);
  flag(0xD3, 2);
  run(&G::magician_intro);
  EXPECT_EQ(act(), 6) << "only a 1 moves on";
  flag(0xD3);
  EXPECT_FALSE(run(&G::magician_intro)) << "the figure's task ends";
}

// The heading toward the camera on both paths, half a turn apart for the
// camera ahead and behind.
TEST_F(Magician, FacesTheCameraOnBothPaths) {
  spawn(0);
  std::array<U, 2> ahead{}, behind{};
  for (bool on : kPaths) {
    hostPath(on);
    mem.setf32(kCamera, 0.0f);
    mem.setf32(kCamera + 8, 300.0f);
    host.magician_face_camera(boss);
    ahead[on] = mem.u32(boss + 48) & 0xFFFF;
    mem.setf32(kCamera + 8, -300.0f);
    host.magician_face_camera(boss);
    behind[on] = mem.u32(boss + 48) & 0xFFFF;
  }
  // The two paths round apart by at most a unit.
  const auto near = [](U a, U b) { return ((a - b + 1) & 0xFFFF) <= 2; };
  EXPECT_TRUE(near(ahead[0], ahead[1])) << ahead[0] << " " << ahead[1];
  EXPECT_TRUE(near(behind[0], behind[1])) << behind[0] << " " << behind[1];
  for (bool on : kPaths) EXPECT_TRUE(near(ahead[on] + 0x8000, behind[on])) << "half a turn apart";
}

// The frame: the velocity takes the acceleration and moves the boss; the
// draw, the motion counters and the attacker list each have their gate; a
// pending reaction pauses the state routine.
TEST_F(Magician, TheFrameMovesDrawsAndListsTheBoss) {
  fight(0);
  mem.setf32(boss + 36, 10.0f);
  mem.setf32(boss + 124, 1.0f);
  mem.setf32(boss + 136, 0.5f);
  host.drawTimes.clear();
  const I counter = mem.s32(boss + 248), other = mem.s32(boss + 268);
  frame();
  EXPECT_EQ(mem.f32(boss + 124), 1.5f);
  EXPECT_EQ(mem.f32(boss + 36), 11.5f);
  EXPECT_EQ(host.drawTimes.size(), 1u);
  EXPECT_EQ(mem.s32(boss + 248), counter + 1);
  EXPECT_EQ(mem.s32(boss + 268), other + 1);
  EXPECT_EQ(host.listed.back(), boss);
  EXPECT_EQ(host.attackers.size(), 1u);
  EXPECT_EQ(stateRuns.size(), 0u) << "state 0 is the idle member";

  mem.set32(boss + 88, mem.u32(boss + 88) | 0x02000000 | kFrozen);
  mem.set32(boss + 804, 0x800);
  frame();
  EXPECT_EQ(host.drawTimes.size(), 1u);
  EXPECT_EQ(mem.s32(boss + 248), counter + 1);
  EXPECT_EQ(host.listed.size(), 2u);
  EXPECT_EQ(host.attackers.size(), 1u);

  mem.set32(0xC6990 + 4 * 7, 0x7A000);  // a state whose routine is no Magician's
  host.define(0x7A000, "other", [this](U) { stateRuns.push_back(mem.u32(boss + 92)); });
  mem.set16(boss + 92, 7);
  frame();
  EXPECT_EQ(stateRuns, (std::vector<U>{7})) << "run through the dispatch";
  mem.set32(boss + 88, mem.u32(boss + 88) | kPaused);
  frame();
  EXPECT_EQ(stateRuns.size(), 1u);
}

// One frame's shot by the part it found, the invulnerable bit and the
// players in play: the spark, the hit points lost, the cue and the reaction.
TEST_F(Magician, TheHitRules) {
  struct Case {
    const char* what;
    U role;
    bool invulnerable;
    I players, damage;
    I lost, sparks;
  };
  const Case cases[] = {
      {"a part that takes no damage sparks", 2, false, 1, 5, 0, 1},
      {"a damaging part", 4, false, 1, 5, 5, 0},
      {"the other damaging parts", 6, false, 1, 5, 5, 0},
      {"", 11, false, 1, 5, 5, 0},
      {"", 13, false, 1, 5, 5, 0},
      {"no part found", 0, false, 1, 5, 0, 0},
      {"invulnerable: a part sparks", 4, true, 1, 5, 0, 1},
      {"invulnerable: no part costs hit points", 0, true, 1, 5, 5, 0},
      {"two players: 5 becomes 4", 4, false, 2, 5, 4, 0},
      {"two players: 40 becomes 32", 4, false, 2, 40, 32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " role " + std::to_string(c.role));
    fight(0);
    host.cues.clear();
    host.impacts.clear();
    mem.set16(kSpawn + 2, static_cast<std::uint16_t>(c.damage));
    mem.set16(kPlayers, static_cast<std::uint16_t>(c.players));
    if (c.invulnerable) mem.set32(boss + 804, 8);
    shoot(c.role);
    host.magician_hit(boss);
    EXPECT_EQ(600 - hp(), c.lost);
    EXPECT_FALSE(has(88, 0x100)) << "the frame's mark is taken";
    EXPECT_EQ(mem.s32(boss + 820), c.role == 0 ? -1 : static_cast<I>(c.role));
    ASSERT_EQ(host.impacts.size(), static_cast<std::size_t>(c.sparks));
    if (c.sparks == 1) {
      const F r = static_cast<F>(c.role);
      EXPECT_EQ(host.impacts[0], (std::array<F, 4>{r, 2 * r, 3 * r, 10})) << "at the part, kind 10";
    }
    EXPECT_EQ(host.count(kHitCue), c.lost != 0 ? 1u : 0u);
    EXPECT_EQ(has(88, kReacting), c.lost != 0);
  }
}

// Without the frame's mark nothing is looked at; with the no-reaction bit the
// damage counts but starts no reaction and no death.
TEST_F(Magician, HitsNeedTheMarkAndTheNoReactionBitKeepsItAlive) {
  fight(0);
  const U node = host.body_find_part(boss, 4);
  mem.set32(node + 60, 0x100);
  host.magician_hit(boss);
  EXPECT_EQ(hp(), 600);
  mem.set32(boss + 804, 0x10);
  mem.set16(boss + 112, 3);
  shoot(4);
  host.magician_hit(boss);
  EXPECT_EQ(hp(), -2);
  EXPECT_FALSE(has(88, kReacting));
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(host.count(kHitCue), 1u);
}

// The hit that brings the hit points to 0 kills in that frame: state 1,
// the mode flags' bit 1 cleared, no cue, no longer hittable.
TEST_F(Magician, TheKillingHit) {
  fight(4, 0, 5);
  mem.set16(boss + 96, 20);
  shoot(4);
  frame();
  EXPECT_EQ(hp(), 0);
  EXPECT_EQ(state(), 1);
  EXPECT_EQ(mem.u32(kModeFlags), 0xFDu);
  EXPECT_EQ(host.count(kHitCue), 0u);
  EXPECT_FALSE(has(88, 1));
  EXPECT_FALSE(has(88, kReacting));
  EXPECT_EQ(act(), 1) << "the dying routine runs that frame";
  unmark();
  shoot(4);
  frame();
  EXPECT_EQ(hp(), 0) << "further hits are not taken";
}

// Full hit points 600 and a share of 5.0: the fireballs and the barrage end
// at the first check that finds 299 or less, and the flight home begins in
// that frame; the check clears the reaction at once.
TEST_F(Magician, APatternEndsBelowItsShare) {
  struct Case {
    I state, row, hp;
    bool ends;
    std::vector<U> cues;
  };
  const Case cases[] = {
      {4, 0, 305, false, {kHitCue}}, {4, 0, 304, true, {kHitCue, kFlinchCue}},
      {6, 2, 305, false, {kHitCue}}, {6, 2, 304, true, {kHitCue, kBarrageCue, kFlinchCue}},
      {3, 0, 100, false, {kHitCue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state) + " hp " + std::to_string(c.hp));
    fight(c.state, c.row, c.hp);
    host.cues.clear();
    mem.set16(boss + 96, 20);  // an act that does nothing
    shoot(4);
    host.magician_hit(boss);
    EXPECT_TRUE(has(88, kReacting));
    frame();
    EXPECT_EQ(hp(), c.hp - 5);
    EXPECT_FALSE(has(88, kReacting));
    EXPECT_FALSE(has(88, kPaused));
    EXPECT_EQ(mem.s32(boss + 756), 9);
    EXPECT_EQ(host.cues, c.cues);
    EXPECT_EQ(state(), c.ends ? 3 : c.state);
    EXPECT_EQ(act(), c.ends ? 1 : 20);
    EXPECT_EQ(motion(), c.ends ? 76 : 86);
    EXPECT_EQ(has(804, 8), c.ends) << "invulnerable on the way home";
  }
}

// In a lunge, with 3 hits to break it: the third hit (one player) or the
// fourth (two) plays the broken cue and the flinch, which ends on the motion's
// end with the swoops again; earlier hits only clear the reaction.
TEST_F(Magician, ALungeFlinchesAfterEnoughHits) {
  for (I players : {1, 2}) {
    SCOPED_TRACE(players);
    fight(5, 1, 600);
    mem.set16(kPlayers, static_cast<std::uint16_t>(players));
    mem.set16(boss + 96, 12);
    const I needed = players == 2 ? 4 : 3;
    for (I k = 1; k < needed; ++k) {
      unmark();
      shoot(4);
      frame();
      EXPECT_EQ(mem.u8(boss + 741), k);
      EXPECT_FALSE(has(88, kReacting));
      EXPECT_FALSE(has(804, 8));
    }
    host.cues.clear();
    unmark();
    shoot(4);
    frame();
    EXPECT_EQ(host.cues, (std::vector<U>{kHitCue, kBrokenCue}));
    EXPECT_TRUE(has(88, kReacting | kPaused));
    EXPECT_EQ(mem.u32(boss + 824), 1u);
    const auto runs = stateRuns.size();
    mem.setf32(boss + 128, 3.0f);
    frame();
    EXPECT_EQ(motion(), 76);
    EXPECT_EQ(mem.f32(boss + 128), 0.0f) << "stopped";
    EXPECT_EQ(host.cues.back(), kFlinchCue);
    EXPECT_EQ(mem.u32(boss + 824), 2u);
    frame();
    EXPECT_EQ(motion(), 76);
    EXPECT_EQ(stateRuns.size(), runs) << "the swoops pause";
    finishMotion();
    run(&G::magician_hit_reaction);
    EXPECT_EQ(motion(), 86);
    EXPECT_EQ(act(), 1) << "the swoops again";
    EXPECT_EQ(mem.u8(boss + 741), 0);
    EXPECT_FALSE(has(88, kReacting));
    EXPECT_FALSE(has(804, 8));
  }
}

// Below its share the swoop attack ends at once, lunge or not.
TEST_F(Magician, TheSwoopAttackEndsBelowItsShare) {
  fight(5, 1, 64);
  mem.set16(boss + 96, 12);
  shoot(4);
  frame();
  EXPECT_EQ(host.cues, (std::vector<U>{kHitCue, kBrokenCue, kFlinchCue}));
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(act(), 1) << "on the way home";
  EXPECT_FALSE(has(88, kReacting));
  EXPECT_EQ(mem.u8(boss + 741), 0) << "not counted as a lunge hit";
}

// The searches walk parents before children, children in order: a nested
// role is found, the first marked part wins, and nothing gives 0 and -1.
TEST_F(Magician, ThePartSearchesWalkDepthFirst) {
  spawn(0);
  const U six = host.body_find_part(boss, 6);
  ASSERT_NE(six, 0u);
  EXPECT_EQ(mem.u32(six + 56), 6u);
  EXPECT_EQ(host.body_find_part(boss, 8), 0u) << "no part of role 8";
  EXPECT_EQ(host.body_hit_part_find(boss), -1);
  for (U role : {13u, 6u}) mem.set32(host.body_find_part(boss, role) + 60, 0x100);
  EXPECT_EQ(host.body_hit_part_find(boss), 6) << "6 lies under the first top part";
  mem.set32(host.body_find_part(boss, 1) + 60, 0x100);
  EXPECT_EQ(host.body_hit_part_find(boss), 1) << "the parent before its child";
}

}  // namespace
