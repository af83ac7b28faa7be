// --setup-test and --uninstall from a program that is not in a package: the
// install's last line and exit code, and the uninstaller's refusal.
#include "src/tools/install_tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/settings/launch_config.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// Runs the two install commands from a program that is not in a package and checks what each
// prints and returns. The setup writes to a stream the test hands in, so its text is read back
// from a temporary file, while the uninstaller's text is captured from standard output.
TEST(InstallTools, SetupTestPrintsTheResult) {
  test::TempDir dir;
  RunOptions options;
  options.setupTest = dir.file("dest");
  game::LaunchConfig settings;
  std::FILE* out = std::tmpfile();
  const int code = setupTestTool(options, settings, out);
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text.push_back(char(c));
  std::fclose(out);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(text,
            "SETUP TEST: FAILED: This copy is not a package (no vesk_package.txt): build it with "
            "tools\\make_portable_vesk.ps1. (game exe: )\n");
  // A refused setup must not leave the install marker behind in the destination.
  EXPECT_FALSE(std::filesystem::exists(options.setupTest + "/vesk_install.txt"));
}

TEST(InstallTools, UninstallOutsideAnInstalledCopyRemovesNothing) {
  RunOptions options;
  options.uninstall = true;
  // With the confirmation already given, the refusal below comes from the missing marker file and
  // not from an unanswered question.
  options.confirmUninstall = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(uninstallTool(options, game::LaunchConfig()), 2);
  const std::string text = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(text.starts_with("uninstall: This is not an installed copy of Dunmarrow: Ossuvane (no "
                               "vesk_install.txt in "))
      << text;
}

}  // namespace
}  // namespace vesk
