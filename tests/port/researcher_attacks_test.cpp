// Researcher attacks: act 6's bite, turn away and collapse over its whole
// life; the bites of acts 14, 15 and 17/18 and their ends; the lift's ride
// down; the chainsaw's reach by its arms, its strokes and push, the waiting
// saw guard out of the shots and the walk off once the researcher is gone.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/guard_stage.h"

namespace {

using vesk::port::gPreyHold;

using namespace vesk::test::guard;

constexpr U kAct6 = 0x543B0, kAct6Frame = 0x56360, kAct6Bite = 0x56320, kScriptedDead = 0x1C670;
constexpr U kAct14 = 0x54960, kAct15 = 0x54D60, kAct17 = 0x54B40;
constexpr U kSaw = 0x54720, kStroke = 0x54540, kSawLeave = 0x54FE0;

// One guard at kObj attacks one prey at kPrey, linked by the pointer at +912. A routine that loses
// its prey clears that pointer, so cases that loop must set it again.
struct Attacks : ::testing::Test, Stage {
  void SetUp() override { board.mem.set32(kObj + 912, kPrey); }
  // The step of the attack is at +96 and the current motion frame at +244; setting both drops a
  // routine into the middle of its act without playing what leads there.
  void at(I step, I frame = 0) {
    board.mem.set16(kObj + 96, static_cast<std::uint16_t>(step));
    board.mem.set16(kObj + 244, static_cast<std::uint16_t>(frame));
  }
  // Bit 0x10 says that the motion is on its last frame. The whole byte is written, so any other
  // flag in it, such as 0x08, has to be set after this call.
  void lastFrame(bool on) { board.mem.set8(kObj + 965, on ? 0x10 : 0); }
  // Clears the whole flags word; a prey with none of its flags left counts as lost.
  void kill(U prey) { board.mem.set32(prey + 88, 0); }
  // Reads the prey's bit 28, set when an attack lands, and clears it, so that each call reports
  // what has landed since the last one.
  bool marked() {
    const bool m = (board.mem.u32(kPrey + 88) & 1u << 28) != 0;
    board.mem.set32(kPrey + 88, board.mem.u32(kPrey + 88) & ~(1u << 28));
    return m;
  }
};

TEST_F(Attacks, ActSixTurnsAwayOverSixteenFramesWhileRunningElseTwentyFour) {
  const struct {
    const char* name;
    I step;
    bool preyLost, atLastFrame;
    I frames;  // 0: no turn
  } cases[] = {
      {"running, prey lost", 0, true, false, 16},  {"running", 0, false, true, 0},
      {"biting, prey lost", 1, true, false, 24},   {"after the bite, motion ends", 2, false, true, 24},
      {"after the bite, motion plays", 2, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may have changed the routine and dropped the prey, so both are put back.
    board.mem.set32(kObj, kAct6), board.mem.set32(kObj + 912, kPrey);
    board.mem.set32(kPrey + 88, c.preyLost ? 0 : 1);
    at(c.step, 10);
    lastFrame(c.atLastFrame);
    host.log.clear();
    host.enemy_act6_attack_researcher(kObj);
    EXPECT_EQ(host.has("walk 30 -40 32768 15.000000"), c.step == 0);
    EXPECT_TRUE(host.has("depth"));
    if (c.frames == 0) {
      EXPECT_EQ(routine(), kAct6);
      continue;
    }
    EXPECT_EQ(routine(), kAct6Frame);
    EXPECT_TRUE(host.has("motion 648 0 " + std::to_string(c.frames)));
    // Integer division: 32768 / 16 is exactly 2048, but 32768 / 24 gives 1365, which leaves the
    // longer turn 8 units short of half a circle.
    EXPECT_EQ(board.mem.s32(kObj + 232), 0x8000 / c.frames) << "half a turn in equal steps";
    // The prey is let go when it is lost; a turn after a finished bite keeps the pointer.
    EXPECT_EQ(board.mem.u32(kObj + 912), c.preyLost ? 0u : kPrey);
  }
}

TEST_F(Attacks, ActSixBitesOnceAtTheBiteFrameUnlessHeld) {
  board.mem.set32(kObj, kAct6);
  host.arrived = 1;
  gPreyHold = [](std::uint32_t) { return true; };
  host.enemy_act6_attack_researcher(kObj);
  // The hook is a global and would hold the prey in later cases if it were not taken back.
  gPreyHold = nullptr;
  EXPECT_EQ(board.mem.s16(kObj + 96), 0) << "held: no bite";
  host.enemy_act6_attack_researcher(kObj);
  EXPECT_TRUE(host.has("motion 612 30 4"));
  EXPECT_EQ(board.mem.s16(kObj + 96), 1);
  // The frame at which the bite lands is stored with the motion and compared on later calls.
  EXPECT_EQ(board.mem.s32(kObj + 824), 40);
  // Not while blending, then once at the bite frame.
  board.mem.set16(kObj + 244, 40), board.mem.set8(kObj + 966, 0x02);
  host.enemy_act6_attack_researcher(kObj);
  EXPECT_FALSE(marked());
  board.mem.set8(kObj + 966, 0);
  host.enemy_act6_attack_researcher(kObj);
  EXPECT_TRUE(marked());
  EXPECT_EQ(board.mem.s16(kObj + 96), 2);
  // The motion frame is still 40, but the step has moved on to 2, which keeps the bite from
  // landing twice.
  host.enemy_act6_attack_researcher(kObj);
  EXPECT_FALSE(marked());
}

TEST_F(Attacks, ActSixsWholeLifeGivesBackCountsAndPlacesAndPaysNoSeat) {
  struct LifeHost : GuardHost {
    using GuardHost::GuardHost;
    I scriptedHits = 0;
    // Counts the calls and reports no hit, so the act runs its course undisturbed by shots.
    I enemy_scripted_hit(U) override { return ++scriptedHits, 0; }
    // Ending a task must not return to the routine, so it throws here and the loop below can stop
    // at that frame.
    void task_exit() override { throw 1; }
  };
  LifeHost life{board};
  board.mem.set16(A::kEnemyCount, 0), board.mem.set16(A::kLiveEnemies, 0);
  // The turn's motion gets a length of 12 frames, which the loop over the collapse below matches.
  board.mem.set32(A::kMotionLengths + 4 * 648, 12);
  board.mem.set32(life.player_rec(0) + 8, 100);
  act(6);
  life.enemy_guard(kObj);
  board.mem.set32(kObj + 88, 1);
  board.mem.set8(kObj + 747, 0);  // seat 0 shot it before
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 1);
  // Places are 20 bytes each, so +40 is the taken mark of place 2. It has to be free again at the
  // end, or a later guard could not use it.
  EXPECT_EQ(board.mem.u8(A::kAttackPlaces + 40), 1);
  life.arrived = 1;
  life.enemy_act6_attack_researcher(kObj);
  at(1, 40);
  life.enemy_act6_attack_researcher(kObj);
  lastFrame(true);
  life.enemy_act6_attack_researcher(kObj);
  ASSERT_EQ(routine(), kAct6Frame);
  // Still blending in the turn: nothing yet.
  board.mem.set16(kObj + 246, 0xFFFF);
  life.enemy_act6_frame(kObj);
  EXPECT_EQ(routine(), kAct6Frame);
  EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 1);
  board.mem.set16(kObj + 246, 0);
  life.enemy_act6_frame(kObj);
  EXPECT_EQ(routine(), kAct6Bite);
  EXPECT_EQ(board.mem.u32(kObj + 88) & 1, 0u) << "no longer hit";
  EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 0) << "out of the live count at once";
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 1) << "still counted";
  EXPECT_EQ(board.mem.u8(A::kAttackPlaces + 40), 0);
  // The count is kept to show that the bites below leave the scripted hit test alone.
  const I hits = life.scriptedHits;
  for (I plays = 0; plays < 3; ++plays) {
    board.mem.set16(kObj + 246, static_cast<std::uint16_t>(plays));
    life.enemy_act6_bite(kObj);
    EXPECT_EQ(routine(), kAct6Bite);
  }
  // Counts 0 to 2 keep the routine; the third completed play hands over to the collapse.
  board.mem.set16(kObj + 246, 3);
  life.enemy_act6_bite(kObj);
  EXPECT_EQ(life.scriptedHits, hits) << "parts marked only";
  ASSERT_EQ(routine(), kScriptedDead);
  // 0xFF names no seat. Without it the earlier shot by seat 0 would still be on record when the
  // guard goes down.
  EXPECT_EQ(board.mem.u8(kObj + 747), 0xFF);
  // The collapse plays out and the body goes.
  lastFrame(false);
  for (I f = 0; f < 12; ++f) {
    board.mem.set16(kObj + 244, static_cast<std::uint16_t>(f));
    life.enemy_scripted_dead(kObj);
  }
  EXPECT_EQ(board.mem.s32(life.player_rec(0) + 8), 100) << "no kill points";
  lastFrame(true);
  life.enemy_scripted_dead(kObj);
  I frames = 0;
  try {
    for (; frames < 100; ++frames) life.enemy_scripted_dead_fall(kObj);
  } catch (int) {
  }
  // 39 calls return and the fortieth ends the task; the enemy count, kept through the turn and the
  // collapse, is given back by then.
  EXPECT_EQ(frames, 39);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 0);
  EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 0);
  for (U k = 0; k < 16; ++k) EXPECT_EQ(board.mem.u8(A::kAttackPlaces + 20 * k), 0) << k;
}

