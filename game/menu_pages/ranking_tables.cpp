// The names of the arcade high-score tables, in the order of the tables:
// the four Whizzo Mode levels of the one- and two-player game, then the same
// for four players, so a table's position is 4 x (four players) + the level.
#include <array>

#include "game/menu_pages/menu_pages.h"

namespace vesk::game {

std::vector<std::string> menuRankingTables() {
  static constexpr std::array<const char*, 2> kPlain = {"Arcade Mode", "4 Players"};
  static constexpr std::array<const char*, 2> kPrefix = {"Whizzo Mode: ", "4 Players: "};
  static constexpr std::array<const char*, 3> kLevels = {"Frenzy", "Overkill", "Nightmare"};
  std::vector<std::string> names;
  for (std::size_t pass = 0; pass < kPlain.size(); ++pass) {
    names.emplace_back(kPlain[pass]);
    for (const char* level : kLevels) names.push_back(std::string(kPrefix[pass]) + level);
  }
  return names;
}

}  // namespace vesk::game
