// The remake page shell: what starting a page sets and clears, the two
// widget constructors, the tab switch, and the pixels of a lit strip's glow
// and of the page art.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

struct RemakeShell : ::testing::Test {
  Frontend f;
  std::vector<std::uint8_t> canvas;

  // A canvas of the whole page at the given scale, transparent black.
  void target(float scale = 2.0f) {
    f.scale = scale;
    const int w = static_cast<int>(std::lround(f.logicalWidth * scale));
    const int h = static_cast<int>(std::lround(480 * scale));
    canvas.assign(static_cast<std::size_t>(w) * h * 4, 0);
    f.target = &canvas;
    f.targetOrigin[0] = f.targetOrigin[1] = 0;
    f.targetSize[0] = w;
    f.targetSize[1] = h;
  }
  const std::uint8_t* px(int x, int y) const {
    return canvas.data() + (static_cast<std::size_t>(y) * f.targetSize[0] + x) * 4;
  }
  unsigned rgb(int x, int y) const {
    const std::uint8_t* p = px(x, y);
    return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
  }
  int alpha(int x, int y) const { return px(x, y)[3]; }
  bool blank() const {
    for (const std::uint8_t b : canvas)
      if (b) return false;
    return true;
  }
};

TEST_F(RemakeShell, StartingAPageSetsItsStateAfresh) {
  f.remakeWidth = 854;
  f.remakeBegin(Frontend::kQuit, "quit");
  Widget* old = f.rWidget(0, 0, 10, 10, &Frontend::drawRStrip, "old");
  f.gridNav = f.quietBackdrop = f.tabsReversed = true;
  f.pageArt = 164;
  f.pageFrame[2] = 300;
  f.tabIndex = 2;
  f.defaultWidget = old;
  f.remakeTabChanged = [](int) {};
  f.remakeRowHook = [](int) { return true; };
  f.recorded = {"Yes"};
  f.fadeHold = false;
  const std::uint32_t build = f.pageBuild;

  f.remakeWidth = 1000;
  f.remakeBegin(Frontend::kPlayers, "players");
  EXPECT_EQ(f.pageId, Frontend::kPlayers);
  EXPECT_EQ(f.pageLook, 2);
  EXPECT_EQ(f.logicalWidth, 1000);
  EXPECT_EQ(f.pageBuild, build + 1);
  EXPECT_TRUE(f.pageChanged);
  EXPECT_EQ(f.pageName, "players");
  EXPECT_TRUE(f.fadeHold) << "a new page counts as activity for the idle fade";
  EXPECT_FALSE(f.gridNav || f.quietBackdrop || f.tabsReversed);
  EXPECT_EQ(f.pageArt, -1);
  EXPECT_EQ(f.pageFrame[2], 0);
  EXPECT_EQ(f.tabIndex, -1);
  EXPECT_EQ(f.defaultWidget, nullptr);
  EXPECT_FALSE(f.remakeTabChanged);
  EXPECT_FALSE(f.remakeRowHook);
  EXPECT_TRUE(f.recorded.empty());
  EXPECT_EQ(f.hintX, 500);
  EXPECT_EQ(f.hintY, 458);
  EXPECT_EQ(f.hintWidth, 700);
  ASSERT_NE(f.root, nullptr);
  EXPECT_EQ(f.root->firstChild, nullptr);
  EXPECT_EQ(f.widgets.size(), 1u) << "the old tree is gone";
  EXPECT_EQ(f.root->x + f.root->y + f.root->w + f.root->h, 0) << "the root covers the page";
  EXPECT_TRUE(f.root->flags & TextMark);

  f.remakeBegin(Frontend::kPlayers, "players");
  EXPECT_FALSE(f.pageChanged) << "rebuilt in place";
  EXPECT_EQ(f.pageBuild, build + 2);
}

TEST_F(RemakeShell, APageOpenedByAMenuEntryChoosesItsFocusAfresh) {
  struct Case {
    bool restore, pointer, sameName;
    bool reset;
  };
  const Case cases[] = {
      {true, false, false, true},
      {false, false, false, false},
      {true, true, false, false},  // the mouse holds the hand
      {true, false, true, false},  // the same page again
  };
  for (const Case& c : cases) {
    f.remakeBegin(Frontend::kMainMenu, "main0");
    f.pointerX = 300;
    f.pointerY = 200;
    f.restoreFocus = c.restore;
    f.pointerMode = c.pointer;
    f.remakeBegin(Frontend::kMainMenu, c.sameName ? "main0" : "main2");
    EXPECT_EQ(f.pointerX == 0 && f.pointerY == 0, c.reset) << c.restore << c.pointer << c.sameName;
  }
}

TEST_F(RemakeShell, APageWithArtHasItsOwnRootAndNoPanel) {
  f.remakeBegin(Frontend::kQuit, "quit");
  f.panelRect[0] = f.panelRect[2] = 50;
  f.remakePage(Frontend::kPcMode, "pcmode", true);
  EXPECT_TRUE(f.quietBackdrop);
  EXPECT_EQ(f.root->draw, &Frontend::drawRPage);
  EXPECT_EQ(f.panelRect[0] + f.panelRect[1] + f.panelRect[2] + f.panelRect[3], 0);
  EXPECT_EQ(f.defaultWidget, nullptr);
}

