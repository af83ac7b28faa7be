// The settings that take effect during play: copied from the settings the
// in-game settings page edited into the running game's when the page
// closes. Every other setting waits for the next game's start.
#pragma once

namespace vesk {
namespace game {
class LaunchConfig;
}

// Copies the live settings of edited into running; the reload and retry
// rules only when no online game runs (the peers play by the same rules).
void liveSettings(game::LaunchConfig& running, const game::LaunchConfig& edited, bool online);

}  // namespace vesk
