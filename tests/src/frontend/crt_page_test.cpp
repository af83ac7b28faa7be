// The CRT Filter page: the preset row stepped and chosen by name, the Custom
// preset's levels and mask shown as Custom while another preset is on and
// making the preset Custom when changed, the two flags, and every change
// saved at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/settings/launch_config.h"
#include "tests/src/frontend_fixture.h"

namespace vesk {
namespace {

using game::Frontend;

// Drives the CRT Filter page through the front end's row list, with no drawing or real input.
// SetUp builds the menus, then each test writes the settings being edited, opens the page and
// either steps a row with activate or picks from its list by index. The outcome is read in three
// places that must agree: the row's text, the edited settings and the saved ones. Rows are looked
// up by label again at each use, so no reference is held across an action.
struct CrtPage : test::FrontendFixture {
  void SetUp() override {
    FrontendFixture::SetUp();
    begin();
    edited().menublood = 1;
    ASSERT_TRUE(wiring.build(*loop));
  }
  CrtSettings& crt() { return edited().crt; }
  void open() { wiring.hooks.openCrtPage(); }
  // The index is what pickChoice takes. A label that is not there records a failure and gives 0,
  // so the test runs on with the first row; row() therefore needs a list that is not empty.
  int at(const std::string& label) const {
    const std::vector<Frontend::Extra>& rows = wiring.frontend->rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].label == label) return static_cast<int>(i);
    ADD_FAILURE() << "no row " << label;
    return 0;
  }
  Frontend::Extra& row(const std::string& label) {
    return f().rows[static_cast<std::size_t>(at(label))];
  }
  std::string value(const std::string& label) { return row(label).value(); }
};

TEST_F(CrtPage, OpensFromTheVideoPageWithItsRowsAndGoesBackThere) {
  open();
  EXPECT_EQ(f().pageId, Frontend::kSettingsList);
  EXPECT_EQ(f().rowsTitle, "CRT Filter");
  // -1 marks a page outside the numbered settings categories, though Back still leads to Video.
  EXPECT_EQ(f().rowsCategory, -1);
  std::vector<std::string> labels;
  for (const Frontend::Extra& r : f().rows) labels.push_back(r.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"CRT Filter", "Scanlines", "Mask Strength",
                                              "Mask Type", "Curvature", "Bloom", "Brightness",
                                              "Crosshair", "Screenshots"}));
  EXPECT_EQ(row("CRT Filter").items,
            (std::vector<std::string>{"Off", "Arcade Monitor", "Consumer TV", "Sharp Scanlines",
                                      "Custom"}));
  // The preset row has no index function, while the level rows report their place in the list
  // through theirs.
  EXPECT_FALSE(row("CRT Filter").index);
  // Eleven items are the levels 0 to 10, so a level's place in the list is also its value.
  EXPECT_EQ(row("Scanlines").items.size(), 11u);
  EXPECT_EQ(row("Scanlines").items.back(), "10");
  ASSERT_TRUE(f().rowsBack);
  f().rowsBack();
  EXPECT_EQ(f().rowsTitle, "Video");
}

TEST_F(CrtPage, ALevelShowsCustomUnderAnotherPresetAndAClickPicksCustom) {
  crt().preset = 1;  // Arcade Monitor
  crt().scan = 6;
  open();
  // The 6 is stored but not in effect under preset 1, hence the suffix. The click steps it to 7
  // and sets preset 4, after which the bare number shows.
  EXPECT_EQ(value("Scanlines"), "6 (Custom)");
  row("Scanlines").activate();
  EXPECT_EQ(value("Scanlines"), "7");
  EXPECT_EQ(value("CRT Filter"), "Custom");
  EXPECT_EQ(saved().crt.scan, 7);
  EXPECT_EQ(saved().crt.preset, 4);
  // Written with the page already open: the row reads the settings when clicked, and a step from
  // 10, the last level, wraps to 0.
  crt().scan = 10;
  row("Scanlines").activate();
  EXPECT_EQ(crt().scan, 0);
}

TEST_F(CrtPage, EachLevelIsChosenFromItsListAndSaved) {
  struct Case {
    const char* label;
    int CrtSettings::*level;
  };
  for (const Case c :
       {Case{"Scanlines", &CrtSettings::scan}, Case{"Mask Strength", &CrtSettings::mask},
        Case{"Curvature", &CrtSettings::curve}, Case{"Bloom", &CrtSettings::bloom},
        Case{"Brightness", &CrtSettings::bright}}) {
    SCOPED_TRACE(c.label);
    // Set again for every case, since the case before left preset 4 and the last check would then
    // pass without the level changing anything.
    crt().preset = 2;
    open();
    EXPECT_EQ(row(c.label).index(), crt().*c.level);
    Frontend::pickChoice(f().rows, at(c.label), 9);
    EXPECT_EQ(crt().*c.level, 9);
    EXPECT_EQ(value(c.label), "9");
    EXPECT_EQ(saved().crt.*c.level, 9);
    EXPECT_EQ(saved().crt.preset, 4);
  }
}

TEST_F(CrtPage, ThePresetStepsAroundAndIsChosenByName) {
  // 4 is Custom, the last of the five presets, so one step wraps to 0.
  crt().preset = 4;
  open();
  row("CRT Filter").activate();
  EXPECT_EQ(value("CRT Filter"), "Off");
  EXPECT_EQ(saved().crt.preset, 0);
  Frontend::pickChoice(f().rows, at("CRT Filter"), 2);
  EXPECT_EQ(value("CRT Filter"), "Consumer TV");
  EXPECT_EQ(saved().crt.preset, 2);
}

TEST_F(CrtPage, TheMaskTypeWrapsAndIsChosenFromItsList) {
  crt().preset = 3;
  // 3 is the last mask type, so the step wraps to None, and even that choice makes the preset
  // Custom.
  crt().maskType = 3;
  open();
  EXPECT_EQ(value("Mask Type"), "Shadow Mask (Custom)");
  row("Mask Type").activate();
  EXPECT_EQ(value("Mask Type"), "None");
  EXPECT_EQ(crt().preset, 4);
  Frontend::pickChoice(f().rows, at("Mask Type"), 2);
  EXPECT_EQ(value("Mask Type"), "Slot Mask");
  EXPECT_EQ(saved().crt.maskType, 2);
}

TEST_F(CrtPage, TheSightsAndScreenshotsFlipAndKeepThePreset) {
  crt().preset = 1;
  crt().crispSights = true;
  crt().shotFiltered = true;
  open();
  EXPECT_EQ(value("Crosshair"), "Crisp (Over Filter)");
  EXPECT_EQ(value("Screenshots"), "Filtered");
  row("Crosshair").activate();
  row("Screenshots").activate();
  EXPECT_EQ(value("Crosshair"), "In Filter");
  EXPECT_EQ(value("Screenshots"), "Plain");
  EXPECT_FALSE(saved().crt.crispSights);
  EXPECT_FALSE(saved().crt.shotFiltered);
  EXPECT_EQ(saved().crt.preset, 1);
}

TEST_F(CrtPage, UnderAPausedGameAChangeReachesTheRunningGameAtOnce) {
  // With the menus over a game, the change must also be copied into s->settings, which the running
  // game reads, and not just into the edited and saved settings.
  loop->overGame = true;
  crt().preset = 0;
  open();
  row("Bloom").activate();
  EXPECT_EQ(s->settings.crt.preset, 4);
  EXPECT_EQ(s->settings.crt.bloom, crt().bloom);
  EXPECT_EQ(saved().crt.preset, 4);
}

}  // namespace
}  // namespace vesk
