// Scripted enemy acts: the scenery guard, the start as a common enemy near
// and far from the camera, the wait for the camera, the walk to a spot with
// its route flag and the hold, the walk beside a person, act 16's bite end,
// the released guard of chapter 2 and the hand-over's set-ups.
#include <gtest/gtest.h>

#include "tests/support/guard_stage.h"

namespace {

using namespace vesk::test::guard;
using vesk::port::gPreyHold;

// Word 0 of kObj is the object's current routine; this is the value it holds once an act has
// handed over to common behaviour.
constexpr U kMain = 0x77410;

// Thrown by task_exit, so that nothing after the exit in the routine under test runs; runs()
// catches it.
struct Gone {};

struct ActHost : GuardHost {
  using GuardHost::GuardHost;
  // Counted apart from the log, so that tests comparing the whole log need not list the hits.
  I hitCalls = 0;
  I enemy_scripted_hit(U) override { return ++hitCalls, 0; }
  void walk_to_attack_position(U, F d) override { log.push_back("attack position " + std::to_string(d)); }
  void task_exit() override {
    log.push_back("exit");
    throw Gone{};
  }
};

// acts works on the same board as the stage's own host, so the act routines read what a test
// writes, even at an address taken from host.
struct Acts : ::testing::Test, Stage {
  ActHost acts{board};
  void SetUp() override {
    // Word 872 leads to the spawn record, whose 11 and -22 come back as the destination in the
    // "walk 11 -22" log lines.
    board.mem.set32(kObj + 872, kSpawn);
    board.mem.setf32(kSpawn + 4, 11), board.mem.setf32(kSpawn + 12, -22);
    // Two of each: one decrement gives 1, while a missing or a doubled one shows as 2 or 0.
    board.mem.set16(A::kEnemyCount, 2), board.mem.set16(A::kLiveEnemies, 2);
    // Set-up 1's motion rows are 110 + r; the body types below share type 0's sets.
    const U rows1 = vesk::test::ai::kRows + 0x40;
    board.mem.set32(vesk::test::ai::kRows - 0x0C, rows1);
    for (U r = 0; r < 5; ++r) board.mem.set32(rows1 + 8 * r, 110 + r);
    for (U t : {7u, 29u, 30u, 63u, 73u}) board.mem.set32(0xC6B60 + 4 * t, board.mem.u32(0xC6B60));
  }
  // The hand-over itself (the stage's host only records it).
  void handOver() { acts.vesk::port::Game<A>::enemy_scripted_to_ai(kObj); }
  // False means the routine left through task_exit, true that it returned. The pointer names a
  // Game<A> member, but virtual calls inside it still reach ActHost's overrides.
  bool runs(void (vesk::port::Game<A>::*routine)(U)) {
    try {
      (acts.*routine)(kObj);
    } catch (const Gone&) {
      return false;
    }
    return true;
  }
};

TEST_F(Acts, SceneryIsNeverListedAndLeavesOnASceneChange) {
  board.mem.set8(A::kEventIndex, 3);
  // Word 748 holds the event index the object belongs to. It stays while this equals kEventIndex;
  // 4 against 3 further down makes it leave and give back its attack place and both counts.
  board.mem.set32(kObj + 748, 3);
  board.mem.set8(kObj + 743, 5), board.mem.set8(A::kAttackPlaces + 100, 1);
  for (I f = 0; f < 4; ++f) ASSERT_TRUE(runs(&vesk::port::Game<A>::enemy_act1_scenery));
  EXPECT_EQ(acts.count("draw"), 4);
  EXPECT_EQ(acts.count("depth"), 0);
  EXPECT_EQ(acts.hitCalls, 0);
  board.mem.set8(A::kEventIndex, 4);
  EXPECT_FALSE(runs(&vesk::port::Game<A>::enemy_act1_scenery));
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 1);
  EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 1);
  EXPECT_EQ(board.mem.u8(A::kAttackPlaces + 100), 0);
  EXPECT_TRUE(acts.has("free parts"));
}

