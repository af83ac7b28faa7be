// The remake look's main menu, quit and players pages: where their strips
// stand, what Back and Escape do, where the focus goes when a page opens,
// and that the focus comes back to a submenu's entry when the submenu is
// left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/main_pages.h"
#include "tests/game/frontend/menu_font.h"

namespace vesk::game {
namespace {

// Drives a real Frontend in the remake style, with a test font and no window, and reads the result
// from its widget tree. A test sets hooks and pointer state, builds a page with a screen call or a
// press, then checks the widgets, the panel numbers and what lies under the pointer. The focus is
// the pointer position itself, so pointerX and pointerY decide what focused() reports and what
// activate() runs. The hooks record into cues and actions. Page builds replace the whole widget
// tree, so a Widget pointer must be looked up again after anything that rebuilds.
struct RemakeMainPages : ::testing::Test {
  Frontend f;
  // Declared after f because its initializer takes f, and members are built in declaration order.
  test::MenuFont font{f};
  std::vector<int> cues;
  std::vector<int> actions;

  RemakeMainPages() {
    f.style = 1;
    // Pages are centred on half this width, which is where the 427 in the expected positions comes
    // from.
    f.remakeWidth = 854;
    f.menuSound = [this](int cue) { cues.push_back(cue); };
    f.sessionAction = [this](int code) { actions.push_back(code); };
  }

  // The root's children in the order they were added.
  std::vector<Widget*> children() const {
    std::vector<Widget*> out;
    // New widgets go in front of the root's other children, so the list runs newest first.
    // Inserting each at the front of the vector turns it round, and tests can then index strips
    // from the top of the page down. Without a root the result is empty.
    for (Widget* w = f.root ? f.root->firstChild : nullptr; w; w = w->next)
      out.insert(out.begin(), w);
    return out;
  }
  // Picks strips by their draw method, which leaves out labels and the legend's prompts even when
  // they carry the same text.
  std::vector<Widget*> strips() const {
    std::vector<Widget*> out;
    for (Widget* w : children())
      if (w->draw == &Frontend::drawRStrip) out.push_back(w);
    return out;
  }
  // Exact match on the text, and the earliest added widget wins. On the players page that makes
  // "Back" the strip, not the legend's prompt of the same name.
  Widget* find(const std::string& text) const {
    for (Widget* w : children())
      if (w->text == text) return w;
    return nullptr;
  }
  // The focusable entry under the hand, as the focus navigation sees it.
  std::string focused() { return f.focusText(); }
  // Activates an entry as a click or Enter does.
  void press(const std::string& text) {
    Widget* w = find(text);
    // A failed ASSERT returns from press alone. The calling test runs on, so later checks in it
    // may fail as well.
    ASSERT_NE(w, nullptr) << text;
    ASSERT_TRUE(w->onActivate) << text;
    // Runs a copy, because the action may build another page and destroy the widget that owns the
    // function while it is still running.
    const std::function<void(Widget&)> act = w->onActivate;
    act(*w);
  }
  // Lets the players question be asked: one player, seat 2 a person.
  void offerPlayers() {
    f.canAskPlayers = [] { return true; };
    // Tests that need to see the seats handed over must replace setSeats after calling
    // offerPlayers, since this sets it to a hook that does nothing.
    f.getSeats = [](int& n, int seats[4]) {
      n = 1;
      for (int i = 0; i < 4; ++i) seats[i] = 0;
    };
    f.setSeats = [](int, const int*) {};
  }
};

// The total is 32 units an entry, capped at 252, and no entries count as one. The step is the
// total divided by the entries, rounded down: 8 entries give 252 / 8 = 31, 20 give 12.
TEST_F(RemakeMainPages, TheColumnGrowsToItsCapThenTightens) {
  const struct {
    int entries, total, step, rowH;
  } cases[] = {
      {0, 32, 32, 26},  {1, 32, 32, 26},   {5, 160, 32, 26},
      {7, 224, 32, 26}, {8, 252, 31, 26},  {9, 252, 28, 24},
      {12, 252, 21, 17}, {20, 252, 12, 8},
  };
  for (const auto& c : cases) {
    const MainMenuLayout l = mainMenuLayout(c.entries);
    EXPECT_EQ(l.total, c.total) << c.entries;
    EXPECT_EQ(l.step, c.step) << c.entries;
    EXPECT_EQ(l.rowH, c.rowH) << c.entries;
  }
}

TEST_F(RemakeMainPages, TheTopLevelIsAColumnOfStripsOnTheTitlePanel) {
  f.screenMainMenu();
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  EXPECT_EQ(f.pageLook, 2);
  EXPECT_EQ(f.pageName, "main0");
  EXPECT_EQ(f.root->row, 0) << "the title panel";
  EXPECT_TRUE(f.remakeRebuild);
  const std::vector<Widget*> s = strips();
  ASSERT_EQ(s.size(), 5u);
  const std::vector<std::string> names = {"Story Mode", "More Modes", "Extras", Frontend::label(6),
                                          Frontend::label(7)};
  for (std::size_t i = 0; i < s.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s[i]->text, names[i]);
    // Half of 854 less half of the 212 wide column: 321.
    EXPECT_EQ(s[i]->x, 427 - 106);
    EXPECT_EQ(s[i]->w, 212) << "short names keep the narrowest column";
    EXPECT_EQ(s[i]->y, 180 + 32 * static_cast<int>(i));
    EXPECT_EQ(s[i]->h, 26);
    EXPECT_EQ(s[i]->drawKey, 101 + 7 * static_cast<int>(i));
    EXPECT_EQ(s[i]->row, 0);
    EXPECT_TRUE(s[i]->focusable);
    EXPECT_FALSE(s[i]->help.empty());
    EXPECT_EQ(s[i]->kind, i == 4 ? 1 : 0) << "the last entry is Back";
  }
  // The panel is 290 wide around the centre, 427 - 145 = 282. It starts 30 units above the first
  // strip, and its height is the column's total plus 52, here 5 x 32 + 52 = 212.
  EXPECT_EQ(f.panelRect[0], 282);
  EXPECT_EQ(f.panelRect[1], 150);
  EXPECT_EQ(f.panelRect[2], 290);
  EXPECT_EQ(f.panelRect[3], 160 + 52);
  EXPECT_EQ(focused(), "Story Mode") << "a fresh page focuses its first entry";

