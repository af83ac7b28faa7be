// The Quit page and the players question: whether the question is asked,
// the seats it opens with, the count buttons and seat switches, Start and
// Back, and where the hand goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/clicks.h"
#include "tests/game/frontend/menu_font.h"

namespace vesk::game {
namespace {

namespace t = vesk::test;

// A front end whose seat callbacks remember what they gave and were given.
struct Seats {
  Frontend f;
  // Takes the front end by reference, so it has to be declared after it: members are built in the
  // order they stand here.
  t::MenuFont font{f};
  std::vector<std::string> calls;
  int givenPlayers = 1;
  std::array<int, 4> givenSeats = {0, 0, 0, 0};
  // The -1 values mean that setSeats has not run, since a stored count or kind would replace them.
  int storedPlayers = -1;
  std::array<int, 4> storedSeats = {-1, -1, -1, -1};

  Seats() {
    // The callbacks capture this, so a Seats must stay where it was built; a copy's front end
    // would still write into the first one.
    f.sessionAction = [this](int code) { calls.push_back("session " + std::to_string(code)); };
    f.canAskPlayers = [] { return true; };
    // Hands out the test's values unchecked, so a case can offer a count of 9 or a kind of -2 and
    // see what the page makes of it.
    f.getSeats = [this](int& n, int seats[4]) {
      n = givenPlayers;
      for (int i = 0; i < 4; ++i) seats[i] = givenSeats[std::size_t(i)];
    };
    f.setSeats = [this](int n, const int seats[4]) {
      storedPlayers = n;
      for (int i = 0; i < 4; ++i) storedSeats[std::size_t(i)] = seats[i];
    };
  }
  void ask(const std::string& title = "Arcade") {
    // Both answers go into the same list as the session codes, so comparing the whole list shows
    // which callback ran, how often and that no other did.
    f.askPlayers(
        title, [this] { calls.push_back("start"); }, [this] { calls.push_back("back"); });
  }
  // Finds the first widget by the text it shows: a widget with UsesId gets its text from label(),
  // another carries its own. Gives null when there is none. The pointer is borrowed from
  // f.widgets, so look it up again after a step that rebuilds the page.
  const Widget* widget(const std::string& shown) const {
    for (const auto& w : f.widgets)
      if (((w->flags & UsesId) ? f.label(w->id) : w->text) == shown) return w.get();
    return nullptr;
  }
  void clickAt(int x, int y) { vesk::test::clickAt(f, x, y); }
  void click(const std::string& shown) {
    int x = 0, y = 0;
    // A failed ASSERT leaves only this helper, before the click; the calling test runs on.
    ASSERT_TRUE(f.widgetCentre(shown, x, y)) << shown;
    clickAt(x, y);
  }
  std::vector<std::string> seatRows() const {
    std::vector<std::string> rows;
    // Starts at seat 1 because player 1 has no row to switch; with one player the list is empty.
    for (int seat = 1; seat < f.players; ++seat) rows.push_back(f.pickSeatText(seat));
    return rows;
  }
};

// Joins the helpers to a gtest fixture, so the tests use f and calls directly; gtest builds a new
// one for each test.
struct Pages : ::testing::Test, Seats {
  unsigned now = 1000;
  // One frame of the menus' input, 30 ms after the last.
  void frame(const FrontendInput& in = {}) {
    now += 30;
    f.update(in, now);
  }
};

TEST_F(Pages, QuitAsksBeforeItLeaves) {
  f.screenQuit();
  EXPECT_EQ(f.pageId, Frontend::kQuit);
  EXPECT_EQ(f.root->id, 211);
  const Widget* question = widget("Are you sure?");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->y, 224);
  EXPECT_FALSE(question->onActivate);
  // The answer that goes ahead has kind 2 and the one that returns has kind 1, as Start and Back
  // do on the players page.
  EXPECT_EQ(widget("Yes")->kind, 2);
  EXPECT_EQ(widget("Yes")->help, "Leave the game");
  EXPECT_EQ(widget("No")->kind, 1);
  EXPECT_TRUE(calls.empty());

  click("Yes");
  EXPECT_EQ(calls, (std::vector<std::string>{"session 5"}));

  f.mainGroup = 2;
  // The callback only records, so the Quit page is still up after Yes and No can be clicked on it.
  click("No");
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  EXPECT_EQ(f.mainGroup, 2);
  EXPECT_EQ(calls.size(), 1u);

