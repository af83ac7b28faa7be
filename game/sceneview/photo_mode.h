// Photo mode over a paused offline game: its free camera, the camera it was
// entered at (the reset point), the hidden HUD, the help lines and the short
// notes shown over the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/sceneview/free_cam.h"
#include "render/renderer.h"

namespace vesk::game {

class PhotoMode {
 public:
  bool active = false;
  bool fromPause = false;  // entered from the pause menu
  bool hudHidden = false;
  FreeCam freeCam;
  int padStyle = -1;  // button names of the help lines; -1 keyboard
  Camera saved;       // the game camera at entry
  std::string note;
  std::uint64_t noteUntil = 0;  // ms

  // Why photo mode cannot start here, or null: an online game first, then VR.
  static const char* blocked(bool online, bool vr);
  void enter(const Camera& camera, bool fromPauseMenu);
  void leave();
  // The free camera's field of view in whole degrees.
  int fovDegrees() const;
  // The three help lines (never translated).
  std::vector<std::string> helpLines() const;
  // Shows text from now until now + ms (both milliseconds).
  void showNote(const std::string& text, std::uint64_t now, std::uint64_t ms);
  // The note while it lasts, else an empty text.
  std::string noteNow(std::uint64_t now) const;
};

}  // namespace vesk::game
