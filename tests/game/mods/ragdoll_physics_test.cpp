// Rag-doll physics over small exact cases: free fall and its limits, rest
// and sleep, friction, constraints, the stage's ground and walls, contacts
// between rag dolls and a shot's push.
#include <gtest/gtest.h>

#include "game/view/ragdoll_walls.h"
#include "tests/game/mods/ragdoll_fixture.h"

namespace {

using vesk::game::ragdollConfigure;
using vesk::game::RagdollWalls;
using vesk::test::Ragdolls;
using vesk::test::restingRag;
using vesk::test::Vec;

// Works on Ragdolls directly, with no runtime and no frames, so each number below comes from a few
// calls. The settings are global: they are set to the defaults before a test and switched off
// after it, so that no choice reaches the next one.
struct RagdollPhysics : ::testing::Test {
  Ragdolls rd;
  RagdollWalls stage;
  void SetUp() override { ragdollConfigure(true, {}); }
  void TearDown() override { ragdollConfigure(false, {}); }

  // A rag of a single point mass, at rest.
  static Ragdolls::Rag point(const Vec& p, float floor) {
    // No parts and no constraints, so only gravity, damping, the floor and the stage act on it.
    // Equal current and previous places mean no velocity.
    Ragdolls::Rag rag;
    rag.points = {p};
    rag.prevPoints = {p};
    rag.floor = floor;
    return rag;
  }
  // One stage object holding a triangle, taking part this frame.
  void triangle(const Vec& a, const Vec& b, const Vec& c, const Vec& n, bool ground) {
    RagdollWalls::Obj obj;
    std::vector<float>& into = ground ? obj.ground : obj.walls;
    // Twelve floats a triangle: the three corners, then the normal.
    for (const Vec* v : {&a, &b, &c, &n}) into.insert(into.end(), v->begin(), v->end());
    // The box is grown by the corners only; the normal is a direction and would stretch it
    // wrongly.
    for (const Vec* v : {&a, &b, &c})
      for (int r = 0; r < 3; ++r) {
        obj.min[r] = std::min(obj.min[r], (*v)[r]);
        obj.max[r] = std::max(obj.max[r], (*v)[r]);
      }
    // Taken before the object is added, so the size is the index the object will get.
    stage.live.push_back(static_cast<std::int32_t>(stage.objs.size()));
    stage.objs.push_back(obj);
    // Set only here: a test that adds no triangle runs without a stage.
    rd.walls = &stage;
  }
};

TEST_F(RagdollPhysics, AFallingPointApproachesItsTerminalMove) {
  // The floor is out of reach: 2000 steps of at most 5.44 fall less than 11000.
  Ragdolls::Rag rag = point({0, 0, 0}, -1e6f);
  rd.step(rag);
  EXPECT_FLOAT_EQ(rag.points[0][1], -0.0272f);
  for (int i = 0; i < 2000; ++i) rd.step(rag);
  // Far from the origin the float positions round the move a little.
  EXPECT_NEAR(rag.prevPoints[0][1] - rag.points[0][1], 5.44f, 0.05f);

  ragdollConfigure(true, {{"gravity", "Heavy"}});
  Ragdolls::Rag heavy = point({0, 0, 0}, -1e7f);
  for (int i = 0; i < 400; ++i) rd.step(heavy);
  // Heavy gravity adds 0.0272 * 1.7 = 0.0462 a step and would settle at about 9.25. The kept move
  // is held to 6 first and gravity added after, so the move ends at 6.0462 and not at 6.
  EXPECT_NEAR(heavy.prevPoints[0][1] - heavy.points[0][1], 6.0f + 0.0272f * 1.7f, 1e-3f)
      << "the top speed holds the move before gravity";
}

TEST_F(RagdollPhysics, APointLandsOnTheGroundAndSleepsOnTheThirtyFirstQuietStep) {
  // Ground at y 2 over a wide area, far above the rag's own floor.
  triangle({-50, 2, -50}, {50, 2, -50}, {0, 2, 50}, {0, 1, 0}, true);
  // It has 1 to fall before it rests at 3. If the triangle were missed it would go on towards
  // -100.
  Ragdolls::Rag rag = point({0, 4, 0}, -100);
  int steps = 0;
  // The limit ends the loop should the point never come to rest.
  while (!rag.asleep && steps < 500) {
    rd.step(rag);
    ++steps;
  }
  ASSERT_TRUE(rag.asleep);
  EXPECT_FLOAT_EQ(rag.points[0][1], 3.0f) << "one radius above the ground";
  const Vec rest = rag.points[0];
  for (int i = 0; i < 10; ++i) rd.step(rag);
  // Compared exactly: a step must not move a sleeping rag at all, not even by gravity.
  EXPECT_EQ(rag.points[0], rest);

  // Lying still from the start: asleep exactly on the 31st step.
  Ragdolls::Rag still = point({0, 3, 0}, -100);
  for (int i = 0; i < 30; ++i) rd.step(still);
  EXPECT_FALSE(still.asleep);
  EXPECT_EQ(still.quietSteps, 30);
  rd.step(still);
  EXPECT_TRUE(still.asleep);
  // Falling asleep also takes away the last small move, so a rag that is woken does not start with
  // an old velocity.
  EXPECT_EQ(still.prevPoints, still.points);

  Ragdolls::Rag pushed = restingRag({0, 3, 0}, 2);
  pushed.asleep = true;
  // Already past the 30 quiet steps. Without the reset to 0 the rag would be ready to sleep again
  // at once.
  pushed.quietSteps = 40;
  rd.push(pushed, 0, {1, 0, 0}, 1);
  EXPECT_FALSE(pushed.asleep);
  EXPECT_EQ(pushed.quietSteps, 0);
}

TEST_F(RagdollPhysics, FrictionStopsASlowPointAndSlowsAFasterOne) {
  // A move of 0.01 is small enough to be stopped outright; 0.02 only loses the friction's share:
  // 0.02 * (1 - 0.12) = 0.0176.
  const struct {
    float move, after;
  } cases[] = {{0.01f, 0.0f}, {0.02f, 0.0176f}};
  for (const auto& c : cases) {
    // At height 1 over a floor at 0 the point lies exactly one radius up, so it touches from the
    // first step.
    Ragdolls::Rag rag = point({0, 1, 0}, 0);
    // Divided by 0.995 to cancel the step's damping: the move that friction meets is then the
    // case's own number.
    rag.prevPoints[0][0] = -c.move / 0.995f;
    rd.step(rag);
    EXPECT_NEAR(rag.points[0][0] - rag.prevPoints[0][0], c.after, 1e-6f) << c.move;
    EXPECT_EQ(rag.points[0][1], 1.0f);
  }
  ragdollConfigure(true, {{"friction", "Rough"}});
  Ragdolls::Rag rough = point({0, 1, 0}, 0);
  rough.prevPoints[0][0] = -0.1f / 0.995f;
  rd.step(rough);
  // Rough friction is 0.3, so 0.1 * 0.7 = 0.07 is left.
  EXPECT_NEAR(rough.points[0][0] - rough.prevPoints[0][0], 0.07f, 1e-6f);
}

TEST_F(RagdollPhysics, ConstraintsKeepTheirLengthOrTheirLeastDistance) {
  Ragdolls::Rag rag;
  rag.floor = -1e6f;
  rag.points = {{0, 0, 0}, {3, 0, 0}, {0, 0, 10}, {1, 0, 13}, {0, 0, 20}, {0, 0, 21}};
  rag.prevPoints = rag.points;
  // Two point numbers, a length and a kind: 0 holds the length exactly, 1 holds it only as a
  // minimum. The pairs start 3, about 3.16 and 1 apart, so the first is pulled in to 2, the second
  // pushed out to 5 and the third left alone.
  rag.cons = {{0, 1, 2.0f, 0}, {2, 3, 5.0f, 1}, {4, 5, 0.5f, 1}};
  // Gravity moves the points alike and so does not change the distances.
  rd.step(rag);
  const auto dist = [&](int a, int b) {
    float s = 0;
    for (int r = 0; r < 3; ++r) s += (rag.points[a][r] - rag.points[b][r]) * (rag.points[a][r] - rag.points[b][r]);
    return std::sqrt(s);
  };
  EXPECT_NEAR(dist(0, 1), 2.0f, 1e-5f) << "pulled together";
  EXPECT_NEAR(dist(2, 3), 5.0f, 1e-5f) << "pushed apart to the least distance";
  EXPECT_FLOAT_EQ(dist(4, 5), 1.0f) << "far enough apart already";
}

TEST_F(RagdollPhysics, APointThatCrossedAWallIsPutBackOnItsSide) {
  // A wall in the plane x = 0 facing +x, spanning z from 0 to 20.
  triangle({0, -20, 0}, {0, 20, 0}, {0, 0, 20}, {1, 0, 0}, false);
  // At height 0 a z of 2 lies within the triangle, while -1 lies in the same plane but beyond its
  // edge.
  const struct {
    float z;
    bool moved;
  } cases[] = {{2.0f, true}, {-1.0f, false}};
  for (const auto& c : cases) {
    Ragdolls::Rag rag = point({0.5f, 0, c.z}, -1e6f);
    // The step would carry the point from 0.5 to 0.5 - 1.4925 = -0.9925, through the plane x = 0.
    rag.prevPoints[0][0] = 2.0f;  // moving 1.5 a step towards the wall
    rd.step(rag);
    if (c.moved) {
      EXPECT_FLOAT_EQ(rag.points[0][0], 0.5f) << "back at the distance it had";
      EXPECT_NEAR(rag.points[0][0] - rag.prevPoints[0][0], 0.0f, 1e-6f) << "no speed along the normal";
      EXPECT_GE(rag.wallHits, 1);
    } else {
      EXPECT_NEAR(rag.points[0][0], 0.5f - 1.5f * 0.995f, 1e-5f) << "outside the triangle's edges";
      EXPECT_EQ(rag.wallHits, 0);
    }
  }
  // Walls that do not take part this frame are not met.
  stage.live.clear();
  Ragdolls::Rag free = point({0.5f, 0, 2}, -1e6f);
  free.prevPoints[0][0] = 2.0f;
  rd.step(free);
  EXPECT_LT(free.points[0][0], 0.0f);
}

TEST_F(RagdollPhysics, GroundUnderTakesTheHighestNotAboveTheLimit) {
  triangle({-10, 1, -10}, {10, 1, -10}, {0, 1, 10}, {0, 1, 0}, true);
  triangle({-10, 4, -10}, {10, 4, -10}, {0, 4, 10}, {0, 1, 0}, true);
  triangle({-10, 0, -5}, {10, 0, -5}, {-10, 0, -5}, {0, 1, 0}, true);  // no area
  Ragdolls::Rag rag = point({0, 5, 0}, -100);
  // groundUnder() searches the triangles gathered here, so this must come first.
  rd.gatherWalls(rag);
  // The triangle without area is gathered like the others, but it gives no height: the limit of
  // 0.5 below finds nothing although it lies at 0.
  ASSERT_EQ(rd.groundTris.size(), 3u);
  // A mark that must survive a failed search.
  float h = -7;
  EXPECT_TRUE(rd.groundUnder(0, 0, 10, h));
  EXPECT_EQ(h, 4.0f);
  // The ground at 4 is above the limit of 3, so the one at 1 is the highest left.
  EXPECT_TRUE(rd.groundUnder(0, 0, 3, h));
  EXPECT_EQ(h, 1.0f);
  h = -7;
  EXPECT_FALSE(rd.groundUnder(0, 0, 0.5f, h));
  EXPECT_FALSE(rd.groundUnder(30, 0, 10, h));
  EXPECT_EQ(h, -7.0f);
  // A rag far from the stage gathers nothing.
  Ragdolls::Rag far = point({500, 5, 0}, -100);
  rd.gatherWalls(far);
  // Gathering replaces the earlier list instead of adding to it: the three triangles from before
  // are gone.
  EXPECT_TRUE(rd.groundTris.empty());
}

TEST_F(RagdollPhysics, OverlappingRagsArePushedApartNeverTheSleepingOne) {
  for (const bool sleeping : {false, true}) {
    rd.rags.clear();
    rd.rags.push_back(restingRag({0.5f, 0, 0}));
    rd.rags.push_back(restingRag({0, 0, 0}));
    rd.rags[1].asleep = sleeping;
    rd.collideBodies();
    // The pair is moved 0.8 apart in all. Two waking rags take 0.4 each; beside a sleeping one the
    // other takes the whole 0.8. Both ways they end 1.3 apart.
    const float own = sleeping ? 0.8f : 0.4f;
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(rd.rags[0].points[k][0], 0.5f + own) << sleeping;
      // The previous places move along with the points. Were they left behind, the shift would
      // count as speed in the next step.
      EXPECT_FLOAT_EQ(rd.rags[0].prevPoints[k][0], 0.5f + own) << "a shift without velocity";
      EXPECT_FLOAT_EQ(rd.rags[1].points[k][0], sleeping ? 0.0f : -0.4f);
    }
    EXPECT_EQ(rd.rags[0].bodyHits, 1);
    // The sleeping rag is not counted as hit, and the contact does not wake it.
    EXPECT_EQ(rd.rags[1].bodyHits, sleeping ? 0 : 1);
    EXPECT_EQ(rd.rags[1].asleep, sleeping);
  }
  // Rag i above rag j along y would be pushed down: the push is turned up.
  rd.rags.clear();
  rd.rags.push_back(restingRag({0, 0, 0}));
  rd.rags.push_back(restingRag({0, 0.5f, 0}));
  rd.collideBodies();
  EXPECT_EQ(rd.rags[0].points[0], (Vec{0, 0, 0})) << "no push straight down";
  EXPECT_EQ(rd.rags[0].bodyHits, 0);
}

