// The Controls page's rows: their order, what each shows for a settings
// record, where a step takes the setting, which steps are applied through
// the commit hook, the button packs' stand-ins, and the rows that only open
// other pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/input/pad_style.h"
#include "game/input/prompt_icons.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/game/menu_pages/row_named.h"

namespace vesk::game {
namespace {

// Pad styles whose pictures the packs lack: Plume has none for the Switch 2
// Pro controller (Tolva has), neither pack has any for the N64 pad.
constexpr int kSwitch2 = 34, kN64 = 38;
constexpr int kPlume = 0, kTolva = 1, kSimple = 2;

struct ControlsPage : ::testing::Test {
  LaunchConfig config;
  MenuHooks hooks;
  Rows rows;
  int commits = 0;
  int style = 0;  // the controller in use, as the promptStyle hook reports it
  std::vector<std::string> opened;

  ControlsPage() {
    hooks.commit = [this] { ++commits; };
    hooks.promptStyle = [this] { return style; };
  }

  void build() {
    rows.clear();
    controlsRows(rows, config, hooks);
  }

  const Frontend::Extra& row(const std::string& label) {
    if (rows.empty()) build();
    return test::rowNamed(rows, label);
  }
  std::string value(const std::string& label) { return row(label).value(); }
};

// The page's rows in order, and which of them are marked experimental for
// the default record (every player on a mouse or a gamepad).
TEST_F(ControlsPage, RowsInPageOrder) {
  build();
  const struct {
    const char* label;
    bool experimental;
  } page[] = {{"Player 1 Input", false},
              {"Player 2 Input", false},
              {"Player 3 Input (4P)", true},
              {"Player 4 Input (4P)", true},
              {"Keys & Buttons", false},
              {"Button Icons", false},
              {"Button Style", false},
              {"Icon Outline", false},
              {"Touchpad Cursor", false},
              {"Gyro Cursor", false},
              {"Touchpad Cursor Sensitivity", false},
              {"Gyro Cursor Sensitivity", false},
              {"Mouse Sensitivity: Player 1", false},
              {"Mouse Sensitivity: Player 2", false},
              {"Controller: Player 1", false},
              {"Controller: Player 2", false},
              {"Controller: Player 3 (4P)", true},
              {"Controller: Player 4 (4P)", true},
              {"Wii Remotes", true},
              {"Light Guns", true},
              {"Light Gun: Player 1", true},
              {"Light Gun: Player 2", true},
              {"Light Gun: Player 3 (4P)", true},
              {"Light Gun: Player 4 (4P)", true},
              {"Light Gun Type", true},
              {"Shot Flash", true},
              {"Gun Border", true},
              {"Calibrate Light Guns", true}};
  ASSERT_EQ(rows.size(), std::size(page));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].label, page[i].label) << "row " << i;
    EXPECT_EQ(rowState(rows[i]).experimental, page[i].experimental) << page[i].label;
    EXPECT_FALSE(rows[i].help.empty()) << page[i].label;
  }
  // Players 1 and 2 are marked while they aim with a light gun.
  config.p1input = 3;
  config.p2input = 3;
  EXPECT_TRUE(rowState(row("Player 1 Input")).experimental);
  EXPECT_TRUE(rowState(row("Player 2 Input")).experimental);
}

TEST_F(ControlsPage, ValueTextsOfTheDefaultRecord) {
  const struct {
    const char* label;
    const char* shows;
  } cases[] = {{"Player 1 Input", "Mouse"},
               {"Player 2 Input", "Mouse 2"},
               {"Player 3 Input (4P)", "Gamepad"},
               {"Player 4 Input (4P)", "Gamepad"},
               {"Keys & Buttons", "Rebind >"},
               {"Button Icons", "Auto"},
               {"Button Style", "Plume"},
               {"Icon Outline", "Off"},
               {"Touchpad Cursor", "On"},
               {"Gyro Cursor", "While Holding ZL / L2 / LT"},
               {"Touchpad Cursor Sensitivity", "100%"},
               {"Mouse Sensitivity: Player 2", "100%"},
               {"Controller: Player 4 (4P)", "Settings >"},
               {"Wii Remotes", "Configure >"},
               {"Light Guns", "Assign >"},
               {"Light Gun: Player 3 (4P)", "Not Calibrated"},
               {"Light Gun Type", "IR / Mouse Mode"},
               {"Shot Flash", "Auto (Off)"},
               {"Gun Border", "Auto (Off)"},
               {"Calibrate Light Guns", "Off"}};
  for (const auto& c : cases) EXPECT_EQ(value(c.label), c.shows) << c.label;
}

