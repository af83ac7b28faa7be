// The classic main menu: the entries of its seven groups, greyed entries for
// the features this run lacks, the entries' actions, the page's layout with
// the code entries and the tags, and the version tag.
#include "game/frontend/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/menu_pages/quest_menus.h"
#include "tests/game/frontend/clicks.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/lang/language_fixture.h"

namespace vesk::game {
namespace {

namespace t = vesk::test;

// Checks the main menu by setting mainGroup, building the page with screenMainMenu and comparing
// the widgets, the callbacks a click logs and the group and page it leads to. MainMenu holds the
// front end, the test font loaded into it and the log; setAll wires the callbacks, so a test that
// skips it sees the menu with features missing. Help texts, greying and tags are settled when the
// page is built, so a test that changes a flag or the font builds it again, while callbacks are
// looked up at the click. Expected text widths come from widthIn, which repeats the test font's
// formula. MainMenuLanguage has the same front end and font for tests that load a language.
constexpr std::uint32_t kGreyed = 0x80000;

// The width of a text in a sprite-font variant of the test font: each glyph
// and its gap, 8 for a space.
int widthIn(const std::string& text, int variant) {
  // In variant 2 "Horde" gives 8 + 7 + 10 + 6 + 7 = 38: H is byte 72, so its glyph is 3 + 72 % 5 +
  // 2 = 7 wide and the gap makes it 8. The gap after the last glyph counts too, so the ink is one
  // column narrower than the sum.
  int w = 0;
  for (const unsigned char c : text) w += c == ' ' ? 8 : t::MenuFont::glyphWidth(variant, c) + 1;
  return w;
}
// Indexes into MenuFont's tables: variant 2 is the 24-high font of the entries, variant 5 the
// 12-high one of the tags.
constexpr int kMenuVariant = 2, kSmallVariant = 5;
const std::string kTag = "Experimental / Proof of Concept";

// A front end with the classic fonts and a log of every callback it calls.
struct MainMenu : ::testing::Test {
  // Must stay declared before font, whose constructor loads the test sprites into it.
  Frontend f;
  t::MenuFont font{f};
  // Kept in call order, since the tests compare the whole list: a callback too many or in the
  // wrong place fails as surely as a missing one.
  std::vector<std::string> calls;

