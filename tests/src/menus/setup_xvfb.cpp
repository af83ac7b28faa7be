// The setup window as the game's first screen on a real X display (Xvfb,
// SDL's x11 driver), wired as the game's main wires it: drawn in the
// window of the setup form, the full-screen key ignored, and its Escape on
// the first page ends the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/renderer.h"
#include "src/frontend/frontend_session.h"
#include "src/frontend/frontend_wiring.h"
#include "src/game_main.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_pass.h"
#include "src/start/run_options.h"
#include "src/menus/setup_window.h"
#include "src/start/startup.h"
#include "tests/support/gl_context.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(SetupX11, TheSetupWindowIsShownAndItsEscapeEndsTheRun) {
  vesk::test::pinMesa();
  vesk::test::TempDir prefs;
  setenv("VESK_PREF_DIR", prefs.path().c_str(), 1);
  setenv("VESK_KEYS", "3:F11;6:Escape;100:quit", 1);
  vesk::startSwitches();
  vesk::GameParts parts;
  vesk::MenuPassHooks menuHooks;
  vesk::WindowSetup setup;
  vesk::installSetupWindow(setup, parts.session, parts.loop, menuHooks.screens);
  vesk::GameStart nextGame;
  vesk::MenuPass menus(menuHooks, nextGame);
  vesk::FrontendWiring frontend(menus.asks, menus.start, menus.music);
  vesk::MenuPicture picture;
  vesk::installFrontend(menus, menuHooks, frontend, picture, parts.loop, true);
  // The fourth frame as drawn, read back before it is shown.
  std::vector<std::uint8_t> rgb;
  int frames = 0, formWidth = 0, formHeight = 0;
  bool fullscreen = false, resizable = true;
  menuHooks.screens.launcherFrame = [&, inner = menuHooks.screens.launcherFrame](int w, int h) {
    const int result = inner(w, h);
    if (++frames == 4) rgb = vesk::Renderer::readBack(w, h);
    return result;
  };
  int setupPasses = 0;
  parts.loop.setupPass = [&, inner = parts.loop.setupPass](vesk::MainLoop& l) {
    ++setupPasses;
    inner(l);
    fullscreen = fullscreen || (SDL_GetWindowFlags(l.w.window) & SDL_WINDOW_FULLSCREEN) != 0;
    resizable = (SDL_GetWindowFlags(l.w.window) & SDL_WINDOW_RESIZABLE) != 0;
    SDL_GetWindowSize(l.w.window, &formWidth, &formHeight);
  };
  std::vector<std::string> args = {"vesk"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  vesk::RunOptions run;
  vesk::Startup start(run, parts.entry, parts.start, stdout, stderr);
  EXPECT_EQ(vesk::gameMain(static_cast<int>(argv.size()), argv.data(), parts, start), 0);
  EXPECT_GE(setupPasses, 6);
  EXPECT_LT(setupPasses, 100) << "the Escape ended the run, not the script's quit";
  EXPECT_EQ(setup.launcher, nullptr) << "the session let the window go";

  EXPECT_FALSE(fullscreen) << "F11 is not the setup window's";
  EXPECT_FALSE(resizable);
  EXPECT_EQ(formWidth, 960);
  EXPECT_EQ(formHeight, 600);
  ASSERT_FALSE(rgb.empty()) << "the setup window drew no frame";
  // The window's face colour covers much of the picture; the clear colour
  // alone would be dark red.
  std::size_t face = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    face += rgb[i] == 0xF0 && rgb[i + 1] == 0xF0 && rgb[i + 2] == 0xF0;
  EXPECT_GT(face, rgb.size() / 3 / 4) << "of " << rgb.size() / 3 << " pixels";
}

}  // namespace
