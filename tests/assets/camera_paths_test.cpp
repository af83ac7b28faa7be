// Camera rails of the PC edition from synthetic ROVIRA.RBH files.
#include "assets/camera_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/pc_writers.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::CameraPaths;
using Key = CameraPaths::Key;
using vesk::test::RoviraPath;
using vesk::test::TempDir;
namespace t = vesk::test;

struct Fixture {
  TempDir dir;
  CameraPaths cam;
  std::string error;
  bool load(const std::string& bytes) { return cam.load(dir.write("ROVIRA.RBH", bytes), error); }
};

std::string with32(std::string file, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) file[at + std::size_t(k)] = char(v >> (8 * k));
  return file;
}

TEST(CameraPaths, FilesThatAreNoRoviraAreRefusedAndChangeNothing) {
  Fixture f;
  f.cam.paths.resize(2);
  EXPECT_FALSE(f.cam.load(f.dir.file("missing.RBH"), f.error));
  EXPECT_EQ(f.error, "can't open " + f.dir.file("missing.RBH"));
  const std::string empty = t::rbhWithBody(std::string(4, '\0'));
  ASSERT_EQ(empty.size(), 44u);
  for (const std::string& bad : {empty.substr(0, 43), "XIFF" + empty.substr(4), empty.substr(0, 32) + "DATA" + empty.substr(36)}) {
    EXPECT_FALSE(f.load(bad));
    EXPECT_EQ(f.error, f.dir.file("ROVIRA.RBH") + ": not a ROVIRA.RBH");
  }
  EXPECT_EQ(f.cam.paths.size(), 2u);
  ASSERT_TRUE(f.load(empty)) << f.error;
  EXPECT_TRUE(f.cam.paths.empty());
}

TEST(CameraPaths, PathsAndTracksLoadInFileOrder) {
  Fixture f;
  RoviraPath a, b;
  a[0] = {{0, 1, 0, 0}, {10, 2, 0, 0}};
  a[5] = {{5, 9, 1, 2}};
  b[1] = {{0, 3, 0, 0}, {4, 4, 0, 0}, {8, 5, 0, 0}};
  ASSERT_TRUE(f.load(t::roviraFile({a, b}))) << f.error;
  ASSERT_EQ(f.cam.paths.size(), 2u);
  EXPECT_EQ(f.cam.paths[0].tracks[0].size(), 2u);
  EXPECT_EQ(f.cam.paths[0].tracks[5].at(0).outTangent, 2.0f);
  EXPECT_TRUE(f.cam.paths[0].tracks[1].empty());
  EXPECT_EQ(f.cam.paths[1].tracks[1].size(), 3u);
  EXPECT_EQ(f.cam.length(0), 10.0f);
  EXPECT_EQ(f.cam.length(1), 0.0f);  // track 0 empty, others not
  // A copy holds its own tracks.
  CameraPaths copy = f.cam;
  f.cam.paths[0].tracks[0].clear();
  EXPECT_EQ(copy.paths[0].tracks[0].size(), 2u);
}

TEST(CameraPaths, DamagedTablesGiveEmptyOrShorterTracks) {
  Fixture f;
  RoviraPath a;
  a[0] = {{0, 0, 0, 0}, {10, 1, 0, 0}, {10, 2, 0, 0}, {20, 3, 0, 0}};  // a time that does not grow ends the track
  a[1] = {{0, 0, 0, 0}, {-1, 1, 0, 0}};
  a[5] = {{0, 7, 0, 0}, {1, 8, 0, 0}, {2, 9, 0, 0}};  // the file's last bytes
  const std::string file = t::roviraFile({a});
  ASSERT_TRUE(f.load(file)) << f.error;
  ASSERT_EQ(f.cam.paths.size(), 1u);
  std::vector<float> times;
  for (const Key& k : f.cam.paths[0].tracks[0]) times.push_back(k.time);
  EXPECT_EQ(times, (std::vector<float>{0, 10}));
  EXPECT_EQ(f.cam.paths[0].tracks[1].size(), 1u);
  EXPECT_EQ(f.cam.paths[0].tracks[5].size(), 3u);
  // The file cut inside track 5's last key keeps the keys before it.
  ASSERT_TRUE(f.load(file.substr(0, file.size() - 1))) << f.error;
  EXPECT_EQ(f.cam.paths[0].tracks[5].size(), 2u);
  // A track offset past the end reads as 0: the path table's first word
  // is taken as the key count, and the keys stop inside the file.
  ASSERT_TRUE(f.load(with32(file, 40 + 4 + 4 * 3, 0x7FFFFFF0))) << f.error;
  EXPECT_LE(f.cam.paths[0].tracks[3].size(), 4u);
  // A path count far beyond the file makes no more paths than the table
  // entries the file holds.
  ASSERT_TRUE(f.load(with32(file, 40, 0xFFFFFFF0u))) << f.error;
  EXPECT_EQ(f.cam.paths.size(), (file.size() - 40) / 4);
  // A first table entry of 7 counts as one path.
  ASSERT_TRUE(f.load(t::rbhWithBody(std::string("\x07\0\0\0", 4)))) << f.error;
  EXPECT_EQ(f.cam.paths.size(), 1u);
}

