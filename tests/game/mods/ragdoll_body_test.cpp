// Rag-doll bodies: which game bodies may become rag dolls, and the rag doll
// built from a pose: points, constraints, floor, starting velocity, parents,
// eviction, and the part matrices rebuilt from the points.
#include <gtest/gtest.h>

#include <Eigen/Dense>

#include "tests/game/mods/ragdoll_fixture.h"

namespace {

using vesk::test::at;
using vesk::test::Mat;
using vesk::test::Ragdolls;
using vesk::test::Vec;
namespace rd = vesk::game::ragdoll;
using RagdollBodies = vesk::test::RagdollTest;

// Start of a table with one 4-byte entry per creature type; the entry of type 11 lies at 0xC73C0 +
// 44.
constexpr std::uint32_t kSkeletons = 0xC73C0;

// The order of the list matters: the first part becomes part 0, the root of the rag doll. Each ID
// should appear once, since a repeat would overwrite the matrix but still add a second entry to
// the order.
Ragdolls::Pose pose(const std::vector<std::pair<std::uint32_t, Mat>>& parts, bool loose = false) {
  Ragdolls::Pose p;
  for (const auto& [id, m] : parts) {
    p.mats[id] = m;
    p.order.push_back(id);
  }
  p.loose = loose;
  return p;
}

void expectNear(const Mat& a, const Mat& b, float tolerance, const char* what) {
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << what << " element " << i;
}

TEST(RagdollMath, InverseMatchesEigenAndSingularGivesIdentity) {
  // Element 3 * r + c holds row r and column c of the linear part, and elements 9 to 11 hold the
  // translation; the loop below copies it into Eigen's 4 by 4 form on that basis.
  const Mat m{0.8f, -0.6f, 0.1f, 0.6f, 0.8f, 0.3f, 0.0f, 0.2f, -1.5f, 3.0f, -2.0f, 7.0f};
  Eigen::Matrix4d e = Eigen::Matrix4d::Identity();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) e(r, c) = m[3 * r + c];
    e(r, 3) = m[9 + r];
  }
  const Eigen::Matrix4d inv = e.inverse();
  const Mat ours = rd::inverse(m);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(ours[3 * r + c], inv(r, c), 1e-5);
    EXPECT_NEAR(ours[9 + r], inv(r, 3), 1e-5);
  }
  expectNear(rd::mul(m, ours), rd::identity(), 1e-5f, "m times its inverse");
  // The second row is twice the first, so the determinant is 0 and no inverse exists. The result
  // is the full identity, without the translation of 5.
  const Mat flat{1, 2, 3, 2, 4, 6, 0, 0, 1, 5, 5, 5};
  EXPECT_EQ(rd::inverse(flat), rd::identity());
  // The runtime lists the block by columns.
  const std::array<float, 12> runtime{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const Mat ourLayout = rd::fromRuntime(runtime);
  // The first column (1,2,3) plus the translation (10,11,12) gives (11,13,15); reading the block
  // by rows would give (11,15,19).
  EXPECT_EQ(rd::apply(ourLayout, {1, 0, 0}), (Vec{11, 13, 15}));
  EXPECT_EQ(rd::toRuntime(ourLayout), runtime);
}

