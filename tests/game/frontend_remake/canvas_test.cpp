// The remake look's canvas primitives: source-over pixel writes through the
// draw target, the accent tint and ink colours, the noise, picture scaling,
// chevrons, hand prints and the sprite pixel cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/noise.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/game/frontend_remake/drawing.h"

namespace vesk::game {
namespace {

using Pixels = std::vector<std::uint8_t>;
using test::Rgba;

using Canvas = test::Drawing;

Pixels picture(int w, int h, const std::function<Rgba(int, int)>& f) {
  Pixels p(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba v = f(x, y);
      std::copy(v.begin(), v.end(), p.begin() + (static_cast<std::ptrdiff_t>(y) * w + x) * 4);
    }
  return p;
}

TEST(RemakeCanvas, BlendIsSourceOverWithStraightAlpha) {
  struct Case {
    Rgba before;
    unsigned colour;
    float alpha;
    Rgba after;
  };
  const Case cases[] = {
      {{10, 20, 30, 77}, 0x123456, 1.0f, {0x12, 0x34, 0x56, 255}},  // opaque writes replace
      {{0, 0, 0, 0}, 0xC08040, 0.5f, {0xC0, 0x80, 0x40, 128}},      // over empty: the colour at a * 255
      {{0, 0, 0, 255}, 0xFFFFFF, 0.5f, {128, 128, 128, 255}},       // half white over black
      {{0, 0, 255, 128}, 0xFF0000, 0.25f, {102, 0, 153, 160}},      // over a half-covered pixel
      {{9, 9, 9, 9}, 0x0000FF, 7.0f, {0, 0, 255, 255}},             // above 1 counts as 1
      {{1, 2, 3, 4}, 0xFFFFFF, 0.0f, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, 0xFFFFFF, -1.0f, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, 0xFFFFFF, std::numeric_limits<float>::quiet_NaN(), {1, 2, 3, 4}},
      {{5, 6, 7, 8}, 0xFF123456, 1.0f, {0x12, 0x34, 0x56, 255}},  // the top byte is ignored
  };
  for (const Case& c : cases) {
    Canvas cv(1, 1);
    cv.set(0, 0, c.before);
    cv.fe.rBlend(0, 0, c.colour, c.alpha);
    EXPECT_EQ(cv.at(0, 0), c.after) << std::hex << c.colour << " at " << c.alpha;
  }
}

TEST(RemakeCanvas, BlendWritesThroughATileAndDropsWhatFallsOutside) {
  Canvas cv(4, 3);
  cv.fe.targetOrigin[0] = 10;
  cv.fe.targetOrigin[1] = 20;
  for (const auto& p : {std::array<int, 2>{9, 20}, {10, 19}, {14, 20}, {10, 23}, {0, 0}, {-5, -5}})
    cv.fe.rBlend(p[0], p[1], 0xFFFFFF, 1.0f);
  EXPECT_EQ(cv.drawn(), 0);
  cv.fe.rBlend(10, 20, 0x112233, 1.0f);
  cv.fe.rBlend(13, 22, 0x445566, 1.0f);
  EXPECT_EQ(cv.at(0, 0), (Rgba{0x11, 0x22, 0x33, 255}));
  EXPECT_EQ(cv.at(3, 2), (Rgba{0x44, 0x55, 0x66, 255}));
  EXPECT_EQ(cv.drawn(), 2);
  // No target at all: nothing to write to.
  cv.fe.target = nullptr;
  cv.fe.rBlend(11, 21, 0xFFFFFF, 1.0f);
  EXPECT_EQ(cv.drawn(), 2);
}

TEST(RemakeCanvas, TintMovesRedsToTheAccentAndPaperInkStaysDark) {
  // tint: reds take the accent's hue, greys stay grey; paperInk: tinted,
  // then darkened to a luminance of at most 105.
  enum Rule { Tint, Ink };
  struct Case {
    Rule rule;
    unsigned accent, colour, expected;
  };
  const unsigned red = Frontend::kAccentRed, green = 0x1E8A12;
  const Case cases[] = {
      {Tint, green, 0xA00C08, 0x248B19},  // m = 8, k = 0.95
      {Tint, green, 0xE0261C, 0x40C532},  // m = 28, k = 1.225
      {Tint, green, 0x808080, 0x808080},  // greys stay grey
      {Tint, 0x2040FF, 0x000000, 0x000000},
      {Tint, 0x2040FF, 0xFFFFFF, 0xFFFFFF},
      {Tint, 0xFFFFFF, 0xFF0000, 0xFFFFFF},  // k = 1.59: capped at 255
      {Tint, green, 0x10A0A0, 0xA0A0A0},     // no more red than green or blue: k = 0, all m
      {Tint, red, 0xE0261C, 0xE0261C},       // the default accent changes nothing
      {Tint, red, 0x3377CC, 0x3377CC},
      {Ink, red, 0xFFFFFF, 0x696969},  // every channel 105
      {Ink, red, 0x202020, 0x202020},  // dark ink unchanged
      {Ink, red, 0x696969, 0x696969},  // exactly 105: unchanged
      {Ink, red, 0xF0F000, 0x757500},  // 240 * 105 / 213.6 = 117.98
      {Ink, green, 0xA00C08, 0x248B19},  // tinted first, dark enough
      {Ink, green, 0xE0261C, 0x2F9225},  // tinted to 0x40C532 (L 140.93), then darkened
  };
  for (const Case& c : cases) {
    Frontend fe;
    fe.accentColour = c.accent;
    EXPECT_EQ(c.rule == Tint ? fe.tint(c.colour) : fe.paperInk(c.colour), c.expected)
        << (c.rule == Tint ? "tint " : "ink ") << std::hex << c.accent << " " << c.colour;
  }
}

TEST(RemakeCanvas, NoiseHashMatchesItsDefinition) {
  // Values of the hash worked out apart, in 64-bit arithmetic reduced modulo
  // 2^32, as multiples of 2^-24.
  struct Case {
    std::int32_t x, y, seed;
    std::uint32_t units;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {1, 0, 0, 1339862},
      {0, 1, 0, 11379749},
      {0, 0, 1, 13842010},
      {-1, -1, 5, 9119173},
      {123456, -789, 61, 13414096},
      {2147483647, -2147483647 - 1, -1, 7621890},
  };
  for (const Case& c : cases)
    EXPECT_EQ(noiseHash(c.x, c.y, c.seed), static_cast<float>(c.units) / 16777216.0f)
        << c.x << "," << c.y << "," << c.seed;
}

TEST(RemakeCanvas, ValueNoiseInterpolatesTheHashSmoothlyAlongRows) {
  for (const int seed : {0, 61, -7}) {
    for (int x = -3; x < 4; ++x) {
      const float a = noiseHash(x, 3, seed), b = noiseHash(x + 1, 3, seed);
      // On the grid: the hash itself; halfway: the mean of its neighbours.
      EXPECT_EQ(valueNoise(static_cast<float>(x), 3.0f, seed), a);
      EXPECT_FLOAT_EQ(valueNoise(x + 0.5f, 3.0f, seed), (a + b) / 2);
      // A quarter of the way: the smoothstep weight 0.15625.
      EXPECT_FLOAT_EQ(valueNoise(x + 0.25f, 3.0f, seed), a + (b - a) * 0.15625f);
    }
    // Between rows the noise blends the two rows' values with the same weight.
    const float top = valueNoise(1.25f, 3.0f, seed), bottom = valueNoise(1.25f, 4.0f, seed);
    EXPECT_FLOAT_EQ(valueNoise(1.25f, 3.5f, seed), (top + bottom) / 2);
  }
  // Continuous across grid lines and always in [0, 1).
  for (float x = -5.0f; x < 5.0f; x += 0.013f) {
    const float v = valueNoise(x, 2.7f, 9);
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
    EXPECT_NEAR(valueNoise(x + 0.001f, 2.7f, 9), v, 0.01f);
  }
}

TEST(RemakeCanvas, ImageAtItsOwnSizePutsEveryPresentPixelInPlace) {
  // 6 x 4 texels with every third one absent and some barely present (alpha
  // 1): at its own size each present texel lands opaque and unchanged.
  const Pixels pic = picture(6, 4, [](int x, int y) {
    const int k = y * 6 + x;
    return Rgba{static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(60 * y),
                static_cast<std::uint8_t>(7 * k), static_cast<std::uint8_t>(k % 3 == 0 ? 0 : k % 3 == 1 ? 1 : 200)};
  });
  Canvas cv(12, 8);
  cv.fe.rImage(pic, 6, 4, 1.5f, 1.0f, 3.0f, 2.0f, 1.0f);  // pixels (3, 2) to (9, 6)
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) {
      const int sx = x - 3, sy = y - 2;
      const bool inside = sx >= 0 && sx < 6 && sy >= 0 && sy < 4;
      const std::size_t i = (static_cast<std::size_t>(sy) * 6 + sx) * 4;
      if (!inside || pic[i + 3] == 0)
        EXPECT_EQ(cv.at(x, y), (Rgba{0, 0, 0, 0})) << x << "," << y;
      else
        EXPECT_EQ(cv.at(x, y), (Rgba{pic[i], pic[i + 1], pic[i + 2], 255})) << x << "," << y;
    }
}

TEST(RemakeCanvas, ImageScalesBilinearlyAndAbsentTexelsOnlyMask) {
  // Black and white stretched to four pixels: the taps at -0.25, 0.25, 0.75
  // and 1.25 give 0, 63.75, 191.25 and 255, truncated.
  const Pixels bw = {0, 0, 0, 255, 255, 255, 255, 255};
  Canvas cv(4, 1);
  cv.fe.rImage(bw, 2, 1, 0, 0, 2.0f, 0.5f, 1.0f);
  const std::uint8_t grey[4] = {0, 63, 191, 255};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(cv.at(x, 0), (Rgba{grey[x], grey[x], grey[x], 255})) << x;

  // At half opacity the same greys, half covered.
  Canvas half(4, 1);
  half.fe.rImage(bw, 2, 1, 0, 0, 2.0f, 0.5f, 0.5f);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(half.at(x, 0), (Rgba{grey[x], grey[x], grey[x], 128})) << x;

  // With the white texel absent its weight goes: the black keeps its colour
  // and its share of the coverage.
  const Pixels masked = {200, 100, 50, 255, 255, 255, 255, 0};
  Canvas m(4, 1);
  m.fe.rImage(masked, 2, 1, 0, 0, 2.0f, 0.5f, 1.0f);
  EXPECT_EQ(m.at(0, 0), (Rgba{200, 100, 50, 255}));
  EXPECT_EQ(m.at(1, 0), (Rgba{200, 100, 50, 191}));  // weight 0.75
  EXPECT_EQ(m.at(2, 0), (Rgba{200, 100, 50, 64}));   // weight 0.25
  EXPECT_EQ(m.at(3, 0), (Rgba{0, 0, 0, 0}));         // only the absent texel
}

TEST(RemakeCanvas, ImagesOfNoSizeOrTooFewBytesOrNothingPresentDrawNothing) {
  const Pixels solid = picture(4, 4, [](int, int) { return Rgba{9, 9, 9, 255}; });
  const Pixels clear = picture(4, 4, [](int, int) { return Rgba{9, 9, 9, 0}; });
  const Pixels shortPic(4 * 4 * 4 - 1, 255);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    const Pixels* pic;
    int w, h;
    float dw, dh;
  };
  const Case cases[] = {
      {"all texels absent", &clear, 4, 4, 8, 8},   {"less than a pixel wide", &solid, 4, 4, 0.4f, 8},
      {"less than a pixel high", &solid, 4, 4, 8, 0.49f}, {"no width", &solid, 4, 4, 0, 8},
      {"negative height", &solid, 4, 4, 8, -3},    {"picture of no width", &solid, 0, 4, 8, 8},
      {"negative picture height", &solid, 4, -4, 8, 8}, {"too few bytes", &shortPic, 4, 4, 8, 8},
      {"size beyond the bytes", &solid, 4, 5, 8, 8}, {"NaN width", &solid, 4, 4, nan, 8},
  };
  for (const Case& c : cases) {
    Canvas cv(20, 20);
    cv.fe.rImage(*c.pic, c.w, c.h, 1, 1, c.dw, c.dh, 1.0f);
    cv.fe.rImageSoft(*c.pic, c.w, c.h, 1, 1, c.dw, c.dh);
    EXPECT_EQ(cv.drawn(), 0) << c.what;
  }
}

