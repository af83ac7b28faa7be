// The periodic timing line: the first consideration only notes the clock,
// each line covers the time since the one before.
#include "src/loop/timing_line.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kSecond = 1'000'000'000;

TEST(TimingLine, TheFirstConsiderationOnlyNotesTheClockAndLinesCome5SecondsApart) {
  vesk::TimingLine t;
  EXPECT_EQ(t.consider(4 * kSecond, 230, 240, 0), std::nullopt) << "under 5 s since 0: nothing noted";
  EXPECT_EQ(t.consider(5 * kSecond, 288, 300, 1), std::nullopt) << "the first time only notes";
  EXPECT_EQ(t.consider(10 * kSecond - 1, 575, 599, 3), std::nullopt);
  EXPECT_EQ(t.consider(10 * kSecond, 576, 600, 13),
            "timing: 57.60 ticks/s, 60.0 renders/s, 12 frames not one tick");
  EXPECT_EQ(t.consider(12 * kSecond, 700, 700, 13), std::nullopt);
  EXPECT_EQ(t.consider(20 * kSecond, 1152, 900, 13), "timing: 57.60 ticks/s, 30.0 renders/s, 0 frames not one tick")
      << "10 s since the last line";
}

}  // namespace
