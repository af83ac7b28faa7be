// The Firing Range: where the targets start and move to, how shots score,
// the holes, the frame's sights from the pointer and the players' records,
// the pointer the range holds and the click it takes, the widgets'
// boxes and signatures, the range on both settings pages, and its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/gpu_layers.h"
#include "game/hud/sight_art.h"
#include "tests/game/frontend_remake/drawing.h"
#include "tests/game/frontend_remake/settings_fixture.h"

namespace vesk::game {
namespace {

// A range of 400 x 100 units at (100, 200): target radius 17.
constexpr int kX = 100, kY = 200, kW = 400, kH = 100;
constexpr float kR = 17.0f;

class FiringRange : public test::SettingsPageTest {
 protected:
  // A bare page root with the range embedded under it.
  void embed(int look = 2) {
    f.freeTree();
    f.pageLook = look;
    f.root = f.widgetNew();
    f.rangeWidgets(f.root, kX, kY, kW, kH);
  }
  // The targets put where a test wants them, standing.
  void place(std::initializer_list<std::pair<float, float>> at) {
    int i = 0;
    for (const auto& [x, y] : at) {
      f.rangeTargets[i] = Frontend::RangeTarget{};
      f.rangeTargets[i].x = x;
      f.rangeTargets[i].y = y;
      ++i;
    }
  }
  FrontendInput pointerAt(int x, int y, bool click = false) const {
    FrontendInput in;
    in.pointerMoved = true;
    in.pointerX = x;
    in.pointerY = y;
    in.select = in.click = click;
    return in;
  }
  Widget* part(int i) const { return f.rangeParts[i]; }
  // Sight pictures of a white square `size` canvas pixels wide with the
  // hotspot at its middle, asked for at a canvas height of `height`.
  static std::function<bool(int, int, SightArt&)> whiteSight(int size, int height) {
    return [size, height](int, int asked, SightArt& out) {
      EXPECT_EQ(asked, height);
      out.width = out.height = out.drawWidth = out.drawHeight = size;
      out.hotX = out.hotY = size / 2;
      out.pixels.assign(std::size_t(size) * std::size_t(size) * 4, 255);
      return true;
    };
  }
};

TEST_F(FiringRange, TargetsStartInTheirOwnQuartersAndTheSameAfterEveryReset) {
  embed();
  float first[4][2];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Frontend::RangeTarget& t = f.rangeTargets[i];
    EXPECT_GE(t.x, i / 4.0f + 1 / 16.0f);
    EXPECT_LE(t.x, i / 4.0f + 3 / 16.0f);
    EXPECT_GT(t.y, 0.0f);
    EXPECT_LT(t.y, 1.0f);
    EXPECT_EQ(t.hitTime, 0u);
    EXPECT_EQ(t.hitBy, -1);
    f.rangeTargetAt(i, first[i][0], first[i][1]);
    EXPECT_FLOAT_EQ(first[i][0], kX + kW * t.x);
    EXPECT_FLOAT_EQ(first[i][1], kY + kH * t.y);
  }
  // A rebuild keeps the places; a reset brings back the same first ones.
  f.rangeTargets[2].x = 0.9f;
  embed();
  EXPECT_FLOAT_EQ(f.rangeTargets[2].x, 0.9f);
  f.rangeReset();
  for (const Frontend::RangeTarget& t : f.rangeTargets) EXPECT_FLOAT_EQ(t.x, 0.5f);
  embed();
  for (int i = 0; i < 4; ++i) {
    float x = 0, y = 0;
    f.rangeTargetAt(i, x, y);
    EXPECT_FLOAT_EQ(x, first[i][0]);
    EXPECT_FLOAT_EQ(y, first[i][1]);
  }
  float x = 0, y = 0;
  f.rangeTargetAt(9, x, y);  // held to the last target
  EXPECT_FLOAT_EQ(x, first[3][0]);
}

TEST_F(FiringRange, ANewPlaceKeepsClearOfTheOtherTargets) {
  embed();
  for (int round = 0; round < 40; ++round) {
    const int i = round % 4;
    f.rangePlace(i);
    float x = 0, y = 0;
    f.rangeTargetAt(i, x, y);
    SCOPED_TRACE(round);
    EXPECT_GE(x, kX + 4 + kR);
    EXPECT_LE(x, kX + kW - 4 - kR);
    EXPECT_GE(y, kY + 14 + kR);
    EXPECT_LE(y, kY + kH - 14 - kR + 0.01f);
    float nearest = 1e9f;
    for (int j = 0; j < 4; ++j) {
      if (j == i) continue;
      float ox = 0, oy = 0;
      f.rangeTargetAt(j, ox, oy);
      nearest = std::min(nearest, std::hypot(x - ox, y - oy));
    }
    EXPECT_GT(nearest, 2 * kR) << "a range this wide has room to spare";
  }
}

TEST_F(FiringRange, AShotScoresByItsDistanceFromTheCentre) {
  struct Case {
    float distance;
    int points;  // 0: a miss
  };
  for (const Case c : {Case{0, 10}, Case{0.25f * kR, 10}, Case{0.26f * kR, 5}, Case{0.59f * kR, 5},
                       Case{0.61f * kR, 2}, Case{kR, 2}, Case{kR + 0.2f, 0}}) {
    SCOPED_TRACE(c.distance);
    f.rangeReset();
    embed();
    place({{0.5f, 0.5f}, {0.1f, 0.5f}, {0.9f, 0.5f}, {0.3f, 0.2f}});
    f.rangeNow = 5000;
    f.rangeShot(1, 300 + c.distance, 250);
    EXPECT_EQ(f.rangeShots[1], 1);
    EXPECT_EQ(f.rangeShotAt[1], 5000u);
    EXPECT_EQ(f.rangeHits[1], c.points ? 1 : 0);
    EXPECT_EQ(f.rangeScore[1], c.points);
    EXPECT_EQ(f.rangeTargets[0].points, c.points);
    EXPECT_EQ(f.rangeTargets[0].hitBy, c.points ? 1 : -1);
    EXPECT_EQ(f.rangeTargets[0].hitTime, c.points ? 5000u : 0u);
    EXPECT_EQ(f.rangeHoles.size(), c.points ? 0u : 1u);
  }
}

TEST_F(FiringRange, OneShotHitsOneStandingTargetAndTheClockNeverReadsNever) {
  embed();
  // Targets 1 and 2 overlap under the shot: the lower number takes it.
  place({{0.1f, 0.2f}, {0.5f, 0.5f}, {0.52f, 0.5f}, {0.9f, 0.2f}});
  f.rangeNow = 0;
  f.rangeShot(0, 304, 250);
  EXPECT_EQ(f.rangeTargets[1].hitBy, 0);
  EXPECT_EQ(f.rangeTargets[1].hitTime, 1u) << "a hit at clock 0 still counts as down";
  EXPECT_EQ(f.rangeShotAt[0], 1u);
  EXPECT_EQ(f.rangeTargets[2].hitBy, -1);
  // A target that is down cannot be hit: the next shot finds the other one.
  f.rangeShot(2, 304, 250);
  EXPECT_EQ(f.rangeTargets[1].hitBy, 0);
  EXPECT_EQ(f.rangeTargets[2].hitBy, 2);
  EXPECT_EQ(f.rangeHits[2], 1);
  // Shots outside the range count for nothing.
  for (const auto& [x, y] :
       {std::pair{99.9f, 250.0f}, {500.0f, 250.0f}, {300.0f, 199.0f}, {300.0f, 300.0f}})
    f.rangeShot(3, x, y);
  EXPECT_EQ(f.rangeShots[3], 0);
  EXPECT_TRUE(f.rangeHoles.empty());
}

TEST_F(FiringRange, TheTwentyFifthMissDropsTheFirstHole) {
  embed();
  place({{0.9f, 0.9f}, {0.9f, 0.9f}, {0.9f, 0.9f}, {0.9f, 0.9f}});
  for (int n = 0; n < 25; ++n) f.rangeShot(n % 4, float(kX + 4 * n), float(kY + 10));
  ASSERT_EQ(f.rangeHoles.size(), 24u);
  EXPECT_FLOAT_EQ(f.rangeHoles.front().x, 4.0f / kW);
  EXPECT_EQ(f.rangeHoles.front().player, 1);
  EXPECT_FLOAT_EQ(f.rangeHoles.back().x, 96.0f / kW);
  EXPECT_FLOAT_EQ(f.rangeHoles.back().y, 0.1f);
  EXPECT_EQ(f.rangeShots[0], 7);
  f.rangeReset();
  EXPECT_TRUE(f.rangeHoles.empty());
  EXPECT_EQ(f.rangeShots[0], 0);
  EXPECT_NE(f.rangeShotAt[0], 0u) << "a reset keeps the shot times";
}

TEST_F(FiringRange, TheMousePlayersSightFollowsThePointerAndItsClickShoots) {
  embed();
  place({{0.25f, 0.5f}, {0.9f, 0.2f}, {0.9f, 0.8f}, {0.1f, 0.2f}});
  // The pointer holds the range only once it moves or shows.
  FrontendInput still;
  f.pointerX = 150;
  f.pointerY = 250;
  f.rangeTick(still, 100);
  EXPECT_FALSE(f.rangeHoldsPointer);
  EXPECT_FALSE(f.rangeAim[0].shown);
  f.pointerMode = true;
  f.rangeTick(still, 110);
  EXPECT_TRUE(f.rangeHoldsPointer);

  struct Case {
    int seat;   // rangeMouseSeat
    int moved;  // the player whose sight moves
  };
  for (const Case c : {Case{0, 0}, Case{2, 2}, Case{5, 3}, Case{-1, 0}}) {
    SCOPED_TRACE(c.seat);
    f.rangeMouseSeat = c.seat;
    FrontendInput in = pointerAt(200, 250, true);
    f.rangeTick(in, 200);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(f.rangeAim[j].shown, j == c.moved);
    EXPECT_FLOAT_EQ(f.rangeAim[c.moved].x, 200.5f);
    EXPECT_FLOAT_EQ(f.rangeAim[c.moved].y, 250.5f);
    EXPECT_EQ(f.rangeTargets[0].hitBy, c.moved);
    EXPECT_FALSE(in.click || in.select) << "the click is the range's";
    f.rangeTargets[0] = Frontend::RangeTarget{0.25f, 0.5f};
  }

  // An accept key alone does not shoot, and the key stays the menu's.
  f.rangeMouseSeat = 0;
  const int shots = f.rangeShots[0];
  FrontendInput key = pointerAt(150, 250);
  key.select = true;
  f.rangeTick(key, 300);
  EXPECT_TRUE(key.select);
  EXPECT_EQ(f.rangeShots[0], shots);

  // Outside the range the pointer is the menu's again.
  FrontendInput out = pointerAt(50, 250, true);
  f.rangeTick(out, 400);
  EXPECT_FALSE(f.rangeHoldsPointer);
  EXPECT_FALSE(f.rangeAim[0].shown);
  EXPECT_TRUE(out.click);
  // A dragged scroll bar keeps it too.
  f.scrollDrag = 0;
  FrontendInput dragged = pointerAt(150, 250);
  f.rangeTick(dragged, 500);
  EXPECT_FALSE(f.rangeHoldsPointer);
}

TEST_F(FiringRange, ThePlayersRecordsAimAndShoot) {
  embed();
  place({{0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0.1f, 0.2f}});
  f.rangeIn[1] = {true, 200, 250, true};   // on target 0
  f.rangeIn[2] = {true, 300, 250, false};  // aims only
  f.rangeIn[3] = {true, 700, 250, true};   // outside: neither shown nor counted
  FrontendInput none;
  f.rangeTick(none, 1000);
  EXPECT_FALSE(f.rangeAim[0].shown);
  EXPECT_TRUE(f.rangeAim[1].shown);
  EXPECT_TRUE(f.rangeAim[2].shown);
  EXPECT_FLOAT_EQ(f.rangeAim[2].x, 300);
  EXPECT_FALSE(f.rangeAim[3].shown);
  EXPECT_EQ(f.rangeTargets[0].hitBy, 1);
  EXPECT_EQ(f.rangeShots[2], 0);
  EXPECT_EQ(f.rangeShots[3], 0);

  // A hit target stands up elsewhere at the first frame 701 ms after it.
  f.rangeIn[1].fire = false;
  f.rangeTick(none, 1700);
  EXPECT_EQ(f.rangeTargets[0].hitBy, 1);
  f.rangeTick(none, 1701);
  EXPECT_EQ(f.rangeTargets[0].hitBy, -1);
  EXPECT_EQ(f.rangeTargets[0].hitTime, 0u);
  EXPECT_EQ(f.rangeHits[1], 1);
}

TEST_F(FiringRange, AnOpenListTakesTheInputAndAPageWithoutARangeDoesNothing) {
  embed();
  f.pageName = "set|Firing Range";
  f.ddRow = 1;
  f.ddKey = "set|Firing Range";
  f.rangeIn[1] = {true, 200, 250, true};
  f.rangeAim[1] = {true, 1, 1};
  FrontendInput click = pointerAt(150, 250, true);
  f.rangeTick(click, 100);
  EXPECT_FALSE(f.rangeHoldsPointer);
  for (const Frontend::RangeAim& a : f.rangeAim) EXPECT_FALSE(a.shown);
  EXPECT_EQ(f.rangeShots[0] + f.rangeShots[1], 0);
  EXPECT_TRUE(click.click);
  // A list of another page does not.
  f.ddKey = "set|Video";
  f.rangeTick(click, 110);
  EXPECT_EQ(f.rangeShots[0] + f.rangeShots[1], 2);

  f.freeTree();
  EXPECT_FALSE(f.rangeOn);
  f.rangeHoldsPointer = true;
  FrontendInput again = pointerAt(150, 250, true);
  f.rangeTick(again, 200);
  EXPECT_FALSE(f.rangeHoldsPointer);
  EXPECT_TRUE(again.click);
  EXPECT_EQ(f.rangeNow, 200u);
}

TEST_F(FiringRange, TheWidgetsBoxesAndSignatures) {
  f.scale = 2.0f;
  f.rangeText = [] { return std::string("S"); };
  embed();
  place({{0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0.1f, 0.2f}});
  f.rangeKeys = true;
  f.rangeNow = 1000;
  f.rangeShot(0, 200, 250);  // target 0, 10 points
  f.rangeShot(0, 150, 280);  // a hole
  f.rangeIn[2] = {true, 321.7f, 255.3f, false};
  FrontendInput none;
  f.rangeTick(none, 1350);

  EXPECT_EQ(part(0)->value, "1|400S|1,2,10|0,0,0|0,0,0|0,0,0|125,800|key");
  EXPECT_EQ(part(0)->x, kX);
  EXPECT_EQ(part(0)->w, kW);
  // The target's box leaves room above for its points: w0 = 32.
  const Widget* t0 = part(1);
  EXPECT_EQ(t0->x, 200 - 36);
  EXPECT_EQ(t0->y, 250 - 32 - 14);
  EXPECT_EQ(t0->w, 72);
  EXPECT_EQ(t0->h, 82);
  EXPECT_EQ(t0->value, std::to_string((350 * 1873 >> 16) + 1) + ",0,200,250");
  EXPECT_EQ(part(2)->value, "0,-1,300,250");
  // Sights: hidden ones are empty; without pictures 26 units square.
  EXPECT_EQ(part(5)->w, 0);
  EXPECT_EQ(part(5)->value, "");
  const Widget* s2 = part(7);
  EXPECT_EQ(s2->x, 321 - 13);
  EXPECT_EQ(s2->y, 255 - 13);
  EXPECT_EQ(s2->w, 26);
  EXPECT_EQ(s2->value, "1286,1021,0");

  // A picture sizes the sight by its drawn size in units; the flash frame
  // counts the first 200 ms of a shot.
  f.seatSightArt = [](int, int height, SightArt& out) {
    EXPECT_EQ(height, 960);
    out.width = out.height = 30;
    out.drawWidth = out.drawHeight = 60;
    out.pixels.assign(30 * 30 * 4, 255);
    return true;
  };
  f.rangeShotAt[2] = 1300;
  f.rangeTick(none, 1350);
  EXPECT_EQ(s2->w, 2 * 18);
  EXPECT_EQ(s2->value, "1286,1021," + std::to_string((50 * 205 >> 12) + 1));
  f.rangeTick(none, 1500);
  EXPECT_EQ(s2->value, "1286,1021,0");
}

TEST_F(FiringRange, SightPicturesAreKeptByTheSightSettings) {
  int made = 0;
  std::string state = "a";
  f.rangeText = [&state] { return state; };
  f.seatSightArt = [&made](int seat, int, SightArt& out) {
    ++made;
    if (seat == 3) return false;
    out.width = out.height = out.drawWidth = out.drawHeight = 8;
    out.pixels.assign(8 * 8 * 4, 200);
    return true;
  };
  const SightArt* a = f.rangeSight(0, 960);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(f.rangeSight(0, 960), a);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(f.rangeSight(3, 960), nullptr);
  EXPECT_EQ(f.rangeSight(3, 960), nullptr);
  EXPECT_EQ(made, 2) << "a picture that cannot be made is kept as none";
  state = "b";
  f.rangeSight(0, 960);
  EXPECT_EQ(made, 3);
  for (int h = 0; h < 70; ++h) f.rangeSight(1, h);
  EXPECT_LE(f.rangeArt.size(), 65u);
  f.seatSightArt = nullptr;
  EXPECT_EQ(f.rangeSight(0, 960), nullptr);
}

TEST_F(FiringRange, TheRemakeSettingsPageEmbedsTheRangeUnderItsRows) {
  f.rowsTitle = "Firing Range";
  plainRows(8);
  show(-1, "Firing Range");
  ASSERT_TRUE(f.rangeOn);
  const int px = f.panelRect[0], pw = f.panelRect[2];
  EXPECT_EQ(f.rangeRect[0], px + 22);
  EXPECT_EQ(f.rangeRect[1], 26 * 8 + 90);
  EXPECT_EQ(f.rangeRect[2], pw - 44);
  EXPECT_EQ(f.rangeRect[3], (11 - 8) * 26 - 8);
  // The nine parts come last among the root's children, in order.
  std::vector<Widget*> children;
  for (Widget* w = f.root->firstChild; w; w = w->next) children.push_back(w);
  ASSERT_GE(children.size(), 9u);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(children[children.size() - 9 + std::size_t(i)], part(i)) << i;
  EXPECT_TRUE(part(0)->hiddenToo);
  EXPECT_FALSE(part(0)->hidden);
  EXPECT_TRUE(part(5)->hiddenToo && part(5)->hidden);
  EXPECT_FALSE(part(0)->help.empty());

  // With a list of the page open the range is drawn with the page.
  f.ddRow = 0;
  f.ddKey = f.pageName;
  f.ddOpened = true;
  show(-1, "Firing Range");
  EXPECT_TRUE(f.rangeOn);
  EXPECT_FALSE(part(0)->hiddenToo);
  EXPECT_FALSE(part(1)->hiddenToo);

  // Too many rows leave no room; another page has no range.
  f.ddRow = -1;
  plainRows(9);
  show(-1, "Firing Range");
  EXPECT_FALSE(f.rangeOn);
  plainRows(3);
  f.rowsTitle = "Video";
  show(-1, "Video");
  EXPECT_FALSE(f.rangeOn);
}

TEST_F(FiringRange, ARangeOfANewHeightIsDrawnAgainInLayeredFrames) {
  // Three rows, the first with pictures: the range takes the room the rows
  // leave, less while the first row's preview shows.
  f.rowsTitle = "Firing Range";
  int look = 0;
  rows.push_back(choiceRow("Look", 3, &look));
  rows.back().preview = [](int) { return std::string(); };
  rows.push_back(commandRow("Row 1", &runs));
  rows.push_back(commandRow("Row 2", &runs));
  f.layered = true;
  show(-1, "Firing Range");
  // The range background's layer in a frame with the row focused.
  const auto rangeFrame = [this](const std::string& label) -> Frontend::GpuLayers::Part {
    row(label)->flags |= Hovered;
    f.remakeRender();
    for (const Frontend::GpuLayers::Part& p : f.layerState().frameParts)
      if (p.x == (f.rangeRect[0] - 8) * 2 && p.y == (f.rangeRect[1] - 8) * 2) return p;
    return {};
  };
  const auto heightFor = [this] { return (f.rangeRect[1] + f.rangeRect[3] + 8) * 2 + 1 - (f.rangeRect[1] - 8) * 2; };
  const int tall = f.rangeRect[3];
  EXPECT_EQ(rangeFrame("Row 1").h, heightFor());
  rangeFrame("Look");  // asks for the preview's room
  ASSERT_TRUE(f.rebuildRequest);
  f.remakeRender();
  ASSERT_TRUE(f.previewsShown);
  ASSERT_LT(f.rangeRect[3], tall);
  EXPECT_EQ(rangeFrame("Look").h, heightFor()) << "not the taller range's layer from the cache";
}

TEST_F(FiringRange, TheClassicListPageEmbedsTheRangeUnderItsRows) {
  f.style = 0;
  f.rowsTitle = "Firing Range";
  plainRows(8);
  f.rows = rows;
  f.screenExtras();
  ASSERT_TRUE(f.rangeOn);
  EXPECT_EQ(f.rangeRect[0], 80);
  EXPECT_EQ(f.rangeRect[1], 92 + 26 * 8 + 4);
  EXPECT_EQ(f.rangeRect[2], 480);
  EXPECT_EQ(f.rangeRect[3], 306 - 26 * 8);
  EXPECT_FALSE(part(0)->hiddenToo);
  EXPECT_FALSE(part(5)->hidden);
  plainRows(10);  // 46 units left
  f.rows = rows;
  f.screenExtras();
  EXPECT_FALSE(f.rangeOn);
}

TEST_F(FiringRange, AClickOnTheRangeIsNotTheWidgetsUnderIt) {
  f.rowsTitle = "Firing Range";
  plainRows(8);
  show(-1, "Firing Range");
  // A clickable widget under the range.
  int clicked = 0;
  Widget* under = f.widgetNew();
  f.addChild(f.root, under);
  f.setRect(under, f.rangeRect[0], f.rangeRect[1], f.rangeRect[2], f.rangeRect[3]);
  under->focusable = true;
  f.setHandlers(
      under, [&clicked](Widget&) { ++clicked; }, &Frontend::hitRect);
  const int x = f.rangeRect[0] + 30, y = f.rangeRect[1] + 30;
  const auto clickThere = [&](unsigned from) {
    f.update(pointerAt(x, y), from);
    f.update(pointerAt(x, y, true), from + 20);
    for (unsigned t = from + 40; t < from + 1000; t += 20) f.update(FrontendInput{}, t);
  };
  clickThere(1000);
  EXPECT_EQ(f.rangeShots[0], 1);
  EXPECT_EQ(clicked, 0);
  // The same click with the range gone reaches the widget.
  f.rangeOn = false;
  clickThere(3000);
  EXPECT_EQ(clicked, 1);
}

// Pixels: the range at scale 2 in the remake look, at (40, 30) 100 x 60
// units: canvas pixels 80 to 279 across and 60 to 179 down.
class FiringRangePixels : public FiringRange {
 protected:
  FiringRangePixels() {
    f.pageLook = 2;
    f.scale = 2.0f;
    f.logicalWidth = 640;
    canvas();
    f.root = f.widgetNew();
    f.rangeWidgets(f.root, 40, 30, 100, 60);
    f.previewBgTried = true;  // no picture
  }
  void draw(int i) { (f.*(part(i)->draw))(*part(i)); }
};

TEST_F(FiringRangePixels, WithoutAPictureTheRangeIsFlatInsideItsFrame) {
  draw(0);
  EXPECT_EQ(rgb(79, 100), 0x060404u);
  EXPECT_EQ(rgb(280, 100), 0x060404u);
  EXPECT_EQ(rgb(150, 59), 0x060404u);
  EXPECT_EQ(rgb(150, 180), 0x060404u);
  EXPECT_EQ(rgb(79, 59), 0x060404u) << "corners";
  // 0x9A8C80 at 0.8 over the ground, rounded as the blend rounds.
  const unsigned inner = rgb(80, 100);
  EXPECT_EQ(rgb(279, 100), inner);
  EXPECT_EQ(rgb(150, 60), inner);
  EXPECT_EQ(rgb(150, 179), inner);
  EXPECT_NEAR(int(inner >> 16), 0x9A * 0.8 + 0x26 * 0.2, 1);
  EXPECT_EQ(rgb(81, 100), 0x262220u);
  EXPECT_EQ(rgb(150, 120), 0x262220u);
  EXPECT_EQ(alpha(150, 120), 255);
  EXPECT_EQ(alpha(78, 100), 0);
  EXPECT_EQ(alpha(281, 100), 0);
}

TEST_F(FiringRangePixels, APictureIsCutToCoverTheRangeAndDarkened) {
  // 20 x 10: left half red, right half blue. The range is 200 x 120 pixels,
  // so the picture's middle 16.7 columns show.
  f.previewBgW = 20;
  f.previewBgH = 10;
  f.previewBg.assign(20 * 10 * 4, 255);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      std::uint8_t* p = &f.previewBg[std::size_t(y * 20 + x) * 4];
      p[0] = x < 10 ? 200 : 0;
      p[1] = 100;
      p[2] = x < 10 ? 0 : 201;
    }
  draw(0);
  EXPECT_EQ(rgb(100, 120), 110u << 16 | 55u << 8);
  EXPECT_EQ(rgb(260, 120), 55u << 8 | 110u);
  // The cut is centred: the colour changes at the range's middle.
  EXPECT_EQ(rgb(179, 120) >> 16, 110u);
  EXPECT_EQ(rgb(180, 120) >> 16, 0u);
}

