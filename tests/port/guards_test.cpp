// Guard zombies: the act table of the entry, the prey link both ways, the
// run after the prey with the typing mode's hold, the bite with its frame,
// marks, lost arms and end, the scripted frame's hand-over, chapter 2's
// first scene and the opening's guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/guard_stage.h"

namespace {

using vesk::port::gPreyHold;
using vesk::test::TestHost;

using namespace vesk::test::guard;

// Stage brings the board, the host and the helpers in as members, and the framework builds a new
// fixture for each test, so no memory carries over between them.
struct Guards : ::testing::Test, Stage {};

// Sends one guard through the entry once per act and compares the routine, motion, prey link,
// counts and place it is left with.
TEST_F(Guards, TheActTable) {
  struct Case {
    I act;
    U routine;
    std::string motion;  // "set N" at once, "motion N F B" blended, "" none
    // Whether kPrey is expected at +912. Act 20 is marked false but still gets a person, kPrey2,
    // from its own search.
    bool linked;
  };
  const Case cases[] = {
      {1, 0x55FA0, "set 77", false},           {2, 0x55F40, "set 644", true},
      {3, 0x55CF0, "set 2108", false},         {4, 0x560E0, "", false},
      {5, 0x55DE0, "set 2112", false},         {6, 0x543B0, "set 648", true},
      {7, 0x54720, "motion 552 60 1", true},   {8, 0x56250, "set 2104", true},
      {9, 0x53EA0, "set 644", true},           {10, 0x53EA0, "set 336", true},
      {11, 0x53EA0, "set 644", true},          {12, 0x55EC0, "set 535", true},
      {13, 0x54090, "set 644", true},          {14, 0x54960, "set 584", true},
      {15, 0x54D60, "set 597", true},          {16, 0x54290, "set 644", true},
      {17, 0x54B40, "motion 597 110 2", true}, {18, 0x54B40, "motion 597 0 30", true},
      {19, 0x77410, "motion 102 0 8", false},  {20, 0x56020, "set 644", false},
      {21, 0x77410, "motion 101 0 8", false},
  };
  // Two people of body type 2 stand in slots 5 and 9; act 20 is expected to take the one in slot
  // 5.
  board.mem.set32(A::kBodySlots + 4 * 5, kPrey2), board.mem.set16(kPrey2 + 204, 2);
  board.mem.set32(A::kBodySlots + 4 * 9, kPrey), board.mem.set16(kPrey + 204, 2);
  // Act 1 notes this index at +748, where it is checked below as 6.
  board.mem.set8(A::kEventIndex, 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.act);
    // The same guard serves all cases, so what the entry writes is reset first; otherwise a value
    // left by the act before could pass for this one's. The motion at +208 must be 0 for act 4,
    // which sets none.
    board.mem.set32(kObj + 912, 0);
    board.mem.set32(kObj + 96, 0), board.mem.set32(kObj + 964, 0), board.mem.set16(kObj + 108, 0x02);
    board.mem.set16(kObj + 208, 0);
    board.mem.set16(kObj + 112, 77);
    // 0xFF reads as -1, no place held. With record 2 freed as well (2 * 20 = 40), each act is
    // given place 2 again.
    board.mem.set8(kObj + 743, 0xFF);
    board.mem.set8(A::kAttackPlaces + 40, 0);
    board.mem.set16(A::kEnemyCount, 0), board.mem.set16(A::kLiveEnemies, 0);
    act(c.act);
    // Cleared after act(), so that the front of the log is the entry's own first step.
    host.log.clear();
    host.enemy_guard(kObj);
    EXPECT_EQ(routine(), c.routine);
    EXPECT_EQ(host.log.front(), "body 0 518");
    // Some acts log "target" after their motion, so the motion is then one entry further back.
    const std::string last = host.log.back() == "target" ? host.log[host.log.size() - 2] : host.log.back();
    // A motion set at once is checked by its number at +208, so 77 there matches "set 77". A
    // blended one is compared with the log, which also holds its start frame and blend length.
    if (c.motion.starts_with("set "))
      EXPECT_EQ("set " + std::to_string(board.mem.s16(kObj + 208)), c.motion);
    else if (!c.motion.empty())
      EXPECT_EQ(last, c.motion);
    else
      EXPECT_EQ(board.mem.s16(kObj + 208), 0);
    EXPECT_EQ(board.mem.u32(kObj + 912), c.linked ? kPrey : c.act == 20 ? kPrey2 : 0u);
    EXPECT_EQ(board.mem.s16(A::kEnemyCount), 1);
    EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 1);
    EXPECT_EQ(board.mem.s8(kObj + 743), 2);
  }
  // The set-up words of single acts.
  const auto fresh = [&](I a, I type = 0) {
    // Clears only the words that the checks below read. The enemy counts simply run on, as none of
    // these checks looks at them.
    board.mem.set32(kObj + 964, 0), board.mem.set16(kObj + 108, 0x02), board.mem.set32(kObj + 80, 0);
    board.mem.set8(A::kSlotRecords + 40, 0);
    act(a, type);
    host.log.clear();
    host.enemy_guard(kObj);
  };
  fresh(1);
  EXPECT_EQ(board.mem.s32(kObj + 748), 6);
  fresh(3);
  EXPECT_EQ(board.mem.s32(kObj + 80), 180);
  EXPECT_EQ(board.mem.u8(A::kSlotRecords + 40), 1);
  fresh(6);
  EXPECT_EQ(board.mem.u8(kObj + 965) & 1, 1);
  fresh(8);
  EXPECT_EQ(board.mem.u16(kObj + 108), 3);
  fresh(10);
  EXPECT_EQ(board.mem.f32(kObj + 840), 0.3f);
  fresh(12);
  EXPECT_EQ(board.mem.u8(kObj + 965) & 2, 2);
  // Act 15 creates the lift as a child task and hangs both guard and prey on it through +24. Bit
  // 0x40 marks the rider, and the scripted frame later reads it to delay the hand-over.
  fresh(15);
  EXPECT_TRUE(host.has("child " + std::to_string(0x53810)));
  EXPECT_EQ(board.mem.f32(kLift + 36), -280.0f);
  EXPECT_EQ(board.mem.u32(kObj + 24), kLift);
  EXPECT_EQ(board.mem.u32(kPrey + 24), kLift);
  EXPECT_EQ(board.mem.u8(kObj + 964) & 0x40, 0x40);
  // Act 19 has no scripted routine: its routine word is the common AI's from the start, so the
  // entry itself has to fill in the state words checked here.
  fresh(19);
  EXPECT_EQ(board.mem.s16(kObj + 92), 1);
  EXPECT_EQ(board.mem.s16(kObj + 96), 2);
  EXPECT_EQ(board.mem.s16(kObj + 100), 0);
  EXPECT_EQ(board.mem.s32(kObj + 816), 1);
  EXPECT_EQ(board.mem.u16(kObj + 108), 0);
  // The body type can override an act's motion: act 2 gives 644 in the table, but 649 for type 73
  // and 559 for type 3.
  fresh(2, 73);
  EXPECT_EQ(board.mem.s16(kObj + 208), 649);
  fresh(2, 3);
  EXPECT_EQ(board.mem.s16(kObj + 208), 559);
  // An act number beyond the table's 21 still gets its state words, here with body type 29.
  fresh(40, 29);
  EXPECT_EQ(board.mem.s16(kObj + 100), 1);
  EXPECT_EQ(board.mem.s16(kObj + 96), 1);
}