  // Sets every callback that an entry of the main menu can call.
  void setAll() {
    // The returned callback keeps its own copy of name, because the parameter is gone by the time
    // an entry is clicked.
    const auto log = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
    f.sessionAction = [this](int code) { calls.push_back("session " + std::to_string(code)); };
    f.openCoop = log("openCoop");
    f.openBossMode = log("openBossMode");
    f.openPcMode = log("openPcMode");
    f.requestAction48 = log("requestAction48");
    f.startPractice = [this](bool misses) {
      calls.push_back(misses ? "practice misses" : "practice packs");
    };
    // The text callbacks give fixed answers and the step callbacks only log, so a click never
    // changes a label here. Tests that need a changing text replace the pair.
    f.whizzoText = [] { return std::string("Off"); };
    f.whizzoStep = log("whizzoStep");
    f.arenaText = [] { return std::string("Chapter 1: the courtyard"); };
    f.arenaStep = log("arenaStep");
    f.startSurvival = log("startSurvival");
    f.pickArena = [this](int i) { calls.push_back("pickArena " + std::to_string(i)); };
    f.startHorde = log("startHorde");
    f.hordeSizeText = [] { return std::string("Normal"); };
    f.hordeSizeStep = log("hordeSizeStep");
    f.setHordeSize = [this](int n) { calls.push_back("setHordeSize " + std::to_string(n)); };
    f.openGallery = log("openGallery");
    f.openJukebox = log("openJukebox");
    f.openPcModePage = log("openPcModePage");
  }
  // Reads the list straight from mainMenuItems, so it follows mainGroup at once and needs no built
  // page.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const Frontend::MainItem& item : f.mainMenuItems()) out.push_back(item.name());
    return out;
  }
  const Frontend::MainItem* item(const std::string& name) {
    items = f.mainMenuItems();
    for (const Frontend::MainItem& i : items)
      if (i.name() == name) return &i;
    return nullptr;
  }
  // The page's widget that shows `shown`.
  const Widget* widget(const std::string& shown) const {
    // A widget with UsesId carries a text id that label() resolves, the others carry the text
    // itself, so both kinds are found by what they show. The first match in page order wins, and
    // null means that nothing on the page shows the text.
    for (const auto& w : f.widgets)
      if (((w->flags & UsesId) ? f.label(w->id) : w->text) == shown) return w.get();
    return nullptr;
  }
  // Clicks the entry that shows `shown` on the built page.
  void click(const std::string& shown) { vesk::test::click(f, shown); }
  // The top of the text on the canvas, unlike Widget::y, which counts from the list: 12 is half
  // the 24-high entry font. "Story Mode" has y 0 in the widget and 208 here. A text that is not on
  // the page gives -1.
  int canvasY(const std::string& shown) {
    int x = 0, y = 0;
    return f.widgetCentre(shown, x, y) ? y - 12 : -1;
  }
  std::vector<Frontend::MainItem> items;
};

// Groups 7 and -1 stand for numbers out of range on both sides: they list the top level instead of
// nothing.
TEST_F(MainMenu, EachGroupListsItsEntriesInOrder) {
  setAll();
  const struct {
    int group;
    std::vector<std::string> entries;
  } cases[] = {
      {0, {"Story Mode", "More Modes", "Extras", "Options", "Quit"}},
      {1,
       {"More Modes", "Survival", "Horde", "Boss Mode", "Keyfright 0", "Whizzo Mode: Off", "Back"}},
      {2, {"Extras", "Gallery", "Jukebox", "High Scores", "Back"}},
      {3, {"Keyfright 0", "Play", "Practice: Word Packs", "Practice: Your Misses", "Back"}},
      {4, {"Story Mode", "Arcade", "PC Mode", "Chapter Select", "Co-op", "Back"}},
      {5,
       {"Survival", "Chapter 1: the courtyard", "Chapter 3: the platform",
        "Chapter 4: the Magician's roof", "Back"}},
      {6, {"Horde", "Low", "Normal", "High", "Back"}},
      {7, {"Story Mode", "More Modes", "Extras", "Options", "Quit"}},
      {-1, {"Story Mode", "More Modes", "Extras", "Options", "Quit"}},
  };
  for (const auto& c : cases) {
    f.mainGroup = c.group;
    EXPECT_EQ(names(), c.entries) << "group " << c.group;
    const std::vector<Frontend::MainItem> list = f.mainMenuItems();
    // Groups 1 to 6 open with a heading that repeats the group's name, while the top level starts
    // with a real entry. Either way mainMenuHead gives the text of the first item.
    EXPECT_EQ(list.front().heading, c.group >= 1 && c.group <= 6) << "group " << c.group;
    EXPECT_EQ(f.mainMenuHead(), c.entries.front());
  }
}

// Starts with no callback set. Setting mainGroup by hand also reaches group 3, although More Modes
// does not list "Keyfright 0" in this state.
TEST_F(MainMenu, EntriesWithoutTheirFeatureAreGreyedWithTheReason) {
  const struct {
    int group;
    std::string entry, help;
  } cases[] = {
      {1, "Boss Mode", "Boss Mode: coming (not ported yet)"},
      {2, "Gallery", "Gallery: needs the arcade files"},
      {2, "Jukebox", "Jukebox: no sound files or sound device"},
      {3, "Play",
       "Experimental / Proof of Concept: type the words over the enemies to shoot them (keyboard)"},
      {4, "PC Mode", "PC Mode: coming (not ported yet)"},
      {4, "Co-op", "2 players, 4 players or online"},
  };
  for (const auto& c : cases) {
    f.mainGroup = c.group;
    f.screenMainMenu();
    const Widget* w = widget(c.entry);
    ASSERT_NE(w, nullptr) << c.entry;
    // The help line has to give the reason, because a greyed entry has no action that could
    // explain itself.
    EXPECT_EQ(w->help, c.help) << c.entry;
    EXPECT_TRUE(w->flags & kGreyed) << c.entry;
    EXPECT_FALSE(w->onActivate) << c.entry;
  }
  // With nothing wired More Modes keeps only its heading, Boss Mode and Back.
  f.mainGroup = 1;
  // Two ways of missing a feature: Survival, Horde, "Keyfright 0" and the Whizzo entry vanish from
  // the list, while Boss Mode stays and is greyed.
  EXPECT_EQ(names(), (std::vector<std::string>{"More Modes", "Boss Mode", "Back"}));
  // The same entries with their callbacks set are lit and say what they do.
  setAll();
  // The greyed state belongs to the built widgets, so the page is built again after setAll before
  // they are looked at.
  f.mainGroup = 2;
  f.screenMainMenu();
  EXPECT_EQ(widget("Gallery")->help, "The characters and creatures in 3D");
  EXPECT_FALSE(widget("Gallery")->flags & kGreyed);
  EXPECT_FALSE(widget("Extras")->flags & kGreyed);  // a heading is never greyed
  EXPECT_EQ(widget("Extras")->draw, &Frontend::drawTextLit);
}

// With setAll the callbacks are there, so the greying can come only from the two blocked flags,
// which win over a wired feature. The entries stay in the list, in contrast to the Quest menus,
// which drop them.
TEST_F(MainMenu, VrBlocksTheTypingModeAndCoop) {
  setAll();
  f.typingBlocked = true;
  f.coopBlocked = true;
  for (const auto& [group, entry] : {std::pair{1, "Keyfright 0"}, std::pair{4, "Co-op"}}) {
    f.mainGroup = group;
    f.screenMainMenu();
    const Widget* w = widget(entry);
    ASSERT_NE(w, nullptr) << entry;
    EXPECT_EQ(w->help, "Not available in VR") << entry;
    EXPECT_TRUE(w->flags & kGreyed) << entry;
    EXPECT_FALSE(w->onActivate) << entry;
  }
}

TEST_F(MainMenu, TheQuestMenusLeaveOutTheTypingModeAndCoop) {
  setAll();
  // A variable outside the fixture, so a new fixture does not reset it. The checks up to the reset
  // are EXPECTs, which carry on after a failure; an ASSERT would return early and leave the flag
  // set for the tests that follow.
  menuQuest = true;
  f.mainGroup = 1;
  EXPECT_EQ(names(), (std::vector<std::string>{"More Modes", "Survival", "Horde", "Boss Mode",
                                               "Whizzo Mode: Off", "Back"}));
  f.mainGroup = 4;
  EXPECT_EQ(names(), (std::vector<std::string>{"Story Mode", "Arcade", "PC Mode", "Chapter Select",
                                               "Back"}));
  menuQuest = false;
}

// Each row gives the group to open, the entry to click, the exact callbacks expected and the group
// and page afterwards. Page 1 is the main menu itself, so a row with page 1 and another group has
// moved within the menu, and one with the same group has only run its callbacks. Survival and
// Horde log two calls, since the choice must be made before the game starts. The arena is counted
// from 0, so the second chapter sends 1, while High, the third size, sends 3.
TEST_F(MainMenu, EachEntryDoesItsAction) {
  setAll();
  f.canAskPlayers = [] { return false; };  // games start without the players question
  const struct {
    int group;
    std::string entry;
    std::vector<std::string> calls;
    int groupAfter, pageAfter;
  } cases[] = {
      {0, "Story Mode", {}, 4, 1},
      {0, "More Modes", {}, 1, 1},
      {0, "Extras", {}, 2, 1},
      {0, "Options", {}, 0, Frontend::kOptions},
      {0, "Quit", {}, 0, Frontend::kQuit},
      {1, "Survival", {}, 5, 1},
      {1, "Horde", {}, 6, 1},
      {1, "Boss Mode", {"openBossMode"}, 1, 1},
      {1, "Keyfright 0", {}, 3, 1},
      {1, "Whizzo Mode: Off", {"whizzoStep"}, 1, 1},
      {1, "Back", {}, 0, 1},
      {2, "Gallery", {"openGallery"}, 2, 1},
      {2, "Jukebox", {"openJukebox"}, 2, 1},
      {2, "High Scores", {}, 2, Frontend::kHighScores},
      {2, "Back", {}, 0, 1},
      {3, "Play", {"requestAction48"}, 3, 1},
      {3, "Practice: Word Packs", {"practice packs"}, 3, 1},
      {3, "Practice: Your Misses", {"practice misses"}, 3, 1},
      {3, "Back", {}, 1, 1},
      {4, "Arcade", {"session 0"}, 4, 1},
      {4, "PC Mode", {"openPcMode"}, 4, 1},
      {4, "Chapter Select", {}, 4, Frontend::kChapters},
      {4, "Co-op", {"openCoop"}, 4, 1},
      {4, "Back", {}, 0, 1},
      {5, "Chapter 3: the platform", {"pickArena 1", "startSurvival"}, 5, 1},
      {5, "Back", {}, 1, 1},
      {6, "High", {"setHordeSize 3", "startHorde"}, 6, 1},
      {6, "Back", {}, 1, 1},
  };
  for (const auto& c : cases) {
    // The log, the group and the page are set anew for each row, because the click before may have
    // moved to another group or page.
    calls.clear();
    f.mainGroup = c.group;
    f.screenMainMenu();
    click(c.entry);
    EXPECT_EQ(calls, c.calls) << c.entry;
    EXPECT_EQ(f.mainGroup, c.groupAfter) << c.entry;
    EXPECT_EQ(f.pageId, c.pageAfter) << c.entry;
    EXPECT_FALSE(f.walking) << c.entry;
  }
}

// Here the help keeps its usual text, unlike the other greyed entries, whose help gives a reason.
TEST_F(MainMenu, HighScoresWithoutTheirPageAreGreyed) {
  f.highScoresOn = false;
  f.mainGroup = 2;
  f.screenMainMenu();
  EXPECT_TRUE(widget("High Scores")->flags & kGreyed);
  EXPECT_FALSE(widget("High Scores")->onActivate);
  EXPECT_EQ(widget("High Scores")->help, "The top 10 tables");
}

// Leaves out setAll on purpose: openBossMode and openPcMode stay empty, so the two ByAction flags
// alone light the entries. Their clicks then go through sessionAction, with code 2 for Boss Mode
// and 1 for PC Mode.
TEST_F(MainMenu, TheFallbacksAskTheProgramForASessionAction) {
  f.sessionAction = [this](int code) { calls.push_back("session " + std::to_string(code)); };
  f.bossModeByAction = true;
  f.pcModeByAction = true;
  f.canAskPlayers = [] { return false; };
  f.mainGroup = 1;
  f.screenMainMenu();
  EXPECT_EQ(widget("Boss Mode")->help, "Fight the bosses one by one");
  click("Boss Mode");
  f.mainGroup = 4;
  f.screenMainMenu();
  EXPECT_EQ(widget("PC Mode")->help, "The PC version's own mode");
  click("PC Mode");
  EXPECT_EQ(calls, (std::vector<std::string>{"session 2", "session 1"}));
}

// Group 3 exists to offer practice beside the game. Without startPractice the entry skips that
// group and asks for the game at once, so the menu stays in group 1.
TEST_F(MainMenu, TheTypingEntryStartsAGameWithoutPractice) {
  setAll();
  f.startPractice = nullptr;
  f.mainGroup = 1;
  f.screenMainMenu();
  click("Keyfright 0");
  EXPECT_EQ(calls, (std::vector<std::string>{"requestAction48"}));
  EXPECT_EQ(f.mainGroup, 1);
}

// Entries look their callback up at the click instead of keeping a copy from the build. One
// removed meanwhile must make the click do nothing, as calling an empty function would throw, and
// one replaced meanwhile must run in its new form.
TEST_F(MainMenu, ACallbackSetAfterTheBuildCountsAtTheClick) {
  setAll();
  f.mainGroup = 3;
  f.screenMainMenu();
  f.startPractice = nullptr;
  click("Practice: Word Packs");  // nothing to call any more
  EXPECT_TRUE(calls.empty());
  f.mainGroup = 2;
  f.screenMainMenu();
  f.openGallery = [this] { calls.push_back("new gallery"); };
  click("Gallery");
  EXPECT_EQ(calls, (std::vector<std::string>{"new gallery"}));
}

// Once canAskPlayers says yes, a click on Arcade opens the players page and the session waits for
// playersYes. The title names the Whizzo level unless its text is "Off".
TEST_F(MainMenu, TheArcadeQuestionNamesTheWhizzoLevel) {
  setAll();
  f.canAskPlayers = [] { return true; };
  f.getSeats = [](int& n, int*) { n = 1; };
  f.setSeats = [](int, const int*) {};
  for (const auto& [level, title] :
       {std::pair{"Nightmare", "Arcade - Whizzo Mode Nightmare"}, std::pair{"Off", "Arcade"}}) {
    // The init capture makes a string of its own for the callback, which stays in f after this
    // turn of the loop has ended.
    f.whizzoText = [level = std::string(level)] { return level; };
    f.mainGroup = 4;
    f.screenMainMenu();
    click("Arcade");
    EXPECT_EQ(f.pageId, Frontend::kPlayers);
    EXPECT_EQ(f.playersTitle, title);
    // Nothing may start while the question is still open.
    EXPECT_TRUE(calls.empty());
    f.playersYes();
    EXPECT_EQ(calls, (std::vector<std::string>{"session 0"}));
    calls.clear();
  }
  // Back from the question shows the group it came from.
  f.playersNo();
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  EXPECT_EQ(f.mainGroup, 4);
}

// Without pickArena and setHordeSize the menu can reach a choice only by stepping until the text
// callback shows the wanted title. These texts never match, so the limits show: 16 steps for the
// arena, 4 for the horde size. The question still opens afterwards, and its title names the
// clicked entry, not the text that the stepping ended on.
TEST_F(MainMenu, PickingByStepsGivesUpAfterSixteenSteps) {
  setAll();
  f.pickArena = nullptr;
  f.setHordeSize = nullptr;
  f.arenaText = [] { return std::string("nowhere"); };
  f.hordeSizeText = [] { return std::string("nothing"); };
  f.canAskPlayers = [] { return true; };
  f.getSeats = [](int& n, int*) { n = 1; };
  f.setSeats = [](int, const int*) {};
  const struct {
    int group;
    std::string entry, step, title;
    long steps;
  } cases[] = {
      {5, "Chapter 1: the courtyard", "arenaStep", "Survival - Chapter 1: the courtyard", 16},
      {6, "Low", "hordeSizeStep", "Horde - Low", 4},
  };
  for (const auto& c : cases) {
    calls.clear();
    f.mainGroup = c.group;
    f.screenMainMenu();
    click(c.entry);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), c.step), c.steps) << c.entry;
    EXPECT_EQ(f.pageId, Frontend::kPlayers) << c.entry;
    EXPECT_EQ(f.playersTitle, c.title);
  }
  // A title that comes up stops the stepping.
  int step = 0;
  // Steps 0 and 1 show "x" and step 2 shows the title, so exactly two steps are made, well below
  // the limit. Both callbacks refer to the local step and must not be called once the test has
  // returned.
  f.arenaText = [&step] { return std::string(step >= 2 ? "Chapter 4: the Magician's roof" : "x"); };
  f.arenaStep = [&step] { ++step; };
  f.mainGroup = 5;
  f.screenMainMenu();
  click("Chapter 4: the Magician's roof");
  EXPECT_EQ(step, 2);
}

