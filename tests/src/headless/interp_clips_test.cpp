// The interpolation clip's switch and ffmpeg's argument vector.
#include "src/headless/interp_clips.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// A clip needs at least four fields; with three it stays off. A rate below 1 becomes 1, as 0 and
// -5 show, and only the exact word "off" stops the smoothing. A first frame after the last, 30 and
// 20, is kept as given.
TEST(InterpClipConfig, FieldsRatesAndTheSmoothingWord) {
  const struct {
    const char* value;
    bool on, smooth;
    std::uint64_t first, last;
    int rate;
  } kCases[] = {
      {nullptr, false, true, 0, 0, 60},
      {"clip.mp4,10,20", false, true, 0, 0, 60},
      {"clip.mp4,10,20,144", true, true, 10, 20, 144},
      {"clip.mp4,10,20,1", true, true, 10, 20, 1},
      {"clip.mp4,10,20,0", true, true, 10, 20, 1},
      {"clip.mp4,10,20,-5", true, true, 10, 20, 1},
      {"clip.mp4,10,20,2", true, true, 10, 20, 2},
      {"clip.mp4,10,20,", true, true, 10, 20, 1},  // the empty last field is the rate
      {"clip.mp4,10,20,60,", true, true, 10, 20, 60},
      {"clip.mp4,10,20,60,off", true, false, 10, 20, 60},
      {"clip.mp4,10,20,60,OFF", true, true, 10, 20, 60},
      {"clip.mp4,30,20,60", true, true, 30, 20, 60},
  };
  for (const auto& c : kCases) {
    const InterpClipConfig got = interpClipOf(c.value);
    SCOPED_TRACE(c.value ? c.value : "unset");
    EXPECT_EQ(got.on, c.on);
    EXPECT_EQ(got.smooth, c.smooth);
    // For a clip that is off only the two flags are checked; its path, frames and rate are left
    // open.
    if (!c.on) continue;
    EXPECT_EQ(got.path, "clip.mp4");
    EXPECT_EQ(got.first, c.first);
    EXPECT_EQ(got.last, c.last);
    EXPECT_EQ(got.rate, c.rate);
  }
}

TEST(InterpClipConfig, ThePathIsOneArgumentWhateverItHolds) {
  const std::vector<std::string> args = interpClipArgs("a b;$(rm -rf x)'.mp4", 64, 48, 60);
  EXPECT_EQ(args.front(), "ffmpeg");
  EXPECT_EQ(args.back(), "a b;$(rm -rf x)'.mp4");
  // Size and rate are read by position, so an argument added ahead of them moves these indices.
  EXPECT_EQ(args[9], "64x48");
  EXPECT_EQ(args[11], "60");
}

}  // namespace
}  // namespace vesk
