/*
 * Checks the rows that menuCoopRows builds from a LaunchConfig and a set of hooks: what they show,
 * which states they report and what activating them does. The fixture owns the settings and the
 * hooks, and the hooks record their calls in its counters, so a test activates a row and then
 * reads the counters or the row again. Values and states follow the settings at the time they are
 * read, so a test may change config after the rows are built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/game/menu_pages/row_named.h"

namespace vesk::game {
namespace {

using test::rowNamed;

class CoopPage : public ::testing::Test {
 protected:
  CoopPage() {
    hooks.commit = [this] { ++commits; };
    hooks.startLocalCoop = [this](int players) {
      // Storing the count lets the last test tell a hook that ran from a row without one.
      config.players = players;
      started.push_back(players);
    };
    hooks.openOnlineMenu = [this] { ++online; };
  }
  LaunchConfig config;
  MenuHooks hooks;
  Rows rows;
  int commits = 0, online = 0;
  std::vector<int> started;
};

TEST_F(CoopPage, RowsInTheirOrderWithTheirValues) {
  // Entry 0 has no row of its own: 3 is player 2's CPU Hard, 9 comes down to CPU Expert and -2 up
  // to Human.
  config.bots = {0, 3, 9, -2};  // out of range shows clamped
  rows = menuCoopRows(config, hooks);
  const std::vector<std::pair<std::string, std::string>> shown = {
      {"Local 2 Players", "Start"},
      {"Local 4 Players", "Start"},
      {"Online Co-op", "Host / Join >"},
      {"Players in Arcade", "1"},
      {"Solo Player Seat", "Player 1"},
      {"Player 2: Human / CPU", "CPU Hard"},
      {"Player 3: Human / CPU", "CPU Expert"},
      {"Player 4: Human / CPU", "Human"}};
  ASSERT_EQ(rows.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(rows[i].label, shown[i].first);
    EXPECT_EQ(rows[i].value(), shown[i].second) << shown[i].first;
  }
  EXPECT_EQ(rows[5].help, "Player 2 played by you or by the computer (local play)");
  EXPECT_EQ(rows[6].help, "Player 3 played by you or by the computer (local play, 4 players mode)");
  const std::vector<bool> experimental = {false, true, false, false, false, false, true, true};
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rowState(rows[i]).experimental, experimental[i]) << i;
}

TEST_F(CoopPage, CyclesStepEveryChoiceInListOrderAndApply) {
  rows = menuCoopRows(config, hooks);
  // Each list leaves out the starting value and ends on it, so the last step proves the wrap, as
  // from 4 players back to 1.
  const struct {
    std::string label;
    std::vector<std::string> values;  // after each step
  } cases[] = {
      {"Players in Arcade", {"2", "3", "4", "1"}},
      {"Solo Player Seat", {"Player 2", "Player 1"}},
      {"Player 3: Human / CPU", {"CPU Easy", "CPU Normal", "CPU Hard", "CPU Expert", "Human"}},
  };
  int steps = 0;
  for (const auto& c : cases)
    for (const std::string& value : c.values) {
      rowNamed(rows, c.label).activate();
      ++steps;
      EXPECT_EQ(rowNamed(rows, c.label).value(), value) << c.label;
    }
  // One commit for each activation: 4 + 2 + 5 = 11.
  EXPECT_EQ(commits, steps);
}

TEST_F(CoopPage, ThePlayerCountMarksFourPlayersAndTheSoloSeat) {
  rows = menuCoopRows(config, hooks);
  config.players = 4;
  EXPECT_TRUE(rowState(rowNamed(rows, "Players in Arcade")).experimental);
  rowNamed(rows, "Players in Arcade").activate();
  EXPECT_EQ(rowNamed(rows, "Players in Arcade").value(), "1");
  EXPECT_FALSE(rowState(rowNamed(rows, "Players in Arcade")).experimental);
  EXPECT_TRUE(rowState(rowNamed(rows, "Solo Player Seat")).usable);
  config.players = 3;
  EXPECT_TRUE(rowState(rowNamed(rows, "Players in Arcade")).experimental);
  config.players = 2;
  const RowState solo = rowState(rowNamed(rows, "Solo Player Seat"));
  EXPECT_FALSE(solo.usable);
  EXPECT_EQ(solo.help, "Only for 1 player");
}

TEST_F(CoopPage, TheStartRowsAndTheOnlineMenuGoThroughTheirHooks) {
  rows = menuCoopRows(config, hooks);
  config.players = 2;
  // Four before two, so that the recorded order shows which row made which call.
  rowNamed(rows, "Local 4 Players").activate();
  rowNamed(rows, "Local 2 Players").activate();
  rowNamed(rows, "Online Co-op").activate();
  EXPECT_EQ(started, (std::vector<int>{4, 2}));
  EXPECT_EQ(online, 1);
  // Without the hooks the rows do nothing.
  rows = menuCoopRows(config, MenuHooks{});
  rowNamed(rows, "Local 4 Players").activate();
  rowNamed(rows, "Online Co-op").activate();
  // The 2 is from the last hooked start; a row that still reached the fixture's hook would have
  // made it 4.
  EXPECT_EQ(config.players, 2);
}

}  // namespace
}  // namespace vesk::game
