// The Video page's rows: their order, each row's value text and steps on the
// settings (every change applied once), stored values out of range shown
// clamped and replaced on the first step, the notes that switch a row off,
// the texts fixed when the page is built, the Quest layout, and the rows
// whose behaviour depends on a session hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "render/gl.h"
#include "tests/game/menu_pages/row_named.h"
#include "tests/support/quest_layout.h"
#include "util/display.h"

namespace vesk::game {
namespace {

// The page's full order outside the Quest layout. The Quest test takes this list and removes one
// name, so a new row has to be entered here at its place for both tests.
const char* const kLabels[] = {"Models",          "Mixed Models",     "PC Renderer",
                               "Aspect",          "Widen 2D Screens", "Menu Style",
                               "Live Background", "Display Mode",     "Display",
                               "Resolution",      "Frame Rate",       "Menu Frame Rate",
                               "Vsync",           "Smooth Motion",    "VRR (G-Sync / FreeSync)",
                               "Hit Sparks",      "Gun Muzzle Flash", "Shot Flash Size",
                               "Blood Particles", "Hit Marks",        "Transparency",
                               "Renderer",        "Game Gamma",       "Menu Gamma",
                               "Black Level",     "CRT Filter",       "CRT Settings",
                               "Crosshairs",      "Show Crosshairs"};

// One setting of the record, read and written as an int.
struct Field {
  // Plain function pointers are enough, since the lambdas made by FIELD capture nothing, and they
  // let the case tables below be simple aggregates.
  void (*set)(LaunchConfig&, int);
  int (*get)(const LaunchConfig&);
};
// Pastes the member's name into both lambdas, so a nested one such as crt.preset works too, which
// a pointer to member could not name. The cast to the member's declared type lets one table hold
// settings of different integer types.
#define FIELD(member)                                                              \
  Field {                                                                          \
    [](LaunchConfig& c, int v) { c.member = static_cast<decltype(c.member)>(v); }, \
        [](const LaunchConfig& c) { return static_cast<int>(c.member); }           \
  }

// Owns what the rows use. They refer to config, so a test may change it after the build and read
// the new texts; they copy hooks, so a hook set after the build has no effect until the page is
// built again. The layout member holds the Quest layout off unless a test puts its own on top.
class VideoRows : public ::testing::Test {
 protected:
  LaunchConfig config;
  MenuHooks hooks;
  int commits = 0;
  std::vector<std::string> calls;
  vesk::test::QuestLayout layout{false};

