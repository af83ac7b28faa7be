// Keyboard, pad and wheel navigation of remake pages over small widget
// trees: the held-key repeat, moves in reading order with their wrap and
// list scrolling, moves in two dimensions, tabs, the mouse's turn, and the
// navigation's place in the frame's input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

struct RemakeNav : ::testing::Test {
  Frontend f;
  std::vector<int> sounds;

  void SetUp() override {
    f.menuSound = [this](int cue) { sounds.push_back(cue); };
    page();
  }
  // A fresh remake page with nothing on it.
  void page(const std::string& name = "test") { f.remakeBegin(Frontend::kOptions, name); }
  // An entry that takes the focus.
  Widget* entry(int x, int y, int w, int h, const std::string& text = "entry") {
    return f.rStripButton(x, y, w, h, text, "", [] {}, 0);
  }
  void handOn(const Widget* w) {
    f.pointerX = w->x + w->w / 2;
    f.pointerY = w->y + w->h / 2;
  }
  bool handOn(const Widget* w, int) const {
    return f.pointerX == w->x + w->w / 2 && f.pointerY == w->y + w->h / 2;
  }
  void nav(FrontendInput in, unsigned now = 0) { f.remakeNav(in, now); }
  static FrontendInput held(bool FrontendInput::*key) {
    FrontendInput in;
    in.*key = true;
    return in;
  }
};

TEST_F(RemakeNav, AHeldDirectionFiresAtOnceAfter380MsThenEvery110Ms) {
  for (int i = 0; i < 20; ++i) entry(100, 20 * i, 200, 18);
  std::vector<unsigned> fired;
  for (unsigned t = 0; t <= 720; t += 16) {
    const int before = f.cueCount;
    nav(held(&FrontendInput::down), t);
    if (f.cueCount != before) fired.push_back(t);
  }
  // 0, the first frame from 380 on, then the first frame 110 ms after each.
  EXPECT_EQ(fired, (std::vector<unsigned>{0, 384, 496, 608, 720}));
  nav(FrontendInput{}, 736);  // released
  nav(held(&FrontendInput::down), 752);
  EXPECT_EQ(f.cueCount, 6) << "a new press fires at once";
  EXPECT_EQ(f.idleSince, 752u) << "navigation input holds the idle timer off";

  // The repeat survives the clock's wrap.
  const unsigned late = 0xFFFFFF00u;
  nav(FrontendInput{}, late);
  nav(held(&FrontendInput::up), late);
  nav(held(&FrontendInput::up), late + 379);
  EXPECT_EQ(f.cueCount, 7);
  nav(held(&FrontendInput::up), late + 380);
  EXPECT_EQ(f.cueCount, 8);
}

// A scripted run's repeat counts frames at 60 a second (the first repeat at
// the 23rd frame, about 380 ms, then every 7th), so that frames of 16 ms and
// of half a second fire at the same frames; a player's run counts the clock.
TEST_F(RemakeNav, AScriptedRunsHeldDirectionRepeatsByFramesNotByTheClock) {
  for (int i = 0; i < 20; ++i) entry(100, 20 * i, 200, 18);
  constexpr int kFrames = 40;
  std::vector<int> everyFrame(kFrames);
  std::iota(everyFrame.begin(), everyFrame.end(), 0);
  const struct {
    bool byFrames;
    unsigned frameMs;
    std::vector<int> fired;  // the frames that moved the focus
  } cases[] = {
      {true, 16, {0, 23, 30, 37}},
      {true, 500, {0, 23, 30, 37}},
      {false, 500, everyFrame},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.byFrames ? "by frames" : "by the clock") << ", " << c.frameMs << " ms");
    f.timeByFrames = c.byFrames;
    nav(FrontendInput{});  // released
    std::vector<int> fired;
    for (int frame = 0; frame < kFrames; ++frame) {
      const int before = f.cueCount;
      ++f.updateCount;
      nav(held(&FrontendInput::down), 1000 + static_cast<unsigned>(frame) * c.frameMs);
      if (f.cueCount != before) fired.push_back(frame);
    }
    EXPECT_EQ(fired, c.fired);
  }
}