  // The same menu built again is not a new page: the focus stays put.
  f.pointerX = s[2]->x + 3;
  f.pointerY = s[2]->y + 3;
  // The rebuild frees the widgets in s, so the check after it uses plain numbers instead of s[2].
  f.remakeRebuild();
  EXPECT_FALSE(f.pageChanged);
  EXPECT_EQ(f.pointerX, 427 - 106 + 3);
}

TEST_F(RemakeMainPages, TheUnlockedEntriesMakeANewPageBelowTheBackEntry) {
  f.screenMainMenu();
  // These two flags add three strips after Back and a "d" to the page name. The changed name is
  // what makes this a new page, so the focus is chosen afresh. Eight strips also pass the cap,
  // which tightens the step to 31.
  f.cheatShown = true;
  f.creatureTestShown = true;
  f.pointerX = f.pointerY = 5;  // over no entry
  f.screenMainMenu();
  EXPECT_EQ(f.pageName, "main0d");
  EXPECT_TRUE(f.pageChanged);
  EXPECT_EQ(focused(), "Story Mode");
  const std::vector<Widget*> s = strips();
  ASSERT_EQ(s.size(), 8u);
  EXPECT_EQ(s[1]->y - s[0]->y, 31);
  EXPECT_EQ(s[0]->h, 26);
  for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i]->kind, i == 4 ? 1 : 0) << s[i]->text;

  // Escape takes the Back entry, the one before the unlocked entries.
  f.escapeKey();
  EXPECT_EQ(f.pageId, Frontend::kQuit);
}

TEST_F(RemakeMainPages, SubmenuHeadingsAndIdleEntriesTakeNoFocus) {
  // Selects the submenu that the next build shows. The group also enters the page name and shifts
  // the drawing seeds: 53 x 1 + 101 for the heading, then 7 more for each strip.
  f.mainGroup = 1;
  f.hordeSizeText = [] { return std::string("Low"); };
  f.screenMainMenu();
  EXPECT_EQ(f.pageName, "main1");
  const std::vector<Widget*> s = strips();
  ASSERT_EQ(s.size(), 4u);  // the heading, Horde, Boss Mode, Back
  EXPECT_EQ(s[0]->text, "More Modes");
  EXPECT_EQ(s[0]->row, 2);
  EXPECT_FALSE(s[0]->focusable);
  EXPECT_FALSE(s[0]->onActivate);
  EXPECT_EQ(s[1]->text, "Horde");
  EXPECT_EQ(s[1]->value, "Experimental / Proof of Concept") << "the second line";
  EXPECT_EQ(s[2]->text, Frontend::label(66));
  EXPECT_EQ(s[2]->row, 1) << "Boss Mode without a way to start it";
  EXPECT_FALSE(s[2]->focusable);
  EXPECT_EQ(s[3]->kind, 1);
  EXPECT_EQ(s[0]->drawKey, 53 + 101);
  EXPECT_EQ(s[3]->drawKey, 53 + 101 + 21);
  EXPECT_EQ(focused(), "Horde") << "the first entry that does something";

  // An idle entry does nothing when pressed by the pointer.
  f.pointerX = s[2]->x + 5;
  f.pointerY = s[2]->y + 5;
  EXPECT_EQ(focused(), "");
}