  void SetUp() override {
    // Both a count and a log entry: the count shows that a step applied once, the log shows its
    // place among other hook calls.
    hooks.commit = [this] {
      ++commits;
      calls.emplace_back("commit");
    };
  }
  // Each call starts from an empty list, so the result holds just this page's rows.
  Rows build() {
    Rows rows;
    videoRows(rows, config, hooks);
    return rows;
  }
  static std::vector<std::string> labels(const Rows& rows) {
    std::vector<std::string> out;
    for (const Frontend::Extra& r : rows) out.push_back(r.label);
    return out;
  }
  // The result points into rows, so the list has to stay alive and unassigned while it is in use.
  // An unknown label fails the test but still returns an empty row.
  static const Frontend::Extra& row(const Rows& rows, const std::string& label) {
    return test::rowNamed(rows, label);
  }
};

TEST_F(VideoRows, TheRowsInOrderWithTheirHelp) {
  const Rows rows = build();
  EXPECT_EQ(labels(rows), std::vector<std::string>(std::begin(kLabels), std::end(kLabels)));
  for (const Frontend::Extra& r : rows) {
    EXPECT_FALSE(r.help.empty()) << r.label;
    // Value and step are present on all rows, even those that only open a page, so the tests below
    // call them without checking.
    EXPECT_TRUE(r.value && r.activate) << r.label;
  }
  EXPECT_EQ(row(rows, "Models").help,
            "The 3D models and world: the arcade's (Kestro) or the PC release's");
  EXPECT_EQ(row(rows, "Show Crosshairs").help,
            "Off: no crosshairs drawn, as the arcade (for light guns); aiming and the prompts are "
            "unchanged");
}

// Guards against a default value that is missing from its row's own list, where the chooser would
// have nothing to mark.
TEST_F(VideoRows, AFreshRecordShowsEveryListAtOneOfItsChoices) {
  const Rows rows = build();
  for (const Frontend::Extra& r : rows) {
    // Rows without a list, such as those that open a page, have no choice to mark.
    if (r.items.empty()) continue;
    const RowState state = rowState(r);
    EXPECT_GE(state.choice, 0) << r.label << " shows " << state.value;
  }
}

// The four ways a row can be moved: activate, previous, setIndex and setNumber, in this order.
enum Step { kNext, kBack, kPick, kSlide };

// One step from a stored value to the value expected in the record. The stored value may be out of
// range, as it could be in an edited settings file. arg is read for kPick and kSlide and is 0
// elsewhere.
struct StepCase {
  const char* label;
  Field field;
  int stored;
  Step step;
  int arg;  // the choice or the slider's value
  int after;
};

// Steps follow the order of the list shown, not of the stored numbers. Aspect lists 16:9, 16:10,
// 4:3, stored as 0, 2, 1, so it goes 0, 2, 1, 0. Transparency runs backwards: item i is stored as
// 3 - i, so choice 1 stores 2 and choice 3 stores 0. A stored 7 there counts as 3 and steps to 2.
// Frame Rate goes to the next higher listed rate, 59 to 60 and 100 to 120; past 360 comes -1 for
// Unlimited, then 0. Menu Frame Rate sends an unlisted 45 to 0 in both directions.
TEST_F(VideoRows, EveryStepStoresItsValueAndAppliesOnce) {
  // Number rows step first and then limit the result. Game Gamma moves by 5 within 60 to 200: 57
  // gives 62 without snapping, 63 back gives 58 and so 60, and only a step from the very end
  // wraps, 200 to 60. Black Level moves by 4 within 0 to 64: 62 gives 66 and so 64. The slider
  // does snap: its 0 stands for gamma 60, so 72 is 132 and becomes 130, while 3 is 63 and becomes
  // 65. For Black Level, 2 rounds up to 4 and 1 down to 0.
  const StepCase cases[] = {
      {"Models", FIELD(models), 0, kNext, 0, 1},
      {"Models", FIELD(models), 1, kNext, 0, 2},
      {"Models", FIELD(models), 2, kNext, 0, 0},
      {"Models", FIELD(models), 7, kNext, 0, 0},
      {"Models", FIELD(models), 0, kBack, 0, 2},
      {"Models", FIELD(models), 2, kBack, 0, 1},
      {"Models", FIELD(models), 1, kBack, 0, 0},
      {"PC Renderer", FIELD(pcrenderer), 0, kNext, 0, 1},
      {"PC Renderer", FIELD(pcrenderer), 1, kBack, 0, 0},
      {"PC Renderer", FIELD(pcrenderer), 5, kNext, 0, 1},
      {"PC Renderer", FIELD(pcrenderer), 0, kPick, 1, 1},
      {"PC Renderer", FIELD(pcrenderer), 1, kPick, 0, 0},
      {"Aspect", FIELD(aspect), 0, kNext, 0, 2},
      {"Aspect", FIELD(aspect), 2, kNext, 0, 1},
      {"Aspect", FIELD(aspect), 1, kNext, 0, 0},
      {"Aspect", FIELD(aspect), 9, kNext, 0, 0},
      {"Widen 2D Screens", FIELD(widen2d), 0, kNext, 0, 1},
      {"Widen 2D Screens", FIELD(widen2d), 1, kNext, 0, 0},
      {"Widen 2D Screens", FIELD(widen2d), 3, kNext, 0, 1},
      {"Menu Style", FIELD(menustyle), 1, kNext, 0, 0},
      {"Menu Style", FIELD(menustyle), 0, kNext, 0, 1},
      {"Live Background", FIELD(livebg), 0, kNext, 0, 1},
      {"Live Background", FIELD(livebg), 2, kNext, 0, 0},
      {"Live Background", FIELD(livebg), 0, kBack, 0, 2},
      {"Live Background", FIELD(livebg), -4, kNext, 0, 0},
      {"Frame Rate", FIELD(framerate), 0, kNext, 0, 24},
      {"Frame Rate", FIELD(framerate), 59, kNext, 0, 60},
      {"Frame Rate", FIELD(framerate), 100, kNext, 0, 120},
      {"Frame Rate", FIELD(framerate), 360, kNext, 0, -1},
      {"Frame Rate", FIELD(framerate), -1, kNext, 0, 0},
      {"Frame Rate", FIELD(framerate), 500, kNext, 0, -1},
      {"Frame Rate", FIELD(framerate), -5, kNext, 0, 24},
      {"Frame Rate", FIELD(framerate), 7, kNext, 0, 24},
      {"Frame Rate", FIELD(framerate), 0, kPick, 3, 57},
      {"Frame Rate", FIELD(framerate), 0, kPick, 13, -1},
      {"Menu Frame Rate", FIELD(menufps), 0, kNext, 0, 30},
      {"Menu Frame Rate", FIELD(menufps), 60, kNext, 0, 120},
      {"Menu Frame Rate", FIELD(menufps), 120, kNext, 0, 0},
      {"Menu Frame Rate", FIELD(menufps), 45, kNext, 0, 0},
      {"Menu Frame Rate", FIELD(menufps), 0, kBack, 0, 120},
      {"Menu Frame Rate", FIELD(menufps), 30, kBack, 0, 0},
      {"Menu Frame Rate", FIELD(menufps), 45, kBack, 0, 0},
      {"Menu Frame Rate", FIELD(menufps), 0, kPick, 2, 60},
      {"Menu Frame Rate", FIELD(menufps), 60, kPick, 0, 0},
      {"Vsync", FIELD(vsync), 1, kNext, 0, 0},
      {"Smooth Motion", FIELD(smooth), 0, kNext, 0, 1},
      {"VRR (G-Sync / FreeSync)", FIELD(vrr), 0, kNext, 0, 1},
      {"Hit Sparks", FIELD(hitsparks), 1, kNext, 0, 0},
      {"Gun Muzzle Flash", FIELD(muzzleflash), 1, kNext, 0, 0},
      {"Blood Particles", FIELD(bloodparticles), 0, kNext, 0, 1},
      {"Show Crosshairs", FIELD(showcrosshairs), 1, kNext, 0, 0},
      {"Shot Flash Size", FIELD(shotflashsize), 2, kNext, 0, 0},
      {"Shot Flash Size", FIELD(shotflashsize), 0, kBack, 0, 2},
      {"Shot Flash Size", FIELD(shotflashsize), -5, kNext, 0, 0},
      {"Shot Flash Size", FIELD(shotflashsize), 1, kPick, 2, 2},
      {"Hit Marks", FIELD(hitmarks), 0, kNext, 0, 1},
      {"Hit Marks", FIELD(hitmarks), 1, kBack, 0, 0},
      {"Hit Marks", FIELD(hitmarks), 0, kPick, 1, 1},
      {"Hit Marks", FIELD(hitmarks), 1, kPick, 0, 0},
      {"Transparency", FIELD(transparency), 3, kNext, 0, 2},
      {"Transparency", FIELD(transparency), 0, kNext, 0, 3},
      {"Transparency", FIELD(transparency), 3, kBack, 0, 0},
      {"Transparency", FIELD(transparency), 7, kNext, 0, 2},
      {"Transparency", FIELD(transparency), -2, kNext, 0, 3},
      {"Transparency", FIELD(transparency), 3, kPick, 1, 2},
      {"Transparency", FIELD(transparency), 3, kPick, 3, 0},
      {"Renderer", FIELD(renderer), 2, kNext, 0, 0},
      {"Renderer", FIELD(renderer), 0, kBack, 0, 2},
      {"Renderer", FIELD(renderer), -3, kNext, 0, 0},
      {"Renderer", FIELD(renderer), 0, kPick, 2, 2},
      {"Game Gamma", FIELD(gamma), 100, kNext, 0, 105},
      {"Game Gamma", FIELD(gamma), 200, kNext, 0, 60},
      {"Game Gamma", FIELD(gamma), 60, kBack, 0, 200},
      {"Game Gamma", FIELD(gamma), 57, kNext, 0, 62},
      {"Game Gamma", FIELD(gamma), 30, kNext, 0, 60},
      {"Game Gamma", FIELD(gamma), 63, kBack, 0, 60},
      {"Game Gamma", FIELD(gamma), 203, kBack, 0, 198},
      {"Game Gamma", FIELD(gamma), 900, kBack, 0, 200},
      {"Game Gamma", FIELD(gamma), 100, kPick, 28, 200},
      {"Game Gamma", FIELD(gamma), 100, kSlide, 72, 130},
      {"Game Gamma", FIELD(gamma), 100, kSlide, 2, 60},
      {"Game Gamma", FIELD(gamma), 100, kSlide, 3, 65},
      {"Menu Gamma", FIELD(menugamma), 200, kNext, 0, 60},
      {"Menu Gamma", FIELD(menugamma), 100, kSlide, 72, 130},
      {"Menu Gamma", FIELD(menugamma), 100, kPick, 0, 60},
      {"Black Level", FIELD(blacklevel), 62, kNext, 0, 64},
      {"Black Level", FIELD(blacklevel), 64, kNext, 0, 0},
      {"Black Level", FIELD(blacklevel), -4, kNext, 0, 0},
      {"Black Level", FIELD(blacklevel), -3, kNext, 0, 1},
      {"Black Level", FIELD(blacklevel), 0, kBack, 0, 64},
      {"Black Level", FIELD(blacklevel), 3, kBack, 0, 0},
      {"Black Level", FIELD(blacklevel), 90, kBack, 0, 64},
      {"Black Level", FIELD(blacklevel), 0, kPick, 16, 64},
      {"Black Level", FIELD(blacklevel), 64, kSlide, 2, 4},
      {"Black Level", FIELD(blacklevel), 64, kSlide, 1, 0},
      {"Black Level", FIELD(blacklevel), 0, kSlide, 62, 64},
      {"Black Level", FIELD(blacklevel), 0, kSlide, 61, 60},
      {"CRT Filter", FIELD(crt.preset), 3, kNext, 0, 4},
      {"CRT Filter", FIELD(crt.preset), 4, kNext, 0, 0},
      {"CRT Filter", FIELD(crt.preset), -3, kNext, 0, 0},
  };
  for (const StepCase& c : cases) {
    // The step is printed as its enum number, 0 for kNext to 3 for kSlide.
    SCOPED_TRACE(testing::Message()
                 << c.label << " from " << c.stored << " step " << c.step << " " << c.arg);
    // A fresh record for each case, so that no setting from an earlier one changes this row. The
    // value is stored before the build because some rows fix texts at that time.
    config = LaunchConfig();
    c.field.set(config, c.stored);
    const Rows rows = build();
    const Frontend::Extra& r = row(rows, c.label);
    // Counting starts after the build, so the check below is about the step alone.
    commits = 0;
    switch (c.step) {
      case kNext:
        r.activate();
        break;
      case kBack:
        // Not all rows can step back, take a choice or slide. Calling an empty std::function would
        // throw, so a missing callback ends the test here with a clear message.
        ASSERT_TRUE(r.previous);
        r.previous();
        break;
      case kPick:
        ASSERT_TRUE(r.setIndex);
        r.setIndex(c.arg);
        break;
      case kSlide:
        ASSERT_TRUE(r.setNumber);
        r.setNumber(c.arg);
        break;
    }
    EXPECT_EQ(c.field.get(config), c.after);
    // Exactly one: a step that forgot to apply would change the record with no effect, and one
    // that applied twice would repeat the work.
    EXPECT_EQ(commits, 1);
  }
}

// What a row shows for a stored value, and the list position it marks.
struct ShowCase {
  const char* label;
  Field field;
  int stored;
  const char* value;
  // -1 could not serve as this mark, because it is a real answer: the row has a list, but no item
  // fits the stored value.
  int index;  // -2: the row has no index callback
};

// Unknown values are read in different ways. Shot Flash Size and Renderer clamp to the nearest
// end, so 9 reads "Large" and 7 is the last back end. Models, Aspect, Live Background and CRT
// Filter fall back to their first choice, so 9 for Models reads "Arcade". Frame Rate keeps an
// unlisted 100 as "100 fps" at position -1, and a negative -5 reads "Unlimited", also at -1. Menu
// Frame Rate shows "45 fps" but marks position 0.
TEST_F(VideoRows, ValueTextsAndListPositionsOfStoredValues) {
  // For the number rows the position is the distance from the low end divided by the step: gamma
  // 100 is (100 - 60) / 5 = 8 and 200 is 28, Black Level 64 is 64 / 4 = 16. Gamma 101 and Black
  // Level 62 fall between items and give -1, though the text still shows them exactly. Gamma is
  // stored in hundredths, so 57 reads "0.57".
  const ShowCase cases[] = {
      {"Models", FIELD(models), 0, "Arcade", -2},
      {"Models", FIELD(models), 1, "PC", -2},
      {"Models", FIELD(models), 2, "Mixed", -2},
      {"Models", FIELD(models), 9, "Arcade", -2},
      {"PC Renderer", FIELD(pcrenderer), 1, "Direct3D", 1},
      {"PC Renderer", FIELD(pcrenderer), 4, "Software", 0},
      {"Aspect", FIELD(aspect), 1, "4:3", -2},
      {"Aspect", FIELD(aspect), 2, "16:10", -2},
      {"Aspect", FIELD(aspect), -1, "16:9", -2},
      {"Widen 2D Screens", FIELD(widen2d), 1, "Original 4:3", -2},
      {"Widen 2D Screens", FIELD(widen2d), 2, "Stretch", -2},
      {"Menu Style", FIELD(menustyle), 0, "Classic PC", -2},
      {"Menu Style", FIELD(menustyle), 1, "Remake", -2},
      {"Live Background", FIELD(livebg), 1, "On", -2},
      {"Live Background", FIELD(livebg), 2, "Off", -2},
      {"Live Background", FIELD(livebg), 7, "Auto", -2},
      {"Frame Rate", FIELD(framerate), 0, "Display Refresh", 0},
      {"Frame Rate", FIELD(framerate), 57, "Arcade (57.52)", 3},
      {"Frame Rate", FIELD(framerate), 144, "144 fps", 9},
      {"Frame Rate", FIELD(framerate), -1, "Unlimited", 13},
      {"Frame Rate", FIELD(framerate), -5, "Unlimited", -1},
      {"Frame Rate", FIELD(framerate), 100, "100 fps", -1},
      {"Menu Frame Rate", FIELD(menufps), 0, "Auto", 0},
      {"Menu Frame Rate", FIELD(menufps), 120, "120 fps", 3},
      {"Menu Frame Rate", FIELD(menufps), 45, "45 fps", 0},
      {"Vsync", FIELD(vsync), 1, "On", -2},
      {"Vsync", FIELD(vsync), 0, "Off", -2},
      {"Shot Flash Size", FIELD(shotflashsize), 9, "Large", 2},
      {"Shot Flash Size", FIELD(shotflashsize), -5, "Small", 0},
      {"Hit Marks", FIELD(hitmarks), 1, "Smooth", 1},
      {"Hit Marks", FIELD(hitmarks), 0, "Arcade Dots", 0},
      {"Transparency", FIELD(transparency), 3, "Auto: Arcade Dots", 0},
      {"Transparency", FIELD(transparency), 0, "Smooth, Dark Edges", 3},
      {"Transparency", FIELD(transparency), 7, "Auto: Arcade Dots", 0},
      {"Transparency", FIELD(transparency), -2, "Smooth, Dark Edges", 3},
      {"Renderer", FIELD(renderer), 7, "DirectX (ANGLE)", 2},
      {"Renderer", FIELD(renderer), -1, "Auto", 0},
      {"Game Gamma", FIELD(gamma), 100, "1.00", 8},
      {"Game Gamma", FIELD(gamma), 57, "0.57", -1},
      {"Game Gamma", FIELD(gamma), 101, "1.01", -1},
      {"Menu Gamma", FIELD(menugamma), 200, "2.00", 28},
      {"Black Level", FIELD(blacklevel), 64, "64", 16},
      {"Black Level", FIELD(blacklevel), 62, "62", -1},
      {"CRT Filter", FIELD(crt.preset), 4, "Custom", -2},
      {"CRT Filter", FIELD(crt.preset), 9, "Off", -2},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.label << " at " << c.stored);
    config = LaunchConfig();
    c.field.set(config, c.stored);
    const Rows rows = build();
    const Frontend::Extra& r = row(rows, c.label);
    EXPECT_EQ(r.value(), c.value);
    if (c.index == -2) {
      // These rows may still have a list, as Models does; the menu then has to find the choice by
      // the value's text.
      EXPECT_FALSE(r.index);
    } else {
      ASSERT_TRUE(r.index);
      EXPECT_EQ(r.index(), c.index);
    }
  }
}

// The positions used by the step and value tables above refer to these lists, so a new item in the
// middle shifts those numbers as well.
TEST_F(VideoRows, ChoiceListsAndSliders) {
  const Rows rows = build();
  // The lambda returns a copy of the list, so the results do not depend on rows.
  const auto items = [&](const char* label) { return row(rows, label).items; };
  using Names = std::vector<std::string>;
  EXPECT_EQ(items("Models"), (Names{"Arcade", "PC", "Mixed"}));
  EXPECT_EQ(items("Aspect"), (Names{"16:9", "16:10", "4:3"}));
  EXPECT_EQ(items("Live Background"), (Names{"Auto", "On", "Off"}));
  EXPECT_EQ(items("Display Mode"), (Names{"Windowed", "Borderless", "Fullscreen"}));
  EXPECT_EQ(items("Frame Rate"), (Names{"Display Refresh", "24 fps", "30 fps", "Arcade (57.52)",
                                        "60 fps", "75 fps", "80 fps", "90 fps", "120 fps",
                                        "144 fps", "165 fps", "240 fps", "360 fps", "Unlimited"}));
  EXPECT_EQ(items("Menu Frame Rate"), (Names{"Auto", "30 fps", "60 fps", "120 fps"}));
  EXPECT_EQ(items("Transparency"), (Names{"Auto", "Arcade Dots", "Smooth", "Smooth, Dark Edges"}));
  EXPECT_EQ(items("Renderer"), (Names{"Auto", "OpenGL", "DirectX (ANGLE)"}));
  EXPECT_EQ(items("CRT Filter"),
            (Names{"Off", "Arcade Monitor", "Consumer TV", "Sharp Scanlines", "Custom"}));
  const Names gamma = items("Game Gamma");
  // From 60 to 200 by 5 there are 140 / 5 + 1 = 29 items.
  ASSERT_EQ(gamma.size(), 29u);
  EXPECT_EQ(gamma.front(), "0.60");
  EXPECT_EQ(gamma[8], "1.00");
  EXPECT_EQ(gamma.back(), "2.00");
  EXPECT_EQ(items("Menu Gamma"), gamma);
  const Names black = items("Black Level");
  // From 0 to 64 by 4 there are 64 / 4 + 1 = 17 items.
  ASSERT_EQ(black.size(), 17u);
  EXPECT_EQ(black[1], "4");
  EXPECT_EQ(black.back(), "64");

  // The sliders: gamma from 0.60, black level from 0.
  config.gamma = 130;
  // The slider starts at 0 for gamma 0.60: 130 - 60 = 70, and its end is 200 - 60 = 140. The rows
  // were built before gamma was set, so the number is read from the record each time.
  EXPECT_EQ(row(rows, "Game Gamma").number(), 70);
  EXPECT_EQ(row(rows, "Game Gamma").numberMax, 140);
  EXPECT_EQ(row(rows, "Game Gamma").numberStep, 5);
  // Black Level has no offset, so the slider's number is the stored value, here the default 64.
  EXPECT_EQ(row(rows, "Black Level").number(), 64);
  EXPECT_EQ(row(rows, "Black Level").numberMax, 64);
  EXPECT_EQ(row(rows, "Black Level").numberStep, 4);
  // A slider on another row would make the menu offer a number for a setting that is a choice.
  for (const Frontend::Extra& r : rows) {
    if (r.label != "Game Gamma" && r.label != "Menu Gamma" && r.label != "Black Level") {
      EXPECT_FALSE(r.number) << r.label;
    }
  }
}

// The note expected after setup has changed a default record. An empty note means that the row
// stays on.
struct NoteCase {
  const char* label;
  void (*setup)(LaunchConfig&);
  const char* note;
};

TEST_F(VideoRows, NotesSwitchRowsOffWhileAnotherSettingMakesThemMoot) {
  const NoteCase cases[] = {
      {"Mixed Models", [](LaunchConfig& c) { c.models = 0; }, "For Models: Mixed"},
      {"Mixed Models", [](LaunchConfig& c) { c.models = 2; }, ""},
      {"PC Renderer", [](LaunchConfig& c) { c.models = 0; }, "For the PC models: set Models to PC"},
      {"PC Renderer", [](LaunchConfig& c) { c.models = 2; }, ""},
      {"Widen 2D Screens", [](LaunchConfig& c) { c.aspect = 1; },
       "Aspect 4:3 shows the whole game in 4:3"},
      {"Widen 2D Screens", [](LaunchConfig& c) { c.aspect = 2; }, ""},
      {"Live Background", [](LaunchConfig& c) { c.menustyle = 0; },
       "Live Background is the Remake menu's (Menu Style: Remake)"},
      {"Live Background", [](LaunchConfig& c) { c.menustyle = 1; }, ""},
      {"Frame Rate", [](LaunchConfig& c) { c.vrr = 1; }, "The game's own rate while VRR is On"},
      {"Frame Rate", [](LaunchConfig& c) { c.vrr = 0; }, ""},
      {"Vsync", [](LaunchConfig& c) { c.vrr = 1; }, "Off while VRR is On"},
      {"Vsync",
       [](LaunchConfig& c) {
         // Both reasons apply at once, and the VRR text has to win over the one about Unlimited.
         c.vrr = 1;
         c.framerate = -1;
       },
       "Off while VRR is On"},
      {"Vsync", [](LaunchConfig& c) { c.framerate = -1; },
       "Vsync is off while Frame Rate is Unlimited"},
      {"Vsync", [](LaunchConfig& c) { c.framerate = 60; }, ""},
      {"Smooth Motion", [](LaunchConfig& c) { c.vrr = 1; }, "Off while VRR is On"},
      {"Transparency", [](LaunchConfig& c) { c.models = 1; },
       "The PC models' blood and water have sharp edges (as the 1998 PC): this setting is for the "
       "arcade models"},
      {"Transparency", [](LaunchConfig& c) { c.models = 0; }, ""},
      {"Black Level", [](LaunchConfig& c) { c.models = 1; },
       "The arcade models only (the PC models have no black level)"},
      {"Black Level", [](LaunchConfig& c) { c.models = 2; }, ""},
      // This build has no ANGLE back end: the row is always off.
      {"Renderer", [](LaunchConfig& c) { c.renderer = 0; },
       "DirectX (ANGLE) is the Windows package's (libGLESv2.dll beside the game)"},
  };
  // Built once for all cases: notes are worked out when asked, so they must follow the record
  // without a rebuild.
  const Rows rows = build();
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Assigned in place, so the rows' references to config stay valid while each case starts from
    // the defaults.
    config = LaunchConfig();
    c.setup(config);
    const Frontend::Extra& r = row(rows, c.label);
    ASSERT_TRUE(r.note);
    EXPECT_EQ(r.note(), c.note);
    // A non-empty note is what turns a row off; there is no separate flag to keep in step with it.
    EXPECT_EQ(rowState(r).usable, std::string(c.note).empty());
  }
  // These rows have no note callback at all, unlike those above that have one and return an empty
  // text, so a caller must check before calling.
  for (const char* label : {"Models", "Aspect", "Menu Style", "Hit Marks", "Game Gamma",
                            "CRT Filter", "Show Crosshairs"})
    EXPECT_FALSE(row(rows, label).note) << label;
}

