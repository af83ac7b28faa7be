// The setup window's painter, read back pixel by pixel: the rounding and
// clipping of its shapes, the built-in font's blocks, TrueType text in a
// Debian font, and the size and file-name texts.
#include "game/launcher/launcher_paint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "render/text/ttf_text.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

std::uint32_t rgb(const Painter& p, int x, int y) {
  const std::uint8_t* c = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
  return static_cast<std::uint32_t>(c[0]) << 16 | c[1] << 8 | c[2];
}
std::uint8_t alpha(const Painter& p, int x, int y) {
  return p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3];
}
// Pixels of a colour in a pixel rectangle.
int count(const Painter& p, std::uint32_t colour, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  if (x1 < 0) x1 = p.width;
  if (y1 < 0) y1 = p.height;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += alpha(p, x, y) == 255 && rgb(p, x, y) == colour;
  return n;
}
// Pixels drawn at all, from column x0 on.
int drawn(const Painter& p, int x0 = 0) {
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = x0; x < p.width; ++x) n += alpha(p, x, y) != 0;
  return n;
}

TEST(LauncherPaint, FillRoundsEachEdgeAndClips) {
  Painter p(1.5f, 40, 30, nullptr);
  p.fill(2.2f, 1, 3, 2, kRed);  // columns lround(3.3) = 3 to lround(7.8) = 8, rows 2 to 5
  EXPECT_EQ(count(p, kRed), 5 * 3);
  EXPECT_EQ(rgb(p, 3, 2), kRed);
  EXPECT_EQ(alpha(p, 7, 4), 255);
  EXPECT_EQ(alpha(p, 8, 4), 0);
  // Half outside: only the visible part; wholly outside: nothing.
  Painter q(1, 20, 10, nullptr);
  q.fill(-5, 8, 10, 10, kBlue);
  EXPECT_EQ(count(q, kBlue), 5 * 2);
  q.fill(25, -40, 10, 10, kRed);
  q.fill(-30, 2, 10, 4, kRed);
  EXPECT_EQ(count(q, kRed), 0);
  EXPECT_EQ(drawn(q), 10);
}

TEST(LauncherPaint, StrokeThicknessFollowsTheScale) {
  struct Case {
    float scale;
    int t;
  };
  for (const Case c : {Case{0.5f, 1}, Case{1, 1}, Case{2.6f, 3}, Case{4, 4}}) {
    Painter p(c.scale, 200, 200, nullptr);
    EXPECT_EQ(p.thickness(), c.t);
    p.frame(0, 0, 40, 40, kRed);
    const int side = static_cast<int>(std::lround(40 * c.scale));
    // A frame's top band is t rows deep; the middle stays empty.
    for (int y = 0; y < c.t; ++y) EXPECT_EQ(rgb(p, side / 2, y), kRed) << c.scale;
    EXPECT_EQ(alpha(p, side / 2, c.t), 0) << c.scale;
    EXPECT_EQ(count(p, kRed), side * side - (side - 2 * c.t) * (side - 2 * c.t)) << c.scale;
  }
}

TEST(LauncherPaint, EdgeDrawsDarkCornersLast) {
  Painter p(1, 20, 20, nullptr);
  p.edge(2, 2, 12, 10, kWhite, kBlue);
  EXPECT_EQ(rgb(p, 2, 2), kWhite);    // top-left
  EXPECT_EQ(rgb(p, 11, 2), kBlue);    // top-right
  EXPECT_EQ(rgb(p, 2, 9), kBlue);     // bottom-left
  EXPECT_EQ(rgb(p, 6, 2), kWhite);
  EXPECT_EQ(rgb(p, 6, 9), kBlue);
  EXPECT_EQ(alpha(p, 6, 5), 0);
}

TEST(LauncherPaint, LinesStampSquares) {
  // A segment of length 0 still stamps its start point: r = 1 at scale 1.
  Painter p(1, 20, 20, nullptr);
  p.line(5, 5, 5, 5, kRed);
  EXPECT_EQ(count(p, kRed), 4);
  EXPECT_EQ(rgb(p, 4, 4), kRed);
  EXPECT_EQ(rgb(p, 5, 5), kRed);
  EXPECT_EQ(alpha(p, 6, 5), 0);
  // A horizontal stroke 2 units thick, from x - r to the end + r.
  Painter q(2, 60, 20, nullptr);
  q.line(2, 5, 12, 5, kBlue);
  EXPECT_EQ(count(q, kBlue), (26 - 2) * 4);
}

TEST(LauncherPaint, MarksByKind) {
  for (int kind = 0; kind <= 5; ++kind) {
    Painter p(2, 60, 60, nullptr);
    p.mark(kind, 2, 2, 22, kRed);
    EXPECT_EQ(count(p, kRed) > 0, kind >= 2 && kind <= 4) << kind;
    if (kind == 3) {
      // The exclamation mark: a bar and a dot, with a gap between them.
      const int column = static_cast<int>(std::lround((2 + 0.49f * 22) * 2));
      EXPECT_EQ(rgb(p, column, 10), kRed);
      EXPECT_EQ(alpha(p, column, static_cast<int>((2 + 0.7f * 22) * 2)), 0);
      EXPECT_EQ(rgb(p, column, static_cast<int>((2 + 0.9f * 22) * 2)), kRed);
    }
    if (kind == 4) {
      // The cross's two strokes meet in the middle of the square.
      EXPECT_EQ(rgb(p, 26, 26), kRed);
    }
  }
}

