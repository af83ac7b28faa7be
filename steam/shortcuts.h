// The game as a non-Steam shortcut in every Steam account of the computer:
// added or updated with its library pictures, or taken out with them. Steam
// must not run meanwhile (it rewrites its list when it exits); a test run
// on a given shortcut file does not ask.
#pragma once

#include "steam/steam.h"

namespace vesk::steam {

// The shortcut's name in Steam, and the short name of earlier shortcuts of
// the same game.
inline constexpr const char* kTitle = "Dunmarrow: Ossuvane";
inline constexpr const char* kShortTitle = "VESK Ossuvane";

Result addToSteam(const Options& options);
// Takes out every shortcut named with either title, and its pictures.
Result removeFromSteam(const Options& options);
// Whether a Steam client process runs.
bool steamRunning();

}  // namespace vesk::steam