TEST_F(RagdollBodies, WhichTypesAndRoutinesCount) {
  for (const int type : {-1, 100, 35, 2, 76}) EXPECT_FALSE(rd.human(b.rt, type)) << type;
  EXPECT_TRUE(rd.human(b.rt, 11));
  EXPECT_TRUE(rd.human(b.rt, 0));
  EXPECT_EQ(rd.humanTypes.size(), 7u);

  EXPECT_FALSE(rd.humanSkeleton(b.rt, 11)) << "no skeleton entries";
  // Types 11 and 20 share one address, 21 has another and 22 stays at zero. Type 20 passes because
  // its entry equals that of human type 11, so what counts is the skeleton and not the type number
  // alone.
  b.mem.set32(kSkeletons + 4 * 11, 0xD0000);
  b.mem.set32(kSkeletons + 4 * 20, 0xD0000);
  b.mem.set32(kSkeletons + 4 * 21, 0xD1000);
  EXPECT_TRUE(rd.humanSkeleton(b.rt, 11));
  EXPECT_TRUE(rd.humanSkeleton(b.rt, 20));
  EXPECT_FALSE(rd.humanSkeleton(b.rt, 21));
  EXPECT_FALSE(rd.humanSkeleton(b.rt, 22));

  // Each row gives a task's routine and state with the two expected answers. For 0x83390 and
  // 0x8C090 the state picks an entry of a table filled below, and that entry decides about dying.
  // 0x83390 is loose in any of the three states, and 0x12340 shows that a state of 3 means nothing
  // by itself.
  const struct {
    std::uint32_t routine;
    std::uint16_t state;
    bool dying, loose;
  } cases[] = {
      {0, 0, false, false},       {0x76B80, 0, true, false},  {0x64650, 0, true, false},
      {0x69730, 0, true, true},   {0x65A70, 0, true, true},   {0x83390, 3, true, true},
      {0x83390, 4, false, true},  {0x83390, 48, false, true}, {0x8C090, 3, true, false},
      {0x12340, 3, false, false},
  };
  b.mem.set32(0xC9D80 + 4 * 3, 0x84180);   // bat_st5_shot
  b.mem.set32(0xC9D80 + 4 * 4, 0x83400);   // another state
  // The entry holds the same routine as state 3, so the answer false for state 48 can only come
  // from the limit on the index.
  b.mem.set32(0xC9D80 + 4 * 48, 0x84180);  // past the table
  b.mem.set32(0xCA540 + 4 * 3, 0x8CA40);   // kind70_st01_death
  for (const auto& c : cases) {
    b.mem.set32(kTask, c.routine);
    b.mem.set16(kTask + 92, c.state);
    EXPECT_EQ(rd.dying(b.rt, kTask), c.dying) << std::hex << c.routine << " state " << std::dec << c.state;
    EXPECT_EQ(rd.looseCreature(b.rt, kTask), c.loose) << std::hex << c.routine;
  }
}

TEST_F(RagdollBodies, OnePartGivesATetrahedronAboveItsFloor) {
  task(kTask, 0x76B80);
  // One part gives four points: its origin and one along each axis, at 0.12 * 6 = 0.72. The floor
  // is the origin's height less the radius, 5 - 0.5 = 4.5.
  rd.create(b.rt, kTask, pose({{kParts, at(1, 5, 2)}}));
  ASSERT_EQ(rd.rags.size(), 1u);
  const Ragdolls::Rag& rag = rd.rags[0];
  EXPECT_EQ(rag.number, 1);
  EXPECT_EQ(rd.nextNumber, 2);
  EXPECT_EQ(rag.identity, 7u);
  EXPECT_EQ(rag.type, 11);
  EXPECT_TRUE(rag.gameDying);
  EXPECT_TRUE(rag.followFloor) << "type 11 has no skeleton entry here";
  EXPECT_EQ(rag.size, 6.0f);
  EXPECT_EQ(rag.radius, 0.5f);
  EXPECT_FLOAT_EQ(rag.floor, 4.5f);
  ASSERT_EQ(rag.points.size(), 4u);
  EXPECT_EQ(rag.points[0], (Vec{1, 5, 2}));
  EXPECT_FLOAT_EQ(rag.points[1][0], 1.72f) << "the lever 0.12 x size";
  EXPECT_FLOAT_EQ(rag.points[3][2], 2.72f);
  // Four points have 4 * 3 / 2 = 6 pairs, and each pair is held by one constraint; the last joins
  // points 2 and 3.
  ASSERT_EQ(rag.cons.size(), 6u);
  EXPECT_EQ(rag.cons[5].a, 2);
  EXPECT_EQ(rag.cons[5].b, 3);
  EXPECT_EQ(rag.prevPoints, rag.points) << "a first pose starts at rest";
  EXPECT_EQ(rag.parts[0].parent, -1);

  // The number is taken only when a rag doll is really made, so nextNumber stays at 2.
  rd.create(b.rt, kTask, Ragdolls::Pose{});
  EXPECT_EQ(rd.rags.size(), 1u) << "an empty pose makes nothing";
  EXPECT_EQ(rd.nextNumber, 2);
}

