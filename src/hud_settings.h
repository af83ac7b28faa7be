// The HUD's settings from the running settings: the picture's width rules,
// the hit marks, the boss cards, the sights and the custom crosshair
// folders.
#pragma once

#include <string>
#include <vector>

namespace vesk::game {
class Hud;
struct LaunchConfig;
}  // namespace vesk::game

namespace vesk {

void applyHudSettings(game::Hud& hud, const game::LaunchConfig& settings,
                      const std::vector<std::string>& crosshairFolders);

}  // namespace vesk
