// Creature skeletons, motions and poses read from synthetic regions.
#include "assets/creature_animations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/arcade_regions.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::CreatureAnimations;
using vesk::Xform;
using vesk::test::ArcadeRegions;
using vesk::test::TempDir;
using Node = ArcadeRegions::Node;
using Frame = ArcadeRegions::Frame;

// Offsets into the program region, spaced 0x10000 bytes apart so that the node records, motion
// frames and names a test writes don't run into each other.
constexpr std::uint32_t kNodes = 0x150000;   // node records
constexpr std::uint32_t kFrames = 0x160000;  // motion frames
constexpr std::uint32_t kNames = 0x170000;

// Holds the synthetic regions, the folder they are written to and the object under test. Edit
// regions before load(), which writes them out and reads them back; a later change to regions
// doesn't reach anim. A failed ASSERT_TRUE leaves only load(), so the calling test goes on with
// whatever anim then holds.
struct Fixture {
  TempDir dir;
  ArcadeRegions regions;
  CreatureAnimations anim;
  void load() {
    regions.write(dir.path().string());
    std::string error;
    ASSERT_TRUE(anim.load(dir.path().string(), error)) << error;
  }
};

// Builds one tree node for regions.skeleton(). The flags stay at their default; PoseFixture sets
// them itself on the returned node.
Node node(std::int32_t part, std::vector<Node> children = {}, ArcadeRegions::Corner offset = {},
          std::uint32_t model = 0) {
  Node n;
  n.part = part;
  n.children = std::move(children);
  n.offset = offset;
  n.model = model;
  return n;
}

// Part numbers in the order the nodes are stored, so that one comparison checks both which nodes
// were kept and their depth-first order.
std::vector<int> parts(const vesk::Skeleton& s) {
  std::vector<int> out;
  for (const auto& n : s.nodes) out.push_back(n.part);
  return out;
}

TEST(CreatureAnimations, LoadNeedsBothRegionFiles) {
  TempDir dir;
  ArcadeRegions regions;
  regions.write(dir.path().string());
  // Both files are written first and one is then removed, so the other is still present and the
  // error has to name main_data.bin.
  std::filesystem::remove(dir.path() / "main_data.bin");
  CreatureAnimations anim;
  std::string error;
  EXPECT_FALSE(anim.load(dir.path().string(), error));
  EXPECT_EQ(error, "can't open " + dir.path().string() + "/main_data.bin");
  EXPECT_TRUE(anim.skeletons.empty());
  EXPECT_TRUE(anim.motions.empty());
}

TEST(CreatureAnimations, NamesAreCutAtTheirEndAndAtSixtyFourCharacters) {
  Fixture f;
  f.regions.bodyName(3, kNames, "ebitan");
  // Starts 0x100 bytes after the other name, so neither overwrites the other. With 70 characters
  // it passes the limit of 64, and the last six must be missing from the result.
  f.regions.motionName(7, kNames + 0x100, std::string(70, 'w'));
  ArcadeRegions::put32(f.regions.program, 0xC8A60 + 4 * 4, 0x7FFFFFFF);  // outside the file
  f.load();
  EXPECT_EQ(f.anim.bodyName(3), "ebitan");
  EXPECT_EQ(f.anim.motionName(7), std::string(64, 'w'));
  EXPECT_EQ(f.anim.bodyName(4), "");
  // Body types run from 0 to 93 and motions from 0 to 673, so 94 and 674 are the first numbers
  // past each table. They give an empty name, as a bad name address does.
  EXPECT_EQ(f.anim.bodyName(94), "");
  EXPECT_EQ(f.anim.motionName(-1), "");
  EXPECT_EQ(f.anim.motionName(674), "");
}

