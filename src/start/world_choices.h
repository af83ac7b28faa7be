// What the game's worlds are made with, decided from the start-up's
// settings: the Quest layout of the menus, the view's PC folder, the blood
// colour, the model mix and the CRT filter's picture grid.
#pragma once

#include <string>

#include "game/view/game_view.h"

namespace vesk {
struct Startup;
namespace game {
class LaunchConfig;
}  // namespace game

// Whether the menus' Quest layout rules the models: VESK_QUEST_MENUS or the
// Quest simulation. The Quest layout draws arcade models, never a mix.
bool questMenus(const Startup& s);

// What the running game's worlds are made with: the view's PC folder, the
// blood colour and the model mix of its settings.
struct WorldChoices {
  std::string pcDir;
  int blood = 0;
  game::ModelMix mix;
};
WorldChoices worldChoices(const Startup& s);
// The same for a game yet to start with these settings, whose PC files are
// usable or not.
WorldChoices worldChoices(const Startup& s, const game::LaunchConfig& settings, bool pcUsable);

// The game picture's grid for the CRT filter: 496 x 384 for the arcade
// models, 640 x 480 for the PC models and for mixed models whose 2D layer is
// the PC edition's (mask bit 3) outside the Quest layout, which never mixes.
struct CrtGrid {
  int columns = 496, lines = 384;
};
CrtGrid crtGrid(int models, int mixedModels, bool questMenus);

}  // namespace vesk