// Checks that guard and prey point at each other through +912, for both entries, and that an entry
// which finds no prey takes back its counts and place before it halts.
TEST_F(Guards, ThePreyLinkAndItsAbsence) {
  // The 0x550A0 guard's prey index is 0: the humans list's first entry.
  act(9);
  host.enemy_guard(kObj);
  EXPECT_EQ(board.mem.u32(kObj + 912), kPrey);
  EXPECT_EQ(board.mem.u32(kPrey + 912), kObj);
  // From spawn parameters: the index of its record.
  board.mem.set32(kObj + 860, kSpawn);
  // The spawn record holds the act in byte 1 and the prey's index in the 16-bit word at +2. Act 13
  // with index 1 therefore leads to routine 0x54090 and kPrey2.
  board.mem.set8(kSpawn, 0), board.mem.set8(kSpawn + 1, 13), board.mem.set16(kSpawn + 2, 1);
  host.enemy_guard_b(kObj);
  EXPECT_EQ(board.mem.u32(kObj + 872), kSpawn);
  EXPECT_EQ(board.mem.u32(kObj + 912), kPrey2);
  EXPECT_EQ(board.mem.u32(kPrey2 + 912), kObj);
  EXPECT_EQ(routine(), 0x54090u);
  // No prey: what the entry did is undone, then the text and the halt.
  for (U index : {5u, 200u}) {
    // Starting from 4, a count that was not taken back would show as 5, and one taken back twice
    // as 3.
    board.mem.set16(A::kEnemyCount, 4), board.mem.set16(A::kLiveEnemies, 4);
    // With the places cleared, a place the entry took and did not return would still read 1 at
    // record 2.
    for (U k = 0; k < 16; ++k) board.mem.set8(A::kAttackPlaces + 20 * k, 0);
    // Neither index 5 nor index 200 leads to a prey on this stage.
    board.mem.set16(kSpawn + 2, static_cast<std::uint16_t>(index));
    host.log.clear();
    host.printed.clear();
    EXPECT_THROW(host.enemy_guard_b(kObj), TestHost::Halt) << index;
    EXPECT_EQ(board.mem.s16(A::kEnemyCount), 4);
    EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 4);
    EXPECT_EQ(board.mem.u8(A::kAttackPlaces + 40), 0);
    EXPECT_EQ(board.mem.s8(kObj + 743), -1);
    EXPECT_TRUE(host.has("free parts"));
    EXPECT_EQ(host.printed, (std::vector<std::pair<U, I>>{{0x55040, 0}}));
  }
  // Act 20 without a person of body type 2.
  act(20);
  EXPECT_THROW(host.enemy_guard(kObj), TestHost::Halt);
}