// Runs with nothing wired, since the top level does not depend on the callbacks.
TEST_F(MainMenu, TheTopLevelAndItsCodeEntries) {
  f.screenMainMenu();
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  EXPECT_EQ(f.root->id, 211);
  const std::vector<std::string> top = {"Story Mode", "More Modes", "Extras", "Options", "Quit"};
  for (std::size_t i = 0; i < top.size(); ++i) {
    const Widget* w = widget(top[i]);
    ASSERT_NE(w, nullptr) << top[i];
    // Rows are 32 apart from the list's top at canvas y 208, which puts Quit, the fifth, at 208 +
    // 4 * 32 = 336.
    EXPECT_EQ(w->y, 32 * int(i)) << top[i];
    EXPECT_FALSE(w->help.empty()) << top[i];
    // Kind 1 marks the widget that serves as the page's Back; at the top level that is Quit.
    EXPECT_EQ(w->kind, top[i] == "Quit" ? 1 : 0) << top[i];
  }
  EXPECT_EQ(canvasY("Story Mode"), 208);
  EXPECT_EQ(canvasY("Quit"), 336);
  EXPECT_EQ(widget("Cheat"), nullptr);

  f.creatureTestShown = true;  // alone it shows nothing
  f.screenMainMenu();
  EXPECT_EQ(widget("Creature Test"), nullptr);

  f.cheatShown = true;
  f.openPcModePage = [this] { calls.push_back("openPcModePage"); };
  f.screenMainMenu();
  // The code entries hang below Quit, whose y in the list is 4 * 32 = 128: 35, 60 and 85 further
  // down, so 25 apart. The middle one is checked on the canvas, the other two in list units.
  EXPECT_EQ(canvasY("Edit Char Stats"), 336 + 60);
  EXPECT_EQ(widget("Cheat")->y, 128 + 35);
  EXPECT_EQ(widget("Creature Test")->y, 128 + 85);
  // With the code entries on the page the ordinary entries lose their help text.
  for (const std::string& entry : top) EXPECT_EQ(widget(entry)->help, "") << entry;
  click("Edit Char Stats");
  EXPECT_EQ(calls, (std::vector<std::string>{"openPcModePage"}));

  // Only group 0 itself shows the code entries.
  f.mainGroup = 7;
  f.screenMainMenu();
  EXPECT_EQ(widget("Cheat"), nullptr);
  EXPECT_FALSE(widget("Quit")->help.empty());
}

