// Settings rows: what a row shows and does by the members it has, the help
// line of experimental rows, the one procedure that sets a row to a picked
// choice, and the menu hooks record.
#include "game/frontend/settings_row.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "game/frontend/menu_hooks.h"

namespace vesk::game {
namespace {

using Extra = Frontend::Extra;

// One setting with three named choices, and a row over it built with the
// members a case asks for; the counts show which callbacks ran.
struct Setting {
  // Cases put values such as 7, -4 and 3 in here on purpose: a stored setting need not be one of
  // the three names.
  int stored = 0;
  // Each callback of rowOver adds to its own count, so a case can tell the route that was taken
  // even where several routes end on the same stored value.
  int steps = 0, byIndex = 0, byName = 0;
  std::vector<std::string> names = {"Off", "Low", "High"};

  // Outside 0 to 2 the text is the number itself: 7 gives "7", which equals none of the names. A
  // row over such a setting therefore shows no known choice, and the range test also keeps names
  // from being read out of bounds.
  std::string name() const {
    return stored >= 0 && stored < 3 ? names[stored] : std::to_string(stored);
  }
};

// Bits to be combined with |. kNoMiddle adds a rule rather than an ability: it disables position 1
// alone.
enum Has : unsigned {
  kValue = 1,
  kStep = 2,
  kIndex = 4,
  kSetIndex = 8,
  kChooseName = 16,
  kNoMiddle = 32
};

// The callbacks hold a reference to s, so the Setting must outlive the row and every copy of it. A
// member whose bit is missing keeps the default of Extra, and that absence is what the cases test.
Extra rowOver(Setting& s, unsigned has) {
  Extra r;
  r.label = "Detail";
  r.items = s.names;
  if (has & kValue) r.value = [&s] { return s.name(); };
  if (has & kStep)
    r.activate = [&s] {
      // Steps go 0, 1, 2 and back to 0. Any value out of range also goes to 0, so from 7 the first
      // step lands on "Off".
      s.stored = s.stored >= 0 && s.stored < 2 ? s.stored + 1 : 0;
      ++s.steps;
    };
  if (has & kIndex) r.index = [&s] { return s.stored; };
  if (has & kSetIndex)
    r.setIndex = [&s](int i) {
      // Takes the position unchecked. If pickChoice let a position past the list through, stored
      // would become 3 and the case would fail.
      s.stored = i;
      ++s.byIndex;
    };
  if (has & kChooseName)
    r.chooseName = [&s](const std::string& n) {
      // A name that is not in the list changes nothing, but the call is still counted below.
      for (int i = 0; i < 3; ++i)
        if (s.names[i] == n) s.stored = i;
      ++s.byName;
    };
  if (has & kNoMiddle) r.itemDisabled = [](int i) { return i == 1; };
  return r;
}

// The table fixes the order of preference: setIndex before chooseName, and chooseName before
// stepping. The first case offers all three and expects one call by position and none of the
// others.
TEST(PickChoice, SetsARowByPositionByNameOrByStepping) {
  struct Case {
    const char* what;
    unsigned has;
    // Together with the wanted choice this decides the number of steps on a row that can only
    // step.
    int stored;  // before the pick; out of range is a stored value the list does not know
    int pick;
    int storedAfter, byIndex, byName, steps;
  };
  // Stepping compares the value text with the wanted name before each step. From 0 to pick 2 it
  // goes "Off", "Low", "High", so 2 steps. From 7 to pick 1 it goes "7", "Off", "Low", also 2.
  // When "Low" is already shown, picking 1 takes 0. Without value there is no text to compare, so
  // no step is made at all.
  const Case cases[] = {
      {"by position", kValue | kStep | kIndex | kSetIndex | kChooseName, 0, 2, 2, 1, 0, 0},
      {"by name when there is no setIndex", kValue | kStep | kChooseName, 0, 2, 2, 0, 1, 0},
      {"by stepping a value and activate row", kValue | kStep, 0, 2, 2, 0, 0, 2},
      {"stepping from a stored value out of range", kValue | kStep, 7, 1, 1, 0, 0, 2},
      {"by position from a stored value out of range", kValue | kIndex | kSetIndex, -4, 0, 0, 1, 0,
       0},
      {"stepping to the choice shown stays", kValue | kStep, 1, 1, 1, 0, 0, 0},
      {"a disabled choice does nothing", kValue | kStep | kSetIndex | kNoMiddle, 0, 1, 0, 0, 0, 0},
      {"an enabled choice beside a disabled one", kValue | kSetIndex | kNoMiddle, 0, 2, 2, 1, 0, 0},
      {"a choice past the list does nothing", kValue | kStep | kSetIndex, 0, 3, 0, 0, 0, 0},
      {"a negative choice does nothing", kValue | kStep | kChooseName, 0, -1, 0, 0, 0, 0},
      {"no value: stepping cannot tell", kStep, 0, 2, 0, 0, 0, 0},
      {"no activate: stepping cannot move", kValue, 0, 2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Setting for each case, so the counts start from zero.
    Setting s;
    s.stored = c.stored;
    // An empty row stands in front, so the row number matters: a pick that went to row 0 would
    // find no callback there and leave every count at zero.
    std::vector<Extra> rows = {Extra{}, rowOver(s, c.has)};
    Frontend::pickChoice(rows, 1, c.pick);
    EXPECT_EQ(s.stored, c.storedAfter);
    EXPECT_EQ(s.byIndex, c.byIndex);
    EXPECT_EQ(s.byName, c.byName);
    EXPECT_EQ(s.steps, c.steps);
  }
}

// The number of choices bounds the stepping. Without that bound, a value text that equals no
// choice would keep the loop running for ever.
TEST(PickChoice, AValueThatNeverMatchesStepsOnceForEveryChoice) {
  Setting s;
  Extra r = rowOver(s, kStep);
  // Replaces the value text with one that is not among the items, while activate still moves the
  // setting underneath.
  r.value = [] { return std::string("Custom"); };
  std::vector<Extra> rows = {r};
  Frontend::pickChoice(rows, 0, 1);
  // Three items give three steps, which bring the setting from 0 round to 0 again.
  EXPECT_EQ(s.steps, 3);
}

// Row 1 is one past the end of a list of one, and -1 lies before it. Both must be turned away
// before the vector is indexed. Choice 0 is valid, so only the row number can be the reason that
// nothing runs.
TEST(PickChoice, RowsOutsideTheListAreIgnored) {
  Setting s;
  std::vector<Extra> rows = {rowOver(s, kValue | kSetIndex)};
  Frontend::pickChoice(rows, 1, 0);
  Frontend::pickChoice(rows, -1, 0);
  EXPECT_EQ(s.byIndex, 0);
}

// A choice may open another page, which refills the rows while the row's
// own callback still runs (the sanitizers catch a use of the old row).
TEST(PickChoice, ACallbackThatReplacesTheRowsEndsCleanly) {
  Setting s;
  std::vector<Extra> rows;
  Extra byIndex = rowOver(s, kValue | kSetIndex);
  // Growing the list to five rows destroys the row that held this callback. The line after it
  // still reads the captured references, so pickChoice has to run a copy that it holds itself, not
  // the function inside the row.
  byIndex.setIndex = [&](int i) {
    rows.assign(5, Extra{});
    s.stored = i;
  };
  rows = {byIndex};
  Frontend::pickChoice(rows, 0, 2);
  EXPECT_EQ(s.stored, 2);
  EXPECT_EQ(rows.size(), 5u);

  Extra stepped = rowOver(s, kValue | kStep);
  // The first step already empties the list, yet the pick needs two. After a step the loop may
  // therefore read neither the row nor its items from rows; value, activate and the wanted name
  // must all come from what pickChoice kept.
  stepped.activate = [&] {
    rows.clear();
    s.stored = (s.stored + 1) % 3;
  };
  // The first half left 2 here, which is also the choice picked below. Without this reset no step
  // would run and the rows would never be cleared.
  s.stored = 0;
  rows = {stepped};
  Frontend::pickChoice(rows, 0, 2);
  EXPECT_EQ(s.stored, 2);
  EXPECT_TRUE(rows.empty());
}

// Where a row has an index member, that alone decides. A position outside the list gives -1 and
// the text is not tried as a second way, although "Off" is among the items in the first three
// checks.
TEST(RowChoice, IndexInsideTheListElseTheLastChoiceOfThatName) {
  Setting s;
  s.stored = 2;
  EXPECT_EQ(rowChoice(rowOver(s, kValue | kIndex), "Off"), 2);  // index wins over the name
  // One past the last position, the nearest value that has to be refused.
  s.stored = 3;
  EXPECT_EQ(rowChoice(rowOver(s, kValue | kIndex), "Off"), -1);
  s.stored = -1;
  EXPECT_EQ(rowChoice(rowOver(s, kValue | kIndex), "Off"), -1);

  Extra named = rowOver(s, kValue);
  // "On" stands at 0 and at 2, and the answer is 2, so a search that stops at the first match
  // would fail here.
  named.items = {"On", "Off", "On"};
  EXPECT_EQ(rowChoice(named, "On"), 2);
  EXPECT_EQ(rowChoice(named, "Maybe"), -1);
  // The text is still passed in and is still in the list, but a row without a value member has no
  // current choice.
  named.value = nullptr;  // nothing to compare with
  EXPECT_EQ(rowChoice(named, "On"), -1);
}

// The baseline for the other RowState cases: absent callbacks must be tested for before a call,
// since calling an empty std::function throws. A choice of -1 means none.
TEST(RowState, ARowWithNoMemberShowsOnlyItsLabel) {
  Extra r;
  r.label = "Nothing";
  const RowState s = rowState(r);
  EXPECT_FALSE(s.usable);
  EXPECT_FALSE(s.experimental);
  EXPECT_TRUE(s.value.empty());
  EXPECT_TRUE(s.help.empty());
  EXPECT_EQ(s.choice, -1);
  EXPECT_FALSE(s.list || s.slider || s.swatch || s.preview);
}

TEST(RowState, ANoteMakesTheRowInactiveAndTakesTheHelpLine) {
  std::string note;
  Extra r;
  r.help = "Sharper shadows";
  r.activate = [] {};
  r.value = [] { return std::string("On"); };
  r.items = {"Off", "On"};
  // Captured by reference, so the same row gives another state once the string changes. An empty
  // text counts as no note, which is why the first state below is usable.
  r.note = [&note] { return note; };
  r.experimental = [] { return true; };

  RowState s = rowState(r);
  EXPECT_TRUE(s.usable);
  EXPECT_TRUE(s.list);
  EXPECT_EQ(s.help, "Experimental: sharper shadows");

  note = "Needs a restart";
  s = rowState(r);
  EXPECT_FALSE(s.usable);
  EXPECT_FALSE(s.list);
  EXPECT_EQ(s.note, "Needs a restart");
  // The note replaces the help line whole. It gets no "Experimental: " in front, although
  // experimental still answers true.
  EXPECT_EQ(s.help, "Needs a restart");
}

// Read as rules, the table says: a list needs activate, value and at least two choices; a slider
// needs activate and a maximum above 0; a swatch needs activate and a value text that is not
// empty. A preview needs at least two choices but no activate, so a row that cannot be used may
// still show one.
TEST(RowState, ListSliderSwatchAndPreviewNeedWhatEachShows) {
  Extra full;
  full.activate = [] {};
  full.value = [] { return std::string("50%"); };
  full.items = {"0%", "50%"};
  // numberMax is left at its default, which has to be above 0 for the first case to show a slider.
  full.number = [] { return 50; };
  full.colour = [] { return 0xFF0000u; };
  // The returned text is empty and the preview flag is still expected, so the flag does not depend
  // on what this callback answers.
  full.preview = [](int) { return std::string(); };
  struct Case {
    const char* what;
    void (*change)(Extra&);
    bool usable, list, slider, swatch, preview;
  };
  const Case cases[] = {
      {"everything", [](Extra&) {}, true, true, true, true, true},
      {"no activate: only the preview", [](Extra& r) { r.activate = nullptr; }, false, false, false,
       false, true},
      {"one choice: no list, no preview", [](Extra& r) { r.items = {"0%"}; }, true, false, true,
       true, false},
      {"no value: no list, no swatch", [](Extra& r) { r.value = nullptr; }, true, false, true,
       false, true},
      {"an empty value text: no swatch", [](Extra& r) { r.value = [] { return std::string(); }; },
       true, true, true, false, true},
      {"a maximum of 0: no slider", [](Extra& r) { r.numberMax = 0; }, true, true, false, true,
       true},
      {"a negative maximum: no slider", [](Extra& r) { r.numberMax = -5; }, true, true, false, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case changes its own copy, so what one case removes is back for the next.
    Extra r = full;
    c.change(r);
    const RowState s = rowState(r);
    EXPECT_EQ(s.usable, c.usable);
    EXPECT_EQ(s.list, c.list);
    EXPECT_EQ(s.slider, c.slider);
    EXPECT_EQ(s.swatch, c.swatch);
    EXPECT_EQ(s.preview, c.preview);
  }
}

// The first letter is made small only where a small letter follows: "Reset" becomes "reset", while
// "VR", "3D" and the lone "A" stay. A help text that already begins with "Experimental" is
// returned as it is, with or without a colon, but "experimental" in small letters does not count
// as marked.
TEST(ExperimentalHelp, PrefixAndTheFirstLetter) {
  // The accented capital is two bytes in UTF-8 and must pass through unchanged. Its literal is
  // split because a hex escape takes every hex digit that follows: the c of "cran" would otherwise
  // become part of \x89.
  const std::pair<std::string, std::string> cases[] = {
      {"Reset the light gun's calibration (F9 in the game calibrates it again)",
       "Experimental: reset the light gun's calibration (F9 in the game calibrates it again)"},
      {"VR view distance", "Experimental: VR view distance"},
      {"Experimental: already marked", "Experimental: already marked"},
      {"Experimental rendering path", "Experimental rendering path"},
      {"experimental in small letters", "Experimental: experimental in small letters"},
      {"A", "Experimental: A"},
      {"", "Experimental: "},
      {"3D sound", "Experimental: 3D sound"},
      {"\xc3\x89"
       "cran large",
       "Experimental: \xc3\x89"
       "cran large"},
  };
  for (const auto& [help, line] : cases) EXPECT_EQ(experimentalHelp(help), line) << help;

  Extra r;
  r.help = "Experimental";
  r.experimental = [] { return true; };
  EXPECT_EQ(rowState(r).help, "Experimental");
  // The callback's answer decides, not its presence: with false the help line stays as written.
  r.experimental = [] { return false; };
  r.help = "Blood";
  EXPECT_EQ(rowState(r).help, "Blood");
}

// The record's members with their numbers and types; a member moved,
// dropped or retyped fails to compile here.
template <typename Member, typename Signature>
constexpr bool kIs = std::is_same_v<Member, std::function<Signature>>;
using H = MenuHooks;
// The size counts the members, so one added to the record without a change here fails as well. It
// relies on each std::function having the same size whatever its signature.
static_assert(sizeof(H) == 53 * sizeof(std::function<void()>));
// kIs asks for the exact type. A signature that would merely convert, such as a callback returning
// int where void is named, does not pass.
static_assert(kIs<decltype(H::commit), void()> && kIs<decltype(H::openPadPage), void(int)> &&
              kIs<decltype(H::openBindPage), void()> &&
              kIs<decltype(H::openBindPageFor), void(int)> &&
              kIs<decltype(H::defaultBinds), PadBinds(int)> &&
              kIs<decltype(H::padPromptStyle), int(int)> &&
              kIs<decltype(H::configurePads), void()> && kIs<decltype(H::promptStyle), int()>);
static_assert(kIs<decltype(H::openSteamPage), void()> && kIs<decltype(H::openCrtPage), void()> &&
              kIs<decltype(H::openRangePage), void()> &&
              kIs<decltype(H::openResetPage), void(int)> &&
              kIs<decltype(H::openLanguagePage), void()> &&
              kIs<decltype(H::openAdvancedPage), void()> &&
              kIs<decltype(H::openMixedModelsPage), void()> &&
              kIs<decltype(H::openTypingPage), void()>);
static_assert(kIs<decltype(H::vrDualDefault), bool()> && kIs<decltype(H::vrLaserDefault), bool()> &&
              kIs<decltype(H::vrCrosshairDefault), bool()> &&
              kIs<decltype(H::vrGunHandDefault), bool()> &&
              kIs<decltype(H::vrComfortDefault), int(int)>);
static_assert(kIs<decltype(H::openSetupFiles), void()> && kIs<decltype(H::openWhatsNew), void()> &&
              kIs<decltype(H::createShortcut), void()> &&
              kIs<decltype(H::shortcutStatus), std::string()>);
static_assert(kIs<decltype(H::modRows), std::vector<Frontend::Extra>()> &&
              kIs<decltype(H::customSights), std::vector<CustomSight>()> &&
              kIs<decltype(H::customSightFolder), std::string()> &&
              kIs<decltype(H::pcSprites), const assets::PcSprites*()> &&
              kIs<decltype(H::previewSource), std::string(const std::string&)>);
// These checks are grouped by subject and say nothing about position: in the record, displayMode
// and setDisplayMode stand between spanishVoiceAvailable and languageChanged. The order is held by
// kInOrder below.
static_assert(kIs<decltype(H::menuMusicChanged), void()> &&
              kIs<decltype(H::spanishVoiceAvailable), bool()> &&
              kIs<decltype(H::languageChanged), void()> &&
              kIs<decltype(H::menuStyleChanged), void()>);
static_assert(kIs<decltype(H::displayMode), int()> && kIs<decltype(H::setDisplayMode), void(int)> &&
              kIs<decltype(H::liveBackgroundStatus), std::string()> &&
              kIs<decltype(H::autoFrameRateText), std::string()> &&
              kIs<decltype(H::resolutionText), std::string()> &&
              kIs<decltype(H::openResolutionPage), void()> &&
              kIs<decltype(H::displayName), std::string()> &&
              kIs<decltype(H::displayNames), std::vector<std::string>()> &&
              kIs<decltype(H::nextDisplay), void()> &&
              kIs<decltype(H::chooseDisplay), void(const std::string&)>);
static_assert(kIs<decltype(H::openOnlineMenu), void()> &&
              kIs<decltype(H::startLocalCoop), void(int)> &&
              kIs<decltype(H::openLightGunPage), void()> &&
              kIs<decltype(H::openWiimotePage), void()>);
static_assert(kIs<decltype(H::awaitGun), void(int)> && kIs<decltype(H::gunAwaited), int()> &&
              kIs<decltype(H::gunWaitSeconds), int()> &&
              kIs<decltype(H::gunConnected), bool(const std::string&)> &&
              kIs<decltype(H::miceUnreadable), std::string()>);

// Designators must follow the declaration order: with the size above, this
// holds every member at its number.
[[maybe_unused]] const MenuHooks kInOrder{.commit = {},
                                          .openPadPage = {},
                                          .openBindPage = {},
                                          .openBindPageFor = {},
                                          .defaultBinds = {},
                                          .padPromptStyle = {},
                                          .configurePads = {},
                                          .promptStyle = {},
                                          .openSteamPage = {},
                                          .openCrtPage = {},
                                          .openRangePage = {},
                                          .openResetPage = {},
                                          .openLanguagePage = {},
                                          .openAdvancedPage = {},
                                          .openMixedModelsPage = {},
                                          .openTypingPage = {},
                                          .vrDualDefault = {},
                                          .vrLaserDefault = {},
                                          .vrCrosshairDefault = {},
                                          .vrGunHandDefault = {},
                                          .vrComfortDefault = {},
                                          .openSetupFiles = {},
                                          .openWhatsNew = {},
                                          .createShortcut = {},
                                          .shortcutStatus = {},
                                          .modRows = {},
                                          .customSights = {},
                                          .customSightFolder = {},
                                          .pcSprites = {},
                                          .menuMusicChanged = {},
                                          .spanishVoiceAvailable = {},
                                          .displayMode = {},
                                          .setDisplayMode = {},
                                          .languageChanged = {},
                                          .menuStyleChanged = {},
                                          .liveBackgroundStatus = {},
                                          .autoFrameRateText = {},
                                          .resolutionText = {},
                                          .openResolutionPage = {},
                                          .displayName = {},
                                          .displayNames = {},
                                          .nextDisplay = {},
                                          .chooseDisplay = {},
                                          .openOnlineMenu = {},
                                          .startLocalCoop = {},
                                          .openLightGunPage = {},
                                          .openWiimotePage = {},
                                          .previewSource = {},
                                          .awaitGun = {},
                                          .gunAwaited = {},
                                          .gunWaitSeconds = {},
                                          .gunConnected = {},
                                          .miceUnreadable = {}};

// The copy is a record of its own: emptying commit in the original afterwards must not reach it.
// Both closures count into the same commits variable, since that is captured by reference.
TEST(MenuHooks, ACopyKeepsWhichMembersAreEmpty) {
  int commits = 0;
  MenuHooks hooks;
  hooks.commit = [&commits] { ++commits; };
  hooks.displayName = [] { return std::string("Primary"); };
  const MenuHooks copy = hooks;
  hooks.commit = nullptr;
  // ASSERT rather than EXPECT, because the next line would throw on an empty function.
  ASSERT_TRUE(copy.commit);
  copy.commit();
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(copy.displayName(), "Primary");
  EXPECT_FALSE(copy.openBindPageFor || copy.defaultBinds || copy.vrComfortDefault ||
               copy.miceUnreadable || copy.pcSprites);
}

}  // namespace
}  // namespace vesk::game
