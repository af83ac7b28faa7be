// The remake settings page: the sheet by page width, the tab strip, what a
// row's record makes of its widget, scrolling with arrows and the scroll
// bar, the row actions and slider steps, the value's fitting and a row's
// pixels, and the core's list pages in the remake look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/settings_page.h"
#include "game/settings/launch_config.h"
#include "tests/game/frontend_remake/settings_fixture.h"

namespace vesk::game {
namespace {

// Builds settings pages from records and compares the resulting widgets, page state and pixels
// with fixed numbers. A test fills `rows`, or hands records over through `addRows`, then calls
// `show` or one of the core's screens, which lays the page out in `f`. Widgets are then found by
// label with `row` or by draw function with `drawnBy`. Running a widget's action can build the
// page again, so tests copy the action before the call and look their widgets up anew after it.
// Pixel tests call `canvas` first and then a draw function directly, at two canvas pixels a unit.
class RemakeSettingsPage : public test::SettingsPageTest {};

// The sheet is centred, so px is half of what pw leaves of the page: (854 - 638) / 2 = 108. One
// more row adds 34 units to the height, from 362 to 396, and not just the 26 of the row pitch, so
// the height cannot be worked out from the row count alone.
TEST_F(RemakeSettingsPage, TheSheetFollowsThePageWidth) {
  struct Case {
    int width, pw, px, rowsBase, height;
  };
  for (const Case c : {Case{640, 520, 60, 11, 362}, Case{854, 638, 108, 12, 396}, Case{1200, 900, 150, 12, 396}}) {
    SCOPED_TRACE(c.width);
    f.remakeWidth = c.width;
    plainRows(20);
    show();
    EXPECT_EQ(f.panelRect[0], c.px);
    EXPECT_EQ(f.panelRect[2], c.pw);
    EXPECT_EQ(f.panelRect[3], c.height);
    // Twenty records are more than either sheet holds, so the number of drawn rows is the sheet's
    // capacity and not the number of records.
    EXPECT_EQ(drawnBy(&Frontend::drawRRow).size(), std::size_t(c.rowsBase));
    const Widget* top = row("Row 0");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->x, c.px + 22);
    EXPECT_EQ(top->y, 86);
    // The 44 units are the margin of 22 on both sides of the row.
    EXPECT_EQ(top->w, c.pw - 44);
    EXPECT_EQ(f.hintY, 26 * c.rowsBase + 103);
  }
}

// The strip has one tab more than there are names, because "Game" comes first. A name's tab is
// therefore its index plus one: "Audio" is name 1 and tab 2.
TEST_F(RemakeSettingsPage, TheTabStripOfTheCategoriesAndTheSingleTitleTab) {
  f.tabNames = {"Video", "Audio", "Controls", "Gameplay", "Online", "Advanced"};
  plainRows(2);
  show(2, "Audio");
  EXPECT_EQ(f.pageId, Frontend::kSettingsList);
  EXPECT_EQ(f.pageName, "set|Audio");
  EXPECT_EQ(f.tabCount, 7);
  EXPECT_EQ(f.tabIndex, 2);
  std::vector<Widget*> tabs = drawnBy(&Frontend::drawRTab);
  ASSERT_EQ(tabs.size(), 7u);
  // Sorted from left to right, so that index i is the tab's place on the strip whatever order
  // `drawnBy` gives.
  std::sort(tabs.begin(), tabs.end(), [](const Widget* a, const Widget* b) { return a->x < b->x; });
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const Widget& t = *tabs[std::size_t(i)];
    // Seven tabs share 520 units in whole numbers: 520 / 7 is 74, which leaves 2 units unused at
    // the right end.
    EXPECT_EQ(t.x, 60 + 74 * i);
    EXPECT_EQ(t.w, 74);
    // The open tab begins 6 units higher and is 6 taller, so both kinds end at the same line: 32 +
    // 44 = 38 + 38 = 76.
    EXPECT_EQ(t.y, i == 2 ? 32 : 38);
    EXPECT_EQ(t.h, i == 2 ? 44 : 38);
    EXPECT_EQ(t.row, i == 2 ? 1 : 0);
    EXPECT_EQ(t.drawKey, 500 + 13 * i);
    // The open tab has no action, so a click on it cannot enter the same page again.
    EXPECT_EQ(static_cast<bool>(t.onActivate), i != 2);
    EXPECT_FALSE(t.focusable);
  }
  EXPECT_EQ(tabs[0]->text, "Game");
  EXPECT_EQ(tabs[0]->help, "Open the Game settings");
  EXPECT_EQ(tabs[2]->help, "Audio settings (this page)");