TEST_F(Attacks, TheBiteOfActsFourteenAndSeventeenByEventListAndArm) {
  const struct {
    U routine;
    U area, lost;
    std::string walk, bite;
    // Both rows on list 1 use motion 620, whatever is lost. On the other lists the lost arm
    // decides for act 17: whole gives 602 landing at frame 33, lost 4 gives 603 at frame 44.
    I biteFrame;
  } cases[] = {
      {kAct17, 1, 0, "24.000000", "motion 620 30 16", 35}, {kAct17, 1, 4, "24.000000", "motion 620 30 16", 35},
      {kAct17, 0, 0, "24.000000", "motion 602 0 8", 33},   {kAct17, 2, 4, "24.000000", "motion 603 0 8", 44},
      {kAct14, 1, 4, "16.000000", "motion 586 0 8", 25},
  };
  host.arrived = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bite + " on list " + std::to_string(c.area) + " lost " + std::to_string(c.lost));
    board.mem.set32(kObj, c.routine);
    board.mem.set8(A::kArea, static_cast<std::uint8_t>(c.area));
    board.mem.set8(kObj + 740, static_cast<std::uint8_t>(c.lost));
    at(1);
    host.log.clear();
    if (c.routine == kAct17)
      host.enemy_act17_attack_researcher(kObj);
    else
      host.enemy_act14_attack_researcher(kObj);
    EXPECT_TRUE(host.has("walk 30 -40 32768 " + c.walk));
    EXPECT_TRUE(host.has(c.bite));
    EXPECT_EQ(routine(), kBite);
    EXPECT_EQ(board.mem.s32(kObj + 824), c.biteFrame);
    // Act 17 registers the guard as an attacker, act 14 does not.
    EXPECT_EQ(host.count("attacker"), c.routine == kAct17 ? 1 : 0);
  }
  // Held: the walk only.
  gPreyHold = [](std::uint32_t) { return true; };
  board.mem.set32(kObj, kAct17);
  host.enemy_act17_attack_researcher(kObj);
  gPreyHold = nullptr;
  EXPECT_EQ(routine(), kAct17);
}

