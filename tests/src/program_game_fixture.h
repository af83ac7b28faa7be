// The program as main wires it, over a game booted from synthetic region
// files on the game screen, for the tests of the game screen's passes in the
// whole program: its start-up of a command line, the booted game taken by
// the loop, the menus built as the first choice to play builds them.
#pragma once

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/launcher/launcher.h"
#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "src/loop/game_start.h"
#include "src/program.h"
#include "src/start/game_boot.h"
#include "src/start/session.h"
#include "tests/src/loop_fixture.h"
#include "tests/src/program_start.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/fresh_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

struct ProgramGame : LoopFixture {
  TempDir root, regions;
  MenuPcFiles pc;
  // The setup window, whose check of the PC files passed; never clicked, so
  // its record is not saved.
  game::LaunchConfig launcherSettings;
  game::Launcher launcher{launcherSettings};
  // Made before the program, so that it takes the lines of the program's
  // workers until they are joined.
  LogCapture log;
  Program p;
  std::unique_ptr<Session> session;
  std::unique_ptr<MainLoop> game;
  // A case in a fresh process drops the loop and the session as the
  // fixture's end does, their workers joined, before the process ends.
  FreshProcessEnd freshEnd{[this] {
    TearDown();
    game.reset();
    session.reset();
  }};

  void SetUp() override {
    LoopFixture::SetUp();
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    ArcadeRegions().write(regions.path().string());
    regions.write("copro_data.bin", std::string(0x400, '\0'));
    pc.write();
    wireProgram(p);
    p.setupWindow.launcher = &launcher;
    launcher.pcOk = true;
  }
  void TearDown() override { SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST); }

  // The program's start-up of a command line, its game booted and taken by
  // the loop on the game screen.
  void boot(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--mute", "--root", root.path().string(), "--regions", regions.path().string(),
                                     "--no-title"};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_NO_FATAL_FAILURE(startProgram(p, args, out, err));
    session = std::make_unique<Session>(p.parts.session);
    session->screenState = kGameScreen;
    session->onlineMenu = p.parts.session.onlineMenu(
        onlineDefaults(p.start.net, p.start.run.start, p.start.settings, nullptr));
    game = std::make_unique<MainLoop>(p.start, *session, p.parts.loop, clock);
    p.parts.loopMade(*game);
    game->width = game->windowWidth = kWidth;
    game->height = game->windowHeight = kHeight;
    ASSERT_TRUE(bootGame(p.start)) << p.start.boot.error;
    takeBootedGame(*game);
    game->game.view = std::make_unique<game::GameView>();
  }
  // The menus as the program builds them on the first choice to play.
  void buildMenus() {
    session->setupSettings = p.start.settings;
    session->setupSettings.pc = pc.dir;
    session->setupSettings.menustyle = 0;  // the classic look
    p.frontend.exeMade = true;             // no game exe beside the package
    p.frontend.loop = game.get();
    ASSERT_TRUE(p.menuHooks.screens.buildFrontend());
    game->setupEnabled = game->frontendBuilt = true;
  }
  game::Runtime& rt() { return *game->game.runtime; }
  // n passes of the loop; the game frames they ran.
  std::uint64_t ranFrames(int n) {
    const std::uint64_t before = rt().frameNumber;
    for (int i = 0; i < n && game->running; ++i) {
      clock.t += 20'000'000;  // a pass of 20 ms
      game->pass();
    }
    return rt().frameNumber - before;
  }
};

}  // namespace vesk::test
