// The developer switches read once at start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "src/start/run_options.h"

namespace {

// Run in a fresh copy of the test program: the switches are read by the
// process's first call, which another test may have made.
void readOnceWithTheirRules() {
  setenv("VESK_MENU_PERF_TOUR", "12", 1);
  setenv("VESK_QWEL_SKIP", "", 1);
  setenv("VESK_NET_QUIT_AT", "18446744073709551615", 1);
  unsetenv("VESK_BUGS4_BEFORE");
  const vesk::StartSwitches& s = vesk::startSwitches();
  EXPECT_EQ(s.menuPerfTour, 60);  // at least 60 frames a page
  EXPECT_TRUE(s.qwelSkip);        // set, even when empty
  EXPECT_EQ(s.netQuitAt, 18446744073709551615ull);
  EXPECT_FALSE(s.bugs4Before);
  setenv("VESK_BUGS4_BEFORE", "1", 1);
  EXPECT_FALSE(vesk::startSwitches().bugs4Before) << "read once, at start";
  for (const char* name : {"VESK_MENU_PERF_TOUR", "VESK_QWEL_SKIP", "VESK_NET_QUIT_AT", "VESK_BUGS4_BEFORE"})
    unsetenv(name);
  std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(StartSwitches, TheMenuToursFramesAPageAreAtLeast60) {
  EXPECT_EQ(vesk::menuTourFrames(nullptr), 0);
  for (const auto& [value, frames] : {std::pair{"1", 60}, std::pair{"10", 60}, std::pair{"60", 60},
                                      std::pair{"90", 90}, std::pair{"100", 100}})
    EXPECT_EQ(vesk::menuTourFrames(value), frames) << value;
}

TEST(StartSwitches, ReadOnceWithTheirRules) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(readOnceWithTheirRules(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
