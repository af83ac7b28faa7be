// The torn paper sheets and dark torn panels: the same arguments draw the
// same pixels, the stain, tilt, shadow and blood go where they belong, the
// panel's opacity scales every pixel, and only the blood follows the accent.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/noise.h"
#include "tests/game/frontend_remake/drawing.h"

namespace vesk::game {
namespace {

using test::Rgba;

// The whole 640 x 480 unit page at scale 2, or a canvas of another size.
struct Page : test::Drawing {
  explicit Page(int width = 1280, int height = 960) : Drawing(width, height) {}
};

bool black(const Rgba& p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

TEST(RemakePaper, FbmIsRepeatableBelowOneAndItsLinesDiffer) {
  int differ = 0;
  for (float x = -40.0f; x < 40.0f; x += 0.37f) {
    const float v = fbm(x, 3.0f, 77);
    EXPECT_EQ(v, fbm(x, 3.0f, 77));
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
    differ += std::fabs(v - fbm(x, 6.0f, 77)) > 0.05f;
  }
  EXPECT_GT(differ, 100);  // the fixed y lines are independent channels
  // Its octaves add up to weights 0.55, 0.3 and 0.15: on the integer grid
  // of all three frequencies (x = y = 0) it is their hashes' weighted sum.
  EXPECT_FLOAT_EQ(fbm(0, 0, 5), 0.55f * noiseHash(0, 0, 5) + 0.3f * noiseHash(0, 0, 22) +
                                    0.15f * noiseHash(0, 0, 36));
}

TEST(RemakePaper, TheSameArgumentsDrawTheSamePixels) {
  const std::function<void(Frontend&)> draws[] = {
      [](Frontend& fe) { fe.rPaper(40, 30, 180, 90, 11, 0.02f, 0); },
      [](Frontend& fe) { fe.rPaper(300, 200, 120, 60, 12, -0.04f, 1); },
      [](Frontend& fe) { fe.rTorn(60, 150, 260, 180, 13, true, 0.9f); },
      [](Frontend& fe) { fe.rTorn(350, 40, 200, 120, 14, false, 1.0f); },
  };
  for (const auto& draw : draws) {
    Page a, b;
    draw(a.fe);
    draw(b.fe);
    ASSERT_GT(a.drawn(), 1000);
    EXPECT_EQ(a.px, b.px);
  }
  // Another seed tears another sheet.
  Page c, d;
  c.fe.rPaper(40, 30, 180, 90, 11, 0, 0);
  d.fe.rPaper(40, 30, 180, 90, 99, 0, 0);
  EXPECT_NE(c.px, d.px);
}

TEST(RemakePaper, ASheetOrPanelIsRenderedOnceIntoItsLayerAndCopiedAfterwards) {
  struct Case {
    const char* key;
    std::function<void(Frontend&)> draw;
  };
  const Case cases[] = {
      {"P40,30,180,90,11,0.02,0", [](Frontend& fe) { fe.rPaper(40, 30, 180, 90, 11, 0.02f, 0); }},
      {"T60,150,260,180,13,1,0.9", [](Frontend& fe) { fe.rTorn(60, 150, 260, 180, 13, true, 0.9f); }},
  };
  for (const Case& c : cases) {
    Page layered, direct;
    c.draw(layered.fe);
    ASSERT_EQ(layered.fe.layerTiles.size(), 1u) << c.key;
    ASSERT_EQ(layered.fe.layerTiles.count(c.key), 1u) << c.key;
    // Inside another layer's drawing it draws straight into the target,
    // the same pixels, and keeps no layer of its own.
    direct.fe.layerDepth = 1;
    c.draw(direct.fe);
    EXPECT_TRUE(direct.fe.layerTiles.empty());
    // (Pixels left at alpha 0 may keep a colour in the direct drawing.)
    for (int y = 0; y < layered.h; ++y)
      for (int x = 0; x < layered.w; ++x)
        if (layered.at(x, y)[3] != 0 || direct.at(x, y)[3] != 0) {
          ASSERT_EQ(layered.at(x, y), direct.at(x, y)) << c.key << " at " << x << "," << y;
        }
    // Drawn again, the layer is only copied: a mark put into it shows.
    Frontend::Tile& tile = layered.fe.layerTiles.begin()->second;
    for (std::size_t i = 0; i < tile.pixels.size(); i += 4)
      if (tile.pixels[i + 3] != 0) tile.pixels[i] = 0x5A;
    std::fill(layered.px.begin(), layered.px.end(), 0);
    c.draw(layered.fe);
    EXPECT_EQ(layered.fe.layerTiles.size(), 1u);
    int marked = 0;
    for (std::size_t i = 0; i < layered.px.size(); i += 4)
      if (layered.px[i + 3] != 0) marked += layered.px[i] == 0x5A;
    EXPECT_EQ(marked, layered.drawn()) << c.key;
  }
}

TEST(RemakePaper, OnlyCreamPaperIsStainedAndOnlyBelowTwoThirdsOfItsHeight) {
  // A sheet's inside depends on its height only through the red stain and
  // the bottom edge: sheets 100 and 200 units high agree above 65 units
  // (65 % of the shorter one) and, for the unstained kinds, down to the
  // shorter one's bottom edge.
  for (const int kind : {0, 1, 2}) {
    Page shortSheet, tallSheet;
    shortSheet.fe.rPaper(50, 40, 300, 100, 21, 0, kind);
    tallSheet.fe.rPaper(50, 40, 300, 200, 21, 0, kind);
    int differing = 0;
    for (int y = (40 + 6) * 2; y < (40 + 94) * 2; ++y)
      for (int x = (50 + 12) * 2; x < (50 + 288) * 2; ++x) {
        const bool above = y < (40 + 65) * 2;
        if (above || kind != 0)
          ASSERT_EQ(shortSheet.at(x, y), tallSheet.at(x, y)) << kind << " at " << x << "," << y;
        else
          differing += shortSheet.at(x, y) != tallSheet.at(x, y);
      }
    if (kind == 0) {
      EXPECT_GT(differing, 1000);
    }
  }
}

TEST(RemakePaper, TiltShearsTheSheetAboutItsCentre) {
  // A tilt of 0.05 on a sheet 200 units wide moves its right end 5 units
  // down and its left end 5 units up; columns 90 units from the centre move
  // 4.5 units (9 pixels), the centre stays.
  Page flat, tilted;
  flat.fe.rPaper(20, 100, 200, 120, 31, 0, 1);
  tilted.fe.rPaper(20, 100, 200, 120, 31, 0.05f, 1);
  const std::pair<int, int> columns[] = {{(120 + 90) * 2, 9}, {(120 - 90) * 2, -9}, {120 * 2, 0}, {(120 + 40) * 2, 4}};
  for (const auto& [x, shift] : columns) {
    int compared = 0;
    for (int y = 0; y < flat.h; ++y) {
      const int from = y - shift;
      if (from < 0 || from >= flat.h) continue;
      const Rgba a = tilted.at(x, y), b = flat.at(x, from);
      // The shadow is sheared about its own, offset centre, so where it
      // shows it may differ by a level or two.
      for (int c = 0; c < 4; ++c) ASSERT_NEAR(a[std::size_t(c)], b[std::size_t(c)], 3) << x << "," << y;
      compared += b[3] != 0;
    }
    EXPECT_GT(compared, 200) << x;
  }
  // The ends: the bottom edge at the right end lies lower than at the left.
  EXPECT_GT(tilted.lastRow(215 * 2) - tilted.lastRow(25 * 2), flat.lastRow(215 * 2) - flat.lastRow(25 * 2) + 14);
}

TEST(RemakePaper, TheShadowLiesOffsetRightAndDownAndFadesOutsideTheOutline) {
  Page page;
  page.fe.rPaper(100, 100, 300, 200, 41, 0, 2);
  // Pixels beyond the paper are the shadow alone: black, at most 0.62.
  int shadow = 0;
  for (std::size_t i = 0; i < page.px.size(); i += 4)
    if (page.px[i + 3] != 0 && page.px[i] == 0 && page.px[i + 1] == 0 && page.px[i + 2] == 0) {
      ++shadow;
      EXPECT_LE(page.px[i + 3], 158);
    }
  EXPECT_GT(shadow, 2000);
  // Along each row the shadow ends 1.5 + 3 units past the paper's right
  // edge and 3 - 1.5 units before its left edge; down each column 3 + 3
  // units below its bottom. The torn edges wobble from row to row, so the
  // means over the middle of the sheet are compared.
  double right = 0, left = 0, below = 0;
  int rows = 0, cols = 0;
  for (int y = 130 * 2; y < 270 * 2; ++y, ++rows) {
    int firstAny = -1, firstPaper = -1, lastPaper = -1, lastAny = -1;
    for (int x = 0; x < page.w; ++x) {
      const Rgba p = page.at(x, y);
      if (p[3] == 0) continue;
      if (firstAny < 0) firstAny = x;
      lastAny = x;
      if (!black(p)) {
        if (firstPaper < 0) firstPaper = x;
        lastPaper = x;
      }
    }
    right += (lastAny - lastPaper) / 2.0;
    left += (firstPaper - firstAny) / 2.0;
  }
  for (int x = 130 * 2; x < 370 * 2; ++x, ++cols) {
    int lastPaper = -1;
    for (int y = 0; y < page.h; ++y)
      if (page.at(x, y)[3] != 0 && !black(page.at(x, y))) lastPaper = y;
    below += (page.lastRow(x) - lastPaper) / 2.0;
  }
  EXPECT_NEAR(right / rows, 4.5, 0.75);
  EXPECT_NEAR(left / rows, 1.5, 0.75);
  EXPECT_NEAR(below / cols, 6.0, 0.75);
}

TEST(RemakePaper, APanelsOpacityScalesEveryPixel) {
  Page full, half;
  full.fe.rTorn(80, 60, 300, 200, 51, true, 1.0f);
  half.fe.rTorn(80, 60, 300, 200, 51, true, 0.5f);
  ASSERT_GT(full.drawn(), 100000);
  EXPECT_GT(half.drawn(), full.drawn() * 99 / 100);
  for (int y = 0; y < full.h; ++y)
    for (int x = 0; x < full.w; ++x) {
      const Rgba a = full.at(x, y), b = half.at(x, y);
      // Where the torn edge barely covers a pixel, half of it rounds to none.
      if (b[3] == 0) {
        ASSERT_LE(a[3], 2) << x << "," << y;
        continue;
      }
      ASSERT_EQ((Rgba{a[0], a[1], a[2], 0}), (Rgba{b[0], b[1], b[2], 0})) << x << "," << y;
      ASSERT_NEAR(b[3], a[3] / 2.0, 1.0) << x << "," << y;
    }
}

TEST(RemakePaper, BloodSoaksOnlyTheLowerPanelAndWidensTheBottomTear) {
  Page plain, bloody;
  plain.fe.rTorn(60, 40, 400, 300, 61, false, 1.0f);
  bloody.fe.rTorn(60, 40, 400, 300, 61, true, 1.0f);
  // Above 62 % of the height the two panels are one and the same.
  for (int y = 0; y < (40 + 186) * 2; ++y)
    for (int x = 0; x < plain.w; ++x) ASSERT_EQ(plain.at(x, y), bloody.at(x, y)) << x << "," << y;
  // Below it the blood is red: red well above green near the bottom.
  int red = 0, dark = 0;
  for (int y = (40 + 270) * 2; y < (40 + 285) * 2; ++y)
    for (int x = 100 * 2; x < 420 * 2; ++x) {
      const Rgba b = bloody.at(x, y), p = plain.at(x, y);
      red += b[3] != 0 && b[0] > b[1] + 40;
      dark += p[3] != 0 && p[0] < p[1] + 15;
    }
  EXPECT_GT(red, 5000);
  EXPECT_GT(dark, 5000);
  // The bottom tear's wobble: 26 (fbm - 0.5) bloody, 14 (fbm - 0.5) plain,
  // plus the same small ripple of at most 0.8 units.
  for (int x = 80 * 2; x < 440 * 2; x += 3) {
    const double b = bloody.lastRow(x) / 2.0 - 340, p = plain.lastRow(x) / 2.0 - 340;
    ASSERT_NEAR(b, p * 26 / 14, 0.8 * (1 + 26.0 / 14) + 1.0) << x;
  }
}

TEST(RemakePaper, OnlyThePanelsBloodFollowsTheAccent) {
  Page redPaper, greenPaper, redPanel, greenPanel;
  greenPaper.fe.accentColour = greenPanel.fe.accentColour = 0x1E8A12;
  for (Page* p : {&redPaper, &greenPaper}) {
    p->fe.rPaper(30, 30, 200, 150, 71, 0, 0);
    p->fe.rPaper(260, 30, 200, 150, 72, 0.03f, 1);
  }
  EXPECT_EQ(redPaper.px, greenPaper.px);
  redPanel.fe.rTorn(60, 40, 400, 300, 73, true, 1.0f);
  greenPanel.fe.rTorn(60, 40, 400, 300, 73, true, 1.0f);
  int green = 0, redLeft = 0;
  for (int y = 0; y < redPanel.h; ++y)
    for (int x = 0; x < redPanel.w; ++x) {
      const Rgba r = redPanel.at(x, y), g = greenPanel.at(x, y);
      ASSERT_EQ(r[3], g[3]);
      if (y < (40 + 186) * 2) {  // no blood up there
        ASSERT_EQ(r, g) << x << "," << y;
      }
      green += g[1] > g[0] + 40;
      redLeft += g[0] > g[1] + 40;
    }
  EXPECT_GT(green, 5000);
  EXPECT_EQ(redLeft, 0);
}

TEST(RemakePaper, NothingLandsBeyondTheCanvasOrFromARectangleOfNoSize) {
  // The target is larger than the 640 x 480 unit canvas at scale 2.
  Page wide(1400, 1000);
  wide.fe.rPaper(560, 400, 200, 200, 81, 0, 0);
  wide.fe.rTorn(-50, 420, 200, 200, 82, true, 1.0f);
  ASSERT_GT(wide.drawn(), 1000);
  for (int y = 0; y < wide.h; ++y)
    for (int x = 0; x < wide.w; ++x)
      if (x >= 1280 || y >= 960) {
        ASSERT_EQ(wide.at(x, y)[3], 0) << x << "," << y;
      }

  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Sheet {
    float x, w, h, tilt;
  };
  for (const Sheet& c : {Sheet{100, 0, 50, 0}, Sheet{100, 50, 0, 0}, Sheet{100, -20, 50, 0}, Sheet{100, nan, 50, 0},
                         Sheet{nan, 50, 50, 0}, Sheet{100, 50, 50, nan}}) {
    Page page;
    page.fe.rPaper(c.x, 100, c.w, c.h, 5, c.tilt, 0);
    EXPECT_EQ(page.drawn(), 0) << "sheet " << c.x << " " << c.w << " " << c.h << " " << c.tilt;
  }
  struct Panel {
    float x, w, h, alpha;
  };
  for (const Panel& c : {Panel{100, 0, 50, 1}, Panel{100, 50, -1, 1}, Panel{nan, 50, 50, 1}, Panel{100, 50, 50, 0},
                         Panel{100, 50, 50, -1}, Panel{100, 50, 50, nan}}) {
    Page page;
    page.fe.rTorn(c.x, 100, c.w, c.h, 5, true, c.alpha);
    EXPECT_EQ(page.drawn(), 0) << "panel " << c.x << " " << c.w << " " << c.h << " " << c.alpha;
  }
}

}  // namespace
}  // namespace vesk::game
