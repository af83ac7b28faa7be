/*
 * Exercises the helpers that build and trim the menu's settings rows. Two of them, indexed and
 * volumeList, finish the row at the back of the list, so a test first puts a labelled row there;
 * resetRow appends a row of its own, and questRows removes rows in place according to the layout
 * in force. The tests then drive the callbacks stored in a row, as the menu would, and look at the
 * variables those callbacks refer to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/menu_pages/menu_pages.h"
#include "tests/support/quest_layout.h"

namespace vesk::game {
namespace {

// The callbacks and the item list stay empty, so whatever a test finds in them was put there by
// the helper it called.
Frontend::Extra labelled(const char* label) {
  Frontend::Extra row;
  row.label = label;
  return row;
}

std::vector<std::string> labelsOf(const Rows& rows) {
  std::vector<std::string> labels;
  for (const Frontend::Extra& row : rows) labels.push_back(row.label);
  return labels;
}

TEST(RowTools, PageAndCapitalTexts) {
  EXPECT_EQ(page("Open"), "Open >");
  EXPECT_EQ(page(""), " >");

  // Only an ASCII small letter at the start is raised. The UTF-8 text starting with byte 0xC3 must
  // come back whole, and '`' and '{' are the characters just before 'a' and just after 'z', which
  // catches a range check that is off by one.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"tiny", "Tiny"}, {"medium", "Medium"},       {"Ring", "Ring"}, {"4P", "4P"}, {"z", "Z"},
      {"", ""},         {"\xc3\xa9t", "\xc3\xa9t"}, {"{x", "{x"},     {"`x", "`x"}};
  for (const auto& c : cases) EXPECT_EQ(capital(c.text), c.shown) << c.text;
  // A null pointer is valid input and reads as an empty text.
  EXPECT_EQ(capital(nullptr), "");
}

TEST(RowTools, NamesOfCallsInOrderAndNotForNoCount) {
  std::vector<int> asked;
  const auto name = [&asked](int i) {
    asked.push_back(i);
    return std::to_string(i * 10);
  };
  // A count of zero or less must not reach the callback, which might index a table; the empty log
  // proves that it was not called.
  EXPECT_TRUE(namesOf(0, name).empty());
  EXPECT_TRUE(namesOf(-3, name).empty());
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(namesOf(4, name), (std::vector<std::string>{"0", "10", "20", "30"}));
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3}));
}

TEST(RowTools, IndexedFinishesOnlyTheLastRow) {
  Rows rows = {labelled("First"), labelled("Second")};
  // Both rows start with items: the first list must survive, the second must be replaced and not
  // added to.
  rows[0].items = {"kept"};
  rows[1].items = {"old", "older"};
  int stored = -1;
  indexed(
      rows, {"A", "B", "C"}, [] { return 2; }, [&stored](int i) { stored = i; });
  EXPECT_EQ(rows[0].items, std::vector<std::string>{"kept"});
  EXPECT_FALSE(rows[0].index);
  EXPECT_EQ(rows[1].items, (std::vector<std::string>{"A", "B", "C"}));
  // The getter is asked on demand and the setter receives the chosen position, here 1, unchanged.
  EXPECT_EQ(rows[1].index(), 2);
  rows[1].setIndex(1);
  EXPECT_EQ(stored, 1);
}

TEST(RowTools, VolumeListOffTheStepsMarksNoChoice) {
  // 37 lies between two steps of 5, so no list item matches it.
  int volume = 37;
  int changes = 0;
  Rows rows = {labelled("Music Volume")};
  rows.back().value = [&volume] { return std::to_string(volume).append("%"); };
  rows.back().activate = [] {};
  volumeList(rows, volume, [&changes] { ++changes; });
  const Frontend::Extra& row = rows.back();
  // Steps of 5 from 0 to 100 give 100 / 5 + 1 = 21 items; item 8 is 8 * 5 = 40.
  ASSERT_EQ(row.items.size(), 21u);
  EXPECT_EQ(row.items.front(), "0%");
  EXPECT_EQ(row.items[8], "40%");
  EXPECT_EQ(row.items.back(), "100%");
  EXPECT_EQ(row.numberStep, 5);
  EXPECT_EQ(row.numberMax, 100);
  // The list answers -1 for "no item" while the slider still shows the exact 37.
  EXPECT_EQ(row.index(), -1);
  EXPECT_EQ(row.number(), 37);

  // Picking an item stores its percentage, 8 * 5 = 40; the slider stores its number as it is, so
  // 63 is not rounded to 65. Both call the callback once.
  row.setIndex(8);
  EXPECT_EQ(volume, 40);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(row.index(), 8);
  row.setNumber(63);
  EXPECT_EQ(volume, 63);
  EXPECT_EQ(changes, 2);

  // The settings list offers the chooser and the slider for it.
  const RowState state = rowState(row);
  EXPECT_TRUE(state.list);
  EXPECT_TRUE(state.slider);
}

TEST(RowTools, VolumeListWithoutCallbackStillStores) {
  int volume = 100;
  Rows rows = {labelled("Sound Effects Volume")};
  // The callback is optional; calling an empty std::function would throw, so the store must work
  // without it.
  volumeList(rows, volume, nullptr);
  rows.back().setIndex(0);
  EXPECT_EQ(volume, 0);
  EXPECT_EQ(rows.back().index(), 0);
}

TEST(RowTools, ResetRowAsksThroughItsOwnCopyOfTheHooks) {
  Rows rows = {labelled("Game Speed")};
  std::vector<int> asked;
  {
    // On the heap and freed before the row is used, so a row that held a reference to this record
    // would read freed memory.
    auto hooks = std::make_unique<MenuHooks>();
    hooks->openResetPage = [&asked](int page) { asked.push_back(page); };
    resetRow(rows, *hooks, 100);
  }  // the caller's record is gone; the row keeps its own
  ASSERT_EQ(rows.size(), 2u);
  const Frontend::Extra& row = rows.back();
  EXPECT_EQ(row.label, "Reset to Defaults");
  EXPECT_EQ(row.help, "Put every setting on this page back to its default (asks first)");
  EXPECT_FALSE(row.value);
  EXPECT_FALSE(row.previous);
  EXPECT_TRUE(row.items.empty());
  EXPECT_FALSE(row.number);
  // The row passes on the page number given to resetRow.
  row.activate();
  EXPECT_EQ(asked, std::vector<int>{100});
}

TEST(RowTools, ResetRowWithoutTheHookIsInert) {
  Rows rows;
  resetRow(rows, MenuHooks{}, 2);
  ASSERT_EQ(rows.size(), 1u);
  // The callback is set even when the hook is missing, so the menu can call it unchecked.
  ASSERT_TRUE(rows[0].activate);
  rows[0].activate();  // nothing to ask, nothing changes
  EXPECT_EQ(rows.size(), 1u);
}

TEST(RowTools, NextMenuSongWalksTheTableAndFallsBackToTheMainMenuSong) {
  // 12 after 9 is the ordinary successor, while 0, 7, -1 and 104 are not in the table and get 12
  // as the fallback. 103 is the last entry and wraps to 2.
  const struct {
    int song, next;
  } cases[] = {{12, 6}, {103, 2}, {2, 3},   {9, 12},  {11, 101},
               {0, 12}, {7, 12},  {-1, 12}, {104, 12}};
  for (const auto& c : cases) EXPECT_EQ(nextMenuSong(c.song), c.next) << c.song;

  const std::vector<int> order = {2, 3, 4, 9, 12, 6, 10, 8, 11, 101, 102, 103};
  int song = 2;
  std::vector<int> walked;
  // Twelve steps visit twelve different songs and end where they began, so the table is one closed
  // ring.
  for (int i = 0; i < 12; ++i, song = nextMenuSong(song)) walked.push_back(song);
  EXPECT_EQ(walked, order);
  EXPECT_EQ(song, 2);
}

TEST(RowTools, QuestRowsDropOnlyExactLabelsWhileTheLayoutIsOn) {
  // Near misses sit beside the real labels: a longer name, another case and a trailing blank must
  // all survive.
  const Rows page = {
      labelled("Models"),     labelled("Resolution"),   labelled("Resolution Scale"),
      labelled("resolution"), labelled("Add to Steam"), labelled("Keyfright 0"),
      labelled("Language"),   labelled("Edge Reload "), labelled("Check for Updates")};
  {
    // This layout object lives in a block of its own, so it is gone before the next one is made.
    const test::QuestLayout layout(false);
    Rows rows = page;
    questRows(rows);
    EXPECT_EQ(labelsOf(rows), labelsOf(page));
  }
  const test::QuestLayout layout(true);
  Rows rows = page;
  questRows(rows);
  EXPECT_EQ(labelsOf(rows), (std::vector<std::string>{"Models", "Resolution Scale", "resolution",
                                                      "Language", "Edge Reload "}));
}

TEST(RowTools, QuestRowsDropEveryListedLabel) {
  const test::QuestLayout layout(true);
  const char* gone[] = {"Display Mode",
                        "Display",
                        "Resolution",
                        "Frame Rate",
                        "Menu Frame Rate",
                        "Vsync",
                        "VRR (G-Sync / FreeSync)",
                        "Renderer",
                        "CRT Filter",
                        "CRT Settings",
                        "Edge Reload",
                        "Keyfright 0",
                        "Teammate Crosshair Flashes",
                        "4P Boss Hit Points",
                        "4P Enemy Toughness",
                        "Repair / Change Files",
                        "Check for Updates",
                        "Desktop Shortcut",
                        "Add to Steam"};
  Rows rows;
  for (const char* label : gone) rows.push_back(labelled(label));
  // A label off the list, so that a filter that emptied the whole page would fail too.
  rows.push_back(labelled("What's New"));
  questRows(rows);
  EXPECT_EQ(labelsOf(rows), std::vector<std::string>{"What's New"});
}

}  // namespace
}  // namespace vesk::game
