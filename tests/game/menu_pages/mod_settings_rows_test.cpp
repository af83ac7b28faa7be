// A pack's own settings page: its on/off row over the two lists, a choice
// row for each setting stored under the pack's id, and the Defaults row,
// with the values saved in launcher.ini and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/mods/mod_pack.h"
#include "game/settings/launch_config.h"
#include "tests/game/menu_pages/row_named.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using test::rowNamed;

// A pack with a three-way setting that defaults to the middle choice, and one with a single choice
// and no help text. Stored values use the pack's id and the setting's key, as in "gore.level".
struct ModSettingsPage : ::testing::Test {
  LaunchConfig config;
  ModPack pack;
  int changes = 0;

  ModSettingsPage() {
    pack.id = "gore";
    pack.name = "Extra Gore";
    pack.settings = {{"level", "Level", "mid", "How much", {"low", "mid", "high"}},
                     {"mist", "Red Mist", "On", "", {"On"}}};
  }
  Rows build() { return menuModSettingRows(config, pack, [this] { ++changes; }); }
};

TEST_F(ModSettingsPage, ThePackRowThenEachSettingThenDefaults) {
  // 30 characters are more than the Mods page shows of a name; this page has to keep them all.
  pack.name = std::string(30, 'n');
  const Rows rows = build();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].label, pack.name) << "whole";
  EXPECT_TRUE(rows[0].rawLabel);
  // Without a description the help falls back to the name.
  EXPECT_EQ(rows[0].help, pack.name);
  EXPECT_EQ(rows[1].label, "Level");
  EXPECT_FALSE(rows[1].rawLabel);
  EXPECT_EQ(rows[1].help, "How much");
  EXPECT_EQ(rows[1].items, (std::vector<std::string>{"low", "mid", "high"}));
  EXPECT_EQ(rows[2].help, "Red Mist") << "the label without a help text";
  EXPECT_EQ(rows[3].label, "Defaults");
  EXPECT_EQ(rows[3].value(), "Reset");
  EXPECT_EQ(rows[3].help, "This mod's settings back to the mod's own defaults");
  pack.description = "Blood and more";
  EXPECT_EQ(build()[0].help, "Blood and more");
}

// The on list is asked first, then the off list, then the pack's own default. So a pack in both
// lists is on, and "GORE" in the off list turns off "gore" although its default is on.
TEST_F(ModSettingsPage, ThePacksStateFromTheListsIgnoringCase) {
  struct Case {
    LaunchConfig::Names mods, off;
    bool defaultOn;
    const char* shown;
  } cases[] = {
      {{}, {}, true, "On"},      {{}, {}, false, "Off"},       {{}, {"GORE"}, true, "Off"},
      {{"Gore"}, {}, false, "On"}, {{"gore"}, {"gore"}, false, "On"},
  };
  for (const Case& c : cases) {
    config.mods = c.mods;
    config.modsOff = c.off;
    pack.defaultOn = c.defaultOn;
    EXPECT_EQ(build()[0].value(), c.shown);
  }
}

// Switching removes each spelling of the id from both lists, then appends the pack's own spelling
// to one. Here "GORE" and "gore" leave mods and "Gore" leaves modsOff before "gore" goes in after
// "tint"; other packs keep their places.
TEST_F(ModSettingsPage, SwitchingMovesThePackToTheEndOfItsList) {
  config.mods = {"GORE", "hd", "gore"};
  config.modsOff = {"Gore", "tint"};
  const Rows rows = build();
  rows[0].activate();
  EXPECT_EQ(config.mods, LaunchConfig::Names{"hd"});
  EXPECT_EQ(config.modsOff, (LaunchConfig::Names{"tint", "gore"}));
  EXPECT_EQ(rows[0].value(), "Off");
  rows[0].activate();
  EXPECT_EQ(config.mods, (LaunchConfig::Names{"hd", "gore"}));
  EXPECT_EQ(config.modsOff, LaunchConfig::Names{"tint"});
  EXPECT_EQ(changes, 2);
}