  // The Options page is tab 0 and page 2.
  show(0, "Options");
  EXPECT_EQ(f.pageId, Frontend::kOptions);
  EXPECT_EQ(f.tabIndex, 0);

  // A list of no category: one centred tab without help or action.
  show(-1, "Firing Range");
  tabs = drawnBy(&Frontend::drawRTab);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0]->x, (640 - 280) / 2);
  EXPECT_EQ(tabs[0]->w, 280);
  EXPECT_EQ(tabs[0]->row, 1);
  EXPECT_TRUE(tabs[0]->help.empty());
  EXPECT_FALSE(tabs[0]->onActivate);
  EXPECT_EQ(f.tabCount, 0);
  EXPECT_EQ(f.tabIndex, -1);
}

// With two names there are three tabs of 520 / 3 = 173 units. Reversed, "Game" takes the last
// place, at 60 + 346 = 406.
TEST_F(RemakeSettingsPage, RightToLeftTheFirstTabIsAtTheRightEnd) {
  use("xr", "lang.rtl = 1\n");
  f.tabNames = {"Video", "Audio"};
  plainRows(1);
  show(1, "Video");
  EXPECT_TRUE(f.tabsReversed);
  const std::vector<Widget*> tabs = drawnBy(&Frontend::drawRTab);
  const auto game = std::find_if(tabs.begin(), tabs.end(), [](const Widget* t) { return t->text == "Game"; });
  ASSERT_NE(game, tabs.end());
  EXPECT_EQ((*game)->x, 60 + 2 * (520 / 3));
  show(-1, "Firing Range");
  // A page without a category has no strip to reverse, and its single tab stays centred at (640 -
  // 280) / 2 = 180 in either direction.
  EXPECT_FALSE(f.tabsReversed);
  EXPECT_EQ(drawnBy(&Frontend::drawRTab).front()->x, 180);
}

TEST_F(RemakeSettingsPage, WhatARowsRecordMakesOfItsWidget) {
  int value = 0;
  rows.push_back(choiceRow("Choice", 3, &value));
  Extra off = commandRow("Unavailable", &runs);
  // A non-empty note makes the row unavailable although the record has an action: the widget loses
  // focus and action, and the note takes the place of the help.
  off.note = [] { return std::string("Needs a light gun"); };
  rows.push_back(off);
  Extra none;
  none.label = "No action";
  rows.push_back(none);
  Extra trial = commandRow("Trial", &runs);
  trial.experimental = [] { return true; };
  trial.help = "Might crash";
  rows.push_back(trial);
  // The same experimental record, but its help already begins with the word, so no second
  // "Experimental" is put before it.
  Extra tagged = trial;
  tagged.label = "Tagged";
  tagged.help = "Experimental and marked";
  rows.push_back(tagged);
  Extra info;
  info.label = "Info";
  info.value = [] { return std::string("1.2"); };
  info.activate = [] {};
  info.noArrows = true;
  info.rawLabel = true;
  rows.push_back(info);
  show();

  const Widget* c = row("Choice");
  EXPECT_EQ(c->value, "Choice 0");
  EXPECT_EQ(c->row, 0);
  EXPECT_TRUE(c->focusable);
  EXPECT_EQ(c->help, "Choice help");
  const Widget* u = row("Unavailable");
  EXPECT_EQ(u->row, 1);
  EXPECT_FALSE(u->focusable);
  EXPECT_FALSE(u->onActivate);
  EXPECT_EQ(u->help, "Needs a light gun");
  EXPECT_EQ(row("No action")->row, 1);
  EXPECT_FALSE(row("No action")->focusable);
  EXPECT_EQ(row("Trial")->drawKey, 1);
  EXPECT_EQ(row("Trial")->help, "Experimental: Might crash");
  EXPECT_EQ(row("Tagged")->help, "Experimental and marked");
  EXPECT_EQ(row("Info")->drawKey, 2);
  EXPECT_TRUE(row("Info")->preTranslated);
  // Rows that cannot be used are still kept in the list, so all six records are counted.
  EXPECT_EQ(f.settingsRows.size(), rows.size());
  // A newly entered page puts the focus on its first entry.
  EXPECT_EQ(f.pointerY, c->y + c->h / 2);
}

