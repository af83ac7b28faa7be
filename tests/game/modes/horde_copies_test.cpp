// Horde copies: lanes opened by walking originals, copies parked and owed,
// the escorts, and the copies let out, moved or dropped by `activate`.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "game/modes/horde.h"
#include "tests/support/horde_board.h"

namespace vesk::game {
namespace {

using test::HordeBoard;
using U = std::uint32_t;

TEST(HordeCopies, ANewLaneParksTwoCopiesAndOwesTheRest) {
  const struct {
    int size, reserve, parked, owed, reserveLeft;
  } cases[] = {{1, 0, 2, 1, 0}, {1, 5, 2, 4, 2}, {2, 0, 2, 4, 0}, {3, 0, 2, 8, 0}, {3, 14, 2, 18, 4}};
  for (const auto& c : cases) {
    HordeBoard b(c.size);
    b.original(0, 0, 0);  // opens the chapter's templates (and clears the reserve)
    b.h.reserve = c.reserve;
    const U task = b.original(20, 0, 0);
    ASSERT_EQ(b.h.lanes.size(), 2u);
    EXPECT_EQ(b.h.parkedOf(1), c.parked) << c.size;
    EXPECT_EQ(b.h.lanes[1].owed, c.owed) << c.size << "/" << c.reserve;
    EXPECT_EQ(b.h.reserve, c.reserveLeft);
    EXPECT_EQ(b.enemies(), 4);
    EXPECT_EQ(b.mem.s16(HordeBoard::kLiveEnemies), 4);
    // A copy is the original's record from +32 on, parked.
    const U copy = b.h.pending.back().task;
    EXPECT_EQ(b.mem.u32(copy), HordeBoard::kIdle);
    for (U at = 32; at < 968; at += 4) ASSERT_EQ(b.mem.u32(copy + at), b.mem.u32(task + at)) << at;
    EXPECT_EQ(b.h.pending.back().routine, HordeBoard::kEnemyMain);
  }
}

TEST(HordeCopies, AFullEnemyCountOwesCopiesUpToTheSizeThenSkips) {
  HordeBoard b(2);
  b.original(0, 0, 0);
  b.mem.set16(HordeBoard::kEnemyCount, 24);
  b.h.reserve = 3;
  b.original(20, 0, 0);
  EXPECT_EQ(b.h.lanes[1].owed, 6);
  EXPECT_EQ(b.h.skipped, 3);
  EXPECT_EQ(b.h.parkedOf(1), 0);
}

TEST(HordeCopies, NoLaneBeyondNinetySix) {
  HordeBoard b(1);
  b.mem.set16(HordeBoard::kEnemyCount, 24);  // nothing parked: the heap is not the point here
  for (int i = 0; i < 97; ++i) b.original(static_cast<float>(i), 0, 0);
  EXPECT_EQ(b.h.originals, 97);
  EXPECT_EQ(b.h.lanes.size(), 96u);
  EXPECT_EQ(b.h.lanes.back().owed, 3);
}

TEST(HordeCopies, OnlyLivePlaySpawnsOpenLanes) {
  HordeBoard b(2);
  b.mem.set32(0x51F5F0, 0);
  b.original(0, 0, 0);
  EXPECT_EQ(b.h.made.size(), 1u);
  EXPECT_TRUE(b.h.lanes.empty());
  EXPECT_EQ(b.h.originals, 0);
}

TEST(HordeCopies, EscortsGoToLanesInViewAndNoneWithoutOne) {
  HordeBoard b(3);
  b.camera(0, 0, 0, 0, 1);
  const U behind = b.creature(0, 0, -100);
  b.spawn(b.creature(0, 0, 5), 32);
  EXPECT_EQ(b.h.copies, 0) << "no lane at all";
  b.spawn(behind, 0);
  const int before = b.h.copies + b.h.lanes[0].owed;
  b.spawn(b.creature(0, 0, 5), 70);
  EXPECT_EQ(b.h.copies + b.h.lanes[0].owed, before) << "the only lane lies behind the camera";
  b.original(10, 0, 200);  // in front, far
  const int owedBefore = b.h.lanes[1].owed;
  b.spawn(b.creature(0, 0, 5), 32);
  EXPECT_EQ(b.h.lanes[1].owed - owedBefore, 3) << "three escorts at size High, owed behind two parked";
  EXPECT_EQ(b.h.escorts, 3);
}

TEST(HordeCopies, AnotherEventDropsTheParkedCopiesIntoTheReserve) {
  HordeBoard b(1);
  b.original(0, 0, 0);
  EXPECT_EQ(b.enemies(), 2);
  const U first = b.h.pending[0].task;
  b.mem.set8(HordeBoard::kEvent, 5);
  b.mem.set32(b.h.lanes[0].latestTask, 0);  // the original is gone: the lanes go too
  const U other = b.creature(50, 0, 0);
  b.spawn(other, 1);  // a spawn of another kind in the new event
  EXPECT_EQ(b.mem.u32(first), HordeBoard::kUnlink);
  EXPECT_TRUE(b.h.lanes.empty());
  EXPECT_EQ(b.h.laneGeneration, 2);
  EXPECT_EQ(b.h.dropped, 3);  // two parked, one owed
  EXPECT_EQ(b.h.reserve, 3);
  EXPECT_EQ(b.enemies(), 0);
}

TEST(HordeCopies, LeavingLivePlayDropsEveryParkedCreature) {
  HordeBoard b(2);
  b.original(0, 0, 0);
  const U a = b.h.pending[0].task, c = b.h.pending[1].task;
  b.rt.letterbox = 12;
  b.frame();
  EXPECT_TRUE(b.h.pending.empty());
  EXPECT_EQ(b.mem.u32(a), HordeBoard::kUnlink);
  EXPECT_EQ(b.mem.u32(c), HordeBoard::kUnlink);
  EXPECT_EQ(b.h.reserve, 6);  // four owed and two parked, below the cap of 12
  EXPECT_EQ(b.h.copies, 0);
  EXPECT_EQ(b.enemies(), 0);
}

// Runs frames in which the let-out copies walk; the frames at which copies
// appeared.
std::vector<std::uint64_t> appearances(HordeBoard& b, int frames) {
  std::vector<std::uint64_t> at;
  for (int f = 0; f < frames; ++f) {
    // The copies let out walk away from their start, a unit a frame.
    for (const auto& m : b.h.made)
      if (m.isCopy && b.mem.u32(m.task) == HordeBoard::kEnemyMain)
        b.mem.setf32(m.task + 40, b.mem.f32(m.task + 40) + 1);
    b.frame();
    for (const auto& m : b.h.made)
      if (m.isCopy && m.frame == b.rt.frameNumber) {
        at.push_back(m.frame);
        EXPECT_EQ(b.mem.u32(m.task), HordeBoard::kEnemyMain) << "let out with its original's routine";
      }
  }
  return at;
}

TEST(HordeCopies, CopiesOfAFarLaneAppearOneAfterAnotherWithTheirRoutine) {
  HordeBoard b(1);
  const U task = b.original(0, 0, 0);
  b.mem.set32(task, 0);
  const U first = b.h.pending[0].task;
  const auto at = appearances(b, 400);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_EQ(b.h.made[1].task, first);
  // They walk away from the players: the engagement watch sends them away.
  EXPECT_GE(b.h.watch.sentAway, 1);
  EXPECT_TRUE(b.said("horde: a copy will never attack (enemy_main, not shootable: enemy_main runs no AI without flags "
                     "bit 0): sent away at frame " +
                     std::to_string(at[0] + 300)))
      << (b.logged.empty() ? "" : b.logged[0]);
  // The spawn's own stamp holds the first back until it is 30 frames old.
  EXPECT_GE(at[0], 30u);
  EXPECT_LT(at[0], at[1]);
  EXPECT_LT(at[1], at[2]);
  EXPECT_GE(at[1] - at[0], 30u) << "a lane's copies keep their gap";
  EXPECT_EQ(b.h.copies, 3);
  EXPECT_EQ(b.h.pioneers, 1) << "the first walks the way; the others follow its trail";
  EXPECT_EQ(b.h.trailWalkers, 2);
  EXPECT_EQ(b.enemies(), 0);
  EXPECT_TRUE(b.h.pending.empty());
}

TEST(HordeCopies, ALaneStartingNearTheCameraDropsItsCopies) {
  HordeBoard b(2);
  b.camera(0, 0, 0, 0, 1);
  b.mem.set32(b.original(0, 0, 20), 0);
  const auto at = appearances(b, 600);
  EXPECT_TRUE(at.empty());
  EXPECT_EQ(b.h.copies, 0);
  EXPECT_EQ(b.h.dropped, 6);
  EXPECT_EQ(b.h.lanes[0].nearShown, 0);
}

TEST(HordeCopies, ABlockedStartAgesOnlyWhileTheCameraStandsAndIsDroppedAt360) {
  HordeBoard b(1);
  b.original(0, 0, 0);  // stays on its start: the lane is blocked
  b.frames(100);
  EXPECT_EQ(b.h.pending[0].age, 0) << "the camera moves";
  b.cameraStopped(true);
  b.frames(45);
  EXPECT_EQ(b.h.pending[0].age, 45);
  const int before = b.h.dropped;
  b.frames(360 - 45 - 1);
  EXPECT_EQ(b.h.pending[0].age, 359);
  EXPECT_EQ(b.h.dropped, before);
  b.frame();
  EXPECT_EQ(b.h.dropped, before + 1);
  EXPECT_EQ(b.h.parkedOf(0), 2) << "the owed copy took its place";
}

TEST(HordeCopies, ABlockedCopyMovesToAFreeLaneNearby) {
  HordeBoard b(1);
  b.original(0, 0, 0);  // stays on its start: the lane is blocked
  const U other = b.original(30, 0, 0);
  // The second lane's original walked off along a trail of 8 points.
  auto& lane = b.h.lanes[1];
  for (int i = 0; i < 8; ++i) {
    lane.trail.push_back(30);
    lane.trail.push_back(static_cast<float>(2 * i));
  }
  b.mem.setf32(other + 40, 50);
  b.cameraStopped(true);
  b.rt.frameNumber = 100;
  b.h.pending[0].age = 45;
  const U task = b.h.pending[0].task;
  b.frame();
  EXPECT_EQ(b.h.moved, 1);
  ASSERT_EQ(b.h.pending[0].task, task);
  EXPECT_EQ(b.h.pending[0].lane, 1);
  EXPECT_EQ(b.h.pending[0].age, 0);
  EXPECT_EQ(b.mem.f32(task + 32), 30.0f) << "the copy took the other lane's record";
}

}  // namespace
}  // namespace vesk::game
