// The pause box: the built-in list and the menu's own lines in the PC menu
// fonts (letters, centring, the outline, a dimmed item), the overlay look
// with a language or without sprites, and the items' rectangles, those of
// the overlay checked against the lines read back from the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hud/hud.h"
#include "lang/language.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/lang/language_fixture.h"

namespace vesk::game {
namespace {

using test::PixelBox;

class PauseBox : public test::HudGlTest {
 protected:
  void SetUp() override {
    HudGlTest::SetUp();
    // A loaded set (its list of sprites), whose glyphs the tests add as
    // pictures of their own.
    hud.pcSprites = assets::PcSprites();
    hud.pcSprites.sprites.resize(assets::PcSprites::kUsCount);
    hud.pcSpritesTried = true;
  }
  void solid(int sprite, int w = 6, int h = 10) {
    test::addSolidSprite(hud.pcSprites, sprite, w, h);
  }
  PixelBox boxOf(int sprite) const { return test::boxOf(hud.pic2D, test::spriteColour(sprite)); }
  std::array<std::uint8_t, 4> pixel(int x, int y) const { return test::pixelOf(hud.pic2D, x, y); }
  // The pixels of the sprite's colour darkened to 45 %, alpha kept.
  PixelBox dimmedBox(int sprite) const {
    auto c = test::spriteColour(sprite);
    for (int k = 0; k < 3; ++k) c[std::size_t(k)] = std::uint8_t(c[std::size_t(k)] * 45 / 100);
    return test::boxOf(hud.pic2D, c);
  }
};

TEST_F(PauseBox, BuiltInListInTheLetterSprites) {
  for (int s = 183; s <= 208; ++s) solid(s);
  hud.drawPause(1, 640, 480);
  // "PAUSED": six letters of 6 and a pixel each, centred at y 200.
  EXPECT_EQ(boxOf(186), (PixelBox{299, 200, 304, 209, 60}));
  EXPECT_EQ(boxOf(184).x0, 299 + 5 * 7);
  // "Continue" in the plain letters at 248, "Exit" selected at 272: the
  // letters 10 further on.
  EXPECT_EQ(boxOf(197), (PixelBox{292, 248, 297, 257, 60}));  // 8 letters: x (640 - 56) / 2
  EXPECT_EQ(boxOf(207).count, 0);
  EXPECT_EQ(boxOf(208), (PixelBox{306, 272, 311, 281, 60}));  // 4 letters: (640 - 28) / 2
  EXPECT_EQ(boxOf(198).count, 0);
  EXPECT_EQ(boxOf(196).count, 0);
  EXPECT_GT(boxOf(206).count, 0);
  // No outline in the built-in box.
  EXPECT_EQ(pixel(298, 204)[3], 0);

  struct Point {
    float x, y;
    int item;
  };
  const Point points[] = {{230, 244, 0},     {409.9f, 269.9f, 0}, {300, 270, 1},
                          {300, 295.9f, 1},  {229.9f, 250, -1},   {410, 250, -1},
                          {300, 243.9f, -1}, {300, 296, -1}};
  for (const Point& p : points) EXPECT_EQ(hud.pauseItemAt(p.x, p.y), p.item) << p.x << "," << p.y;

  hud.drawPause(0, 640, 480);
  EXPECT_GT(boxOf(207).count, 0);
  EXPECT_EQ(boxOf(208).count, 0);
}

// A menu font's sprite for a character: its space is sprite base.
constexpr int glyph(int base, char c) { return base + (c - ' '); }
constexpr int kTitle = 254, kItem = 413, kSelected = 572;

TEST_F(PauseBox, MenuLinesInTheMenuFontsWithTheirOutline) {
  solid(glyph(kTitle, 'G'));
  solid(glyph(kSelected, 'C'));
  solid(glyph(kItem, 'C'));
  solid(glyph(kItem, 'R'));
  solid(glyph(kItem, 'E'));
  hud.pauseLines = {"GAME OVER", "Continue", "Retry Chapter", "Exit"};
  hud.pauseDimItem = 2;
  hud.drawPause(0, 640, 480);
  // "GAME OVER": G 6 + 1, eight missing glyphs of 8: x (640 - 71) / 2.
  EXPECT_EQ(boxOf(glyph(kTitle, 'G')), (PixelBox{284, 196, 289, 205, 60}));
  // The selected item in its font; "Retry Chapter" at 248 + 28.
  EXPECT_EQ(boxOf(glyph(kSelected, 'C')).y0, 248);
  EXPECT_EQ(boxOf(glyph(kSelected, 'C')).x0, (640 - 63) / 2);
  EXPECT_EQ(boxOf(glyph(kItem, 'C')).y0, 276) << "only the C of Chapter";
  EXPECT_EQ(boxOf(glyph(kItem, 'R')).y0, 276);
  // The dimmed item.
  const PixelBox dimmed = dimmedBox(glyph(kItem, 'E'));
  EXPECT_EQ(dimmed.y0, 304);
  EXPECT_EQ(dimmed.count, 60);
  // The outline: black, opaque beside the text, faint two steps away, not
  // at the corners of the 5 x 5 square.
  const std::array<std::uint8_t, 4> near = {0, 0, 0, 255}, far = {0, 0, 0, 120},
                                    none = {0, 0, 0, 0};
  EXPECT_EQ(pixel(283, 200), near);
  EXPECT_EQ(pixel(283, 195), near);
  EXPECT_EQ(pixel(282, 200), far);
  EXPECT_EQ(pixel(282, 195), far);
  EXPECT_EQ(pixel(282, 194), none);
  EXPECT_EQ(pixel(281, 200), none);
  EXPECT_EQ(pixel(291, 207), none);

  struct Point {
    float x, y;
    int item;
  };
  const Point points[] = {{209.9f, 260, -1}, {210, 260, 0}, {429.9f, 260, 0}, {430, 260, -1},
                          {300, 271.9f, 0},  {300, 272, 1}, {300, 327.9f, 2}, {300, 328, -1}};
  for (const Point& p : points) EXPECT_EQ(hud.pauseItemAt(p.x, p.y), p.item) << p.x << "," << p.y;
}

TEST_F(PauseBox, PausedTitleInLetterSpritesAndTheLastDimmedItem) {
  for (int s = 183; s <= 188; ++s) solid(s);
  solid(glyph(kTitle, 'P'));
  solid(glyph(kItem, 'I'), 6, 40);
  hud.pauseLines = {"PAUSED"};
  for (int i = 0; i < 9; ++i) hud.pauseLines.push_back("Item");
  hud.pauseDimItem = 8;
  hud.drawPause(0, 640, 480);
  // The title letters at y 200, centred by (639 - (36 + 5)) / 2, over the
  // outline with none of their own.
  EXPECT_EQ(boxOf(186), (PixelBox{299, 200, 304, 209, 60}));
  EXPECT_EQ(boxOf(188).x0, 299 + 2 * 7);
  EXPECT_EQ(boxOf(glyph(kTitle, 'P')).count, 0);
  EXPECT_EQ(pixel(298, 204)[3], 0);
  // The last item's rows from 468 darken down to the picture's last row,
  // over item 7's letter (40 rows from 444) too; its own from 472.
  const PixelBox dimmed = dimmedBox(glyph(kItem, 'I'));
  EXPECT_EQ(dimmed.y0, 468);
  EXPECT_EQ(dimmed.y1, 479);
  EXPECT_EQ(boxOf(glyph(kItem, 'I')).y1, 467) << "item 7 above the dimmed rows";
  EXPECT_EQ(hud.pauseItemAt(300, 479), 8);
}

class PauseOverlay : public PauseBox {
 protected:
  // The rows of white text read back, as runs {first, last}, and the white
  // columns of each.
  struct Run {
    int y0, y1, x0, x1;
  };
  static std::vector<Run> textRuns(const std::vector<std::uint8_t>& back, int w, int h) {
    std::vector<Run> runs;
    for (int y = 0; y < h; ++y) {
      int x0 = w, x1 = -1;
      for (int x = 0; x < w; ++x)
        if (test::colourAt(back, w, x, y) == 'w') {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
        }
      if (x1 < 0) continue;
      if (!runs.empty() && runs.back().y1 == y - 1) {
        Run& r = runs.back();
        r = {r.y0, y, std::min(r.x0, x0), std::max(r.x1, x1)};
      } else {
        runs.push_back({y, y, x0, x1});
      }
    }
    return runs;
  }
};

TEST_F(PauseOverlay, PointingAtEachLineReadBackHitsItsItem) {
  hud.pcSprites = assets::PcSprites();  // no PC sprites: the overlay look
  hud.pauseLines = {"PAUSED", "Continue", "Settings", "Photo Mode", "Exit"};
  struct Window {
    int w, h, scale;
  };
  for (const Window& win : {Window{1280, 720, 3}, Window{1279, 720, 2}, Window{1280, 719, 2},
                            Window{800, 600, 2}, Window{1920, 1080, 3}}) {
    test::GlTarget target(win.w, win.h);
    target.clear(100, 100, 100);
    hud.drawPause(2, win.w, win.h);
    EXPECT_EQ(hud.pauseOverlay.scale, win.scale) << win.w << "x" << win.h;
    EXPECT_EQ(
        hud.pauseOverlay.lines,
        (std::vector<std::string>{"PAUSED", "", "Continue", "Settings", "> Photo Mode <", "Exit"}));
    // The title and four items; glyphs are 7 rows of 8, so each line is one run.
    const std::vector<Run> runs = textRuns(target.rgba(), win.w, win.h);
    ASSERT_EQ(runs.size(), 5u) << win.w << "x" << win.h;
    ASSERT_EQ(hud.pauseItemRects.size(), 4u);
    const float s = static_cast<float>(win.h) / 480;
    for (int i = 0; i < 4; ++i) {
      const Run& r = runs[std::size_t(i) + 1];
      // The window point to the 640 x 480 space.
      const float x =
          (static_cast<float>(r.x0 + r.x1) * 0.5f - (static_cast<float>(win.w) * 0.5f - 320 * s)) /
          s;
      const float y = static_cast<float>(r.y0 + r.y1 + 1) * 0.5f / s;
      EXPECT_EQ(hud.pauseItemAt(x, y), i) << win.w << "x" << win.h << " item " << i;
      // The rectangle holds the line's rows whole.
      EXPECT_EQ(hud.pauseItemAt(x, static_cast<float>(r.y0) / s), i);
      EXPECT_EQ(hud.pauseItemAt(x, static_cast<float>(r.y1 + 1) / s - 0.01f), i);
    }
    EXPECT_EQ(hud.pauseItemAt(209.9f, hud.pauseItemRects[0][1] + 1), -1);
    EXPECT_EQ(hud.pauseItemAt(430, hud.pauseItemRects[0][1] + 1), -1);
    EXPECT_EQ(hud.pauseItemAt(210, hud.pauseItemRects[0][1] + 1), 0);
  }
}

class PauseLanguage : public PauseBox {
 protected:
  void SetUp() override {
    PauseBox::SetUp();
    lang::setDataDirs({root.root()});
    root.lang("de", "Continue = Weiter\nExit = Ende\n");
    std::string err;
    ASSERT_TRUE(lang::set("de", &err)) << err;
  }
  void TearDown() override {
    lang::set("en");
    lang::setDataDirs({});
    PauseBox::TearDown();
  }
  test::LangRoot root;
};

TEST_F(PauseLanguage, TheOverlayLookEvenWithSprites) {
  for (int s = 183; s <= 208; ++s) solid(s);
  hud.pic2D.clear();
  hud.drawPause(0, 1280, 720);
  EXPECT_TRUE(hud.pic2D.empty()) << "no sprite picture";
  EXPECT_EQ(hud.pauseOverlay.lines, (std::vector<std::string>{"PAUSED", "", "> Weiter <", "Exit"}));
  EXPECT_EQ(hud.pauseOverlay.scale, 3);
  ASSERT_EQ(hud.pauseItemRects.size(), 2u);
  EXPECT_EQ(hud.pauseItemRects[0][0], 210);
  EXPECT_EQ(hud.pauseItemRects[0][2], 430);
  // Lines 11 pixels apart at scale 3 in 720 rows: 22 units of 480 apart.
  EXPECT_FLOAT_EQ(hud.pauseItemRects[1][1] - hud.pauseItemRects[0][1], 22);
  EXPECT_FLOAT_EQ(hud.pauseItemRects[0][3] - hud.pauseItemRects[0][1], 22);
}

}  // namespace
}  // namespace vesk::game
