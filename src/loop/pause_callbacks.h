// The pause menu's hold on the session: its sounds and the pause of the
// game's voices through the audio, and the four requests that the main loop
// polls once a frame.
#pragma once

#include <memory>

#include "game/input/pause.h"
#include "src/loop/game_hooks.h"

namespace vesk {
namespace game {
class Audio;
}

// Installs the menu's six callbacks: its sounds as PC cues and its pause of
// the sample voices on the audio when there is one (the audio may be made
// or dropped later), its four items as the requests that the game screen
// takes.
void wirePause(game::Pause& pause, const std::unique_ptr<game::Audio>& audio, PauseRequests& requests);

}  // namespace vesk