TEST_F(RemakeSettingsPage, ArrowsAndTheScrollBarComeWithMoreRowsThanFit) {
  // An arrow's `row` tells its direction, 0 for up and 1 for down. The sorted list thus shows at
  // once which arrows the page has.
  const auto arrows = [this] {
    std::vector<int> kinds;
    for (const Widget* a : drawnBy(&Frontend::drawRArrow)) kinds.push_back(a->row);
    std::sort(kinds.begin(), kinds.end());
    return kinds;
  };
  plainRows(11);  // exactly a page at 640 units
  show();
  EXPECT_TRUE(arrows().empty());
  EXPECT_TRUE(f.scrollBars.empty());

  plainRows(12);
  show(-1, "Other");
  EXPECT_EQ(arrows(), std::vector<int>({1}));
  ASSERT_EQ(f.scrollBars.size(), 1u);
  EXPECT_EQ(f.scrollBars[0].x, 60 + 520 - 19);
  EXPECT_EQ(f.scrollBars[0].h, 26 * 11 - 2);
  const Widget* below = drawnBy(&Frontend::drawRArrow).front();
  EXPECT_EQ(below->y, 26 * 11 + 86);
  EXPECT_EQ(below->help, "More settings below");

  // The lower arrow scrolls by a page less one row, held at the end.
  const auto action = below->onActivate;
  // The action builds the page again, which is why it was copied out of the widget first. A page
  // less one row would be 10 rows down, but 12 records with 11 places allow a first row of 1 at
  // most.
  action(*const_cast<Widget*>(below));
  EXPECT_EQ(f.settingsTop, 1);
  EXPECT_EQ(arrows(), std::vector<int>({0}));
  EXPECT_EQ(row("Row 1")->y, 86);
  // The hook returns whether the page moved. From 1, a step of 5 is held at 1 and gives false,
  // while -3 is held at 0 and gives true.
  EXPECT_FALSE(f.remakeRowHook(5)) << "already at the end";
  EXPECT_TRUE(f.remakeRowHook(-3));
  EXPECT_EQ(f.settingsTop, 0);

  // Rows removed since the last build pull the first row back.
  f.settingsTop = 9;
  plainRows(14);
  // The title is the same as before, so the page counts as rebuilt, not newly entered, and keeps
  // its scroll position. That is then held to 14 - 11 = 3.
  show(-1, "Other");
  EXPECT_EQ(f.settingsTop, 3);
  // A newly entered page starts at the top.
  show(-1, "Elsewhere");
  EXPECT_EQ(f.settingsTop, 0);
}