TEST_F(RemakeNav, StepsGoInReadingOrderAndWrapWithoutAScroller) {
  // Added out of order: the reading order is by y, then by x.
  Widget* c = entry(300, 200, 100, 20);
  Widget* a = entry(100, 100, 100, 20);
  Widget* b = entry(300, 100, 100, 20);
  f.rStripButton(100, 150, 100, 20, "plain", "", nullptr, 0);  // takes no focus
  f.rWidget(100, 160, 100, 20, &Frontend::drawRStrip, "no action")->focusable = true;

  f.pointerX = f.pointerY = 0;
  f.remakeFocus(0);
  EXPECT_TRUE(handOn(a, 0));
  EXPECT_TRUE(sounds.empty()) << "placing the focus is silent";
  f.remakeFocus(1);
  EXPECT_TRUE(handOn(b, 0));
  f.remakeFocus(1);
  EXPECT_TRUE(handOn(c, 0));
  f.remakeFocus(1);
  EXPECT_TRUE(handOn(a, 0)) << "past the end it wraps";
  f.remakeFocus(-1);
  EXPECT_TRUE(handOn(c, 0));
  EXPECT_EQ(sounds, (std::vector<int>(4, 28)));
  EXPECT_EQ(f.cueCount, 4);

  f.pointerX = f.pointerY = 0;  // on no entry
  f.remakeFocus(-1);
  EXPECT_TRUE(handOn(c, 0)) << "up from nowhere takes the last";
  EXPECT_EQ(f.cueCount, 5);
  f.pointerX = f.pointerY = 0;
  f.remakeFocus(0);
  EXPECT_TRUE(handOn(a, 0));
  EXPECT_EQ(f.cueCount, 5);

  f.menuSound = nullptr;
  f.remakeFocus(1);
  EXPECT_TRUE(handOn(b, 0)) << "moves without a sound hook";
  EXPECT_EQ(f.cueCount, 6);
}

TEST_F(RemakeNav, NothingMovesWithoutEntries) {
  f.pointerX = 33;
  f.pointerY = 44;
  f.rStripButton(0, 0, 100, 20, "plain", "", nullptr, 0);
  f.remakeFocus(1);
  f.remakeFocusDir(1, 0);
  f.freeTree();
  f.remakeFocus(1);
  f.remakeFocusDir(0, 1);
  EXPECT_EQ(f.pointerX, 33);
  EXPECT_EQ(f.pointerY, 44);
  EXPECT_EQ(f.cueCount, 0);
}

// A scrolled list of rows, three at a time, built again on every scroll like
// a real list page; blank texts are rows with nothing to show.
struct ListPage {
  ListPage(RemakeNav& fixture, std::vector<std::string> rows) : t(fixture), texts(std::move(rows)) {}
  RemakeNav& t;
  std::vector<std::string> texts;
  int top = 0;
  std::vector<int> calls;

  void build() {
    t.page("list");
    for (int i = 2; i >= 0; --i)
      if (top + i < static_cast<int>(texts.size())) t.entry(100, 100 + 30 * i, 200, 24, texts[top + i]);
    t.f.remakeRowHook = [this](int rows) {
      calls.push_back(rows);
      const int last = std::max(0, static_cast<int>(texts.size()) - 3);
      const int to = std::clamp(top + rows, 0, last);
      if (to == top) return false;
      top = to;
      build();
      return true;
    };
  }
  Widget* row(int i) const {  // the i-th shown row from the top
    for (Widget* w = t.f.root->firstChild; w; w = w->next)
      if (w->y == 100 + 30 * i) return w;
    return nullptr;
  }
};

