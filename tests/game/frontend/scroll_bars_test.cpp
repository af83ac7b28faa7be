// Scroll bars and slider bars: which bars are made and with what state, the
// thumb's arithmetic, pointer presses and drags with their callbacks, the
// end of a drag, and the classic look's pixels read back from the canvas.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

class Bars : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fe.widgetNew();
    fe.setRect(root, 0, 0, 640, 480);
    fe.root = root;
    fe.menuSound = [this](int code) { sounds.push_back(code); };
  }

  // The bars of a page build: the page frees its bars and makes them again
  // with the state its callbacks left.
  void rebuild() {
    fe.freeBars();
    root->firstChild = nullptr;
  }

  void scrollBar(int pos, int visible = 12, int total = 24) {
    fe.scrollBar(
        root, 554, 92, 6, 306, pos, visible, total, [this](int p) { scrolled.push_back(p); },
        false);
  }
  void sliderBar(int value, int max = 100, int step = 10) {
    fe.sliderBar(root, 100, 200, 120, 20, value, max, step,
                 [this](int v) { changed.push_back(v); });
  }

  static FrontendInput press(int x, int y) {
    FrontendInput in;
    in.select = in.click = true;
    in.pointerMoved = true;
    in.pointerX = x;
    in.pointerY = y;
    in.buttonHeld = true;
    return in;
  }
  static FrontendInput drag(int x, int y) {
    FrontendInput in;
    in.pointerMoved = true;
    in.pointerX = x;
    in.pointerY = y;
    in.buttonHeld = true;
    return in;
  }
  static FrontendInput held() {
    FrontendInput in;
    in.buttonHeld = true;
    return in;
  }

  Frontend fe;
  Widget* root = nullptr;
  std::vector<int> sounds, scrolled, changed;
};

TEST_F(Bars, AScrollBarIsMadeOnlyForALongerListAndATallEnoughTrack) {
  struct Case {
    int h, pos, visible, total;
    bool made;
    int posAfter;
  };
  const Case cases[] = {
      {306, 0, 12, 12, false, 0},                              // everything shows
      {8, 0, 12, 24, false, 0},                                // too short
      {9, 0, 12, 24, true, 0},     {306, 0, 0, 24, false, 0},  // nothing shows
      {306, 30, 12, 24, true, 12},                             // first item held to the last page
      {306, -3, 12, 24, true, 0},
  };
  for (const Case& c : cases) {
    rebuild();
    fe.scrollBar(root, 554, 92, 6, c.h, c.pos, c.visible, c.total, nullptr, false);
    ASSERT_EQ(fe.scrollBars.size(), c.made ? 1u : 0u) << c.h << " " << c.visible << "/" << c.total;
    EXPECT_EQ(root->firstChild != nullptr, c.made);
    if (c.made) {
      EXPECT_EQ(fe.scrollBars[0].pos, c.posAfter);
    }
  }
}

TEST_F(Bars, AScrollBarsWidgetKeysItsDrawingByPositionAndGoesFirstOrLast) {
  Widget* other = fe.widgetNew();
  fe.addChild(root, other);
  scrollBar(5, 12, 30);
  Widget* first = root->firstChild;
  ASSERT_NE(first, other);
  EXPECT_EQ(first->next, other);
  EXPECT_EQ(first->row, 0);
  EXPECT_EQ(first->drawKey, 30 + 1000 * 5);
  EXPECT_EQ(first->x, 554);
  EXPECT_EQ(first->h, 306);
  EXPECT_TRUE(first->flags & TextMark);
  EXPECT_EQ(first->draw, &Frontend::drawCScroll);

  fe.scrollBar(root, 10, 10, 6, 100, 0, 2, 9, nullptr, true);
  ASSERT_NE(other->next, nullptr);
  EXPECT_EQ(other->next->row, 1);
  EXPECT_EQ(other->next->next, nullptr);
}

