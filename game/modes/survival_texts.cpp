// The texts of a survival game: the title and status lines that the HUD
// draws over the arena.
#include <string>

#include "game/modes/survival.h"
#include "lang/language.h"

namespace vesk::game {

std::string SurvivalMode::titleLine() const {
  if (state < 2 || round <= 0) return {};
  if (state == 2)
    return lang::fmt("ROUND {n} IN {s}", {{"n", std::to_string(round + 1)}, {"s", std::to_string((breakFrames + 59) / 60)}});
  if (state == 4) return lang::fmt("REACHED ROUND {r}", {{"r", std::to_string(round)}});
  return lang::fmt("ROUND {n}", {{"n", std::to_string(round)}});
}

std::string SurvivalMode::statusLine() const {
  if (state < 2 || round <= 0) return {};
  switch (state) {
    case 2: return arenaStarted ? lang::tr("SHOOT AN ITEM TO BUY") : std::string();
    case 3: return lang::fmt("LEFT {k}", {{"k", std::to_string(alive + waveLeft)}});
    case 4: return lang::fmt("POINTS {p}   KILLS {k}", {{"p", std::to_string(finalScore)}, {"k", std::to_string(killed)}});
    default: return {};
  }
}

}  // namespace vesk::game