TEST(CreatureAnimations, SkeletonsWithoutATableWordOrAPartCountInRangeStayEmpty) {
  Fixture f;
  // Part counts 0 and 64 lie just outside the accepted range and 63 is its upper end. The four
  // bodies can share kNodes because each writes the same single root record.
  f.regions.skeleton(1, 0, kNodes, node(0));
  f.regions.skeleton(2, 64, kNodes, node(0));
  f.regions.skeleton(3, 63, kNodes, node(0));
  f.regions.skeleton(4, 2, kNodes, node(0));
  // Root words are 4 bytes a type, so type 4 has its word at 0xC7250. This must come after
  // skeleton(4, ...) so that the zero is what remains; the part count of 2 stays valid, which
  // leaves the missing word as the only reason for an empty skeleton.
  ArcadeRegions::put32(f.regions.program, 0xC7240 + 4 * 4, 0);  // no root word
  // A usable motion of two channels, so that pose is not empty for lack of one.
  f.regions.motion(0, kFrames, 1);
  f.regions.motion(1, kFrames + 32, 1);
  f.load();
  for (int type : {1, 2, 4}) {
    SCOPED_TRACE(type);
    EXPECT_TRUE(f.anim.skeletons[std::size_t(type)].nodes.empty());
    EXPECT_EQ(f.anim.nodeOfRole(type, 0), -1);
    // Starts with three elements so that the check below proves pose() clears old contents rather
    // than leaving the vector alone.
    std::vector<Xform> out(3);
    f.anim.pose(type, 0, 1, out);
    EXPECT_TRUE(out.empty());
  }
  EXPECT_EQ(f.anim.skeletons[3].nodes.size(), 1u);
  EXPECT_EQ(f.anim.nodeOfRole(3, 0), 0);
  EXPECT_EQ(f.anim.nodeOfRole(3, 1), -1);
  EXPECT_EQ(f.anim.nodeOfRole(94, 0), -1);
}

TEST(CreatureAnimations, ANodeOutsideTheBodyIsDroppedWithItsSubtree) {
  Fixture f;
  // Parts 0..3; the second child of the root has part 4 and a child.
  f.regions.skeleton(5, 4, kNodes,
                     node(0, {node(1, {node(2)}), node(4, {node(3)}), node(3, {}, {1, 2, 3}, 77)}));
  f.load();
  const vesk::Skeleton& s = f.anim.skeletons[5];
  // Nodes are stored depth first: the root, part 1, its child part 2, then part 3. Parent values
  // are indices into this list, not part numbers.
  EXPECT_EQ(parts(s), (std::vector<int>{0, 1, 2, 3}));
  ASSERT_EQ(s.nodes.size(), 4u);
  EXPECT_EQ(s.nodes[2].parent, 1);
  EXPECT_EQ(s.nodes[3].parent, 0);
  // Part 3 occurs twice in the input. Model 77 and the offset show that the kept one is the root's
  // own child and not the one below the dropped part 4.
  EXPECT_EQ(s.nodes[3].model, 77u);
  EXPECT_EQ(s.nodes[3].offset[2], 3.0f);
  EXPECT_EQ(f.anim.nodeOfRole(5, 3), 3);
}

// Both limits cut the tree but keep what was read before them. The wide tree has 1 + 4 * 17 = 69
// nodes, four over the limit, and the deep one has 41 levels, eight over.
TEST(CreatureAnimations, SkeletonsStopAtSixtyFiveNodesAndAtDepthThirtyTwo) {
  Fixture f;
  Node wide = node(0);
  for (int i = 0; i < 4; ++i) {
    Node branch = node(1);
    for (int k = 0; k < 16; ++k) branch.children.push_back(node(2));
    wide.children.push_back(branch);
  }
  // skeleton() returns the address after its last record; the deep tree starts there so that it
  // doesn't overwrite the wide one.
  const std::uint32_t end = f.regions.skeleton(6, 3, kNodes, wide);
  Node deep = node(0);
  for (int d = 0; d < 40; ++d) deep = node(0, {deep});
  f.regions.skeleton(7, 1, end, deep);
  // A record cut by the end of the program region.
  const auto size = std::uint32_t(f.regions.program.size());
  f.regions.skeleton(8, 1, size - 28, node(0));
  // Moves the root word one byte on, so 27 bytes are left up to the end of the region instead of
  // the 28 the record was given. The root can't be read whole and the skeleton stays empty.
  ArcadeRegions::put32(f.regions.program, 0xC7240 + 4 * 8, size - 27);
  f.load();
  EXPECT_EQ(f.anim.skeletons[6].nodes.size(), 65u);
  EXPECT_EQ(f.anim.skeletons[7].nodes.size(), 33u);  // depths 0 to 32
  EXPECT_TRUE(f.anim.skeletons[8].nodes.empty());
}

