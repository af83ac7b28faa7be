/*
 * Runs the VR self-test into a temporary file, holds its counts and printed lines to exact values,
 * and checks the random generator by its arithmetic. run() turns the output into lines for the
 * first test to search. Adding a check or rewording a quoted line needs a matching change here.
 */
#include "vr/vr_self_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vesk::vr {
namespace {

// What selfTest printed, line by line.
std::vector<std::string> run(int& checks, int& failed) {
  std::FILE* f = std::tmpfile();
  failed = selfTest(checks, f);
  // Goes back to the start, which a stream just written to also needs before it can be read.
  std::rewind(f);
  std::vector<std::string> lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, f)) {
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  std::fclose(f);
  return lines;
}

TEST(VrSelfTest, EveryCheckPassesWithTheRealDetectors) {
  // Neither starting value passes below, so a count left unset is noticed.
  int checks = -5, failed = -1;
  const std::vector<std::string> lines = run(checks, failed);
  std::string failures;
  for (const std::string& l : lines)
    if (l.rfind("vr aim test FAILED", 0) == 0) failures += l + "\n";
  EXPECT_EQ(failures, "");
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(checks, 277);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "vr aim test: 277 checks, 0 failed");

  int gestureLines = 0, noisyLines = 0;
  // Stays at -1 when no line matches, which the lower bound rejects.
  double worst = -1;
  for (const std::string& l : lines) {
    if (l.rfind("vr gesture: ", 0) == 0) ++gestureLines;
    if (l.find("(72 Hz x3, 90 Hz x3)") != std::string::npos) ++noisyLines;
    std::sscanf(l.c_str(), "vr aim test: round trip worst error %lf arcade units (200 rays)", &worst);
  }
  // 13 + 24 + 23 cases, four of them without a line.
  EXPECT_EQ(gestureLines, 56);
  EXPECT_EQ(noisyLines, 23);
  EXPECT_GE(worst, 0);
  EXPECT_LT(worst, 0.001);
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("vr gesture: Q jolt forward (10 cm in 0.1 s)          1 1 1 1 1 1 (72 Hz x3, 90 Hz x3)"));
  EXPECT_TRUE(has("vr gesture: Q still                                  0 0 0 0 0 0 (72 Hz x3, 90 Hz x3)"));
  EXPECT_TRUE(has("vr gesture: two shakes                               2"));
  EXPECT_TRUE(has("vr gesture: flick then shake                         1"));
}

TEST(VrSelfTest, GeneratorDraws) {
  TestRandom r{12345};
  const std::uint32_t u1 = 12345u * 1664525u + 1013904223u;
  // Dropping 8 of 32 bits leaves 24, which a float holds exactly, and dividing by 2^24 keeps the
  // result below 1.
  EXPECT_EQ(r.next(), float(u1 >> 8) / 16777216.0f);
  EXPECT_EQ(r.u, u1);
  for (int i = 0; i < 1000; ++i) {
    const float f = r.next();
    ASSERT_GE(f, 0);
    ASSERT_LT(f, 1);
  }
}

}  // namespace
}  // namespace vesk::vr
