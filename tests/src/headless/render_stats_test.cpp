// The render run's per-frame figures: the slow-frame limit and the
// draw-call spike rule over the 120 frames before.
#include "src/headless/render_stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

TEST(RenderStats, ASlowFrameIsOverSixteenPointSevenMilliseconds) {
  EXPECT_FALSE(slowFrame(16.7f));
  EXPECT_TRUE(slowFrame(16.71f));
  EXPECT_FALSE(slowFrame(3.0f));
}

TEST(RenderStats, ASpikeIsOverTwiceTheMedianAndThreeHundredAboveIt) {
  const struct {
    std::uint32_t median, calls;
    bool spike;
  } kCases[] = {
      {100, 401, true}, {100, 400, false}, {400, 801, true}, {400, 800, false}, {0, 301, true}, {0, 300, false},
  };
  for (const auto& c : kCases) {
    // 120 counts before: half below the median, the 61st smallest the median.
    std::vector<std::uint32_t> calls;
    for (int i = 0; i < 60; ++i) calls.push_back(c.median / 2);
    for (int i = 0; i < 60; ++i) calls.push_back(c.median + static_cast<std::uint32_t>(i));
    calls.push_back(c.calls);
    std::uint32_t median = 12345;
    EXPECT_EQ(drawCallSpike(calls, median), c.spike) << c.median << " " << c.calls;
    EXPECT_EQ(median, c.median);
  }
}

TEST(RenderStats, TheFirstHundredAndTwentyFramesNeverSpike) {
  std::vector<std::uint32_t> calls(119, 1);
  calls.push_back(100000);
  std::uint32_t median = 0;
  EXPECT_FALSE(drawCallSpike(calls, median)) << "the 120th frame";
  calls.insert(calls.begin(), 1);
  EXPECT_TRUE(drawCallSpike(calls, median)) << "the 121st frame";
  EXPECT_EQ(median, 1u);
}

}  // namespace
}  // namespace vesk