TEST_F(RemakeSettingsPage, RowActionsRunTheRowAndBuildThePageAgain) {
  int value = 0;
  rows.push_back(choiceRow("Choice", 3, &value));
  rows.push_back(commandRow("Command", &runs));
  show();
  const std::uint32_t builds = f.pageBuild;
  Widget* c = row("Choice");
  auto right = c->remakeActionB;
  right(*c);
  EXPECT_EQ(value, 1);
  // One action makes exactly one build of the page.
  EXPECT_EQ(f.pageBuild, builds + 1);
  EXPECT_EQ(row("Choice")->value, "Choice 1");
  // Two steps left from 1 go to 0 and then wrap round to the last choice, 2. The widget is fetched
  // afresh each time because the step before has rebuilt the page.
  for (int i = 0; i < 2; ++i) {
    c = row("Choice");
    auto left = c->remakeActionA;
    left(*c);
  }
  EXPECT_EQ(value, 2) << "Left steps back";

  Widget* cmd = row("Command");
  // A plain command has no next step, so Right does nothing on it, while Left falls back to the
  // command itself.
  EXPECT_FALSE(cmd->remakeActionB);
  auto act = cmd->onActivate;
  act(*cmd);
  EXPECT_EQ(runs, 1);
  cmd = row("Command");
  auto back = cmd->remakeActionA;
  back(*cmd);
  EXPECT_EQ(runs, 2) << "without a previous step Left runs the action";

  // An action that opens another page leaves that page alone.
  rows[1].activate = [this] { f.remakeBegin(Frontend::kQuit, "quit"); };
  show();
  // The rebuild after a row's action must not happen once the action has begun another page, or
  // the settings page would replace the one just opened.
  act = row("Command")->onActivate;
  act(*row("Command"));
  EXPECT_EQ(f.pageName, "quit");
  EXPECT_EQ(f.pageId, Frontend::kQuit);
}

// An arrow moves the slider much further than `numberStep`, here 1: it goes to the next multiple
// of 16 in its direction. From 17 Right gives 32 and not 33, from 33 Left gives 32, and from 32
// Left gives 16. The result is held to the maximum, so 250 goes to 255 and not to 256.
TEST_F(RemakeSettingsPage, SliderStepsGoToMultiplesOfTheStep) {
  int v = 0, sets = 0;
  Extra e = commandRow("Gamma", &runs);
  e.number = [&v] { return v; };
  e.setNumber = [&v, &sets](int n) {
    v = n;
    ++sets;
  };
  e.numberMax = 255;
  e.numberStep = 1;
  rows.push_back(e);
  show();
  ASSERT_EQ(f.sliderBars.size(), 1u);
  EXPECT_EQ(f.sliderBars[0].y, 89);
  // A quarter of the sheet's 520 units is 130, below the limit of 170.
  EXPECT_EQ(f.sliderBars[0].w, std::min(520 / 4, 170));
  struct Step {
    int from, d, to;
  };
  for (const Step s : {Step{250, 1, 255}, Step{17, 1, 32}, Step{32, -1, 16}, Step{33, -1, 32}, Step{16, 1, 32}}) {
    SCOPED_TRACE(s.from);
    v = s.from;
    show();
    Widget* w = row("Gamma");
    auto step = s.d < 0 ? w->remakeActionA : w->remakeActionB;
    step(*w);
    EXPECT_EQ(v, s.to);
  }
  v = 0;
  sets = 0;
  show();
  const std::uint32_t builds = f.pageBuild;
  Widget* w = row("Gamma");
  auto down = w->remakeActionA;
  // At the lower end the step changes nothing, so `setNumber` is not called, yet the page is built
  // once as after any other step.
  down(*w);
  EXPECT_EQ(sets, 0) << "nothing below 0";
  EXPECT_EQ(f.pageBuild, builds + 1) << "the page is still refreshed";
}

