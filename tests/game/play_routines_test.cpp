// The chapter-play routines through the runtime: every routine address of the
// event scripts, the seats, shooting, shot resolution, part hits, the enemy
// frame, the players' hits, the attack queue, the AI, the zombie kinds, the
// attack places, targets and kill scores reaches its member, and a script
// that never waits is reported at the boundary.
#include <gtest/gtest.h>

#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;

struct PlayRoutines : ::testing::Test, vesk::test::RuntimeBoard {
  U task = 0;
  void SetUp() override {
    const U head = rt.task_group_create(0);
    mem.set32(0x512330, head);
    mem.set32(0x5122A8, head);
    task = rt.task_create(0x347A0, 968);
    // The script pointer on a WAIT, so that the loop ends at once.
    mem.set32(0xC6510 + 4 * 2, 0x67A80);
    mem.set32(0x80000, 2);
    mem.set32(0x52092C, 0x80000);
    mem.set32(0x51F284 + 172, 0x5720);  // seat 0's camera drive: one the runner carries itself
    mem.set32(0xC6690, 0x87550);        // draw kind 0: a routine that draws nothing
    mem.set32(0x51F284 + 176, 0x14E90);  // and its scene routine: one that runs nothing
  }
};

TEST_F(PlayRoutines, EveryRoutineReachesItsMember) {
  // Each routine with its first argument word: a task, or seat 0.
  const std::pair<U, bool> routines[] = {
      {0x66A10, true},  {0x66AC0, true}, {0x66AD0, true}, {0x67A80, true}, {0x31500, true},
      {0x31560, true},  {0x315C0, true}, {0x31870, true}, {0x31900, true}, {0x319C0, true},
      {0x27470, false}, {0x2F780, true}, {0x6190, false}, {0x6220, true},  {0x5A80, true},
      {0x32CF0, false}, {0x454E0, true}, {0x68010, true}, {0x684B0, true}, {0x77410, true},
      {0x777F0, true},  {0x778C0, true}, {0x76FC0, true},
      // The players' hits and the frame of a seat in play.
      {0x6410, false},  {0x6520, false}, {0x6960, false}, {0x6640, false}, {0x6290, true},
      {0x6350, false},  {0x50B0, true},
      // The attack queue and the enemy AI.
      {0x64C70, false}, {0x64CD0, true}, {0x77B20, true}, {0x78B70, true}, {0x76AE0, true},
      // The zombie kinds' frame routines (their entries build a body from
      // the ROM's tables, which this board leaves empty).
      {0x92DC0, true},  {0x92E10, true}, {0x92F50, true}, {0x93030, true}, {0x931A0, true},
      {0x93630, true},  {0x937A0, true}, {0x93860, true}, {0x939A0, true}, {0x93A10, true},
      {0x93B40, true},  {0x93CC0, true}, {0x93DB0, true}, {0x93FA0, true}, {0x94290, true},
      {0xA1550, true},  {0xA15C0, true}, {0xA19D0, true}, {0xA1A40, true},
      // Starts and joins, the waiting seat, the mode change, the start
      // prompt and the camera-drive setters.
      {0x273E0, false}, {0x27450, false}, {0x1FA80, false}, {0x6020, true}, {0x5620, true},
      {0x5660, true},   {0x5670, true},   {0xDE70, false},  {0x209A0, false}, {0x5870, true},
      {0x4F80, true},   {0x4FE0, true},   {0x4FF0, true},   {0x94430, true}, {0x61C0, true},
      {0x61F0, true},   {0x4B7D0, true},  {0x4B7F0, true},
      // The continue count-down.
      {0x5260, true},   {0x5230, false},  {0x52C0, true},   {0x5300, true},
  };
  // The start rows' routines: ones that run nothing.
  for (U row = 0xA8700; row < 0xA8700 + 4 * 20; row += 20)
    for (U at : {row + 8, row + 12, row + 16}) mem.set32(at, 0x14E90);
  for (auto [routine, takesTask] : routines) {
    SCOPED_TRACE(testing::Message() << std::hex << routine);
    // Spawn lists are empty; ET1P and ET2P skip their block.
    mem.set32(0x80000, 2);
    mem.set32(0x80004, 0xFFFFFFFF);
    mem.set32(0x52092C, 0x80000);
    const U first = takesTask ? task : 0;
    const U args[8] = {first, 0, task, 0, 0, 0, 0, 0};
    // kind10_remove ends its task.
    if (routine == 0x76FC0) {
      EXPECT_THROW(rt.dispatch(routine, args), vesk::game::Runtime::Unwind);
    } else {
      EXPECT_TRUE(rt.dispatch(routine, args));
    }
  }
  for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
}

TEST_F(PlayRoutines, AttackPlacesTargetsAndScoresReachTheirMembers) {
  // Each with the task as its first argument word (the scoring routines'
  // second is 0 points); the renumbering, its sort, the difficulty and the
  // fight test take none.
  const U routines[] = {0x32320, 0x31E60, 0x31D80, 0x32010, 0x31F00, 0x831D0, 0x32160, 0x32C50,
                        0x2FF90, 0x32390, 0x32970, 0x32440, 0x768F0, 0x2F7B0, 0x2F830, 0x6A6C0,
                        0x2F6C0, 0x274C0, 0x69A80, 0x45480, 0x30490, 0x304C0, 0x304D0, 0x264F0,
                        0x311C0, 0x5C0A0, 0x5BF80};
  for (U routine : routines) {
    SCOPED_TRACE(testing::Message() << std::hex << routine);
    const U args[8] = {task, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(rt.dispatch(routine, args));
  }
  for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
}

TEST_F(PlayRoutines, AScriptThatNeverWaitsIsReported) {
  mem.set32(0xC6510 + 4 * 3, 0x66A10 + 0x10000);  // a routine without a member
  mem.set32(0x80000, 3);
  rt.run(0x66AD0, task);
  EXPECT_EQ(rt.boundStops, 1);
  rt.run(0x66AD0, task);  // the next frame reports it
  const auto& hits = rt.boundary.hits();
  const auto it = hits.find("loop bound: a script, re-dispatch or child list that does not end");
  ASSERT_NE(it, hits.end());
  EXPECT_EQ(it->second.kind, std::string("guard"));
  EXPECT_EQ(it->second.address, 0x80000u);
}

}  // namespace
