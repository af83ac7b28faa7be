// The remake page shell: what starting a page sets and clears, the two
// widget constructors, the tab switch, and the pixels of a lit strip's glow
// and of the page art.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/menu_font.h"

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

TEST_F(RemakeShell, ThePanelBleedsFromItsBottomEdgeExceptOnTheQuitPage) {
  f.remakeBegin(Frontend::kPlayers, "players");
  EXPECT_EQ(f.root->draw, &Frontend::drawRPanel);
  target(2.0f);
  const int panel[4] = {282, 150, 290, 148};
  std::copy(std::begin(panel), std::end(panel), f.panelRect);
  for (const int style : {0, 1, 2, 3}) {
    f.layerTiles.clear();
    canvas.assign(canvas.size(), 0);
    f.root->row = style;
    f.stackReset();
    f.drawRPanel(*f.root);
    EXPECT_EQ(f.layerTiles.count("B282,150,290,148"), style == 2 ? 0u : 1u) << style;
    EXPECT_FALSE(blank()) << "the torn panel, style " << style;
  }
  // Without blood pictures the banner layer is there and empty.
  ASSERT_EQ(f.layerTiles.count("B282,150,290,148"), 1u);
  const Frontend::Tile& banner = f.layerTiles.at("B282,150,290,148");
  EXPECT_EQ(banner.w, 581);  // 282 to 572 units at 2 pixels a unit, and one more
  for (const std::uint8_t b : banner.pixels) ASSERT_EQ(b, 0);
}

// Paper and torn panels render once into layers keyed by their arguments, so
// the keys show what was asked for.
TEST_F(RemakeShell, StripsLieOnPaperOfTheirKindAndLeanByTheirSeed) {
  f.remakeBegin(Frontend::kQuit, "quit");
  target(2.0f);
  f.stackReset();
  struct Case {
    int style, seed;
    bool hot;
    const char* paper;
  };
  const Case cases[] = {
      {0, 7, false, "P100,100,200,30,7,0,1"},
      {0, 5, false, "P100,100,200,30,5,0.006,1"},
      {0, -1, false, "P100,100,200,30,-1,-0.012,1"},  // the remainder keeps the seed's sign
      {0, 7, true, "P100,98,210,34,7,0,0"},            // moved 5 right, grown 5 and 2
      {1, 7, false, "P100,100,200,30,7,0,2"},
      {3, 7, false, "P100,100,200,30,7,0,1"},
      {4, 7, false, "P100,100,200,30,7,0,0"},
      {4, 7, true, "P96,97,208,36,7,0,0"},  // grown 4 and 3, not moved
  };
  for (const Case& c : cases) {
    Widget* strip = f.rStripButton(100, 100, 200, 30, "Yes", "", [] {}, c.seed);
    strip->row = c.style;
    if (c.hot) strip->flags |= Hovered;
    f.layerTiles.clear();
    f.drawRStrip(*strip);
    EXPECT_EQ(f.layerTiles.count(c.paper), 1u) << c.paper;
  }
  f.layerTiles.clear();
  Widget* heading = f.rStripButton(100, 100, 200, 30, "Yes", "", [] {}, 0);
  heading->row = 2;
  f.drawRStrip(*heading);
  EXPECT_TRUE(f.layerTiles.empty()) << "a heading has no paper";
}

TEST_F(RemakeShell, PanelsAndFramesAreTornPanelsOfTheirKind) {
  f.remakeBegin(Frontend::kMainMenu, "main0");
  target(2.0f);
  f.stackReset();
  const int panel[4] = {282, 150, 290, 148};
  std::copy(std::begin(panel), std::end(panel), f.panelRect);
  for (const auto& [style, key] : std::vector<std::pair<int, std::string>>{
           {0, "T282,150,290,148,3,1,0.94"}, {1, "T282,150,290,148,9,1,0.94"},
           {2, "T282,150,290,148,5,1,0.94"}, {3, "T282,150,290,148,5,1,0.94"}}) {
    f.root->row = style;
    f.layerTiles.clear();
    f.drawRPanel(*f.root);
    EXPECT_EQ(f.layerTiles.count(key), 1u) << style;
  }

  f.remakePage(Frontend::kPcMode, "pcmode", false);
  f.layered = true;  // no splatter layers on the CPU
  f.layerTiles.clear();
  f.drawRPage(*f.root);
  EXPECT_TRUE(f.layerTiles.empty()) << "no art, no frame";
  const int frame[5] = {20, 30, 600, 400, 7};
  std::copy(std::begin(frame), std::end(frame), f.pageFrame);
  f.drawRPage(*f.root);
  EXPECT_EQ(f.layerTiles.count("T20,30,600,400,7,1,0.94"), 1u);
}