TEST_F(RemakeMainPages, TheColumnWidensForLongNamesUpToItsCap) {
  f.mainGroup = 1;
  // The name's width at the strips' size plus 34: under 212, between, over
  // 266.
  const struct {
    std::string level;
    int column;  // 0: the name's own width
  } cases[] = {{"Off", 212}, {std::string(30, 'W'), 0}, {std::string(60, 'W'), 266}};
  for (const auto& c : cases) {
    f.whizzoText = [&c] { return c.level; };
    f.screenMainMenu();
    const std::string name = std::string("Whizzo Mode: ").append(c.level);
    const Widget* w = find(name);
    ASSERT_NE(w, nullptr) << name;
    // The text width is rounded up before the 34 units are added, so the strip is never narrower
    // than its name needs. The sum is then held between 212 and 266.
    const int wide = static_cast<int>(std::ceil(f.rTextWidth(name, 15))) + 34;
    const int expected = c.column ? c.column : wide;
    if (c.column == 212) {
      EXPECT_LT(wide, 212);
    } else if (c.column == 0) {
      EXPECT_TRUE(wide > 212 && wide < 266) << wide;
    } else {
      EXPECT_GT(wide, 266);
    }
    EXPECT_EQ(w->w, expected) << name;
    EXPECT_EQ(w->x, 427 - expected / 2);
    // The longest name sets the width for all strips, so the short ones must have grown with it.
    for (const Widget* s : strips()) EXPECT_EQ(s->w, expected) << "one column";
  }
}

TEST_F(RemakeMainPages, LeavingASubmenuFocusesTheEntryThatOpenedIt) {
  // Gives Boss Mode an action. The horde hook stays unset here, so Boss Mode is the first entry
  // that can take the focus.
  f.openBossMode = [] {};
  f.screenMainMenu();
  press("More Modes");
  EXPECT_EQ(f.pageName, "main1");
  // The request to restore a focus and the name to look for serve one page build. Left set, they
  // would misplace the focus on a later page.
  EXPECT_FALSE(f.restoreFocus);
  EXPECT_TRUE(f.focusName.empty());
  EXPECT_EQ(focused(), Frontend::label(66)) << "the first entry of the submenu that does something";

  f.escapeKey();  // Back
  EXPECT_EQ(f.pageName, "main0");
  EXPECT_EQ(focused(), "More Modes");

  // Deeper: Extras, then its Back.
  press("Extras");
  press("Back");
  EXPECT_EQ(focused(), "Extras");
}

// The menus come back after a game that the main menu itself started (the
// attract): the keys' focus is on the first entry again, so Enter acts.
TEST_F(RemakeMainPages, ANewVisitOfTheMenusFocusesTheFirstEntry) {
  f.screenMainMenu();
  press("Extras");
  f.escapeKey();
  ASSERT_EQ(focused(), "Extras");
  // Starting the menus anew drops the remembered submenu entry. Without that, the focus would land
  // on Extras again.
  f.start();
  EXPECT_EQ(f.pageName, "main0");
  EXPECT_EQ(focused(), "Story Mode");
}

TEST_F(RemakeMainPages, WithTheMouseInUseTheHandStaysWhereItIs) {
  f.screenMainMenu();
  // In pointer mode the mouse owns the position, so page changes must not move it, neither to a
  // first entry nor to a remembered one.
  f.pointerMode = true;
  const Widget* more = find("More Modes");
  f.pointerX = more->x + 7;
  f.pointerY = more->y + 9;
  const int x = f.pointerX, y = f.pointerY;
  press("More Modes");
  EXPECT_EQ(f.pageName, "main1");
  EXPECT_EQ(f.pointerX, x);
  EXPECT_EQ(f.pointerY, y);
  f.escapeKey();
  EXPECT_EQ(f.pointerX, x);
  EXPECT_EQ(f.pointerY, y);
}

