/*
 * Checks the settings rows that gameplayRows builds: their labels and order, the text they show,
 * and what a step, a list choice or an activation stores. A test sets config and hooks, builds the
 * rows, finds one by its label and calls its callbacks, then compares config, the commit count and
 * the process-wide state. The callbacks read config and the cheat block when called, so one built
 * page can be followed through several changes. Hooks and layout are set before building, because
 * they decide which rows exist. References from rowNamed point into the Rows they were found in,
 * so that object must outlive them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "lang/subtitle_file.h"
#include "port/game.h"
#include "tests/game/menu_pages/rows_fixture.h"
#include "tests/support/quest_layout.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using test::rowNamed;
using test::RowsFixture;
using test::Setting;

// The rows change process-wide state (the cheat block, the caption mode and
// the attract's gore switch); each test starts from and leaves the defaults.
struct GameplayRows : RowsFixture {
  GameplayRows() { reset(); }
  // Runs even when an ASSERT ends a test body early, so a failing test cannot hand its changed
  // globals to the next one.
  ~GameplayRows() override { reset(); }
  static void reset() {
    cheats() = {};
    // Mode 2 at 100% differs from the mode 1 at 150% that the caption test expects after its first
    // change, so that test cannot pass on leftover state.
    subs::configure(2, 100);
    port::gAttractGore = 1;
  }
  // Fills a new list on each call, so a test that changes a hook or the layout has to build again
  // to see rows appear or go.
  Rows build() {
    Rows rows;
    gameplayRows(rows, config, hooks);
    return rows;
  }
};

// The page with the typing hook set, no VR hooks and no quest layout. Tests for other set-ups copy
// it and erase labels, so a new row is added here once, at its exact place, since the comparison
// includes the order. "Advanced" stays in the list even where openAdvancedPage is not set.
const std::vector<std::string> kDesktopPage = {"Blood Color",
                                               "Custom Red",
                                               "Custom Green",
                                               "Custom Blue",
                                               "Custom Color",
                                               "Arcade textures keep their color for now",
                                               "Starting Lives",
                                               "Max Lives",
                                               "Chapter Retry",
                                               "Auto Reload",
                                               "Edge Reload",
                                               "Free Play",
                                               "Invincibility",
                                               "Infinite Ammo",
                                               "Hold to Skip Cut-scenes",
                                               "Cut-scene Crosshairs",
                                               "Attract Gore",
                                               "Score Display",
                                               "Boss Names",
                                               "Subtitles",
                                               "Subtitle Size",
                                               "Character Select",
                                               "Whizzo Mode",
                                               "Title / Attract",
                                               "FBI Screen",
                                               "PC Start-up Screens",
                                               "Keyfright 0",
                                               "Advanced"};

TEST_F(GameplayRows, HasItsRowsInOrderWithTheTypingRowOnlyWithItsHook) {
  int typing = 0, advanced = 0;
  hooks.openTypingPage = [&typing] { ++typing; };
  hooks.openAdvancedPage = [&advanced] { ++advanced; };
  Rows rows = build();
  EXPECT_EQ(labels(rows), kDesktopPage);
  for (const char* label : {"Keyfright 0", "Advanced"}) {
    const Frontend::Extra& r = rowNamed(rows, label);
    EXPECT_EQ(r.value(), "Open >");
    r.activate();
  }
  EXPECT_EQ(typing, 1);
  EXPECT_EQ(advanced, 1);
  EXPECT_EQ(commits, 0) << "opening a page changes no setting";

  // An empty std::function counts as no hook: the typing row is left out of the next build instead
  // of being shown disabled.
  hooks.openTypingPage = nullptr;
  std::vector<std::string> without = kDesktopPage;
  std::erase(without, "Keyfright 0");
  EXPECT_EQ(labels(build()), without);
}

TEST_F(GameplayRows, TheVrRowsFollowEdgeReloadOutsideTheQuestLayout) {
  // Setting these hooks is what brings in the two VR rows. The defaults they return do not matter
  // here, only the rows' presence and position.
  hooks.vrDualDefault = [] { return false; };
  hooks.vrLaserDefault = [] { return true; };
  std::vector<std::string> withVr = labels(build());
  const auto edge = std::find(withVr.begin(), withVr.end(), "Edge Reload");
  // Has to be fatal: the next lines read up to three places past edge, which would run beyond the
  // vector if the label were missing.
  ASSERT_NE(edge, withVr.end());
  EXPECT_EQ(*(edge + 1), "Dual Pistols (VR)");
  EXPECT_EQ(*(edge + 2), "Laser (VR)");
  EXPECT_EQ(*(edge + 3), "Free Play");

  // Declared after the first build so that withVr holds the desktop rows. It needs a name, as an
  // unnamed temporary would be destroyed before the next build.
  const vesk::test::QuestLayout quest(true);
  const std::vector<std::string> inQuest = labels(build());
  EXPECT_EQ(std::count(inQuest.begin(), inQuest.end(), "Dual Pistols (VR)"), 0)
      << "on the Controls page instead";
}

TEST_F(GameplayRows, TheQuestLayoutDropsEdgeReloadAndTheTypingRow) {
  // With the hook set, the typing row's absence below can only come from the quest layout, not
  // from a missing hook.
  hooks.openTypingPage = [] {};
  const vesk::test::QuestLayout quest(true);
  Rows rows = build();
  // The page is checked after both steps, the build under the quest layout and then questRows, so
  // the expectation covers their joint result.
  questRows(rows);
  std::vector<std::string> expected = kDesktopPage;
  std::erase(expected, "Edge Reload");
  std::erase(expected, "Keyfright 0");
  EXPECT_EQ(labels(rows), expected);
}

TEST_F(GameplayRows, ShowsAStoredValueClampedAndStepsForward) {
  // Each case gives the label, the field, the stored value, the text shown and the value after one
  // step forward. Showing an out-of-range value does not correct it: the step starts from the raw
  // number. Blood 9 shows as Custom (5) but steps to (9 + 1) mod 6 = 4, and Whizzo 9 shows as Off
  // but steps to 10 mod 4 = 2. Starting Lives at 153 is 9 of 9; the start wraps to 1 and the most
  // stays 9, giving 16 + 9 = 25.
  expectSteps(
      {
          {"Blood Color", &LaunchConfig::blood, 0, "Red", 1},
          {"Blood Color", &LaunchConfig::blood, 5, "Custom", 0},
          {"Blood Color", &LaunchConfig::blood, 9, "Custom", 4},
          {"Blood Color", &LaunchConfig::blood, -1, "Red", 0},
          // Lives codes: preset 9 is 3 of 5, 10 is 4 of 5, 6 is 4 of 4, 11 is 5
          // of 5; any other pair is 16 x start + most; 200 is invalid.
          {"Starting Lives", &LaunchConfig::lives, 9, "3", 10},
          {"Starting Lives", &LaunchConfig::lives, 200, "3", 10},
          {"Starting Lives", &LaunchConfig::lives, 6, "4", 11},  // the most lives follow
          {"Starting Lives", &LaunchConfig::lives, 153, "9", 25},
          {"Max Lives", &LaunchConfig::lives, 9, "5", 54},
          {"Max Lives", &LaunchConfig::lives, 57, "9", 17},  // the starting lives follow
          {"Chapter Retry", &LaunchConfig::chapterretry, 0, "Off", 1},
          {"Auto Reload", &LaunchConfig::autoreload, 0, "Off", 1},
          {"Edge Reload", &LaunchConfig::edgereload, 1, "On", 0},
          {"Free Play", &LaunchConfig::freeplay, 0, "Off", 1},
          {"Hold to Skip Cut-scenes", &LaunchConfig::holdskip, 1, "On", 0},
          {"Cut-scene Crosshairs", &LaunchConfig::cutcross, 0, "Hide", 1},
          {"Cut-scene Crosshairs", &LaunchConfig::cutcross, 2, "Show", 0},
          {"Cut-scene Crosshairs", &LaunchConfig::cutcross, 7, "Show", 2},
          {"Cut-scene Crosshairs", &LaunchConfig::cutcross, -2, "Hide", 0},
          {"Score Display", &LaunchConfig::scoredisplay, 0, "Off", 1},
          {"Boss Names", &LaunchConfig::bossnames, 0, "Full", 1},
          {"Boss Names", &LaunchConfig::bossnames, 1, "Codenames Only", 0},
          {"Subtitles", &LaunchConfig::subtitles, 0, "Off", 1},
          {"Subtitles", &LaunchConfig::subtitles, 2, "Custom", 0},
          {"Subtitle Size", &LaunchConfig::subtitlesize, 100, "100%", 125},
          {"Subtitle Size", &LaunchConfig::subtitlesize, 200, "200%", 75},
          {"Subtitle Size", &LaunchConfig::subtitlesize, 110, "110%", 75},
          {"Character Select", &LaunchConfig::charselect, 1, "On", 0},
          {"Whizzo Mode", &LaunchConfig::whizzomode, 0, "Off", 1},
          {"Whizzo Mode", &LaunchConfig::whizzomode, 3, "Nightmare", 0},
          {"Whizzo Mode", &LaunchConfig::whizzomode, 2, "Overkill", 3},
          {"Whizzo Mode", &LaunchConfig::whizzomode, 9, "Off", 2},
          {"Title / Attract", &LaunchConfig::title, 1, "On", 0},
          {"FBI Screen", &LaunchConfig::fbi, 0, "Off", 1},
          {"PC Start-up Screens", &LaunchConfig::pcsplash, 1, "On", 0},
      },
      [this] { return build(); });
}

// The backward steps and the list choices of the rows that have them.
TEST_F(GameplayRows, StepsBackAndTakesAListChoice) {
  // List positions count from 0, so item 0 of a lives row means 1 life and item 8 means 9. Moving
  // one number past the other drags it along: from code 0 (1 of 3) a step back wraps the start to
  // 9 and lifts the most to 9, giving 153. Choosing 1 as the most from 3 of 5 lowers the start as
  // well, giving 17.
  const struct {
    const char* label;
    Setting setting;
    int stored;
    int back;    // after `previous`
    int item;    // the list choice taken
    int chosen;  // what it stores
  } cases[] = {
      // Lives codes: 200 is invalid and read as preset 9 (3 of 5); preset 8
      // is 2 of 5, 7 is 1 of 5, 5 is 3 of 4, 0 is 1 of 3; 153 is 9 of 9 and
      // 17 is 1 of 1.
      {"Starting Lives", &LaunchConfig::lives, 200, 8, 0, 7},
      {"Starting Lives", &LaunchConfig::lives, 0, 153, 8, 153},
      {"Max Lives", &LaunchConfig::lives, 9, 5, 0, 17},
      {"Subtitles", &LaunchConfig::subtitles, 0, 2, 1, 1},
      {"Subtitle Size", &LaunchConfig::subtitlesize, 75, 200, 3, 150},
      {"Subtitle Size", &LaunchConfig::subtitlesize, 110, 200, 0, 75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " from " + std::to_string(c.stored));
    // Each case starts from default settings and a zero count, so neither an earlier case's value
    // nor its commits can affect this one.
    config = LaunchConfig();
    commits = 0;
    c.setting.set(config, c.stored);
    Rows rows = build();
    const Frontend::Extra& r = rowNamed(rows, c.label);
    r.previous();
    EXPECT_EQ(c.setting.get(config), c.back);
    // Puts the stored value back so that the list choice starts where the step did. Writing
    // through the setting does not count as a commit, which is why the total below is 2: one for
    // the step and one for the choice.
    c.setting.set(config, c.stored);
    // pickChoice wants the row's position, found by pointer subtraction. That is valid only
    // because r refers to an element of rows; a copied row would not do.
    Frontend::pickChoice(rows, static_cast<int>(&r - rows.data()), c.item);
    EXPECT_EQ(c.setting.get(config), c.chosen);
    EXPECT_EQ(commits, 2);
  }
}

TEST_F(GameplayRows, TheBarsEditTheirOwnChannelOfTheCustomColour) {
  config.bloodrgb = 0x7F102030;  // the top byte is no colour
  Rows rows = build();
  EXPECT_EQ(rowNamed(rows, "Custom Red").value(), "16");
  EXPECT_EQ(rowNamed(rows, "Custom Green").value(), "32");
  EXPECT_EQ(rowNamed(rows, "Custom Blue").value(), "48");
  EXPECT_EQ(rowNamed(rows, "Custom Color").value(), "#102030");
  // 300 is held to 255, so only the green byte changes, from 0x20 to 0xFF. Red, blue and the top
  // byte stay as they were.
  rowNamed(rows, "Custom Green").setNumber(300);
  EXPECT_EQ(config.bloodrgb, 0x7F10FF30);
  // The colour handed out for display leaves the 0x7F top byte off, though the stored value keeps
  // it.
  EXPECT_EQ(rowNamed(rows, "Custom Color").colour(), 0x10FF30u);
  // One step back takes red from 0x10 to 0x00 without borrowing from the byte above it.
  rowNamed(rows, "Custom Red").previous();
  EXPECT_EQ(config.bloodrgb, 0x7F00FF30);
  EXPECT_EQ(commits, 2);
}

TEST_F(GameplayRows, TheCustomColourRowsWaitForTheCustomChoice) {
  const char* bars[] = {"Custom Red", "Custom Green", "Custom Blue", "Custom Color"};
  config.blood = 2;
  Rows rows = build();
  for (const char* label : bars)
    EXPECT_EQ(note(rowNamed(rows, label)), "Choose Blood Color: Custom first") << label;
  EXPECT_FALSE(rowState(rowNamed(rows, "Blood Color")).experimental);
  const Frontend::Extra& arcade = rowNamed(rows, "Arcade textures keep their color for now");
  // All three callbacks are empty, so there is nothing to call on this row; code that walks the
  // page must test a callback before using it.
  EXPECT_FALSE(arcade.activate || arcade.value || arcade.note)
      << "a line of text, shown as a disabled row";
  EXPECT_EQ(arcade.help,
            "The custom blood color does not change the arcade models' own textures yet");

  // The rows are not built again: their notes and the experimental mark follow the new value at
  // the next call.
  config.blood = 5;
  for (const char* label : bars) EXPECT_EQ(note(rowNamed(rows, label)), "") << label;
  const RowState blood = rowState(rowNamed(rows, "Blood Color"));
  EXPECT_TRUE(blood.experimental);
  EXPECT_EQ(
      blood.help,
      "Experimental: the blood's color; Custom (Experimental): your own color, the bars below");
  // Blood is Custom before and after, yet the activation still counts as one commit.
  rowNamed(rows, "Custom Color").activate();
  EXPECT_EQ(config.blood, 5);
  EXPECT_EQ(commits, 1);
}

TEST_F(GameplayRows, TheBloodColourRowHasPreviewsWithTheHook) {
  {
    Rows plain = build();
    EXPECT_FALSE(rowNamed(plain, "Blood Color").preview);
  }
  // Echoes the key back, which lets the test see what the row asked for: choice 3 becomes
  // "blood_3". An empty key gives an empty source, so a position of -1 must end in no preview.
  hooks.previewSource = [](const std::string& key) {
    return key.empty() ? std::string() : "mem:" + key;
  };
  Rows rows = build();
  const Frontend::Extra& blood = rowNamed(rows, "Blood Color");
  ASSERT_TRUE(blood.preview);
  EXPECT_EQ(blood.preview(3), "mem:blood_3");
  EXPECT_EQ(blood.preview(-1), "");
}

TEST_F(GameplayRows, TheSpanishNoteNeedsThePcModelsAndTheSpanishCopy) {
  vesk::test::TempDir dir;
  // A file with the right name but other contents, so its mere presence must not be enough to
  // bring in the note.
  dir.write("pc/SOUND/O_VOC02.RBH", "not the Spanish voices");
  config.pc = dir.file("pc");
  for (int models : {0, 1, 2}) {
    config.models = models;
    const Rows rows = build();
    // One fewer than the desktop page because no typing hook is set here. A Spanish note would
    // bring the count back up to the full size.
    EXPECT_EQ(labels(rows).size(), kDesktopPage.size() - 1)
        << "models " << models << ": no note for this copy";
  }
}

TEST_F(GameplayRows, CheatsChangeOnlyInTheMainMenuAndAreNeverSaved) {
  Rows rows = build();
  const Frontend::Extra& invincible = rowNamed(rows, "Invincibility");
  const Frontend::Extra& ammo = rowNamed(rows, "Infinite Ammo");
  invincible.activate();
  ammo.activate();
  // The second activation turns ammo off again, showing that the row toggles and that the two
  // cheats do not affect each other.
  ammo.activate();
  EXPECT_EQ(cheats()[kCheatInvincible], 1);
  EXPECT_EQ(cheats()[kCheatInfiniteAmmo], 0);
  EXPECT_EQ(invincible.value(), "On");
  EXPECT_EQ(ammo.value(), "Off");
  EXPECT_EQ(note(invincible), "");
  EXPECT_EQ(commits, 0) << "the cheats are no settings";
  EXPECT_EQ(config, LaunchConfig());

  const struct {
    int flag;
    const char* note;
  } refusals[] = {{kCheatInGame, "Change cheats from the main menu, before a game"},
                  {kCheatOnline, "Cheats are never used online"}};
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.note);
    // Clears the cheat left on above and the flag of the previous pass, so each refusal is tested
    // alone and "Off" below means the activation was refused.
    cheats() = {};
    cheats()[r.flag] = 1;
    for (const Frontend::Extra* cheat : {&invincible, &ammo}) {
      EXPECT_EQ(note(*cheat), r.note);
      cheat->activate();
      EXPECT_EQ(cheat->value(), "Off");
    }
  }
  // kCheatOnline is still set from the last pass of the loop, so both reasons now apply and the
  // note has to pick one.
  cheats()[kCheatInGame] = 1;
  EXPECT_EQ(note(invincible), "Cheats are never used online") << "online comes first";
}

TEST_F(GameplayRows, CaptionChangesReachTheSubtitlesAtOnce) {
  config.subtitles = 0;
  config.subtitlesize = 150;
  Rows rows = build();
  EXPECT_EQ(note(rowNamed(rows, "Subtitle Size")), "Subtitles are Off");
  // Changing the mode passes on the stored size too: the 150 below comes from config, while the
  // fixture had set 100.
  rowNamed(rows, "Subtitles").activate();
  EXPECT_EQ(subs::mode(), 1);
  EXPECT_EQ(subs::sizePercent(), 150);
  EXPECT_EQ(note(rowNamed(rows, "Subtitle Size")), "");
  const Frontend::Extra& size = rowNamed(rows, "Subtitle Size");
  EXPECT_EQ(size.items, (std::vector<std::string>{"75%", "100%", "125%", "150%", "175%", "200%"}));
  EXPECT_EQ(size.index(), 3);
  size.setIndex(-1);
  EXPECT_EQ(subs::sizePercent(), 200) << "a negative position counts from the end";
  // Positions past the end wrap round: 7 mod 6 is 1, which is 100%.
  size.setIndex(7);
  EXPECT_EQ(subs::sizePercent(), 100);
  config.subtitlesize = 110;
  // 110 is not in the list, so there is no current position. From -1 a step forward lands on the
  // first item, which is why the step table expects 75.
  EXPECT_EQ(size.index(), -1);
  // The activation and the two setIndex calls; assigning config directly is not counted.
  EXPECT_EQ(commits, 3);
}

TEST_F(GameplayRows, AttractGoreReachesTheGameLogicAtOnce) {
  Rows rows = build();
  rowNamed(rows, "Attract Gore").activate();
  EXPECT_EQ(config.attractgore, 0);
  EXPECT_EQ(port::gAttractGore, 0);
  // Switching back on is checked as well, so the game's flag has to follow the setting both ways.
  rowNamed(rows, "Attract Gore").activate();
  EXPECT_EQ(port::gAttractGore, 1);
}

TEST_F(GameplayRows, FbiScreenIsPartOfTheAttract) {
  config.title = 0;
  Rows rows = build();
  EXPECT_EQ(note(rowNamed(rows, "FBI Screen")), "Part of the attract: Title / Attract is off");
  // Turning the attract on lifts the note from the FBI row already built, as the note looks at the
  // title setting each time it is asked.
  rowNamed(rows, "Title / Attract").activate();
  EXPECT_EQ(note(rowNamed(rows, "FBI Screen")), "");
}

TEST_F(GameplayRows, ListsFindTheirChoiceByNameOrPosition) {
  config.cutcross = 9;
  config.whizzomode = 2;
  Rows rows = build();
  // The stored 9 is past the three choices and is reported as the last one, so the list always has
  // an entry to mark.
  EXPECT_EQ(rowState(rowNamed(rows, "Cut-scene Crosshairs")).choice, 2);
  rowNamed(rows, "Cut-scene Crosshairs").setIndex(5);
  EXPECT_EQ(config.cutcross, 2);
  const Frontend::Extra& whizzo = rowNamed(rows, "Whizzo Mode");
  EXPECT_EQ(whizzo.items, (std::vector<std::string>{"Off", "Frenzy", "Overkill", "Nightmare"}));
  EXPECT_EQ(rowState(whizzo).choice, 2);
  Frontend::pickChoice(rows, static_cast<int>(&whizzo - rows.data()), 1);
  EXPECT_EQ(config.whizzomode, 1);
  const Frontend::Extra& retry = rowNamed(rows, "Chapter Retry");
  EXPECT_EQ(retry.items, (std::vector<std::string>{"Off", "On"}));
  Frontend::pickChoice(rows, static_cast<int>(&retry - rows.data()), 1);
  EXPECT_EQ(config.chapterretry, 1);
  // One item for each life count from 1 to 9.
  EXPECT_EQ(rowNamed(rows, "Starting Lives").items.size(), 9u);
  EXPECT_EQ(rowNamed(rows, "Max Lives").items.back(), "9");
}

}  // namespace
}  // namespace vesk::game
