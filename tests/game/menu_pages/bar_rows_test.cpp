/*
 * Checks two kinds of slider row in the settings menu: one over a percentage held in an int, the
 * other over one 8-bit channel of a packed colour. A builder appends a row to a list, and the
 * tests call the row's callbacks and compare the stored setting, the shown text and the commit
 * count. A row works on the caller's own variable, so that variable must outlive the row, and a
 * write to it between calls is seen by the next call.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/frontend/settings_row.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

// Hooks that count the commits a row makes.
struct Counted {
  int commits = 0;
  MenuHooks hooks;
  // The hook holds this object's address, so a Counted must stay where it was built: a copy's hook
  // would still count into the first one.
  Counted() {
    hooks.commit = [this] { ++commits; };
  }
};

// The text is clamped to 10-300, but a step starts from the stored number: 305 shows 300%, yet
// stepping back gives 300, not 290. Between tens a step goes to the next ten in its direction (105
// to 110 or 100), while the index rounds down: 105 / 10 - 1 = 9.
TEST(PercentRow, ShowsClampedAndStepsOntoTheTensWrappingAtTheEnds) {
  const struct {
    int stored;
    const char* shown;
    int index, forward, back;
  } cases[] = {
      {5, "10%", 0, 10, 300},      {305, "300%", 29, 10, 300}, {10, "10%", 0, 20, 300},
      {300, "300%", 29, 10, 290},  {100, "100%", 9, 110, 90},  {105, "105%", 9, 110, 100},
      {299, "299%", 28, 300, 290}, {-15, "10%", 0, 10, 300},
  };
  for (const auto& c : cases) {
    Counted counted;
    int value = c.stored;
    Rows rows;
    percentRow(rows, counted.hooks, "Touchpad Cursor Sensitivity", value,
               "How fast the touchpad moves the hand in the menus");
    ASSERT_EQ(rows.size(), 1u);
    const Frontend::Extra& row = rows[0];
    EXPECT_EQ(row.value(), c.shown) << c.stored;
    EXPECT_EQ(row.index(), c.index) << c.stored;
    row.activate();
    EXPECT_EQ(value, c.forward) << c.stored;
    value = c.stored;
    row.previous();
    EXPECT_EQ(value, c.back) << c.stored;
    EXPECT_EQ(counted.commits, 2) << c.stored;
  }
}

TEST(PercentRow, ListAndSlider) {
  Counted counted;
  int value = 100;
  Rows rows;
  percentRow(rows, counted.hooks, "Gyro Cursor Sensitivity", value,
             "How fast tilting a pad with a gyro moves the hand in the menus");
  const Frontend::Extra& row = rows[0];
  EXPECT_EQ(row.label, "Gyro Cursor Sensitivity");
  EXPECT_EQ(row.help, "How fast tilting a pad with a gyro moves the hand in the menus");
  ASSERT_EQ(row.items.size(), 30u);
  EXPECT_EQ(row.items.front(), "10%");
  EXPECT_EQ(row.items[9], "100%");
  EXPECT_EQ(row.items.back(), "300%");
  EXPECT_EQ(row.numberMax, 300);
  EXPECT_EQ(row.numberStep, 10);
  EXPECT_EQ(row.number(), 100);

  row.setIndex(29);
  EXPECT_EQ(value, 300);
  row.setIndex(0);
  EXPECT_EQ(value, 10);

  // A drag rounds to the nearest ten, halves going up, and never stores less than 10: 154 gives
  // 150, 155 gives 160, 0 gives 10.
  const struct {
    int dragged, stored;
  } drags[] = {{14, 10}, {15, 20}, {296, 300}, {0, 10}, {300, 300}, {154, 150}, {155, 160}};
  for (const auto& d : drags) {
    row.setNumber(d.dragged);
    EXPECT_EQ(value, d.stored) << d.dragged;
  }
  // Two picks and seven drags. The first drag finds 10 and leaves 10, so a commit does not depend
  // on the value changing.
  EXPECT_EQ(counted.commits, 2 + 7);

  const RowState state = rowState(row);
  EXPECT_TRUE(state.usable);
  EXPECT_TRUE(state.list);
  EXPECT_TRUE(state.slider);
  EXPECT_EQ(state.choice, 15);  // 160%
}

TEST(PercentRow, WithoutCommitHookStillStores) {
  int value = 50;
  Rows rows;
  // These temporary hooks are gone once the statement ends, so the step below can rely neither on
  // them nor on a commit being set.
  percentRow(rows, MenuHooks{}, "Touchpad Cursor Sensitivity", value, "");
  rows[0].activate();
  EXPECT_EQ(value, 60);
}

// Forward goes to the next multiple of 16 and wraps to 0 past 255 (17 to 32, 240 to 0). Back goes
// to the multiple below but stops at 0.
TEST(ColorBarRow, StepsBySixteen) {
  const struct {
    int channel, forward, back;
  } cases[] = {{255, 0, 240}, {240, 0, 224}, {250, 0, 240}, {17, 32, 16},
               {16, 32, 0},   {0, 16, 0},    {1, 16, 0}};
  for (const auto& c : cases) {
    LaunchConfig config;
    config.blood = 5;
    // Red 0x12 and blue 0x56 reveal a step that leaves its channel: an unwrapped 240 + 16 = 256,
    // shifted by 8, would turn red into 0x13.
    config.bloodrgb = 0x12'00'56 | (c.channel << 8);
    Counted counted;
    Rows rows;
    colorBarRow(rows, config, counted.hooks, "Custom Green", 8);
    const Frontend::Extra& row = rows[0];
    EXPECT_EQ(row.value(), std::to_string(c.channel));
    row.activate();
    EXPECT_EQ(config.bloodrgb, 0x12'00'56 | (c.forward << 8)) << c.channel;
    config.bloodrgb = 0x12'00'56 | (c.channel << 8);
    row.previous();
    EXPECT_EQ(config.bloodrgb, 0x12'00'56 | (c.back << 8)) << c.channel;
    EXPECT_EQ(counted.commits, 2);
  }
}

// A drag is clamped to 0-255 before it is merged: 300 is stored as 0xFF and -4 as 0, with the
// other two channels kept.
TEST(ColorBarRow, EachBarWritesOnlyItsOwnChannel) {
  const struct {
    const char* label;
    int shift;
    int dragged;
    int result;
  } cases[] = {
      {"Custom Red", 16, 300, 0xFF'34'56},  {"Custom Green", 8, 300, 0x12'FF'56},
      {"Custom Blue", 0, 300, 0x12'34'FF},  {"Custom Green", 8, -4, 0x12'00'56},
      {"Custom Red", 16, 0xAB, 0xAB'34'56},
  };
  for (const auto& c : cases) {
    LaunchConfig config;
    config.blood = 5;
    config.bloodrgb = 0x12'34'56;
    Counted counted;
    Rows rows;
    colorBarRow(rows, config, counted.hooks, c.label, c.shift);
    const Frontend::Extra& row = rows[0];
    EXPECT_EQ(row.label, c.label);
    EXPECT_EQ(row.numberMax, 255);
    EXPECT_EQ(row.numberStep, 1);
    EXPECT_EQ(row.number(), (0x12'34'56 >> c.shift) & 0xFF);
    row.setNumber(c.dragged);
    EXPECT_EQ(config.bloodrgb, c.result) << c.label << " " << c.dragged;
    EXPECT_EQ(counted.commits, 1);
  }
}

TEST(ColorBarRow, OfferedOnlyForTheCustomBloodColour) {
  LaunchConfig config;
  Rows rows;
  const MenuHooks hooks;
  colorBarRow(rows, config, hooks, "Custom Red", 16);
  colorBarRow(rows, config, hooks, "Custom Green", 8);
  colorBarRow(rows, config, hooks, "Custom Blue", 0);
  for (int blood = 0; blood <= 5; ++blood) {
    // The rows were built before this change, so they must read the blood setting each time their
    // state is asked for.
    config.blood = blood;
    for (const Frontend::Extra& row : rows) {
      const RowState state = rowState(row);
      EXPECT_EQ(state.usable, blood == 5) << row.label << " " << blood;
      EXPECT_EQ(state.note, blood == 5 ? "" : "Choose Blood Color: Custom first") << row.label;
      EXPECT_TRUE(row.items.empty());
      EXPECT_FALSE(row.colour);
    }
  }
  EXPECT_EQ(rows[0].help, "The custom blood color's amount of this color (0-255): drag the bar");
}

}  // namespace
}  // namespace vesk::game
