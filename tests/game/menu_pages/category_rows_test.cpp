/*
 * Checks how the settings menu puts together the rows of each category, numbered 0 to 5 from Video
 * to System. Most tests build a page from a config and hooks under a chosen layout, desktop or
 * headset, and compare its labels; some also activate the reset row to see which page it asks for.
 * What a page holds depends on all three inputs: the layout removes or moves rows, and some rows
 * appear only if their hook is set. The layout object must stay in scope while the rows are built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/game/menu_pages/rows_fixture.h"
#include "tests/support/quest_layout.h"

namespace vesk::game {
namespace {

const auto labelsOf = test::RowsFixture::labels;

bool has(const Rows& rows, const std::string& label) {
  for (const Frontend::Extra& row : rows)
    if (row.label == label) return true;
  return false;
}

TEST(MenuCategories, NamesOfTheSixCategories) {
  const char* names[] = {"Video", "Audio", "Controls", "Gameplay", "Mods", "System"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(menuCategoryName(i), names[i]);
  // A number out of range gives an empty string and not a null pointer, which EXPECT_STREQ would
  // tell apart.
  for (int i : {-1, 6, 100, -100}) EXPECT_STREQ(menuCategoryName(i), "") << i;
}

TEST(MenuCategories, VideoToGameplayEndWithTheirResetRow) {
  const vesk::test::QuestLayout layout(false);
  for (int category = 0; category < 4; ++category) {
    LaunchConfig config;
    std::vector<int> asked;
    Rows rows;
    {
      // The hooks are on the heap and freed before the reset row is activated, so a row that kept
      // only a reference to them would read freed memory here.
      auto hooks = std::make_unique<MenuHooks>();
      hooks->openResetPage = [&asked](int page) { asked.push_back(page); };
      rows = menuCategoryRows(category, config, *hooks);
    }  // the rows keep their own hooks
    ASSERT_GE(rows.size(), 2u) << category;
    EXPECT_EQ(rows.back().label, "Reset to Defaults") << category;
    int resets = 0;
    // Each comparison adds 0 or 1, so this counts the reset rows and catches a second one earlier
    // in the page.
    for (const Frontend::Extra& row : rows) resets += row.label == "Reset to Defaults";
    EXPECT_EQ(resets, 1) << category;
    rows.back().activate();
    EXPECT_EQ(asked, std::vector<int>{category});
  }
}

// With no modRows hook the Mods page holds a placeholder row. That differs from a hook that
// returns an empty list, which leaves the page with no rows at all.
TEST(MenuCategories, ModsAndSystemHaveNoResetRow) {
  const vesk::test::QuestLayout layout(false);
  LaunchConfig config;
  const MenuHooks hooks;
  EXPECT_EQ(labelsOf(menuCategoryRows(4, config, hooks)),
            std::vector<std::string>{"No mods found"});
  EXPECT_EQ(labelsOf(menuCategoryRows(5, config, hooks)),
            (std::vector<std::string>{"Repair / Change Files", "Check for Updates", "What's New",
                                      "Desktop Shortcut", "Add to Steam", "Language"}));
}

TEST(MenuCategories, TheModsPagesRowsComeAsTheyAre) {
  LaunchConfig config;
  MenuHooks hooks;
  Rows mods(2);
  mods[0].label = "Resolution";  // a mod's own setting, not the display's
  mods[1].label = "Rag Dolls";
  // The list is captured by reference and returned as a copy, so the clear() further down shows in
  // the next page built.
  hooks.modRows = [&mods] { return mods; };
  // The headset layout drops the display's Resolution row from Video, but a mod's row with the
  // same label has to stay.
  for (bool quest : {false, true}) {
    const vesk::test::QuestLayout layout(quest);
    EXPECT_EQ(labelsOf(menuCategoryRows(4, config, hooks)),
              (std::vector<std::string>{"Resolution", "Rag Dolls"}))
        << quest;
  }
  mods.clear();
  EXPECT_TRUE(menuCategoryRows(4, config, hooks).empty());
}

TEST(MenuCategories, PreviewsFollowTheirRows) {
  const vesk::test::QuestLayout layout(false);
  LaunchConfig config;
  MenuHooks hooks;
  // The prefix shows that a picture's name went through this hook: for choice 1, Models asks for
  // "models_1" and the row returns "mem:models_1".
  hooks.previewSource = [](const std::string& key) { return std::string("mem:").append(key); };
  const struct {
    int category;
    std::vector<std::string> labels, second;
  } cases[] = {
      {0, {"Models", "Hit Marks", "Transparency"}, {"mem:models_1", "mem:marks_1", "mem:transp_1"}},
      {1, {}, {}},
      {2, {}, {}},
      {3, {"Blood Color"}, {"mem:blood_1"}},
      {5, {}, {}}};
  for (const auto& c : cases) {
    std::vector<std::string> labels, second;
    for (const Frontend::Extra& row : menuCategoryRows(c.category, config, hooks)) {
      // Rows without a preview are skipped, so an empty list in the table means that no row of
      // that category has one.
      if (!row.preview) continue;
      labels.push_back(row.label);
      second.push_back(row.preview(1));
    }
    EXPECT_EQ(labels, c.labels) << c.category;
    EXPECT_EQ(second, c.second) << c.category;
  }
}

// An unknown number is neither rejected nor clamped: the page has just its reset row, which passes
// the same number on, so the openResetPage hook can receive -1 or 100.
TEST(MenuCategories, ANumberOutsideTheCategoriesHasItsResetRowAlone) {
  const vesk::test::QuestLayout layout(false);
  LaunchConfig config;
  MenuHooks hooks;
  std::vector<int> asked;
  hooks.openResetPage = [&asked](int page) { asked.push_back(page); };
  for (int category : {-1, 6, 7, 100}) {
    asked.clear();
    Rows rows = menuCategoryRows(category, config, hooks);
    ASSERT_EQ(labelsOf(rows), std::vector<std::string>{"Reset to Defaults"}) << category;
    rows[0].activate();
    EXPECT_EQ(asked, std::vector<int>{category}) << "the reset page of that number";
  }
}

TEST(MenuCategories, TheQuestLayoutLeavesTheDesktopRowsOut) {
  LaunchConfig config;
  MenuHooks hooks;
  hooks.openResetPage = [](int) {};
  {
    // Without the headset layout some of those rows are there.
    const vesk::test::QuestLayout layout(false);
    EXPECT_TRUE(has(menuCategoryRows(0, config, hooks), "Resolution"));
    EXPECT_TRUE(has(menuCategoryRows(3, config, hooks), "Edge Reload"));
  }
  // The block above has ended the desktop layout, so the two layout objects never overlap.
  const vesk::test::QuestLayout layout(true);
  for (int category : {0, 1, 3, 5}) {
    const Rows rows = menuCategoryRows(category, config, hooks);
    // questRows edits the list it is given, so it runs on a copy. The page should have been
    // filtered already, and a second pass must remove nothing.
    Rows again = rows;
    questRows(again);
    EXPECT_EQ(labelsOf(again), labelsOf(rows)) << category;  // nothing left to leave out
  }
  EXPECT_FALSE(has(menuCategoryRows(0, config, hooks), "Resolution"));
  EXPECT_FALSE(has(menuCategoryRows(3, config, hooks), "Edge Reload"));
  EXPECT_FALSE(has(menuCategoryRows(0, config, hooks), "Mixed Models"));
  EXPECT_EQ(labelsOf(menuCategoryRows(5, config, hooks)),
            (std::vector<std::string>{"What's New", "Language"}));
}

// No vrLaserDefault hook is set here. The next test sets it, and the laser row then appears on
// this same page.
TEST(MenuCategories, WithoutVrTheHeadsetControlsPageIsItsResetRow) {
  const vesk::test::QuestLayout layout(true);
  LaunchConfig config;
  MenuHooks hooks;
  std::vector<int> asked;
  hooks.openResetPage = [&asked](int page) { asked.push_back(page); };
  const Rows rows = menuCategoryRows(2, config, hooks);
  ASSERT_EQ(labelsOf(rows), std::vector<std::string>{"Reset to Defaults"});
  rows[0].activate();
  EXPECT_EQ(asked, std::vector<int>{2});
}

// The laser row has one home per layout: Gameplay on the desktop, Controls on the headset. Each
// half also checks that it is absent from the other page.
TEST(MenuCategories, TheVrRowsStandOnGameplayOrOnTheHeadsetsControlsPage) {
  LaunchConfig config;
  MenuHooks hooks;
  hooks.vrLaserDefault = [] { return true; };
  {
    const vesk::test::QuestLayout layout(false);
    const Rows gameplay = menuCategoryRows(3, config, hooks);
    const auto edge =
        std::find_if(gameplay.begin(), gameplay.end(),
                     [](const Frontend::Extra& row) { return row.label == "Edge Reload"; });
    // Both checks must stop the test: edge + 1 is undefined if Edge Reload was not found, and
    // cannot be read if that row is the last.
    ASSERT_NE(edge, gameplay.end());
    ASSERT_NE(edge + 1, gameplay.end());
    EXPECT_EQ((edge + 1)->label, "Laser (VR)");
    EXPECT_EQ(std::count_if(gameplay.begin(), gameplay.end(),
                            [](const Frontend::Extra& row) { return row.label == "Laser (VR)"; }),
              1);
    EXPECT_FALSE(has(menuCategoryRows(2, config, hooks), "Laser (VR)"));
  }
  const vesk::test::QuestLayout layout(true);
  EXPECT_EQ(labelsOf(menuCategoryRows(2, config, hooks)),
            (std::vector<std::string>{"Laser (VR)", "Reset to Defaults"}));
  EXPECT_FALSE(has(menuCategoryRows(3, config, hooks), "Laser (VR)"));
}

}  // namespace
}  // namespace vesk::game