TEST_F(VideoRows, TheValuesThatFollowOtherSettings) {
  const Rows rows = build();
  // The stored setting stays 1 throughout; the text shows what is in effect, and Unlimited turns
  // Vsync off. When the rate changes back, "On" returns by itself.
  config.vsync = 1;
  config.framerate = -1;
  EXPECT_EQ(row(rows, "Vsync").value(), "Off");
  config.framerate = 0;
  EXPECT_EQ(row(rows, "Vsync").value(), "On");
  // With the PC models a stored 0 for Hit Marks reads "Solid" instead of "Arcade Dots", and
  // Transparency shows one fixed text whatever is stored.
  config.models = 1;
  config.hitmarks = 0;
  EXPECT_EQ(row(rows, "Hit Marks").value(), "Solid");
  config.transparency = 1;
  EXPECT_EQ(row(rows, "Transparency").value(), "PC: Sharp Edges");
}

TEST_F(VideoRows, TextsFixedWhenThePageIsBuilt) {
  // Hit Marks built with the arcade models keeps their names after Models
  // changes to PC, while its value already reads the PC models' word.
  config.models = 0;
  Rows rows = build();
  config.models = 1;
  // Refers into the first build's rows and must not be used after rows is assigned again below.
  const Frontend::Extra& marks = row(rows, "Hit Marks");
  EXPECT_EQ(marks.items, (std::vector<std::string>{"Arcade Dots", "Smooth"}));
  EXPECT_EQ(marks.previewCaptions, (std::vector<std::string>{"Dotted Edge", "Smooth Edge"}));
  EXPECT_EQ(marks.value(), "Solid");
  rows = build();
  EXPECT_EQ(row(rows, "Hit Marks").items, (std::vector<std::string>{"Solid", "Smooth"}));
  EXPECT_EQ(row(rows, "Hit Marks").previewCaptions,
            (std::vector<std::string>{"Solid Mark", "See-through"}));

  // The Live Background help reports the hook's answer at the build.
  const std::string start =
      "The Remake menu's background: the attract playing live (On), a still picture (Off), or Auto "
      "(now: ";
  // With no status hook the help says "on".
  EXPECT_EQ(row(rows, "Live Background").help, start + "on)");
  std::string status = "off";
  // Captures status by reference, so the hook itself would report the later "on"; that the help
  // still says "off" proves it was asked at the build and not since.
  hooks.liveBackgroundStatus = [&] { return status; };
  rows = build();
  status = "on";
  EXPECT_EQ(row(rows, "Live Background").help, start + "off)");

  // The expected text is put together from the back end really in use, since that depends on where
  // the test runs. An empty name, with none reported, is shown as OpenGL.
  const std::string backend = gl::backendInUse();
  EXPECT_EQ(row(rows, "Renderer").help,
            "Auto: OpenGL where the graphics driver offers OpenGL 3.3, else DirectX (ANGLE, for "
            "older graphics). "
            "Applies at the next start (now: " +
                (backend.empty() ? std::string("OpenGL") : backend) + ")");
}

