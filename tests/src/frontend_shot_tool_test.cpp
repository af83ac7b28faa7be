// --frontend-shot from the command line's options: the window size given or
// 1280 x 720, the settings' menu look handed to the harness, its result.
#include "src/frontend_shot_tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/menu_pc_files.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// The width and height of a PNG file's header.
std::pair<int, int> pngSize(const std::string& path) {
  // A file that cannot be opened or is too short leaves zeros in the buffer, so its size reads as
  // 0 x 0 or close to it and the comparison fails.
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  // A PNG starts with an 8-byte signature, then the header chunk's length and type at 4 bytes
  // each, so the width is at 16 and the height at 20, high byte first: 0, 0, 5, 0 is 5 << 8 =
  // 1280.
  const auto be = [&b](int at) { return b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]; };
  return {be(16), be(20)};
}

TEST(FrontendShotTool, TheWindowSizeOrTheDefaultAndTheSettingsLook) {
  test::MenuPcFiles pc;
  pc.write();
  test::TempDir out;
  game::LaunchConfig settings;
  settings.pc = pc.dir;
  settings.menustyle = 1;
  // sizeGiven is left alone here, so the first picture takes the default size.
  RunOptions run;
  run.frontendShot = (out.path() / "menu.png").string();
  run.frontendScreen = 21;
  testing::internal::CaptureStdout();
  EXPECT_EQ(frontendShotTool(run, settings), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(pngSize(run.frontendShot), std::make_pair(1280, 720));
  EXPECT_STREQ(std::getenv("VESK_FE_STYLE"), "remake");

  // The style variable still holds the first run's "remake", so this run also shows that the tool
  // replaces it.
  settings.menustyle = 0;
  run.sizeGiven = true;
  run.width = 320;
  run.height = 200;
  testing::internal::CaptureStdout();
  EXPECT_EQ(frontendShotTool(run, settings), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(pngSize(run.frontendShot), std::make_pair(320, 200));
  EXPECT_STREQ(std::getenv("VESK_FE_STYLE"), "classic");

  // A folder that was never made: the tool must report 1.
  settings.pc = (out.path() / "no pc files").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(frontendShotTool(run, settings), 1);
  testing::internal::GetCapturedStderr();
  // The tool sets the variable in this process, where later tests would find it.
  unsetenv("VESK_FE_STYLE");
}

TEST(FrontendShotTool, TheRunsArcadeRegionsUnlessTheCallerNamedSome) {
  test::MenuPcFiles pc;
  pc.write();
  test::TempDir out;
  game::LaunchConfig settings;
  settings.pc = pc.dir;
  RunOptions run;
  run.frontendShot = (out.path() / "menu.png").string();
  run.frontendScreen = 21;
  unsetenv("VESK_FE_REGIONS");
  // The empty value comes first: a run without regions must not block the folder that the next run
  // names.
  for (const char* regions : {"", "/the/run's/regions"}) {
    run.regions = regions;
    testing::internal::CaptureStdout();
    EXPECT_EQ(frontendShotTool(run, settings), 0);
    testing::internal::GetCapturedStdout();
  }
  EXPECT_STREQ(std::getenv("VESK_FE_REGIONS"), "/the/run's/regions");
  // run.regions still names the run's folder, so the caller's value has to win over a filled one.
  setenv("VESK_FE_REGIONS", "/the/caller's", 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(frontendShotTool(run, settings), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_STREQ(std::getenv("VESK_FE_REGIONS"), "/the/caller's");
  unsetenv("VESK_FE_REGIONS");
  unsetenv("VESK_FE_STYLE");
}

}  // namespace
}  // namespace vesk