TEST_F(RagdollPhysics, AShotPushesTheBodyAndMostTheHitPart) {
  Ragdolls::Rag rag = restingRag({0, 0, 0});
  Ragdolls::Part child;
  child.parent = 0;
  // The child's points start at 4, after the four of the resting rag, whose first point is the
  // joint between the two.
  child.first = 4;
  rag.parts.push_back(child);
  for (int k = 0; k < 4; ++k) {
    rag.points.push_back({0, 2, 0});
    rag.prevPoints.push_back({0, 2, 0});
  }
  // The direction has length 2, yet the results below are those of length 1: the push normalises
  // it.
  rd.push(rag, 1, {0, 0, -2}, 1);
  const auto velocity = [&](int i) {
    return Vec{rag.points[i][0] - rag.prevPoints[i][0], rag.points[i][1] - rag.prevPoints[i][1],
               rag.points[i][2] - rag.prevPoints[i][2]};
  };
  // The same shot gives 0.65 to the hit part, 0.45 to the joint and 0.3 to the other points.
  EXPECT_FLOAT_EQ(velocity(4)[2], -0.65f) << "the hit part";
  // Each push also lifts, by 0.15 of its strength: 0.65 * 0.15 = 0.0975.
  EXPECT_NEAR(velocity(4)[1], 0.65f * 0.15f, 1e-6f);
  EXPECT_FLOAT_EQ(velocity(0)[2], -0.45f) << "the joint";
  EXPECT_FLOAT_EQ(velocity(1)[2], -0.3f) << "the rest of the body";
  EXPECT_EQ(velocity(1)[0], 0.0f);

  Ragdolls::Rag down = restingRag({0, 0, 0});
  down.size = 68;  // a large body takes the strength three times over at most
  rd.push(down, 0, {0, -1, 0}, 1);
  EXPECT_EQ(down.points[0][0] - down.prevPoints[0][0], 0.0f);
  // The downward part of the shot is dropped and only the lift remains, three times over for the
  // size: 0.65 * 0.15 * 3 = 0.2925.
  EXPECT_NEAR(down.points[0][1] - down.prevPoints[0][1], 0.65f * 0.15f * 3, 1e-6f) << "only the lift";
}

}  // namespace