TEST_F(VideoRows, MenuStyleAppliesBeforeTheFrontEndSwitchesItsLook) {
  // Writes to the same log as commit, which is what makes the order of the two visible. The other
  // order would have the front end change its look before the new setting is applied.
  hooks.menuStyleChanged = [this] { calls.emplace_back("style"); };
  const Rows rows = build();
  config.menustyle = 1;
  row(rows, "Menu Style").activate();
  EXPECT_EQ(config.menustyle, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"commit", "style"}));
}

TEST_F(VideoRows, StepsChangeTheSettingWithoutACommitHook) {
  // Replaces the hook from SetUp before the build, as the rows take their copy there. Storing the
  // value must not depend on having something to call afterwards.
  hooks.commit = nullptr;
  const Rows rows = build();
  row(rows, "Frame Rate").activate();
  row(rows, "Hit Sparks").activate();
  // From the default 0, the first listed rate above it is 24.
  EXPECT_EQ(config.framerate, 24);
  EXPECT_EQ(config.hitsparks, 0);
}

TEST_F(VideoRows, RowsKeepTheirOwnCopyOfTheHooks) {
  Rows rows;
  {
    // Destroyed at the end of the block, before a row is used. The callback captures the fixture
    // and not this record, so a copy of it stays valid.
    MenuHooks scoped;
    scoped.commit = [this] { ++commits; };
    videoRows(rows, config, scoped);
  }
  row(rows, "Vsync").activate();
  // The slider's 40 stands for 40 + 60 = 100. Together with Vsync this covers a plain step and a
  // slider, both of which need the copied hook.
  row(rows, "Game Gamma").setNumber(40);
  EXPECT_EQ(commits, 2);
  EXPECT_EQ(config.vsync, 0);
  EXPECT_EQ(config.gamma, 100);
}

