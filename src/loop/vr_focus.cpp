// The headset's focus in the VR simulation, watched once a pass after the
// game's events: a focus lost in play pauses the game, as taking the headset
// off does; its return is reported, and under VESK_QUEST_LIFECYCLE it leaves
// the pause that the loss opened, never one the player opened himself.
#include <cstdio>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/start/dev_switches.h"
#include "src/loop/game_screen.h"
#include "src/loop/main_loop.h"

namespace vesk {

void GameScreen::vrFocus(MainLoop& l) {
  if (!l.questVr()) return;
  // A pause closed since the loss is no longer the loss's own.
  if (!l.pause.open) vrLossPaused = false;
  const bool focused = l.w.vr->sessionFocused();
  if (focused == vrFocused) return;
  vrFocused = focused;
  const game::Runtime& rt = *l.game.runtime;
  const auto frame = static_cast<unsigned long long>(rt.frameNumber);
  if (!focused) {
    const GameHooks& h = l.hooks.game;
    const bool inPlay = !l.online() && rt.mem.u16(port::A::kMode) == 4 && !l.pause.open &&
                        !(h.photoMode && h.photoMode()) && !(h.sceneViewer && h.sceneViewer());
    if (inPlay) l.pause.focus(false);
    vrLossPaused = inPlay && l.pause.open;
    vrAwayFrom = rt.frameNumber;
    std::fprintf(l.s.out,
                 "quest-sim: session focus lost at game frame %llu (in play %d): paused %d\n",
                 frame, inPlay ? 1 : 0, l.pause.open ? 1 : 0);
  } else {
    std::fprintf(
        l.s.out,
        "quest-sim: session focused again at game frame %llu (%llu game frames while away): "
        "paused %d\n",
        frame,
        static_cast<unsigned long long>(rt.frameNumber >= vrAwayFrom ? rt.frameNumber - vrAwayFrom
                                                                     : 0),
        l.pause.open ? 1 : 0);
    if (vrLossPaused && devSwitch("VESK_QUEST_LIFECYCLE")) l.pause.focus(true);
    vrLossPaused = false;
  }
  std::fflush(l.s.out);
}

}  // namespace vesk