TEST_F(Attacks, ActsFourteenFifteenAndSeventeenWaitForTheirSetUp) {
  const struct {
    U routine;
    // Acts 14 and 17 start walking at the end of any play of their first motion. Act 15 waits for
    // the end with the play count at 1, so a count of 2 leaves it in step 0.
    I playsNeeded;  // -1: any
    std::string run;
  } cases[] = {{kAct14, -1, "motion 572 0 4"}, {kAct17, -1, "motion 649 0 4"}, {kAct15, 1, "motion 649 0 4"}};
  // Act 15 rides the lift and reads its height from the task at +24, so the link must be there
  // before its routine runs.
  board.mem.set32(kObj + 24, kLift);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run + " " + std::to_string(c.routine));
    const auto frame = [&] {
      if (c.routine == kAct14) return host.enemy_act14_attack_researcher(kObj);
      if (c.routine == kAct17) return host.enemy_act17_attack_researcher(kObj);
      host.enemy_act15_attack_researcher(kObj);
    };
    board.mem.set32(kObj, c.routine);
    at(0);
    board.mem.set16(kObj + 246, 2);
    lastFrame(false);
    host.log.clear();
    frame();
    EXPECT_EQ(board.mem.s16(kObj + 96), 0);
    EXPECT_FALSE(host.has(c.run));
    EXPECT_FALSE(host.has("walk 30 -40 32768 24.000000") || host.has("walk 30 -40 32768 16.000000"));
    lastFrame(true);
    frame();
    EXPECT_EQ(board.mem.s16(kObj + 96), c.playsNeeded < 0 ? 1 : 0) << "two plays done";
    EXPECT_EQ(host.has(c.run), c.playsNeeded < 0);
    board.mem.set16(kObj + 246, 1);
    frame();
    EXPECT_EQ(board.mem.s16(kObj + 96), 1);
    EXPECT_TRUE(host.has(c.run));
  }
}