TEST_F(VideoRows, QuestLayoutOffersArcadeAndPcOnly) {
  // Comes after the fixture's own layout object and so takes over from it; it has to exist before
  // build, which leaves out the Mixed Models row.
  const vesk::test::QuestLayout quest(true);
  Rows rows = build();
  std::vector<std::string> expected(std::begin(kLabels), std::end(kLabels));
  // Copied from the full list, so the remaining rows are checked for their order as well.
  expected.erase(std::find(expected.begin(), expected.end(), "Mixed Models"));
  EXPECT_EQ(labels(rows), expected);
  const Frontend::Extra& models = row(rows, "Models");
  EXPECT_EQ(models.items, (std::vector<std::string>{"Arcade", "PC"}));
  // A record saved with Mixed can still be loaded here. It reads as Arcade, and the first step
  // goes to 0 rather than to 1. With two choices left, stepping back from 0 wraps to 1, and a step
  // on from 1 gives 0.
  config.models = 2;
  EXPECT_EQ(models.value(), "Arcade");
  models.activate();
  EXPECT_EQ(config.models, 0);
  models.previous();
  EXPECT_EQ(config.models, 1);
  models.activate();
  EXPECT_EQ(config.models, 0);
  EXPECT_EQ(commits, 3);

  // The page's filter then drops what a headset cannot offer.
  questRows(rows);
  EXPECT_EQ(labels(rows),
            (std::vector<std::string>{
                "Models", "PC Renderer", "Aspect", "Widen 2D Screens", "Menu Style",
                "Live Background", "Smooth Motion", "Hit Sparks", "Gun Muzzle Flash",
                "Shot Flash Size", "Blood Particles", "Hit Marks", "Transparency", "Game Gamma",
                "Menu Gamma", "Black Level", "Crosshairs", "Show Crosshairs"}));
}