TEST_F(FiringRangePixels, HolesAreRingedInTheShootersColourAndClippedOnlyByTheCanvas) {
  f.rangeHoles = {{0.5f, 0.5f, 1}, {0.0f, 0.5f, 2}};
  draw(0);
  // Hole 1 at pixel (180, 120), R = 4.4.
  EXPECT_NEAR(int(rgb(180, 120) >> 16), 0x05 * 0.95 + 0x26 * 0.05, 1);
  const unsigned ring = rgb(184, 120);  // 4.5 from the centre: the ring
  EXPECT_NEAR(int(ring & 0xFF), 0xFF * 0.8 + 0x20 * 0.2, 1);
  EXPECT_EQ(rgb(180, 126), 0x262220u) << "beyond the ring";
  // Hole 2 on the left edge reaches past the frame, onto the empty canvas.
  EXPECT_EQ(rgb(76, 120), 0x46EB46u);
  EXPECT_NEAR(alpha(76, 120), 0.8 * 255, 1);
}

TEST_F(FiringRangePixels, ATargetsRingsAndItsFall) {
  place({{0.5f, 0.5f}, {0.1f, 0.2f}, {0.9f, 0.2f}, {0.9f, 0.8f}});
  f.rangeLayout();
  draw(1);
  // Centre (180, 120), face radius 2 x 10.2 = 20.4 pixels.
  EXPECT_EQ(rgb(180, 120), 0xC81810u);
  EXPECT_EQ(rgb(180 + 7, 120), 0xEDE6D8u);   // t = 0.37
  EXPECT_EQ(rgb(180 + 10, 120), 0xC81810u);  // t = 0.51
  EXPECT_EQ(rgb(180 + 14, 120), 0xEDE6D8u);  // t = 0.71
  EXPECT_EQ(rgb(180 + 17, 120), 0xC81810u);  // t = 0.86
  EXPECT_EQ(rgb(180 + 19, 120), 0x201010u);  // the rim
  EXPECT_EQ(alpha(180 + 23, 120), 0);
  // Round: the same across, down and up.
  for (int d = 0; d < 22; ++d) {
    EXPECT_EQ(rgb(180 + d, 120), rgb(179 - d, 120)) << d;
    EXPECT_EQ(rgb(180, 120 + d), rgb(180 + d, 120)) << d;
  }

  // Hit by player 2: all in its colour, shrinking, then gone at 700 ms.
  std::fill(pixels.begin(), pixels.end(), 0);
  f.rangeTargets[0].hitTime = 1000;
  f.rangeTargets[0].hitBy = 1;
  f.rangeTargets[0].points = 10;
  f.rangeNow = 1000;
  draw(1);
  EXPECT_EQ(rgb(180, 120), 0x5AAAFFu);
  std::fill(pixels.begin(), pixels.end(), 0);
  f.rangeNow = 1350;  // half way: face 12.2 pixels, ring at 29.6
  draw(1);
  EXPECT_NE(alpha(180 + 11, 120), 0);
  EXPECT_EQ(alpha(180 + 16, 120), 0);
  EXPECT_NE(alpha(180 + 29, 120), 0);
  std::fill(pixels.begin(), pixels.end(), 0);
  f.rangeNow = 1700;
  draw(1);
  EXPECT_EQ(inkedIn(120, 100, 240, 180), 0);
}

