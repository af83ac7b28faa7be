// The cut-scene viewer's session bound into a front end's wiring and a
// loop's hooks, for the tests of the viewer on the game screen.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "src/frontend/frontend_wiring.h"
#include "src/menus/menu_music.h"
#include "src/menus/menu_pass.h"
#include "src/menus/menu_requests.h"
#include "src/frontend/scene_view_session.h"

namespace vesk::test {

struct SceneViewWiring {
  MenuAsks asks;
  GameStart gameStart;
  MenuMusic music;
  FrontendWiring wiring{asks, gameStart, music};
  MenuPassHooks menus;
  SceneViewSession session;

  // The settings file of a settings folder as it stands.
  static std::string settingsText(const std::string& folder) {
    std::ifstream in(folder + "launcher.ini");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

}  // namespace vesk::test