// Follows one guard through walking, arriving while held, losing its prey while held, and biting
// once the hold is gone.
TEST_F(Guards, RunAfterThePreyAndTheHold) {
  board.mem.set32(kObj, kRunAfter);
  // +100 holds the act number.
  board.mem.set16(kObj + 100, 9);
  board.mem.set32(kObj + 912, kPrey);
  host.ENGuardZombieRunAfterResearcher(kObj);
  EXPECT_EQ(routine(), kRunAfter);
  EXPECT_TRUE(host.has("walk 30 -40 32768 8.000000"));
  EXPECT_TRUE(host.has("move 0.000000"));
  EXPECT_TRUE(host.has("depth"));
  // Arrived but held by the typing mode: the walk goes on, no bite.
  host.arrived = 1;
  // The hook is global, so it has to be back at nullptr before the test ends, or guards in later
  // tests of this process would be held too.
  gPreyHold = [](std::uint32_t obj) { return obj == kObj; };
  host.log.clear();
  host.ENGuardZombieRunAfterResearcher(kObj);
  EXPECT_EQ(routine(), kRunAfter);
  EXPECT_TRUE(host.has("move 0.000000"));
  // The prey check still runs while held.
  board.mem.set32(kPrey + 88, 0);
  host.ENGuardZombieRunAfterResearcher(kObj);
  gPreyHold = nullptr;
  EXPECT_EQ(routine(), kScriptedFrame);
  EXPECT_EQ(board.mem.u32(kObj + 912), 0u);
  EXPECT_TRUE(host.has("motion 497 60 8"));
  // Not held: the bite with the arm that is left.
  board.mem.set32(kPrey + 88, 1);
  board.mem.set32(kObj, kRunAfter), board.mem.set32(kObj + 912, kPrey);
  // With bit 2 of the lost arms set, the bite is motion 608, whose bite frame 50 goes to +824.
  board.mem.set8(kObj + 740, 2);
  host.log.clear();
  host.ENGuardZombieRunAfterResearcher(kObj);
  EXPECT_EQ(routine(), kBite);
  EXPECT_TRUE(host.has("motion 608 42 4"));
  EXPECT_EQ(board.mem.s32(kObj + 824), 50);
  // The third routine: its own bite for body type 63, its own routines.
  board.mem.set32(kObj, 0x54290), board.mem.set16(kObj + 204, 63);
  host.log.clear();
  host.ENGuardZombieRunAfterResearcher_St3_00(kObj);
  EXPECT_EQ(routine(), 0x541A0u);
  EXPECT_TRUE(host.has("motion 586 0 8"));
  EXPECT_TRUE(host.has("walk 30 -40 32768 16.000000"));
}