// A stored value is matched to the choices ignoring case, so "MID" steps on to "high". One that is
// no choice, such as "huge", counts as the default: a step back from "mid" gives "low". From
// "high" a step on wraps to "low".
TEST_F(ModSettingsPage, StepsWrapAtBothEndsFromTheStoredChoiceOrTheDefault) {
  struct Case {
    const char* stored;  // null: none stored
    int step;
    const char* shown;
    const char* after;
  } cases[] = {
      {nullptr, 1, "mid", "high"}, {nullptr, -1, "mid", "low"}, {"high", 1, "high", "low"},
      {"low", -1, "low", "high"},  {"MID", 1, "mid", "high"},   {"huge", -1, "mid", "low"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + " " + std::to_string(c.step));
    config.modSettings.clear();
    if (c.stored) config.modSettings["gore.level"] = c.stored;
    // Reset for each case, so that one step must report exactly one change.
    changes = 0;
    const Rows rows = build();
    const Frontend::Extra& level = rowNamed(rows, "Level");
    EXPECT_EQ(level.value(), c.shown);
    (c.step > 0 ? level.activate : level.previous)();
    EXPECT_EQ(config.modSettings.at("gore.level"), c.after);
    EXPECT_EQ(level.value(), c.after);
    EXPECT_EQ(changes, 1);
  }
  // A single choice: both ways store it.
  const Rows rows = build();
  rows[2].activate();
  EXPECT_EQ(config.modSettings.at("gore.mist"), "On");
  // Forgotten again so that the step back has to store the value itself, not find it left by the
  // step on.
  config.modSettings.erase("gore.mist");
  rows[2].previous();
  EXPECT_EQ(config.modSettings.at("gore.mist"), "On");
}

TEST_F(ModSettingsPage, AChoiceByNameIsStoredAsGiven) {
  const Rows rows = build();
  rows[1].chooseName("low");
  EXPECT_EQ(rows[1].value(), "low");
  // The name is stored without being checked against the choices; the check comes when the value
  // is read, which then shows the default.
  rows[1].chooseName("lower");
  EXPECT_EQ(config.modSettings.at("gore.level"), "lower");
  EXPECT_EQ(rows[1].value(), "mid") << "not a choice: the default";
  EXPECT_EQ(changes, 2);
}

TEST_F(ModSettingsPage, DefaultsForgetsOnlyThisPacksValuesAndKeepsItsState) {
  // Only keys that begin with exactly "gore." may go. The others come close on purpose: a longer
  // id, the id without a dot, and the id in another case.
  config.modSettings = {{"gore.level", "high"}, {"gore.mist", "On"}, {"gorex.level", "low"},
                        {"gore", "x"},          {"Gore.level", "low"}, {"hd.size", "big"}};
  config.modsOff = {"gore"};
  const Rows rows = build();
  rows[3].activate();
  EXPECT_EQ(config.modSettings, (LaunchConfig::NamedTexts{{"Gore.level", "low"}, {"gore", "x"},
                                                          {"gorex.level", "low"}, {"hd.size", "big"}}));
  // Whether the pack is on is not one of its settings, so the off list stays as it was.
  EXPECT_EQ(config.modsOff, LaunchConfig::Names{"gore"});
  EXPECT_EQ(rows[1].value(), "mid");
  EXPECT_EQ(changes, 1);
}

TEST_F(ModSettingsPage, ValuesGoThroughLauncherIniUnderTheExactId) {
  const vesk::test::TempDir dir;
  const std::string file = dir.write("launcher.ini", "");
  Rows rows = build();
  rows[1].activate();
  config.save(file);
  // The line breaks on both sides make the search match a whole line, so a longer key or value
  // would not pass.
  EXPECT_NE(vesk::test::readAll(file).find("\nmodset.gore.level=high\n"), std::string::npos);

  LaunchConfig read;
  ASSERT_TRUE(read.load(file));
  EXPECT_EQ(menuModSettingRows(read, pack, {})[1].value(), "high");
  // The folder's name now in another case: the same pack for the lists,
  // but its stored values are not found.
  pack.id = "GORE";
  read.mods = {"gore"};
  // The lists ignore case but the settings' keys do not: "GORE" is found through "gore" in mods,
  // while "GORE.level" misses the stored "gore.level" and shows the default.
  const Rows renamed = menuModSettingRows(read, pack, {});
  EXPECT_EQ(renamed[0].value(), "On");
  EXPECT_EQ(renamed[1].value(), "mid");

  // These rows were built while the id was still "gore", and Defaults still clears the values
  // under that id after the pack was renamed.
  rows[3].activate();
  config.save(file);
  EXPECT_EQ(vesk::test::readAll(file).find("modset.gore."), std::string::npos);
}

}  // namespace
}  // namespace vesk::game
