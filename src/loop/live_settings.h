// The settings that take effect during play: copied from the settings the
// in-game settings page edited into the running game's when the page
// closes. Every other setting waits for the next game's start.
#pragma once

#include <string>

namespace vesk {
namespace game {
class LaunchConfig;
class LightGuns;
}  // namespace game

// Copies the live settings of edited into running; the reload and retry
// rules only when no online game runs (the peers play by the same rules).
void liveSettings(game::LaunchConfig& running, const game::LaunchConfig& edited, bool online);

// A calibration the light guns finished (their changed mark, cleared here):
// the four seats' rectangles into the running settings and, when edited is
// given, into the edited record, saved as launcher.ini in settingsFolder
// when that is not empty. True when there was one. Called every game pass:
// without a finished calibration it does nothing.
bool keepGunCalibration(game::LightGuns& guns, game::LaunchConfig& running, game::LaunchConfig* edited,
                        const std::string& settingsFolder);

}  // namespace vesk