TEST_F(RagdollBodies, SkeletonPartsHangFromTheirGameParentsWithABendLimit) {
  task(kTask, 0x76B80);
  const std::uint32_t a = kParts, bb = kParts + 216, c = kParts + 432, d = kParts + 648;
  // A part's ID is the address of its record, and the word at offset 32 names its parent. The
  // chain is a, bb, c, while d points at nothing in the pose.
  b.mem.set32(bb + 32, a);
  b.mem.set32(c + 32, bb);
  b.mem.set32(d + 32, 0x123456);  // a parent outside the pose: hangs from the root
  rd.create(b.rt, kTask, pose({{a, at(0, 10, 0)}, {bb, at(0, 8, 0)}, {c, at(2, 8, 0)}, {d, at(0, 12, 0)}}));
  const Ragdolls::Rag& rag = rd.rags.at(0);
  ASSERT_EQ(rag.parts.size(), 4u);
  EXPECT_EQ(rag.parts[0].parent, -1);
  EXPECT_EQ(rag.parts[1].parent, 0);
  EXPECT_EQ(rag.parts[2].parent, 1);
  EXPECT_EQ(rag.parts[3].parent, 0);
  // That is 6 constraints inside each of the four parts, 4 for each of the three joints and one
  // bend limit, 37 in all. Only c has a grandparent, so only c gets a bend limit.
  ASSERT_EQ(rag.cons.size(), 4u * 6 + 3 * 4 + 1);
  // The ball joint of part 1 holds its origin against part 0's four points.
  EXPECT_EQ(rag.cons[12].a, 4);
  EXPECT_EQ(rag.cons[12].b, 0);
  EXPECT_FLOAT_EQ(rag.cons[12].rest, 2.0f);
  // Part n owns points 4n to 4n + 3, so 0 and 8 are the origins of a and c. Both links are 2 long,
  // and the law of cosines gives sqrt(4 + 4 - 8 * cos 50°), about 1.69, as the distance.
  const Ragdolls::Con& bend = rag.cons.back();
  EXPECT_EQ(bend.kind, 1);
  EXPECT_EQ(bend.a, 0);
  EXPECT_EQ(bend.b, 8);
  EXPECT_NEAR(bend.rest, std::sqrt(8 - 8 * 0.64278764f), 1e-5f) << "the joint bent to 50 degrees";
}

TEST_F(RagdollBodies, TheFloorOfAHumanSkeletonMayBeItsOwnHeight) {
  b.mem.set32(kSkeletons + 4 * 11, 0xD0000);
  const struct {
    float height, floor;
    // The part at height 8 suggests a floor of 8 - 0.5 = 7.5. The task's own height replaces it
    // only when lower: 6 is taken, 9 is not, and NaN must not get through. The skeleton entry set
    // above is what keeps followFloor false.
    bool follows;
  } cases[] = {{6.0f, 6.0f, false}, {9.0f, 7.5f, false}, {NAN, 7.5f, false}};
  for (const auto& c : cases) {
    // A new set for each case keeps the rag doll at index 0 and free of earlier state.
    Ragdolls fresh;
    task(kTask, 0x76B80);
    b.mem.setf32(kTask + 36, c.height);
    fresh.create(b.rt, kTask, pose({{kParts, at(0, 8, 0)}}));
    EXPECT_FLOAT_EQ(fresh.rags.at(0).floor, c.floor) << c.height;
    EXPECT_EQ(fresh.rags.at(0).followFloor, c.follows);
  }
}

TEST_F(RagdollBodies, StartingVelocityComesFromTheLastPoseNeverUpward) {
  task(kTask, 0x76B80);
  rd.lastPoses[kTask][kParts] = at(0, 8, 0);
  rd.lastPoses[kTask][kParts + 216] = at(0, 9, 0);
  b.mem.set32(kParts + 216 + 32, kParts);
  // Both parts moved by (0.3, 1, 0) since the last pose. The sideways 0.3 becomes the gap between
  // points and prevPoints, and the upward 1 is cut to 0.
  rd.create(b.rt, kTask, pose({{kParts, at(0.3f, 9, 0)}, {kParts + 216, at(0.3f, 10, 0)}}));
  const Ragdolls::Rag& moved = rd.rags.at(0);
  EXPECT_EQ(moved.points[0], (Vec{0, 8, 0})) << "built on the frame before the pose";
  for (std::size_t i = 0; i < moved.points.size(); ++i) {
    EXPECT_NEAR(moved.points[i][0] - moved.prevPoints[i][0], 0.3f, 1e-5f);
    EXPECT_EQ(moved.points[i][1], moved.prevPoints[i][1]) << "no upward start";
  }
  // The same matrices as the last frame: at rest.
  rd.create(b.rt, kTask, pose({{kParts, at(0, 8, 0)}, {kParts + 216, at(0, 9, 0)}}));
  EXPECT_EQ(rd.rags.at(1).points, rd.rags.at(1).prevPoints);

  // A loose creature without a last pose takes its own motion, at most 0.5.
  task(kTask + 0x400, 0x83390);
  // The motion (3, 4) has length 5 and is scaled down to 0.5, which gives 0.3 and 0.4 with the
  // direction kept.
  b.mem.setf32(kTask + 0x400 + 120, 3);
  b.mem.setf32(kTask + 0x400 + 124, 4);
  rd.create(b.rt, kTask + 0x400, pose({{0x80000000, at(0, 5, 0)}}, true));
  const Ragdolls::Rag& loose = rd.rags.at(2);
  EXPECT_EQ(loose.type, -1);
  EXPECT_TRUE(loose.followFloor);
  EXPECT_NEAR(loose.points[0][0] - loose.prevPoints[0][0], 0.3f, 1e-6f);
  EXPECT_NEAR(loose.points[0][1] - loose.prevPoints[0][1], 0.4f, 1e-6f) << "a loose creature's own motion may rise";
}

