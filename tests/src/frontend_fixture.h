// The loop of a run whose player chose to play, with the menu pass and the
// front end's wiring over its request record: PC files that the front end loads, a
// settings folder of the test's own, and the setup window's settings (the
// ones the menus edit) naming those files.
#pragma once

#include <string>
#include <vector>

#include "game/settings/launch_config.h"
#include "src/frontend/frontend_session.h"
#include "src/frontend/frontend_wiring.h"
#include "src/menus/menu_pass.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/menu_pc_files.h"

namespace vesk::test {

struct FrontendFixture : LoopFixture {
  // tourFrames: the menu tour's frames a page, as the start's switch gives
  // them; 0 no tour.
  explicit FrontendFixture(int tourFrames = 0) : menus{menuHooks, run.start, tourFrames} {}
  MenuPcFiles pc;
  MenuPassHooks menuHooks;
  MenuPass menus;
  MenuAsks& asks = menus.asks;
  GameStart& game = menus.start;
  FrontendWiring wiring{asks, game, menus.music};

  // The loop in the setup window's state; writeFiles false leaves the PC
  // folder without its sprite file.
  void begin(std::vector<std::string> args = {}, bool writeFiles = true) {
    if (writeFiles) pc.write();
    args.push_back("--mute");
    start(std::move(args), kSetupScreen);
    w->setupSettings = s->settings;
    w->setupSettings.pc = pc.dir;
  }
  game::Frontend& f() { return *wiring.frontend; }
  game::LaunchConfig& edited() { return w->setupSettings; }
  // launcher.ini as it is on disk.
  game::LaunchConfig saved() const {
    game::LaunchConfig c;
    c.load(s->settingsFolder + "launcher.ini");
    return c;
  }
};

// The front end installed in the loop over its menu picture, the setup
// window's choice to play made, and game starts counted instead of run.
struct FrontendSessionFixture : FrontendFixture {
  using FrontendFixture::FrontendFixture;
  MenuPicture picture;
  int starts = 0;

  void SetUp() override {
    FrontendFixture::SetUp();
    installFrontend(menus, menuHooks, wiring, picture, hooks, false);
    hooks.startGameFromMenu = [this](MainLoop&) {
      ++starts;
      return true;
    };
    begin();
    w->readyToPlay = true;
  }
};

}  // namespace vesk::test
