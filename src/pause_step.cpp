// The pause menu and the hold-to-skip of a cut-scene, once a game pass
// before the ticks.
#include "src/game_screen.h"
#include "src/main_loop.h"

namespace vesk {

bool GameScreen::pauseStep(MainLoop& l) {
  l.paused = (l.hooks.game.pauseOpen && l.hooks.game.pauseOpen()) ||
             (l.hooks.game.photoMode && l.hooks.game.photoMode());
  pause = {};
  return true;
}

}  // namespace vesk