TEST_F(RagdollBodies, ALoosePoseOfFewerThanFourPartsBuildsOnlyTheFirst) {
  task(kTask, 0x83390);
  const std::uint32_t id = 0x80000000;
  rd.create(b.rt, kTask, pose({{id, at(0, 5, 0)}, {id + 1, at(9, 5, 0)}, {id + 2, at(0, 9, 0)}}, true));
  EXPECT_EQ(rd.rags.at(0).parts.size(), 1u);
  // The greatest distance is between (9,5,0) and (0,9,0): 81 + 16 = 97. The two parts that are not
  // built still count for it.
  EXPECT_FLOAT_EQ(rd.rags.at(0).size, std::sqrt(97.0f)) << "the size counts every drawn part";
  rd.create(b.rt, kTask,
            pose({{id, at(0, 5, 0)}, {id + 1, at(9, 5, 0)}, {id + 2, at(0, 9, 0)}, {id + 3, at(8, 5, 0)}}, true));
  const Ragdolls::Rag& four = rd.rags.at(1);
  ASSERT_EQ(four.parts.size(), 4u);
  EXPECT_EQ(four.parts[1].parent, 0);
  EXPECT_EQ(four.parts[2].parent, 0);
  // Part 3 at (8,5,0) is 1 away from part 1 and 8 from part 0. Part 2 is nearer to part 0, 4
  // against about 9.8.
  EXPECT_EQ(four.parts[3].parent, 1) << "the nearest earlier part";
}

TEST_F(RagdollBodies, ThirtyTwoRagsAtMostEvictingTheFirstReleased) {
  task(kTask, 0x76B80);
  for (int i = 0; i < 32; ++i) rd.create(b.rt, kTask, pose({{kParts, at(0, 5, 0)}}));
  rd.create(b.rt, kTask, pose({{kParts, at(0, 5, 0)}}));
  ASSERT_EQ(rd.rags.size(), 32u);
  EXPECT_EQ(rd.rags.front().number, 2) << "all dying: the oldest goes";
  EXPECT_EQ(rd.rags.back().number, 33);
  rd.rags[5].gameDying = false;
  rd.rags[9].gameDying = false;
  // The number is kept because an index names another rag doll once an earlier one is removed.
  const int released = rd.rags[5].number;
  rd.create(b.rt, kTask, pose({{kParts, at(0, 5, 0)}}));
  EXPECT_EQ(rd.rags.size(), 32u);
  EXPECT_EQ(rd.rags.front().number, 2);
  // Index 5 is evicted although older ones stand before it, since those are still dying. The later
  // ones move down by one, so the second released one goes from 9 to 8.
  EXPECT_NE(rd.rags[5].number, released);
  EXPECT_FALSE(rd.rags[8].gameDying) << "the second released rag only moved up";
}

TEST_F(RagdollBodies, RebuildRecoversTurnedScaledAndMirroredParts) {
  task(kTask, 0x76B80);
  const float c = std::cos(0.7f), s = std::sin(0.7f);
  // Turned about y, scaled 2, 3 and 0.5, and mirrored in its third axis.
  const Mat m{2 * c, 0, -0.5f * s, 0, 3, 0, -2 * s, 0, -0.5f * c, 4, 5, 6};
  rd.create(b.rt, kTask, pose({{kParts, m}}));
  Ragdolls::Rag& rag = rd.rags.at(0);
  EXPECT_TRUE(rag.parts[0].mirrored);
  // Wiping the matrix proves that rebuild works from the points and from the scale and mirroring
  // kept with the part.
  rag.parts[0].mat = rd::identity();
  rd.rebuild(rag);
  expectNear(rag.parts[0].mat, m, 1e-5f, "rebuilt");
  // A part squashed onto one point keeps its matrix.
  rag.points.assign(4, Vec{1, 1, 1});
  rd.rebuild(rag);
  expectNear(rag.parts[0].mat, m, 1e-5f, "degenerate");
}

}  // namespace