TEST_F(RemakeNav, PastTheEndTheListScrollsUnderTheHand) {
  ListPage list{*this, {"a", "b", "c", "d", "e"}};
  list.build();
  handOn(list.row(2));
  f.remakeFocus(1);
  EXPECT_EQ(list.top, 1);
  EXPECT_EQ(list.calls, (std::vector<int>{1}));
  EXPECT_TRUE(handOn(list.row(2), 0)) << "the hand stays; the list moved under it";
  EXPECT_EQ(list.row(2)->text, "d");
  EXPECT_EQ(f.cueCount, 1);

  // At the bottom nothing scrolls further: the list goes to its top and the
  // focus to the first row.
  f.remakeFocus(1);
  f.remakeFocus(1);
  EXPECT_EQ(list.top, 0);
  EXPECT_EQ(list.calls, (std::vector<int>{1, 1, 1, -100000}));
  EXPECT_TRUE(handOn(list.row(0), 0));
  EXPECT_EQ(list.row(0)->text, "a");
  EXPECT_EQ(f.cueCount, 3);
}

TEST_F(RemakeNav, ScrollingGoesOnPastBlankRowsAtMost64Times) {
  ListPage list{*this, {"a", "b", "c", "", "", "f", "g"}};
  list.build();
  handOn(list.row(2));
  f.remakeFocus(1);
  EXPECT_EQ(list.top, 3) << "past the two blank rows";
  EXPECT_EQ(list.calls.size(), 3u);
  EXPECT_EQ(list.row(2)->text, "f");
  EXPECT_TRUE(handOn(list.row(2), 0));

  // Rows that stay blank under the hand: the scroller is given up after 64
  // calls and the focus goes to the lowest row.
  ListPage blanks{*this, std::vector<std::string>(100, "")};
  blanks.texts[0] = blanks.texts[1] = blanks.texts[2] = "x";
  blanks.build();
  handOn(blanks.row(2));
  f.remakeFocus(1);
  EXPECT_EQ(blanks.calls.size(), 64u);
  EXPECT_TRUE(handOn(blanks.row(2), 0));
}

TEST_F(RemakeNav, AListThatCannotMoveWrapsWithinThePage) {
  ListPage list{*this, {"a", "b", "c"}};
  list.build();
  handOn(list.row(0));
  f.remakeFocus(-1);
  EXPECT_EQ(list.calls, (std::vector<int>{-1, 100000}));
  EXPECT_TRUE(handOn(list.row(2), 0));
  EXPECT_EQ(f.cueCount, 1);
}

TEST_F(RemakeNav, TheWheelScrollsAtMostEightRowsAFrame) {
  std::vector<int> calls;
  f.remakeRowHook = [&](int rows) {
    calls.push_back(rows);
    return true;
  };
  FrontendInput in;
  in.wheel = 20;
  nav(in);
  EXPECT_EQ(calls, std::vector<int>(8, -1));
  calls.clear();
  in.wheel = -2;
  nav(in);
  EXPECT_EQ(calls, std::vector<int>(2, 1));

  calls.clear();
  f.remakeRowHook = [&](int rows) {
    calls.push_back(rows);
    return false;
  };
  nav(in);
  EXPECT_EQ(calls.size(), 1u) << "stops at the first row that does not move";
}

TEST_F(RemakeNav, TwoDimensionalMovesTakeTheNearestEntryAhead) {
  Widget* current = entry(90, 90, 20, 20);  // centre (100, 100)
  Widget* barely = entry(93, 90, 20, 20);   // 3 ahead: not ahead
  Widget* near = entry(95, 100, 20, 20);    // 5 ahead, 10 aside: 25
  Widget* far = entry(116, 90, 20, 20);     // 26 ahead, in line: 26
  handOn(current);
  f.pointerX = 100;  // inside current only
  f.pointerY = 95;
  f.remakeFocusDir(1, 0);
  EXPECT_TRUE(handOn(near, 0));
  EXPECT_FALSE(handOn(barely, 0));

  far->x = 114;  // 24 ahead beats 25
  f.pointerX = 100;
  f.pointerY = 95;
  f.remakeFocusDir(1, 0);
  EXPECT_TRUE(handOn(far, 0));
  EXPECT_EQ(f.cueCount, 2);

  // Nothing ahead: the focus stays, silently.
  f.pointerX = far->x + 15;
  f.remakeFocusDir(1, 0);
  EXPECT_EQ(f.pointerX, far->x + 15);
  EXPECT_EQ(f.cueCount, 2);
}

