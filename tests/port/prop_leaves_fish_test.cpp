// Leaves and fish: the leaves' lifetime and draws, their drift replayed
// from the generator, the second pass near the middle; the fish's weights
// against SciPy's quadratic B-spline basis, its path through the segments,
// the skipped turn, the swimming loop and its moves while hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "tests/support/prop_stage.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using vesk::test::TempDir;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kLeavesRoutine = 0x3C770, kFishRoutine = 0x3C4A0;
// Each of the 32 leaves has a 24-byte record and one 32-bit phase word. The records take 32 * 24 =
// 0x300 bytes, so they end exactly where the phases begin.
constexpr U kLeafRecords = 0x53E4C0, kLeafPhases = 0x53E7C0, kFishPath = 0xAE800, kEvent = 0x520704;

// Angles count 65536 to a full turn, so 16384 gives 1. The mask wraps a phase that has grown past
// one turn.
double sine(U angle) { return std::sin(2 * std::numbers::pi * static_cast<double>(angle & 0xFFFF) / 65536.0); }

struct Leaves : ::testing::Test, PropStage {
  U leaves = 0;
  void SetUp() override {
    // Run here only: the prop stage's groups lay out leaf records that the
    // leaves would move in the group's own walk.
    game.define(kLeavesRoutine, "prop023_kokonoha_leaves", [this](U t) { game.prop023_kokonoha_leaves(t); });
    rom.row(23, PropRow::of(23));
    // Drifting leaves alternately near the middle and far off it, lying ones at 0.
    for (U j = 0; j < 32; ++j) {
      const U r = kLeafRecords + 24 * j;
      // Of the 24 drifting leaves, j = 1, 4, ... 22 start at z -1, inside the 12.5 limit of the
      // second pass, the others at 40 or -40, outside it.
      const F z = j >= 24 ? 0.0f : (j % 3 == 0 ? 40.0f : j % 3 == 1 ? -1.0f : -40.0f);
      board.mem.setf32(r, static_cast<F>(j));
      board.mem.setf32(r + 4, 2.0f);
      board.mem.setf32(r + 8, z);
      // Every leaf starts from its own phases, so a mixed-up record or a wrong order of draws
      // shows in the results.
      board.mem.set32(r + 16, 100 * j);
      board.mem.set32(kLeafPhases + 4 * j, 1000 * j);
    }
    leaves = spawn({.routine = kLeavesRoutine, .prop = 23, .life = 0});
    board.mem.set32(leaves + 84, 3900);
    board.mem.setf32(leaves + 148, 1.0f);
  }
};

TEST_F(Leaves, LastThreeHundredSixtyFramesWithOneDrawPerDriftingLeaf) {
  int frames = 0;
  while (alive(leaves) && frames < 400) {
    // The schedule and the lifetime are not theirs: event changes end nothing.
    board.mem.set8(kEvent, static_cast<std::uint8_t>(frames));
    game.models.clear();
    const int draws = drawsOf([&] { frame(); });
    ++frames;
    if (!alive(leaves)) {
      EXPECT_EQ(draws, 0);
      EXPECT_TRUE(game.models.empty());
      break;
    }
    // The eight lying leaves take nothing from the generator.
    EXPECT_EQ(draws, 24) << frames;
    EXPECT_GE(game.models.size(), 32u);
  }
  // The count includes the frame that ends the leaves: 360 frames that draw them, then one that
  // neither draws nor uses the generator.
  EXPECT_EQ(frames, 361);
}

TEST_F(Leaves, DriftInLeafOrderFromOneDrawEach) {
  // Read before the frame, so the loop below can replay the same numbers.
  U state = randState();
  frame();
  for (U j = 0; j < 24; ++j) {
    SCOPED_TRACE(j);
    state = state * 1103515245u + 12345u;
    // Ten bits from the upper half of the state plus 1024 move the phase on by 1024 to 2047. The
    // order of leaves matters, as each takes the next state.
    const U phase = 1000 * j + ((state >> 16) & 0x3FF) + 1024;
    const U r = kLeafRecords + 24 * j;
    EXPECT_EQ(board.mem.u32(kLeafPhases + 4 * j), phase);
    EXPECT_EQ(board.mem.u32(r + 16), 100 * j + 768);
    EXPECT_NEAR(board.mem.f32(r), static_cast<double>(j) + sine(phase), 1e-3);
    const double s = sine(100 * j + 768);
    EXPECT_NEAR(board.mem.f32(r + 4), 2.0 + 0.5 * s, 1e-3);
    // 364.0889 is two degrees in units of 65536 to a turn. Leaf 0 has phase 768, whose sine is
    // about 0.0736, so its tilt is about 27 and its height about 2.037. The tolerance leaves room
    // for the conversion to an integer.
    EXPECT_NEAR(board.mem.s32(r + 20), s * 364.0889, 1.5);
  }
  for (U j = 24; j < 32; ++j) {
    const U r = kLeafRecords + 24 * j;
    EXPECT_EQ(board.mem.f32(r), static_cast<F>(j));
    EXPECT_EQ(board.mem.u32(r + 16), 100 * j);
  }
}

TEST_F(Leaves, SecondPassOnlyNearTheMiddle) {
  game.models.clear();
  frame();
  // Each leaf draws its model, and again for the second pass.
  std::vector<int> passes;
  for (const auto& m : game.models) {
    // A model with fade 0 counts as the second pass of the leaf before it; any other starts a new
    // leaf. The models must therefore come in leaf order, each second pass right after its first.
    if (!passes.empty() && m.fade == 0) {
      ++passes.back();
      continue;
    }
    passes.push_back(1);
  }
  ASSERT_EQ(passes.size(), 32u);
  for (U j = 0; j < 32; ++j) {
    const F z = board.mem.f32(kLeafRecords + 24 * j + 8);
    // The lying leaves are at z 0, well inside the limit, yet are drawn once, so the index has to
    // be tested too.
    const bool near = j < 24 && std::abs(z) < 12.5f;
    EXPECT_EQ(passes[j], near ? 2 : 1) << j << " at z " << z;
  }
}

