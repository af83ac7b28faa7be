// The remake look's layered frames: which canvas pixels a layer covers, the
// layer cache (reuse, its limit, its generation rule), the splatter job run
// one at a time off the main thread, the record handed to the HUD with the
// hand sprite and the Gallery and Scenes pages' specials, and the animated
// panels rendered again for a new canvas size.
#include "game/frontend_remake/gpu_layers.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/hud/hud.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/game/frontend_remake/rainbow_menus.h"
#include "tests/game/frontend_remake/remake_page.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/support/fresh_process.h"
#include "tests/support/gl_target.h"

namespace vesk::game {
namespace {

using test::PaintedPage;
using Strings = std::vector<std::string>;

// A layered page `width` units wide at scale 2, drawn once.
void layeredPage(PaintedPage& p, const std::string& name, int width = 100) {
  p.begin(name, width);
  p.layered = true;
  p.remakeRender();
}

void drawFrame(PaintedPage& p) {
  p.drawn.clear();
  p.remakeRender();
}

TEST(RemakeGpuLayers, ALayerCoversTheCanvasPixelsOfItsRectangle) {
  const struct {
    float x, y, w, h;
    int part[4];  // x, y, w, h; w 0: no part
  } cases[] = {
      {10, 20, 5, 5, {20, 40, 11, 11}},
      {-3, 0, 2.5f, 5, {0, 0, 0, 0}},       // ends a whole pixel before the canvas
      {-3, 0, 2.75f, 5, {0, 0, 1, 11}},     // ends half a pixel before it
      {100, 0, 5, 5, {0, 0, 0, 0}},         // starts at the right edge
      {99.6f, 0, 5, 5, {199, 0, 1, 11}},    // starts in the last column
      {0, 480, 5, 5, {0, 0, 0, 0}},         // starts at the bottom
      {0, -10, 5, 9.75f, {0, 0, 11, 1}},
  };
  for (const auto& c : cases) {
    PaintedPage p;
    layeredPage(p, "main");
    auto& parts = p.layerState().frameParts;
    parts.clear();
    int drawn = 0;
    p.layerInto("", c.x, c.y, c.w, c.h, [&] {
      ++drawn;
      p.rBlend(p.targetOrigin[0], p.targetOrigin[1], 0xFFFFFF, 1);
    });
    const bool want = c.part[2] > 0;
    ASSERT_EQ(parts.size(), want ? 1u : 0u) << c.x << "," << c.y;
    EXPECT_EQ(drawn, want ? 1 : 0);
    EXPECT_EQ(p.target, p.mainTarget) << "the target is the frame's again";
    if (!want) continue;
    const auto& part = parts[0];
    EXPECT_EQ((std::vector<int>{part.x, part.y, part.w, part.h}), std::vector<int>(c.part, c.part + 4));
    ASSERT_EQ(part.pixels.size(), std::size_t(part.w) * std::size_t(part.h) * 4);
    EXPECT_EQ(part.pixels[3], 255) << "drawn through the target at the part's own origin";
    EXPECT_EQ(part.alpha, 1.0f);
  }
}

// The hand on the widget `hot`.
void focus(PaintedPage& p, const char* hot) {
  for (Widget* w = p.root->firstChild; w; w = w->next)
    if (w->text == hot) w->flags |= Hovered;
}

// A layered page of two widgets, A and B, as a new build.
void twoWidgets(PaintedPage& p) {
  layeredPage(p, "main");
  p.add(10, 10, 20, 10, "A", 1);
  p.add(10, 40, 20, 10, "B", 2);
  ++p.pageBuild;
}

TEST(RemakeGpuLayers, FocusBackAndForthReusesTheCachedLayer) {
  PaintedPage p;
  twoWidgets(p);
  focus(p, "A");
  drawFrame(p);
  const auto first = p.layerState().frameParts.at(0).pixels;
  for (const char* hot : {"B", "A"}) {
    focus(p, hot);
    drawFrame(p);
  }
  // A drawn hot only the first time; on the way back its layer is a copy.
  EXPECT_EQ(p.texts(), Strings{});
  ASSERT_EQ(p.layerState().frameParts.size(), 1u);
  EXPECT_EQ(p.layerState().frameParts[0].pixels, first);
  EXPECT_EQ(p.layerState().layerCache.size(), 2u);
}

TEST(RemakeGpuLayers, AFullCacheStillDrawsTheLayerButKeepsNoMore) {
  PaintedPage p;
  twoWidgets(p);
  drawFrame(p);  // a new generation: the cache starts empty
  p.layerState().layerCacheBytes = Frontend::GpuLayers::kCacheBytes - 10;
  for (const char* hot : {"A", "B", "A"}) {
    focus(p, hot);
    drawFrame(p);
    EXPECT_EQ(p.texts(), Strings{hot});
    EXPECT_EQ(p.layerState().frameParts.size(), 1u);
  }
  EXPECT_TRUE(p.layerState().layerCache.empty());
  EXPECT_EQ(p.layerState().layerCacheBytes, Frontend::GpuLayers::kCacheBytes - 10);
}

TEST(RemakeGpuLayers, TheCacheOutlivesSettingsRebuildsButNotOtherRebuilds) {
  const struct {
    const char* name;
    bool kept;
  } cases[] = {{"set|Video", true}, {"main", false}};
  for (const auto& c : cases) {
    PaintedPage p;
    p.layered = true;
    std::set<std::string> before;
    for (int build = 0; build < 2; ++build) {
      p.begin(c.name, 100);
      p.add(10, 10, 20, 10, "A", 1);
      focus(p, "A");
      drawFrame(p);
      if (build == 0)
        for (const auto& [key, part] : p.layerState().layerCache) before.insert(key);
    }
    ASSERT_EQ(before.size(), 1u);
    const auto& cache = p.layerState().layerCache;
    if (c.kept) {
      // A settings row's focus layer is keyed by its content: the rebuild
      // draws nothing, neither in the base nor in the layers.
      EXPECT_EQ(cache.count(*before.begin()), 1u);
      EXPECT_EQ(p.texts(), Strings{});
    } else {
      EXPECT_EQ(cache.size(), 1u) << "the old generation's layer is gone";
      EXPECT_EQ(p.texts(), (Strings{"A", "A"}));
    }
  }
}

TEST(RemakeGpuLayers, OneSplatterJobRunsAtATimeAndTheLatestKeyFollows) {
  PaintedPage p;
  std::promise<void> release;
  const std::shared_future<void> go = release.get_future().share();
  std::atomic<int> made{0};
  const auto maker = [&](std::uint8_t v) {
    return [go, v, &made] {
      go.wait();
      ++made;
      return std::vector<std::uint8_t>(4, v);
    };
  };
  Frontend::GpuLayers& g = p.layerState();
  p.splatterTick("k1", 8, 9, maker(1));
  p.splatterTick("k2", 8, 9, maker(2));  // the accent changed while it runs
  p.splatterTick("k3", 10, 11, maker(3));  // and again
  EXPECT_EQ(g.splatterJobKey, "k1");
  EXPECT_EQ(g.splatterVersion, 0u);
  release.set_value();
  g.splatterJob.wait();
  p.splatterTick("k3", 10, 11, maker(3));
  EXPECT_EQ(g.splatterPixels, std::vector<std::uint8_t>(4, 1)) << "the first result is installed";
  EXPECT_EQ((std::vector<int>{g.splatterSize[0], g.splatterSize[1]}), (std::vector<int>{8, 9}));
  EXPECT_EQ(g.splatterDoneKey, "k1");
  EXPECT_EQ(g.splatterVersion, 1u);
  ASSERT_TRUE(g.splatterJob.valid()) << "the latest key starts in the same frame";
  EXPECT_EQ(g.splatterJobKey, "k3");
  g.splatterJob.wait();
  p.splatterTick("k3", 10, 11, maker(3));
  EXPECT_EQ(g.splatterPixels, std::vector<std::uint8_t>(4, 3));
  EXPECT_EQ(g.splatterVersion, 2u);
  EXPECT_FALSE(g.splatterJob.valid());
  EXPECT_EQ(made.load(), 2);
}

TEST(RemakeGpuLayers, ThePublishedRecordPointsAtTheFrameAndTheHand) {
  PaintedPage p;
  p.menuSprites.addImage(249, 4, 5, std::vector<std::uint8_t>(4 * 5 * 4, 200));
  layeredPage(p, "main");
  p.add(10, 10, 20, 10, "A", 1);
  ++p.pageBuild;
  focus(p, "A");
  p.bloodColour = 1;  // green: the accent 0x1E8A12
  p.fadeEased = 0.25f;
  p.pointerMode = true;
  p.pointerX = 33;
  p.pointerY = 44;
  p.handAlpha = 0.5f;
  drawFrame(p);
  const Frontend::RemakeLayers& l = p.remakeLayers();
  EXPECT_EQ(l.base, &p.basePixels);
  EXPECT_EQ(l.baseW, 200);
  EXPECT_EQ(l.baseH, 960);
  EXPECT_EQ(l.baseVersion, p.baseVersion);
  EXPECT_EQ(l.parts, &p.layerState().frameParts);
  EXPECT_EQ(l.parts->size(), 1u);
  EXPECT_EQ(l.partsVersion, p.partsVersion);
  EXPECT_EQ(l.logicalWidth, 100);
  EXPECT_EQ(l.idleFade, 0.25f);
  EXPECT_EQ(l.tintOn, 0);
  EXPECT_EQ((std::vector<float>(l.tint, l.tint + 3)), (std::vector<float>{30, 138, 18}));
  EXPECT_EQ(l.animParts, nullptr);
  ASSERT_NE(l.hand, nullptr);
  EXPECT_EQ(l.hand->size(), 80u);
  EXPECT_EQ((std::vector<int>{l.handW, l.handH, l.handSprite}), (std::vector<int>{4, 5, 249}));
  EXPECT_EQ((std::vector<float>(l.handPos, l.handPos + 2)), (std::vector<float>{33, 44}));
  EXPECT_EQ(l.handAlpha, 0.5f);

  const struct {
    bool hidden, range;
    int clickFrame;
  } none[] = {{true, false, 0}, {false, true, 0}, {false, false, 1}};  // frame 250 has no picture
  for (const auto& c : none) {
    p.handHidden = c.hidden;
    p.rangeHoldsPointer = c.range;
    p.clickFrame = c.clickFrame;
    drawFrame(p);
    EXPECT_EQ(p.remakeLayers().hand, nullptr) << c.hidden << c.range << c.clickFrame;
  }
}

TEST(RemakeGpuLayers, TheGalleryViewShowsNoBackdropOnTheGalleryAndTheDarkFillOnScenes) {
  const struct {
    int page;
    bool view;
    int noBackdrop;
    bool panels;
  } cases[] = {
      {Frontend::kGallery, true, 1, true},
      {Frontend::kScenes, true, 0, true},
      {Frontend::kGallery, false, 0, false},
      {Frontend::kMainMenu, true, 0, false},
  };
  for (const auto& c : cases) {
    PaintedPage p;
    layeredPage(p, "gallery");
    p.pageId = c.page;
    p.galleryView = c.view;
    p.layerState().splatterPixels.assign(16, 1);
    p.layers->backdropMul[0] = 0.5f;
    drawFrame(p);
    const Frontend::RemakeLayers& l = p.remakeLayers();
    EXPECT_EQ(l.noBackdrop, c.noBackdrop) << c.page << c.view;
    EXPECT_EQ(l.splatter == nullptr, c.panels) << c.page << c.view;
    ASSERT_EQ(l.animParts != nullptr, c.panels) << c.page << c.view;
    if (!c.panels) continue;
    EXPECT_EQ(l.animParts->size(), 4u);
    EXPECT_EQ(l.backdropMul[0], 1.0f);
    EXPECT_EQ(l.backdropPixels, nullptr);
  }
}

TEST(RemakeGpuLayers, APanelIsRenderedAgainForANewSizeAndSlidesForNewContent) {
  PaintedPage p;
  layeredPage(p, "gallery");
  p.pageId = Frontend::kGallery;
  p.galleryView = true;
  int draws = 0;
  auto& panel = p.layerState().animPanels[0];
  panel.wantedId = "a";
  panel.contentKey = "c";
  std::copy_n(std::vector<int>{10, 10, 20, 20}.begin(), 4, panel.rect);
  panel.draw = [&] {
    ++draws;
    p.rBlend(p.targetOrigin[0], p.targetOrigin[1], 0xFF0000, 1);
  };
  drawFrame(p);
  const auto& parts = p.layerState().animParts;
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ((std::vector<int>{parts[3].x, parts[3].w}), (std::vector<int>{20, 41}));
  EXPECT_EQ(parts[3].pixels[3], 255);
  EXPECT_EQ(parts[3].alpha, 1.0f) << "the first content shows at once";
  EXPECT_FALSE(panel.sliding);
  drawFrame(p);
  EXPECT_EQ(draws, 1) << "the same content at the same size is kept";

  const std::uint64_t version = p.layerState().animVersion;
  p.setOutputHeight(1440);
  drawFrame(p);
  EXPECT_EQ(draws, 2);
  EXPECT_EQ((std::vector<int>{parts[3].x, parts[3].w}), (std::vector<int>{30, 61}));
  EXPECT_FALSE(panel.sliding) << "no slide for a new size";
  EXPECT_GT(p.layerState().animVersion, version);

  panel.wantedId = "b";
  panel.contentKey = "d";
  drawFrame(p);
  EXPECT_EQ(draws, 3);
  EXPECT_TRUE(panel.sliding);
  EXPECT_EQ(parts[2].w, 61) << "the old part slides out";
  EXPECT_EQ(panel.shownId, "b");
}

// The record composed for real by the HUD on Mesa: a 640-unit page at scale
// 2 in a 640 x 480 window, a unit a window pixel.
class RemakeGpuLayersOnGl : public test::HudGlTest {};

TEST_F(RemakeGpuLayersOnGl, TheHudShowsTheBaseAndTheFocusLayer) {
  PaintedPage p;
  layeredPage(p, "main", 640);
  p.add(100, 200, 50, 80, "A", 0xFF0000);
  p.add(300, 200, 50, 80, "B", 0x0000FF);
  ++p.pageBuild;
  focus(p, "B");
  drawFrame(p);
  test::GlTarget window(640, 480);
  window.clear(0, 0, 0);
  hud.drawRemake(p.remakeLayers(), 640, 480, fitInWindow(float(p.remakeLayers().logicalWidth), 480, 640, 480));
  const std::vector<std::uint8_t> shown = window.rgba();
  // Within the HUD's dither of a level or two.
  const auto near = [&](int x, int y, std::array<int, 3> want) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(test::channelAt(shown, 640, x, y, k) - want[std::size_t(k)]) > 2) return false;
    return true;
  };
  EXPECT_TRUE(near(125, 240, {255, 0, 0})) << "the base";
  EXPECT_TRUE(near(325, 240, {0, 255, 0})) << "the focus layer over the base";
  EXPECT_FALSE(near(200, 240, {255, 0, 0}));
  EXPECT_FALSE(near(200, 240, {0, 255, 0}));
}