// Bytes 2 and 3 repeat the results of 0 and 1, which shows that bit 1 has no say. Both branches
// end in a part 3, so a leaf's flag can only come from the branch it hangs on, and the root
// belongs to neither.
TEST(CreatureAnimations, SecondLayerFollowsTheFirstLevelBranchChosenByBitZero) {
  struct Case {
    std::uint8_t byte;
    bool partOneBranch, otherBranch;
  };
  for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, false}, Case{3, false, true}}) {
    SCOPED_TRACE(int(c.byte));
    Fixture f;
    f.regions.skeleton(9, 4, kNodes, node(0, {node(1, {node(3)}), node(2, {node(3)})}), c.byte);
    f.load();
    const auto& n = f.anim.skeletons[9].nodes;
    ASSERT_EQ(n.size(), 5u);
    EXPECT_FALSE(n[0].secondLayer);
    EXPECT_EQ(n[1].secondLayer, c.partOneBranch);
    EXPECT_EQ(n[2].secondLayer, c.partOneBranch);
    EXPECT_EQ(n[3].secondLayer, c.otherBranch);
    EXPECT_EQ(n[4].secondLayer, c.otherBranch);
  }
}

// The channel count is not given to the loader directly; it is the smallest one whose frames fill
// the block up to the next motion. The sizes here follow 12 bytes a frame plus 6 a channel,
// rounded up to 4, with the whole block rounded up to 16. For motion 4, five channels take 2 * 44
// = 88 bytes, rounded to the 96 available, while four give only 80.
TEST(CreatureAnimations, ChannelCountsComeFromTheDistanceToTheNextMotion) {
  Fixture f;
  f.regions.motion(0, kFrames, 16);  // 384 bytes to the next: 2 channels (1 gives 320)
  f.regions.motion(1, kFrames + 384, 1);  // 32 bytes: 1 channel, the smallest count that fits
  f.regions.motion(2, kFrames + 416, 1);  // 100 bytes: no count fits
  f.regions.motion(3, kFrames + 516, 2);  // the next lies in the data region
  f.regions.motion(4, 0x2000000 + 0x100, 2);
  f.regions.motion(5, 0x2000000 + 0x100 + 96, 1);  // before the next: a lower address
  f.regions.motion(6, 0x2000000 + 0x80, 1);
  f.regions.motion(673, kFrames + 0x1000, 4);
  f.load();
  struct Case {
    int motion, channels, frames;
  };
  // A motion without a usable distance keeps its frame count and has 0 channels. Motion 673 is the
  // last in the table and has no next one to measure against; motion 7 was never written and has
  // neither.
  for (const Case c : {Case{0, 2, 16}, Case{1, 1, 1}, Case{2, 0, 1}, Case{3, 0, 2}, Case{4, 5, 2},
                       Case{5, 0, 1}, Case{673, 0, 4}, Case{7, 0, 0}}) {
    SCOPED_TRACE(c.motion);
    EXPECT_EQ(f.anim.motions[std::size_t(c.motion)].channels, c.channels);
    EXPECT_EQ(f.anim.motions[std::size_t(c.motion)].frames, c.frames);
  }
  // Addresses from 0x2000000 on count from the start of mainData, lower ones from the start of
  // maincpu. The pointers lead into the object's own buffers, not into copies of the frames.
  EXPECT_EQ(f.anim.motions[4].data, f.anim.mainData.data() + 0x100);
  EXPECT_EQ(f.anim.motions[0].data, f.anim.maincpu.data() + kFrames);
}