// Each player's device: what a stored value shows and where one step takes
// it, out-of-range values included.
TEST_F(ControlsPage, DeviceSteps) {
  const struct {
    const char* label;
    int LaunchConfig::*input;
    int stored;
    const char* shows;
    int next;
  } cases[] = {
      {"Player 1 Input", &LaunchConfig::p1input, 0, "Mouse", 2},
      {"Player 1 Input", &LaunchConfig::p1input, 1, "Mouse", 0},
      {"Player 1 Input", &LaunchConfig::p1input, 2, "Gamepad", 3},
      {"Player 1 Input", &LaunchConfig::p1input, 3, "Light Gun", 0},
      {"Player 1 Input", &LaunchConfig::p1input, 7, "Mouse", 0},
      {"Player 2 Input", &LaunchConfig::p2input, 0, "Mouse 2", 1},
      {"Player 2 Input", &LaunchConfig::p2input, 3, "Light Gun", 0},
      {"Player 2 Input", &LaunchConfig::p2input, 6, "Light Gun", 3},
      {"Player 2 Input", &LaunchConfig::p2input, -3, "Mouse 2", 2},
      {"Player 3 Input (4P)", &LaunchConfig::p3input, -1, "Mouse 3", 2},
      {"Player 3 Input (4P)", &LaunchConfig::p3input, 0, "Mouse 3", 1},
      {"Player 3 Input (4P)", &LaunchConfig::p3input, 1, "Keyboard", 2},
      {"Player 3 Input (4P)", &LaunchConfig::p3input, 2, "Gamepad", 3},
      {"Player 3 Input (4P)", &LaunchConfig::p3input, 3, "Light Gun", 0},
      {"Player 3 Input (4P)", &LaunchConfig::p3input, 9, "Light Gun", 2},
      {"Player 4 Input (4P)", &LaunchConfig::p4input, -1, "Mouse 4", 2},
      {"Player 4 Input (4P)", &LaunchConfig::p4input, 0, "Mouse 4", 1},
  };
  for (const auto& c : cases) {
    config.*c.input = c.stored;
    const int before = commits;
    EXPECT_EQ(value(c.label), c.shows) << c.label << " at " << c.stored;
    row(c.label).activate();
    EXPECT_EQ(config.*c.input, c.next) << c.label << " from " << c.stored;
    EXPECT_EQ(commits, before + 1) << c.label;
  }
}

// The devices are picked from the list by stepping until the name shows.
TEST_F(ControlsPage, DevicePickedByName) {
  build();
  const int p1 = static_cast<int>(
      std::find_if(rows.begin(), rows.end(),
                   [](const Frontend::Extra& r) { return r.label == "Player 1 Input"; }) -
      rows.begin());
  EXPECT_EQ(rows[p1].items, (std::vector<std::string>{"Mouse", "Gamepad", "Light Gun"}));
  EXPECT_FALSE(rows[p1].index);
  Frontend::pickChoice(rows, p1, 2);
  EXPECT_EQ(config.p1input, 3);
  Frontend::pickChoice(rows, p1, 0);
  EXPECT_EQ(config.p1input, 0);
  EXPECT_EQ(row("Player 4 Input (4P)").items,
            (std::vector<std::string>{"Mouse 4", "Keyboard", "Gamepad", "Light Gun"}));
}

