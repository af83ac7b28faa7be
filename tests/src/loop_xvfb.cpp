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
#include "src/main_loop.h"
#include "src/run_options.h"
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
  EXPECT_EQ(vesk::gameMain(static_cast<int>(argv.size()), argv.data(), parts), 0);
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