// In PC mode a guard without prey keeps its routine while it is in view, and leaves through the
// usual give-back once the view test turns negative.
TEST_F(Guards, WithoutPreyInPcModeItWaitsThenLeavesOutOfView) {
  // The view test's answer is a field, so the test decides when the guard is out of view. The exit
  // throws an int, which shows that the task really ended.
  struct ViewHost : GuardHost {
    using GuardHost::GuardHost;
    F view = 1;
    F pc_view_test(F, F, F, F) override { return view; }
    void pc_debug_print() override {}
    void task_exit() override { throw 1; }
  };
  ViewHost pc{board};
  pc.pcMode = 1;
  board.mem.set32(kObj, kRunAfter);
  board.mem.set16(A::kEnemyCount, 2), board.mem.set16(A::kLiveEnemies, 2);
  // Place 3 is the record at 3 * 20 = 60, which must read 0 after the guard has left.
  board.mem.set8(kObj + 743, 3), board.mem.set8(A::kAttackPlaces + 60, 1);
  pc.ENGuardZombieRunAfterResearcher(kObj);
  EXPECT_EQ(board.mem.u32(kObj), kRunAfter) << "no prey to lose";
  EXPECT_FALSE(pc.has("motion 497 60 8"));
  EXPECT_EQ(pc.count("draw"), 2) << "its own frame and the wait's";
  pc.view = -1;
  EXPECT_THROW(pc.ENGuardZombieRunAfterResearcher(kObj), int);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 1);
  EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 1);
  EXPECT_EQ(board.mem.u8(A::kAttackPlaces + 60), 0);
  EXPECT_TRUE(pc.has("free parts"));
  // Without either mode the guard without prey loses it at once.
  board.mem.set32(kObj, kRunAfter);
  host.ENGuardZombieRunAfterResearcher(kObj);
  EXPECT_EQ(board.mem.u32(kObj), kScriptedFrame);
}

// Starts in the middle of an attack: motion 612 is playing on a living prey, with its bite frame
// 40 at +824.
struct Bite : Guards {
  void SetUp() override {
    Guards::SetUp();
    board.mem.set32(kObj, kBite);
    board.mem.set32(kObj + 912, kPrey);
    board.mem.set16(kObj + 208, 612);
    board.mem.set32(kObj + 824, 40);
  }
  // Runs the bite routine once at the given frame. Nothing advances the motion here, so a test has
  // to step through the frames itself.
  void at(I frame) {
    board.mem.set16(kObj + 244, static_cast<std::uint16_t>(frame));
    host.ENGuardZombieBiteAgent(kObj);
  }
  I marks = 0;
  // The mark is bit 28 of the prey's status word. It is cleared after counting, so that a mark on
  // a later frame is counted as a new one.
  void countMark() {
    if ((board.mem.u32(kPrey + 88) & 1u << 28) != 0) ++marks;
    board.mem.set32(kPrey + 88, board.mem.u32(kPrey + 88) & ~(1u << 28));
  }
};