// Escape leads where the group's Back entry leads: groups 3, 5 and 6 were opened from More Modes
// and return to group 1, groups 1, 2 and 4 to the top.
TEST_F(MainMenu, EscapeAsksToQuitAtTheTopAndGoesBackInAGroup) {
  const struct {
    int group, groupAfter, pageAfter;
  } cases[] = {
      {0, 0, Frontend::kQuit}, {1, 0, 1}, {2, 0, 1}, {3, 1, 1}, {4, 0, 1}, {5, 1, 1}, {6, 1, 1}};
  for (const auto& c : cases) {
    f.mainGroup = c.group;
    f.screenMainMenu();
    f.escapeKey();
    EXPECT_EQ(f.mainGroup, c.groupAfter) << c.group;
    EXPECT_EQ(f.pageId, c.pageAfter) << c.group;
  }
}

// Listing the entries has a side effect: while cheatShown is set, mainMenuItems forces cheatStage
// into 0 to 3, so 9 becomes 3 and -2 becomes 0. Without the codes it leaves even a 9 alone.
TEST_F(MainMenu, TheCheatStageIsClampedWhenTheCodesShow) {
  f.cheatShown = true;
  for (const auto& [given, kept] : {std::pair{9, 3}, std::pair{-2, 0}, std::pair{2, 2}}) {
    f.cheatStage = given;
    f.mainMenuItems();
    EXPECT_EQ(f.cheatStage, kept) << given;
  }
  f.cheatShown = false;
  f.cheatStage = 9;
  f.mainMenuItems();
  EXPECT_EQ(f.cheatStage, 9);
}