TEST_F(RemakeShell, OnTheCpuThePageSplatterLiesInThreeCachedLayers) {
  f.remakeWidth = 854;
  f.remakeBegin(Frontend::kQuit, "quit");
  target(2.0f);
  f.stackReset();
  f.layered = true;
  f.drawRPanel(*f.root);
  EXPECT_EQ(f.layerTiles.count("SL854"), 0u) << "the GPU draws it in layered frames";

  f.layered = false;
  for (void (Frontend::*root)(Widget&) : {&Frontend::drawRPanel, &Frontend::drawRPage}) {
    f.layerTiles.clear();
    (f.*root)(*f.root);
    ASSERT_EQ(f.layerTiles.count("SL854"), 1u);
    ASSERT_EQ(f.layerTiles.count("SR854"), 1u);
    ASSERT_EQ(f.layerTiles.count("SM854"), 1u);
    // The left 307 units, the right 307 from 547, the top 144 between.
    const Frontend::Tile &left = f.layerTiles.at("SL854"), &right = f.layerTiles.at("SR854"),
                         &middle = f.layerTiles.at("SM854");
    EXPECT_EQ(left.x, 0);
    EXPECT_EQ(left.w, 615);
    EXPECT_EQ(right.x, 1094);
    EXPECT_EQ(right.w, 614);
    EXPECT_EQ(middle.x, 614);
    EXPECT_EQ(middle.w, 481);
    EXPECT_EQ(middle.h, 289);
    EXPECT_EQ(left.h, 960);
  }
}