TEST_F(Attacks, APreyLostEndsTheAttackInTheScriptedFrame) {
  const struct {
    U routine;
    U motionBefore;
    std::string ending;  // "" when the motion already plays
    bool rootMoveCleared;
  } cases[] = {
      {kAct14, 0, "motion 584 0 4", false}, {kAct14, 584, "", false},        {kAct17, 597, "motion 597 60 8", true},
      {kAct15, 0, "motion 597 0 4", false}, {kAct15, 597, "", false},
  };
  board.mem.set32(kObj + 24, kLift);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.routine) + " " + std::to_string(c.motionBefore));
    board.mem.set32(kObj, c.routine), board.mem.set32(kObj + 912, kPrey);
    board.mem.set16(kObj + 208, static_cast<std::uint16_t>(c.motionBefore));
    // Bit 0x08 is set beforehand to show which act clears it: 17 does, while 14 and 15 leave it.
    board.mem.set8(kObj + 965, 0x08);
    board.mem.set32(kPrey + 12, 0);  // its task has ended
    at(1);
    host.log.clear();
    if (c.routine == kAct14) host.enemy_act14_attack_researcher(kObj);
    if (c.routine == kAct15) host.enemy_act15_attack_researcher(kObj);
    if (c.routine == kAct17) host.enemy_act17_attack_researcher(kObj);
    EXPECT_EQ(routine(), kScriptedFrame);
    EXPECT_EQ(board.mem.u32(kObj + 912), 0u);
    // Adding up all three possible endings also catches a wrong one, which a search for the
    // expected motion alone would let pass.
    EXPECT_EQ(host.count("motion 584 0 4") + host.count("motion 597 60 8") + host.count("motion 597 0 4"),
              c.ending.empty() ? 0 : 1);
    if (!c.ending.empty()) {
      EXPECT_TRUE(host.has(c.ending));
    }
    EXPECT_EQ(board.mem.u8(kObj + 965), c.rootMoveCleared ? 0 : 0x08);
    EXPECT_TRUE(host.has("depth"));
  }
  board.mem.set32(kPrey + 12, A::kTaskTag);
}

TEST_F(Attacks, ChapterTwosFightAndReleaseEndTheAttacksOfFourteenAndSeventeen) {
  board.mem.set8(A::kChapter, 2), board.mem.set8(A::kArea, 0);
  for (U r : {kAct14, kAct17}) {
    SCOPED_TRACE(r);
    const auto frame = [&] {
      if (r == kAct14) return host.enemy_act14_attack_researcher(kObj);
      host.enemy_act17_attack_researcher(kObj);
    };
    // Both event flags go back to 0, since the first act's run leaves them set and the second
    // would end at once.
    flag(0x98, 0), flag(0x31, 0);
    board.mem.set32(kObj, r), board.mem.set32(kObj + 912, kPrey);
    at(1);
    host.log.clear();
    frame();
    EXPECT_EQ(routine(), r);
    EXPECT_EQ(host.count("depth"), 0) << "out of the shots before the fight";
    flag(0x98, 1);
    frame();
    EXPECT_EQ(routine(), kScriptedFrame) << "the fight takes the prey away";
    EXPECT_EQ(board.mem.u32(kObj + 912), 0u);
    EXPECT_EQ(host.count("depth"), 1);
    // The release: uncounted and out of the depth list.
    board.mem.set32(kObj, r);
    board.mem.set16(A::kEnemyCount, 2), board.mem.set16(A::kLiveEnemies, 2);
    flag(0x31, 1);
    host.log.clear();
    frame();
    EXPECT_EQ(routine(), kCh2End);
    EXPECT_EQ(board.mem.s16(A::kEnemyCount), 1);
    EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 1);
    EXPECT_EQ(host.count("depth") + host.count("attacker"), 0);
  }
}