// Five or six entries stand 32 apart from y 208; the seven of group 1 move up to 200 and close to
// 28, which puts Back at 200 + 6 * 28 = 368.
TEST_F(MainMenu, TheRowStepFollowsTheNumberOfEntries) {
  setAll();
  const struct { int group, listY, step; } cases[] = {{0, 208, 32}, {1, 200, 28}, {4, 208, 32}};
  for (const auto& c : cases) {
    f.mainGroup = c.group;
    f.screenMainMenu();
    const std::vector<Frontend::MainItem> entries = f.mainMenuItems();
    const Widget* first = widget(entries.front().name());
    // Taking the last entry's offset in the list, (entries - 1) * step from the first, off its
    // canvas position leaves the canvas y of the list itself.
    EXPECT_EQ(canvasY(entries.back().name()) - first->y - (int(entries.size()) - 1) * c.step,
              c.listY)
        << c.group;
    EXPECT_EQ(widget(entries[1].name())->y - first->y, c.step) << c.group;
    EXPECT_EQ(widget(entries.back().name())->kind, 1) << c.group;
  }
}

// Narrows the small font's glyphs to 2 units, so that the tags fit.
void narrowSmallFont(Frontend& f) {
  // 159 glyphs are the 95 of bytes 32 to 126 and the 64 of 191 to 254. Each becomes an opaque
  // white block 2 wide and 12 high. Call it before screenMainMenu, which measures the tags as it
  // builds the page.
  for (int g = 0; g < 159; ++g)
    f.menuSprites.addImage(t::MenuFont::kFirst[kSmallVariant] + g, 2, 12,
                           std::vector<std::uint8_t>(2 * 12 * 4, 255));
}