TEST_F(VideoRows, DisplayModeWithoutTheSessionsHooksShowsTheSettings) {
  const Rows rows = build();
  const Frontend::Extra& mode = row(rows, "Display Mode");
  // Two flags make three modes. exclusive counts only while fullscreen is set, so 0 with 1 is
  // still Windowed.
  const struct {
    int fullscreen, exclusive;
    const char* value;
    int index;
  } cases[] = {{0, 1, "Windowed", 0}, {1, 0, "Borderless", 1}, {1, 1, "Fullscreen", 2}};
  for (const auto& c : cases) {
    config.fullscreen = static_cast<LaunchConfig::Flag>(c.fullscreen);
    config.exclusive = static_cast<LaunchConfig::Flag>(c.exclusive);
    EXPECT_EQ(mode.value(), c.value);
    EXPECT_EQ(mode.index(), c.index);
  }
  // No hook to change the mode: the steps do nothing.
  const LaunchConfig before = config;
  mode.activate();
  mode.previous();
  mode.setIndex(0);
  EXPECT_EQ(config, before);
  EXPECT_EQ(commits, 0);
}

TEST_F(VideoRows, DisplayModeStepsAskTheSession) {
  int current = 2;
  std::vector<int> asked;
  hooks.displayMode = [&] { return current; };
  // Only records the request and leaves current alone, so the row's next step starts from the same
  // mode until the test changes it.
  hooks.setDisplayMode = [&](int m) { asked.push_back(m); };
  const Rows rows = build();
  const Frontend::Extra& mode = row(rows, "Display Mode");
  EXPECT_EQ(mode.value(), "Fullscreen");
  // From 2 a step on wraps to 0 and a step back gives 1. From 0 a step back wraps to 2, and the
  // pick asks for 1 directly, which makes 0, 1, 2, 1.
  mode.activate();
  mode.previous();
  current = 0;
  mode.previous();
  mode.setIndex(1);
  // A mode beyond the last is clamped to it, for the text and the list position alike.
  current = 7;
  EXPECT_EQ(mode.value(), "Fullscreen");
  EXPECT_EQ(mode.index(), 2);
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 1}));
  // The session applies and keeps the mode itself.
  EXPECT_EQ(commits, 0);
}