// Each play steps through frames 30 to 59 and so passes frame 40 once; three plays give three
// marks, and the routine stays the same throughout.
TEST_F(Bite, MarksThePreyOnEveryPlayAtTheBiteFrame) {
  for (I play = 0; play < 3; ++play)
    for (I f = 30; f < 60; ++f) at(f), countMark();
  EXPECT_EQ(marks, 3);
  EXPECT_EQ(routine(), kBite);
}

// The prey dies after frame 30, ahead of bite frame 40, so the very next frame gives up the bite.
TEST_F(Bite, APreyLostBeforeTheBiteFrameIsLetGoAtOnce) {
  at(30);
  board.mem.set32(kPrey + 88, 0);  // shot dead
  host.log.clear();
  at(31);
  EXPECT_EQ(routine(), kScriptedFrame);
  EXPECT_TRUE(host.has("motion 497 75 4"));
  EXPECT_EQ(board.mem.u16(kObj + 108) & 1, 1);
}

// Once frame 40 has passed, a dead prey no longer breaks off the bite; only the motion's end does.
TEST_F(Bite, APreyLostAfterTheBiteFrameKeepsTheBiteToItsEnd) {
  at(40);
  board.mem.set32(kPrey + 88, 0);
  for (I f = 41; f < 60; ++f) {
    at(f);
    EXPECT_EQ(routine(), kBite) << f;
  }
  // 0x10 is the motion's end bit, which frame 60 alone would not supply. The 0x08 beside it must
  // be cleared by the ending, which leaves 0x10.
  board.mem.set8(kObj + 965, 0x18);
  host.log.clear();
  at(60);
  EXPECT_EQ(routine(), kScriptedFrame);
  EXPECT_TRUE(host.has("motion 497 75 4"));
  EXPECT_EQ(board.mem.u8(kObj + 965), 0x10) << "root movement again";
  // Body type 63 ends with 584.
  board.mem.set32(kObj, kBite), board.mem.set16(kObj + 204, 63);
  host.log.clear();
  at(60);
  EXPECT_TRUE(host.has("motion 584 50 8"));
}

// Losing an arm in mid-bite changes to the motion for the other arm, and the bite frame changes
// with it: with bit 2 lost, 612 becomes 608 and its frame 50.
TEST_F(Bite, ALostArmChangesTheBite) {
  const struct {
    // Bits 2 and 4 stand for one arm each. With both set, 6, there is no arm to change to and the
    // motion stays.
    U lost;
    I from, to, frame;
  } cases[] = {{2, 612, 608, 50}, {2, 603, 602, 33}, {4, 608, 612, 40}, {4, 602, 603, 44}, {6, 612, 612, 40}};
  for (const auto& c : cases) {
    board.mem.set8(kObj + 740, static_cast<std::uint8_t>(c.lost));
    board.mem.set16(kObj + 208, static_cast<std::uint16_t>(c.from));
    // 1 is none of the expected frames, so the check fails if the bite frame is not rewritten.
    board.mem.set32(kObj + 824, 1);
    host.log.clear();
    at(20);
    EXPECT_EQ(board.mem.s16(kObj + 208), c.to) << c.lost << " " << c.from;
    // Without a change no new motion is started, so there is nothing in the log to look for.
    if (c.from == c.to) continue;
    EXPECT_TRUE(host.has("motion " + std::to_string(c.to) + " 30 12"));
    EXPECT_EQ(board.mem.s32(kObj + 824), c.frame);
  }
}

// The identity matrix leaves the point unrotated, so (1, 2, 3) from +376 comes out as (4, 2, 3),
// moved along x only.
TEST_F(Bite, TheOpeningsImpactAtTheBodyPoint) {
  vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1);
  board.mem.set16(kObj + 100, 8);
  board.mem.setf32(kObj + 376, 1), board.mem.setf32(kObj + 380, 2), board.mem.setf32(kObj + 384, 3);
  at(40);
  EXPECT_TRUE(host.has("impact 4.000000 2.000000 3.000000"));
  board.mem.set16(kObj + 100, 9);
  host.log.clear();
  at(40);
  EXPECT_EQ(host.count("impact 4.000000 2.000000 3.000000"), 0) << "the opening's act 8 only";
  // Its end looks at the camera.
  board.mem.set16(kObj + 100, 8);
  // Frame 39 is one short of the bite frame, so the lost prey ends the bite at once, with act 8's
  // own motion and bit 0x80 set.
  board.mem.set32(kPrey + 88, 0);
  host.log.clear();
  at(39);
  EXPECT_TRUE(host.has("motion 475 50 8"));
  EXPECT_EQ(board.mem.u8(kObj + 964) & 0x80, 0x80);
}