// The pointers are borrowed from f.widgets, so use them before the page is built again.
std::vector<const Widget*> tagsOf(const Frontend& f) {
  std::vector<const Widget*> tags;
  for (const auto& w : f.widgets)
    if (w->text == kTag) tags.push_back(w.get());
  return tags;
}

TEST_F(MainMenu, ATagStandsBesideItsEntryWhenItFits) {
  setAll();
  f.mainGroup = 1;
  // The test font's small glyphs make the tag too wide beside both entries.
  ASSERT_GT(widthIn("Horde", kMenuVariant) / 2 + widthIn(kTag, kSmallVariant) + 328, 636);
  f.screenMainMenu();
  EXPECT_TRUE(tagsOf(f).empty());

  narrowSmallFont(f);
  f.screenMainMenu();
  const std::vector<const Widget*> tags = tagsOf(f);
  ASSERT_EQ(tags.size(), 2u);
  const Widget* horde = widget("Horde");
  // The order of the two tags is left open, so the one for Horde is picked by its y, 8 below the
  // top of its entry.
  const Widget* hordeTag = tags[0]->y == horde->y + 8 ? tags[0] : tags[1];
  ASSERT_EQ(hordeTag->y, horde->y + 8);
  // The tag has 27 letters and signs of 2 + 1 units and 4 spaces of 8, so 113. It starts at 19 +
  // 328 = 347 and ends at 460, well inside 636.
  const int tagW = 27 * 3 + 4 * 8;
  EXPECT_EQ(hordeTag->x, widthIn("Horde", kMenuVariant) / 2 + 328);
  EXPECT_EQ(hordeTag->w, tagW);
  EXPECT_EQ(hordeTag->h, 12);
  EXPECT_FALSE(hordeTag->onActivate);
  EXPECT_NE(std::find(f.recorded.begin(), f.recorded.end(), kTag), f.recorded.end());
}