// The rows over a fixed list: both steps wrap round it, the position is
// the setting kept to the list and a pick stores the position.
TEST_F(ControlsPage, ListSteps) {
  const struct {
    const char* label;
    int LaunchConfig::*setting;
    int count;
    int stored, shownAt, next, previous;
  } cases[] = {
      {"Button Icons", &LaunchConfig::padprompts, 15, 0, 0, 1, 14},
      {"Button Icons", &LaunchConfig::padprompts, 15, 14, 14, 0, 13},
      {"Button Icons", &LaunchConfig::padprompts, 15, 20, 14, 6, 4},
      {"Gyro Cursor", &LaunchConfig::gyrocursor, 3, 2, 2, 0, 1},
      {"Gyro Cursor", &LaunchConfig::gyrocursor, 3, -4, 0, 0, 1},
      {"Light Gun Type", &LaunchConfig::guntype, 3, 0, 0, 1, 2},
      {"Shot Flash", &LaunchConfig::gunflash, 3, 2, 2, 0, 1},
      {"Gun Border", &LaunchConfig::gunborder, 5, 0, 0, 1, 4},
      {"Gun Border", &LaunchConfig::gunborder, 5, 4, 4, 0, 3},
  };
  for (const auto& c : cases) {
    const Frontend::Extra& r = row(c.label);
    EXPECT_EQ(static_cast<int>(r.items.size()), c.count) << c.label;
    config.*c.setting = c.stored;
    EXPECT_EQ(r.index(), c.shownAt) << c.label << " at " << c.stored;
    r.activate();
    EXPECT_EQ(config.*c.setting, c.next) << c.label << " from " << c.stored;
    config.*c.setting = c.stored;
    r.previous();
    EXPECT_EQ(config.*c.setting, c.previous) << c.label << " back from " << c.stored;
    r.setIndex(1);
    EXPECT_EQ(config.*c.setting, 1) << c.label;
  }
  EXPECT_EQ(commits, 3 * static_cast<int>(std::size(cases)));
  config.padprompts = 8;
  EXPECT_EQ(value("Button Icons"), "Switch 2");
}

TEST_F(ControlsPage, Switches) {
  const struct {
    const char* label;
    int LaunchConfig::*setting;
    int stored;
    const char* shows;
    int next;
  } cases[] = {{"Icon Outline", &LaunchConfig::iconoutline, 0, "Off", 1},
               {"Icon Outline", &LaunchConfig::iconoutline, 1, "On", 0},
               {"Touchpad Cursor", &LaunchConfig::touchcursor, 5, "On", 0}};
  for (const auto& c : cases) {
    config.*c.setting = c.stored;
    EXPECT_EQ(value(c.label), c.shows) << c.label;
    EXPECT_EQ(row(c.label).items, (std::vector<std::string>{"Off", "On"}));
    row(c.label).activate();
    EXPECT_EQ(config.*c.setting, c.next) << c.label;
  }
  EXPECT_EQ(commits, 3);
}

// The light-gun aids' Auto shows what Auto comes to for the guns in play.
TEST_F(ControlsPage, AutoFlashAndBorderSayWhatTheyDo) {
  config.p2input = 3;
  config.guntype = 2;  // a CRT gun: flash, no border
  EXPECT_EQ(value("Shot Flash"), "Auto (On)");
  EXPECT_EQ(value("Gun Border"), "Auto (Off)");
  config.guntype = 1;  // a Sinden: border, no flash
  EXPECT_EQ(value("Shot Flash"), "Auto (Off)");
  EXPECT_EQ(value("Gun Border"), "Auto (On)");
  config.guntype = 0;
  EXPECT_EQ(value("Shot Flash"), "Auto (Off)");
  config.gunflash = 2;
  config.gunborder = 3;
  EXPECT_EQ(value("Shot Flash"), "On");
  EXPECT_EQ(value("Gun Border"), "Medium");
}

TEST_F(ControlsPage, MouseSpeedSteps) {
  const struct {
    int stored;
    const char* shows;
    int at, next, previous;
  } cases[] = {{3, "50%", 0, 5, 20},     {5, "50%", 0, 6, 20},    {6, "60%", 1, 7, 5},
               {19, "190%", 14, 20, 18}, {20, "200%", 15, 5, 19}, {25, "200%", 15, 5, 20}};
  const Frontend::Extra& r = row("Mouse Sensitivity: Player 1");
  EXPECT_EQ(r.items.size(), 16u);
  EXPECT_EQ(r.items.front(), "50%");
  EXPECT_EQ(r.items.back(), "200%");
  EXPECT_EQ(r.numberMax, 200);
  for (const auto& c : cases) {
    config.mousesens1 = c.stored;
    EXPECT_EQ(r.value(), c.shows) << c.stored;
    EXPECT_EQ(r.index(), c.at) << c.stored;
    EXPECT_EQ(r.number(), std::stoi(c.shows)) << c.stored;
    r.activate();
    EXPECT_EQ(config.mousesens1, c.next) << "forward from " << c.stored;
    config.mousesens1 = c.stored;
    r.previous();
    EXPECT_EQ(config.mousesens1, c.previous) << "back from " << c.stored;
  }
  const struct {
    int dragged, stored;
  } drags[] = {{0, 5}, {44, 5}, {45, 5}, {55, 6}, {155, 16}, {194, 19}, {195, 20}, {200, 20}};
  for (const auto& d : drags) {
    r.setNumber(d.dragged);
    EXPECT_EQ(config.mousesens1, d.stored) << "dragged to " << d.dragged;
  }
  row("Mouse Sensitivity: Player 2").setIndex(3);
  EXPECT_EQ(config.mousesens2, 8);
  EXPECT_EQ(config.mousesens1, 20);
  EXPECT_EQ(commits,
            2 * static_cast<int>(std::size(cases)) + static_cast<int>(std::size(drags)) + 1);
}