TEST_F(Acts, ApproachThenRunAfterThePrey) {
  board.mem.set32(kObj, 0x55F40);
  acts.enemy_act2_approach_target(kObj);
  EXPECT_TRUE(acts.has("walk 11 -22 32768 8.000000"));
  EXPECT_EQ(board.mem.u32(kObj), 0x55F40u);
  // The host fakes the arrival. The same call then changes the routine word and still does its
  // depth step, which makes two.
  acts.arrived = 1;
  acts.enemy_act2_approach_target(kObj);
  EXPECT_EQ(board.mem.u32(kObj), 0x53EA0u);
  EXPECT_EQ(acts.count("depth"), 2);
}

TEST_F(Acts, StartAsACommonEnemyNearAndFar) {
  // With the camera at x 0 and z 0, z is the distance: 9 is inside the limit of 10 and starts no
  // walk, 11 is outside and does.
  for (float z : {9.0f, 11.0f}) {
    acts.log.clear();
    board.mem.setf32(A::kCameraPosition, 0), board.mem.setf32(A::kCameraPosition + 8, 0);
    board.mem.setf32(kObj + 32, 0), board.mem.setf32(kObj + 40, z);
    acts.enemy_act3_start_variant1(kObj);
    EXPECT_EQ(acts.has("attack position 0.500000"), z >= 10.0f) << z;
    EXPECT_EQ(board.mem.u32(kObj), kMain);
    EXPECT_EQ(board.mem.s16(kObj + 92), 1);
    EXPECT_EQ(board.mem.s16(kObj + 96), 1);
    EXPECT_EQ(board.mem.s16(kObj + 100), 1);
    EXPECT_EQ(acts.log[acts.log.size() - 2].substr(0, 6), "motion");
    EXPECT_EQ(acts.log.back(), "target");
    EXPECT_EQ(acts.hitCalls, 0);
  }
}

TEST_F(Acts, WaitForTheCamera) {
  board.mem.set32(kObj, 0x55DE0);
  board.mem.set32(A::kCameraMode, 1);
  for (I f = 0; f < 3; ++f) acts.enemy_act5_wait_stop(kObj);
  EXPECT_EQ(acts.count("draw"), 3);
  EXPECT_EQ(acts.hitCalls, 0) << "untouchable";
  EXPECT_EQ(acts.count("depth"), 0);
  board.mem.set32(A::kCameraMode, 2);
  acts.log.clear();
  acts.enemy_act5_wait_stop(kObj);
  EXPECT_EQ(board.mem.u32(kObj), kMain);
  EXPECT_EQ(board.mem.s32(kObj + 816), 1);
  // 102 is row 2 of set-up 0 (100 + 2). It reaches halfword 208 without a "motion" entry in the
  // log, unlike a blended change.
  EXPECT_EQ(board.mem.s16(kObj + 208), 102) << "set at once";
  EXPECT_EQ(acts.log, (std::vector<std::string>{"draw", "target"})) << "no blend";
}

