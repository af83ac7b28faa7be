// Placing the typing HUD's word boxes and grade popups: on the target, in
// the window and the game area, off the earlier boxes; and a drawn frame
// read back from the GL framebuffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/typing/typing_hud.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "tests/game/typing/typing_hud_fixture.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"

namespace vesk::game {
namespace {

using Place = TypingHud::Place;

// The view's own mapping of the arcade picture onto a window.
TypingHud::Projection viewOf(int W, int H) {
  return [W, H](float x, float y) {
    Typing::Point p;
    GameView::fromArcade(x, y, W, H, p.x, p.y);
    return p;
  };
}

Typing::Label at(float x, float y, int kind = 1) {
  Typing::Label l;
  l.text = "lantern";
  l.x = x;
  l.y = y;
  l.kind = kind;
  l.windowLeft = l.attackLeft = -1;
  l.groupSize = 1;
  return l;
}

struct Window {
  int W, H;
  TypingHud::Projection project;
  float L = 0, R = 0;
  Window(int w, int h) : W(w), H(h), project(viewOf(w, h)) { TypingHud::gameArea(project, W, L, R); }
  Place place(const Typing::Label& l, float w, float h, const std::vector<Place>& earlier = {}, float frac = 1) {
    bool past = false;
    return placeWith(l, w, h, earlier, past, frac);
  }
  Place placeWith(const Typing::Label& l, float w, float h, const std::vector<Place>& earlier, bool& past,
                  float frac = 1) {
    return TypingHud::placeLabel(l, w, h, W, H, project, frac, L, R, earlier, past);
  }
};

TEST(TypingHudPlace, TheScaleFollowsTheWindowHeight) {
  for (const auto& [H, scale] : std::vector<std::pair<int, int>>{
           {240, 2}, {599, 2}, {600, 3}, {999, 3}, {1000, 4}, {1080, 4}, {1799, 4}, {1800, 5}})
    EXPECT_EQ(TypingHud::scaleFor(H), scale) << H;
}

TEST(TypingHudPlace, TheGameAreaIsTheArcadePictureInsideTheWindow) {
  Window wide(1920, 1080);
  EXPECT_FLOAT_EQ(wide.L, 960 - 248 * 2.8125f);
  EXPECT_FLOAT_EQ(wide.R, 960 + 248 * 2.8125f);
  Window narrow(400, 600);  // the picture is wider than the window
  EXPECT_EQ(narrow.L, 0);
  EXPECT_EQ(narrow.R, 400);
}

TEST(TypingHudPlace, ABoxSitsOnItsAnchorMovedByTheFrameFraction) {
  Window win(1920, 1080);
  const float k = 2.8125f;
  Typing::Label l = at(40, -20);
  Place p = win.place(l, 132, 58);
  EXPECT_FLOAT_EQ(p.x, 960 + 40 * k);
  EXPECT_FLOAT_EQ(p.y, 540 + 20 * k);
  EXPECT_EQ(p.w, 132);
  EXPECT_EQ(p.h, 58);
  l.dx = 8;
  l.dy = 4;
  p = win.place(l, 132, 58, {}, 0.25f);
  EXPECT_FLOAT_EQ(p.x, 960 + 42 * k);
  EXPECT_FLOAT_EQ(p.y, 540 + 19 * k);
}

// An ordinary target's box stands above a body too short for it, and above
// a deep target without a body extent.
TEST(TypingHudPlace, AnOrdinaryBoxStandsAboveAShortOrDistantBody) {
  Window win(1920, 1080);
  const float k = 2.8125f;
  Typing::Label l = at(0, 0, 0);
  l.bandLow = 0;
  l.bandHigh = 20;  // 56.25 pixels: under 2.2 box heights
  EXPECT_FLOAT_EQ(win.place(l, 132, 58).y, 540 - 20 * k - 29 - 10.8f);
  l.bandLow = -100;
  l.bandHigh = 100;  // tall enough: the anchor stays
  EXPECT_FLOAT_EQ(win.place(l, 132, 58).y, 540);
  l.bandLow = l.bandHigh = 0;
  l.depth = 71;
  EXPECT_FLOAT_EQ(win.place(l, 132, 58).y, 540 - 29 - 21.6f);
  l.depth = 70;
  EXPECT_FLOAT_EQ(win.place(l, 132, 58).y, 540);
  l.kind = 1;
  l.depth = 90;
  EXPECT_FLOAT_EQ(win.place(l, 132, 58).y, 540) << "only ordinary targets";
}

TEST(TypingHudPlace, ABoxOnAnotherMovesAboveItElseBelowElseAside) {
  {
    Window win(1920, 1080);
    const Place first = win.place(at(0, 0), 132, 58);
    const Place second = win.place(at(0, 0), 132, 58, {first});
    EXPECT_FLOAT_EQ(second.x, first.x);
    EXPECT_FLOAT_EQ(second.y, first.y - 58 - 2) << "above on a tie";
  }
  {
    Window win(1920, 1080);
    const Place first{960, 80, 132, 58};
    const Place second = win.place(at(0, 192 - 80 / 2.8125f), 132, 58, {first});
    EXPECT_FLOAT_EQ(second.y, 80 + 58 + 2) << "no room above";
  }
  {
    Window win(1920, 120);
    win.L = 0;
    win.R = 1920;
    const Place first{960, 60, 132, 58};
    const Place second = win.place(at(0, 0), 132, 58, {first});
    EXPECT_FLOAT_EQ(second.x, 960 + 132 + 2) << "neither above nor below fits";
    EXPECT_FLOAT_EQ(second.y, 60);
  }
}

// Many boxes on one spot: each ends apart from all before it, inside the
// window and the game area.
TEST(TypingHudPlace, AHeapOfBoxesEndsApartAndInside) {
  Window win(1280, 720);
  std::vector<Place> placed;
  for (int i = 0; i < 5; ++i) {
    const float w = 90 + 10 * float(i), h = 40;
    const Place p = win.place(at(10, 5), w, h, placed);
    for (const Place& q : placed)
      EXPECT_FALSE(std::abs(p.x - q.x) < (p.w + q.w) / 2 && std::abs(p.y - q.y) < (p.h + q.h) / 2)
          << "box " << i << " overlaps";
    EXPECT_GE(p.x - w / 2, win.L);
    EXPECT_LE(p.x + w / 2, win.R);
    EXPECT_GE(p.y - h / 2, 0);
    EXPECT_LE(p.y + h / 2, 720);
    placed.push_back(p);
  }
}

TEST(TypingHudPlace, ABossSentenceKeepsToTheMiddleOfTheWindow) {
  Window win(1920, 1080);
  // Anchored at the window's top-left corner.
  const Typing::Label boss = at(-960 / 2.8125f, 192, 2);
  Place p = win.place(boss, 132, 58);
  EXPECT_FLOAT_EQ(p.x, 0.22f * 1920);
  EXPECT_FLOAT_EQ(p.y, 0.12f * 1080);
  // A wide sentence is pulled further in by the game area.
  p = win.place(boss, 400, 58);
  EXPECT_FLOAT_EQ(p.x, win.L + 16.2f + 200);
}

TEST(TypingHudPlace, TheFinalPullInKeepsTheBoxInTheGameAreaAndCountsWhatWasOut) {
  Window win(1920, 1080);
  bool past = false;
  Place p = win.placeWith(at(330, 0), 132, 58, {}, past);
  EXPECT_TRUE(past) << "past R before the pull-in";
  EXPECT_FLOAT_EQ(p.x, win.R - 16.2f - 66);
  p = win.placeWith(at(0, 0), 132, 58, {}, past);
  EXPECT_FALSE(past);
  // Too narrow a game area: centred; too short a window: at mid-height.
  Window slim(1920, 1080);
  slim.L = 900;
  slim.R = 1000;
  EXPECT_FLOAT_EQ(slim.place(at(100, 0), 132, 58).x, 950);
  Window low(640, 50);
  EXPECT_FLOAT_EQ(low.place(at(0, 100), 60, 58).y, 25);
}

Typing::Popup popup(float x, float y, bool anchored, std::uint64_t frame = 0) {
  Typing::Popup p;
  p.x = x;
  p.y = y;
  p.kind = 'A';
  p.frame = frame;
  p.boss = anchored;
  return p;
}

TEST(TypingHudPopups, ARisingPopupClimbsWithItsAge) {
  const int W = 1280, H = 720;
  const auto project = viewOf(W, H);
  const Place young = TypingHud::placePopup(popup(0, 0, false), 150, 30, W, H, 3, 0, project, {});
  const Place old = TypingHud::placePopup(popup(0, 0, false), 150, 30, W, H, 3, 40, project, {});
  EXPECT_FLOAT_EQ(young.y - old.y, 30);
  EXPECT_FLOAT_EQ(young.y, 360 - 10 * 1.875f - 15) << "standing on its point";
  // Held to the window's edges.
  const Place edge = TypingHud::placePopup(popup(-400, -200, false), 150, 30, W, H, 3, 0, project, {});
  EXPECT_FLOAT_EQ(edge.x, 40) << "no box to move it past: it keeps its clamped point";
  EXPECT_FLOAT_EQ(edge.y, 720 - 8 - 15);
}

TEST(TypingHudPopups, AnAnchoredPopupHangsUnderItsPoint) {
  const int W = 1280, H = 720;
  const Place p = TypingHud::placePopup(popup(0, 0, true), 150, 30, W, H, 3, 20, viewOf(W, H), {});
  EXPECT_FLOAT_EQ(p.x, 640);
  EXPECT_FLOAT_EQ(p.y, 360 + 48 + 15);
  const Place corner = TypingHud::placePopup(popup(-400, 300, true), 150, 30, W, H, 3, 0, viewOf(W, H), {});
  EXPECT_FLOAT_EQ(corner.x, 0.22f * 1280);
  EXPECT_FLOAT_EQ(corner.y, 0.12f * 720 + 15);
}

TEST(TypingHudPopups, APopupOnABoxTakesTheNearestFreeSpot) {
  const int W = 1280, H = 720;
  const auto project = viewOf(W, H);
  const Place wanted = TypingHud::placePopup(popup(0, 0, true), 150, 30, W, H, 3, 0, project, {});
  // A box just under the wanted spot: above it is nearest.
  const Place box{640, wanted.y + 10, 200, 40};
  const Place moved = TypingHud::placePopup(popup(0, 0, true), 150, 30, W, H, 3, 0, project, {box});
  EXPECT_FLOAT_EQ(moved.x, 640);
  EXPECT_FLOAT_EQ(moved.y, box.y - 35 - 2);
  // Boxes all around: the popup stays where it wanted to be.
  std::vector<Place> wall;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 30; ++j) wall.push_back({float(j) * 44 + 22, float(i) * 80 + 40, 44, 80});
  const Place stuck = TypingHud::placePopup(popup(0, 0, true), 150, 30, W, H, 3, 0, project, wall);
  EXPECT_FLOAT_EQ(stuck.x, wanted.x);
  EXPECT_FLOAT_EQ(stuck.y, wanted.y);
}

// A frame drawn for real: two boxes at one spot, the locked word on top,
// the second above it; the counters grow and the pictures are kept.
class TypingHudDraw : public test::TypingHudGl {};

int rows(const std::vector<std::uint8_t>& pic, int W, int H, test::Pixel colour, int& top, int& bottom) {
  int count = 0;
  top = H;
  bottom = -1;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (test::pixelAt(pic, W, x, y) == colour) {
        ++count;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return count;
}

TEST_F(TypingHudDraw, TwoBoxesOnOneTargetAreDrawnApart) {
  test::TypingHudBoard board;
  const int W = 320, H = 240;
  test::GlTarget target(W, H);
  ASSERT_TRUE(target.complete());
  target.clear(0, 0, 0);
  Typing typing;
  typing.config.boxShadow = false;
  Typing::Label a = at(0, 0), b = at(0, 0);
  a.locked = true;
  a.task = 0x600000;
  b.task = 0x600400;
  typing.labels = {a, b};
  TypingHud hud;
  const std::uint64_t placed = TypingHud::boxStats[0];
  hud.draw(board.rt, typing, W, H, viewOf(W, H), 1);
  const auto pic = target.rgba();
  int redTop = 0, redBottom = 0, greenTop = 0, greenBottom = 0;
  ASSERT_GT(rows(pic, W, H, {225, 35, 25, 255}, redTop, redBottom), 0) << "the locked box";
  ASSERT_GT(rows(pic, W, H, {60, 220, 70, 255}, greenTop, greenBottom), 0) << "the other box";
  // Scale 2: boxes 132 x 58 centred on the window's middle, the second
  // one 60 pixels higher.
  EXPECT_EQ(redTop, 120 - 29);
  EXPECT_EQ(redBottom, 120 + 28);
  EXPECT_EQ(greenTop, 120 - 29 - 60);
  EXPECT_EQ(greenBottom, 120 + 28 - 60);
  EXPECT_EQ(TypingHud::boxStats[0], placed + 2);
  ASSERT_EQ(hud.slots.size(), 2u);
  EXPECT_EQ(hud.slots[0].w, 132);
  const std::string key = hud.slots[0].key;
  hud.draw(board.rt, typing, W, H, viewOf(W, H), 1);
  EXPECT_EQ(hud.slots[0].key, key);
  typing.labels[0].typed = 2;
  hud.draw(board.rt, typing, W, H, viewOf(W, H), 1);
  EXPECT_NE(hud.slots[0].key, key) << "a typed letter makes the picture again";
  hud.shutdown();
}

// A popup takes the slot after the labels and shows its grade box.
TEST_F(TypingHudDraw, APopupIsDrawnAfterTheBoxesInTheSlotAfterThem) {
  test::TypingHudBoard board;
  const int W = 320, H = 240;
  test::GlTarget target(W, H);
  target.clear(0, 0, 0);
  Typing typing;
  typing.labels = {at(-100, 0)};
  Typing::Popup p = popup(100, 0, false);
  p.kind = 'S';
  typing.popups = {p};
  TypingHud hud;
  hud.draw(board.rt, typing, W, H, viewOf(W, H), 1);
  ASSERT_EQ(hud.slots.size(), 2u);
  EXPECT_EQ(hud.slots[1].key, "grade|2S");
  EXPECT_EQ(hud.slots[1].w, 100);
  int top = 0, bottom = 0;
  EXPECT_GT(rows(target.rgba(), W, H, {255, 200, 40, 255}, top, bottom), 0) << "the S in gold";
  hud.shutdown();
}

}  // namespace
}  // namespace vesk::game