TEST(RemakeCanvas, SoftImageAveragesThePresentTexelsUnderEachPixel) {
  // 4 x 4 texels into 2 x 2 pixels: each pixel averages a 2 x 2 block,
  // weighted by alpha, and covers by the block's mean alpha.
  const Rgba block[4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 0}, {0, 0, 255, 255}};
  const Pixels pic = picture(4, 4, [&](int x, int y) {
    if (x < 2 && y < 2) return block[(y % 2) * 2 + x % 2];                                 // top left
    if (x >= 2 && y < 2) return Rgba{0, 0, 0, 0};                                          // top right: absent
    if (x < 2) return Rgba{100, 100, 100, 255};                                            // bottom left
    return x == 2 ? Rgba{0, 0, 31, 255} : Rgba{200, 255, 90, 51};
  });
  Canvas cv(2, 2);
  cv.fe.rImageSoft(pic, 4, 4, 0, 0, 1.0f, 1.0f);
  EXPECT_EQ(cv.at(0, 0), (Rgba{85, 0, 170, 191}));  // 3 of 4 present: coverage 0.75
  EXPECT_EQ(cv.at(1, 0), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(cv.at(0, 1), (Rgba{100, 100, 100, 255}));
  // Alpha 1 and 0.2 texels: red (0 * 1 + 200 * 0.2) / 1.2 = 33.3, green
  // 42.5, blue 40.8; coverage 0.6.
  EXPECT_EQ(cv.at(1, 1), (Rgba{33, 42, 40, 153}));

  // A large picture of one colour shrinks to that colour, opaque.
  const Pixels big = picture(301, 203, [](int, int) { return Rgba{12, 200, 99, 255}; });
  Canvas small(16, 12);
  small.fe.rImageSoft(big, 301, 203, 1, 1, 6, 4);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= 2 && x < 14 && y >= 2 && y < 10;
      EXPECT_EQ(small.at(x, y), (inside ? Rgba{12, 200, 99, 255} : Rgba{0, 0, 0, 0})) << x << "," << y;
    }
}

