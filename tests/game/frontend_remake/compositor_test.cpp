// The remake frame compositor: the pixel scale from the window height; what
// is drawn again and what is kept (full and partial base redraws, the
// multiset match of signatures, unchanged frames), the dynamic parts with
// their focus bits, the preview space request, the composition over the
// backdrop to exact pixel values, the hand and the hint line's layout.
#include "game/frontend_remake/compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/frontend_remake/gpu_layers.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/game/frontend_remake/rainbow_menus.h"
#include "tests/game/frontend_remake/remake_page.h"
#include "tests/support/fresh_process.h"

namespace vesk::game {
namespace {

using test::PaintedPage;
using Strings = std::vector<std::string>;

TEST(RemakeCompositor, TheScaleFollowsTheWindowHeightInQuarterSteps) {
  const struct {
    int height;
    float scale;
  } cases[] = {{-5, 2.0f},  {0, 2.0f},    {1, 2.0f},   {480, 2.0f}, {600, 2.0f}, {1000, 2.25f},
               {1080, 2.25f}, {1081, 2.5f}, {1200, 2.5f}, {1440, 3.0f}, {2160, 3.0f}};
  for (const auto& c : cases) {
    Frontend f;
    f.setOutputHeight(c.height);
    EXPECT_EQ(f.scale, c.scale) << c.height;
  }
}

// A settings page of three rows, rebuilt as the tests say.
class RemakeCompositorPage : public ::testing::Test {
 protected:
  void build(const Strings& texts, const std::string& name = "set|Video") {
    p.begin(name);
    for (std::size_t i = 0; i < texts.size(); ++i)
      p.add(10, 10 + 100 * int(i), 50, 20, texts[i], 0x102030u + unsigned(i));
  }
  void frame() {
    p.drawn.clear();
    p.target = &canvas;
    p.remakeRender();
    p.target = nullptr;
  }
  PaintedPage p;
  std::vector<std::uint8_t> canvas;
};

TEST_F(RemakeCompositorPage, ARebuildWithOneChangedRowRedrawsOnlyThatRowsArea) {
  build({"A", "B", "C"});
  frame();
  EXPECT_EQ(p.texts(), (Strings{"A", "B", "C"}));
  EXPECT_EQ(p.baseVersion, 1u);
  EXPECT_EQ(std::vector<int>(p.baseDirty, p.baseDirty + 4), (std::vector<int>{0, 0, 0, 0}));
  const std::vector<std::uint8_t> before = p.basePixels;

  build({"A", "B2", "C"});
  frame();
  EXPECT_EQ(p.texts(), (Strings{"B2"}));
  EXPECT_EQ(p.baseVersion, 2u);
  // B's box (10, 110, 50 x 20) widened by 24 units: x -14 to 84, y 86 to
  // 154, at scale 2 and clipped to the canvas.
  EXPECT_EQ(std::vector<int>(p.baseDirty, p.baseDirty + 4), (std::vector<int>{0, 172, 169, 309}));
  // The row's pixels are the new ones, the rest is the old base.
  EXPECT_EQ(PaintedPage::at(p.basePixels, 400, 30, 230), (std::vector<int>{0x10, 0x20, 0x31, 255}));
  EXPECT_EQ(PaintedPage::at(p.basePixels, 400, 30, 30), PaintedPage::at(before, 400, 30, 30));
  EXPECT_EQ(PaintedPage::at(p.basePixels, 400, 30, 430), PaintedPage::at(before, 400, 30, 430));

  // Built again with nothing changed: nothing is drawn, the version stays.
  build({"A", "B2", "C"});
  frame();
  EXPECT_TRUE(p.drawn.empty());
  EXPECT_EQ(p.baseVersion, 2u);
}

TEST_F(RemakeCompositorPage, OtherPagesAndNestedPagesRedrawInFull) {
  const struct {
    std::string name;
    bool nested;
    bool partial;
  } cases[] = {
      {"set|Video", false, true}, {"jukebox", false, true},  {"main", false, false},
      {"set|Video", true, false}, {"set", false, false},
  };
  for (const auto& c : cases) {
    PaintedPage page;
    std::vector<std::uint8_t> picture;
    for (const char* second : {"B", "B2"}) {
      page.begin(c.name);
      page.add(10, 10, 50, 20, "A", 1);
      Widget* b = page.add(10, 110, 50, 20, second, 2);
      if (c.nested) page.add(0, 0, 5, 5, "inner", 3, b);
      page.drawn.clear();
      page.target = &picture;
      page.remakeRender();
    }
    const Strings want = c.partial ? Strings{"B2"} : c.nested ? Strings{"A", "B2", "inner"} : Strings{"A", "B2"};
    EXPECT_EQ(page.texts(), want) << c.name << c.nested;
    EXPECT_EQ(page.baseDirty[3] != 0, c.partial) << c.name << c.nested;
  }
}

TEST_F(RemakeCompositorPage, IdenticalRowsMatchOneForOne) {
  // Two rows that look the same, one over the other: removing one changes
  // exactly one entry, so their area is drawn again with the one left.
  for (const int twins : {2, 1}) {
    p.begin("set|Video");
    p.add(10, 10, 50, 20, "A", 0x102030u);
    for (int i = 0; i < twins; ++i) p.add(10, 300, 50, 20, "same", 7);
    frame();
  }
  EXPECT_EQ(p.texts(), (Strings{"same"}));
  EXPECT_EQ(p.baseDirty[1], 2 * (300 - 24));
  EXPECT_EQ(PaintedPage::at(p.basePixels, 400, 30, 630), (std::vector<int>{0, 0, 7, 255}));
}

TEST_F(RemakeCompositorPage, AChangeAcrossAlmostTheWholePageRedrawsInFull) {
  build({"A", "B", "C"});
  p.add(0, 0, 200, 480, "sheet", 9);
  frame();
  build({"A", "B", "C"});
  p.add(0, 0, 200, 480, "sheet2", 9);
  frame();
  EXPECT_EQ(p.texts(), (Strings{"A", "B", "C", "sheet2"}));
  EXPECT_EQ(p.baseDirty[2], 0);
}

TEST_F(RemakeCompositorPage, AnUnchangedFrameDrawsNothingInLayeredMode) {
  p.layered = true;
  build({"A", "B", "C"});
  p.root->firstChild->next->flags |= Hovered;
  frame();
  EXPECT_EQ(p.texts(), (Strings{"A", "B", "C", "B"})) << "the focused row again in its own layer";
  EXPECT_FALSE(p.drawn[1].hot);
  EXPECT_TRUE(p.drawn[3].hot);
  EXPECT_EQ(p.layerState().frameParts.size(), 1u);
  EXPECT_TRUE(canvas.empty()) << "layered frames leave the canvas alone";
  const std::uint64_t parts = p.partsVersion;
  p.root->firstChild->next->flags |= Hovered;
  frame();
  EXPECT_TRUE(p.drawn.empty());
  EXPECT_EQ(p.partsVersion, parts);
  EXPECT_EQ(p.remakeLayers().partsVersion, parts);
  EXPECT_EQ(p.remakeLayers().base, &p.basePixels);
}

TEST_F(RemakeCompositorPage, LiveAndFocusedWidgetsAreDrawnHotOnlyInTheirLayers) {
  build({"A", "B"});
  Widget* live = p.add(100, 10, 40, 40, "live", 0x445566);
  live->hidden = true;
  live->flags |= Hovered;
  Widget* focused = p.root->firstChild;
  focused->flags |= Hovered;
  Widget* floating = p.add(100, 300, 40, 40, "over", 0x778899);
  floating->hiddenToo = true;
  frame();
  // The base has every widget but the live and floating ones, unfocused.
  ASSERT_EQ(p.texts(), (Strings{"A", "B", "live", "A", "over"}));
  EXPECT_FALSE(p.drawn[0].hot);
  EXPECT_FALSE(p.drawn[1].hot);
  EXPECT_TRUE(p.drawn[2].hot);
  EXPECT_TRUE(p.drawn[3].hot);
  EXPECT_FALSE(p.drawn[4].hot);
  for (const Widget* w : {live, focused, floating}) EXPECT_EQ(w->flags & Hovered, 0u) << w->text;
  // The focus shows in the picture, not in the base.
  EXPECT_EQ(PaintedPage::at(canvas, 400, 30, 30), (std::vector<int>{0, 0xFF, 0, 255}));
  EXPECT_EQ(PaintedPage::at(p.basePixels, 400, 30, 30), (std::vector<int>{0x10, 0x20, 0x30, 255}));

  // A live widget is drawn every frame its text changes, the rest is kept.
  live->text = "live2";
  frame();
  EXPECT_EQ(p.texts(), (Strings{"live2", "over"}));
}

TEST(RemakeCompositor, TheCpuFrameIsThePageOverTheBackdrop) {
  PaintedPage p;
  p.begin("main", 100);
  Widget* solid = p.add(0, 0, 10, 10, "solid", 0xC86432);
  Widget* half = p.add(20, 0, 10, 10, "half", 0xC86432);
  half->drawKey = 128;
  (void)solid;
  std::vector<std::uint8_t> picture;
  p.target = &picture;
  p.remakeRender();
  ASSERT_EQ(picture.size(), 200u * 960 * 4);
  // Without sprites the backdrop is its flat colour, graded: under the
  // page the backdrop's logical pixel.
  ASSERT_EQ(p.backdropRgb.size(), 100u * 480 * 3);
  const std::uint8_t* flat = p.backdropRgb.data() + (std::size_t(50) * 100 + 50) * 3;
  EXPECT_EQ(PaintedPage::at(picture, 200, 5, 5), (std::vector<int>{200, 100, 50, 255}));
  EXPECT_EQ(PaintedPage::at(picture, 200, 100, 100), (std::vector<int>{flat[0], flat[1], flat[2], 255}));

  // A backdrop of our own, kept while its key holds (page width 100, time
  // 0, the strong tint): one RGB pixel a logical unit, column 12 bright.
  p.backdropKey = std::uint64_t{100} << 48 | 1;
  p.backdropKeyAccent = Frontend::kAccentRed;
  p.backdropRgb.assign(100 * 480 * 3, 0);
  for (std::size_t i = 0; i < p.backdropRgb.size(); i += 3) p.backdropRgb[i + 1] = 60;
  for (int y = 0; y < 480; ++y) p.backdropRgb[(std::size_t(y) * 100 + 12) * 3] = 250;
  ++p.pageBuild;  // a new page build draws a new frame
  p.remakeRender();
  EXPECT_EQ(PaintedPage::at(picture, 200, 5, 5), (std::vector<int>{200, 100, 50, 255}));
  EXPECT_EQ(PaintedPage::at(picture, 200, 23, 900), (std::vector<int>{0, 60, 0, 255}));
  EXPECT_EQ(PaintedPage::at(picture, 200, 24, 900), (std::vector<int>{250, 60, 0, 255}));
  EXPECT_EQ(PaintedPage::at(picture, 200, 25, 900), (std::vector<int>{250, 60, 0, 255}));
  EXPECT_EQ(PaintedPage::at(picture, 200, 26, 900), (std::vector<int>{0, 60, 0, 255}));
  // (128 x 200 + 127 x 0 + 127) / 255 and (128 x 100 + 127 x 60 + 127) / 255.
  EXPECT_EQ(PaintedPage::at(picture, 200, 45, 5), (std::vector<int>{100, 80, 25, 255}));

  // The frame takes the menus' blood colour as its accent.
  EXPECT_EQ(p.accentColour, Frontend::kAccentRed);
  p.bloodColour = 2;
  p.remakeRender();
  EXPECT_EQ(p.accentColour, 0x1630B4u);
}

TEST(RemakeCompositor, TheHandIsDrawnOverTheCpuFrameUnlessTheRangeHoldsThePointer) {
  PaintedPage p;
  p.begin("main", 100);
  p.menuSprites.addImage(249, 4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
  std::vector<std::uint8_t> plain, withHand, range;
  p.target = &plain;
  p.remakeRender();
  p.pointerMode = true;
  p.pointerX = 40;
  p.pointerY = 40;
  p.target = &withHand;
  p.remakeRender();
  p.rangeHoldsPointer = true;
  p.target = &range;
  p.remakeRender();
  EXPECT_NE(PaintedPage::at(plain, 200, 82, 82), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(PaintedPage::at(withHand, 200, 82, 82), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(range, plain);
  // The unchanged frame is the kept picture, the hand drawn again on it.
  p.rangeHoldsPointer = false;
  p.drawn.clear();
  p.target = &withHand;
  p.remakeRender();
  EXPECT_TRUE(p.drawn.empty());
  EXPECT_EQ(PaintedPage::at(withHand, 200, 82, 82), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(PaintedPage::at(withHand, 200, 60, 60), PaintedPage::at(plain, 200, 60, 60));
}

TEST(RemakeCompositor, RenderDrawsRemakePagesThroughTheCompositor) {
  PaintedPage p;
  p.begin("main", 100);
  p.add(0, 0, 10, 10, "solid", 0xC86432);
  std::vector<std::uint8_t> picture(16, 7);
  p.layered = true;
  p.render(picture);
  EXPECT_EQ(picture, std::vector<std::uint8_t>(16, 7)) << "layered: the canvas is left as it was";
  EXPECT_EQ(p.target, nullptr);
  EXPECT_EQ(p.texts(), (Strings{"solid"}));
  p.layered = false;
  p.render(picture);
  ASSERT_EQ(picture.size(), 200u * 960 * 4);
  EXPECT_EQ(PaintedPage::at(picture, 200, 5, 5), (std::vector<int>{200, 100, 50, 255}));

  // The screenshot harness timing the GPU layers: layered frames, the mode
  // set by the main loop kept.
  std::vector<std::uint8_t> timed(16, 7);
  p.gpuLayers = true;
  p.render(timed);
  EXPECT_EQ(timed, std::vector<std::uint8_t>(16, 7));
  EXPECT_FALSE(p.layered);
}

TEST(RemakeCompositor, AFocusedPreviewRowAsksForThePreviewSpace) {
  PaintedPage p;
  int rebuilds = 0;
  p.begin("set|Video");
  Widget* plain = p.add(10, 10, 50, 20, "plain", 1);
  Widget* withPreview = p.add(10, 50, 50, 20, "preview", 2);
  p.settingsRows = {plain, withPreview};
  p.rowsWithPreview = {withPreview};
  p.remakeRebuild = [&] { ++rebuilds; };
  std::vector<std::uint8_t> picture;
  p.target = &picture;
  p.remakeRender();  // no row focused: nothing asked
  EXPECT_FALSE(p.rebuildRequest);
  withPreview->flags |= Hovered;
  p.remakeRender();
  EXPECT_TRUE(p.previewsShown);
  EXPECT_TRUE(p.rebuildRequest);
  EXPECT_EQ(rebuilds, 0);
  p.remakeRender();  // the rebuild comes first
  EXPECT_EQ(rebuilds, 1);
  EXPECT_FALSE(p.rebuildRequest);
  plain->flags |= Hovered;
  p.remakeRender();
  EXPECT_FALSE(p.previewsShown);
  EXPECT_TRUE(p.rebuildRequest);
}

TEST(RemakeCompositor, ThePreviewGenerationIsAskedAThirdOfASecondApartAndANewOneDropsThePictures) {
  PaintedPage p;
  p.begin("set|Video");
  Widget* row = p.add(10, 10, 50, 20, "row", 1);
  Widget* preview = p.add(100, 10, 50, 50, "pic", 2);
  preview->hiddenToo = true;
  preview->row = 0;
  std::vector<Frontend::Extra> rows(1);
  rows[0].value = [] { return std::string("On"); };
  p.previewRows = &rows;
  p.previewOwners[preview] = row;
  int asked = 0, generation = 5;
  p.previewGenHook = [&] {
    ++asked;
    return generation;
  };
  std::vector<std::uint8_t> picture;
  p.target = &picture;
  const auto frameAt = [&](unsigned ms, bool focus) {
    if (focus) row->flags |= Hovered;
    p.clockMs = ms;
    p.drawn.clear();
    p.remakeRender();
  };
  frameAt(0, true);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(p.previewGen, 5);
  EXPECT_EQ(p.texts(), (Strings{"row", "row", "pic"})) << "the base, the focus, its row's preview";
  p.previewPictures["a.png"].width = 4;
  frameAt(332, true);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(p.drawn.empty());
  frameAt(333, true);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(p.previewPictures.count("a.png"), 1u) << "the same generation keeps the pictures";
  generation = 6;
  frameAt(666, true);
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(p.previewPictures.empty()) << "a new generation empties the pictures";
  EXPECT_EQ(p.texts(), (Strings{"row", "pic"}));
  frameAt(700, false);  // no focus: no preview
  EXPECT_EQ(p.texts(), Strings{});
}

TEST(RemakeCompositor, TheHintLineIsDrawnCentredInItsOwnLayer) {
  PaintedPage p;
  test::MenuFont font(p);
  p.begin("main", 100);
  p.layered = true;
  p.hintX = 50;
  p.hintY = 458;
  p.hintWidth = 80;
  p.hoverHelp = "Hi";
  std::vector<std::uint8_t> picture;
  p.target = &picture;
  p.remakeRender();
  const auto& parts = p.layerState().frameParts;
  ASSERT_EQ(parts.size(), 1u);
  const auto& hint = parts[0];
  // From 20 units above the line to the page's bottom, the page's width.
  EXPECT_EQ((std::vector<int>{hint.x, hint.y, hint.w, hint.h}), (std::vector<int>{0, 876, 200, 84}));
  int left = hint.w, right = -1, top = hint.h;
  for (int y = 0; y < hint.h; ++y)
    for (int x = 0; x < hint.w; ++x)
      if (hint.pixels[(std::size_t(y) * std::size_t(hint.w) + std::size_t(x)) * 4 + 3]) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
      }
  ASSERT_GE(right, 0) << "the hint shows";
  EXPECT_NEAR((left + right) / 2.0, 100, 3) << "centred on x 50";
  EXPECT_GE(top, 2 * (458 - 438) - 4) << "its top near y 458";
}

TEST(RemakeCompositor, TheHintLineLayout) {
  const auto width = [](const std::string& s) { return float(s.size() * 6); };
  const struct {
    std::string text;
    int y, width;
    bool translated;
    Strings lines;
    int firstY, step, size;
  } cases[] = {
      {"Short", 458, 100, false, {"Short"}, 458, 15, 11},
      {"Onelongwordwiderthanthehint", 458, 60, false, {"Onelongwordwiderthanthehint"}, 458, 15, 11},
      {"aa bb cc dd", 458, 60, false, {"aa bb", "cc dd"}, 452, 15, 11},
      // Spaces at 2 and 5 of 8 letters: 2 is 2 from the middle, 5 only 1.
      {"ab cd ef", 458, 30, false, {"ab cd", "ef"}, 452, 15, 11},
      // A tie takes the first space.
      {"ab cde f", 458, 30, false, {"ab", "cde f"}, 452, 15, 11},
      {"aa bb cc dd", 30, 20, false, {"aa", "bb", "cc", "dd"}, 26, 13, 10},
  };
  for (const auto& c : cases) {
    const HintLayout l = hintLayout(c.text, c.y, c.width, c.translated, width);
    EXPECT_EQ(l.lines, c.lines) << c.text;
    EXPECT_EQ(l.firstY, c.firstY) << c.text;
    EXPECT_EQ(l.step, c.step) << c.text;
    EXPECT_EQ(l.size, c.size) << c.text;
  }
  EXPECT_EQ(hintLayout("x y", 30, 5, false, width).tooMany, 4);
  EXPECT_EQ(hintLayout("x y", 458, 5, true, width).tooMany, 3);
  EXPECT_EQ(hintLayout("x y", 458, 5, false, width).tooMany, 0);
}

// A page of two splashes of blood art (the PC edition's grey ones), the
// second focused in every frame.
struct BloodPage : PaintedPage {
  Widget* focused = nullptr;
  void splash(Widget& w) { rBlood(0, float(w.x + 20), float(w.y + 20), 40, 0, 1, false, 1, 1); }
  BloodPage() {
    for (int i = 0; i < 6; ++i) menuSprites.addImage(1150 + i, 4, 4, std::vector<std::uint8_t>(64, 200));
    begin("main", 100);
    for (int x : {10, 50}) add(x, 30, 40, 40, "splash", 0)->draw = static_cast<void (Frontend::*)(Widget&)>(&BloodPage::splash);
    focused = root->firstChild->next;
  }
  void frameAt(unsigned ms) {
    clockMs = ms;
    focused->flags |= Hovered;
    remakeRender();
  }
};

TEST(RemakeCompositor, OnTheCpuTheRainbowIsTheAccentInItsThreeSecondSteps) {
  test::inFreshProcess([] {
    BloodPage p;
    const test::RainbowMenus rainbow(p);
    std::vector<std::uint8_t> at2900, at3000;
    p.target = &at2900;
    p.frameAt(2900);
    EXPECT_FALSE(p.rainbowOn);
    EXPECT_EQ(p.accentColour, 0xB00000u);
    const std::string key = p.baseKey;
    const std::uint64_t version = p.baseVersion;
    p.target = &at3000;
    p.frameAt(3000);
    EXPECT_FALSE(p.rainbowOn);
    EXPECT_EQ(p.accentColour, 0xB05800u);
    EXPECT_NE(p.baseKey, key);
    EXPECT_EQ(p.baseVersion, version + 1) << "the base is drawn again in the new colour";
    // The splashes are in the hue of the moment: as a front end without the
    // mod draws them in a chosen colour of 0xB05800.
    BloodPage chosen;
    chosen.customBlood = 0xB05800;
    std::vector<std::uint8_t> picture;
    chosen.target = &picture;
    chosen.frameAt(3000);
    EXPECT_EQ(at3000, picture);
    EXPECT_NE(at2900, at3000);
  });
}

// The layered frame's base and parts, pixel for pixel.
std::vector<std::vector<std::uint8_t>> layersOf(Frontend& f) {
  std::vector<std::vector<std::uint8_t>> out = {f.basePixels};
  for (const Frontend::GpuLayers::Part& part : f.layerState().frameParts) out.push_back(part.pixels);
  return out;
}

TEST(RemakeCompositor, LayeredTheRainbowIsTheGpusTintOverLayersInTheDefaultRed) {
  test::inFreshProcess([] {
    BloodPage unset, off, on;
    off.menuRainbow = rainbowMenuColour;  // the mod is off
    for (BloodPage* p : {&unset, &off, &on}) p->layered = true;
    unset.frameAt(0);
    off.frameAt(0);
    EXPECT_FALSE(off.rainbowOn);
    EXPECT_EQ(off.remakeLayers().tintOn, 0);
    EXPECT_EQ(layersOf(off), layersOf(unset));
    ASSERT_EQ(layersOf(unset).size(), 2u) << "the base and the focus";

    const test::RainbowMenus rainbow(on);
    on.frameAt(0);
    EXPECT_TRUE(on.rainbowOn);
    EXPECT_EQ((std::vector<float>(on.rainbowRgb, on.rainbowRgb + 3)), (std::vector<float>{1, 0, 0}));
    const Frontend::RemakeLayers& l = on.remakeLayers();
    EXPECT_EQ(l.tintOn, 1);
    EXPECT_EQ((std::vector<float>(l.tint, l.tint + 3)), (std::vector<float>{176, 0, 0}));
    EXPECT_EQ(on.frameTint, 0xB00000u);
    EXPECT_EQ(on.accentColour, Frontend::kAccentRed) << "what the CPU draws";
    EXPECT_EQ(layersOf(on), layersOf(unset));
    Frontend::GpuLayers& g = on.layerState();
    EXPECT_TRUE(g.splatterJobKey.ends_with(",10488840")) << g.splatterJobKey;

    // Once round the wheel: the tint follows the smooth colour while the
    // layers and the one splatter job stay.
    const std::string job = g.splatterJobKey;
    const std::uint64_t base = on.baseVersion;
    std::set<std::vector<float>> tints;
    for (unsigned ms = 0; ms <= 36000; ms += 500) {
      if (g.splatterJob.valid()) g.splatterJob.wait();
      on.frameAt(ms);
      tints.insert(std::vector<float>(l.tint, l.tint + 3));
      EXPECT_EQ(g.splatterJobKey, job) << ms;
    }
    EXPECT_EQ(g.splatterVersion, 1u) << "one splatter picture made";
    EXPECT_EQ(on.baseVersion, base);
    EXPECT_GT(tints.size(), 60u);
    EXPECT_EQ((std::vector<float>(l.tint, l.tint + 3)), (std::vector<float>{176, 0, 0})) << "36 s: round again";
  });
}

}  // namespace
}  // namespace vesk::game
