#include "game/modes/survival_arenas.h"

namespace vesk::game {

const std::vector<SurvivalArena>& survivalArenas() {
  static const std::vector<SurvivalArena> arenas = {
      {"courtyard", "Chapter 1: the courtyard"},
      {"platform", "Chapter 3: the platform"},
      {"roof", "Chapter 4: the Magician's roof"},
  };
  return arenas;
}

}  // namespace vesk::game
