// The pause menu's hold on the session: its sounds and the pause of the
// game's voices through the audio, and the four requests that the main loop
// polls once a frame.
#pragma once

#include <memory>

#include "game/input/pause.h"

namespace vesk {
namespace game {
class Audio;
}

// What the pause menu asks of the session; the main loop acts on each and
// clears it.
struct SessionRequests {
  bool leave = false;
  bool retry = false;
  bool settings = false;
  bool photo = false;
};

// Installs the menu's six callbacks: its sounds as PC cues and its pause of
// the sample voices on the audio when there is one (the audio may be made
// or dropped later), its four items as the requests.
void wirePause(game::Pause& pause, const std::unique_ptr<game::Audio>& audio, SessionRequests& requests);

}  // namespace vesk