  // Without the callback Yes does nothing.
  f.sessionAction = nullptr;
  f.screenQuit();
  click("Yes");
  EXPECT_EQ(f.pageId, Frontend::kQuit);
}

TEST_F(Pages, OnTheQuitPageEscapeAnswersNoAndEnterOnYesQuits) {
  f.mainGroup = 1;
  f.screenQuit();
  FrontendInput escape;
  escape.back = true;
  frame(escape);
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  EXPECT_EQ(f.mainGroup, 1);

  f.screenQuit();
  int x = 0, y = 0;
  ASSERT_TRUE(f.widgetCentre("Yes", x, y));
  FrontendInput enter;
  // The first frame only moves the hand onto Yes; the second adds select at the same place, so the
  // press has a widget under it.
  enter.pointerMoved = true;
  enter.pointerX = x;
  enter.pointerY = y;
  frame(enter);
  enter.select = true;
  frame(enter);
  // The action may come some frames after the press: up to 8 empty frames, 240 ms, are allowed,
  // and the loop ends as soon as something is recorded.
  for (int i = 0; i < 8 && calls.empty(); ++i) frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"session 5"}));
}

TEST_F(Pages, TheQuestionOpensWithTheRememberedSeats) {
  // Seat kinds read 0 Human, 1 Easy, 2 Normal, 3 Hard, 4 Expert. Kinds outside this range are
  // clamped, so {5, 7, -2, 4} becomes {0, 4, 0, 4}; seat 0 is player 1 and stays human.
  const struct {
    int players;
    std::array<int, 4> seats;
    // The count is clamped to 1 to 4, and a computer in seat 1 lifts it to at least 2: a
    // remembered 1 with {0, 3, 0, 0} opens with two. A computer in seat 2 does not lift it, so 2
    // with {0, 0, 2, 0} stays 2.
    int shown;
    std::vector<std::string> rows;
    // Seats beyond the count keep their kind although they have no row, so raising the count later
    // brings them back.
    std::array<int, 4> kinds;
  } cases[] = {
      {1, {0, 3, 0, 0}, 2, {"Player 2: CPU Hard"}, {0, 3, 0, 0}},
      {0, {0, 0, 0, 0}, 1, {}, {0, 0, 0, 0}},
      {-5, {0, 0, 0, 0}, 1, {}, {0, 0, 0, 0}},
      {0, {0, 1, 0, 0}, 2, {"Player 2: CPU Easy"}, {0, 1, 0, 0}},
      {9, {0, 0, 0, 0}, 4, {"Player 2: Human", "Player 3: Human", "Player 4: Human"}, {0, 0, 0, 0}},
      {3, {5, 7, -2, 4}, 3, {"Player 2: CPU Expert", "Player 3: Human"}, {0, 4, 0, 4}},
      {2, {0, 0, 2, 0}, 2, {"Player 2: Human"}, {0, 0, 2, 0}},
  };
  for (const auto& c : cases) {
    givenPlayers = c.players;
    givenSeats = c.seats;
    // The same front end is asked again for each case, so every opening must read the seats
    // afresh.
    ask();
    EXPECT_EQ(f.pageId, Frontend::kPlayers) << c.players;
    EXPECT_EQ(f.players, c.shown) << c.players;
    EXPECT_EQ(seatRows(), c.rows) << c.players;
    EXPECT_EQ((std::array<int, 4>{f.seatKind[0], f.seatKind[1], f.seatKind[2], f.seatKind[3]}),
              c.kinds)
        << c.players;
    for (const std::string& row : c.rows) EXPECT_NE(widget(row), nullptr) << row;
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(Pages, ASeatSwitchesBetweenHumanAndItsLevel) {
  givenPlayers = 4;
  givenSeats = {0, 0, 4, 7};
  ask();
  click("Player 2: Human");  // never a computer: the level starts at Normal
  EXPECT_EQ(f.pickSeatText(1), "Player 2: CPU Normal");
  click("Player 2: CPU Normal");
  EXPECT_EQ(f.pickSeatText(1), "Player 2: Human");
  click("Player 3: CPU Expert");
  // Going to Human must not forget the level, or the next click would give Normal in place of
  // Expert.
  EXPECT_EQ(f.pickSeatText(2), "Player 3: Human");
  click("Player 3: Human");
  EXPECT_EQ(f.pickSeatText(2), "Player 3: CPU Expert");
  click("Player 4: CPU Expert");  // a kind of 7 reads as Expert and returns as Expert
  click("Player 4: Human");
  EXPECT_EQ(f.seatKind[3], 4);
  // Seats other than 1 to 3 are not switched.
  for (int seat : {0, 4, -1}) {
    f.pickSeat(seat);
    EXPECT_EQ(f.seatKind[0], 0);
  }
  EXPECT_EQ(f.pickSeatText(0), "Player 1: Human");
}

TEST_F(Pages, StartStoresTheChoiceAndStarts) {
  givenPlayers = 1;
  givenSeats = {0, 0, 2, 3};
  ask();
  f.seatKind[1] = 3;  // a computer player 2 that one player does not take
  f.players = 1;
  // The two fields were set directly, so the page is built again to match them before Start is
  // clicked.
  f.screenPlayers();
  click("Start");
  EXPECT_EQ(storedPlayers, 1);
  // Seat 1 is stored as 0, not 3: a stored computer there would make the next question open with
  // two players. Seats 2 and 3 keep their levels.
  EXPECT_EQ(storedSeats, (std::array<int, 4>{0, 0, 2, 3}));
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));

  calls.clear();
  ask();
  click("3");
  click("Player 2: Human");
  click("Start");
  EXPECT_EQ(storedPlayers, 3);
  // The page opened from {0, 0, 2, 3} again; seat 1 went from Human to Normal, which is 2, and the
  // 3 of player 4 is stored although three play.
  EXPECT_EQ(storedSeats, (std::array<int, 4>{0, 2, 2, 3}));
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
}