struct MainMenuLanguage : t::LanguageTest {
  Frontend f;
  t::MenuFont font{f};
};

// Mirrors the left-to-right place around the canvas middle, 320: the tag ends 8 units before the
// entry's left edge, at 312 - 19 = 293, and so starts at 180. Only hordeSizeText is set, which is
// enough to list Horde and leaves a single tag.
TEST_F(MainMenuLanguage, ARightToLeftTagStandsLeftOfItsEntry) {
  use("xq", "lang.rtl = 1\n");
  narrowSmallFont(f);
  f.hordeSizeText = [] { return std::string("Normal"); };
  f.mainGroup = 1;
  f.screenMainMenu();
  const std::vector<const Widget*> tags = tagsOf(f);
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0]->x, 312 - widthIn("Horde", kMenuVariant) / 2 - (27 * 3 + 4 * 8));
}

// A label of 0 or more is looked up among the built-in texts, and one past their end gives an
// empty name; -1 means that the item brings its own text. The name stays English under a
// translation, so it can identify an entry in any language.
TEST_F(MainMenuLanguage, AnEntrysNameIsItsEnglishText) {
  use("de", "Options = Optionen\nQuit = Beenden\n");
  Frontend::MainItem item;
  item.label = 6;
  EXPECT_EQ(item.name(), "Options");
  item.label = 100;
  EXPECT_EQ(item.name(), "");
  item.label = -1;
  item.text = "Extras";
  EXPECT_EQ(item.name(), "Extras");
}