TEST_F(RemakeShell, WidgetsGoFirstAmongTheRootsChildren) {
  f.remakeBegin(Frontend::kQuit, "quit");
  Widget* a = f.rWidget(1, 2, 3, 4, &Frontend::drawRStrip, "a");
  Widget* b = f.rWidget(5, 6, 7, 8, &Frontend::drawRPage, "b");
  EXPECT_EQ(f.root->firstChild, b);
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(b->x + b->y + b->w + b->h, 26);
  EXPECT_EQ(b->draw, &Frontend::drawRPage);
  EXPECT_EQ(b->text, "b");
  EXPECT_TRUE(b->flags & TextMark);
  EXPECT_FALSE(b->focusable);
}

TEST_F(RemakeShell, AStripWithAnActionTakesTheFocusAndStopsTheWalk) {
  f.remakeBegin(Frontend::kQuit, "quit");
  int ran = 0;
  bool walkingWhenRun = true;
  Widget* strip = f.rStripButton(100, 50, 200, 30, "Yes", "Leave the game",
                                 [&] {
                                   ++ran;
                                   walkingWhenRun = f.walking;
                                 },
                                 7);
  EXPECT_EQ(strip->draw, &Frontend::drawRStrip);
  EXPECT_EQ(strip->text, "Yes");
  EXPECT_EQ(strip->help, "Leave the game");
  EXPECT_EQ(strip->drawKey, 7);
  EXPECT_EQ(strip->row, 0);
  EXPECT_TRUE(strip->focusable);
  EXPECT_EQ(strip->hit, &Frontend::hitRect);

  // The ordinary pointer activation of what lies under the hand.
  f.pointerX = 299;
  f.pointerY = 79;
  f.activate();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(walkingWhenRun);
  f.pointerX = 300;
  f.activate();
  EXPECT_EQ(ran, 1) << "the box ends before x + w";

  Widget* plain = f.rStripButton(100, 100, 200, 30, "Note", "", nullptr, 0);
  EXPECT_EQ(plain->row, 1);
  EXPECT_FALSE(plain->focusable);
  EXPECT_FALSE(plain->onActivate);
}

TEST_F(RemakeShell, AStripThatRebuildsThePageFromItsActionIsSafe) {
  int builds = 0;
  std::function<void()> build = [&] {
    ++builds;
    f.remakeBegin(Frontend::kQuit, "quit");
    f.rStripButton(0, 0, 100, 100, "again", "", build, 0);
  };
  build();
  f.pointerX = f.pointerY = 50;
  f.activate();
  f.activate();
  EXPECT_EQ(builds, 3);
}

TEST_F(RemakeShell, TabsGoToThePagesHookElseToOptionsAndTheCategories) {
  f.remakeBegin(Frontend::kSettingsList, "set|Video");
  std::vector<int> hooked, categories;
  f.openCategory = [&](int c) { categories.push_back(c); };
  f.remakeTabChanged = [&](int t) { hooked.push_back(t); };
  f.walking = true;
  f.remakeTab(3);
  EXPECT_FALSE(f.walking);
  EXPECT_EQ(hooked, (std::vector<int>{3}));
  EXPECT_TRUE(categories.empty());

  f.remakeTabChanged = nullptr;
  f.remakeTab(3);
  EXPECT_EQ(categories, (std::vector<int>{2}));
  f.remakeTab(0);
  EXPECT_EQ(f.pageId, Frontend::kOptions);
  EXPECT_EQ(categories.size(), 1u);

  f.openCategory = nullptr;
  f.remakeTab(1);  // nowhere to go
  EXPECT_EQ(f.pageId, Frontend::kOptions);
}

TEST_F(RemakeShell, ALitStripGlowsAroundItsGrownPaper) {
  f.remakeBegin(Frontend::kQuit, "quit");
  target(2.0f);
  Widget* strip = f.rStripButton(100, 100, 200, 20, "Yes", "", [] {}, 0);
  f.stackReset();
  f.drawRStrip(*strip);
  EXPECT_TRUE(blank()) << "not focused: no glow";

  // Focused: the paper moves 5 right and grows 5 and 2, to (100, 98) -
  // (310, 122); the glow reaches 9 units beyond it at 0.55 x (1 - d/9)^2.
  strip->flags |= Hovered;
  f.drawRStrip(*strip);
  EXPECT_EQ(rgb(400, 220), 0xB01008u);
  EXPECT_EQ(alpha(400, 220), 140);  // inside: 0.55
  EXPECT_EQ(alpha(400, 190), 62);   // 3 units above: 0.55 x 4/9
  EXPECT_EQ(alpha(400, 178), 0);    // 9 units above
  EXPECT_EQ(alpha(400, 260), 2);    // 8 below
  EXPECT_EQ(alpha(400, 262), 0);
  EXPECT_EQ(alpha(200, 220), 140) << "the left edge moved 5 right and grew 5 left";
  EXPECT_EQ(alpha(181, 220), 0);

  // Another accent: each channel x 1.05 + 8.
  canvas.assign(canvas.size(), 0);
  f.accentColour = 0x204090;
  f.drawRStrip(*strip);
  EXPECT_EQ(rgb(400, 220), 0x294B9Fu);
}