TEST_F(Pages, TheCountButtonsTakeAClickAnywhereInTheirBox) {
  ask();
  const Widget* three = widget("3");
  ASSERT_NE(three, nullptr);
  // The boxes are 48 wide and 32 high from (256, 144), so the third starts at 256 + 2 x 48 = 352.
  EXPECT_EQ(three->x, 256 + 96);
  clickAt(256 + 96 + 1, 144 + 1);  // the box's corner, far from the digit
  EXPECT_EQ(f.players, 3);
  EXPECT_EQ(widget("3")->tint, 0xF8D040u);
  EXPECT_EQ(widget("1")->tint, 0u);
  // The note shows with three players too and is gone again with one.
  EXPECT_NE(widget("Experimental: the 4 players mode"), nullptr);
  EXPECT_EQ(f.pointerX, 256 + 96 + 1);  // a click leaves the hand where it is
  EXPECT_EQ(f.pointerY, 144 + 1);
  clickAt(256 + 47, 144 + 31);  // the far corner of the first box
  EXPECT_EQ(f.players, 1);
  EXPECT_EQ(widget("Experimental: the 4 players mode"), nullptr);
  EXPECT_EQ(widget("1")->help, "1 player");
  EXPECT_EQ(widget("2")->help, "2 players (player 2: a person or the computer)");
  EXPECT_EQ(widget("4")->help, "4 players: the 4 players mode (Experimental)");
}

TEST_F(Pages, StartAndBackMoveDownWithEachPlayer) {
  const struct {
    // Each further player adds a row of 28 pixels, and Back lies 32 below Start: three players
    // give 236 + 2 x 28 = 292 and 324.
    int players, start, back;
  } cases[] = {{1, 236, 268}, {2, 264, 296}, {3, 292, 324}, {4, 320, 352}};
  ask();
  for (const auto& c : cases) {
    f.pickPlayers(c.players, true);
    EXPECT_EQ(widget("Start")->y, c.start) << c.players;
    EXPECT_EQ(widget("Back")->y, c.back) << c.players;
    EXPECT_EQ(widget("Back")->kind, 1);
    EXPECT_EQ(widget("Start")->kind, 2);
    // The hand goes onto Start.
    EXPECT_EQ(f.pointerX, 320);
    EXPECT_EQ(f.pointerY, c.start + 12);
    EXPECT_FALSE(f.placeHand);
  }
  // Counts outside 1 to 4 are clamped, not refused.
  f.pickPlayers(9, false);
  EXPECT_EQ(f.players, 4);
  f.pickPlayers(-1, false);
  EXPECT_EQ(f.players, 1);
}

TEST_F(Pages, TheTextsNameTheGameAndTheCount) {
  ask("Survival - Chapter 1: the courtyard");
  EXPECT_NE(widget("Survival - Chapter 1: the courtyard"), nullptr);
  EXPECT_EQ(widget("Start")->help, "Start Survival - Chapter 1: the courtyard with 1 player");
  EXPECT_EQ(widget("Back")->help, "Back (Escape)");
  // The label is placed by its right edge, which ends 32 pixels before the first count box at 256.
  EXPECT_EQ(widget("Players")->x + widget("Players")->w, 224);
  f.pickPlayers(2, false);
  EXPECT_EQ(widget("Start")->help, "Start Survival - Chapter 1: the courtyard with 2 players");
  EXPECT_EQ(widget("Player 2: Human")->help,
            "Player 2: you or the computer (click to switch; CPU level: Options > Co-op)");
  EXPECT_NE(std::find(f.recorded.begin(), f.recorded.end(), "Start"), f.recorded.end());
}