TEST_F(FiringRangePixels, SightsFlashUnlessTheirStyleSaysNone) {
  struct Case {
    int player, flashStyle;
    bool flashes;
  };
  for (const Case c : {Case{0, 3, true}, Case{1, 3, false}, Case{1, 0, true}, Case{1, 2, true}}) {
    SCOPED_TRACE(c.player * 10 + c.flashStyle);
    std::fill(pixels.begin(), pixels.end(), 0);
    f.rangeMouseSeat = 0;
    f.rangeFlash = c.flashStyle;
    f.rangeAim[c.player] = {true, 90, 60};
    f.rangeShotAt[c.player] = 1000;
    f.rangeNow = 1040;
    draw(5 + c.player);
    EXPECT_EQ(rgb(180, 120), c.flashes ? 0xFFF6D0u : 0u);
    EXPECT_EQ(alpha(180, 120) != 0, c.flashes);
    if (c.flashes) {
      EXPECT_EQ(inkedIn(180 - 4, 120 - 4, 180 + 4, 120 + 4), 64);
    }
  }
  // A short flash is over after 70 ms, a full one after 160.
  std::fill(pixels.begin(), pixels.end(), 0);
  f.rangeNow = 1080;
  draw(6);
  EXPECT_EQ(inkedIn(0, 0, f.targetSize[0], f.targetSize[1]), 0);
  f.rangeAim[1].shown = false;
  f.rangeAim[0] = {true, 90, 60};
  f.rangeShotAt[0] = 1000;
  f.rangeNow = 1150;
  draw(5);
  EXPECT_GT(inkedIn(0, 0, f.targetSize[0], f.targetSize[1]), 0);
}

