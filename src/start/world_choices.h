// What the game's worlds are made with, decided from the start-up's
// settings: the Quest layout of the menus, the view's PC folder, the blood
// colour and the model mix.
#pragma once

#include <string>

#include "game/view/game_view.h"

namespace vesk {
struct Startup;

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

}  // namespace vesk