TEST(CreatureAnimations, MotionsThatDoNotFitTheirRegionAreUnusable) {
  Fixture f;
  const auto size = std::uint32_t(f.regions.program.size());
  f.regions.motion(0, size - 48, 2);  // 48 bytes to the end: one channel, 40 bytes used
  f.regions.motion(1, size, 1);       // at the very end
  // Motion 3 starts 32 bytes later, a distance that alone would allow one channel. The refusal
  // therefore has to come from the end of the region.
  f.regions.motion(2, size - 8, 1);   // 20 bytes needed, 8 left
  f.regions.motion(3, size + 24, 1);
  // Adding the 20 bytes of a frame to this address passes 2^32 and would wrap to 4 in 32 bits, so
  // a bounds check on a wrapped sum would wrongly accept it.
  f.regions.motion(4, 0xFFFFFFF0u, 1);
  f.load();
  EXPECT_EQ(f.anim.motions[0].channels, 1);
  EXPECT_EQ(f.anim.motions[0].frames, 2);
  EXPECT_NE(f.anim.motions[0].data, nullptr);
  EXPECT_EQ(f.anim.motions[2].channels, 0);
  for (int j : {1, 2, 3, 4}) {
    SCOPED_TRACE(j);
    EXPECT_EQ(f.anim.motions[std::size_t(j)].data, nullptr);
    EXPECT_EQ(f.anim.motions[std::size_t(j)].frames, 0);
    EXPECT_EQ(f.anim.motions[std::size_t(j)].channels, 0);
  }
}

// Entries are signed and the column wraps at 8, so column 9 reads column 1. Type 93 is the last
// valid one; types 94 and -1 and part -1 give -1 instead of reading outside the table.
TEST(CreatureAnimations, PartClassesReadThePartTable) {
  Fixture f;
  f.regions.partClasses(5, 30, {10, -3, 0, 6, 0, 0, 0, 27});
  f.regions.partClasses(93, 0, {4, 0, 0, 0, 0, 0, 0, 0});
  f.load();
  EXPECT_EQ(f.anim.partClass(5, 30, 0), 10);
  EXPECT_EQ(f.anim.partClass(5, 30, 1), -3);
  EXPECT_EQ(f.anim.partClass(5, 30, 9), -3);  // column & 7
  EXPECT_EQ(f.anim.partClass(5, 30, 3), 6);
  EXPECT_EQ(f.anim.partClass(5, 30, 7), 27);
  EXPECT_EQ(f.anim.partClass(93, 0, 0), 4);
  EXPECT_EQ(f.anim.partClass(5, 31, 0), -1);
  EXPECT_EQ(f.anim.partClass(94, 0, 0), -1);
  EXPECT_EQ(f.anim.partClass(-1, 0, 0), -1);
  EXPECT_EQ(f.anim.partClass(0, -1, 0), -1);
}