TEST(CameraPaths, EvalFollowsTheHermiteCurve) {
  const std::vector<Key> ramp = {{0, 0, 0, 0}, {10, 10, 0, 0}};
  EXPECT_EQ(CameraPaths::eval(ramp, 5), 5.0f);
  EXPECT_EQ(CameraPaths::eval(ramp, -1), 0.0f);
  EXPECT_EQ(CameraPaths::eval(ramp, 11), 10.0f);
  EXPECT_EQ(CameraPaths::eval({}, 3), 0.0f);
  const std::vector<Key> three = {{0, 1, 0, 0}, {10, 4, 0, 0}, {30, -2, 0, 0}};
  EXPECT_EQ(CameraPaths::eval(three, 10), 4.0f);
  EXPECT_EQ(CameraPaths::eval(three, 30), -2.0f);
  // The segment uses the first key's out tangent and the second's in
  // tangent: h10 at s = 0.5 is 0.125, h11 is -0.125.
  const std::vector<Key> slopes = {{0, 0, 100, 2}, {4, 0, 3, 100}};
  EXPECT_FLOAT_EQ(CameraPaths::eval(slopes, 2), 0.125f * 4 * 2 - 0.125f * 4 * 3);
}

TEST(CameraPaths, EvaluateGivesEyeAndTarget) {
  Fixture f;
  RoviraPath p;
  for (int g = 0; g < 6; ++g) p[std::size_t(g)] = {{0, float(g), 0, 0}, {2, float(10 * g), 0, 0}};
  ASSERT_TRUE(f.load(t::roviraFile({p}))) << f.error;
  float eye[3], target[3];
  f.cam.evaluate(0, 2, eye, target);
  EXPECT_EQ(std::vector<float>(eye, eye + 3), (std::vector<float>{0, 10, 20}));
  EXPECT_EQ(std::vector<float>(target, target + 3), (std::vector<float>{30, 40, 50}));
}

// Random tracks against SciPy's cubic Hermite spline (one slope a key).
TEST(CameraPaths, EvalAgreesWithScipy) {
  std::mt19937 rng(133);
  std::uniform_real_distribution<float> step(0.5f, 20), value(-1, 1), slope(-0.5f, 0.5f);
  TempDir dir;
  for (int track = 0; track < 5; ++track) {
    SCOPED_TRACE(track);
    std::vector<Key> keys;
    float time = 10 * value(rng);
    for (int k = 0; k < 6; ++k) {
      const float s = slope(rng);
      keys.push_back({time, value(rng), s, s});
      time += step(rng);
    }
    std::ostringstream args, queries;
    args.precision(9);
    for (const Key& k : keys) args << k.time << ' ' << k.value << ' ' << k.outTangent << ' ';
    std::vector<float> ts;
    std::uniform_real_distribution<float> inside(keys.front().time, keys.back().time);
    for (int q = 0; q < 20; ++q) ts.push_back(inside(rng));
    ts.push_back(keys[2].time);
    queries.precision(9);
    for (float q : ts) queries << q << ' ';
    const std::string out = dir.file("scipy" + std::to_string(track) + ".txt");
    ASSERT_EQ(t::runDebianPython("import sys\n"
                                 "from scipy.interpolate import CubicHermiteSpline\n"
                                 "k = [float(v) for v in sys.argv[1].split()]\n"
                                 "s = CubicHermiteSpline(k[0::3], k[1::3], k[2::3])\n"
                                 "for q in sys.argv[2].split(): print(repr(float(s(float(q)))))\n",
                                 {args.str(), queries.str()}, out),
              0);
    std::ifstream in(out);
    for (float q : ts) {
      double expected = 0;
      ASSERT_TRUE(in >> expected);
      EXPECT_NEAR(CameraPaths::eval(keys, q), expected, 1e-5) << q;
    }
  }
}

}  // namespace