TEST(RemakeCanvas, ChevronsPointDownOrUpAsMirrorImagesInTheSameBox) {
  // Size 4 at (20, 20), scale 2: the box is pixels 32 to 47 both ways.
  Canvas down(80, 80), up(80, 80);
  down.fe.rChevron(20, 20, 4, 0xF0E0D0, 1.0f);
  up.fe.rChevron(20, 20, -4, 0xF0E0D0, 1.0f);
  ASSERT_GT(down.drawn(), 20);
  EXPECT_EQ(down.drawn(), up.drawn());
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) {
      const Rgba d = down.at(x, y);
      if (d[3] != 0) {
        EXPECT_TRUE(x >= 32 && x < 48 && y >= 32 && y < 48) << x << "," << y;
        EXPECT_EQ((Rgba{d[0], d[1], d[2]}), (Rgba{0xF0, 0xE0, 0xD0})) << x << "," << y;
      }
      // Mirrored about the centre row, and left to right about the centre column.
      if (y > 0) {
        EXPECT_EQ(d, up.at(x, 80 - y)) << x << "," << y;
      }
      if (x > 0) {
        EXPECT_EQ(d, down.at(80 - x, y)) << x << "," << y;
      }
    }
  // The stroke's middle lies 0.2 r below the centre (row 41.6) and rises
  // sideways: the down chevron's tip is its lowest part.
  int tipRow = 0;
  for (int y = 32; y < 48; ++y)
    if (down.at(40, y)[3] > down.at(40, tipRow)[3]) tipRow = y;
  EXPECT_TRUE(tipRow == 41 || tipRow == 42) << tipRow;
  for (int y = 32; y < 48; ++y) {
    EXPECT_EQ(down.at(40, y)[3] != 0, y == 41 || y == 42) << y;
    EXPECT_TRUE(down.at(44, y)[3] == 0 || y < tipRow) << y;  // sideways: higher
  }
  // Half the opacity: every pixel at most half covered.
  Canvas faint(80, 80);
  faint.fe.rChevron(20, 20, 4, 0xF0E0D0, 0.5f);
  EXPECT_EQ(faint.drawn(), down.drawn());
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) EXPECT_LE(faint.at(x, y)[3], 128);
}

