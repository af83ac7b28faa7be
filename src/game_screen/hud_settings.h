// What a game frame hands the HUD besides the runtime: its settings from
// the running settings (the picture's width rules, the hit marks, the boss
// cards, the sights and the custom crosshair folders), and the seats' aims
// as the game logic holds them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/hud/hud.h"

namespace vesk::game {
class LaunchConfig;
class Runtime;
}  // namespace vesk::game

namespace vesk {

// typingOffline: the typing mode runs without online play, where the first
// seat shows no sight.
void applyHudSettings(game::Hud& hud, const game::LaunchConfig& settings,
                      const std::vector<std::string>& crosshairFolders, bool typingOffline);

// The seats' aims in a width x height frame's pixels, from the game's gun
// input.
game::Hud::Aims gameAims(const game::Runtime& rt, int width, int height);

class OnlineGame;

// Marks the seats whose CPU teammate's sight shows (teamSeatShown): the
// HUD's CPU label of each and the runtime's team-sight mask. team: a team
// plays the seats of teamSeats (bit s: seat s); online: the online game,
// null offline. The mask.
std::uint32_t markTeamSights(game::Hud& hud, game::Runtime& rt, bool team, std::uint32_t teamSeats,
                             const OnlineGame* online);

}  // namespace vesk