TEST_F(Acts, WalkToASpotAndItsRouteFlag) {
  board.mem.set32(kObj, 0x55EC0);
  acts.arrived = 1;
  // While this global hook answers true, an arrived walker stays in its routine. It must go back
  // to null, or it would still be in force for later tests.
  gPreyHold = [](std::uint32_t) { return true; };
  acts.enemy_act12_walk_to_spot(kObj);
  gPreyHold = nullptr;
  EXPECT_EQ(board.mem.u32(kObj), 0x55EC0u) << "held: no spot motion";
  EXPECT_TRUE(acts.has("walk 11 -22 256 1.000000"));
  acts.enemy_act12_walk_to_spot(kObj);
  EXPECT_EQ(board.mem.u32(kObj), 0x55E50u);
  EXPECT_TRUE(acts.has("motion 534 16 4"));
  // The spot motion: shots mark parts but no scripted hit; the flag at its end.
  const I hits = acts.hitCalls;
  // Frames 0 to 39 with the end bit clear: turning on frames 31 to 39 makes the nine turns.
  for (I f = 0; f < 40; ++f) {
    board.mem.set16(kObj + 244, static_cast<std::uint16_t>(f));
    acts.enemy_act12_frame(kObj);
    EXPECT_EQ(board.mem.u8(A::kRouteFlag), 0);
  }
  EXPECT_EQ(acts.hitCalls, hits);
  EXPECT_EQ(acts.count("turn"), 9) << "from frame 31";
  // Bit 0x10 of byte 965 marks the motion's end. The frame number is still 39, so the bit alone
  // raises the flag and moves the object on.
  board.mem.set8(kObj + 965, 0x10);
  acts.enemy_act12_frame(kObj);
  EXPECT_EQ(board.mem.u8(A::kRouteFlag), 1);
  EXPECT_EQ(board.mem.u32(kObj), 0x53910u);
  EXPECT_TRUE(acts.has("motion 497 72 16"));
}

TEST_F(Acts, WalkBesideAPersonWhileTheSceneStays) {
  board.mem.set32(kObj + 912, kPrey);
  board.mem.set8(A::kEventIndex, 2);
  board.mem.set32(kObj + 748, 2);
  board.mem.set32(kObj + 88, 0);  // killed: the frame goes on
  ASSERT_TRUE(runs(&vesk::port::Game<A>::ZombieWalk2Hesk));
  EXPECT_TRUE(acts.has("walk 30 -40 384 8.000000"));
  EXPECT_TRUE(acts.has("depth"));
  board.mem.set8(A::kEventIndex, 5);
  EXPECT_FALSE(runs(&vesk::port::Game<A>::ZombieWalk2Hesk));
}

TEST_F(Acts, ActSixteensBiteEnds) {
  for (I type : {63, 7}) {
    acts.log.clear();
    board.mem.set32(kObj, 0x541A0);
    board.mem.set16(kObj + 204, static_cast<std::uint16_t>(type));
    board.mem.set32(kObj + 912, kPrey);
    board.mem.set32(kPrey + 88, 1);
    // Word 824 is the bite frame, halfword 244 the current one. At 20 against 20 the prey gets bit
    // 28 in word 88; at 21 the routine waits for the end bit.
    board.mem.set32(kObj + 824, 20);
    board.mem.set16(kObj + 244, 20);
    board.mem.set8(kObj + 965, 0);
    acts.enemy_act16_frame(kObj);
    EXPECT_NE(board.mem.u32(kPrey + 88) & 1u << 28, 0u) << "marked at the bite frame";
    board.mem.set32(kPrey + 88, 0);
    board.mem.set16(kObj + 244, 21);
    acts.enemy_act16_frame(kObj);
    EXPECT_EQ(board.mem.u32(kObj), 0x541A0u) << "past the bite frame: to the motion's end";
    // 0x18 is the end bit 0x10 together with 0x08; the change of motion clears 0x08 and keeps
    // 0x10.
    board.mem.set8(kObj + 965, 0x18);
    acts.enemy_act16_frame(kObj);
    EXPECT_EQ(board.mem.u32(kObj), 0x56120u);
    EXPECT_TRUE(acts.has(type == 63 ? "motion 584 50 8" : "motion 497 75 4")) << type;
    EXPECT_EQ(board.mem.u8(kObj + 965), 0x10);
  }
  // After the bite: the hand-over waits for stage flag 0x51E981 and a player.
  board.mem.set16(kObj + 246, 1);
  // State 5 is a seat in play. That alone does not release the guard: the first call below changes
  // nothing until the flag is set as well.
  board.mem.set32(host.player_rec(0), 5);
  acts.enemy_act16_frame_b(kObj);
  EXPECT_EQ(board.mem.u32(kObj), 0x56120u);
  EXPECT_FALSE(acts.has("to ai"));
  board.mem.set8(A::kItemFlags + 0x41, 1);
  acts.enemy_act16_frame_b(kObj);
  EXPECT_TRUE(acts.has("to ai"));
}