struct Fish : ::testing::Test, PropStage {
  U fish = 0;
  void SetUp() override {
    rom.row(14, PropRow::of(14));
    // Segment 0's points are the unit axes: the position is the weights.
    const F points[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 20, 5}, {-10, 20, 15}, {-5, 0, 30}};
    for (U p = 0; p < 6; ++p) rom.floats(kFishPath + 12 * p, {points[p][0], points[p][1], points[p][2]});
    fish = spawn({.routine = kFishRoutine, .prop = 14});
    board.mem.set32(fish + 752, 1);
    board.mem.setf32(fish + 148, 1.0f);
  }
};

TEST_F(Fish, WeightsAreTheQuadraticBSplineBasis) {
  std::vector<F> ts;
  std::vector<std::array<F, 3>> at;
  for (int n = 0; n < 100; ++n) {
    // t is read before the frame, because the frame places the fish by the old t and then stores
    // the next one. A hundred steps of 0.01 from 0 stay on segment 0, where x, y and z are the
    // three weights.
    ts.push_back(board.mem.f32(fish + 780));
    frame();
    at.push_back({board.mem.f32(fish + 32), board.mem.f32(fish + 36), board.mem.f32(fish + 40)});
  }
  std::ostringstream args;
  // Nine significant digits bring a float back unchanged.
  args.precision(9);
  for (F t : ts) args << t << ' ';
  TempDir dir;
  const std::string out = dir.file("basis.txt");
  // One basis bump over the knots 0 to 3 gives all three weights when shifted: b(t + 2) for the
  // first point, b(t + 1) for the second, b(t) for the third. At t = 0 they are 0.5, 0.5 and 0.
  ASSERT_EQ(vesk::test::runDebianPython("import sys\n"
                                        "from scipy.interpolate import BSpline\n"
                                        "b = BSpline.basis_element([0, 1, 2, 3])\n"
                                        "for t in sys.argv[1].split():\n"
                                        "    t = float(t)\n"
                                        "    print(repr(float(b(t + 2))), repr(float(b(t + 1))), repr(float(b(t))))\n",
                                        {args.str()}, out),
            0);
  std::ifstream in(out);
  for (std::size_t n = 0; n < ts.size(); ++n) {
    for (std::size_t k = 0; k < 3; ++k) {
      double w = 0;
      ASSERT_TRUE(in >> w);
      EXPECT_NEAR(at[n][k], w, 1e-6) << "t " << ts[n] << " weight " << k;
    }
  }
}

TEST_F(Fish, SegmentsFollowOnAndTheLastWrapsToTheFirst) {
  board.mem.set32(fish + 760, 3);
  // The next step would reach 1.005, past the end of the last segment. The new segment starts at
  // exactly 0; the 0.005 left over is dropped.
  board.mem.setf32(fish + 780, 0.995f);
  frame();
  EXPECT_EQ(board.mem.s32(fish + 760), 0);
  EXPECT_EQ(board.mem.f32(fish + 780), 0.0f);
  // t = 0 on segment 0: halfway between its first two points.
  frame();
  EXPECT_EQ(board.mem.f32(fish + 32), 0.5f);
  EXPECT_EQ(board.mem.f32(fish + 36), 0.5f);
  EXPECT_EQ(board.mem.f32(fish + 780), 0.01f);
}

TEST_F(Fish, TurnIsSkippedOnTheFirstFrameOfASegment) {
  board.mem.set32(fish + 760, 1);
  board.mem.setf32(fish + 780, 0.5f);
  frame();
  frame();
  EXPECT_NE(board.mem.u32(fish + 48), 0u);
  board.mem.setf32(fish + 780, 0.0f);
  // Marker values in the two angles show whether the frame wrote to them at all.
  board.mem.set32(fish + 44, 0x1111);
  board.mem.set32(fish + 48, 0x2222);
  frame();  // stores t = 0.01: no turn
  EXPECT_EQ(board.mem.u32(fish + 44), 0x1111u);
  EXPECT_EQ(board.mem.u32(fish + 48), 0x2222u);
  frame();
  EXPECT_NE(board.mem.u32(fish + 48), 0x2222u);
}

TEST_F(Fish, SwimsItsLoopAndMovesWhileHidden) {
  std::vector<U> models;
  for (int n = 0; n < 42; ++n) {
    game.models.clear();
    frame();
    models.push_back(game.drawnModels().at(0));
  }
  EXPECT_EQ(models.front(), 4946u);
  // The loop has 40 models, 4946 to 4985, so index 40 is back at the first.
  EXPECT_EQ(models[39], 4985u);
  EXPECT_EQ(models[40], 4946u);
  // Either condition hides the fish by itself: a zero word at 752, or a nonzero byte at 742 while
  // that word is 1.
  for (auto hide : {std::pair<U, U>{0, 0}, std::pair<U, U>{1, 1}}) {
    board.mem.set32(fish + 752, hide.first);
    board.mem.set8(fish + 742, static_cast<std::uint8_t>(hide.second));
    const F x = board.mem.f32(fish + 32);
    const I count = board.mem.s32(fish + 80);
    game.models.clear();
    frame();
    EXPECT_TRUE(game.models.empty());
    EXPECT_NE(board.mem.f32(fish + 32), x);
    // The path goes on while the fish is hidden, but the swimming count stands still.
    EXPECT_EQ(board.mem.s32(fish + 80), count);
  }
}

}  // namespace
