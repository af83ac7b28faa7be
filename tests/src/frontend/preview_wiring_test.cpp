// The settings-pictures check's output: each picture the settings give is
// written as preview_<name>.png beside the others, read back by libpng; a
// folder that cannot take them fails the check.
#include "src/frontend/preview_wiring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frontend/menu_hooks.h"
#include "game/settings/launch_config.h"
#include "tests/support/log_capture.h"
#include "tests/support/png_files.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

std::vector<std::uint8_t> plain(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h) * 4, 255);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = r;
    rgba[i + 1] = g;
    rgba[i + 2] = b;
  }
  return rgba;
}

TEST(SettingsPicturesOut, EachPictureOfTheStillsIsWrittenUnderItsName) {
  test::TempDir previews, out;
  // Only the arcade hit-mark stills exist: only their two pictures are made.
  ASSERT_TRUE(test::writeLibpngRgba(previews.file("marks_arcade_0.png"), 4, 3, plain(4, 3, 10, 20, 30)));
  ASSERT_TRUE(test::writeLibpngRgba(previews.file("marks_arcade_1.png"), 2, 2, plain(2, 2, 200, 100, 50)));
  const game::LaunchConfig settings;
  const game::MenuHooks hooks;
  ASSERT_TRUE(writeSettingsPictures(out.path().string(), previews.path().string(), settings, false, hooks));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(out.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"preview_marks_0.png", "preview_marks_1.png"}));
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(test::readLibpngRgba(out.file("preview_marks_1.png"), w, h, rgba));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(rgba, plain(2, 2, 200, 100, 50));

  // A folder that is not there: each picture's failure is logged.
  test::LogCapture log;
  EXPECT_FALSE(writeSettingsPictures(out.file("missing"), previews.path().string(), settings, false, hooks));
  EXPECT_EQ(log.count("settings pictures: cannot write " + out.file("missing") + "/preview_marks_"), 2)
      << testing::PrintToString(log.lines());
}

}  // namespace
}  // namespace vesk