TEST_F(RemakeNav, TwoDimensionalMovesScoreTheSidewaysOffsetDouble) {
  struct Case {
    int dx, dy;
    int ax, ay, bx, by;  // two candidates' centres; the move starts at (200, 200)
    bool aWins;
  };
  const Case cases[] = {
      {0, 1, 210, 260, 200, 281, true},    // 60 + 2 x 10 = 80 against 81
      {0, 1, 210, 260, 200, 279, false},   // against 79
      {0, -1, 190, 150, 200, 140, false},  // 50 + 20 = 70 against 60
      {-1, 0, 150, 200, 140, 205, true},   // 50 against 60 + 10
      {1, 0, 250, 210, 250, 190, true},    // 70 each: the first in child order
  };
  for (const Case& c : cases) {
    page();
    Widget* b = entry(c.bx - 5, c.by - 5, 10, 10);
    Widget* a = entry(c.ax - 5, c.ay - 5, 10, 10);  // before b in child order
    handOn(entry(195, 195, 10, 10));
    f.remakeFocusDir(c.dx, c.dy);
    EXPECT_EQ(handOn(a, 0), c.aWins) << c.dx << "," << c.dy << " " << c.bx << "," << c.by;
    EXPECT_EQ(handOn(b, 0), !c.aWins) << c.dx << "," << c.dy << " " << c.bx << "," << c.by;
  }
}

TEST_F(RemakeNav, TwoDimensionalMovesFromNowhereTakeTheDefaultEntry) {
  Widget* first = entry(100, 100, 50, 20);
  Widget* chosen = entry(300, 300, 50, 20);
  f.pointerX = f.pointerY = 0;
  f.defaultWidget = chosen;
  f.remakeFocusDir(0, 1);
  EXPECT_TRUE(handOn(chosen, 0));
  EXPECT_EQ(f.cueCount, 1);

  f.defaultWidget = nullptr;
  f.pointerX = f.pointerY = 0;
  f.remakeFocusDir(0, 1);
  EXPECT_TRUE(handOn(first, 0)) << "without one, the first in reading order";
  EXPECT_EQ(f.cueCount, 1);
}

TEST_F(RemakeNav, DirectionsMoveInTwoDimensionsOnGridPages) {
  Widget* left = entry(100, 100, 50, 50);
  Widget* right = entry(200, 100, 50, 50);
  entry(100, 200, 50, 50);
  f.gridNav = true;
  handOn(left);
  nav(held(&FrontendInput::right));
  EXPECT_TRUE(handOn(right, 0));
  nav(FrontendInput{});
  FrontendInput diagonal;
  diagonal.left = diagonal.down = true;  // (-1, +1): 100 for the left, 400 below it
  nav(diagonal);
  EXPECT_TRUE(handOn(left, 0));

  f.gridNav = false;
  handOn(left);
  nav(FrontendInput{});
  nav(held(&FrontendInput::right));
  EXPECT_TRUE(handOn(left, 0)) << "Right does not move the focus on other pages";
}