TEST_F(MainMenu, TheVersionTagSitsAtTheBottomLeft) {
  f.screenMainMenu();
  const Widget* tag = widget("v1.4.1");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->x, 6);
  EXPECT_EQ(tag->y, 466);
  EXPECT_EQ(tag->w, 200);
  EXPECT_EQ(tag->h, 12);
  EXPECT_TRUE(tag->preTranslated);
  EXPECT_TRUE(tag->flags & 0x800000);
  EXPECT_NE(std::find(f.recorded.begin(), f.recorded.end(), "v1.4.1"), f.recorded.end());

  // Drawn in the small font from x 6, y 466, the canvas untouched around it.
  std::vector<std::uint8_t> picture(640 * 480 * 4, 0);
  // The page is drawn by hand: the canvas is set, the stack reset and walking raised before
  // drawWalk. The canvas is taken back afterwards because picture is local and f outlives it.
  f.canvas = &picture;
  f.stackReset();
  f.walking = true;
  f.drawWalk(f.root);
  f.canvas = nullptr;
  // Adds red, green and blue and ignores alpha, so a pixel counts as drawn only if it has colour.
  // The darker first column of a test glyph still counts.
  const auto lit = [&picture](int x, int y) {
    const std::size_t i = (std::size_t(y) * 640 + std::size_t(x)) * 4;
    return picture[i] + picture[i + 1] + picture[i + 2] > 0;
  };
  // The text is 69 wide with its last gap, so the final glyph covers x 62 to 73 and x 75 is the
  // first column past the text. The right end is probed in the bottom row, away from the
  // transparent texel at a glyph's top right.
  const int width = widthIn("v1.4.1", kSmallVariant);
  EXPECT_TRUE(lit(6, 466 + 5));
  EXPECT_TRUE(lit(6 + width - 3, 466 + 11));
  EXPECT_FALSE(lit(5, 466 + 5));
  EXPECT_FALSE(lit(6 + width, 466 + 5));
  EXPECT_FALSE(lit(6, 466 + 12));
  EXPECT_FALSE(lit(6, 465));
}

}  // namespace
}  // namespace vesk::game