TEST_F(RemakeSettingsPage, AValueIsCutOnAWholeCharacter) {
  const float one = f.rTextWidthRaw("W", 15);
  EXPECT_EQ(fitValue(f, "W", 0), "W") << "one byte is never cut";
  EXPECT_EQ(fitValue(f, "Short", 1000), "Short");
  // Not even one letter fits into half a W, so only the dots are left.
  EXPECT_EQ(fitValue(f, "Wide words", one * 0.5f), "...");
  const std::string cut = fitValue(f, "Words and more words", f.rTextWidthRaw("Words...", 15));
  EXPECT_EQ(cut, "Words...");
  // Trailing spaces go with the cut; a two-byte character goes whole.
  const std::string e4 = "Ab \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  const float room = f.rTextWidthRaw(e4, 15) - 0.5f;
  const std::string short4 = fitValue(f, e4, room);
  // More than three bytes means that something was kept before the dots; the checks below would
  // say nothing about a result of dots alone.
  ASSERT_GT(short4.size(), 3u);
  const std::string kept = short4.substr(0, short4.size() - 3);
  EXPECT_EQ(short4.substr(kept.size()), "...");
  EXPECT_EQ(e4.compare(0, kept.size(), kept), 0);
  // A UTF-8 continuation byte has the top bits 10, so the first byte cut off must not be one.
  // After 5 kept bytes the next is 0xC3, the start of a character; after 4 it would be 0xA9, the
  // second half of one.
  EXPECT_NE(static_cast<unsigned char>(e4[kept.size()]) & 0xC0, 0x80) << "no half character: " << kept;
  // The dots count toward the room too, not just the kept letters.
  EXPECT_LE(f.rTextWidthRaw(short4, 15), room);
  EXPECT_EQ(fitValue(f, "Ab  cdefgh", f.rTextWidthRaw("Ab...", 15)), "Ab...");
}

TEST_F(RemakeSettingsPage, AHotRowIsLitAndAToggleShowsTheHand) {
  rows.push_back(commandRow("Row", &runs));
  rows[0].value = [] { return std::string("Off"); };
  // Without this a newly entered page would put the focus on its first row, and the row would be
  // drawn hot from the start.
  f.pointerMode = true;  // the focus stays off the row
  show();
  canvas();
  Widget* w = row("Row");
  f.drawRRow(*w);
  // Left of the row (the bar's place) nothing is drawn while it is not hot.
  const int barX = (w->x - 7) * 2, midY = (w->y + 12) * 2;
  EXPECT_EQ(alpha(barX, midY), 0);
  const int hand = inkedIn((w->x + w->w - 27) * 2, w->y * 2, (w->x + w->w - 3) * 2, (w->y + w->h) * 2);
  EXPECT_GT(hand, 0) << "the hand sign of Off";
  w->flags |= Hovered;
  // Drawn over the first picture without clearing, which is enough here because the bar's place
  // was still empty.
  f.drawRRow(*w);
  EXPECT_GT(alpha(barX, midY), 200);
  EXPECT_GT(rgb(barX, midY) >> 16, 0xB0u) << "the bar's red";
  EXPECT_LT(rgb(barX, midY) & 0xFF, 0x30u);
}

// The arrow is a shape with one heavier half, so its direction shows in the ink above and below
// its middle. The test demands only that the two directions have opposite heavier halves, not
// which of them is which.
TEST_F(RemakeSettingsPage, TheArrowPointsUpOrDown) {
  plainRows(1);
  show();
  canvas();
  Widget* a = f.rWidget(100, 100, 40, 13, &Frontend::drawRArrow, "");
  a->row = 0;
  f.drawRArrow(*a);
  const int cx = 120 * 2, cy = 106 * 2;
  const int upTop = inkedIn(cx - 12, cy - 12, cx + 12, cy), upBottom = inkedIn(cx - 12, cy, cx + 12, cy + 12);
  // Cleared, or the first arrow's ink would be counted with the second's.
  std::fill(pixels.begin(), pixels.end(), 0);
  a->row = 1;
  f.drawRArrow(*a);
  const int downTop = inkedIn(cx - 12, cy - 12, cx + 12, cy), downBottom = inkedIn(cx - 12, cy, cx + 12, cy + 12);
  EXPECT_GT(upTop + upBottom, 0);
  EXPECT_NE(upTop, upBottom);
  EXPECT_EQ(upTop > upBottom, downBottom > downTop) << "the two are mirror images";
}