TEST(RemakeCanvas, HandPrintsAreRedAndNearlyOpaqueOnAndFaintGreyWithMoreHolesOff) {
  Canvas on(200, 200), off(200, 200);
  on.fe.rHand(50, 50, 40, true);
  off.fe.rHand(50, 50, 40, false);
  ASSERT_GT(on.drawn(), 500);
  EXPECT_GT(off.drawn(), 100);
  EXPECT_LT(off.drawn(), on.drawn());  // more holes
  int opaque = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const Rgba a = on.at(x, y), b = off.at(x, y);
      const bool inBox = x >= 52 && x < 148 && y >= 52 && y < 148;  // 50 +- 24 units
      if (a[3] != 0) {
        EXPECT_TRUE(inBox) << x << "," << y;
        EXPECT_LE(a[3], 242);  // 0.95 at most
        opaque += a[3] == 242;
        // Between the dark red (124, 6, 4) and the bright one (200, 26, 16).
        EXPECT_TRUE(a[0] >= 124 && a[0] <= 200 && a[1] >= 6 && a[1] <= 26 && a[2] >= 4 && a[2] <= 16)
            << x << "," << y;
      }
      if (b[3] != 0) {
        EXPECT_TRUE(inBox) << x << "," << y;
        EXPECT_LE(b[3], 71);  // 0.28 at most
        EXPECT_EQ((Rgba{b[0], b[1], b[2]}), (Rgba{0xB8, 0xB0, 0xA8}));
        EXPECT_NE(a[3], 0) << "a hole of the red print is a hole of the grey one: " << x << "," << y;
      }
    }
  EXPECT_GT(opaque, 100);  // the print's inside is at full strength

  // With another accent the red print takes its hue; the grey one does not.
  Canvas green(200, 200), greyToo(200, 200);
  green.fe.accentColour = greyToo.fe.accentColour = 0x1E8A12;
  green.fe.rHand(50, 50, 40, true);
  greyToo.fe.rHand(50, 50, 40, false);
  EXPECT_EQ(greyToo.px, off.px);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const Rgba g = green.at(x, y);
      EXPECT_EQ(g[3], on.at(x, y)[3]);
      if (g[3] != 0) {
        EXPECT_GT(g[1], g[0]) << x << "," << y;
      }
    }
}