TEST_F(Bars, ASliderBarHoldsItsValueAndStep) {
  struct Case {
    int w, value, max, step;
    bool made;
    int valueAfter, stepAfter;
  };
  const Case cases[] = {
      {19, 50, 100, 10, false, 0, 0},  // too narrow
      {20, 50, 0, 10, false, 0, 0},    // nothing to set
      {120, 50, -1, 10, false, 0, 0},     {120, 50, 100, 10, true, 50, 10},
      {120, 150, 100, 10, true, 100, 10},  // stored values out of range show clamped
      {120, -20, 100, 10, true, 0, 10},   {120, 50, 100, 1, true, 50, 1},
      {120, 50, 100, 0, true, 50, 1},  // steps below 2 count as 1
      {120, 50, 100, -5, true, 50, 1},
  };
  for (const Case& c : cases) {
    rebuild();
    fe.sliderBar(root, 100, 200, c.w, 20, c.value, c.max, c.step, nullptr);
    ASSERT_EQ(fe.sliderBars.size(), c.made ? 1u : 0u) << c.w << " " << c.max;
    if (!c.made) continue;
    EXPECT_EQ(fe.sliderBars[0].value, c.valueAfter);
    EXPECT_EQ(fe.sliderBars[0].step, c.stepAfter);
    EXPECT_EQ(root->firstChild->drawKey, c.value);  // the key changes with any stored value
    EXPECT_EQ(root->firstChild->value, std::to_string(c.valueAfter));
    EXPECT_EQ(root->firstChild->draw, &Frontend::drawCSlider);
  }
}

TEST_F(Bars, TheThumbsLengthAndTop) {
  struct Case {
    int h, pos, visible, total;
    int top, length;
  };
  const Case cases[] = {
      {306, 0, 12, 24, 92, 153},
      {306, 12, 12, 24, 92 + 153, 153},
      {306, 6, 12, 24, 92 + 6 * 153 / 12, 153},
      {306, 0, 12, 1000, 92, 12},  // never shorter than 12
      {306, 988, 12, 1000, 92 + 294, 12},
      {10, 0, 1, 100, 92, 10},           // a short bar: the thumb fills it
      {306, 99, 12, 24, 92 + 153, 153},  // a position past the end counts as the last
  };
  for (const Case& c : cases) {
    Frontend::ScrollBar b{554, 92, 6, c.h, c.pos, c.visible, c.total, nullptr};
    int top = 0, length = 0;
    Frontend::sbThumb(b, top, length);
    EXPECT_EQ(length, c.length) << c.visible << "/" << c.total;
    EXPECT_EQ(top, c.top) << c.pos;
  }
}