TEST_F(VideoRows, DisplayRowFallsBackToThePrimaryWithoutHooks) {
  const Rows rows = build();
  const Frontend::Extra& display = row(rows, "Display");
  EXPECT_EQ(display.value(), "Primary");
  // With no names to offer there is neither a list nor a way to choose by name, and a step is
  // harmless.
  EXPECT_TRUE(display.items.empty());
  EXPECT_FALSE(display.chooseName);
  display.activate();
  EXPECT_EQ(commits, 0);
}

TEST_F(VideoRows, DisplayRowMovesTheWindowThroughTheHooks) {
  std::vector<std::string> names = {"Primary", "DELL U2720Q"};
  std::vector<std::string> moves;
  hooks.displayName = [] { return std::string("DELL U2720Q"); };
  hooks.displayNames = [&] { return names; };
  hooks.nextDisplay = [&] { moves.emplace_back("next"); };
  hooks.chooseDisplay = [&](const std::string& name) { moves.push_back(name); };
  const Rows rows = build();
  // Added after the build, so it must not appear: the list of names is taken once, while
  // displayName is the hook that supplies the current text.
  names.emplace_back("Projector");
  const Frontend::Extra& display = row(rows, "Display");
  EXPECT_EQ(display.value(), "DELL U2720Q");
  EXPECT_EQ(display.items, (std::vector<std::string>{"Primary", "DELL U2720Q"}));
  // A step on asks the session for the next display; a choice from the list passes the name itself
  // and not its position.
  display.activate();
  ASSERT_TRUE(display.chooseName);
  display.chooseName("Primary");
  EXPECT_EQ(moves, (std::vector<std::string>{"next", "Primary"}));
  EXPECT_EQ(commits, 0);
}