// The main menu in layered frames at 12 s, the blood marks read back from a
// window of the canvas's size: the rainbow's green of that moment with the
// rainbow blood mod's menu option on, the look's red without.
TEST_F(RemakeGpuLayersOnGl, TheRainbowRecoloursTheMenusBloodOnTheGpu) {
  // The red and green over the pixels the page's base has in the look's
  // reds; sound when there are some.
  const auto bloodOnScreen = [this](bool rainbowOn) {
    Frontend f;
    test::MenuFont font(f);
    for (int i = 0; i < 6; ++i) f.menuSprites.addImage(1150 + i, 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 220));
    std::optional<test::RainbowMenus> rainbow;
    if (rainbowOn) rainbow.emplace(f);
    f.style = 1;
    f.remakeWidth = 640;
    f.scale = 2;
    f.screenMainMenu();
    f.layered = true;
    f.clockMs = 12000;
    f.remakeRender();
    EXPECT_EQ(f.remakeLayers().tintOn, rainbowOn ? 1 : 0);
    test::GlTarget window(1280, 960);
    window.clear(0, 0, 0);
    hud.drawRemake(f.remakeLayers(), 1280, 960, fitInWindow(float(f.remakeLayers().logicalWidth), 480, 1280, 960));
    const std::vector<std::uint8_t> shown = window.rgba();
    std::array<long, 2> sum = {0, 0};
    int marks = 0;
    for (int y = 0; y < 960; ++y)
      for (int x = 0; x < 1280; ++x) {
        const std::uint8_t* b = f.basePixels.data() + (std::size_t(y) * 1280 + std::size_t(x)) * 4;
        if (b[3] != 255 || b[0] < 60 || b[1] * 4 > b[0] || std::abs(b[1] - b[2]) > 8) continue;
        ++marks;
        sum[0] += test::channelAt(shown, 1280, x, y, 0);
        sum[1] += test::channelAt(shown, 1280, x, y, 1);
      }
    EXPECT_GT(marks, 100);
    return sum;
  };
  const std::array<long, 2> red = bloodOnScreen(false);
  EXPECT_GT(red[0], red[1]);
  test::inFreshProcess([&] {
    const std::array<long, 2> green = bloodOnScreen(true);
    EXPECT_GT(green[1], green[0]) << "the tint (0, 176, 0)";
  });
}

}  // namespace
}  // namespace vesk::game
