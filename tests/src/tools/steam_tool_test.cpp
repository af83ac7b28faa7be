// --add-to-steam and --remove-from-steam on a test file: every report line
// printed, the exit code from the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/settings/launch_config.h"
#include "src/tools/steam_tool.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// Runs the Steam command on a shortcut file in a temporary folder and returns what it printed,
// with the exit code handed back through a reference. The test adds the shortcut, removes it and
// removes it again; each step relies on the file the one before left.
std::string run(const RunOptions& options, const game::LaunchConfig& settings, int& code) {
  std::FILE* out = std::tmpfile();
  code = steamTool(options, settings, out);
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text.push_back(char(c));
  std::fclose(out);
  return text;
}

TEST(SteamTool, AddsAndRemovesTheShortcutPrintingEveryLine) {
  test::TempDir dir;
  RunOptions options;
  options.steam = 1;
  options.steamTestVdf = dir.file("shortcuts.vdf");
  game::LaunchConfig settings;
  int code = -1;
  std::string out = run(options, settings, code);
  EXPECT_EQ(code, 0) << out;
  // Missing artwork is reported but does not fail the run: the code is still 0.
  EXPECT_NE(out.find("no artwork: the PC files are not set\n"), std::string::npos) << out;
  EXPECT_NE(out.find("added \"Dunmarrow: Ossuvane\" in " + options.steamTestVdf + "\n"), std::string::npos) << out;

  // The value 1 adds the shortcut and 2 removes it.
  options.steam = 2;
  out = run(options, settings, code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("removed \"Dunmarrow: Ossuvane\" from " + options.steamTestVdf + "\n"), std::string::npos) << out;
  // The same removal again finds no shortcut, which gives 1 and a single line.
  out = run(options, settings, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, "\"Dunmarrow: Ossuvane\" is not in Steam: nothing to remove.\n");
}

}  // namespace
}  // namespace vesk