TEST_F(RemakeNav, PageKeysAndLeftRightSwitchTabsBothWaysWithWrap) {
  std::vector<int> opened;
  const auto tabbed = [&](int current, bool reversed, int pageId = Frontend::kOptions) {
    page();
    f.pageId = pageId;
    f.tabCount = 3;
    f.tabIndex = current;
    f.tabsReversed = reversed;
    f.remakeTabChanged = [&](int tab) { opened.push_back(tab); };
  };
  struct Case {
    bool FrontendInput::*key;
    int current;
    bool reversed;
    int expected;
  };
  const Case cases[] = {
      {&FrontendInput::pageRight, 2, false, 0}, {&FrontendInput::pageLeft, 0, false, 2},
      {&FrontendInput::pageRight, 0, true, 2},  {&FrontendInput::right, 1, false, 2},
      {&FrontendInput::left, 1, false, 0},      {&FrontendInput::left, 1, true, 2},
  };
  for (const Case& c : cases) {
    tabbed(c.current, c.reversed);
    opened.clear();
    nav(FrontendInput{});
    nav(held(c.key));
    EXPECT_EQ(opened, (std::vector<int>{c.expected})) << c.current << " " << c.reversed;
  }
  EXPECT_EQ(f.cueCount, 6);

  tabbed(1, false, Frontend::kMainMenu);
  opened.clear();
  nav(FrontendInput{});
  nav(held(&FrontendInput::right));
  nav(FrontendInput{});
  nav(held(&FrontendInput::left));
  EXPECT_TRUE(opened.empty()) << "the main menu's Left and Right switch no tabs";
  nav(held(&FrontendInput::pageRight));
  EXPECT_EQ(opened, (std::vector<int>{2})) << "its page keys do";

  tabbed(-1, false);
  opened.clear();
  nav(held(&FrontendInput::pageRight));
  EXPECT_TRUE(opened.empty()) << "a page without a current tab";
}

TEST_F(RemakeNav, KeysEndTheMousesTurn) {
  Widget* a = entry(100, 100, 100, 20);
  entry(100, 200, 100, 20);
  std::vector<int> opened;
  f.tabCount = 2;
  f.tabIndex = 0;
  f.remakeTabChanged = [&](int tab) { opened.push_back(tab); };
  handOn(a);

  // A lone Enter from the keys only ends mouse mode.
  f.pointerMode = true;
  FrontendInput enter;
  enter.select = enter.fromKeyboard = true;
  nav(enter, 5);
  EXPECT_FALSE(f.pointerMode);
  EXPECT_TRUE(handOn(a, 0));
  EXPECT_EQ(f.cueCount, 0);

  // A click is the mouse's own.
  f.pointerMode = true;
  FrontendInput click = enter;
  click.click = true;
  nav(click, 6);
  EXPECT_TRUE(f.pointerMode);

  // A lone next-page key ends it and switches the tab in the same frame.
  nav(held(&FrontendInput::pageRight), 7);
  EXPECT_FALSE(f.pointerMode);
  EXPECT_EQ(opened, (std::vector<int>{1}));
  EXPECT_EQ(f.idleSince, 7u);

  f.pointerMode = true;
  nav(held(&FrontendInput::down), 8);
  EXPECT_FALSE(f.pointerMode);
  EXPECT_EQ(f.pointerY, 210) << "a direction ends it and moves";

  // Without the mouse in use, input without a fired key does nothing.
  FrontendInput still;
  still.down = true;  // still held: no repeat yet
  nav(still, 9);
  EXPECT_EQ(f.idleSince, 8u);
}