TEST_F(Attacks, TheLiftFallsThenRestsDrawnBelowItsBottom) {
  vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  board.mem.setf32(kLift + 32, 687.0f), board.mem.setf32(kLift + 36, -280.0f), board.mem.setf32(kLift + 40, 394.0f);
  // Follows the lift in single precision with the same subtraction, so that the heights can be
  // compared exactly, rounding included.
  float y = -280.0f;
  I moving = 0;
  for (I f = 0; f < 400; ++f) {
    host.coproCalls.clear();
    host.elevator_ride(kLift);
    ASSERT_EQ(host.coproCalls.front().fn, 5);
    ASSERT_EQ(host.coproCalls[1].fn, 18);
    ASSERT_EQ(host.coproCalls[2].fn, 134);
    // The limit is tested before the step is taken, so the lift may pass -338.2 by less than one
    // step of 0.2 and then rests; hence the two bounds after the loop.
    if (y >= -338.2f) {
      y -= 0.2f;
      ++moving;
      EXPECT_EQ(board.mem.f32(kLift + 60), y - 15.0f);
    }
    ASSERT_EQ(board.mem.f32(kLift + 36), y) << f;
  }
  EXPECT_LT(y, -338.2f);
  EXPECT_GT(y, -338.4f);
  EXPECT_EQ(host.count("model " + std::to_string(0x1686)), 400) << "drawn every frame";
  EXPECT_EQ(host.count("depth"), moving) << "listed only while it moves";
  EXPECT_EQ(board.mem.u32(kLift + 88), 0x401u);
  EXPECT_EQ(board.mem.f32(kLift + 144), 15.0f);
  EXPECT_EQ(board.mem.f32(kLift + 56), 687.0f);
  // The drawn point lies 15 lower in height and 15 less in z than the lift itself: 394 - 15 = 379,
  // while x stays at 687.
  EXPECT_EQ(board.mem.f32(kLift + 64), 379.0f);
  // The riding guard's height follows the lift.
  board.mem.set32(kObj, kAct15), board.mem.set32(kObj + 24, kLift);
  host.enemy_act15_attack_researcher(kObj);
  // The guard's height is copied from the lift, which has come to rest by now.
  EXPECT_EQ(board.mem.f32(kObj + 36), y);
}

