// The game end to end on a real X display (Xvfb, SDL's x11 driver): the
// command line without the setup window enters the game, which ticks and
// draws until the key script's quit at pass 10 ends it with 0. The game
// that starts is a runtime on a synthetic board, its HUD a square.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "render/gl.h"
#include "render/png.h"
#include "src/game_main.h"
#include "src/input_test/input_test.h"
#include "src/loop/main_loop.h"
#include "src/start/run_options.h"
#include "src/start/startup.h"
#include "tests/support/gl_context.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(GameX11, NoLauncherEntersTheGameTicksDrawsAndQuitsAtPass10) {
  vesk::test::pinMesa();
  vesk::test::TempDir prefs, shots;
  setenv("VESK_PREF_DIR", prefs.path().c_str(), 1);
  setenv("VESK_KEYS", "5:shot=e2e;10:quit", 1);
  vesk::startSwitches();
  vesk::test::RuntimeBoard board;
  vesk::GameParts parts;
  std::vector<std::uint32_t> gamePasses;
  parts.loop.startGameFromMenu = [&](vesk::MainLoop& loop) {
    loop.game.runtime = &board.rt;
    return true;
  };
  parts.loop.applyDevices = [&](vesk::MainLoop& loop) { gamePasses.push_back(loop.passes); };
  parts.loop.hudDraw = [](vesk::MainLoop&, int, int height) {
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(10, height - 30, 20, 20);
    gl::ClearColor(1, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
  };
  std::vector<std::string> args = {"vesk", "--no-launcher", "--shot-dir", shots.path().string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  vesk::RunOptions run;
  vesk::Startup start(run, parts.entry, parts.start, stdout, stderr);
  EXPECT_EQ(vesk::gameMain(static_cast<int>(argv.size()), argv.data(), parts, start), 0);
  ASSERT_FALSE(gamePasses.empty());
  EXPECT_EQ(gamePasses.front(), 0u) << "the game from the first pass";
  EXPECT_EQ(gamePasses.back(), 10u) << "the quit ends pass 10";
  EXPECT_GT(board.rt.frameNumber, 0u) << "the game ticked";

  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  ASSERT_TRUE(vesk::readPngRgba(shots.file("e2e.png"), width, height, rgba, error)) << error;
  EXPECT_EQ(width, 992);
  EXPECT_EQ(height, 768);
  const std::size_t hud = (20u * static_cast<std::size_t>(width) + 20u) * 4;
  EXPECT_EQ(rgba[hud], 255);
  EXPECT_EQ(rgba[hud + 1], 0);
  const std::size_t clear = (400u * static_cast<std::size_t>(width) + 500u) * 4;
  EXPECT_EQ(rgba[clear], 5) << "the game's clear colour, 0.02";
  EXPECT_EQ(rgba[clear + 2], 10);
}

}  // namespace

namespace {

// The scripted input test as the game's main installs it: a report that
// cannot be written ends the run with 1 before any pass; a written one
// records the game's quit midway, the two final checks and the summary.
TEST(GameX11, TheInputTestsReportOrItsRefusalEndTheRun) {
  vesk::test::pinMesa();
  vesk::test::TempDir prefs, reports;
  setenv("VESK_PREF_DIR", prefs.path().c_str(), 1);
  setenv("VESK_KEYS", "40:quit", 1);
  vesk::startSwitches();
  for (const bool writable : {false, true}) {
    SCOPED_TRACE(writable ? "writable" : "refused");
    vesk::test::RuntimeBoard board;
    vesk::GameParts parts;
    int games = 0;
    parts.loop.startGameFromMenu = [&](vesk::MainLoop& loop) {
      ++games;
      loop.game.runtime = &board.rt;
      return true;
    };
    // The input test opens on the setup window, whose start goes to the game.
    parts.loop.setupPass = [&](vesk::MainLoop& l) {
      if (parts.loop.startGameFromMenu(l)) {
        l.w.screenState = vesk::kGameScreen;
        l.startSchedule();
      }
    };
    parts.inputTest = [&parts](vesk::MainLoop& l) {
      vesk::InputTestLinks links;
      links.loop = &l;
      links.settings = links.live = &l.s.settings;
      links.reportName = l.s.run.inputTest;
      return vesk::installInputTest(parts.loop, links);
    };
    const std::string report = writable ? reports.file("report.txt") : reports.file("no/such/folder/report.txt");
    // Game data chosen, so that no setup window is asked for; the board
    // stands in for the game they would boot.
    std::vector<std::string> args = {"vesk",          "--no-launcher", "--arcade", prefs.path().string(),
                                     "--pc",          prefs.path().string(), "--input-test", report};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    vesk::RunOptions run;
    vesk::Startup start(run, parts.entry, parts.start, stdout, stderr);
    EXPECT_EQ(vesk::gameMain(static_cast<int>(argv.size()), argv.data(), parts, start), writable ? 0 : 1);
    if (!writable) {
      EXPECT_EQ(games, 0) << "no pass ran";
      continue;
    }
    const std::string text = vesk::test::readAll(report);
    ASSERT_FALSE(text.empty());
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; at < text.size(); at = next + 1) {
      next = text.find('\n', at);
      lines.push_back(text.substr(at, next - at));
    }
    ASSERT_GE(lines.size(), 4u);
    const std::size_t n = lines.size();
    EXPECT_EQ(lines[n - 4].rfind("FAIL frame ", 0), 0u);
    EXPECT_NE(lines[n - 4].find(": the game quit instead of going back to the launcher (stage 0)"), std::string::npos);
    EXPECT_NE(lines[n - 2].find(": Esc on the end screen: back in the main menu (stage -1)"), std::string::npos);
    int checks = 0, failed = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      checks += lines[i].rfind("ok   frame ", 0) == 0 || lines[i].rfind("FAIL frame ", 0) == 0;
      failed += lines[i].rfind("FAIL frame ", 0) == 0;
    }
    EXPECT_EQ(lines[n - 1], std::to_string(checks) + " checks, " + std::to_string(failed) + " failed");
  }
  unsetenv("VESK_KEYS");
}

}  // namespace
