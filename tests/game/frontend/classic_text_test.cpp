// Classic text: the label table, the glyph numbers of the sprite font's
// variants, measuring and drawing in a synthetic sprite font (pixels
// compared with the glyph pictures put in place by hand), the tint, the
// small centred line, TrueType text drawn with DejaVu Sans, the single-byte
// form, the language check's overflow records, the font colour and the
// experimental tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "lang/language.h"
#include "render/text/ttf_text.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/lang/language_fixture.h"

namespace vesk::game {
namespace {

using test::MenuFont;

constexpr std::uint32_t kV1 = 0x20000 | 0x80000, kV2 = 0x10000, kV3 = 0x20000, kV4 = 0x400000,
                        kSmall = 0x800000;

using test::Canvas;
using test::filled;

class ClassicText : public test::LanguageTest {
 protected:
  ClassicText() {
    fe.canvas = &canvas;
    fe.stackReset();
  }
  // The width of a text in variant v of the synthetic font, every byte
  // having a glyph but the space.
  static int widthOf(int v, const std::string& bytes) {
    int w = 0;
    for (const char c : bytes)
      w += c == ' ' ? 8 : MenuFont::glyphWidth(v, static_cast<unsigned char>(c)) + 1;
    return w;
  }
  // The picture a text of single bytes gives in variant v at (x, y): each
  // glyph's opaque texels laid over the canvas, mirrored when asked.
  void paint(Canvas& c, int v, const std::string& bytes, int x, int y, int space = 8,
             bool mirrorBracket = false) {
    for (const char ch : bytes) {
      if (ch == ' ') {
        x += space;
        continue;
      }
      const int g = MenuFont::glyphOf(v, static_cast<unsigned char>(ch));
      const int w = fe.menuSprites.width(g), h = fe.menuSprites.height(g);
      const Canvas image = fe.menuSprites.image(g);
      for (int r = 0; r < h; ++r)
        for (int col = 0; col < w; ++col) {
          const std::uint8_t* s =
              image.data() + (std::size_t(r) * std::size_t(w) + std::size_t(col)) * 4;
          const int px = x + (mirrorBracket && ch == ')' ? w - 1 - col : col), py = y + r;
          if (!s[3] || px < 0 || py < 0 || px >= 640 || py >= 480) continue;
          std::copy(s, s + 3, c.data() + (std::size_t(py) * 640 + std::size_t(px)) * 4);
        }
      x += w + 1;
    }
  }
  Widget textWidget(const std::string& text, std::uint32_t style, int x, int y, int w, int h) {
    Widget wd;
    wd.text = text;
    wd.flags = style | OwnText;
    wd.x = x, wd.y = y, wd.w = w, wd.h = h;
    return wd;
  }
  const std::uint8_t* px(int x, int y) const {
    return canvas.data() + (std::size_t(y) * 640 + std::size_t(x)) * 4;
  }
  void ownFont() {
    root.copy(test::kDejaVu, "data/fonts/DejaVuSans.ttf");
    use("xx", "lang.font = DejaVuSans.ttf\n");
  }