TEST_F(FiringRangePixels, ASightsPictureHasItsHotspotOnTheAim) {
  f.seatSightArt = whiteSight(10, 960);
  f.rangeAim[2] = {true, 90, 60};
  draw(7);
  EXPECT_EQ(rgb(180, 120), 0xFFFFFFu);
  EXPECT_EQ(rgb(175, 115), 0xFFFFFFu);
  EXPECT_EQ(rgb(184, 124), 0xFFFFFFu);
  EXPECT_EQ(alpha(174, 120), 0);
  EXPECT_EQ(alpha(185, 120), 0);
  EXPECT_EQ(inkedIn(0, 0, f.targetSize[0], f.targetSize[1]), 100);
}

TEST_F(FiringRangePixels, TheTopLineListsThePlayersWhoFired) {
  f.rangeShots[0] = 4;
  f.rangeShots[2] = 2;
  f.rangeHits[2] = 1;
  f.rangeScore[2] = 5;
  draw(0);
  // The same texts drawn on the flat ground where the line goes.
  std::vector<std::uint8_t> range = pixels;
  std::vector<std::uint8_t> expected(pixels.size());
  for (std::size_t i = 0; i < expected.size(); i += 4) {
    expected[i] = 0x26, expected[i + 1] = 0x22, expected[i + 2] = 0x20, expected[i + 3] = 255;
  }
  f.target = &expected;
  f.noTranslate = true;
  f.rText("P1 0 (0/4)", 46, 34, 10, 0xFF3C3C, 0, 0, 0, 1);
  f.rText("P3 5 (1/2)", 46 + f.rTextWidthRaw("P1 0 (0/4)", 10) + 14, 34, 10, 0x46EB46, 0, 0, 0, 1);
  f.noTranslate = false;
  int differ = 0, inked = 0;
  for (int y = 62; y < 100; ++y)
    for (int x = 82; x < 278; ++x) {
      const std::size_t i = (std::size_t(y) * f.targetSize[0] + x) * 4;
      differ += !std::equal(range.begin() + i, range.begin() + i + 4, expected.begin() + i);
      inked += expected[i] != 0x26;
    }
  EXPECT_GT(inked, 0);
  EXPECT_EQ(differ, 0);
}

