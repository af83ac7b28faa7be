/*
 * Pins the texts and order of the names menuRankingTables returns: four for Arcade and Whizzo,
 * then four for 4 Players, so a swap fails like a rename.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"

namespace vesk::game {
namespace {

TEST(RankingTables, EightNamesInTableOrder) {
  EXPECT_EQ(menuRankingTables(),
            (std::vector<std::string>{"Arcade Mode", "Whizzo Mode: Frenzy", "Whizzo Mode: Overkill",
                                      "Whizzo Mode: Nightmare", "4 Players", "4 Players: Frenzy",
                                      "4 Players: Overkill", "4 Players: Nightmare"}));
}

}  // namespace
}  // namespace vesk::game