TEST_F(Acts, TheReleasedGuardOfChapterTwo) {
  board.mem.set8(A::kChapter, 2);
  for (I f = 0; f < 3; ++f) ASSERT_TRUE(runs(&vesk::port::Game<A>::enemy_frame_end_ch3_ev0));
  EXPECT_EQ(acts.count("draw"), 3);
  EXPECT_EQ(acts.count("depth"), 0);
  board.mem.set8(A::kItemFlags + 0x32, 1);
  EXPECT_FALSE(runs(&vesk::port::Game<A>::enemy_frame_end_ch3_ev0));
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 2) << "uncounted by the release already";
}

TEST_F(Acts, HandOverSetUps) {
  struct Case {
    const char* name;
    I type, act;
    bool slotBit, opening;
    U lost;
    I setup, step, style;
    U motion;
  };
  // Motion rows: set-up 0 100 + r, set-up 1 110 + r; type 30's lost joint 3
  // walks with 524.
  const Case cases[] = {
      {"plain", 7, 9, false, false, 0, 0, 1, 0, 101},
      {"slot bit", 7, 9, true, false, 0, 1, 1, 0, 111},
      {"type 29", 29, 9, false, false, 0, 1, 1, 0, 111},
      {"act 10 in the opening", 7, 10, true, true, 0, 1, 2, 1, 112},
      {"act 10 elsewhere", 7, 10, true, false, 0, 1, 1, 0, 111},
      {"type 63", 63, 9, false, false, 0, 1, 2, 1, 112},
      {"type 73", 73, 9, false, false, 0, 0, 2, 1, 102},
      {"type 30 with its arms", 30, 9, false, false, 4, 1, 2, 1, 112},
      {"type 30 without joint 3", 30, 9, false, false, 2, 1, 2, 1, 524},
  };
  for (const Case& c : cases) {
    board.mem.set16(kObj + 204, static_cast<std::uint16_t>(c.type));
    // Halfword 100 goes in as the act, 9 or 10, and comes out as the set-up, 0 or 1, so each case
    // must write it afresh.
    board.mem.set16(kObj + 100, static_cast<std::uint16_t>(c.act));
    board.mem.set8(A::kSlotRecords + 40, c.slotBit ? 1 : 0);
    board.mem.set8(A::kArea, c.opening ? 0 : 1);
    board.mem.set8(kObj + 740, static_cast<std::uint8_t>(c.lost));
    board.mem.set32(kObj + 816, 0);
    // A motion left by the case before would count as already playing: "slot bit" and "type 29"
    // both choose 111, and the second would log no motion.
    board.mem.set16(kObj + 208, 0);
    acts.log.clear();
    handOver();
    EXPECT_EQ(board.mem.u32(kObj), kMain) << c.name;
    EXPECT_EQ(board.mem.s16(kObj + 100), c.setup) << c.name;
    EXPECT_EQ(board.mem.s16(kObj + 96), c.step) << c.name;
    EXPECT_EQ(board.mem.s32(kObj + 816), c.style) << c.name;
    EXPECT_EQ(board.mem.s16(kObj + 92), 1) << c.name;
    EXPECT_TRUE(acts.has("motion " + std::to_string(c.motion) + " 0 8")) << c.name;
    EXPECT_EQ(acts.log.back(), "target") << c.name;
  }
  // The chosen motion already playing is not restarted.
  acts.log.clear();
  handOver();
  EXPECT_EQ(acts.log, (std::vector<std::string>{"target"}));
}

}  // namespace