// A body of three parts: root (part 0), a first-level child of part 1 with
// a child of part 2. Motions 0 and 1: 3 channels, 2 frames; motion 2: 2
// channels, 3 frames (the smallest counts that fit their blocks).
struct PoseFixture : Fixture {
  static constexpr int kType = 11;
  // Everything is written and loaded here, so tests only choose frames to pose. Frames count from
  // 1: pose(0, 1) uses the first Frame of motion 0. Angles are 65536 to a full turn, which makes
  // 16384 a quarter.
  PoseFixture(bool freeChild = false, bool freeMotion = false) {
    Node child = node(1, {node(2, {}, {1, 0, 0})}, {0, 1, 2});
    child.flags = freeChild ? 1 : 0;
    regions.skeleton(kType, 3, kNodes, node(0, {child}));  // bit 0 clear: the part-1 branch is second layer
    regions.motion(0, kFrames, 2, freeMotion);
    regions.motionFrames(kFrames, {Frame{{1, 5, 2}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
                                   Frame{{1, 7, 2}, {{0, 0, 16384}, {0, 0, 0}, {16384, 0, 0}}}});
    // Its start ends motion 0's block at 64 bytes. Two frames of three channels take 2 * 32 = 64,
    // while one or two channels round to 48, so the count comes out as 3. Moving this address
    // changes the channel count of motion 0.
    regions.motion(1, kFrames + 64, 2);
    regions.motionFrames(kFrames + 64, {Frame{{9, 9, 9}, {{0, 0, 0}, {0, 16384, 0}, {0, 0, 0}}}});
    regions.motion(2, kFrames + 128, 3);
    regions.motionFrames(kFrames + 128, {Frame{{0, 0, 0}, {{0, 0, 0}, {0, 16384, 0}}}});
    // Is there only to end motion 2's block at 80 bytes: three frames of two channels take 72,
    // rounded to 80, and one channel gives 64.
    regions.motion(3, kFrames + 208, 1);
    load();
  }
  std::vector<Xform> pose(int motion, int frame, int motion2 = -1, int frame2 = 0) const {
    std::vector<Xform> out;
    anim.pose(kType, motion, frame, out, motion2, frame2);
    return out;
  }
};

// Matrices are compared row by row: m[0] to m[2] is the first row.
void expectNear(const Xform& x, const std::array<float, 9>& m, const std::array<float, 3>& t) {
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(x.m[i], m[std::size_t(i)], 1e-4) << "m[" << i << "]";
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(x.t[i], t[std::size_t(i)], 1e-4) << "t[" << i << "]";
}

TEST(CreatureAnimations, PoseChainsJointsWithNegatedDepth) {
  PoseFixture f;
  ASSERT_EQ(f.anim.motions[0].channels, 3);
  // Frame 1: no turn anywhere; the root stands at (0, 5, 0) since x and z
  // are taken from the first frame.
  auto p = f.pose(0, 1);
  ASSERT_EQ(p.size(), 3u);
  expectNear(p[0], {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 5, 0});
  expectNear(p[1], {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 6, -2});
  expectNear(p[2], {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 6, -2});
  // Frame 2: the root turns a quarter about z, the grandchild a quarter
  // about x (negated), so the offsets turn with the root.
  p = f.pose(0, 2);
  // The child's offset (0, 1, 2) becomes (0, 1, -2) with its depth negated, and the root's quarter
  // turn makes that (-1, 0, -2). Added to the root at (0, 7, 0) it gives (-1, 7, -2). The
  // grandchild's (1, 0, 0) turns into (0, 1, 0), hence (-1, 8, -2).
  expectNear(p[0], {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 7, 0});
  expectNear(p[1], {0, -1, 0, 1, 0, 0, 0, 0, 1}, {-1, 7, -2});
  expectNear(p[2], {0, 0, -1, 1, 0, 0, 0, -1, 0}, {-1, 8, -2});
}

TEST(CreatureAnimations, SecondMotionTurnsOnlyTheSecondLayerAndOnlyWhenItFits) {
  PoseFixture f;
  const auto alone = f.pose(0, 1);
  // With -1 as the second motion its frame number has no effect, so the result must equal the pose
  // of the first motion alone.
  const auto none = f.pose(0, 1, -1, 1);
  const auto unfit = f.pose(0, 1, 2, 1);  // two channels: the first motion everywhere
  for (std::size_t i = 0; i < alone.size(); ++i) {
    SCOPED_TRACE(i);
    expectNear(none[i], std::to_array(alone[i].m), std::to_array(alone[i].t));
    expectNear(unfit[i], std::to_array(alone[i].m), std::to_array(alone[i].t));
  }
  const auto both = f.pose(0, 1, 1, 1);
  // The root keeps the first motion, its root motion included; the child
  // turns a quarter about y (negated), and its child with it.
  expectNear(both[0], {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 5, 0});
  // The root position (9, 9, 9) of the second motion must not show up anywhere. The grandchild's
  // offset (1, 0, 0) turns into (0, 0, 1) under the child's rotation, which moves it from z = -2
  // to -1.
  expectNear(both[1], {0, 0, -1, 0, 1, 0, 1, 0, 0}, {0, 6, -2});
  expectNear(both[2], {0, 0, -1, 0, 1, 0, 1, 0, 0}, {0, 6, -1});
}

// The joint's flag and the motion's flag are both needed; with the joint's alone the rotation
// chains as usual. The position is the same in both cases, since the offset still turns with the
// parent.
TEST(CreatureAnimations, FreeJointsTakeTheirOwnRotationWhenTheMotionAllowsIt) {
  for (const bool freeMotion : {false, true}) {
    SCOPED_TRACE(freeMotion);
    PoseFixture f(true, freeMotion);
    const auto p = f.pose(0, 2);
    // The child's own channel does not turn: free, it drops the root's turn.
    if (freeMotion)
      expectNear(p[1], {1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 7, -2});
    else
      expectNear(p[1], {0, -1, 0, 1, 0, 0, 0, 0, 1}, {-1, 7, -2});
  }
}

TEST(CreatureAnimations, PoseOfAMotionThatDoesNotFitTheBodyIsIdentities) {
  PoseFixture f;
  for (const auto& x : f.pose(2, 1)) expectNear(x, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0});
  // The loop above would also pass on an empty result, so the size is checked as well. A body with
  // a skeleton gets one identity a node, unlike a body without one, whose pose is empty.
  EXPECT_EQ(f.pose(2, 1).size(), 3u);
}

