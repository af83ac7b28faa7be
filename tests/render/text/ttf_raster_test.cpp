// The glyph rasteriser and its cache, on shapes whose coverage is known.
#include <thread>

#include "tests/render/text/font_test_util.h"
#include "tests/support/font_builder.h"

namespace {

using namespace vesk::test;
using vesk::render::TtfFont;

// Seen with y pointing up. The direction sets the sign of the winding, so a box with clockwise =
// false inside a clockwise one cancels it and makes a hole.
TtContour box(int x0, int y0, int x1, int y1, bool clockwise = true) {
  if (clockwise) return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Glyphs: 0 empty, 1 the 10 x 10 square, 2 a square with a hole, 3 two
// overlapping squares, 4 the right triangle, 5 a huge square.
const TtfFont& shapes() {
  // One font serves the tests of this file that call shapes(), and its glyph cache grows across
  // them. A test that counts cache entries needs a font of its own, as the threaded one has.
  static TtfFont font;
  static bool loaded = false;
  if (!loaded) {
    FontSpec spec;
    spec.unitsPerEm = 16;
    spec.cmap = {{' ', 0}, {'s', 1}};
    loadOrFail(font, trueTypeFont({{},
                                   {{box(0, 0, 10, 10)}},
                                   {{box(0, 0, 10, 10), box(3, 3, 7, 7, false)}},
                                   {{box(0, 0, 6, 6), box(4, 4, 10, 10)}},
                                   {{{{0, 0}, {0, 10}, {10, 0}}}},
                                   {{box(0, 0, 30000, 30000)}}},
                                  spec));
    loaded = true;
  }
  return font;
}

// Coverage at glyph-space pixel (x right, y up from the baseline: the pixel
// whose lower-left corner is (x, y)).
int at(const TtfFont::Bitmap& b, int x, int y) {
  // Bitmap rows run downwards while y runs upwards. For the 10 x 10 square, left is -1 and top is
  // -11, so pixel (0, 0) is column 1, row -(0 + 1) + 11 = 10.
  const int col = x - b.left, row = -(y + 1) - b.top;
  // Pixels outside the bitmap count as uncovered, so callers may probe beyond its margins.
  if (col < 0 || row < 0 || col >= b.w || row >= b.h) return 0;
  return b.pixels[size_t(row * b.w + col)];
}

TEST(TtfRaster, TheSquareHasItsBoxAndFullCoverage) {
  const auto& b = shapes().glyph(1, 1.0f);
  EXPECT_EQ(b.left, -1);
  EXPECT_EQ(b.top, -11);
  EXPECT_EQ(b.w, 13);
  EXPECT_EQ(b.h, 13);
  ASSERT_EQ(b.pixels.size(), 169u);
  for (int y = -2; y < 12; ++y)
    for (int x = -2; x < 12; ++x)
      EXPECT_EQ(at(b, x, y), x >= 0 && x < 10 && y >= 0 && y < 10 ? 255 : 0) << x << "," << y;
}

// Where both squares of glyph 3 overlap the winding is 2, and coverage stops at 255 instead of
// wrapping. In glyph 2 the two directions sum to 0 inside the hole.
TEST(TtfRaster, FillRuleCutsHolesAndSaturatesOverlaps) {
  const struct {
    const char* name;
    int glyph;
    int x, y;
    int want;
  } cases[] = {
      {"ring", 2, 1, 1, 255},          {"hole", 2, 5, 5, 0},         {"hole edge", 2, 3, 3, 0},
      {"ring right", 2, 8, 5, 255},    {"overlap", 3, 5, 5, 255},    {"first square", 3, 1, 1, 255},
      {"second square", 3, 9, 9, 255}, {"outside both", 3, 1, 8, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(at(shapes().glyph(c.glyph, 1.0f), c.x, c.y), c.want) << c.name;
}

TEST(TtfRaster, TheTriangleDiagonalIsHalfCovered) {
  const auto& b = shapes().glyph(4, 1.0f);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // The diagonal cuts the pixels with x + y = 9 in half: 127.5 rounds to 128.
      const int want = x + y < 9 ? 255 : x + y == 9 ? 128 : 0;
      EXPECT_EQ(at(b, x, y), want) << x << "," << y;
    }
  }
}

TEST(TtfRaster, EmptyAndOutOfRangeGlyphsAreCachedEmpty) {
  const TtfFont& font = shapes();
  const struct {
    const char* name;
    int glyph;
    float scale;
  } cases[] = {
      {"no contours (space)", 0, 1.0f},       {"glyph -1", -1, 1.0f},
      {"glyph numGlyphs", 6, 1.0f},           {"scale 0", 1, 0.0f},
      {"a glyph far beyond its em", 5, 1.0f},
  };
  for (const auto& c : cases) {
    const auto& b = font.glyph(c.glyph, c.scale);
    EXPECT_EQ(b.w, 0) << c.name;
    EXPECT_EQ(b.h, 0) << c.name;
    EXPECT_EQ(b.left, 0) << c.name;
    EXPECT_EQ(b.top, 0) << c.name;
    EXPECT_TRUE(b.pixels.empty()) << c.name;
    // The same address on a second call shows that an empty result is cached like any other
    // bitmap.
    EXPECT_EQ(&font.glyph(c.glyph, c.scale), &b) << c.name;
  }
  // The huge square at a pixel size that makes it small is drawn.
  EXPECT_GT(font.glyph(5, 1.0f / 1000).w, 0);
}

// Scales are told apart in steps of 1/65536. 1e-6 is about 0.07 of a step and shares the entry of
// 0.5; 0.00002 is about 1.3 steps and gets its own.
TEST(TtfRaster, ScalesShareAnEntryWithin1Over65536) {
  const TtfFont& font = shapes();
  EXPECT_EQ(&font.glyph(1, 0.5f), &font.glyph(1, 0.5f + 1e-6f));
  EXPECT_NE(&font.glyph(1, 0.5f), &font.glyph(1, 0.50002f));
}

TEST(TtfRasterThreads, OneEntryPerGlyphAndScale) {
  TtfFont font;
  FontSpec spec;
  spec.unitsPerEm = 16;
  loadOrFail(font, trueTypeFont({{{box(0, 0, 10, 10)}}, {{box(0, 0, 5, 9)}}}, spec));
  std::vector<const TtfFont::Bitmap*> seen(8);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      // The glyph repeats every 2 rounds and the scale every 5, so each thread asks for all ten
      // pairs, and the threads compete for the same new entries.
      for (int i = 0; i < 50; ++i) font.glyph(int(t + i) % 2, 0.25f * float(1 + i % 5));
      // Each thread writes just its own element, and the vector keeps its size, so the writes need
      // no lock.
      seen[t] = &font.glyph(1, 2.0f);
    });
  }
  for (auto& t : threads) t.join();
  for (const auto* b : seen) EXPECT_EQ(b, seen[0]);
  // Two glyphs at five scales, plus glyph 1 at scale 2: 2 x 5 + 1 = 11. A duplicate made by two
  // threads would raise the count.
  EXPECT_EQ(font.cache.size(), 11u);
}

}  // namespace
