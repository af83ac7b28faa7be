/*
 * Checks the fit that turns four raw aim points into a 3x3 projective matrix taking them onto the
 * four calibration targets. Fit either replaces the matrix and marks it valid, or returns false
 * and leaves both as they were; Apply then maps one point through it. The tests go from shapes
 * that must fit, through shapes that must not, to a point that a good matrix still cannot map. The
 * last test solves the same equations in Python and compares the entries one by one.
 */
#include "game/input/wii_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace vesk::game::wii {
namespace {

using Quad = std::array<AimPoint, 4>;

const Quad kTargets = kCalibrationTargets;
// Left and right swapped: the corners run round the other way but still form a convex shape, so
// the fit must take either turning direction.
const Quad kMirrored = {{{0.85, 0.15}, {0.15, 0.15}, {0.15, 0.85}, {0.85, 0.85}}};
// A sensor bar seen from below and to the side.
const Quad kPerspective = {{{0.31, 0.22}, {0.74, 0.18}, {0.81, 0.71}, {0.27, 0.79}}};

// An ASSERT here leaves this helper alone; the calling test goes on.
void expectMapsOntoTheTargets(const AimCalibration& c, const Quad& raw) {
  for (std::size_t i = 0; i < 4; ++i) {
    AimPoint out;
    ASSERT_TRUE(c.Apply(raw[i], out)) << i;
    EXPECT_NEAR(out.x, kTargets[i].x, 1e-12) << i;
    EXPECT_NEAR(out.y, kTargets[i].y, 1e-12) << i;
  }
}

TEST(WiiCalibration, UsableQuadrilateralsFitAndMapOntoTheTargets) {
  AimCalibration identity;
  ASSERT_TRUE(identity.Fit(kTargets));
  EXPECT_TRUE(identity.valid);
  const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(identity.m[std::size_t(i)], id[i], 1e-12) << i;

  for (const Quad& raw : {kMirrored, kPerspective}) {
    AimCalibration c;
    ASSERT_TRUE(c.Fit(raw));
    // The last entry is fixed at 1, which leaves eight unknowns for the two equations of each of
    // the four points.
    EXPECT_EQ(c.m[8], 1);
    expectMapsOntoTheTargets(c, raw);
  }
}

TEST(WiiCalibration, ShapesThatCannotAimFailAndKeepTheOldCalibration) {
  struct Case {
    const char* what;
    Quad raw;
  };
  // The nearly straight corner has edges (0.4, 0) and (0.4, 0.0025). Their cross product is 0.4 *
  // 0.0025 = 0.001, not zero, yet too flat to be accepted.
  const Case cases[] = {
      {"three consecutive points on a line", {{{0.1, 0.1}, {0.5, 0.1}, {0.9, 0.1}, {0.5, 0.9}}}},
      {"two consecutive points coincide", {{{0.1, 0.1}, {0.1, 0.1}, {0.9, 0.9}, {0.1, 0.9}}}},
      {"a crossed order", {{kTargets[0], kTargets[2], kTargets[1], kTargets[3]}}},
      {"a corner not quite straight", {{{0.1, 0.1}, {0.5, 0.1}, {0.9, 0.1025}, {0.5, 0.9}}}},
      // The right shape, far off to the side: the shift exceeds 1000.
      {"an entry above 1000",
       {{{2000.15, 0.15}, {2000.85, 0.15}, {2000.85, 0.85}, {2000.15, 0.85}}}},
      {"not a number", {{{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {std::nan(""), 0.9}}}},
  };
  for (const Case& c : cases) {
    AimCalibration cal;
    ASSERT_TRUE(cal.Fit(kPerspective));
    const AimCalibration before = cal;
    EXPECT_FALSE(cal.Fit(c.raw)) << c.what;
    EXPECT_EQ(cal.m, before.m) << c.what;
    EXPECT_TRUE(cal.valid) << c.what;

    AimCalibration fresh;
    EXPECT_FALSE(fresh.Fit(c.raw)) << c.what;
    EXPECT_FALSE(fresh.valid) << c.what;
  }
}

TEST(WiiCalibration, APointOnTheLineAtInfinityIsNotMapped) {
  AimCalibration c;
  ASSERT_TRUE(c.Fit(kPerspective));
  ASSERT_NE(c.m[6], 0);
  // Solves m[6] * x + m[7] * y + m[8] = 0 for x at y = 0.5, so the divisor in Apply vanishes. That
  // is why m[6] must not be zero.
  const AimPoint onLine = {-(c.m[7] * 0.5 + c.m[8]) / c.m[6], 0.5};
  AimPoint out = {7, 8};
  EXPECT_FALSE(c.Apply(onLine, out));
  EXPECT_EQ(out.x, 7);
  EXPECT_EQ(out.y, 8);
}

// The fitted matrices against NumPy's solver of the same eight equations.
TEST(WiiCalibration, FitsAgreeWithNumpy) {
  const Quad quads[] = {kTargets, kMirrored, kPerspective,
                        {{{0.05, 0.4}, {0.6, 0.02}, {0.97, 0.66}, {0.4, 0.99}}}};
  std::ostringstream args;
  // Seventeen digits carry a double through text unchanged, so both solvers start from the same
  // input.
  args.precision(17);
  for (const Quad& q : quads)
    for (const AimPoint& p : q) args << p.x << ' ' << p.y << ' ';
  test::TempDir dir;
  const std::string out = dir.file("numpy.txt");
  ASSERT_EQ(test::runDebianPython(
                "import sys\n"
                "import numpy as np\n"
                "v = [float(s) for s in sys.argv[1].split()]\n"
                "t = [(0.15, 0.15), (0.85, 0.15), (0.85, 0.85), (0.15, 0.85)]\n"
                "for q in range(len(v) // 8):\n"
                "    a, b = [], []\n"
                "    for i in range(4):\n"
                "        x, y = v[8 * q + 2 * i], v[8 * q + 2 * i + 1]\n"
                "        u, w = t[i]\n"
                "        a.append([x, y, 1, 0, 0, 0, -u * x, -u * y]); b.append(u)\n"
                "        a.append([0, 0, 0, x, y, 1, -w * x, -w * y]); b.append(w)\n"
                "    print(' '.join(repr(float(h)) for h in np.linalg.solve(np.array(a), np.array(b))))\n",
                {args.str()}, out),
            0);
  std::ifstream in(out);
  for (const Quad& q : quads) {
    AimCalibration c;
    ASSERT_TRUE(c.Fit(q));
    // The script prints eight numbers for each quadrilateral, in the order they were passed; the
    // ninth entry is the fixed 1.
    for (std::size_t i = 0; i < 8; ++i) {
      double expected = 0;
      ASSERT_TRUE(in >> expected);
      EXPECT_NEAR(c.m[i], expected, 1e-9) << i;
    }
  }
}

}  // namespace
}  // namespace vesk::game::wii
