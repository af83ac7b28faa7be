// The cut-scene viewer's key-hint lines: what the keys (or a pad's buttons,
// by the pad's button names) do, the viewer's state, and which effects are
// on. None of the texts is translated.
#pragma once

#include <string>

namespace vesk::game {

// The line shown when the scene is over; padStyle below 0 names keys.
std::string overLine(bool freeCam, int padStyle);
// The viewer's keys after its state (PAUSED, SLOW, SLOW CAM).
std::string keysLine(bool paused, bool slow, bool freeCam, int padStyle, bool freeCamFast, bool slowCam);
// Hit sparks, muzzle flash and blood, on or off.
std::string fxLine(bool sparks, bool muzzle, bool blood);

}  // namespace vesk::game
