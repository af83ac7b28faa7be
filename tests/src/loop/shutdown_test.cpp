// The end of a run: the timing reports and the full-screen state saved into
// launcher.ini only when the player switched it outside a test run.
#include "src/loop/shutdown.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/session/whizzo_clock.h"
#include "game/settings/launch_config.h"
#include "tests/support/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "util/display.h"

namespace {

// The rates are the counts over the run time: 5752 ticks in 100 s give 57.52, and 6000 renders
// give 60.0. The render limit and the arcade speed in the text come from the defaults of
// RunTiming.
TEST(Shutdown, TimingReport) {
  vesk::RunTiming t;
  EXPECT_EQ(vesk::timingReport(t), "") << "the game screen never shown: no report";
  t.ticks = 5752;
  t.renders = 6000;
  t.runNs = 100000000000;
  t.swapInterval = 1;
  EXPECT_EQ(vesk::timingReport(t),
            "timing: 5752 game ticks, 6000 renders in 100.00 s: 57.52 ticks/s, 60.0 renders/s "
            "(render limit 60, vsync 1, game speed arcade 57.5242 Hz, smooth off)\n");
  t.gamespeed = -1;
  t.clock.pcMode = true;
  t.smooth = true;
  EXPECT_NE(vesk::timingReport(t).find("game speed 60 60.0000 Hz, smooth on)"), std::string::npos);
}

// The second and fourth phases have neither ticks nor time and get no line. The rate uses each
// phase's own display time, so 230 ticks in 2 s give 115.
TEST(Shutdown, WhizzoTimingForEachPhaseShown) {
  vesk::game::WhizzoClock c;
  c.phaseTicks = {10, 0, 230, 0};
  c.displayNs = {1000000000, 0, 2000000000, 0};
  EXPECT_TRUE(vesk::whizzoTiming(c).empty()) << "the fast-play mode off";
  c.level = 3;
  const std::vector<std::string> lines = vesk::whizzoTiming(c);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "whizzo timing (Nightmare): normal-rate 10 ticks in 1.00 s = 10.00 ticks/s\n");
  EXPECT_EQ(lines[1], "whizzo timing (Nightmare): boss 230 ticks in 2.00 s = 115.00 ticks/s\n");
}

struct FullscreenAtExit : ::testing::Test {
  vesk::test::TempDir prefs;
  std::string folder = vesk::test::folderOf(prefs);
  // The live state is shared by the whole process, so it goes back to -1, the value for no toggle,
  // before another test runs.
  void TearDown() override { vesk::util::fullscreenLive() = -1; }
};

TEST_F(FullscreenAtExit, SavedOnlyAfterAToggleOutsideATestRun) {
  const std::string stored = "players=3\nfullscreen=1\n";
  // The file says 1 and the live state 0, so a save is visible as a change. Only the last case has
  // both a toggle and a normal run.
  const struct {
    int live;
    bool testRun, written;
  } kCases[] = {{-1, false, false}, {0, true, false}, {0, false, true}};
  for (const auto& c : kCases) {
    prefs.write("launcher.ini", stored);
    vesk::util::fullscreenLive() = c.live;
    EXPECT_EQ(vesk::saveFullscreenAtExit(folder, "", c.testRun), c.written) << c.live << c.testRun;
    const std::string after = vesk::test::readAll(prefs.file("launcher.ini"));
    if (!c.written) {
      EXPECT_EQ(after, stored);
      continue;
    }
    vesk::game::LaunchConfig stored;
    ASSERT_TRUE(stored.load(prefs.file("launcher.ini")));
    // The save starts from the file's own settings and replaces the full-screen entry, which is
    // why players is still 3.
    EXPECT_EQ(stored.players, 3) << "the stored settings, not this run's";
    vesk::util::fullscreenLive() = -1;
    EXPECT_EQ(stored.fullscreen, 0) << "the live state";
  }
}

TEST_F(FullscreenAtExit, AFileThatCannotBeReadIsLeftAlone) {
  vesk::util::fullscreenLive() = 1;
  // The path exists but cannot be read as a file, which differs from no file at all: here nothing
  // is saved and one log line is written, while the missing file further down is created from the
  // defaults.
  std::filesystem::create_directories(prefs.file("launcher.ini"));  // a folder in its place
  vesk::test::LogCapture log;
  EXPECT_FALSE(vesk::saveFullscreenAtExit(folder, "", false));
  EXPECT_TRUE(std::filesystem::is_directory(prefs.file("launcher.ini")));
  EXPECT_EQ(log.count("settings: " + folder + "launcher.ini could not be read"), 1);
  std::filesystem::remove(prefs.file("launcher.ini"));
  EXPECT_TRUE(vesk::saveFullscreenAtExit(folder, "", false)) << "no file yet: the defaults are saved";
  vesk::game::LaunchConfig stored;
  ASSERT_TRUE(stored.load(prefs.file("launcher.ini")));
  vesk::util::fullscreenLive() = -1;
  EXPECT_EQ(stored.fullscreen, 1);
}

}  // namespace
