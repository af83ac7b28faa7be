/*
 * Checks how a pack's depth setting and the automatic rule decide the way custom models are drawn,
 * then runs the program's own depth self-test and compares its printed report and the temporary
 * files it leaves.
 */
#include "game/mods/mod_depth.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ModDepth, ThePacksDepthOrTheAutomaticRule) {
  vesk::ModPack pack;
  // A new pack has depth -1, automatic, so the second argument decides: true gives 0 and false
  // gives -1. A depth set in the pack wins over it.
  EXPECT_EQ(vesk::modDepthFor(pack, true), 0);
  EXPECT_EQ(vesk::modDepthFor(pack, false), -1);
  pack.depth = 1;
  EXPECT_EQ(vesk::modDepthFor(pack, true), 1);
  EXPECT_EQ(vesk::modDepthFor(pack, false), 1);
  pack.depth = 0;
  EXPECT_EQ(vesk::modDepthFor(pack, false), 0);
}

TEST(ModDepth, SelfTestPassesAndCleansUp) {
  namespace fs = std::filesystem;
  // Counts entries by name prefix; the test compares the count before and after, so folders
  // already there from elsewhere do not fail it.
  const auto leftovers = [] {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
      if (entry.path().filename().string().rfind("vesk_mods_depth_test_", 0) == 0) ++n;
    return n;
  };
  const int before = leftovers();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int failed = vesk::modDepthTest();
  testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  // The captured report is shown on failure, as it would otherwise be lost.
  EXPECT_EQ(failed, 0) << out;
  EXPECT_EQ(out,
            "mods test: depth: mod.ini \"\": custom model drawn with Depth Buffer\n"
            "mods test: depth: mod.ini \"depth = auto\": custom model drawn with Depth Buffer\n"
            "mods test: depth: mod.ini \"depth = buffer\": custom model drawn with Depth Buffer\n"
            "mods test: depth: mod.ini \"depth = sort\": custom model drawn with Arcade Sort\n");
  EXPECT_EQ(leftovers(), before);
}

}  // namespace