  Frontend fe;
  MenuFont font{fe};
  Canvas canvas = filled(640, 480, 40);
};

TEST(ClassicLabels, TheTableByNumberAndNothingOutsideIt) {
  const Frontend fe;
  const struct {
    int id;
    const char* text;
  } cases[] = {
      {0, "Main Menu"},
      {6, "Options"},
      {8, "Are you sure?"},
      {11, "Options"},
      {18, "Blood Color"},
      {44, "Lightgun 1"},
      {62, " "},
      {63, "-"},
      {74, "Congratulations!"},
      {76, "Please enter your name:"},
      {95, "PAUSED"},
      {99, "Start button restarts"},
      {100, ""},
      {-1, ""},
      {32767, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fe.label(c.id), c.text) << c.id;
  for (int id = 0; id < 100; ++id) EXPECT_FALSE(fe.label(id).empty()) << id;
}

TEST(ClassicGlyphs, NumberingOfEachVariant) {
  const Frontend fe;
  const struct {
    unsigned char c;
    std::uint32_t style;
    int glyph;
  } cases[] = {
      {'A', kV1, 35},
      {'A', kV1 | kV2, 35},  // variant 1 is tried first
      {'A', kV2, 287},
      {'A', kV2 | kV3, 287},
      {'A', kV3, 446},
      {'A', kV3 | Hovered, 605},  // lit
      {'A', kV3 | 0x4000000, 605},
      {'A', kV4, 764},
      {'A', kSmall, 923},
      {'A', kV4 | kSmall, 764},
      {' ', kV3, 413},
      {'~', kV3, 507},
      {191, kV3, 508},
      {254, kV3, 571},
      {254, kSmall, 1048},
      {31, kV3, 0},
      {127, kV3, 0},
      {190, kV3, 0},
      {255, kV3, 0},
      {'A', 0x1000000, 0},  // 8-wide styles without sprites
      {'A', 0x2000000, 0},
      {'A', 0, 0},
      {'A', Hovered | CentreX, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fe.glyph(c.c, c.style), c.glyph) << int(c.c) << " " << std::hex << c.style;
}

TEST_F(ClassicText, MeasureRawInTheSpriteFont) {
  const int a3 = MenuFont::glyphWidth(2, 'A'), b3 = MenuFont::glyphWidth(2, 'B');
  const struct {
    std::string text;
    std::uint32_t style;
    int w, h;
  } cases[] = {
      {"A", kV3, a3 + 1, 24},
      {"A B", kV3, a3 + 1 + 8 + b3 + 1, 24},
      {"AB", kV3 | Hovered, MenuFont::glyphWidth(3, 'A') + MenuFont::glyphWidth(3, 'B') + 2, 24},
      {"AB", kV1, MenuFont::glyphWidth(0, 'A') + MenuFont::glyphWidth(0, 'B') + 2, 20},
      {"AB", kV2, MenuFont::glyphWidth(1, 'A') + MenuFont::glyphWidth(1, 'B') + 2, 22},
      {"AB", kV4, MenuFont::glyphWidth(4, 'A') + MenuFont::glyphWidth(4, 'B') + 2, 26},
      {"AB", kSmall, MenuFont::glyphWidth(5, 'A') + MenuFont::glyphWidth(5, 'B') + 2, 12},
      {"A\x7F", kV3, a3 + 1 + 8, 24},                   // a byte without a glyph
      {"Caf\xC3\xA9", kV3, widthOf(2, "Caf\xE9"), 24},  // é as one byte
      {"", kV3, 0, 24},
      {"AB", 0x1000000, 16, 0},
      {"A\xC3\xA9 ", 0x2000000, 24, 0},
      {"AB", 0, 16, 0},
  };
  for (const auto& c : cases) {
    int w = -1, h = -1;
    fe.measureRaw(c.text, c.style, w, h);
    EXPECT_EQ(w, c.w) << c.text;
    EXPECT_EQ(h, c.h) << c.text;
  }
}

TEST_F(ClassicText, MeasureTranslatesUnlessTold) {
  use("de", "AB = BBB\n");
  int w = 0, h = 0;
  fe.measure("AB", kV3, w, h);
  EXPECT_EQ(w, widthOf(2, "BBB"));
  fe.noTranslate = true;
  fe.measure("AB", kV3, w, h);
  EXPECT_EQ(w, widthOf(2, "AB"));
  fe.measureRaw("AB", kV3, w, h);
  EXPECT_EQ(w, widthOf(2, "AB"));
}

TEST_F(ClassicText, DrawTextPlacesByTheAlignmentFlags) {
  const int tw = widthOf(2, "AB"), th = 24;
  const struct {
    std::uint32_t flags;
    int dx, dy;
  } cases[] = {
      {0, 0, 0},
      {CentreX, (200 - tw) / 2, 0},
      {AlignRight, 200 - tw, 0},
      {AlignRight | CentreX, (200 - tw) / 2, 0},
      {CentreY, 0, (60 - th) / 2},
      {AlignBottom, 0, 60 - th},
      {AlignBottom | CentreY | AlignRight, 200 - tw, (60 - th) / 2},
  };
  for (const auto& c : cases) {
    canvas = filled(640, 480, 40);
    Widget w = textWidget("AB", kV3 | c.flags, 100, 50, 200, 60);
    fe.drawText(w);
    Canvas want = filled(640, 480, 40);
    paint(want, 2, "AB", 100 + c.dx, 50 + c.dy);
    EXPECT_TRUE(canvas == want) << std::hex << c.flags;
  }
  // A label widget shows its label; the lit variant is drawn by drawTextLit.
  canvas = filled(640, 480, 40);
  Widget label;
  label.id = 9;  // "Yes"
  label.flags = kV3 | UsesId;
  label.x = 10, label.y = 20;
  fe.drawTextLit(label);
  EXPECT_TRUE(label.flags & Hovered);
  Canvas want = filled(640, 480, 40);
  paint(want, 3, "Yes", 10, 20);
  EXPECT_TRUE(canvas == want);
}

TEST_F(ClassicText, RightToLeftMirrorsTheAlignmentAndTheArrow) {
  use("xr", "lang.rtl = 1\n");
  Widget w = textWidget("AB >", kV3 | AlignRight, 100, 50, 200, 60);
  w.rtlMirror = true;
  fe.drawText(w);
  Canvas want = filled(640, 480, 40);
  paint(want, 2, "< AB", 100, 50);
  EXPECT_TRUE(canvas == want);
  // Without the mark nothing changes sides.
  canvas = filled(640, 480, 40);
  w.rtlMirror = false;
  fe.drawText(w);
  want = filled(640, 480, 40);
  paint(want, 2, "AB >", 100 + 200 - widthOf(2, "AB >"), 50);
  EXPECT_TRUE(canvas == want);
}

TEST_F(ClassicText, TheTintRecoloursEveryPixelTheTextChanged) {
  Widget w = textWidget("AB", kV3, 30, 40, 0, 0);
  w.tint = 0x80FF40;
  fe.drawText(w);
  Canvas want = filled(640, 480, 40);
  paint(want, 2, "AB", 30, 40);
  const Canvas before = filled(640, 480, 40);
  for (std::size_t i = 0; i < want.size(); i += 4) {
    if (std::equal(want.begin() + std::ptrdiff_t(i), want.begin() + std::ptrdiff_t(i + 4),
                   before.begin() + std::ptrdiff_t(i)))
      continue;
    const double m = std::max({want[i], want[i + 1], want[i + 2]}) / 255.0;
    want[i] = std::uint8_t(0x80 * m);
    want[i + 1] = std::uint8_t(0xFF * m);
    want[i + 2] = std::uint8_t(0x40 * m);
  }
  EXPECT_TRUE(canvas == want);
  // A blue glyph (variant 3) becomes green-tinted at its full brightness.
  EXPECT_EQ(px(31, 41)[0], 0x80);
  EXPECT_EQ(px(31, 41)[1], 0xFF);
  EXPECT_EQ(px(31, 41)[2], 0x40);
  // At the canvas's corner the saved rectangle is clipped (the sanitizers
  // see any access outside).
  Widget corner = textWidget("AB", kV3, 630, 470, 0, 0);
  corner.tint = 0xFFFFFF;
  fe.drawText(corner);
  EXPECT_EQ(px(631, 471)[0], 255);
}

TEST_F(ClassicText, TheSmallFontsClosingBracketIsMirrored) {
  Widget w = textWidget("A)", kSmall, 10, 10, 0, 0);
  fe.drawText(w);
  Canvas want = filled(640, 480, 40);
  paint(want, 5, "A)", 10, 10, 8, true);
  EXPECT_TRUE(canvas == want);
  // Other variants draw it as it is.
  canvas = filled(640, 480, 40);
  w = textWidget("A)", kV3, 10, 10, 0, 0);
  fe.drawText(w);
  want = filled(640, 480, 40);
  paint(want, 2, "A)", 10, 10);
  EXPECT_TRUE(canvas == want);
}

TEST_F(ClassicText, TheSmallLineIsCentredWithNarrowSpaces) {
  const int tw = widthOf(5, "A B)");
  fe.drawSmallRaw("A B)", 300, false);
  Canvas want = filled(640, 480, 40);
  paint(want, 5, "A B)", (4 + 640 - tw) / 2, 300, 4, true);
  EXPECT_TRUE(canvas == want);
  // Dimmed, each channel at 26216 / 65536.
  canvas = filled(640, 480, 0, 0);
  fe.drawSmallRaw("A", 300, true);
  const int x = (640 - widthOf(5, "A")) / 2;
  EXPECT_EQ(px(x + 1, 301)[0], 255 * 26216 / 65536);
  EXPECT_EQ(px(x + 1, 301)[1], 255 * 26216 / 65536);
  EXPECT_EQ(px(x, 301)[0], (15 << 3 | 15 >> 2) * 26216 / 65536);  // the darker first column
  EXPECT_EQ(px(x + 1, 301)[3], 0);                                // only the colour is written
  // A glyph that would cross the right edge is left out; the text starts at 2.
  canvas = filled(640, 480, 40);
  fe.drawSmallRaw(std::string(64, 'B'), 100, false);
  want = filled(640, 480, 40);
  paint(want, 5, std::string(63, 'B'), 2, 100);
  EXPECT_TRUE(canvas == want);
  // Translated first by drawSmall.
  use("de", "Q = A\n");
  canvas = filled(640, 480, 40);
  fe.drawSmall("Q", 300, false);
  want = filled(640, 480, 40);
  paint(want, 5, "A", (640 - widthOf(5, "A")) / 2, 300);
  EXPECT_TRUE(canvas == want);
}

TEST_F(ClassicText, PcBytesTurnsUtf8IntoSingleBytes) {
  const struct {
    std::string text, bytes;
  } cases[] = {
      {"Plain", "Plain"},
      {"Caf\xC3\xA9", "Caf\xE9"},
      {"\xC3\xBF\xC2\xBF", "\xFF\xBF"},
      {"\xC4\x80", "?"},            // U+0100
      {"5 \xE2\x82\xAC", "5 ?"},    // the euro sign
      {"\xF0\x9F\x98\x80!", "?!"},  // beyond the BMP
      {"a\xFF"
       "b",
       "a?b"},  // a byte that is no UTF-8
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Frontend::pcBytes(c.text), c.bytes) << c.text;
}

TEST_F(ClassicText, WithoutAFontACharacterAbove255ShowsAQuestionMark) {
  test::inFreshProcess([] {
    lang::setDataDirs({});
    Frontend fe;
    MenuFont font(fe);
    Canvas canvas = filled(640, 480, 40);
    fe.canvas = &canvas;
    fe.stackReset();
    Widget w;
    w.text = "A\xE2\x82\xAC";
    w.flags = kV3 | OwnText;
    int tw = 0, th = 0;
    fe.measureRaw(w.text, kV3, tw, th);
    EXPECT_EQ(tw, MenuFont::glyphWidth(2, 'A') + MenuFont::glyphWidth(2, '?') + 2);
    fe.drawText(w);
    Frontend ref;
    MenuFont refFont(ref);
    Canvas want = filled(640, 480, 40);
    ref.canvas = &want;
    ref.stackReset();
    w.text = "A?";
    ref.drawText(w);
    EXPECT_TRUE(canvas == want);
  });
}

TEST_F(ClassicText, TrueTypeTextIsDrawnInTheFontColourWithAnOutline) {
  ownFont();
  canvas = filled(640, 480, 128);
  const std::string text = "\xCE\xA9H";  // ΩH
  const render::TtfText* ttf = lang::fontFor(text);
  ASSERT_NE(ttf, nullptr);
  int tw = 0, th = 0;
  fe.measureRaw(text, kV3, tw, th);
  EXPECT_EQ(th, 24);
  EXPECT_EQ(tw, int(std::ceil(ttf->width(text, Frontend::classicEm(kV3, 24, ttf)))));
  EXPECT_GT(Frontend::classicEm(kV3, 24, ttf), 24.0f);
  EXPECT_EQ(Frontend::classicEm(kV3, 0, ttf), 9.0f);  // never below 9
  EXPECT_EQ(Frontend::classicEm(kSmall, 0, ttf), 12.0f);

  Widget w = textWidget(text, kV3, 100, 100, 0, 0);
  fe.drawText(w);
  const std::uint32_t colour = fe.fontColour(kV3);
  ASSERT_EQ(colour, 0x0000FFu);  // variant 3's blue
  int x0 = 640, x1 = -1, y0 = 480, y1 = -1, dark = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t* p = px(x, y);
      if (p[0] == 0 && p[1] == 0 && p[2] == 255) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      } else if (p[0] < 128) {
        ++dark;
        // Nothing outside the coverage buffer.
        EXPECT_GE(x, 100 - 3);
        EXPECT_LT(x, 100 - 3 + tw + 8 + 2);
        EXPECT_GE(y, int(std::floor(100 - 0.6 * 24)) - 3);
      }
      EXPECT_EQ(p[3], 255);
    }
  // The capitals stand on the line's baseline, 24 below the top.
  EXPECT_NEAR(y1, 100 + 24 - 1, 1);
  EXPECT_NEAR(y0, 100, 2);
  EXPECT_GE(x0, 100);
  EXPECT_LE(x1, 100 + tw);
  EXPECT_GT(dark, 50);  // the outline
}

TEST_F(ClassicText, TrueTypeSmallTextHasAShadowAndDimTextIsDarker) {
  ownFont();
  const std::string text = "\xCE\xA9";
  const render::TtfText* ttf = lang::fontFor(text);
  ASSERT_NE(ttf, nullptr);
  // On grey, the first row that changes and the first row of ink (blue
  // above the grey: the small font is white, variant 4 cyan). The small
  // style's shade lies down and to the right only; the others' all round.
  auto firstRows = [&](std::uint32_t style) {
    canvas = filled(640, 480, 128);
    fe.ttfDraw(text, style, 200, 200, 12, 1.0f, false, ttf);
    int changed = -1, ink = -1;
    for (int y = 0; y < 480 && ink < 0; ++y)
      for (int x = 0; x < 640; ++x) {
        if (changed < 0 && px(x, y)[2] != 128) changed = y;
        if (ink < 0 && px(x, y)[2] > 128) ink = y;
      }
    return std::make_pair(changed, ink);
  };
  const auto small = firstRows(kSmall), outlined = firstRows(kV4);
  EXPECT_GT(small.second, 0);
  EXPECT_EQ(small.first, small.second);
  EXPECT_LT(outlined.first, outlined.second);
  // Dimmed, the white of the small font becomes 102 at full coverage.
  canvas = filled(640, 480, 0);
  fe.ttfDraw("\xCE\xA9\xCE\xA9\xCE\xA9", kSmall, 200, 200, 24, 1.0f, true, ttf);
  int brightest = 0;
  for (std::size_t i = 0; i < canvas.size(); i += 4)
    brightest = std::max<int>(brightest, canvas[i]);
  EXPECT_EQ(brightest, 255 * 26216 / 65536);
  // No font or no canvas: nothing.
  canvas = filled(640, 480, 0);
  fe.ttfDraw(text, kSmall, 200, 200, 24, 1.0f, false, nullptr);
  fe.canvas = nullptr;
  fe.ttfDraw(text, kSmall, 200, 200, 24, 1.0f, false, ttf);
  EXPECT_TRUE(canvas == filled(640, 480, 0));
}

TEST_F(ClassicText, OnRemakePagesTrueTypeTextIsScaledAndRaisesTheAlpha) {
  ownFont();
  fe.pageLook = 2;
  fe.scale = 2.0f;
  fe.logicalWidth = 854;
  Canvas big = filled(1708, 960, 0, 0);
  fe.canvas = &big;
  const std::string text = "\xCE\xA9H";
  fe.ttfDraw(text, kV3, 100, 100, 24, 1.0f, false, lang::fontFor(text));
  int x0 = 1708, y1 = -1, outline = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1708; ++x) {
      const std::uint8_t* p = big.data() + (std::size_t(y) * 1708 + std::size_t(x)) * 4;
      if (p[2] == 255 && p[3] == 255) x0 = std::min(x0, x), y1 = std::max(y1, y);
      if (p[2] == 0 && p[3] > 0) ++outline;  // black at its own opacity
    }
  // The baseline at (100 + 24) x 2 canvas pixels, the pen from 200.
  EXPECT_NEAR(y1, 247, 1);
  EXPECT_GE(x0, 200);
  EXPECT_LT(x0, 210);
  EXPECT_GT(outline, 100);
}

TEST_F(ClassicText, TooWideSpriteTextCanFitWithTrueType) {
  ownFont();
  canvas = filled(640, 480, 0);
  Widget w = textWidget("ABABABABAB", kV3, 10, 100, 0, 0);
  w.fitWithTrueType = true;
  w.maxTextWidth = 60;
  ASSERT_GT(widthOf(2, w.text), 60);
  fe.drawText(w);
  // Blue TrueType ink (the sprite glyphs would start with a dark column at
  // x 10), all within the 60 allowed.
  int x1 = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (px(x, y)[2] > 200) x1 = std::max(x1, x);
  EXPECT_GT(x1, 10);
  EXPECT_LE(x1, 10 + 60 + 1);
  EXPECT_NE(px(10, 101)[2], (15 << 3 | 15 >> 2));
}

TEST_F(ClassicText, OverflowsAreRecordedOnlyInTheLanguageCheck) {
  fe.pageId = 8;
  Widget w = textWidget("ABABAB", kV3, 620, 0, 0, 0);
  fe.drawText(w);
  EXPECT_TRUE(fe.overflows.empty());
  fe.shotCheck = true;
  fe.drawText(w);
  ASSERT_EQ(fe.overflows.size(), 1u);
  EXPECT_EQ(fe.overflows[0].text, "ABABAB");
  EXPECT_EQ(fe.overflows[0].amount, 620 + widthOf(2, "ABABAB") - 640);
  EXPECT_EQ(fe.overflows[0].where, "screen 8");
  fe.overflows.clear();
  fe.pageTitle = "High Scores";

  const struct {
    std::string text;
    int x, width, box;
    int amount;  // 0: not recorded
  } cases[] = {
      {"abc", 630, 12, 0, 2},  // 2 past the right edge: tolerated
      {"abc", 630, 13, 0, 3},
      {"abc", -2, 10, 0, 2},
      {"abc", -3, 10, 0, 3},
      {"abc", 10, 52, 50, 2},
      {"abc", 10, 53, 50, 3},
      {"abc", 10, 53, 0, 0},     // no box
      {"", 700, 10, 0, 0},       // nothing to see
      {"\xC3", 10, 5, 50, -1},   // cut sequence
      {"a\x80", 10, 5, 50, -1},  // a continuation byte as a lead
      {"\xE2\x82"
       "A",
       10, 5, 50, -1},
      {"\xF8\x88\x80\x80\x80", 10, 5, 50, -1},
      {"\xE2\x82\xAC", 10, 5, 50, 0},  // well formed
  };
  for (const auto& c : cases) {
    fe.overflows.clear();
    fe.langOverflow(c.text, c.x, c.width, c.box);
    if (c.amount == 2 || c.amount == 0) {
      EXPECT_TRUE(fe.overflows.empty()) << c.text << " " << c.x << " " << c.width;
      continue;
    }
    ASSERT_EQ(fe.overflows.size(), 1u) << c.text;
    EXPECT_EQ(fe.overflows[0].text, c.text);
    EXPECT_EQ(fe.overflows[0].amount, c.amount);
    EXPECT_EQ(fe.overflows[0].where, "screen 8 (High Scores)");
  }
}

TEST_F(ClassicText, TheSmallLineChecksTrueTypeTextForTheWholeWidth) {
  ownFont();
  fe.shotCheck = true;
  const std::string longText = "\xCE\xA9 " + std::string(200, 'W');
  fe.drawSmallRaw(longText, 100, false);
  ASSERT_EQ(fe.overflows.size(), 1u);
  int tw = 0, th = 0;
  fe.measureRaw(longText, kSmall, tw, th);
  EXPECT_EQ(fe.overflows[0].amount, tw - 640);
  fe.overflows.clear();
  fe.drawSmallRaw("\xCE\xA9", 100, false);
  EXPECT_TRUE(fe.overflows.empty());
}

TEST_F(ClassicText, FontColourIsTheBrightestPixelOfTheReferenceAndCached) {
  EXPECT_EQ(fe.fontColour(kV3), 0x0000FFu);
  EXPECT_EQ(fe.fontColour(kV3 | Hovered), 0xFFFF00u);
  EXPECT_EQ(fe.fontColour(kSmall), 0xFFFFFFu);
  EXPECT_EQ(fe.fontColour(0x1000000), 0xFFFFFFu);  // no reference sprite: white
  EXPECT_EQ(fe.colourCache.count(int(kV3)), 1u);
  // A new picture for variant 3's letter A, its brightest pixel light grey
  // (a brighter one is transparent); the cache keeps the old colour until it
  // is emptied. Of two pixels of equal weight the first wins.
  std::vector<std::uint8_t> pic = {10, 20, 30, 255, 255, 255, 255, 0,
                                   30, 20, 10, 255, 200, 200, 200, 255};
  fe.menuSprites.addImage(446, 2, 2, std::move(pic));
  EXPECT_EQ(fe.fontColour(kV3), 0x0000FFu);
  fe.colourCache.clear();
  EXPECT_EQ(fe.fontColour(kV3), 0xC8C8C8u);
  fe.menuSprites.addImage(446, 2, 1, {10, 20, 30, 255, 0, 25, 30, 255});
  fe.colourCache.clear();
  EXPECT_EQ(fe.fontColour(kV3), 0x0A141Eu);
}

TEST_F(ClassicText, TheExperimentalTag) {
  Widget* parent = fe.widgetNew();
  fe.setRect(parent, 20, 30, 400, 32);
  Widget* other = fe.widgetNew();
  fe.addChild(parent, other);
  const int tw = widthOf(5, "EXPERIMENTAL");
  EXPECT_EQ(fe.experimentalTag(parent, 100, 4, 100 + tw), tw);
  Widget* tag = parent->firstChild;
  ASSERT_NE(tag, other);
  EXPECT_EQ(tag->next, other);
  EXPECT_EQ(tag->text, "EXPERIMENTAL");
  EXPECT_EQ(tag->id, -1);
  EXPECT_EQ(tag->flags, kSmall | OwnText);
  EXPECT_TRUE(tag->draw == &Frontend::drawText);
  EXPECT_EQ(std::vector<int>({tag->x, tag->y, tag->w, tag->h}), std::vector<int>({100, 4, tw, 12}));
  // No room: nothing added.
  const std::size_t count = fe.widgets.size();
  EXPECT_EQ(fe.experimentalTag(parent, 100, 4, 100 + tw - 1), 0);
  EXPECT_EQ(fe.widgets.size(), count);
  // Right to left: mirrored in the parent.
  use("xr", "lang.rtl = 1\n");
  EXPECT_EQ(fe.experimentalTag(parent, 100, 4, 640), tw);
  EXPECT_EQ(parent->firstChild->x, 400 - 100 - tw);
}

TEST_F(ClassicText, RecordTextsRegistersEveryTextOfThePage) {
  lang::record(true);
  fe.pageId = 21;
  Widget* a = fe.widgetNew();
  a->text = "Own text";
  a->help = "Its help";
  a->value = "Its value";
  Widget* b = fe.widgetNew();
  b->id = 9;
  b->flags = UsesId;
  Widget* c = fe.widgetNew();
  c->text = "Already translated";
  c->preTranslated = true;
  Frontend::Extra row;
  row.label = "Row label";
  row.help = "Row help";
  row.value = [] { return std::string("Row value"); };
  row.note = [] { return std::string("Row note"); };
  row.items = {"First", "Second"};
  Frontend::Extra raw;
  raw.label = "Raw label";
  raw.rawLabel = true;
  fe.rows = {row, raw};
  fe.rowsTitle = "Rows title";
  fe.tabNames = {"Video", "Audio"};
  fe.recordTexts();
  const std::vector<std::string> got = lang::recorded();
  lang::record(false);
  for (const char* want : {"Own text", "Its help", "Its value", "Yes", "Row label", "Row help",
                           "Row value", "Row note", "First", "Second", "Enter/A Choose    Esc/B No",
                           "Rows title", "Video", "Audio"})
    EXPECT_NE(std::find(got.begin(), got.end(), want), got.end()) << want;
  for (const char* not_ : {"Already translated", "Raw label"})
    EXPECT_EQ(std::find(got.begin(), got.end(), not_), got.end()) << not_;
}

}  // namespace
}  // namespace vesk::game