TEST(LauncherPaint, BuiltInFontBlocks) {
  // "H" of the built-in font: columns 1 and 5 on rows 0 to 6, the bar on row 3.
  Painter p(1, 40, 40, nullptr);
  EXPECT_FLOAT_EQ(p.textW("HH", 7), 16);
  EXPECT_FLOAT_EQ(p.textW("", 7), 0);
  p.text("H", 10, 30, 14, kRed);  // blocks of 2 x 2, top at 30 - 14
  EXPECT_EQ(count(p, kRed), (7 * 2 + 3) * 4);
  for (int y = 16; y < 30; ++y) {
    EXPECT_EQ(rgb(p, 12, y), kRed) << y;
    EXPECT_EQ(rgb(p, 13, y), kRed) << y;
    EXPECT_EQ(rgb(p, 21, y), kRed) << y;
  }
  EXPECT_EQ(alpha(p, 12, 30), 0);   // the seventh row ends on the baseline
  EXPECT_EQ(alpha(p, 11, 20), 0);
  EXPECT_EQ(rgb(p, 16, 22), kRed);  // the bar: rows 22 and 23
  EXPECT_EQ(alpha(p, 16, 21), 0);
  Painter q(1, 40, 20, nullptr);
  q.text("", 1, 10, 7, kRed);
  EXPECT_EQ(drawn(q), 0);
  // Two columns for a CJK character.
  EXPECT_FLOAT_EQ(q.textW("\xE6\x97\xA5", 7), 16);
}

// DejaVu Sans from Debian's fonts-dejavu-core.
class LauncherPaintTtf : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(font.load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error)) << error;
    stack.fonts = {&font};
  }
  render::TtfFont font;
  render::TtfText stack;
};

TEST_F(LauncherPaintTtf, GlyphsBlendOverTheFace) {
  Painter p(2, 200, 60, &stack);
  p.fill(0, 0, 100, 30, kWhite);
  p.text("Hello", 4, 20, 10, kBlue);
  // Full coverage gives the colour itself; partial coverage a mix of the two.
  EXPECT_GT(count(p, kBlue), 20);
  int mixed = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t c = rgb(p, x, y);
      if (c != kBlue && c != kWhite) {
        ++mixed;
        EXPECT_EQ(c >> 16 & 0xFF, c >> 8 & 0xFF) << "red and green fade together";
      }
    }
  EXPECT_GT(mixed, 0);
  // Nothing above the capitals' top, the text within its measured width.
  const float width = p.textW("Hello", 10);
  EXPECT_GT(width, 20);
  EXPECT_EQ(count(p, kBlue, static_cast<int>((4 + width) * 2) + 2, 0), 0);
  EXPECT_EQ(count(p, kBlue, 0, 0, -1, 16), 0);
}

TEST_F(LauncherPaintTtf, HebrewIsDrawnInDisplayOrder) {
  const std::string alef = "\xD7\x90", bet = "\xD7\x91";
  Painter both(1, 120, 40, &stack), right(1, 120, 40, &stack);
  both.text(alef + bet, 10, 30, 12, kRed);
  right.text(bet, 10, 30, 12, kRed);
  // The word's first letter stands at its right end: its left part is bet.
  const int betEnd = 10 + static_cast<int>(right.textW(bet, 12));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < betEnd - 1; ++x) EXPECT_EQ(rgb(both, x, y), rgb(right, x, y)) << x << "," << y;
  EXPECT_GT(drawn(both, betEnd), 0);
}

TEST_F(LauncherPaintTtf, AMissingCharacterIsGlyphZero) {
  Painter p(1, 200, 40, &stack);
  const std::string missing = "\xF4\x8F\xBF\xBD";  // U+10FFFD, in no font
  ASSERT_EQ(font.glyphIndex(0x10FFFD), 0);
  EXPECT_FLOAT_EQ(p.textW(missing + "A", 10) - p.textW("A", 10), p.textW(missing, 10));
  EXPECT_GT(p.textW(missing, 10), 0);
  p.text(missing, 10, 30, 10, kRed);
  EXPECT_GT(drawn(p), 0) << "the missing-glyph box is drawn";
}

TEST(LauncherPaint, SizeTexts) {
  constexpr std::uint64_t kMiB = 1ull << 20, kGiB = 1ull << 30;
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0 MB"},          {450 * kMiB, "450 MB"}, {1023 * kMiB, "1023 MB"}, {kGiB, "1.0 GB"},
      {5 * kGiB, "5.0 GB"}, {10 * kGiB, "10 GB"},   {12 * kGiB, "12 GB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(mb(bytes), text) << bytes;
}

TEST(LauncherPaint, FileNames) {
  const std::pair<const char*, const char*> cases[] = {{"/games/PC/QARNE.EXE", "QARNE.EXE"},
                                                       {"QARNE.EXE", "QARNE.EXE"},
                                                       {"/games/PC/", "/games/PC/"},
                                                       {"", ""}};
  for (const auto& [path, name] : cases) EXPECT_EQ(fileName(path), name) << path;
}

}  // namespace
}  // namespace vesk::game
