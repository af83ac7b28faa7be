// Horde walkers and trails: the originals' trails recorded, the copies kept
// on them, handed on at their end or let go, and the templates' speeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "game/modes/horde.h"
#include "tests/support/horde_board.h"

namespace vesk::game {
namespace {

using test::HordeBoard;
using U = std::uint32_t;

// The helpers push straight into the mode's lanes and walkers, so a test can set up any trail
// without running an original along it. Size 1 is enough, as no copies are spawned by the horde
// itself.
struct HordeWalkers : ::testing::Test {
  HordeBoard b{1};
  HordeMode& h = b.h;

  // A lane of its own with a done trail of the given points.
  int lane(std::initializer_list<std::pair<float, float>> points) {
    // A trail is one flat list of x, z, x, z, so its number of points is half its size.
    HordeMode::Lane l;
    for (const auto& [x, z] : points) {
      l.trail.push_back(x);
      l.trail.push_back(z);
    }
    l.trailDone = true;
    h.lanes.push_back(std::move(l));
    return static_cast<int>(h.lanes.size()) - 1;
  }
  // A copy walking lane `on` at (x, z) in the common enemy routine.
  HordeMode::Walker& walker(int on, float x, float z, int state = 3) {
    const U task = b.creature(x, 0, z);
    b.mem.set16(task + 92, static_cast<std::uint16_t>(state));
    HordeMode::Walker w;
    w.task = task;
    // The serial and the lane generation are taken from their present values, so that the walker
    // matches its task and the current lanes.
    w.serial = static_cast<std::int32_t>(b.mem.u32(task + 8));
    w.lane = on;
    w.generation = h.laneGeneration;
    h.walkers.push_back(w);
    // The reference points into a vector, so another walker() call or a clear can leave it
    // dangling. Use it before the list changes.
    return h.walkers.back();
  }
  float x(const HordeMode::Walker& w) { return b.mem.f32(w.task + 32); }
  float z(const HordeMode::Walker& w) { return b.mem.f32(w.task + 40); }
};

TEST_F(HordeWalkers, ATrailRecordsTheOriginalsWayAUnitApartUntilItAttacks) {
  const U task = b.original(0, 0, 0);
  HordeMode::Lane& l = h.lanes[0];
  const struct {
    float z;
    std::size_t points;
  } steps[] = {{0.5f, 1}, {0.9f, 1}, {1.2f, 2}, {1.5f, 2}, {2.3f, 3}};
  // Distance is measured from the last recorded point, not from the last position. The start at 0
  // is the first point; 0.9 is too close, 1.2 is recorded, 1.5 is only 0.3 further, and 2.3 is 1.1
  // further and makes the third.
  for (const auto& s : steps) {
    b.mem.setf32(task + 40, s.z);
    h.trailsTick(b.rt);
    EXPECT_EQ(l.trail.size() / 2, s.points) << s.z;
  }
  EXPECT_EQ(l.trail[0], 0.0f);
  EXPECT_EQ(l.trail[3], 1.2f);
  // A different routine only pauses the recording: the jump to 9 adds no point and the trail stays
  // open. State 7 in the common routine is what closes it.
  b.mem.set32(task, 0x77350);  // another routine: nothing this frame
  b.mem.setf32(task + 40, 9);
  h.trailsTick(b.rt);
  EXPECT_EQ(l.trail.size() / 2, 3u);
  EXPECT_FALSE(l.trailDone);
  b.mem.set32(task, HordeBoard::kEnemyMain);
  b.mem.set16(task + 92, 7);  // attacking
  h.trailsTick(b.rt);
  EXPECT_TRUE(l.trailDone);
}

TEST_F(HordeWalkers, ACopyOffItsTrailIsPulledTo0_3OnItsOwnSide) {
  const int on = lane({{0, 0}, {0, 10}, {0, 20}});
  for (const float side : {0.5f, -0.5f}) {
    h.walkers.clear();
    HordeMode::Walker& w = walker(on, side, 5);
    const U task = w.task;
    b.mem.set32(task + 48, 0x4000);
    h.walkersTick(b.rt);
    // The pull acts only across the trail: 0.5 off becomes 0.3 on the same side, while the 5 units
    // already walked along it stay.
    EXPECT_FLOAT_EQ(b.mem.f32(task + 32), side > 0 ? 0.3f : -0.3f);
    EXPECT_FLOAT_EQ(b.mem.f32(task + 40), 5.0f);
    EXPECT_EQ(b.mem.u32(task + 48), 0u) << "turned along the trail (+z)";
  }
  EXPECT_EQ(h.trailSnaps, 2);
  h.walkers.clear();
  walker(on, 0.2f, 12);
  h.walkersTick(b.rt);
  EXPECT_EQ(h.trailSnaps, 2) << "0.2 units off stays";
  // At z = 12 the copy is past point 1 (z = 10) and short of point 2 (z = 20).
  EXPECT_EQ(h.walkers.back().trailIndex, 1);
}

TEST_F(HordeWalkers, AtTheEndOfADoneTrailACopyJoinsTheTrailPassingNearest) {
  const int own = lane({{0, 0}, {0, 10}});
  // Passes within 3 units of the end with five points left from there.
  const int other = lane({{-20, 10}, {-10, 10}, {-5, 10}, {1, 11}, {4, 11}, {8, 11}, {12, 11}, {16, 11}});
  HordeMode::Walker& w = walker(own, 0, 10);
  h.walkersTick(b.rt);
  EXPECT_EQ(h.walkers[0].lane, other);
  // Point 3 is (1, 11), about 1.4 units from the end at (0, 10); point 2 is 5 units away. The copy
  // enters the other trail there, not at its start.
  EXPECT_EQ(h.walkers[0].trailIndex, 3);
  EXPECT_EQ(h.trailSwitches, 1);
  (void)w;
}

TEST_F(HordeWalkers, ACopyIsLetGoAtTheEndOfATrailWithNoneToJoin) {
  const int own = lane({{0, 0}, {0, 10}});
  walker(own, 0, 10);
  h.walkersTick(b.rt);
  EXPECT_EQ(h.walkers[0].lane, -1);
  EXPECT_EQ(h.trailFreed, 1);
}

TEST_F(HordeWalkers, AShortTrailWaitsUntilDoneThenLetsGo) {
  const int own = lane({{0, 0}});
  // The helper marks each trail as done, so this one is opened again. A single point gives no
  // direction to steer by; while the original may still add points the copy keeps its lane, and
  // once the trail is done it is let go with lane -1.
  h.lanes[static_cast<std::size_t>(own)].trailDone = false;
  walker(own, 3, 3);
  h.walkersTick(b.rt);
  EXPECT_EQ(h.walkers[0].lane, own);
  EXPECT_FLOAT_EQ(b.mem.f32(h.walkers[0].task + 32), 3.0f) << "no steering yet";
  h.lanes[static_cast<std::size_t>(own)].trailDone = true;
  h.walkersTick(b.rt);
  EXPECT_EQ(h.walkers[0].lane, -1);
  EXPECT_EQ(h.trailFreed, 1);
}

TEST_F(HordeWalkers, ACopyStandingAtHomeIsSetWalkingOnceFacingTheOriginalsWay) {
  const int own = lane({{0, 0}, {0, 10}, {0, 20}});
  HordeMode::Walker& w = walker(own, 0, 0, 2);
  w.heading = 0x2000;
  const U task = w.task;
  h.walkersTick(b.rt);
  // One tick does both steps: state 2 becomes 3, and the steering for state 3 then turns the copy
  // along the trail. That is why the heading reads 0 afterwards and not the 0x2000 set above.
  EXPECT_EQ(b.mem.s16(task + 92), 3);
  EXPECT_EQ(b.mem.s16(task + 96), 1);
  EXPECT_EQ(h.restarts, 1);
  // Then turned along the trail (state 3).
  EXPECT_EQ(b.mem.u32(task + 48), 0u);
  h.walkersTick(b.rt);
  EXPECT_EQ(h.restarts, 1);
}

TEST_F(HordeWalkers, TemplateSpeedsCountOnlyOrdinarySteps) {
  h.templates.push_back({});
  // Lane -1 keeps the trail steering out of it, so only the test moves the creature.
  HordeMode::Walker& w = walker(-1, 0, 0);
  w.templateIndex = 0;
  const U task = w.task;
  h.walkersTick(b.rt);  // the first position seen
  float at = 0;
  for (const float step : {1.0f, 3.0f, 0.005f, 2.0f, 2.5f}) {
    at += step;
    b.mem.setf32(task + 40, at);
    h.walkersTick(b.rt);
  }
  // Of the five steps 3.0 is too long and 0.005 too short to be walking. The other three add up to
  // 1 + 2 + 2.5 = 5.5.
  EXPECT_EQ(h.templates[0].steps, 3);
  EXPECT_NEAR(h.templates[0].walked, 5.5, 1e-4);
  EXPECT_EQ(h.templates[0].speed(), 0.0) << "fewer than 30 steps";
}

TEST_F(HordeWalkers, AGoneCopyIsForgottenAndCleanedUpEvery600Frames) {
  HordeMode::Walker& w = walker(-1, 0, 0);
  b.mem.set32(w.task, 0);
  b.rt.frameNumber = 1;
  h.walkersTick(b.rt);
  ASSERT_EQ(h.walkers.size(), 1u);
  // The entry is only blanked at first, its task set to 0; it leaves the list on a frame that
  // divides by 600, here 1200.
  EXPECT_EQ(h.walkers[0].task, 0u);
  b.rt.frameNumber = 1200;
  h.walkersTick(b.rt);
  EXPECT_TRUE(h.walkers.empty());
}

}  // namespace
}  // namespace vesk::game