TEST_F(Pages, TheDigitAndPageKeysSetTheCount) {
  ask();
  // The rows run on one page, each from the count the last one left, beginning at 1. Digit 0 means
  // no digit key. The page keys stop at 4 and at 1 and do not wrap round.
  const struct {
    int digit;
    bool left, right;
    int players;
  } cases[] = {{3, false, false, 3}, {0, false, true, 4},  {0, false, true, 4},
               {0, true, false, 3},  {1, false, false, 1}, {0, true, false, 1},
               {4, false, false, 4}, {2, false, false, 2}};
  for (const auto& c : cases) {
    // The hand is put far from Start first, so finding it there shows that the key moved it.
    f.pointerX = 5;
    f.pointerY = 5;
    FrontendInput keys;
    keys.digit = c.digit;
    keys.pageLeft = c.left;
    keys.pageRight = c.right;
    frame(keys);
    EXPECT_EQ(f.players, c.players) << c.digit << c.left << c.right;
    // The hand is back on Start, whose row moved with the count.
    EXPECT_EQ(f.pointerX, 320);
    EXPECT_EQ(f.pointerY, widget("Start")->y + 12);
  }
  // Elsewhere the keys do nothing to the count.
  f.screenQuit();
  FrontendInput digit;
  digit.digit = 3;
  frame(digit);
  // The 2 is what the last case above left.
  EXPECT_EQ(f.players, 2);
  EXPECT_EQ(f.pageId, Frontend::kQuit);
}

TEST_F(Pages, EscapeOnThePlayersPageIsBack) {
  f.pointerX = 100;
  f.pointerY = 77;
  ask();
  FrontendInput escape;
  escape.back = true;
  frame(escape);
  EXPECT_EQ(calls, (std::vector<std::string>{"back"}));
  // Opening the page moved the hand onto Start; Escape must restore the place saved before that,
  // just as a click on Back does.
  EXPECT_EQ(f.pointerY, 77);
}

TEST_F(Pages, BackPutsTheHandWhereItWas) {
  f.pointerX = 100;
  f.pointerY = 77;
  ask();
  EXPECT_NE(f.pointerY, 77);
  click("Back");
  EXPECT_EQ(calls, (std::vector<std::string>{"back"}));
  // The click itself carried the hand to Back, so this is the place saved when the question was
  // asked, not the last one.
  EXPECT_EQ(f.pointerX, 100);
  EXPECT_EQ(f.pointerY, 77);

  // Without a back answer the main menu comes back, on the group it showed.
  f.mainGroup = 4;
  f.askPlayers(
      "Arcade", [] {}, nullptr);
  click("Back");
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  EXPECT_EQ(f.mainGroup, 4);
  EXPECT_EQ(f.pointerX, 100);
}

TEST_F(Pages, WithoutTheQuestionTheGameStartsAtOnce) {
  const struct {
    const char* name;
    void (*change)(Frontend&);
  } cases[] = {
      {"online or VR", [](Frontend& fe) { fe.canAskPlayers = [] { return false; }; }},
      {"no canAskPlayers", [](Frontend& fe) { fe.canAskPlayers = nullptr; }},
      {"no getSeats", [](Frontend& fe) { fe.getSeats = nullptr; }},
      {"no setSeats", [](Frontend& fe) { fe.setSeats = nullptr; }},
  };
  for (const auto& c : cases) {
    Seats fresh;
    c.change(fresh.f);
    // The Quit page serves as a marker: were the players page built, even for a moment, pageId
    // would no longer be kQuit.
    fresh.f.screenQuit();
    fresh.ask("Arcade");
    EXPECT_EQ(fresh.calls, (std::vector<std::string>{"start"})) << c.name;
    EXPECT_EQ(fresh.f.pageId, Frontend::kQuit) << c.name;
    EXPECT_EQ(fresh.f.playersTitle, "") << c.name;
    EXPECT_EQ(fresh.storedPlayers, -1) << c.name;
  }
  // An empty start answer is simply not called.
  f.canAskPlayers = nullptr;
  f.askPlayers("Arcade", nullptr, nullptr);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Pages, ALookSwitchRebuildsThePages) {
  const struct {
    const char* name;
    void (*build)(Seats&);
    int page;
  } cases[] = {
      {"main menu", [](Seats& s) { s.f.screenMainMenu(); }, Frontend::kMainMenu},
      {"quit", [](Seats& s) { s.f.screenQuit(); }, Frontend::kQuit},
      {"players", [](Seats& s) { s.ask(); }, Frontend::kPlayers},
  };
  for (const auto& c : cases) {
    Seats s;
    c.build(s);
    s.f.root->hidden = true;  // marks the tree built before the switch
    s.f.setStyle(1);
    EXPECT_EQ(s.f.pageId, c.page) << c.name;
    // A new root has hidden false, so true here would mean that the old tree was kept.
    EXPECT_FALSE(s.f.root->hidden) << c.name;
  }
}

}  // namespace
}  // namespace vesk::game