// `rowsCategory` counts the names from 0, while `tabIndex` counts "Game" as well, so category 1
// opens tab 2.
TEST_F(RemakeSettingsPage, TheCoresListPageUsesItInTheRemakeLook) {
  f.tabNames = {"Video", "Audio"};
  f.rowsTitle = "Audio";
  f.rowsCategory = 1;
  int adapted = 0;
  f.addRows = [&adapted](std::vector<Extra>& r, const std::string&) {
    ++adapted;
    // The hook may replace the list outright, not only add to it. Were it run at every rebuild, it
    // would undo what happened to the rows in between, hence the count.
    r.assign(3, Extra{});
    r[0].label = "Volume";
  };
  f.screenExtras();
  EXPECT_EQ(adapted, 1);
  EXPECT_EQ(f.pageName, "set|Audio");
  EXPECT_EQ(f.pageId, Frontend::kSettingsList);
  EXPECT_EQ(f.tabIndex, 2);
  EXPECT_NE(row("Volume"), nullptr);
  // Building again keeps the rows the adaptation gave.
  auto rebuild = f.remakeRebuild;
  rebuild();
  EXPECT_EQ(adapted, 1);
  EXPECT_NE(row("Volume"), nullptr);
}

TEST_F(RemakeSettingsPage, TheOptionsPageShowsItsValuesAsRows) {
  int changes = 0;
  f.settingsChanged = [&changes] { ++changes; };
  int handed = 0;
  // Counts only calls that name the Options page.
  f.addRows = [&handed](std::vector<Extra>&, const std::string& page) { handed += page == "Options"; };
  f.screenOptions();
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(f.pageId, Frontend::kOptions);
  EXPECT_EQ(f.pageName, "set|Options");
  std::vector<std::string> labels;
  for (const Extra& e : f.optionRows) labels.push_back(e.label);
  ASSERT_EQ(labels.size(), 10u);
  EXPECT_EQ(labels[1], "Starting Lives");
  EXPECT_EQ(labels[2], "Max Lives");
  EXPECT_EQ(labels[4], "Free Play");
  EXPECT_EQ(labels[9], "Controller Config");

  // Max Lives below the start pulls the start down with it.
  f.livesCode = livesCode(5, 6);
  // Item 2 of the row is 3 lives, as the items begin at 1. From a start of 5 and a most of 6 both
  // become 3, because the start may not exceed the most.
  Frontend::pickChoice(f.optionRows, 2, 2);
  EXPECT_EQ(livesStartOf(f.livesCode), 3);
  EXPECT_EQ(livesMostOf(f.livesCode), 3);
  // The volumes: 21 choices of 5 %, no index off the grid.
  const Extra& sfx = f.optionRows[7];
  EXPECT_EQ(sfx.items.size(), 21u);
  f.sfxVolume = 35;
  // 35 / 5 = 7. A volume between two choices, such as 33, gives -1 and is not rounded to a
  // neighbour.
  EXPECT_EQ(sfx.index(), 7);
  f.sfxVolume = 33;
  EXPECT_EQ(sfx.index(), -1);
  Frontend::pickChoice(f.optionRows, 7, 10);
  EXPECT_EQ(f.sfxVolume, 50);
  // The two picks count as changes; the values this test assigns directly do not.
  EXPECT_EQ(changes, 2);

  // Right on the difficulty row steps it and shows the new value.
  f.screenOptions();
  Widget* w = row(f.optionRows[0].label);
  ASSERT_NE(w, nullptr);
  // A copy of the text, since the step replaces the widget it is read from.
  const std::string before = w->value;
  auto right = w->remakeActionB;
  right(*w);
  EXPECT_EQ(changes, 3);
  EXPECT_NE(row(f.optionRows[0].label)->value, before);
}