// Puts the guard into the scripted frame, ready to be handed over as far as its motion goes, so
// that each test can vary one other condition.
struct Frame : Guards {
  void SetUp() override {
    Guards::SetUp();
    board.mem.set32(kObj, kScriptedFrame);
    board.mem.set16(kObj + 246, 1);  // the motion has played once
  }
  // Sets the state words of both players. Only 5 counts as in play, and one such player is enough.
  void play(I s0, I s1) {
    board.mem.set32(host.player_rec(0), static_cast<U>(s0));
    board.mem.set32(host.player_rec(1), static_cast<U>(s1));
  }
};

TEST_F(Frame, HandOverOnlyWithAPlayerInPlay) {
  play(1, 4);
  for (I f = 0; f < 5; ++f) host.enguard_scripted_frame(kObj);
  EXPECT_EQ(host.count("to ai"), 0);
  EXPECT_EQ(host.count("draw"), 5);
  EXPECT_EQ(host.count("turn"), 5);
  play(1, 5);
  // Act 12's entry sets this bit; the hand-over must not leave it to the common AI.
  board.mem.set8(kObj + 965, 0x02);
  host.enguard_scripted_frame(kObj);
  EXPECT_EQ(host.count("to ai"), 1);
  EXPECT_EQ(board.mem.u8(kObj + 965), 0);
  // Too early: neither past frame 85 nor a play done.
  board.mem.set16(kObj + 246, 0), board.mem.set16(kObj + 244, 85);
  host.log.clear();
  host.enguard_scripted_frame(kObj);
  EXPECT_EQ(host.count("to ai"), 0);
  board.mem.set16(kObj + 244, 86);
  host.enguard_scripted_frame(kObj);
  EXPECT_EQ(host.count("to ai"), 1);
}

// The guard takes over the lift's height in each frame, and is handed over only when that is below
// -338: exactly -338 still rides, -338.1 is let go.
TEST_F(Frame, ARidingGuardHandsOverBelowTheLift) {
  play(5, 1);
  board.mem.set8(kObj + 964, 0x40);
  board.mem.set32(kObj + 24, kLift);
  for (float y : {-280.0f, -338.0f}) {
    board.mem.setf32(kLift + 36, y);
    host.enguard_scripted_frame(kObj);
    EXPECT_EQ(host.count("to ai"), 0) << y;
    EXPECT_EQ(board.mem.f32(kObj + 36), y);
  }
  board.mem.setf32(kLift + 36, -338.1f);
  host.enguard_scripted_frame(kObj);
  EXPECT_EQ(host.count("to ai"), 1);
}

// Here a player in play is not enough: the guard waits for flag 0x98 and stays out of the depth
// list until then. Flag 0x31 releases it instead of handing it over.
TEST_F(Frame, ChapterTwosFirstScene) {
  play(5, 5);
  board.mem.set8(A::kChapter, 2), board.mem.set8(A::kArea, 0);
  for (I f = 0; f < 3; ++f) host.enguard_scripted_frame(kObj);
  EXPECT_EQ(host.count("to ai"), 0);
  EXPECT_EQ(host.count("depth"), 0) << "out of the shots until the fight";
  flag(0x98, 1);
  host.enguard_scripted_frame(kObj);
  EXPECT_EQ(host.count("to ai"), 1);
  EXPECT_EQ(host.count("depth"), 1);
  // The release: uncounted, the place freed, the scene's end routine.
  board.mem.set16(A::kEnemyCount, 3), board.mem.set16(A::kLiveEnemies, 2);
  board.mem.set8(kObj + 743, 4), board.mem.set8(A::kAttackPlaces + 80, 1);
  // Flag 0x98 is still up from above, so this also shows that the release comes before the
  // hand-over.
  flag(0x31, 1);
  host.log.clear();
  host.enguard_scripted_frame(kObj);
  EXPECT_EQ(routine(), kCh2End);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 2);
  EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 1);
  EXPECT_EQ(board.mem.u8(A::kAttackPlaces + 80), 0);
  EXPECT_EQ(board.mem.s8(kObj + 743), -1);
  EXPECT_EQ(host.count("depth"), 0);
}