TEST_F(RemakeMainPages, TheQuitQuestionOpensOnNo) {
  f.screenMainMenu();
  press(Frontend::label(7));
  EXPECT_EQ(f.pageId, Frontend::kQuit);
  EXPECT_EQ(f.pageName, "quit");
  EXPECT_EQ(f.pageLook, 2);
  EXPECT_EQ(f.root->row, 2) << "no banner blood";
  EXPECT_EQ(focused(), Frontend::label(10));
  // Exactly one cue: opening the page may not sound more than the single move.
  EXPECT_EQ(cues, std::vector<int>{28}) << "the step from Yes to No sounds";
  // The same 290 wide panel as the main menu's. The hint line lies 14 units below its bottom edge:
  // 170 + 170 + 14 = 354.
  EXPECT_EQ(f.panelRect[0], 282);
  EXPECT_EQ(f.panelRect[1], 170);
  EXPECT_EQ(f.panelRect[2], 290);
  EXPECT_EQ(f.panelRect[3], 170);
  EXPECT_EQ(f.hintY, 354);

  const Widget* question = find(Frontend::label(8));
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->x, 282);
  EXPECT_EQ(question->y, 196);
  EXPECT_EQ(question->row, 0xFFF2E6);
  EXPECT_FALSE(question->focusable);
  const Widget* yes = find(Frontend::label(9));
  const Widget* no = find(Frontend::label(10));
  ASSERT_TRUE(yes && no);
  // The buttons are 160 wide and centred: 427 - 80 = 347.
  EXPECT_EQ(yes->x, 347);
  EXPECT_EQ(yes->y, 242);
  EXPECT_EQ(yes->kind, 2);
  EXPECT_EQ(yes->help, "Leave the game");
  EXPECT_EQ(no->y, 276);
  EXPECT_EQ(no->kind, 1);
  EXPECT_EQ(no->w, 160);
  EXPECT_EQ(no->h, 26);

  press(Frontend::label(9));
  // The hook here just records the code, so the quit page is still open and Escape can be tried on
  // it next.
  EXPECT_EQ(actions, std::vector<int>{5});

  f.escapeKey();
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(RemakeMainPages, TheQuitQuestionOpenedWithTheHandOnNoStaysOnNo) {
  f.pointerX = 854 / 2;
  // No starts at 276 and is 26 high, so its centre is 276 + 13 = 289.
  f.pointerY = 289;  // No's centre
  f.screenQuit();
  EXPECT_EQ(focused(), Frontend::label(10));
  EXPECT_EQ(f.pointerX, 427);
  EXPECT_EQ(f.pointerY, 289);
  EXPECT_TRUE(cues.empty()) << "the hand did not move";
  f.activate();  // Enter: what lies under the hand
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  EXPECT_TRUE(actions.empty()) << "never the leave of the game";

  // Elsewhere on the page the hand goes to No's centre, with the move sound.
  for (const int y : {255, 320}) {  // on Yes, below No
    // Going through the main menu makes the next quit page a new one. Calling screenQuit twice in
    // a row would count as a rebuild, which keeps the focus and moves nothing.
    f.screenMainMenu();
    cues.clear();
    // 487 is inside the buttons' span of 347 to 507, so the height alone decides what is under the
    // hand.
    f.pointerX = 854 / 2 + 60;
    f.pointerY = y;
    f.screenQuit();
    EXPECT_EQ(focused(), Frontend::label(10)) << y;
    EXPECT_EQ((std::vector<int>{f.pointerX, f.pointerY}), (std::vector<int>{427, 289})) << y;
    EXPECT_EQ(cues, std::vector<int>{28}) << y;
  }
}