TEST_F(RemakeNav, TheSplatterKeyAndABareBackgroundClickThrowANewSplatter) {
  f.splatterSeed = 77;
  f.rStripButton(100, 100, 100, 20, "plain", "", nullptr, 0);  // a strip without an action
  f.panelRect[0] = 300;
  f.panelRect[1] = 200;
  f.panelRect[2] = 100;
  f.panelRect[3] = 100;
  unsigned seed = f.splatterSeed;
  const auto changed = [&] {
    const bool moved = f.splatterSeed != seed;
    seed = f.splatterSeed;
    return moved;
  };
  FrontendInput click;
  click.select = click.click = true;
  click.pointerMoved = true;
  const struct {
    int x, y;
    bool splatter;
  } clicks[] = {
      {10, 10, true},    // the bare background
      {150, 110, false},  // on the strip, though it does nothing
      {350, 250, false},  // on the panel
      {399, 299, false},  // its last unit
      {400, 250, true},   // just beside it
  };
  for (const auto& c : clicks) {
    click.pointerX = c.x;
    click.pointerY = c.y;
    nav(click);
    EXPECT_EQ(changed(), c.splatter) << c.x << "," << c.y;
  }
  // Without a pointer move the click is at the hand.
  click.pointerMoved = false;
  f.pointerX = f.pointerY = 5;
  nav(click);
  EXPECT_TRUE(changed());
  f.pointerX = 150;
  f.pointerY = 110;
  nav(click);
  EXPECT_FALSE(changed());

  nav(held(&FrontendInput::jukeboxKey));
  EXPECT_TRUE(changed());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 32), 4) << "each new splatter sounds";

  // Not while the Gallery shows its model view.
  f.pageId = Frontend::kGallery;
  f.galleryView = true;
  nav(held(&FrontendInput::jukeboxKey));
  click.pointerMoved = true;
  click.pointerX = click.pointerY = 10;
  nav(click);
  EXPECT_FALSE(changed());
  f.galleryView = false;
  nav(held(&FrontendInput::jukeboxKey));
  EXPECT_TRUE(changed());
}

TEST_F(RemakeNav, LeftAndRightStepTheSettingsRowUnderTheHand) {
  std::vector<std::string> steps;
  Widget* row = f.rWidget(100, 100, 300, 24, &Frontend::drawRRow, "Volume");
  row->onActivate = [&](Widget&) { steps.push_back("activate"); };
  row->remakeActionA = [&](Widget&) { steps.push_back("left"); };
  f.tabCount = 2;
  f.tabIndex = 0;
  std::vector<int> tabs;
  f.remakeTabChanged = [&](int t) { tabs.push_back(t); };
  handOn(row);
  f.walking = true;
  nav(held(&FrontendInput::left));
  EXPECT_FALSE(f.walking);
  nav(FrontendInput{});
  nav(held(&FrontendInput::right));  // no Right action: the row's activation
  EXPECT_EQ(steps, (std::vector<std::string>{"left", "activate"}));
  EXPECT_EQ(f.cueCount, 2);
  EXPECT_TRUE(tabs.empty());

  f.pointerX = f.pointerY = 0;  // off the row: the tabs
  nav(FrontendInput{});
  nav(held(&FrontendInput::right));
  EXPECT_EQ(tabs, (std::vector<int>{1}));
}

TEST_F(RemakeNav, TheFramesDirectionsMoveTheFocusNotTheHand) {
  Widget* a = entry(100, 100, 100, 20);
  Widget* b = entry(100, 200, 100, 20);
  handOn(a);
  unsigned now = 1000;
  const auto frame = [&](const FrontendInput& in) { f.update(in, now += 16); };
  frame(held(&FrontendInput::down));
  EXPECT_TRUE(handOn(b, 0));
  frame(held(&FrontendInput::down));
  EXPECT_TRUE(handOn(b, 0)) << "the hand does not drift while the key is held";
  EXPECT_EQ(sounds, (std::vector<int>{28}));

  FrontendInput mouse;
  mouse.pointerMoved = true;
  mouse.pointerX = 20;
  mouse.pointerY = 30;
  frame(mouse);
  EXPECT_TRUE(f.pointerMode);
  EXPECT_EQ(f.pointerX, 20);
  frame(FrontendInput{});
  frame(held(&FrontendInput::up));
  EXPECT_FALSE(f.pointerMode);
  EXPECT_TRUE(handOn(b, 0)) << "from no entry, up takes the last";
}

}  // namespace
}  // namespace vesk::game