TEST_F(Bars, APressOnTheTrackJumpsSoTheThumbsMiddleIsUnderThePointer) {
  scrollBar(0);  // thumb 92 to 244
  EXPECT_TRUE(fe.scrollBarInput(press(556, 300)));
  EXPECT_EQ(fe.scrollDrag, 0);
  EXPECT_EQ(fe.scrollGrab, 153 / 2);
  ASSERT_EQ(scrolled, std::vector<int>{10});  // 12 x (300 - 76 - 92) / 153 = 10.35
  EXPECT_EQ(sounds, std::vector<int>{28});

  rebuild();
  scrollBar(10);
  int top, length;
  Frontend::sbThumb(fe.scrollBars[0], top, length);
  EXPECT_NEAR(top + fe.scrollGrab, 300, 6);

  // The drag goes on from the jump; the rebuilt bar's position is the one
  // a move is compared with.
  EXPECT_TRUE(fe.scrollBarInput(drag(556, 300)));  // the same place: no new position
  EXPECT_EQ(scrolled.size(), 1u);
  EXPECT_TRUE(fe.scrollBarInput(drag(556, 320)));
  EXPECT_EQ(scrolled.back(), 12);  // 12 x 152 / 153 rounds up
  EXPECT_TRUE(fe.scrollBarInput(drag(900, 600)));
  EXPECT_EQ(fe.pointerX, 640 - 3);
  EXPECT_EQ(fe.pointerY, 477);
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(Bars, APressOnTheThumbKeepsTheGrabPointAndTheDragMovesInProportion) {
  scrollBar(0, 12, 36);  // thumb 102 long: 92 to 194, span 24 over 204 rows
  EXPECT_TRUE(fe.scrollBarInput(press(557, 100)));
  EXPECT_EQ(fe.scrollGrab, 8);
  EXPECT_TRUE(scrolled.empty());
  const std::array<std::pair<int, int>, 5> moves = {
      {{151, 6}, {202, 12}, {304, 24}, {400, 24}, {40, 0}}};
  for (const auto& [y, pos] : moves) {
    rebuild();
    scrollBar(scrolled.empty() ? 0 : scrolled.back(), 12, 36);
    fe.scrollBarInput(drag(557, y));
    EXPECT_EQ(scrolled.back(), pos) << y;
  }
}

TEST_F(Bars, APressBesideTheScrollBarStillTakesIt) {
  scrollBar(0);
  EXPECT_FALSE(fe.scrollBarInput(press(554 - 5, 300)));
  EXPECT_FALSE(fe.scrollBarInput(press(554 + 6 + 4, 300)));
  EXPECT_FALSE(fe.scrollBarInput(press(556, 91)));
  EXPECT_FALSE(fe.scrollBarInput(press(556, 92 + 306)));
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(fe.scrollDrag, -1);
  EXPECT_TRUE(fe.scrollBarInput(press(554 - 4, 300)));
}

TEST_F(Bars, ASliderPressSetsTheValueAtThePointer) {
  struct Case {
    int x;
    bool taken;
    int value;  // -1: no change reported
  };
  // The bar at 100, 120 wide: 112 units of travel between 4-unit margins;
  // it holds 60 before each press.
  const Case cases[] = {
      {104, true, 0},    // the left end plus 4
      {216, true, 100},  // the right end minus 4
      {97, true, 0},     // 3 outside still starts a drag
      {96, false, -1},  {222, true, 100}, {223, false, -1}, {160, true, 50},  // half way
      {166, true, -1},  // 5.5 steps round to the 60 it has: no call
      {182, true, 70},
  };
  for (const Case& c : cases) {
    rebuild();
    fe.sliderDrag = -1;
    changed.clear();
    sounds.clear();
    sliderBar(60);
    EXPECT_EQ(fe.scrollBarInput(press(c.x, 210)), c.taken) << c.x;
    EXPECT_EQ(fe.sliderDrag, c.taken ? 0 : -1);
    EXPECT_EQ(sounds.size(), c.taken ? 1u : 0u);
    if (c.value < 0) {
      EXPECT_TRUE(changed.empty()) << c.x;
    } else {
      EXPECT_EQ(changed, std::vector<int>{c.value}) << c.x;
    }
  }
}

TEST_F(Bars, SliderValuesRoundHalvesUpAndStayInRange) {
  // 20 units of travel, steps of 10: each unit is half a step.
  fe.sliderBar(root, 0, 0, 28, 10, 0, 100, 10, [this](int v) { changed.push_back(v); });
  // Steps of 3 up to 10: the right end is the last step below the maximum.
  fe.sliderBar(root, 0, 20, 28, 10, 0, 10, 3, [this](int v) { changed.push_back(v); });
  fe.scrollBarInput(press(4 + 5, 5));
  fe.sliderDrag = -1;
  fe.scrollBarInput(press(4 + 20, 25));
  EXPECT_EQ(changed, (std::vector<int>{30, 9}));
}

TEST_F(Bars, ASliderDragFollowsThePointerUntilTheButtonIsReleased) {
  sliderBar(60);
  EXPECT_TRUE(fe.scrollBarInput(press(160, 210)));
  const std::array<std::pair<int, int>, 4> moves = {
      {{104 + 28, 30}, {600, 100}, {104 + 84, 80}, {-40, 0}}};
  for (const auto& [x, value] : moves) {
    rebuild();
    sliderBar(changed.back());
    EXPECT_TRUE(fe.scrollBarInput(drag(x, 230)));  // off the bar's rows too
    EXPECT_EQ(changed.back(), value) << x;
  }
  EXPECT_EQ(fe.pointerX, 0);
  EXPECT_EQ(fe.pointerY, 230);
  const std::size_t calls = changed.size();
  EXPECT_TRUE(fe.scrollBarInput(held()));  // held still: taken, nothing new
  EXPECT_EQ(changed.size(), calls);

  // The release ends it wherever the pointer is, and the frame is not taken.
  FrontendInput up = drag(500, 20);
  up.buttonHeld = false;
  EXPECT_FALSE(fe.scrollBarInput(up));
  EXPECT_EQ(fe.sliderDrag, -1);
  EXPECT_FALSE(fe.scrollBarInput(drag(160, 210)));
  EXPECT_EQ(changed.size(), calls);
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(Bars, AScrollDragEndsOnReleaseOutsideEveryBar) {
  scrollBar(0);
  fe.scrollBarInput(press(556, 100));
  FrontendInput up = drag(10, 10);
  up.buttonHeld = false;
  EXPECT_FALSE(fe.scrollBarInput(up));
  EXPECT_EQ(fe.scrollDrag, -1);
  EXPECT_TRUE(scrolled.empty());
}

TEST_F(Bars, ADragEndsWhenTheRebuiltPageHasNoSuchBar) {
  sliderBar(60);
  scrollBar(0);
  fe.scrollBarInput(press(160, 210));
  changed.clear();
  rebuild();
  EXPECT_FALSE(fe.scrollBarInput(drag(180, 210)));
  EXPECT_EQ(fe.sliderDrag, -1);
  EXPECT_TRUE(changed.empty());

  scrollBar(0);
  fe.scrollBarInput(press(556, 100));
  rebuild();
  EXPECT_FALSE(fe.scrollBarInput(drag(556, 300)));
  EXPECT_EQ(fe.scrollDrag, -1);
  EXPECT_TRUE(scrolled.empty());
}

TEST_F(Bars, TheFramesInputGoesToTheBarsFirstAndAPageBuildDropsThem) {
  // A widget under the slider that a click of the hand would activate.
  int activations = 0;
  Widget* under = fe.widgetNew();
  fe.setRect(under, 100, 200, 120, 20);
  fe.setHandlers(under, [&](Widget&) { ++activations; }, &Frontend::hitRect);
  fe.addChild(root, under);
  sliderBar(60);
  fe.update(press(160, 210), 1000);
  fe.update(drag(182, 210), 1016);
  EXPECT_EQ(changed, (std::vector<int>{50, 70}));
  EXPECT_EQ(fe.clickState, 0) << "the hand did not click";
  fe.update(FrontendInput{}, 1032);  // released: the frame goes on as usual
  fe.update(FrontendInput{}, 1200);
  EXPECT_EQ(fe.sliderDrag, -1);
  EXPECT_EQ(activations, 0);

  // Back while a scroll bar is dragged lets go of it.
  scrollBar(0);
  fe.update(press(556, 100), 1300);
  ASSERT_EQ(fe.scrollDrag, 0);
  FrontendInput back = drag(556, 300);
  back.back = true;
  fe.update(back, 1316);
  EXPECT_EQ(fe.scrollDrag, -1);

  fe.freeTree();
  EXPECT_TRUE(fe.scrollBars.empty());
  EXPECT_TRUE(fe.sliderBars.empty());
}

TEST_F(Bars, SlidersComeFirstAndAScrollDragIgnoresANewPressOnAnotherScrollBar) {
  // A slider over a scroll bar wins the press.
  fe.scrollBar(
      root, 100, 195, 120, 30, 0, 1, 5, [this](int p) { scrolled.push_back(p); }, false);
  sliderBar(0);
  EXPECT_TRUE(fe.scrollBarInput(press(160, 210)));
  EXPECT_EQ(fe.sliderDrag, 0);
  EXPECT_EQ(fe.scrollDrag, -1);

  rebuild();
  fe.sliderDrag = -1;
  scrollBar(0);
  fe.scrollBar(
      root, 10, 92, 6, 306, 0, 12, 24, [this](int p) { scrolled.push_back(p + 1000); }, false);
  fe.scrollBarInput(press(556, 100));
  // A press on the second bar while the first is dragged moves the first.
  EXPECT_TRUE(fe.scrollBarInput(press(12, 300)));
  EXPECT_EQ(fe.scrollDrag, 0);
  EXPECT_EQ(scrolled, std::vector<int>{12});  // 12 x (300 - 8 - 92) / 153 = 15.7: the last, 12
}

TEST_F(Bars, NoPressAndNoDragLeaveTheInputAlone) {
  scrollBar(0);
  sliderBar(60);
  EXPECT_FALSE(fe.scrollBarInput(drag(160, 210)));
  FrontendInput enter;  // Enter under the hand is no pointer click
  enter.select = true;
  fe.pointerX = 160;
  fe.pointerY = 210;
  EXPECT_FALSE(fe.scrollBarInput(enter));
  EXPECT_TRUE(sounds.empty() && changed.empty() && scrolled.empty());
}

// The classic canvas: 640 x 480, RGBA.
struct Canvas {
  std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(640 * 480 * 4, 0);
  std::array<int, 4> at(int x, int y) const {
    const std::uint8_t* p = &rgba[(y * 640 + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};
std::array<int, 4> grey(int v) { return {v, v, v, 255}; }
std::array<int, 4> rgb(unsigned c) {
  return {static_cast<int>(c >> 16), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF),
          255};
}
constexpr std::array<int, 4> kUntouched = {0, 0, 0, 0};

TEST_F(Bars, TheClassicScrollBarsPixels) {
  Canvas c;
  fe.canvas = &c.rgba;
  fe.scrollBar(root, 10, 20, 6, 100, 10, 10, 40, nullptr, false);  // thumb 25 long at 45
  Widget& bar = *root->firstChild;
  (fe.*bar.draw)(bar);
  EXPECT_EQ(c.at(10, 20), grey(80));
  EXPECT_EQ(c.at(15, 44), grey(80));
  EXPECT_EQ(c.at(12, 20), grey(32));
  EXPECT_EQ(c.at(10, 45), grey(96));
  EXPECT_EQ(c.at(15, 69), grey(96));
  EXPECT_EQ(c.at(12, 45), grey(176));
  EXPECT_EQ(c.at(14, 69), grey(176));
  EXPECT_EQ(c.at(12, 70), grey(32));
  EXPECT_EQ(c.at(12, 119), grey(32));
  EXPECT_EQ(c.at(12, 120), kUntouched);
  EXPECT_EQ(c.at(9, 50), kUntouched);
  EXPECT_EQ(c.at(16, 50), kUntouched);

  fe.scrollDrag = 0;  // the dragged bar's thumb is gold, edges too
  (fe.*bar.draw)(bar);
  EXPECT_EQ(c.at(10, 45), rgb(0xF0D030));
  EXPECT_EQ(c.at(12, 60), rgb(0xF0D030));
  EXPECT_EQ(c.at(10, 44), grey(80));
}

TEST_F(Bars, TheClassicSlidersPixels) {
  Canvas c;
  fe.canvas = &c.rgba;
  sliderBar(50);  // knob column 100 + 114 x 50 / 100 + 3 = 160, middle row 210
  Widget& bar = *root->firstChild;
  (fe.*bar.draw)(bar);
  const unsigned gold = 0xF0D030, track = 0x484848, edge = 0x303030, knob = 0xF0F0F0;
  for (int y : {209, 210, 211}) {
    EXPECT_EQ(c.at(103, y), rgb(gold));
    EXPECT_EQ(c.at(157, y), rgb(gold));
    EXPECT_EQ(c.at(163, y), rgb(track));
    EXPECT_EQ(c.at(217, y), rgb(track));
    EXPECT_EQ(c.at(102, y), kUntouched);
    EXPECT_EQ(c.at(218, y), kUntouched);
  }
  EXPECT_EQ(c.at(120, 208), kUntouched);
  EXPECT_EQ(c.at(120, 212), kUntouched);
  EXPECT_EQ(c.at(158, 205), rgb(edge));
  EXPECT_EQ(c.at(160, 205), rgb(edge));
  EXPECT_EQ(c.at(162, 210), rgb(edge));
  EXPECT_EQ(c.at(160, 215), rgb(edge));
  EXPECT_EQ(c.at(159, 206), rgb(knob));
  EXPECT_EQ(c.at(160, 210), rgb(knob));
  EXPECT_EQ(c.at(161, 214), rgb(knob));
  EXPECT_EQ(c.at(160, 204), kUntouched);
  EXPECT_EQ(c.at(160, 216), kUntouched);
  EXPECT_EQ(c.at(157, 205), kUntouched);
  EXPECT_EQ(c.at(163, 205), kUntouched);
}

TEST_F(Bars, TheSlidersKnobAtEitherEnd) {
  Canvas c;
  fe.canvas = &c.rgba;
  sliderBar(0);  // knob at 103: all track right of it grey
  fe.sliderBar(root, 100, 300, 120, 20, 100, 100, 10,
               nullptr);  // knob at 217, past the track's end
  for (Widget* w = root->firstChild; w; w = w->next) (fe.*w->draw)(*w);
  EXPECT_EQ(c.at(101, 210), rgb(0x303030));
  EXPECT_EQ(c.at(106, 210), rgb(0x484848));
  EXPECT_EQ(c.at(214, 310), rgb(0xF0D030));
  EXPECT_EQ(c.at(219, 310), rgb(0x303030));
  EXPECT_EQ(c.at(218, 310), rgb(0xF0F0F0));
}

TEST_F(Bars, DrawingStaysInsideTheCanvasAndNeedsItsRecord) {
  Canvas c;
  fe.scrollBar(root, 636, 470, 8, 20, 0, 1, 3, nullptr, false);
  fe.sliderBar(root, 600, 470, 60, 20, 100, 100, 10, nullptr);
  fe.sliderBar(root, -30, -8, 60, 12, 0, 100, 10, nullptr);
  for (Widget* w = root->firstChild; w; w = w->next) (fe.*w->draw)(*w);  // no canvas: nothing
  EXPECT_EQ(c.rgba, std::vector<std::uint8_t>(640 * 480 * 4, 0));
  fe.canvas = &c.rgba;
  for (Widget* w = root->firstChild; w; w = w->next) (fe.*w->draw)(*w);
  EXPECT_EQ(c.at(639, 479), grey(176));  // the thumb is drawn up to the canvas edge

  Canvas untouched;
  fe.canvas = &untouched.rgba;
  Widget stray;
  stray.row = 7;
  fe.drawCScroll(stray);
  fe.drawCSlider(stray);
  stray.row = -1;
  fe.drawCScroll(stray);
  fe.drawCSlider(stray);
  EXPECT_EQ(untouched.rgba, std::vector<std::uint8_t>(640 * 480 * 4, 0));
}

}  // namespace
}  // namespace vesk::game