TEST(RemakeCanvas, HandPrintsStopAtTheCanvasEdges) {
  // The target is wider and taller than the 640 x 480 unit canvas at scale
  // 1: nothing lands beyond the canvas.
  Canvas cv(700, 520, 1.0f);
  cv.fe.rHand(640, 480, 40, true);
  ASSERT_GT(cv.drawn(), 0);
  for (int y = 0; y < 520; ++y)
    for (int x = 0; x < 700; ++x)
      if (x >= 640 || y >= 480) {
        EXPECT_EQ(cv.at(x, y)[3], 0) << x << "," << y;
      }
}

TEST(RemakeCanvas, EveryPrimitiveDrawsTheSameIntoATileAsIntoTheCanvas) {
  const Pixels pic = picture(9, 7, [](int x, int y) {
    return Rgba{static_cast<std::uint8_t>(25 * x), static_cast<std::uint8_t>(30 * y), 90,
                static_cast<std::uint8_t>((x + y) % 4 == 0 ? 0 : 255)};
  });
  const std::pair<const char*, std::function<void(Frontend&)>> draws[] = {
      {"rImage", [&](Frontend& fe) { fe.rImage(pic, 9, 7, 10.3f, 8.6f, 23.0f, 17.5f, 0.8f); }},
      {"rImageSoft", [&](Frontend& fe) { fe.rImageSoft(pic, 9, 7, 14.0f, 12.5f, 3.2f, 2.9f); }},
      {"rChevron", [](Frontend& fe) { fe.rChevron(21.3f, 18.2f, 9.0f, 0xC0FFEE, 1.0f); }},
      {"rHand", [](Frontend& fe) { fe.rHand(21.0f, 19.0f, 20.0f, true); }},
  };
  for (const auto& [name, draw] : draws) {
    Canvas whole(100, 100, 2.25f);
    draw(whole.fe);
    ASSERT_GT(whole.drawn(), 0) << name;
    // A tile over the middle of the drawing.
    Canvas tile(30, 25, 2.25f);
    tile.fe.targetOrigin[0] = 31;
    tile.fe.targetOrigin[1] = 27;
    draw(tile.fe);
    ASSERT_GT(tile.drawn(), 0) << name;
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 30; ++x) EXPECT_EQ(tile.at(x, y), whole.at(x + 31, y + 27)) << name << " " << x << "," << y;
  }
}

TEST(RemakeCanvas, GlyphImageFetchesASpriteOnceAndKeepsIt) {
  Frontend fe;
  test::MenuFont font(fe);
  const int sprite = test::MenuFont::glyphOf(1, 'A');
  const Pixels fresh = fe.menuSprites.image(sprite);
  ASSERT_FALSE(fresh.empty());
  const Pixels& first = fe.glyphImage(sprite);
  EXPECT_EQ(first, fresh);
  EXPECT_EQ(first.size(),
            static_cast<std::size_t>(fe.menuSprites.width(sprite)) * fe.menuSprites.height(sprite) * 4);
  // A picture added later under the same number does not replace the kept
  // pixels, and the reference stays the same.
  fe.menuSprites.addImage(sprite, 1, 1, {1, 2, 3, 4}, 0, 0);
  EXPECT_EQ(&fe.glyphImage(sprite), &first);
  EXPECT_EQ(fe.glyphImage(sprite), fresh);
  // A sprite the set lacks is kept as empty.
  EXPECT_TRUE(fe.glyphImage(60000).empty());
  EXPECT_EQ(fe.glyphImages.count(60000), 1u);
  fe.menuSprites.addImage(60000, 1, 1, {1, 2, 3, 4}, 0, 0);
  EXPECT_TRUE(fe.glyphImage(60000).empty());
}

}  // namespace
}  // namespace vesk::game