TEST_F(RemakeSettingsPage, TheOptionsPagesBloodRowOffersTheFiveColoursItsStepsReach) {
  int changes = 0;
  f.settingsChanged = [&changes] { ++changes; };
  f.screenOptions();
  const Extra& blood = f.optionRows[6];
  ASSERT_EQ(blood.label, "Blood Color");
  EXPECT_EQ(blood.items, (std::vector<std::string>{"Red", "Green", "Blue", "Purple", "Yellow"}));
  for (int i = 0; i < 5; ++i) {
    // Starts each pick two colours away from its target, for example at Blue for Red, so that a
    // pick made of single steps would report more than one change.
    f.bloodColour = (i + 2) % 5;
    changes = 0;
    Frontend::pickChoice(f.optionRows, 6, i);
    EXPECT_EQ(f.bloodColour, i);
    EXPECT_EQ(changes, 1) << "one change a pick, however far the colour is";
    EXPECT_EQ(blood.index(), i);
  }
  f.bloodColour = 5;
  EXPECT_EQ(blood.value(), "None") << "shown, though no pick gives it";
  EXPECT_EQ(blood.index(), -1);
}

// The preview covers the lower part of the row area: from 26 * 7 + 100 = 282 down to 370, just
// above the end of the eleventh row's place at 372.
TEST_F(RemakeSettingsPage, AHotRowWithPicturesHasItsPreviewUnderTheRows) {
  int a = 0, b = 0;
  rows.push_back(choiceRow("Look", 3, &a));
  rows.back().preview = [](int) { return std::string(); };
  rows.push_back(choiceRow("Plain", 3, &b));
  show();
  EXPECT_TRUE(drawnBy(&Frontend::drawRPreview).empty()) << "no preview before a row with one is hot";
  // The row is registered as having pictures before any preview exists; whether the preview widget
  // is made depends on `previewsShown`.
  EXPECT_EQ(f.rowsWithPreview.count(row("Look")), 1u);

  f.previewsShown = true;
  show();
  const std::vector<Widget*> previews = drawnBy(&Frontend::drawRPreview);
  ASSERT_EQ(previews.size(), 1u);
  const Widget* p = previews.front();
  EXPECT_EQ(p->x, 60 + 22);
  EXPECT_EQ(p->y, 26 * (11 - 4) + 100);
  EXPECT_EQ(p->w, 520 - 54);
  EXPECT_EQ(p->h, 88);
  EXPECT_EQ(p->row, 0);
  EXPECT_TRUE(p->hiddenToo) << "drawn over the page while its row is hot";
  ASSERT_EQ(f.previewOwners.size(), 1u);
  // The preview widget is the key and its row the value, so a preview can be traced back to the
  // row that must be hot for it.
  EXPECT_EQ(f.previewOwners.begin()->second, row("Look"));
  EXPECT_EQ(f.previewRows, &rows);

  // No preview while a list is open, nor after the page is left.
  auto open = row("Plain")->onActivate;
  open(*row("Plain"));
  EXPECT_TRUE(drawnBy(&Frontend::drawRPreview).empty());
  EXPECT_TRUE(f.previewOwners.empty());
  f.remakeBegin(Frontend::kQuit, "quit");
  EXPECT_TRUE(f.previewOwners.empty());
}