TEST_F(RemakeMainPages, TheQuitQuestionLeavesTheMousesHandAndARebuildKeepsTheFocus) {
  f.pointerMode = true;
  f.pointerX = 100;
  f.pointerY = 100;
  f.screenQuit();
  EXPECT_EQ((std::vector<int>{f.pointerX, f.pointerY}), (std::vector<int>{100, 100}));
  // Mouse mode is turned off so that the hand staying on Yes is due to the rebuild and not to the
  // mouse holding it.
  f.pointerMode = false;
  const Widget* yes = find(Frontend::label(9));
  // Saved as numbers because the rebuild frees the widget behind yes.
  const std::vector<int> onYes = {yes->x + 3, yes->y + 3};
  f.pointerX = onYes[0];
  f.pointerY = onYes[1];
  f.remakeRebuild();  // the same page built again keeps its focus
  EXPECT_EQ(focused(), Frontend::label(9));
  EXPECT_EQ((std::vector<int>{f.pointerX, f.pointerY}), onYes);
  EXPECT_TRUE(cues.empty());
}

TEST_F(RemakeMainPages, QuitWithoutASessionHookStaysPut) {
  // With no hook Yes has nothing to run and must leave the page as it is, while No still works
  // because it needs no hook.
  f.sessionAction = nullptr;
  f.screenQuit();
  press(Frontend::label(9));
  EXPECT_EQ(f.pageId, Frontend::kQuit);
  press(Frontend::label(10));
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(RemakeMainPages, ThePlayersPageGrowsWithThePlayerCount) {
  offerPlayers();
  f.askPlayers("Arcade", [] {}, nullptr);
  EXPECT_EQ(f.pageName, "players");
  EXPECT_EQ(f.root->row, 3);
  EXPECT_TRUE(f.gridNav);
  EXPECT_TRUE(f.quietBackdrop);
  const struct {
    int players;
    int start;      // Start's and Back's top
    int panelH;
    int hintY;
    bool warning;   // the experimental label
  } cases[] = {{1, 248, 200, 318, false}, {2, 282, 234, 352, false}, {4, 350, 302, 420, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.players);
    // The press rebuilds the page for the new count, so the widgets are looked up after it in each
    // round.
    press(std::to_string(c.players));
    EXPECT_EQ(f.players, c.players);
    const Widget* start = find("Start");
    const Widget* back = find("Back");
    ASSERT_TRUE(start && back);
    EXPECT_EQ(start->y, c.start);
    EXPECT_EQ(back->y, c.start);
    EXPECT_EQ(start->x, 427 - 158);
    EXPECT_EQ(back->x, 427 + 8);
    EXPECT_EQ(start->kind, 2);
    EXPECT_EQ(f.defaultWidget, start);
    EXPECT_EQ(f.panelRect[0], 227);
    EXPECT_EQ(f.panelRect[1], 104);
    EXPECT_EQ(f.panelRect[3], c.panelH);
    EXPECT_EQ(f.hintY, c.hintY);
    EXPECT_EQ(find("Experimental: the 4 players mode") != nullptr, c.warning);
    int seats = 0;
    // Seat rows are told from the other strips by their width of 260. They come in the order
    // added, so the running count gives both the row's height and its seat. The first seat has no
    // row, hence one fewer than the players.
    for (const Widget* w : strips())
      if (w->w == 260) {
        EXPECT_EQ(w->y, 238 + 34 * seats);
        EXPECT_EQ(w->text, f.pickSeatText(seats + 1));
        ++seats;
      }
    EXPECT_EQ(seats, c.players - 1);
    for (int j = 1; j <= 4; ++j) {
      const Widget* tile = find(std::to_string(j));
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->x, 227 + 146 + 62 * (j - 1));
      EXPECT_EQ(tile->row, j == c.players ? 4 : 3);
    }
    EXPECT_EQ(start->help, "Start Arcade with " + std::to_string(c.players) +
                               (c.players == 1 ? " player" : " players"));
  }
}

TEST_F(RemakeMainPages, TheExperimentalLabelTakesTheAccentsHue) {
  // The label already shows at three players, although its text names four.
  f.players = 3;
  f.screenPlayers();
  EXPECT_EQ(unsigned(find("Experimental: the 4 players mode")->row), 0xD03022u);
  // For blue, 192 x 1.0875 + 34 = 242.8, cut to 242 or 0xF2. Rounding to nearest would give 0xF3.
  f.accentColour = 0x2040C0;
  f.screenPlayers();
  // Each channel times 1.0875 plus 34, truncated.
  EXPECT_EQ(unsigned(find("Experimental: the 4 players mode")->row), 0x4467F2u);
}