TEST_F(RemakeShell, TilesGlowWhenSelectedAndHeadingsNever) {
  f.remakeBegin(Frontend::kPlayers, "players");
  target(2.0f);
  Widget* tile = f.rStripButton(100, 100, 40, 40, "2", "", [] {}, 0);
  f.stackReset();
  tile->row = 3;
  f.drawRStrip(*tile);
  EXPECT_TRUE(blank());

  tile->row = 4;  // selected, not focused: the glow of 11 units at 0.8, not grown
  f.drawRStrip(*tile);
  EXPECT_EQ(alpha(200, 200), 204);
  EXPECT_EQ(alpha(199, 240), 186) << "x 99.5 lies 0.5 out: 0.8 x (1 - 0.5/11)^2";
  EXPECT_EQ(alpha(200 - 22, 240), 0);

  canvas.assign(canvas.size(), 0);
  tile->flags |= Hovered;  // and focused: grown by 4 and 3, not moved
  f.drawRStrip(*tile);
  EXPECT_EQ(alpha(192, 240), 204);
  EXPECT_EQ(alpha(310, 200), 0) << "the glow ends 11 units past the right edge at 144";
  EXPECT_EQ(alpha(287, 200), 204);

  canvas.assign(canvas.size(), 0);
  tile->row = 2;
  f.drawRStrip(*tile);
  EXPECT_TRUE(blank()) << "a heading has no glow, focused or not";
}

TEST_F(RemakeShell, ThePageArtFillsTheMiddleAndFadesAtItsEdges) {
  // A two-pixel sprite: black on the left, white on the right.
  f.menuSprites.addImage(900, 2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
  f.remakeWidth = 854;
  f.remakePage(Frontend::kPcMode, "art", false);
  f.pageArt = 900;
  target(2.0f);
  f.stackReset();
  f.drawRPage(*f.root);
  // The art spans 107 to 747 across; a unit is 2 pixels.
  const auto at = [](float units) { return static_cast<int>(units * 2); };
  EXPECT_EQ(alpha(at(106), at(100)), 0);
  EXPECT_EQ(alpha(at(107 + 12), at(100)), 128) << "12 of the 24 units of edge fade";
  EXPECT_EQ(alpha(at(747 - 6), at(100)), 64);
  EXPECT_EQ(alpha(at(427), at(100)), 255);
  EXPECT_EQ(rgb(at(427), at(100)), 0x7F7F7Fu) << "halfway between the two pixels";
  EXPECT_EQ(rgb(at(107 + 100), at(100)), 0u) << "clamped to the first pixel";
  EXPECT_EQ(alpha(at(427), at(470)), 58) << "10 of the 44 units of bottom fade";
  EXPECT_EQ(alpha(at(749), at(100)), 0);

  // A sprite the set does not hold draws nothing.
  canvas.assign(canvas.size(), 0);
  f.pageArt = 901;
  f.drawRPage(*f.root);
  EXPECT_TRUE(blank());
}

TEST_F(RemakeShell, TheArchedArtIsCutToItsPanels) {
  // A red picture: within 30 units of a panel's edge red is keyed out.
  std::vector<std::uint8_t> red;
  for (int i = 0; i < 16; ++i) red.insert(red.end(), {200, 40, 30, 255});
  std::vector<std::uint8_t> blue;
  for (int i = 0; i < 16; ++i) blue.insert(blue.end(), {30, 40, 200, 255});
  f.menuSprites.addImage(164, 4, 4, std::move(red));
  f.remakeWidth = 640;
  f.remakePage(Frontend::kPcMode, "pcmode", false);
  f.pageArt = 164;
  target(2.0f);
  f.stackReset();
  f.drawRPage(*f.root);
  EXPECT_EQ(alpha(2 * 20, 2 * 200), 0) << "near the left panel's edge: keyed";
  EXPECT_EQ(alpha(2 * 100, 2 * 200), 255) << "well inside the panel";
  EXPECT_EQ(alpha(2 * 316, 2 * 200), 0) << "between the panels";
  EXPECT_EQ(alpha(2 * 480, 2 * 200), 255) << "inside the right panel";
  EXPECT_EQ(alpha(2 * 157 + 1, 2 * 5), 0) << "above the arch";

  f.menuSprites.addImage(164, 4, 4, std::move(blue));
  f.glyphImages.clear();
  canvas.assign(canvas.size(), 0);
  f.drawRPage(*f.root);
  EXPECT_EQ(alpha(2 * 20, 2 * 200), 255) << "blue stays near the edge";
  EXPECT_EQ(alpha(2 * 157 + 1, 2 * 5), 0);
  EXPECT_GT(alpha(2 * 157 + 1, 2 * 60), 0) << "under the arch";
}

}  // namespace
}  // namespace vesk::game
