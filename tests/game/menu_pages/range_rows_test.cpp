/*
 * Drives the firing range's menu rows through their callbacks and checks the crosshair settings
 * they show and change. The fixture owns the settings, the hooks and the selected player; rows
 * built once act on these live, so a test can change them between calls. The commit hook counts
 * how often a change is applied, and the list of custom sets is taken in when the rows are built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hud/sight_art.h"
#include "game/hud/sight_catalogue.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/game/menu_pages/row_named.h"

namespace vesk::game {
namespace {

using test::rowNamed;

class RangeRows : public ::testing::Test {
 protected:
  // The hooks capture this, so rows built from them must not outlive the fixture.
  RangeRows() {
    hooks.commit = [this] { ++commits; };
    hooks.customSights = [this] { return sets; };
    hooks.customSightFolder = [this] {
      ++folderAsked;
      return std::string("/nowhere");
    };
  }
  Rows build() { return menuRangeRows(config, hooks, player); }
  LaunchConfig config;
  MenuHooks hooks;
  std::vector<CustomSight> sets = {{"Dots", "", "", false}, {"Halo", "", "", false}};
  int player = 0, commits = 0, folderAsked = 0;
};

TEST_F(RangeRows, RowsInTheirOrderEndingWithTheRangeReset) {
  std::vector<int> resets;
  // Set before build(), so that the reset row finds the hook in place.
  hooks.openResetPage = [&resets](int page) { resets.push_back(page); };
  const Rows rows = build();
  std::vector<std::string> labels;
  for (const Frontend::Extra& r : rows) labels.push_back(r.label);
  EXPECT_EQ(labels.front(), "Player");
  EXPECT_EQ(std::vector<std::string>(labels.begin() + 1, labels.begin() + 5),
            (std::vector<std::string>{"Crosshair", "Color", "Size", "Thickness"}));
  EXPECT_EQ(labels[labels.size() - 3], "Teammate Crosshair Flashes");
  EXPECT_EQ(labels[labels.size() - 2], "Copy to Every Player");
  // Counted from the end, because the number of rows in between is not fixed here. One activation
  // takes teamflash from 0 to 2.
  rows[rows.size() - 3].activate();
  EXPECT_EQ(config.teamflash, 2);
  EXPECT_EQ(commits, 1);
  rows.back().activate();
  EXPECT_EQ(resets, std::vector<int>{101});
  // One build and two activations ask for the folder once in total.
  EXPECT_EQ(folderAsked, 1);
}

TEST_F(RangeRows, ThePlayerRowSwitchesWhatEveryRowShowsWithoutARebuild) {
  config.sights[2].colour = 3;
  const Rows rows = build();
  rowNamed(rows, "Player").setIndex(2);
  EXPECT_EQ(rowNamed(rows, "Color").value(), "Blue");
  rowNamed(rows, "Color").activate();
  EXPECT_EQ(config.sights[2].colour, 4);
  EXPECT_EQ(config.sights[0].colour, 0);
  rowNamed(rows, "Player").setIndex(0);
  EXPECT_EQ(rowNamed(rows, "Color").value(), "Player Color");
  // Steps wrap both ways: back from player 1 gives player 4, and forward from there gives player
  // 1.
  rowNamed(rows, "Player").previous();
  EXPECT_EQ(rowNamed(rows, "Player").value(), "Player 4");
  rowNamed(rows, "Player").activate();
  EXPECT_EQ(rowNamed(rows, "Player").value(), "Player 1");
  // Set behind the rows' back, with no rebuild. Index 9 is brought to 3, and that seat's size
  // steps from its default 2 to 3.
  player = 9;  // out of range: the other rows act on player 4
  rowNamed(rows, "Size").activate();
  EXPECT_EQ(config.sights[3].size, 3);
}

TEST_F(RangeRows, TheCrosshairListOffersNineStylesThenTheSets) {
  const Rows rows = build();
  const Frontend::Extra& cross = rowNamed(rows, "Crosshair");
  EXPECT_EQ(cross.items, (std::vector<std::string>{"Auto", "Arcade", "PC", "Cross", "Ring + Dot",
                                                   "Brackets", "Gap Cross", "Capped Cross", "Off",
                                                   "Custom: Dots", "Custom: Halo"}));
  // A list position is not the stored style. Nine built-in entries fill positions 0 to 8, and
  // style 9 with a set name takes position 9 plus the set's place: "halo" is the second set, so 9
  // + 1 = 10. Styles 5 and 8 have no entry of their own and mark a related one. Stepping on from
  // the last set, or from a set that is gone, leads to style 0.
  const struct {
    int style;
    std::string custom;
    std::string value;
    int index;
    int nextStyle;
    std::string nextCustom;
  } cases[] = {
      {5, "", "Dotted Ring", 4, 6, ""},  // shown by name, marks Ring + Dot, steps to Brackets
      {8, "", "Pointer", 3, 9, "Dots"},  // the pointer steps to the first set
      {11, "", "Off", 8, 9, "Dots"},
      {9, "halo", "Custom: halo", 10, 0, ""},  // found ignoring case
      {9, "Gone", "Custom: Gone", -1, 0, ""},  // a set that no longer exists
  };
  for (const auto& c : cases) {
    config.sights[0].style = c.style;
    config.sights[0].custom = c.custom;
    EXPECT_EQ(cross.value(), c.value) << c.style;
    EXPECT_EQ(cross.index(), c.index) << c.style;
    // One step forward from the marked entry must also clear the set name when it lands on a
    // built-in style.
    cross.activate();
    EXPECT_EQ(config.sights[0].style, c.nextStyle) << c.style;
    EXPECT_EQ(config.sights[0].custom, c.nextCustom) << c.style;
  }
  cross.setIndex(10);
  EXPECT_EQ(config.sights[0].style, 9);
  EXPECT_EQ(config.sights[0].custom, "Halo");
  const int before = commits;
  cross.setIndex(11);  // past the last set: nothing stored, still applied
  EXPECT_EQ(config.sights[0].custom, "Halo");
  EXPECT_EQ(commits, before + 1);

  sets.clear();
  // items is stored in the row, so the shorter list needs a new build. Without sets, "Off" is the
  // last entry and steps round to style 0.
  const Rows plain = build();
  EXPECT_EQ(rowNamed(plain, "Crosshair").items.size(), 9u);
  config.sights[0].style = 11;
  rowNamed(plain, "Crosshair").activate();
  EXPECT_EQ(config.sights[0].style, 0);
}

TEST_F(RangeRows, SizeAndThicknessShowCapitalisedNames) {
  // The names end at index 4, so 7 shows as the fifth, "Huge".
  config.sights[0].size = 7;  // out of range: shown clamped
  const Rows rows = build();
  EXPECT_EQ(rowNamed(rows, "Size").items,
            (std::vector<std::string>{"Tiny", "Small", "Medium", "Large", "Huge"}));
  EXPECT_EQ(rowNamed(rows, "Size").value(), "Huge");
  EXPECT_EQ(rowNamed(rows, "Size").index(), 4);
  EXPECT_EQ(rowNamed(rows, "Thickness").value(), "Medium");
  rowNamed(rows, "Thickness").setIndex(3);
  EXPECT_EQ(rowNamed(rows, "Thickness").value(), "Bold");
}

TEST_F(RangeRows, CopyToEveryPlayerGivesEveryoneThisPlayersCrosshair) {
  player = 1;
  config.sights[1] = {7, "", 4, 3, 0};
  // Makes player 4 differ in a field player 2 leaves at 0, so the copy has to carry zeros over
  // too. All seats are written under a single commit.
  config.sights[3].colour = 5;
  const Rows rows = build();
  rowNamed(rows, "Copy to Every Player").activate();
  for (const SeatSight& s : config.sights) EXPECT_EQ(s, (SeatSight{7, "", 4, 3, 0}));
  EXPECT_EQ(commits, 1);
}

TEST_F(RangeRows, ChoicePicturesShowTheCandidateAndLeaveTheSettingsAlone) {
  config.sights[0] = {kSightCross, "", 2, 1, 0};
  const Rows rows = build();
  SightArt small, large, current;
  // The first argument is the choice to picture: 0 is "Tiny" and 4 is "Huge", while the stored
  // size stays 2.
  ASSERT_TRUE(rowNamed(rows, "Size").itemArt(0, 0, 480, small));
  ASSERT_TRUE(rowNamed(rows, "Size").itemArt(4, 0, 480, large));
  ASSERT_TRUE(rowNamed(rows, "Size").itemArt(-1, 0, 480, current));
  EXPECT_LT(small.width, large.width);
  SeatSight same = config.sights[0];
  SightArt direct;
  // Draws the stored sight without the menu, as the reference for the picture of choice -1.
  seatSightArt(same, false, nullptr, {}, 0, 480, direct, nullptr);
  EXPECT_EQ(current.pixels, direct.pixels);  // a negative choice: the player's own crosshair
  EXPECT_EQ(config.sights[0].size, 2);
  SightArt off;
  EXPECT_FALSE(rowNamed(rows, "Crosshair").itemArt(8, 0, 480, off));  // "Off" draws nothing
}

}  // namespace
}  // namespace vesk::game
