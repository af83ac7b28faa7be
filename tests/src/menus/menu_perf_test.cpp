// The menu performance report: its frame count and the means after the
// warm-up.
#include "src/menus/menu_perf.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuPerfFrames, UnderSixtyGives150) {
  const struct {
    const char* value;
    int want;
  } cases[] = {{"10", 150}, {"59", 150}, {"60", 60}, {"400", 400}, {"", 150}, {"x", 150}, {nullptr, 150}};
  for (const auto& c : cases) EXPECT_EQ(vesk::menuPerfFrames(c.value), c.want) << (c.value ? c.value : "unset");
}

TEST(MenuPerf, ReportsOnFrameNTheMeansOfTheFramesAfterTheWarmUp) {
  vesk::MenuPerf perf;
  perf.frames = vesk::menuPerfFrames("10");
  const vesk::MenuPerfLook look{false, 992, 768, true, false, 12, 3400};
  for (int i = 1; i < 150; ++i) {
    // The warm-up frames are slow and left out of the means.
    const double cpu = i <= 30 ? 50.0 : (i % 2 ? 1.0 : 3.0);
    ASSERT_EQ(perf.frame(cpu, 0.5, cpu + 1, look), std::nullopt) << "frame " << i;
  }
  EXPECT_EQ(perf.frame(3.0, 0.5, 4.0, look),
            "menu perf (GPU layers, 992x768, live attract on, arcade models): CPU 2.00 ms a frame (most 3.00; the "
            "live attract 0.50), CPU + GPU (glFinish) 3.00 ms (most 4.00); live: 12 pictures, game frame 3400\n");
  EXPECT_EQ(perf.frame(3.0, 0.5, 4.0, look), std::nullopt) << "once";
}

}  // namespace
