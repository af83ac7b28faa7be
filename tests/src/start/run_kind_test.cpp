// What kind of run the command line and the environment make: whether a
// player watches it (a crash may show its box) and whether it keeps a log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "src/start/run_options.h"

namespace {

using vesk::RunOptions;

// Each row starts from a fresh RunOptions and changes one thing, so a wrong answer points at that
// switch alone. The pair of flags shows three groups: a player's run (true, true), an unattended
// run with a log (false, true) and a tool that leaves none (false, false). The row with frames = 0
// must differ from the first one, so zero frames cannot also be the value for no count given.
TEST(RunKind, ToolsChecksAndCapturesAreUnattendedAndSomeKeepNoLog) {
  const struct {
    const char* what;
    std::function<void(RunOptions&)> ask;
    bool interactive, keepsLog;
  } kCases[] = {
      {"nothing asked", [](RunOptions&) {}, true, true},
      {"--frames 0", [](RunOptions& r) { r.frames = 0; }, false, false},
      {"--check-files", [](RunOptions& r) { r.checkFiles = true; }, false, false},
      {"--frontend-shot", [](RunOptions& r) { r.frontendShot = "menu.png"; }, false, false},
      {"--add-to-steam", [](RunOptions& r) { r.steam = 1; }, false, false},
      {"--remove-from-steam", [](RunOptions& r) { r.steam = 2; }, false, false},
      {"--create-shortcut", [](RunOptions& r) { r.createShortcut = true; }, false, false},
      {"--input-test", [](RunOptions& r) { r.inputTest = "keys.txt"; }, false, true},
      {"--checkpoints", [](RunOptions& r) { r.checkpoints = "cp"; }, false, true},
      {"--export-lang", [](RunOptions& r) { r.exportLang = "out.txt"; }, false, true},
      {"--lang-check", [](RunOptions& r) { r.langCheck = "de"; }, false, true},
      {"--auto-start", [](RunOptions& r) { r.autoStart = true; }, false, true},
      {"--render", [](RunOptions& r) { r.render = true; }, false, true},
      {"--shot-at 300", [](RunOptions& r) { r.shotAt = {300}; }, false, true},
      {"--lang-shots", [](RunOptions& r) { r.langShots = "shots"; }, false, true},
      {"a setting for this run", [](RunOptions& r) { r.settings.players = 2; }, true, true},
  };
  for (const auto& c : kCases) {
    RunOptions run;
    c.ask(run);
    EXPECT_EQ(vesk::interactive(run), c.interactive) << c.what;
    EXPECT_EQ(vesk::keepsLog(run), c.keepsLog) << c.what;
  }
}

// The empty value is the point here: the variable counts by being present, not by what it holds.
// Unlike the tools of the table above, such a run still keeps its log.
TEST(RunKind, ATestSwitchOfTheEnvironmentMakesTheRunUnattendedWhateverItsValue) {
  for (const char* name : {"VESK_KEYS", "VESK_ONLINE_TEST", "VESK_MENU_SEQ", "VESK_NET_EDGE_TEST"}) {
    // A variable inherited from the shell would let the next check pass for the wrong reason, so
    // the loop stops unless the run starts out interactive.
    ASSERT_TRUE(vesk::interactive(RunOptions{})) << name;
    setenv(name, "", 1);
    EXPECT_FALSE(vesk::interactive(RunOptions{})) << name;
    EXPECT_TRUE(vesk::keepsLog(RunOptions{})) << name;
    unsetenv(name);
  }
}

}  // namespace
