// Survival's arenas: the three fixed spots of the game's chapters where a
// survival game is played, in their fixed order.
#pragma once

#include <string>
#include <vector>

namespace vesk::game {

struct SurvivalArena {
  std::string key;    // the arena's word
  std::string title;  // the display title
};

// The arenas in index order, made on first use and kept for the run.
const std::vector<SurvivalArena>& survivalArenas();

}  // namespace vesk::game