// Joint rotations of a three-level skeleton against SciPy's extrinsic x-y-z
// Euler rotations, chained from the root.
TEST(CreatureAnimations, PosedRotationsAgreeWithScipy) {
  Fixture f;
  constexpr int kType = 20;
  f.regions.skeleton(kType, 4, kNodes, node(0, {node(1, {node(2), node(3)})}));
  std::mt19937 rng(28);
  // The full 16-bit range, from minus half a turn to just under plus half a turn.
  std::uniform_int_distribution<int> angle(-32768, 32767);
  Frame frame;
  std::ostringstream angles;
  for (int c = 0; c < 4; ++c) {
    std::array<std::int16_t, 3> a{};
    for (auto& v : a) {
      v = std::int16_t(angle(rng));
      // Written in the order the channels are stored, so the script finds channel c at a[3*c] to
      // a[3*c+2].
      angles << v << ' ';
    }
    frame.angles.push_back(a);
  }
  f.regions.motion(0, kFrames, 1);
  f.regions.motionFrames(kFrames, {frame});
  // Ends the block at 48 bytes: one frame of four channels takes 36, rounded to 48, while three
  // channels would give 32.
  f.regions.motion(1, kFrames + 48, 1);
  f.load();
  std::vector<Xform> out;
  f.anim.pose(kType, 0, 1, out);
  ASSERT_EQ(out.size(), 4u);

  const std::string result = f.dir.file("scipy.txt");
  // The script negates the x and y angles but not z, then chains each matrix from its parent.
  // Parts 2 and 3 are both children of part 1, so both start from world[1]. The matrices are
  // printed in node order, row by row, to match m.
  ASSERT_EQ(vesk::test::runDebianPython("import sys, math\n"
                                  "import numpy as np\n"
                                  "from scipy.spatial.transform import Rotation\n"
                                  "a = [int(v) for v in sys.argv[1].split()]\n"
                                  "k = 2 * math.pi / 65536\n"
                                  "local = [Rotation.from_euler('xyz', [-a[3*c]*k, -a[3*c+1]*k, a[3*c+2]*k]).as_matrix()"
                                  " for c in range(4)]\n"
                                  "world = [local[0]]\n"
                                  "world.append(world[0] @ local[1])\n"
                                  "world.append(world[1] @ local[2])\n"
                                  "world.append(world[1] @ local[3])\n"
                                  "for m in world: print(' '.join(repr(float(v)) for v in m.flatten()))\n",
                                  {angles.str()}, result),
            0);
  std::ifstream in(result);
  for (std::size_t n = 0; n < out.size(); ++n)
    for (int i = 0; i < 9; ++i) {
      double expected = 0;
      ASSERT_TRUE(in >> expected);
      EXPECT_NEAR(out[n].m[i], expected, 1e-5) << "node " << n << " m[" << i << "]";
    }
}

TEST(CreatureAnimations, JointRotationAndFrameAccessors) {
  PoseFixture f;
  EXPECT_EQ(f.anim.root(0, 2)[1], 7.0f);
  // The angles of a frame are one flat run of three a channel: index 2 is z of channel 0 and index
  // 6 is x of channel 2.
  EXPECT_EQ(f.anim.angles(0, 2)[2], 16384);
  EXPECT_EQ(f.anim.angles(0, 2)[6], 16384);
  float m[9];
  // Gives the turn of the joint alone, here a quarter about negated x, without the root's turn
  // that pose() chains into the same node.
  f.anim.jointRotation(0, 2, 2, m);
  const float expected[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6) << i;
}

// motions[].data points into maincpu or mainData, so a move has to carry the buffers over without
// reallocating them. Posing afterwards reads the frames through those pointers.
TEST(CreatureAnimations, MovedObjectsKeepTheirMotionData) {
  PoseFixture f;
  CreatureAnimations moved = std::move(f.anim);
  EXPECT_EQ(moved.motions[0].data, moved.maincpu.data() + kFrames);
  std::vector<Xform> out;
  moved.pose(PoseFixture::kType, 0, 2, out);
  expectNear(out[0], {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 7, 0});
}

}  // namespace