TEST_F(Attacks, TheSawReachesByItsArms) {
  const struct {
    const char* name;
    U lost;
    float distance;
    bool held;
    // The reaches tried, in order. A whole guard tries 8 and no more; one without the saw arm
    // tries 11 and, if that is too short, 14. At 13 it therefore walks twice and strikes from
    // frame 30, at 11 once and from frame 40. The limits are inclusive.
    std::vector<std::string> walks;
    std::string stroke;  // "" when none starts
  } cases[] = {
      {"whole, near", 0, 8.0f, false, {"8.000000"}, "motion 549 24 8"},
      {"whole, far", 0, 9.0f, false, {"8.000000"}, ""},
      {"one arm, near", 2, 11.0f, false, {"11.000000"}, "motion 540 40 24"},
      {"one arm, nearer than 14", 2, 13.0f, false, {"11.000000", "14.000000"}, "motion 540 30 12"},
      {"one arm, far", 2, 15.0f, false, {"11.000000", "14.000000"}, ""},
      {"one arm, near, held", 2, 10.0f, true, {"11.000000"}, ""},
      {"one arm, nearer than 14, held", 2, 13.0f, true, {"11.000000", "14.000000"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    board.mem.set32(kObj, kSaw);
    board.mem.set8(kObj + 740, static_cast<std::uint8_t>(c.lost));
    at(1);
    host.within = c.distance;
    // The unary plus turns the lambda into a plain function pointer, so both sides of the choice
    // have a type in common. A held prey suppresses the stroke but not the walks.
    gPreyHold = c.held ? +[](std::uint32_t) { return true; } : nullptr;
    host.log.clear();
    host.enemy_act7_chainsaw_attack(kObj);
    gPreyHold = nullptr;
    std::vector<std::string> walks;
    for (const auto& e : host.log)
      if (e.starts_with("walk 30 -40 32768 ")) walks.push_back(e.substr(18));
    EXPECT_EQ(walks, c.walks);
    if (c.stroke.empty()) {
      EXPECT_EQ(routine(), kSaw);
      EXPECT_TRUE(host.has("draw"));
      continue;
    }
    EXPECT_TRUE(host.has(c.stroke));
    EXPECT_EQ(routine(), kStroke);
    EXPECT_EQ(board.mem.s32(kObj + 824), c.stroke == "motion 549 24 8" ? 30 : 20);
    EXPECT_FALSE(host.has("draw")) << "the frame ends at the stroke's start";
    EXPECT_FALSE(host.has("depth"));
  }
}

// During the wait in step 0 the guard is left out of the depth list up to frame 114 and enters it
// at 115.
TEST_F(Attacks, AWaitingSawGuardIsUnlistedBeforeFrameOneHundredFifteen) {
  board.mem.set32(kObj, kSaw);
  for (I f = 0; f < 115; ++f) {
    at(0, f);
    host.enemy_act7_chainsaw_attack(kObj);
  }
  EXPECT_EQ(host.count("depth"), 0);
  at(0, 115);
  host.enemy_act7_chainsaw_attack(kObj);
  EXPECT_EQ(host.count("depth"), 1);
  // Its set-up's end starts the walk; from then on it is listed every frame.
  lastFrame(true);
  at(0, 3);
  host.enemy_act7_chainsaw_attack(kObj);
  EXPECT_TRUE(host.has("motion 553 0 4"));
  EXPECT_EQ(board.mem.s16(kObj + 96), 1);
  // Frame 3 would be too early for a waiting guard, but the step has just become 1, and from there
  // the frame number no longer matters.
  EXPECT_EQ(host.count("depth"), 2);
  // Part class 3 hit while the prey is there.
  struct ClassHost : GuardHost {
    using GuardHost::GuardHost;
    I enemy_scripted_hit(U) override { return mem.set8(A::kHitPart, 3), 0; }
  };
  // Shares the board with the first host, so the guard is already in step 1 with its prey when the
  // hit comes.
  ClassHost hit{board};
  hit.enemy_act7_chainsaw_attack(kObj);
  EXPECT_TRUE(hit.has("motion 524 0 8"));
}

TEST_F(Attacks, TheStrokeSwitchesToTheOneArmedAfterFrameThirtyNine) {
  board.mem.set32(kObj, kStroke);
  board.mem.set16(kObj + 208, 549), board.mem.set32(kObj + 824, 30);
  at(1, 30);
  host.enemy_act7_frame(kObj);
  EXPECT_TRUE(marked()) << "the two-armed stroke lands";
  board.mem.set8(kObj + 740, 2);  // the saw arm is cut off
  at(1, 39);
  host.enemy_act7_frame(kObj);
  EXPECT_EQ(board.mem.s16(kObj + 208), 549);
  at(1, 40);
  // From frame 40 the two-armed motion gives way to 540, entered at frame 30 with a new landing
  // frame of 20; at 39 it still plays on.
  host.enemy_act7_frame(kObj);
  EXPECT_TRUE(host.has("motion 540 30 12"));
  EXPECT_EQ(board.mem.s32(kObj + 824), 20);
  // The one-armed stroke lands; the two-armed one no longer does.
  at(1, 20);
  host.enemy_act7_frame(kObj);
  EXPECT_TRUE(marked());
  board.mem.set16(kObj + 208, 549), board.mem.set32(kObj + 824, 30);
  at(1, 30);
  host.enemy_act7_frame(kObj);
  // The landing frame matches, but the two-armed stroke needs both arms, so the prey is not
  // marked.
  EXPECT_FALSE(marked());
  EXPECT_EQ(routine(), kStroke);
}

TEST_F(Attacks, TheSawPushesAResearcherWithinSixTowardMinusZ) {
  board.mem.set32(kObj, kStroke);
  board.mem.set16(kObj + 208, 549), board.mem.set32(kObj + 824, 30);
  board.mem.setf32(kObj + 32, 0), board.mem.setf32(kObj + 36, 0), board.mem.setf32(kObj + 40, 0);
  // Far above: only the ground distance counts.
  board.mem.setf32(kPrey + 32, 0), board.mem.setf32(kPrey + 36, 50), board.mem.setf32(kPrey + 40, -5.5f);
  at(1, 10);
  host.enemy_act7_frame(kObj);
  // Each call moves the prey by 0.6: -5.5 becomes -6.1, which is outside the reach of 6 and ends
  // the push. With the height of 50 counted in, the distance would be over 50 and nothing would
  // move.
  EXPECT_FLOAT_EQ(board.mem.f32(kPrey + 40), -6.1f);
  host.enemy_act7_frame(kObj);
  EXPECT_FLOAT_EQ(board.mem.f32(kPrey + 40), -6.1f) << "6.1 away: no push";
  board.mem.setf32(kPrey + 40, 5.0f);
  for (I f = 0; f < 3; ++f) host.enemy_act7_frame(kObj);
  // Three pushes from the other side, 5.0 - 3 * 0.6 = 3.2, bring the prey closer to the saw and
  // not away from it.
  EXPECT_FLOAT_EQ(board.mem.f32(kPrey + 40), 3.2f) << "toward -z whatever side";
}

TEST_F(Attacks, TheSawGuardLeavesOnceTheResearcherIsGone) {
  // Lost during the stroke: it plays to its end first.
  board.mem.set32(kObj, kStroke);
  board.mem.set16(kObj + 208, 549), board.mem.set32(kObj + 824, 30);
  kill(kPrey);
  at(1, 31);
  host.enemy_act7_frame(kObj);
  EXPECT_EQ(board.mem.u32(kObj + 912), 0u);
  // The pointer is already cleared, so bit 1 at +108 remembers that the prey was lost until the
  // stroke has played out.
  EXPECT_EQ(board.mem.u16(kObj + 108) & 1, 1);
  EXPECT_EQ(routine(), kStroke);
  lastFrame(true);
  // Last frame and bit 0x08 together: the ending clears the latter and keeps the former, which
  // leaves 0x10.
  board.mem.set8(kObj + 965, 0x18);
  host.enemy_act7_frame(kObj);
  EXPECT_TRUE(host.has("motion 497 75 4"));
  EXPECT_EQ(board.mem.u8(kObj + 965), 0x10);
  EXPECT_EQ(routine(), kScriptedFrame);
  // Lost while walking to it: the walk off to the spawn record's point.
  board.mem.set32(kObj, kSaw), board.mem.set32(kObj + 912, kPrey);
  at(1);
  host.log.clear();
  host.enemy_act7_chainsaw_attack(kObj);
  EXPECT_TRUE(host.has("motion 553 0 4"));
  EXPECT_EQ(routine(), kSawLeave);
  EXPECT_EQ(board.mem.u8(kObj + 964) & 0x80, 0x80) << "looks at the camera";
  // The way out comes from the spawn record linked at +872, x at +4 and z at +12, with the same
  // reach of 8 as the whole guard's attack.
  board.mem.set32(kObj + 872, kSpawn);
  board.mem.setf32(kSpawn + 4, 11), board.mem.setf32(kSpawn + 12, -22);
  host.log.clear();
  host.enemy_act7_frame_b(kObj);
  EXPECT_TRUE(host.has("walk 11 -22 32768 8.000000"));
  EXPECT_FALSE(host.has("to ai"));
  host.arrived = 1;
  host.enemy_act7_frame_b(kObj);
  EXPECT_TRUE(host.has("to ai"));
  // Both frames of the walk list the guard, including the one on which it arrives and goes back to
  // the AI.
  EXPECT_EQ(host.count("depth"), 2);
}

}  // namespace