TEST_F(ControlsPage, CursorSensitivitiesAreTheirOwnSettings) {
  config.touchcursorsens = 250;
  config.gyrocursorsens = 40;
  EXPECT_EQ(value("Touchpad Cursor Sensitivity"), "250%");
  EXPECT_EQ(value("Gyro Cursor Sensitivity"), "40%");
  EXPECT_EQ(row("Touchpad Cursor Sensitivity").help,
            "How fast the touchpad moves the hand in the menus");
  row("Gyro Cursor Sensitivity").activate();
  EXPECT_EQ(config.gyrocursorsens, 50);
  EXPECT_EQ(config.touchcursorsens, 250);
  EXPECT_EQ(commits, 1);
}

// Without a controller known, the three packs step round in turn.
TEST_F(ControlsPage, ButtonStyleWithoutAController) {
  const char* const kFree =
      "The button pictures: Plume's or Tolva's prompts (free CC0 packs), or Simple drawn keys";
  hooks.promptStyle = nullptr;
  EXPECT_EQ(row("Button Style").help, kFree);
  const struct {
    int stored, next, previous;
  } cases[] = {{kPlume, kTolva, kSimple},
               {kTolva, kSimple, kPlume},
               {kSimple, kPlume, kTolva},
               {7, kPlume, kTolva}};
  for (const auto& c : cases) {
    config.buttonstyle = c.stored;
    row("Button Style").activate();
    EXPECT_EQ(config.buttonstyle, c.next) << c.stored;
    config.buttonstyle = c.stored;
    row("Button Style").previous();
    EXPECT_EQ(config.buttonstyle, c.previous) << c.stored;
  }
  EXPECT_FALSE(row("Button Style").itemDisabled(kPlume));
  config.buttonstyle = kTolva;
  EXPECT_EQ(row("Icon Outline").note(), "Only for the Plume button style");
  // The keyboard's keys are no controller either.
  config.padprompts = 14;
  style = kSwitch2;
  hooks.promptStyle = [this] { return style; };
  build();
  EXPECT_EQ(row("Button Style").help, kFree);
  config.buttonstyle = kPlume;
  EXPECT_EQ(value("Button Style"), "Plume");
}

// A controller for which Plume has no pictures: Tolva stands in, Plume is
// not offered, the steps pass it by and the help says why.
TEST_F(ControlsPage, ButtonStyleSkipsAPackWithoutPictures) {
  ASSERT_FALSE(packHasIcons(kPlume, kSwitch2));
  ASSERT_TRUE(packHasIcons(kTolva, kSwitch2));
  style = kSwitch2;  // Button Icons on Auto: the controller in use
  config.buttonstyle = kPlume;
  build();
  EXPECT_EQ(value("Button Style"), "Tolva");
  EXPECT_EQ(row("Button Style").index(), kTolva);
  EXPECT_EQ(row("Button Style").help, std::string("No Plume icons for ")
                                          .append(padStyleName(kSwitch2))
                                          .append(": Tolva's are shown"));
  EXPECT_EQ(row("Icon Outline").note(), "Only for the Plume button style");

  const int at = static_cast<int>(&row("Button Style") - rows.data());
  EXPECT_TRUE(rows[at].itemDisabled(kPlume));
  EXPECT_FALSE(rows[at].itemDisabled(kSimple));
  Frontend::pickChoice(rows, at, kPlume);
  EXPECT_EQ(config.buttonstyle, kPlume);
  EXPECT_EQ(commits, 0);
  rows[at].setIndex(kPlume);
  EXPECT_EQ(commits, 0);

  rows[at].activate();
  EXPECT_EQ(config.buttonstyle, kSimple);
  rows[at].activate();
  EXPECT_EQ(config.buttonstyle, kTolva);
  rows[at].previous();
  EXPECT_EQ(config.buttonstyle, kSimple);
  rows[at].previous();
  EXPECT_EQ(config.buttonstyle, kTolva);
  EXPECT_EQ(commits, 4);

  // Named by Button Icons instead of found in use.
  hooks.promptStyle = nullptr;
  config.padprompts = 8;  // "Switch 2"
  config.buttonstyle = kPlume;
  build();
  EXPECT_EQ(value("Button Style"), "Tolva");
}