TEST_F(RemakeShell, TheMainMenusPanelCarriesTheTitleLogoAndTheWordmark) {
  f.remakeWidth = 854;
  f.remakeBegin(Frontend::kMainMenu, "main0");
  f.layered = true;  // no splatter in the way
  target(2.0f);
  f.stackReset();
  const int panel[4] = {282, 200, 290, 148};
  std::copy(std::begin(panel), std::end(panel), f.panelRect);
  // A 640 x 240 logo: 340 units wide, 127.5 high, at x 257 and y 200 - 105.5.
  f.logoW = 640;
  f.logoH = 240;
  f.logoPixels.assign(640u * 240u * 4u, 0);
  for (std::size_t i = 0; i < f.logoPixels.size(); i += 4) {
    f.logoPixels[i] = static_cast<std::uint8_t>(i / 4 % 640 / 3);
    f.logoPixels[i + 1] = 90;
    f.logoPixels[i + 3] = 255;
  }
  f.wordmarkW = 300;
  f.wordmarkH = 60;
  f.wordmarkPixels.assign(300u * 60u * 4u, 255);
  // What the logo and the wordmark alone give, above the panel's tile.
  std::vector<std::uint8_t> expected(canvas.size(), 0);
  f.target = &expected;
  const float k = 340.0f / 640;
  f.rImage(f.logoPixels, 640, 240, 257, 94.5f, 340, 127.5f, 1);
  f.rImageSoft(f.wordmarkPixels, 300, 60, 257 + 286 * k - 50 * k, 94.5f + 282 * k - 10 * k, 100 * k, 20 * k);
  f.target = &canvas;
  f.root->row = 0;
  f.drawRPanel(*f.root);
  const std::size_t rows = 2 * (200 - 16);  // the torn panel's tile starts 16 units above it
  const std::size_t bytes = rows * static_cast<std::size_t>(f.targetSize[0]) * 4;
  EXPECT_TRUE(std::equal(canvas.begin(), canvas.begin() + static_cast<long>(bytes), expected.begin()));
  EXPECT_NE(std::count(expected.begin(), expected.begin() + static_cast<long>(bytes), 255), 0);

  // Other panels have no logo; a missing logo takes the wordmark with it.
  for (const int style : {1, 0}) {
    if (style == 0) f.logoW = 0;
    canvas.assign(canvas.size(), 0);
    f.root->row = style;
    f.drawRPanel(*f.root);
    EXPECT_EQ(std::count(canvas.begin(), canvas.begin() + static_cast<long>(bytes), 0),
              static_cast<long>(bytes))
        << style;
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

// The glow is seen where the paper and its shadow never reach: 7 units and
// more beyond the paper's rectangle.
TEST_F(RemakeShell, ALitStripGlowsAroundItsGrownPaper) {
  f.remakeBegin(Frontend::kQuit, "quit");
  target(2.0f);
  Widget* strip = f.rStripButton(100, 100, 200, 20, "Yes", "", [] {}, 0);
  f.stackReset();
  f.drawRStrip(*strip);
  EXPECT_EQ(alpha(400, 182), 0) << "not focused: no glow";

  // Focused: the paper moves 5 right and grows 5 and 2, to (100, 98) -
  // (310, 122); the glow reaches 9 units beyond it at 0.55 x (1 - d/9)^2.
  canvas.assign(canvas.size(), 0);
  strip->flags |= Hovered;
  f.drawRStrip(*strip);
  EXPECT_EQ(rgb(400, 182), 0xB01008u);
  EXPECT_EQ(alpha(400, 182), 7);  // 7 units above
  EXPECT_EQ(alpha(184, 220), 2);  // 8 units left
  EXPECT_EQ(alpha(182, 220), 0);  // 9 units left
  EXPECT_EQ(alpha(400, 178), 0);

  // Another accent: each channel x 1.05 + 8.
  canvas.assign(canvas.size(), 0);
  f.accentColour = 0x204090;
  f.drawRStrip(*strip);
  EXPECT_EQ(rgb(400, 182), 0x294B9Fu);
}

TEST_F(RemakeShell, ASelectedTileGlowsFocusedOrNotAndGrowsWithoutMoving) {
  f.remakeBegin(Frontend::kPlayers, "players");
  target(2.0f);
  Widget* tile = f.rStripButton(100, 100, 40, 40, "2", "", [] {}, 0);
  f.stackReset();
  tile->row = 3;
  f.drawRStrip(*tile);
  EXPECT_EQ(alpha(240, 186), 0) << "a tile not selected";

  // Selected: 11 units of glow at 0.8 around the tile itself.
  tile->row = 4;
  f.drawRStrip(*tile);
  EXPECT_EQ(alpha(240, 186), 27);  // 7 units above: 0.8 x (4/11)^2
  EXPECT_EQ(alpha(180, 240), 2);   // 10 units left
  EXPECT_EQ(alpha(240, 180), 2);   // 10 units above

  // Focused too: grown by 4 and 3, to (96, 97) - (144, 143).
  canvas.assign(canvas.size(), 0);
  tile->flags |= Hovered;
  f.drawRStrip(*tile);
  EXPECT_EQ(alpha(240, 180), 27);  // 7 above the grown top
  EXPECT_EQ(alpha(178, 240), 27);  // 7 left of the grown left edge
}

TEST_F(RemakeShell, ThePageArtFillsTheMiddleAndFadesAtItsEdges) {
  // A two-pixel sprite: black on the left, white on the right.
  f.menuSprites.addImage(900, 2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
  f.remakeWidth = 854;
  f.remakePage(Frontend::kPcMode, "art", false);
  f.pageArt = 900;
  f.layered = true;  // the art alone, without the splatter
  target(2.0f);
  f.stackReset();
  f.drawRPage(*f.root);
  EXPECT_EQ(f.layerTiles.count("ART900,854"), 1u) << "drawn once into a cached layer";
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
  f.layerTiles.clear();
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
  f.layered = true;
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
  f.layerTiles.clear();
  canvas.assign(canvas.size(), 0);
  f.drawRPage(*f.root);
  EXPECT_EQ(alpha(2 * 20, 2 * 200), 255) << "blue stays near the edge";
  EXPECT_EQ(alpha(2 * 157 + 1, 2 * 5), 0);
  EXPECT_GT(alpha(2 * 157 + 1, 2 * 60), 0) << "under the arch";
}

// Lettering, over the synthetic menu font, compared with the text call the
// shell should have made.
struct RemakeShellText : RemakeShell {
  test::MenuFont font{f};
  std::vector<std::uint8_t> expected;

  void SetUp() override {
    f.remakeWidth = 640;
    f.remakeBegin(Frontend::kQuit, "quit");
    target(2.0f);
    expected = canvas;
    f.stackReset();
  }
  // The same text drawn straight into the expected picture.
  void text(const std::string& s, float x, float y, float size, unsigned colour, float wear, int seed,
            int flags) {
    std::vector<std::uint8_t>* was = f.target;
    f.target = &expected;
    f.rText(s, x, y, size, colour, 1, wear, seed, flags);
    f.target = was;
  }
};

TEST_F(RemakeShellText, AHeadingIsLetteringOnlyFocusedOrNot) {
  Widget* heading = f.rStripButton(100, 50, 300, 30, "Options", "", [] {}, 4);
  heading->row = 2;
  text("Options", 250, 52, 19, 0xE0261C, 0.12f, 4, 3);
  f.drawRStrip(*heading);
  ASSERT_NE(canvas, std::vector<std::uint8_t>(canvas.size(), 0));
  EXPECT_EQ(canvas, expected);
  heading->flags |= Hovered;
  canvas.assign(canvas.size(), 0);
  f.drawRStrip(*heading);
  EXPECT_EQ(canvas, expected);
}

TEST_F(RemakeShellText, ALabelTooWideShrinksToNoLessThanOverHalfItsSize) {
  Widget* label = f.rWidget(100, 100, 200, 30, &Frontend::drawRLabel, "Difficulty");
  label->row = 0x8A827A;
  label->drawKey = 9;
  const float size = 30 * 0.66f;
  const float width = f.rTextWidth("Difficulty", size);
  ASSERT_GT(width, 30);

  label->maxTextWidth = static_cast<int>(width) + 1;  // fits
  text("Difficulty", 200, 104, size, 0x8A827A, 0.1f, 9, 3);
  f.drawRLabel(*label);
  EXPECT_EQ(canvas, expected);

  // A third of the width it needs: shrunk only to 0.55, lowered by half of
  // what it lost.
  label->maxTextWidth = static_cast<int>(width / 3);
  canvas.assign(canvas.size(), 0);
  expected.assign(expected.size(), 0);
  const float shrunk = 0.55f * size;
  text("Difficulty", 200, 104 + (size - shrunk) * 0.5f, shrunk, 0x8A827A, 0.1f, 9, 3);
  f.drawRLabel(*label);
  EXPECT_EQ(canvas, expected);
}

TEST_F(RemakeShellText, AStripLabelThatCannotFitIsReported) {
  f.shotCheck = true;
  Widget* roomy = f.rStripButton(100, 100, 400, 30, "Yes", "", [] {}, 0);
  f.drawRStrip(*roomy);
  EXPECT_TRUE(f.overflows.empty());
  // 30 units of room: even at the smallest size of 8 the label is wider.
  Widget* narrow = f.rStripButton(100, 200, 60, 30, "Configure the controllers", "", [] {}, 0);
  f.drawRStrip(*narrow);
  ASSERT_EQ(f.overflows.size(), 1u);
  EXPECT_EQ(f.overflows[0].text, "Configure the controllers");
  EXPECT_GT(f.overflows[0].amount, 2);
  f.shotCheck = false;
  f.drawRStrip(*narrow);
  EXPECT_EQ(f.overflows.size(), 1u);
}

}  // namespace
}  // namespace vesk::game