// It takes both act 8 and area 0 to stop the turning; in area 1 the same guard turns like the
// others.
TEST_F(Frame, TheOpeningsGuardKeepsItsFacing) {
  play(5, 5);
  board.mem.set16(kObj + 100, 8);
  host.enguard_scripted_frame(kObj);
  EXPECT_EQ(host.count("turn"), 0);
  board.mem.set8(A::kArea, 1);
  host.enguard_scripted_frame(kObj);
  EXPECT_EQ(host.count("turn"), 1);
}

// Takes the opening's guard through its stages in order: drawn only while the picture is grey, a
// cue on the first frame in colour, the walk, then the bite once it has arrived.
TEST_F(Guards, TheOpeningsGuardStandsThenGoes) {
  board.mem.set32(kObj, 0x56250);
  board.mem.set32(kObj + 912, kPrey);
  board.mem.set16(A::kGreyUp, 1);
  host.ENGuardOpeningDummy(kObj);
  EXPECT_EQ(host.log, (std::vector<std::string>{"body draw"}));
  board.mem.set16(A::kGreyUp, 0);
  host.log.clear();
  host.ENGuardOpeningDummy(kObj);
  EXPECT_EQ(host.log.front(), "cue " + std::to_string(0xA01319)) << "the first frame in colour";
  EXPECT_TRUE(host.has("walk 30 -40 32768 6.000000"));
  host.log.clear();
  // The second frame in colour must not repeat the cue.
  host.ENGuardOpeningDummy(kObj);
  EXPECT_FALSE(host.has("cue " + std::to_string(0xA01319)));
  // This flag moves the guard on to its walk routine and sets its position at +40.
  flag(0x8E, 1);
  host.ENGuardOpeningDummy(kObj);
  EXPECT_EQ(routine(), 0x561A0u);
  EXPECT_EQ(board.mem.f32(kObj + 40), -1285.0f);
  // The walk to the prey ends in the bite.
  host.arrived = 1;
  host.log.clear();
  host.opening_dummy_walk(kObj);
  EXPECT_EQ(routine(), kBite);
  EXPECT_TRUE(host.has("motion 2168 0 8"));
  // Bit 0x08 is the one that the bite clears again when it ends.
  EXPECT_EQ(board.mem.u8(kObj + 965) & 0x08, 0x08);
  EXPECT_FALSE(host.has("depth"));
}

// Starts with one enemy already counted, so a correct leave ends at 1 and not at 0.
TEST_F(Guards, LeavingGivesTheCountsAndThePlaceBack) {
  act(9);
  board.mem.set16(A::kEnemyCount, 1), board.mem.set16(A::kLiveEnemies, 1);
  host.enemy_guard(kObj);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 2);
  EXPECT_EQ(board.mem.u8(A::kAttackPlaces + 40), 1);
  struct LeaveHost : GuardHost {
    using GuardHost::GuardHost;
    void task_exit() override { throw 1; }
  };
  // A second host on the same board sees the counts and the place that the first one's entry took.
  LeaveHost leave{board};
  EXPECT_THROW(leave.guard_leave(kObj), int);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 1);
  EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 1);
  EXPECT_EQ(board.mem.u8(A::kAttackPlaces + 40), 0);
}

}  // namespace