TEST_F(ControlsPage, ButtonStyleFallsBackToDrawnButtons) {
  ASSERT_FALSE(packHasIcons(kTolva, kN64));
  style = kN64;
  config.buttonstyle = kTolva;
  build();
  EXPECT_EQ(value("Button Style"), "Simple");
  EXPECT_EQ(row("Button Style").help, std::string("No Tolva icons for ")
                                          .append(padStyleName(kN64))
                                          .append(": simple drawn buttons are shown"));
  row("Button Style").activate();
  EXPECT_EQ(config.buttonstyle, kSimple);
  row("Button Style").previous();
  EXPECT_EQ(config.buttonstyle, kSimple);
}

// The rows that open other pages change no setting; with their hook empty
// they do nothing.
TEST_F(ControlsPage, PageRowsOpenThroughTheirHooks) {
  hooks.openBindPage = [this] { opened.push_back("bind"); };
  hooks.openPadPage = [this](int p) { opened.push_back("pad " + std::to_string(p)); };
  hooks.openWiimotePage = [this] { opened.push_back("wii"); };
  hooks.openLightGunPage = [this] { opened.push_back("guns"); };
  const char* const labels[] = {"Keys & Buttons", "Controller: Player 1",
                                "Controller: Player 4 (4P)", "Wii Remotes", "Light Guns"};
  for (const char* l : labels) row(l).activate();
  EXPECT_EQ(opened, (std::vector<std::string>{"bind", "pad 0", "pad 3", "wii", "guns"}));
  EXPECT_EQ(commits, 0);

  hooks = MenuHooks{};
  build();
  for (const char* l : labels) row(l).activate();
  EXPECT_EQ(opened.size(), 5u);
}

// The calibration at the next start is a flag of the running program:
// flipped without a commit, so it never reaches launcher.ini, and offered
// only while some seat in play aims with a light gun.
TEST_F(ControlsPage, CalibrateAtNextStart) {
  const Frontend::Extra& r = row("Calibrate Light Guns");
  EXPECT_EQ(r.note(), "No player's input is a light gun (Player 1-4 Input above)");
  config.p3input = 3;  // seat 3 is not in play with two players
  EXPECT_FALSE(r.note().empty());
  config.players = 3;
  EXPECT_EQ(r.note(), "");
  r.activate();
  EXPECT_EQ(config.calibrateNext, 1);
  EXPECT_EQ(r.value(), "At Next Start");
  r.activate();
  EXPECT_EQ(config.calibrateNext, 0);
  EXPECT_EQ(commits, 0);
}

TEST_F(ControlsPage, CalibrationResetIsCommitted) {
  config.gunCal[1] = {0.2f, 0.15f, 0.8f, 0.85f};
  EXPECT_EQ(value("Light Gun: Player 2"), "Reset");
  row("Light Gun: Player 2").activate();
  EXPECT_EQ(config.gunCal[1], LaunchConfig{}.gunCal[1]);
  EXPECT_EQ(value("Light Gun: Player 2"), "Not Calibrated");
  EXPECT_EQ(commits, 1);
}

// Opened over a game, the devices and the gun type change from the next
// game on, and say so; every row still acts as before.
TEST_F(ControlsPage, InAGameTheDevicesWaitForTheNextGame) {
  build();
  std::vector<std::string> notes;
  for (const Frontend::Extra& r : rows) notes.push_back(rowState(r).note);
  menuInGameRows(rows, "Controls", false);
  const std::string kNextGame = " (In a game: from the next game.)";
  const std::vector<std::string> next = {"Player 1 Input", "Player 2 Input", "Player 3 Input (4P)",
                                         "Player 4 Input (4P)", "Light Gun Type"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool want = std::find(next.begin(), next.end(), rows[i].label) != next.end();
    EXPECT_EQ(rows[i].help.ends_with(kNextGame), want) << rows[i].label;
    EXPECT_EQ(rowState(rows[i]).note, notes[i]) << rows[i].label;
  }
}

}  // namespace
}  // namespace vesk::game
