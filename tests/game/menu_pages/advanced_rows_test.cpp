/*
 * Checks the rows that menuAdvancedRows builds over a LaunchConfig and a set of hooks. A row reads
 * the record whenever it is asked for its state; stepping or picking writes the record and then
 * reports the change, which the shared fixture counts in commits. The tests cover the labels in
 * both layouts, the shown text and next value of stored settings, picking from a list, and the row
 * that opens the reset page. The last test builds the crosshair flash row alone with a callback of
 * its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/game/menu_pages/rows_fixture.h"
#include "tests/support/quest_layout.h"

namespace vesk::game {
namespace {

using test::rowNamed;
using test::RowsFixture;
using test::Setting;

using AdvancedRows = RowsFixture;

TEST_F(AdvancedRows, HasItsRowsInOrderAndFewerInTheQuestLayout) {
  EXPECT_EQ(labels(menuAdvancedRows(config, hooks)),
            (std::vector<std::string>{"Game Speed", "Music Numbering", "Teammate Crosshair Flashes",
                                      "Trailer Mode", "4P Boss Hit Points", "4P Enemy Toughness",
                                      "Guards (Teaser Cuts)", "Reset to Defaults"}));
  // The quest layout holds as long as this object lives. The two 4P rows and the teammate flash
  // row drop out, and the others keep their order.
  const vesk::test::QuestLayout quest(true);
  EXPECT_EQ(labels(menuAdvancedRows(config, hooks)),
            (std::vector<std::string>{"Game Speed", "Music Numbering", "Trailer Mode",
                                      "Guards (Teaser Cuts)", "Reset to Defaults"}));
}

TEST_F(AdvancedRows, ShowsAStoredValueAndStepsForward) {
  // Each entry gives the label, the setting, the stored value, the text shown for it and the value
  // after one step forward. A value between steps goes to the next larger one, so boss4p 12
  // becomes 15; 100 and anything above it wraps to 0. Values outside the known range still show a
  // text and step back to a known value: gamespeed -7 reads "Auto" and steps to 0.
  expectSteps(
      {
          {"Game Speed", &LaunchConfig::gamespeed, -1, "Auto", 0},
          {"Game Speed", &LaunchConfig::gamespeed, 0, "Arcade (57.52 Hz)", 1},
          {"Game Speed", &LaunchConfig::gamespeed, 1, "60 Hz (PC)", -1},
          {"Game Speed", &LaunchConfig::gamespeed, -7, "Auto", 0},
          {"Game Speed", &LaunchConfig::gamespeed, 4, "Arcade (57.52 Hz)", -1},
          {"Music Numbering", &LaunchConfig::musicnumbering, 0, "Auto", 1},
          {"Music Numbering", &LaunchConfig::musicnumbering, 1, "PC CD", 2},
          {"Music Numbering", &LaunchConfig::musicnumbering, 2, "Vantor", 0},
          {"Teammate Crosshair Flashes", &LaunchConfig::teamflash, 0, "Full", 2},
          {"Teammate Crosshair Flashes", &LaunchConfig::teamflash, 1, "Full", 2},
          {"Teammate Crosshair Flashes", &LaunchConfig::teamflash, 2, "Reduced", 3},
          {"Teammate Crosshair Flashes", &LaunchConfig::teamflash, 3, "Off", 1},
          {"Teammate Crosshair Flashes", &LaunchConfig::teamflash, 8, "Off", 1},
          {"Trailer Mode", &LaunchConfig::trailer, 0, "Off", 1},
          {"4P Boss Hit Points", &LaunchConfig::boss4p, 50, "+50% a player", 75},
          {"4P Boss Hit Points", &LaunchConfig::boss4p, 12, "+12% a player", 15},
          {"4P Boss Hit Points", &LaunchConfig::boss4p, 9, "+9% a player", 10},
          {"4P Boss Hit Points", &LaunchConfig::boss4p, 100, "+100% a player", 0},
          {"4P Boss Hit Points", &LaunchConfig::boss4p, 200, "+200% a player", 0},
          {"4P Enemy Toughness", &LaunchConfig::enemy4p, 0, "+0% a player", 10},
          {"4P Enemy Toughness", &LaunchConfig::enemy4p, 99, "+99% a player", 100},
          {"Guards (Teaser Cuts)", &LaunchConfig::cuts, 1, "On", 0},
      },
      [this] { return menuAdvancedRows(config, hooks); });
}

// Game Speed and Music Numbering have no positions: the front end finds the
// current choice by its name and steps forward onto a picked one, so their
// lists follow the order of the steps.
TEST_F(AdvancedRows, ChoicesAreFoundByNameOrPosition) {
  Rows rows = menuAdvancedRows(config, hooks);
  const auto pick = [&rows](const char* label, int item) {
    const Frontend::Extra& r = rowNamed(rows, label);
    // pickChoice wants the row's position, which is taken from its address inside the vector. The
    // rows must therefore not be rebuilt or moved while pick is in use.
    Frontend::pickChoice(rows, static_cast<int>(&r - rows.data()), item);
    return rowState(r).choice;
  };
  // Starting from Auto, item 2 is two steps away: -1 to 0, then 0 to 1.
  EXPECT_EQ(pick("Game Speed", 2), 2);
  EXPECT_EQ(config.gamespeed, 1);
  EXPECT_EQ(pick("Game Speed", 0), 0);
  EXPECT_EQ(config.gamespeed, -1);
  EXPECT_EQ(pick("Music Numbering", 2), 2);
  EXPECT_EQ(config.musicnumbering, 2);

  EXPECT_EQ(rowState(rowNamed(rows, "Teammate Crosshair Flashes")).choice, 0)
      << "0 is shown as Full";
  // Choice 0 is shown already, yet picking it stores 1 in place of 0, and that counts as a change.
  EXPECT_EQ(pick("Teammate Crosshair Flashes", 0), 0);
  EXPECT_EQ(config.teamflash, 1);
  EXPECT_EQ(pick("Teammate Crosshair Flashes", 2), 2);
  EXPECT_EQ(config.teamflash, 3);

  const Frontend::Extra& boss = rowNamed(rows, "4P Boss Hit Points");
  EXPECT_EQ(boss.items, (std::vector<std::string>{"+0% a player", "+10% a player", "+15% a player",
                                                  "+20% a player", "+25% a player", "+30% a player",
                                                  "+40% a player", "+50% a player", "+75% a player",
                                                  "+100% a player"}));
  // 200 matches no item, so there is no current choice. The row can still be picked from, and item
  // 4 stores 25.
  config.boss4p = 200;
  EXPECT_EQ(rowState(boss).choice, -1);
  EXPECT_EQ(pick("4P Boss Hit Points", 4), 4);
  EXPECT_EQ(config.boss4p, 25);
  EXPECT_EQ(pick("4P Enemy Toughness", 9), 9);
  EXPECT_EQ(config.enemy4p, 100);
  // In order: Game Speed takes two steps and then one, Music Numbering two. The flash row is set
  // twice and each 4P row once, directly, with one commit each however far the choice moves. That
  // makes 9.
  EXPECT_EQ(commits, 2 + 1 + 2 + 1 + 1 + 1 + 1) << "every step of the way is applied";
}

TEST_F(AdvancedRows, OnlyTheEnemyToughnessIsExperimental) {
  Rows rows = menuAdvancedRows(config, hooks);
  // Going through every row also shows that no other one carries the mark.
  for (const Frontend::Extra& r : rows)
    EXPECT_EQ(rowState(r).experimental, r.label == "4P Enemy Toughness") << r.label;
  EXPECT_EQ(rowState(rowNamed(rows, "4P Enemy Toughness")).help,
            "Experimental: the creatures take this many more shots for each player past two (4 "
            "players mode; 0: as with two)");
}

TEST_F(AdvancedRows, TheResetRowAsksForTheAdvancedPage) {
  std::vector<int> asked;
  Rows inert = menuAdvancedRows(config, hooks);
  inert.back().activate();  // without the hook: nothing
  hooks.openResetPage = [&asked](int page) { asked.push_back(page); };
  Rows rows = menuAdvancedRows(config, hooks);
  rows.back().activate();
  // One entry in all: the press without the hook asked for nothing. The row only opens the page,
  // so the record and the commit count stay as they were.
  EXPECT_EQ(asked, std::vector<int>{100});
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(config, LaunchConfig());
}

TEST(TeamFlashRow, CallsItsOwnChangeCallback) {
  LaunchConfig config;
  int changes = 0;
  Rows rows;
  teamFlashRow(rows, config, [&changes] { ++changes; });
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].items, (std::vector<std::string>{"Full", "Reduced", "Off"}));
  // Full steps to Reduced, which stores 2. setIndex(1) then stores the same 2 again, and the
  // callback still runs, so it counts settings made and not values changed.
  rows[0].activate();
  rows[0].setIndex(1);
  EXPECT_EQ(config.teamflash, 2);
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace vesk::game
