// The pause menu and the hold-to-skip of a cut-scene, once a game pass
// before the ticks.
#include "src/game_screen.h"
#include "src/main_loop.h"

namespace vesk {

bool GameScreen::pauseStep(MainLoop& l) {
  const bool photo = l.hooks.game.photoMode && l.hooks.game.photoMode();
  l.pauseInput.toggle = l.pauseInput.toggle || pause.toggle;
  l.pauseInput.select = l.pauseInput.select || pause.select || pause.clicked;
  l.pauseInput.up = l.pauseInput.up || pause.up;
  l.pauseInput.down = l.pauseInput.down || pause.down;
  l.pauseInput.wheel += pause.pointerDy;
  l.pauseInput.pointerMoved = l.pauseInput.pointerMoved || pause.moved;
  if (pause.item >= 0) l.pauseInput.pointerItem = pause.item;
  if (photo)
    l.pauseInput = {};  // the menu does not run in photo mode
  else
    l.pauseFrame(*l.game.runtime);
  l.paused = l.pause.open || photo;
  pause = {};
  return true;
}

}  // namespace vesk