TEST_F(RemakeSettingsPage, TheSliderAndTheScrollBarInTheRemakeLook) {
  int v = 50;
  Extra e = commandRow("Gamma", &runs);
  e.number = [&v] { return v; };
  e.setNumber = [&v](int n) { v = n; };
  e.numberMax = 100;
  rows.push_back(e);
  // Fifteen rows in all, four more than the page holds, so the scroll bar appears beside the
  // slider.
  for (int i = 0; i < 14; ++i) rows.push_back(commandRow("Row " + std::to_string(i), &runs));
  show();
  ASSERT_EQ(f.sliderBars.size(), 1u);
  ASSERT_EQ(f.scrollBars.size(), 1u);
  canvas();

  // The slider: drawn over the page each frame; the track red up to the
  // knob at half its length, dark after it, the knob light in its middle.
  const std::vector<Widget*> sliders = drawnBy(&Frontend::drawRSlider);
  ASSERT_EQ(sliders.size(), 1u);
  EXPECT_TRUE(sliders.front()->hiddenToo);
  f.drawRSlider(*sliders.front());
  const Frontend::SliderBar& s = f.sliderBars[0];
  const float x0 = float(s.x + 4), x1 = float(s.x + s.w - 4), cy = float(s.y) + float(s.h) / 2;
  const float kx = (x0 + x1) / 2;
  // From here on `row` is a pixel line and hides the fixture's lookup of the same name.
  const int row = int(cy * 2);
  EXPECT_EQ(rgb(int(kx * 2), row), 0xEDE4DAu);
  EXPECT_EQ(alpha(int(kx * 2), row), 255);
  EXPECT_EQ(rgb(int(x0 * 2) + 4, row), f.tint(0xC0140C));
  EXPECT_EQ(alpha(int(x0 * 2) + 4, row), 242) << "0.95 of the track";
  EXPECT_EQ(rgb(int(x1 * 2) - 4, row), 0x0A0606u);
  // Eight pixels above the middle is already outside the track, while the knob still reaches nine.
  EXPECT_EQ(alpha(int(x0 * 2) + 4, row - 8), 0) << "the track is thin";
  EXPECT_EQ(rgb(int(kx * 2), row - 9), 0x140A08u) << "the knob's dark rim";

  // The scroll bar: a red thumb at the top of a dark track; brighter
  // while dragged.
  std::fill(pixels.begin(), pixels.end(), 0);
  const std::vector<Widget*> bars = drawnBy(&Frontend::drawRScroll);
  ASSERT_EQ(bars.size(), 1u);
  const Frontend::ScrollBar& b = f.scrollBars[0];
  int top = 0, length = 0;
  // Gives the thumb in units, hence the doubling for the canvas below.
  Frontend::sbThumb(b, top, length);
  const int cx = b.x * 2 + b.w;  // the bar's middle column
  const int mid = (top + length / 2) * 2;
  // The thumb's red at 0.95 over its dark shadow and track.
  const auto red = [&] { return int(rgb(cx, mid) >> 16); };
  f.drawRScroll(*bars.front());
  EXPECT_GE(red(), 0x96);
  EXPECT_LE(red(), 0xA0);
  EXPECT_EQ(alpha(cx, mid), 255);
  EXPECT_EQ(rgb(cx, (b.y + b.h - 4) * 2), 0x050303u) << "the bare track under the thumb";
  EXPECT_EQ(alpha((b.x + b.w + 2) * 2, mid), 0);
  std::fill(pixels.begin(), pixels.end(), 0);
  // `scrollDrag` is the index of the bar being dragged, so 0 means the first bar and not "none".
  f.scrollDrag = 0;
  f.drawRScroll(*bars.front());
  EXPECT_GE(red(), 0xC0);
  EXPECT_LE(red(), 0xD0);

  // A record that is gone draws nothing.
  std::fill(pixels.begin(), pixels.end(), 0);
  Widget stray;
  // A widget's `row` is the index of its record. Index 5 is past the single slider and the single
  // scroll bar, so both draw functions have to check it before reading.
  stray.row = 5;
  f.drawRScroll(stray);
  f.drawRSlider(stray);
  EXPECT_EQ(inkedIn(0, 0, f.targetSize[0], f.targetSize[1]), 0);
}

}  // namespace
}  // namespace vesk::game