TEST_F(FiringRange, TheClassicLookDrawsOnePixelAUnitWithItsOwnSightPictures) {
  embed(1);
  std::vector<std::uint8_t> page(640 * 480 * 4, 0);
  f.canvas = &page;
  f.previewBgTried = true;
  f.seatSightArt = whiteSight(5, 480);
  f.rangeAim[1] = {true, 200, 250};
  f.rangeLayout();
  for (int i : {0, 6}) (f.*(part(i)->draw))(*part(i));
  const auto at = [&](int x, int y) {
    const std::uint8_t* p = &page[std::size_t(y * 640 + x) * 4];
    return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
  };
  EXPECT_EQ(at(kX - 1, 260), 0x060404u);
  EXPECT_EQ(at(kX + kW, 260), 0x060404u);
  EXPECT_EQ(at(kX + 1, 260), 0x262220u);
  EXPECT_EQ(at(kX - 2, 260), 0u);
  // The picture's hotspot on the aim.
  EXPECT_EQ(at(200, 250), 0xFFFFFFu);
  EXPECT_EQ(at(198, 248), 0xFFFFFFu);
  EXPECT_EQ(at(202, 252), 0xFFFFFFu);
  EXPECT_EQ(at(197, 250), 0x262220u);
  EXPECT_EQ(at(203, 250), 0x262220u);
  EXPECT_EQ(part(6)->w, 26) << "a small picture keeps the sight's least box";
}

TEST(FiringRangeSwatch, RingsOfPixelsAtThePageScale) {
  vesk::test::Drawing d(100, 100, 2.5f);
  d.fe.pageLook = 2;
  d.fe.stackReset();
  Widget w;
  w.x = 4, w.y = 4, w.w = 12, w.h = 8;  // pixels 10 to 39 across, 10 to 29 down
  w.tint = 0x3366CC;
  d.fe.drawSwatch(w);
  const auto at = [&](int x, int y) {
    const vesk::test::Rgba p = d.at(x, y);
    return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
  };
  EXPECT_EQ(at(10, 10), 0x080404u);
  EXPECT_EQ(at(39, 29), 0x080404u);
  EXPECT_EQ(at(11, 11), 0xD8D0C8u);
  EXPECT_EQ(at(38, 20), 0xD8D0C8u);
  EXPECT_EQ(at(12, 12), 0x3366CCu);
  EXPECT_EQ(at(37, 27), 0x3366CCu);
  EXPECT_EQ(d.at(20, 9)[3], 0);
  EXPECT_EQ(d.at(40, 20)[3], 0);
  EXPECT_EQ(d.drawn(), 30 * 20);
}

}  // namespace
}  // namespace vesk::game