TEST_F(RemakeMainPages, ThePlayersPageOpensOnStartAndKeepsAHandOnAnEntry) {
  offerPlayers();
  f.askPlayers("Arcade", [] {}, nullptr);
  EXPECT_EQ(focused(), "Start");
  EXPECT_FALSE(f.placeHand) << "the request is used up";

  // A hand on a tile stays there through the page's own rebuild.
  const Widget* two = find("2");
  f.pointerX = two->x + 2;
  f.pointerY = two->y + 2;
  // The page name is unchanged and the hand is on an entry, so the default of Start does not
  // apply.
  f.screenPlayers();
  EXPECT_EQ(focused(), "2");
  // A hand on nothing goes to Start, unless the mouse holds it.
  f.pointerX = f.pointerY = 1;
  f.pointerMode = true;
  f.screenPlayers();
  EXPECT_EQ(f.pointerX, 1);
  f.pointerMode = false;
  f.screenPlayers();
  EXPECT_EQ(focused(), "Start");
}

TEST_F(RemakeMainPages, ThePlayersChoicesStartOrGoBack) {
  offerPlayers();
  int started = 0, seatsGiven = -1, seat2 = -1;
  // Replaces the empty hook from offerPlayers, so it has to come after that call.
  f.setSeats = [&](int n, const int* seats) {
    seatsGiven = n;
    seat2 = seats[1];
  };
  f.screenMainMenu();
  press("Story Mode");
  const Widget* arcade = find(Frontend::label(1));
  ASSERT_NE(arcade, nullptr);
  // Opening the question moves the hand to Start. The position from before is kept here to check
  // that Back restores it.
  const int handX = f.pointerX, handY = f.pointerY;
  f.askPlayers("Arcade", [&] { ++started; }, [this] { f.screenMainMenu(); });
  ASSERT_EQ(f.pageId, Frontend::kPlayers);

  press("2");
  // Taken as a copy of the text, since pressing the seat changes what pickSeatText returns for it.
  const std::string human = f.pickSeatText(1);
  press(human);
  EXPECT_NE(f.pickSeatText(1), human) << "the seat switched to the computer";
  ASSERT_NE(find(f.pickSeatText(1)), nullptr);
  press("Start");
  EXPECT_EQ(started, 1);
  EXPECT_EQ(seatsGiven, 2);
  // A person's seat is 0, as getSeats reports it, so any positive value shows that the switch to
  // the computer reached the hook.
  EXPECT_GT(seat2, 0);

  // Escape is the page's Back: to where the question was asked, the hand
  // where it was.
  f.escapeKey();
  EXPECT_EQ(f.pageName, "main4");
  EXPECT_EQ(f.pointerX, handX);
  EXPECT_EQ(f.pointerY, handY);

  // Without its own Back, the page goes back to the main menu.
  f.playersNo = nullptr;
  f.screenPlayers();
  press("Back");
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(RemakeMainPages, TheLegendsBackIsThePagesBack) {
  // The legend's entry of that text, drawn as a button prompt.
  const auto legend = [this](const std::string& text) {
    for (Widget* w : children())
      if (w->draw == &Frontend::drawRPrompt && w->text == text) return w;
    // The cast gives both returns the type Widget*. A bare nullptr would make the lambda's return
    // type ambiguous and fail to compile.
    return static_cast<Widget*>(nullptr);
  };
  const auto pressLegend = [&](const std::string& text) {
    Widget* w = legend(text);
    ASSERT_NE(w, nullptr) << text;
    ASSERT_TRUE(w->onActivate) << text;
    const std::function<void(Widget&)> act = w->onActivate;
    act(*w);
  };
  f.screenMainMenu();
  pressLegend("Quit");
  EXPECT_EQ(f.pageId, Frontend::kQuit) << "the top level's Back asks to quit";
  pressLegend("Back");
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);

  offerPlayers();
  int backs = 0;
  f.askPlayers("Arcade", [] {}, [&backs] { ++backs; });
  pressLegend("Back");
  // The page's own callback runs once, and it replaces the fallback to the main menu.
  EXPECT_EQ(backs, 1);
}

TEST_F(RemakeMainPages, TheClassicLookKeepsItsOwnPages) {
  f.style = 0;
  // The same three methods serve both looks and choose by style at each call, so changing style
  // before the build is enough.
  for (const auto build : {&Frontend::screenMainMenu, &Frontend::screenQuit, &Frontend::screenPlayers}) {
    (f.*build)();
    EXPECT_EQ(f.pageLook, 1);
    EXPECT_TRUE(strips().empty());
  }
}

}  // namespace
}  // namespace vesk::game
