// The remake look's text: which letters stand tall, widths in the synthetic
// bitmap menu font, the letters' pixels, the tile cache (reuse across
// positions and alignments, keys, the limit), outline, shadow and grain,
// TrueType text in DejaVu Sans, translation and the language check, the
// tile blit rule and the layer cache, and the tiles a language change
// empties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/text.h"
#include "lang/language.h"
#include "render/text/ttf_text.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/game/frontend_remake/remake_canvas.h"

namespace vesk::game {
namespace {

using test::MenuFont;

constexpr int kVariant = 1;  // the font variant of glyph style 0x10000

class RemakeText : public test::RemakeCanvas {
 protected:
  static constexpr int kW = 480, kH = 160;
  RemakeText() : RemakeCanvas(kW, kH) {}
  // The box of pixels that are not transparent: left, top, right, bottom
  // (inclusive); left -1 for none.
  struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
  };
  Box inked() const {
    Box b;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (px(x, y)[3]) {
          if (b.left < 0 || x < b.left) b.left = x;
          if (b.top < 0) b.top = y;
          b.right = std::max(b.right, x);
          b.bottom = y;
        }
    return b;
  }
  // The width in units of one letter of the synthetic font at letter
  // height `height`: capital height 22 sprite pixels.
  static float letter(unsigned char c, float height) {
    return float(MenuFont::glyphWidth(kVariant, c) + 1) * height / float(MenuFont::kHeight[kVariant]);
  }
  void ownFont() {
    root.copy(test::kDejaVu, "data/fonts/DejaVuSans.ttf");
    use("xx", "lang.font = DejaVuSans.ttf\n");
  }
};

TEST(RemakeTextLetters, TallLettersByWord) {
  const struct {
    const char* text;
    const char* tall;  // one mark a byte: T tall, . not
  } cases[] = {
      {"MENU start", "TTTT.T...."},
      {"Level 2B", "T.....TT"},
      {"a", "T"},
      {"A1", "TT"},
      {"a1b2", "TT.T"},
      {"Ab", "T."},
      {"  x  ", "..T.."},
      {"\xC9"
       "COLE",
       "TTTTT"},  // the Latin-1 byte counts as neither letter nor lower case
      {"\xC9"
       "a",
       "T."},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::vector<bool> got = tallLetters(c.text);
    std::string marks;
    for (const bool t : got) marks += t ? 'T' : '.';
    EXPECT_EQ(marks, c.tall) << c.text;
  }
}

TEST_F(RemakeText, BitmapWidthsFollowTheLettersAndTheirHeights) {
  const float tall = 22, small = 0.78f * 22;
  const struct {
    std::string text;
    float size;
    float width;
  } cases[] = {
      {"A", 22, letter('A', tall)},
      {"AB", 11, letter('A', 11) + letter('B', 11)},
      // Lower case is drawn with the capitals, at 0.78 of the height.
      {"Ab", 22, letter('A', tall) + letter('B', small)},
      {"aB", 22, letter('A', tall) + letter('B', small)},
      {"a b", 22, letter('A', tall) + 0.42f * 22 + letter('B', tall)},
      // A line feed has no glyph: half the size.
      {"A\nB", 22, letter('A', tall) + 0.5f * 22 + letter('B', tall)},
      // UTF-8 Latin-1 letters go through the font's code page and are
      // upper-cased there too (0xE9 to 0xC9).
      {"a\xC3\xA9", 22, letter('A', tall) + letter(0xC9, small)},
      {"", 22, 0},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(fe.rTextWidthRaw(c.text, c.size), c.width) << c.text;
}

// With no TrueType font in any font folder, a code point beyond Latin-1 is
// drawn as "?". The font folders are read once a process, so the check runs
// in a fresh one: a test before it may have read one with a font.
TEST_F(RemakeText, BeyondLatin1WithoutAnyFontIsAQuestionMark) {
  test::inFreshProcess([&] { EXPECT_FLOAT_EQ(fe.rTextWidthRaw("\xE2\x82\xAC", 22), letter('?', 22)); });
}

TEST_F(RemakeText, BitmapLettersAreTheSpriteScaledAndLit) {
  // One tall letter at its own size: two canvas pixels a sprite pixel.
  fe.rText("I", 20, 20, 22, 0x808080, 0, 0, 0, 0);
  const int g = MenuFont::glyphOf(kVariant, 'I');
  const int w = fe.menuSprites.width(g), h = fe.menuSprites.height(g);
  const std::vector<std::uint8_t> image = fe.menuSprites.image(g);
  const Box box = inked();
  ASSERT_GE(box.left, 0);
  EXPECT_EQ(box.left, 40);
  EXPECT_EQ(box.right - box.left + 1, 2 * w);
  EXPECT_EQ(box.bottom - box.top + 1, 2 * h);
  EXPECT_LE(std::abs(box.top - 40), 1);  // the letter's jitter is below a pixel

  // Inside, each texel's brightness lights the colour: 0.35 + 0.85 x luma.
  auto lit = [&](int tx, int ty) {
    const std::uint8_t* t = image.data() + (std::size_t(ty) * std::size_t(w) + std::size_t(tx)) * 4;
    const float l = (0.3f * t[0] + 0.59f * t[1] + 0.11f * t[2]) / 255.0f * 0.85f + 0.35f;
    const unsigned c = unsigned(std::min(255.0f, 128 * l));
    return c << 16 | c << 8 | c;
  };
  const int midRow = box.top + h;
  EXPECT_EQ(rgb(box.left + 3, midRow), lit(1, h / 2));
  EXPECT_EQ(px(box.left + 3, midRow)[3], 255);
  EXPECT_EQ(rgb(box.left, midRow), lit(0, h / 2));  // the darker first column
  EXPECT_LT(rgb(box.left, midRow), rgb(box.left + 3, midRow));
}

TEST_F(RemakeText, OneTileServesEveryPositionAndAlignment) {
  const float width = fe.rTextWidthRaw("MENU", 22);
  fe.rText("MENU", 10, 10, 22, 0xE2DAD2, 0, 0.1f, 4, 3);
  const std::vector<std::uint8_t> first = canvas;
  ASSERT_EQ(fe.textTiles.size(), 1u);

  clear();
  fe.rText("MENU", 100, 20, 22, 0xE2DAD2, 0, 0.1f, 4, 3);
  EXPECT_EQ(fe.textTiles.size(), 1u);
  for (int y = 0; y + 20 < kH; ++y)
    for (int x = 0; x + 180 < kW; ++x)
      ASSERT_TRUE(std::equal(px(x + 180, y + 20), px(x + 180, y + 20) + 4,
                             first.data() + (std::size_t(y) * kW + std::size_t(x)) * 4))
          << x << "," << y;

  // Right and centred alignment put the same left edge at x - width and
  // x - width / 2.
  for (const int align : {2, 1}) {
    clear();
    fe.rText("MENU", align == 2 ? 10 + width : 10 + width / 2, 10, 22, 0xE2DAD2, align, 0.1f, 4, 3);
    EXPECT_EQ(canvas, first) << align;
  }
  EXPECT_EQ(fe.textTiles.size(), 1u);
}

TEST_F(RemakeText, EveryPartOfTheStyleMakesItsOwnTile) {
  fe.rText("Start", 10, 10, 19, 0xFFFFFF, 0, 0.2f, 1, 3);
  const struct {
    const char* what;
    float size;
    unsigned colour;
    float wear;
    int seed, flags;
    float scale;
  } cases[] = {
      {"size", 19.5f, 0xFFFFFF, 0.2f, 1, 3, 2},  {"seed", 19, 0xFFFFFF, 0.2f, 2, 3, 2},
      {"scale", 19, 0xFFFFFF, 0.2f, 1, 3, 2.25f}, {"colour", 19, 0xFFFFFE, 0.2f, 1, 3, 2},
      {"wear", 19, 0xFFFFFF, 0.3f, 1, 3, 2},     {"flags", 19, 0xFFFFFF, 0.2f, 1, 1, 2},
  };
  std::size_t n = 1;
  for (const auto& c : cases) {
    fe.scale = c.scale;
    fe.rText("Start", 10, 10, c.size, c.colour, 0, c.wear, c.seed, c.flags);
    EXPECT_EQ(fe.textTiles.size(), ++n) << c.what;
  }
  // The colour's top byte is not part of the style.
  fe.scale = 2;
  fe.rText("Start", 10, 10, 19, 0xAAFFFFFF, 0, 0.2f, 1, 3);
  EXPECT_EQ(fe.textTiles.size(), n);
}

TEST_F(RemakeText, AnEmptyTextCachesAnEmptyTile) {
  fe.rText("", 30, 30, 12, 0xFFFFFF, 0, 0, 0, 3);
  EXPECT_EQ(inked().left, -1);
  ASSERT_EQ(fe.textTiles.size(), 1u);
  const Frontend::TextTile& tile = fe.textTiles.begin()->second;
  EXPECT_EQ(tile.w, 18);
  EXPECT_EQ(tile.x, -8);
  EXPECT_TRUE(std::all_of(tile.pixels.begin(), tile.pixels.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(fe.textTileBytes, tile.pixels.size());
}

TEST_F(RemakeText, OutlineRimsTheLettersAndTheShadowFallsBelowRight) {
  fe.rText("I", 20, 20, 22, 0xFFFFFF, 0, 0, 0, 0);
  const Box letters = inked();
  const std::vector<std::uint8_t> plain = canvas;
  const int midRow = (letters.top + letters.bottom) / 2;

  // Outline (radius 2 pixels at scale 2): one pixel of dark rim all round.
  clear();
  fe.rText("I", 20, 20, 22, 0xFFFFFF, 0, 0, 0, 1);
  const Box rimmed = inked();
  EXPECT_EQ(rimmed.left, letters.left - 1);
  EXPECT_EQ(rimmed.right, letters.right + 1);
  EXPECT_EQ(rimmed.top, letters.top - 1);
  EXPECT_EQ(rimmed.bottom, letters.bottom + 1);
  EXPECT_EQ(rgb(letters.left - 1, midRow), 0x140807u);
  EXPECT_EQ(px(letters.left - 1, midRow)[3], 235);  // 0.92 opaque

  // Shadow only: the letters moved by (1, 2) pixels and blurred by a box of
  // radius 2, black, no rim.
  clear();
  fe.rText("I", 20, 20, 22, 0xFFFFFF, 0, 0, 0, 2);
  const Box shadowed = inked();
  EXPECT_EQ(shadowed.left, letters.left - 1);
  EXPECT_EQ(shadowed.right, letters.right + 3);
  EXPECT_EQ(shadowed.top, letters.top);
  EXPECT_EQ(shadowed.bottom, letters.bottom + 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::uint8_t* p = px(x, y);
      if (!p[3] || plain[(std::size_t(y) * kW + std::size_t(x)) * 4 + 3]) continue;
      ASSERT_EQ(rgb(x, y), 0u) << x << "," << y;
      ASSERT_LE(p[3], 153) << x << "," << y;
    }
  // The letters themselves stay as drawn without the shadow.
  EXPECT_EQ(rgb(letters.left + 3, midRow), std::uint32_t(plain[(std::size_t(midRow) * kW + letters.left + 3) * 4]) * 0x10101u);
}

TEST_F(RemakeText, WearThinsTheLettersByItsThresholds) {
  const std::string text = "WWWW MMMM";
  fe.rText(text, 10, 20, 30, 0xFFFFFF, 0, 0, 9, 0);
  const std::vector<std::uint8_t> clean = canvas;
  std::vector<std::size_t> solid;
  for (std::size_t i = 3; i < clean.size(); i += 4)
    if (clean[i] == 255) solid.push_back(i);
  ASSERT_GT(solid.size(), 2000u);

  const struct {
    float wear;
    std::set<int> alphas;  // what a solid pixel may keep
    bool all;              // and every one of them shows
  } cases[] = {
      {1, {31, 140, 255}, true},
      {2, {31, 140}, true},
  };
  for (const auto& c : cases) {
    clear();
    fe.rText(text, 10, 20, 30, 0xFFFFFF, 0, c.wear, 9, 0);
    std::set<int> seen;
    for (const std::size_t i : solid) seen.insert(canvas[i]);
    for (const int a : seen) EXPECT_TRUE(c.alphas.count(a)) << c.wear << ": alpha " << a;
    if (c.all) {
      EXPECT_EQ(seen, c.alphas) << c.wear;
    }
  }
}

TEST_F(RemakeText, TheTileCacheEmptiesWholeAtItsLimit) {
  fe.rText("Old", 10, 10, 12, 0xFFFFFF, 0, 0, 0, 0);
  ASSERT_EQ(fe.textTiles.size(), 1u);
  fe.textTileBytes = (96u << 20) - 100;
  fe.rText("New", 10, 60, 12, 0xFFFFFF, 0, 0, 0, 0);
  ASSERT_EQ(fe.textTiles.size(), 1u);
  EXPECT_EQ(fe.textTiles.begin()->first.rfind("New|", 0), 0u);
  EXPECT_EQ(fe.textTileBytes, fe.textTiles.begin()->second.pixels.size());
  // Both texts are on the canvas; the old one is made afresh next time.
  EXPECT_GT(inked().bottom, 120);
  fe.rText("Old", 10, 10, 12, 0xFFFFFF, 0, 0, 0, 0);
  EXPECT_EQ(fe.textTiles.size(), 2u);
}

TEST_F(RemakeText, ALanguageChangeEmptiesTheTiles) {
  ownFont();
  fe.rText("Espa\xC3\xB1ol", 10, 10, 15, 0xFFFFFF, 0, 0, 0, 3);
  fe.rText("Espa\xC3\xB1ol", 10, 60, 15, 0xFFFFFF, 0, 0, 0, 3);
  EXPECT_EQ(fe.textTiles.size(), 1u) << "one language: the second drawing is the tile's";
  lang::set("en");
  fe.langChanged();
  EXPECT_TRUE(fe.textTiles.empty());
  EXPECT_EQ(fe.textTileBytes, 0u);
  // Drawn in English as a front end that never knew the other language
  // draws it: in the bitmap font.
  clear();
  fe.rText("Espa\xC3\xB1ol", 10, 10, 15, 0xFFFFFF, 0, 0, 0, 3);
  game::Frontend fresh;
  MenuFont freshFont{fresh};
  fresh.scale = 2.0f;
  std::vector<std::uint8_t> freshCanvas(canvas.size(), 0);
  fresh.target = &freshCanvas;
  fresh.targetSize[0] = kW, fresh.targetSize[1] = kH;
  fresh.rText("Espa\xC3\xB1ol", 10, 10, 15, 0xFFFFFF, 0, 0, 0, 3);
  EXPECT_EQ(canvas, freshCanvas);
  EXPECT_FALSE(blank());
}

TEST_F(RemakeText, TranslatedUnlessToldOtherwise) {
  use("de", "Back = Zurueck\n");
  EXPECT_FLOAT_EQ(fe.rTextWidth("Back", 12), fe.rTextWidthRaw("Zurueck", 12));
  fe.rText("Back", 10, 10, 12, 0xFFFFFF, 0, 0, 0, 0);
  fe.noTranslate = true;
  EXPECT_FLOAT_EQ(fe.rTextWidth("Back", 12), fe.rTextWidthRaw("Back", 12));
  fe.rText("Back", 10, 10, 12, 0xFFFFFF, 0, 0, 0, 0);
  std::set<std::string> texts;
  for (const auto& [key, tile] : fe.textTiles) texts.insert(key.substr(0, key.find('|')));
  EXPECT_EQ(texts, (std::set<std::string>{"Back", "Zurueck"}));
}

TEST_F(RemakeText, TheLanguageCheckHearsOfTextsOffTheCanvas) {
  fe.rText("Quite a long label", 600, 10, 12, 0xFFFFFF, 0, 0, 0, 0);
  EXPECT_TRUE(fe.overflows.empty());
  fe.shotCheck = true;
  fe.rText("Quite a long label", 600, 10, 12, 0xFFFFFF, 0, 0, 0, 0);
  fe.rText("Short", 100, 10, 12, 0xFFFFFF, 0, 0, 0, 0);
  ASSERT_EQ(fe.overflows.size(), 1u);
  EXPECT_EQ(fe.overflows[0].text, "Quite a long label");
  EXPECT_EQ(fe.overflows[0].amount, int(600 + fe.rTextWidthRaw("Quite a long label", 12)) - 640);
}

TEST_F(RemakeText, TrueTypeCapitalsAreTheirHeightAndShadeDownward) {
  ownFont();
  const std::string eta = "\xCE\x97\xCE\x97";  // two Greek capitals Eta
  const render::TtfText* ttf = lang::fontFor(eta);
  ASSERT_NE(ttf, nullptr);
  EXPECT_FLOAT_EQ(fe.rTextWidthRaw(eta, 20), ttf->width(eta, lang::pxForCap(20, ttf)));

  fe.rText(eta, 20, 20, 20, 0x808080, 0, 0, 0, 0);
  const Box box = inked();
  ASSERT_GE(box.left, 0);
  // The baseline is at (20 + 20) x 2; the language's own font stands its
  // capitals the size (times the language's font scale) high.
  EXPECT_EQ(box.bottom, 79);
  EXPECT_NEAR(box.bottom - box.top + 1, 40 * lang::fontScale(), 1);
  // Fully covered pixels are 1.12 x the colour at the top and darken by 0.3
  // over the size down to the baseline.
  int checked = 0;
  for (int y = box.top; y <= box.bottom; ++y) {
    const float q = (float(y) - 40) / 40;
    const unsigned c = unsigned(128 * (q < 0 ? 1.12f : 1.12f - 0.3f * std::min(q, 1.0f)));
    for (int x = box.left; x <= box.right; ++x)
      if (px(x, y)[3] == 255) {
        ASSERT_EQ(rgb(x, y), c * 0x10101u) << x << "," << y;
        ++checked;
      }
  }
  EXPECT_GT(checked, 100);
  EXPECT_GT(px(box.left + 1, box.top + 1)[0], px(box.left + 1, box.bottom - 1)[0]);
}

TEST_F(RemakeText, TrueTypeTextIsUpperCasedWhenTheLanguageWantsIt) {
  ownFont();
  const std::string mixed = "ab\xCE\x97", upper = "AB\xCE\x97";
  EXPECT_FLOAT_EQ(fe.rTextWidthRaw(mixed, 20), fe.rTextWidthRaw(upper, 20));
  use("xy", "lang.font = DejaVuSans.ttf\nlang.upper = 0\n");
  EXPECT_LT(fe.rTextWidthRaw(mixed, 20), fe.rTextWidthRaw(upper, 20));
}

TEST_F(RemakeText, TileBlitCopiesBlendsAndSkips) {
  // Target row: opaque blue, transparent, opaque blue, transparent.
  std::vector<std::uint8_t> row = {0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0};
  point(row, 4, 1);
  Frontend::Tile tile{0, 0, 4, 1, {255, 0, 0, 255, 255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 0}};
  fe.rBlitTile(tile, 0, 0);
  const std::vector<std::uint8_t> want = {255, 0,   0, 255,  // opaque: copied
                                          255, 0,   0, 128,  // over nothing: copied
                                          128, 0, 127, 255,  // half over blue: blended
                                          0,   0,   0, 0};   // empty: skipped
  EXPECT_EQ(row, want);
  // Outside the target nothing is touched, whatever the offset.
  fe.targetOrigin[0] = 10;
  fe.rBlitTile(tile, 0, 0);
  fe.rBlitTile(tile, 13, -1);
  EXPECT_EQ(row, want);
}

TEST_F(RemakeText, LayersRenderOncePerKeyAndCanvas) {
  int renders = 0;
  int depth = -1;
  auto square = [&] {
    ++renders;
    depth = fe.layerDepth;
    for (int y = 20; y < 40; ++y)
      for (int x = 20; x < 40; ++x) fe.rBlend(x, y, 0xC00000, 1);
  };
  fe.rCached("sq", 10, 10, 10, 10, 2, square);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(fe.layerDepth, 0);
  EXPECT_EQ(fe.target, &canvas);
  EXPECT_EQ(fe.targetSize[0], kW);
  const Box box = inked();
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.bottom, 39);
  EXPECT_EQ(rgb(30, 30), 0xC00000u);
  // The layer's tile: the rectangle grown by the pad, in canvas pixels.
  const Frontend::Tile& tile = fe.layerTiles.at("sq");
  EXPECT_EQ(tile.x, 16);
  EXPECT_EQ(tile.y, 16);
  EXPECT_EQ(tile.w, 29);

  clear();
  fe.rCached("sq", 10, 10, 10, 10, 2, square);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(rgb(30, 30), 0xC00000u);

  // Anything the layers were made for that changes makes them again.
  const struct {
    const char* what;
    void (*change)(Frontend&);
  } changes[] = {
      {"scale", [](Frontend& f) { f.scale = 2.25f; }},
      {"width", [](Frontend& f) { f.logicalWidth = 854; }},
      {"accent", [](Frontend& f) { f.accentColour = 0x1E8A12; }},
      {"splatter", [](Frontend& f) { f.splatterSeed = 77; }},
      {"language", [](Frontend& f) { f.langChanged(); }},
  };
  for (const auto& c : changes) {
    const int before = renders;
    c.change(fe);
    fe.rCached("sq", 10, 10, 10, 10, 2, square);
    fe.rCached("sq", 10, 10, 10, 10, 2, square);
    EXPECT_EQ(renders, before + 1) << c.what;
  }
}

TEST_F(RemakeText, TheLayerCacheEmptiesAtItsLimitAndClipsToTheCanvas) {
  int renders = 0;
  auto nothing = [&] { ++renders; };
  for (int i = 0; i < 161; ++i) fe.rCached(std::to_string(i).append("k"), 0, 0, 4, 4, 0, nothing);
  EXPECT_EQ(fe.layerTiles.size(), 161u);
  fe.rCached("0k", 0, 0, 4, 4, 0, nothing);
  EXPECT_EQ(renders, 162);
  EXPECT_EQ(fe.layerTiles.size(), 1u);

  // A layer over the canvas edges is cut to the canvas.
  fe.rCached("edge", -20, 470, 700, 40, 5, nothing);
  const Frontend::Tile& tile = fe.layerTiles.at("edge");
  EXPECT_EQ(tile.x, 0);
  EXPECT_EQ(tile.y, 930);
  EXPECT_EQ(tile.w, 1280);
  EXPECT_EQ(tile.h, 30);
}

TEST_F(RemakeText, TextInsideALayerLandsInTheLayer) {
  fe.rText("MENU", 20, 20, 22, 0xE2DAD2, 0, 0, 0, 3);
  const std::vector<std::uint8_t> direct = canvas;
  clear();
  fe.textTiles.clear();
  fe.rCached("label", 20, 20, 60, 22, 8, [&] { fe.rText("MENU", 20, 20, 22, 0xE2DAD2, 0, 0, 0, 3); });
  EXPECT_EQ(canvas, direct);
}

}  // namespace
}  // namespace vesk::game
