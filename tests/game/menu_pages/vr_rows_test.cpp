/*
 * Checks the VR rows of the settings menu: which ones appear, what they show and what a step
 * stores. The fixture's hooks answer from its own fields at the moment they are called, and the
 * rows read and write its config, so a test can change either after build() and see the same row
 * follow. A setting of -1 shows what the hook reports, until a step writes a value of its own into
 * the config.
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

// A VR scene's settings, as its reports give them.
class VrRows : public ::testing::Test {
 protected:
  // The lambdas hold this, so rows built from these hooks must not outlive the fixture; each test
  // keeps its rows local. The comfort hook uses its argument directly as an index, which limits it
  // to 0 to 4.
  VrRows() {
    hooks.commit = [this] { ++commits; };
    hooks.vrGunHandDefault = [this] { return left; };
    hooks.vrDualDefault = [this] { return dual; };
    hooks.vrLaserDefault = [] { return true; };
    hooks.vrCrosshairDefault = [] { return true; };
    hooks.vrComfortDefault = [this](int which) { return comfort[which]; };
  }
  Rows build() {
    Rows rows;
    vrRows(rows, config, hooks);
    return rows;
  }
  LaunchConfig config;
  MenuHooks hooks;
  bool left = false, dual = true;
  int comfort[5] = {0, 1, 0, 250, 1};  // view, cut-scenes, vignette, distance (cm), size
  int commits = 0;
};

TEST_F(VrRows, TenExperimentalRowsWithEveryReportAndNoneWithout) {
  const Rows rows = build();
  std::vector<std::string> labels;
  for (const Frontend::Extra& r : rows) {
    labels.push_back(r.label);
    EXPECT_TRUE(rowState(r).experimental) << r.label;
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Gun Hand (VR)", "Dual Pistols (VR)", "Laser (VR)",
                                              "Crosshair (VR)", "Hands in Menus (VR)", "View (VR)",
                                              "Screen Distance (VR)", "Screen Size (VR)",
                                              "Cut-scenes (VR)", "Comfort Vignette (VR)"}));
  Rows none;
  vrRows(none, config, MenuHooks{});
  EXPECT_TRUE(none.empty());

  // One report can bring more than one row: the crosshair hook alone also yields the menu hands
  // row.
  MenuHooks crosshairOnly;
  crosshairOnly.vrCrosshairDefault = [] { return false; };
  Rows two;
  vrRows(two, config, crosshairOnly);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].label, "Crosshair (VR)");
  EXPECT_EQ(two[1].label, "Hands in Menus (VR)");
}

TEST_F(VrRows, ASettingLeftToTheVrSettingsShowsTheirValueAndTheFirstStepStoresItsOwn) {
  const Rows rows = build();
  const struct {
    std::string label;
    int* setting;
    std::vector<std::string> values;  // before and after each of two steps
    std::vector<int> stored;
  } cases[] = {
      {"Dual Pistols (VR)", &config.vrdual, {"On", "Off", "On"}, {0, 1}},
      {"Gun Hand (VR)", &config.vrgunhand, {"Right", "Left", "Right"}, {1, 0}},
      {"Hands in Menus (VR)", &config.vrmenuhands, {"On", "Off", "On"}, {0, 1}},  // -1 counts as on
      {"View (VR)", &config.vrview, {"Immersive", "Screen", "Immersive"}, {1, 0}},
      {"Cut-scenes (VR)", &config.vrcutscenes, {"Screen", "World", "Screen"}, {0, 1}},
  };
  for (const auto& c : cases) {
    // The first expected value comes from the hook's report only while the setting is still -1, so
    // a different default has to stop the test here.
    ASSERT_EQ(*c.setting, -1) << c.label;
    const Frontend::Extra& r = rowNamed(rows, c.label);
    EXPECT_EQ(r.value(), c.values[0]) << c.label;
    for (int step = 0; step < 2; ++step) {
      r.activate();
      EXPECT_EQ(*c.setting, c.stored[step]) << c.label;
      EXPECT_EQ(r.value(), c.values[step + 1]) << c.label;
    }
  }
  // Five rows stepped twice give ten commits: one per step, and none from reading a value.
  EXPECT_EQ(commits, 10);
}

TEST_F(VrRows, ScreenDistanceInMetresFromTheSettingOrTheVrSettingsCentimetres) {
  const Rows rows = build();
  const Frontend::Extra& r = rowNamed(rows, "Screen Distance (VR)");
  EXPECT_EQ(r.items, (std::vector<std::string>{"2 m", "3 m", "4 m", "6 m"}));
  // Both -1 and 0 fall back to the reported centimetres. A step goes to the first listed distance
  // above the one shown and wraps after the last: 250 cm shows "2.5 m", matches no item (index -1)
  // and steps to 3, while 6 m steps to 2.
  const struct {
    int setting;   // vrscreendist
    int reported;  // cm
    std::string value;
    int index;
    int next;
  } cases[] = {
      {-1, 250, "2.5 m", -1, 3}, {-1, 600, "6 m", 3, 2},  {0, 300, "3 m", 1, 4},
      {-1, 150, "1.5 m", -1, 2}, {-1, 500, "5 m", -1, 6}, {4, 250, "4 m", 2, 6},
      {6, 250, "6 m", 3, 2},     {2, 250, "2 m", 0, 3},
  };
  for (const auto& c : cases) {
    // Set afresh for each case, because activate() below overwrites the setting.
    config.vrscreendist = c.setting;
    comfort[3] = c.reported;
    EXPECT_EQ(r.value(), c.value) << c.setting << " " << c.reported;
    EXPECT_EQ(r.index(), c.index) << c.setting << " " << c.reported;
    r.activate();
    EXPECT_EQ(config.vrscreendist, c.next) << c.setting << " " << c.reported;
  }
  // An index past the end lands on the last item, 6 m.
  r.setIndex(9);
  EXPECT_EQ(config.vrscreendist, 6);
}

TEST_F(VrRows, ScreenSizeShowsCustomForASizeOfTheVrSettingsOwn) {
  const Rows rows = build();
  const Frontend::Extra& r = rowNamed(rows, "Screen Size (VR)");
  EXPECT_EQ(r.value(), "Medium");
  EXPECT_EQ(r.index(), 1);
  // With the setting still unset, the row follows the new report at once. A size of -1 matches no
  // item, so the first step starts at 0, "Small".
  comfort[4] = -1;
  EXPECT_EQ(r.value(), "Custom");
  EXPECT_EQ(r.index(), -1);
  r.activate();
  EXPECT_EQ(config.vrscreensize, 0);
  EXPECT_EQ(r.value(), "Small");
  r.activate();
  r.activate();
  EXPECT_EQ(r.value(), "Large");
  r.activate();
  EXPECT_EQ(r.value(), "Small");
  r.setIndex(7);
  EXPECT_EQ(config.vrscreensize, 2);
}

}  // namespace
}  // namespace vesk::game
