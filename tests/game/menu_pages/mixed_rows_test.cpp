/*
 * Checks the page that picks arcade or PC models for each kind of thing when models is 2, the
 * mixed setting. The first six rows each read and write one bit of config.mixedmodels, the seventh
 * works on mixextras, and the last asks a hook to open the reset page. Changes go straight into
 * config and call commit, so the tests compare the whole bit field and count the commits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

class MixedModels : public ::testing::Test {
 protected:
  MixedModels() {
    config.models = 2;
    hooks.commit = [this] { ++commits; };
    hooks.openResetPage = [this](int page) { resetPages.push_back(page); };
  }
  LaunchConfig config;
  MenuHooks hooks;
  int commits = 0;
  std::vector<int> resetPages;
};

TEST_F(MixedModels, EachKindShowsItsBitAndTheReset102ComesLast) {
  // 5 is binary 101, so rows 0 and 2 show PC and the other kinds Arcade; bit 7 belongs to no row
  // and must not show up in one.
  config.mixedmodels = 5 | 1 << 7;  // bits 0 and 2, and one above the kinds
  const Rows rows = menuMixedRows(config, hooks);
  ASSERT_EQ(rows.size(), 8u);
  const std::vector<std::string> labels = {
      "Players and Humans", "Creatures", "Bosses", "World", "Effects", "HUD", "Arcade Extras"};
  const std::vector<std::string> values = {"PC",     "Arcade", "PC", "Arcade",
                                           "Arcade", "Arcade", "On"};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(rows[i].label, labels[i]);
    EXPECT_EQ(rows[i].value(), values[i]) << labels[i];
    EXPECT_EQ(rowState(rows[i]).note, "") << labels[i];
  }
  // Index 1 is PC and 0 is Arcade, the same as the bit itself.
  EXPECT_EQ(rows[0].index(), 1);
  EXPECT_EQ(rows[1].index(), 0);
  EXPECT_FALSE(rows[6].index);  // found by its value text

  rows[7].activate();
  EXPECT_EQ(resetPages, std::vector<int>{102});
}

TEST_F(MixedModels, StepsAndChoicesChangeOnlyTheirBitAndAlwaysApply) {
  // Bit 7 stays set through the steps below, so a write that rebuilt the field from the six rows
  // alone would be noticed.
  config.mixedmodels = 1 << 7;
  const Rows rows = menuMixedRows(config, hooks);
  rows[3].activate();  // World: Arcade -> PC
  EXPECT_EQ(config.mixedmodels, 1 << 7 | 1 << 3);
  rows[1].setIndex(0);  // Creatures is Arcade already: stays clear, still applied
  EXPECT_EQ(config.mixedmodels, 1 << 7 | 1 << 3);
  rows[5].setIndex(1);
  EXPECT_EQ(config.mixedmodels, 1 << 7 | 1 << 5 | 1 << 3);
  rows[3].setIndex(0);
  EXPECT_EQ(config.mixedmodels, 1 << 7 | 1 << 5);
  rows[6].activate();
  EXPECT_EQ(config.mixextras, 0);
  // One commit for each of the five actions, including the one that changed no bit.
  EXPECT_EQ(commits, 5);
}

TEST_F(MixedModels, WithoutMixedModelsThePageIsDisabledAndKeepsItsBits) {
  config.models = 1;
  config.mixedmodels = 5;
  const Rows rows = menuMixedRows(config, hooks);
  // Stops before the last row, the reset; writing i + 1 < size also keeps an empty list from
  // wrapping around.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const RowState state = rowState(rows[i]);
    EXPECT_FALSE(state.usable) << rows[i].label;
    EXPECT_EQ(state.help, "For Models: Mixed") << rows[i].label;
  }
  EXPECT_TRUE(rowState(rows.back()).usable);  // the reset row
  EXPECT_EQ(config.mixedmodels, 5);
}

}  // namespace
}  // namespace vesk::game