TEST_F(VideoRows, ResolutionOpensItsPageAndExplainsBorderless) {
  Rows rows = build();
  EXPECT_EQ(row(rows, "Resolution").value(), "Auto >");
  // The note callback exists even without hooks and then has nothing to say.
  EXPECT_EQ(row(rows, "Resolution").note(), "");
  row(rows, "Resolution").activate();

  // mode is captured by reference, so the test can change the display mode after the rows are
  // built.
  int mode = 1, opened = 0;
  hooks.resolutionText = [] { return std::string("1280 x 720"); };
  hooks.openResolutionPage = [&] { ++opened; };
  hooks.displayMode = [&] { return mode; };
  // Built again because the first rows hold a copy of the hooks from before these were set.
  rows = build();
  const Frontend::Extra& resolution = row(rows, "Resolution");
  EXPECT_EQ(resolution.value(), "1280 x 720 >");
  // Under gamescope the expected text is not checked, as the row may answer differently there.
  if (!util::underGamescope()) {
    EXPECT_EQ(resolution.note(),
              "Borderless uses the desktop's resolution (Display Mode: Windowed or Fullscreen to "
              "pick one)");
  }
  // Windowed: the note goes away without a rebuild, and the row can open its page.
  mode = 0;
  EXPECT_EQ(resolution.note(), "");
  resolution.activate();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(commits, 0);
}

TEST_F(VideoRows, MenuFrameRateNamesTheAutomaticRate) {
  hooks.autoFrameRateText = [] { return std::string("60 fps"); };
  const Rows rows = build();
  config.menufps = 0;
  // Stored 0 means automatic, and the hook supplies the rate in brackets. Without the hook the
  // text is a plain "Auto".
  EXPECT_EQ(row(rows, "Menu Frame Rate").value(), "Auto (60 fps)");
}

TEST_F(VideoRows, PageRowsOpenTheirPagesAndChangeNoSetting) {
  int mixed = 0, crt = 0, range = 0;
  // Run twice, with and without openers. In both cases the record must stay equal and nothing may
  // be applied, because these rows lead to other pages and hold no setting.
  const auto check = [&](const Rows& rows) {
    const LaunchConfig before = config;
    for (const char* label : {"Mixed Models", "CRT Settings", "Crosshairs"})
      row(rows, label).activate();
    EXPECT_EQ(config, before);
    EXPECT_EQ(commits, 0);
  };
  check(build());  // empty hooks: nothing happens
  hooks.openMixedModelsPage = [&] { ++mixed; };
  hooks.openCrtPage = [&] { ++crt; };
  hooks.openRangePage = [&] { ++range; };
  const Rows rows = build();
  EXPECT_EQ(row(rows, "Mixed Models").value(), "Open >");
  EXPECT_EQ(row(rows, "CRT Settings").value(), "Open >");
  EXPECT_EQ(row(rows, "Crosshairs").value(), "Firing Range >");
  check(rows);
  // One each: the first check used rows built before the openers were set, so it cannot have
  // counted.
  EXPECT_EQ(mixed, 1);
  EXPECT_EQ(crt, 1);
  EXPECT_EQ(range, 1);
}

TEST_F(VideoRows, PreviewsOnlyWithTheSessionsPictureSource) {
  Rows rows = build();
  // Without a source the callback stays empty, and that is how the menu knows there is no picture
  // to show.
  for (const Frontend::Extra& r : rows) EXPECT_FALSE(r.preview) << r.label;

  std::vector<std::string> asked;
  // Logs the key and returns a text made from it, so the test sees both what a row asks for and
  // that the answer is passed on unchanged.
  hooks.previewSource = [&](const std::string& key) {
    asked.push_back(key);
    return key.empty() ? std::string("x") : "mem:" + key;
  };
  rows = build();
  std::vector<std::string> withPreview;
  for (const Frontend::Extra& r : rows)
    if (r.preview) withPreview.push_back(r.label);
  EXPECT_EQ(withPreview, (std::vector<std::string>{"Models", "Hit Marks", "Transparency"}));
  // A key is the row's picture name, an underscore and the choice's position in the list, so
  // choice 1 of Models asks for "models_1".
  EXPECT_EQ(row(rows, "Models").preview(1), "mem:models_1");
  EXPECT_EQ(row(rows, "Hit Marks").preview(0), "mem:marks_0");
  EXPECT_EQ(row(rows, "Transparency").preview(3), "mem:transp_3");
  // No choice, -1, still reaches the source, with an empty key; the source decides what to answer.
  EXPECT_EQ(row(rows, "Transparency").preview(-1), "x");
  EXPECT_EQ(asked, (std::vector<std::string>{"models_1", "marks_0", "transp_3", ""}));

  // The choices with a picture of their own: Models leaves out Mixed, item 2, and Transparency
  // leaves out Auto, item 0.
  EXPECT_EQ(row(rows, "Models").previewItems, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(row(rows, "Transparency").previewItems, (std::vector<std::int32_t>{1, 2, 3}));
  // A caption for each choice, Auto's as Arcade Dots'.
  const Frontend::Extra& transparency = row(rows, "Transparency");
  EXPECT_EQ(transparency.previewCaptions,
            (std::vector<std::string>{"Dotted Edge", "Dotted Edge", "Smooth Edge", "Dark Edge"}));
  // Captions are matched to items by position, so the two lists must have the same length even
  // where a choice has no picture of its own.
  EXPECT_EQ(transparency.previewCaptions.size(), transparency.items.size());
  EXPECT_EQ(row(rows, "Hit Marks").previewCaptions.size(), 2u);
}

}  // namespace
}  // namespace vesk::game
