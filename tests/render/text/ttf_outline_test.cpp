// Glyph outlines: glyf contours with implied points and composites, CFF
// charstrings with their operators, hint masks, subroutines and font dicts.
#include <cmath>

#include "tests/render/text/font_test_util.h"
#include "tests/support/font_builder.h"

namespace {

using namespace vesk::test;
using vesk::render::TtfFont;
using Pts = std::vector<std::pair<float, float>>;

// Turns a contour into plain pairs, which gtest can compare exactly with a literal list.
Pts points(const TtfFont::Contour& c) {
  Pts p;
  for (const auto& q : c) p.emplace_back(q.x, q.y);
  return p;
}

// The huge default flatness turns each curve into one straight segment, so the expected lists
// below hold just the end points of curves. Tests of the subdivision itself pass a small flatness.
std::vector<Pts> outlineOf(const TtfFont& font, int glyph, float flatness = 1e9f) {
  TtfFont::Contours out;
  font.outline(glyph, out, flatness);
  std::vector<Pts> r;
  for (const auto& c : out) r.push_back(points(c));
  return r;
}

// A composite glyph: each component {glyph, flags, dx, dy, scale words}.
struct Component {
  int glyph;
  unsigned flags;
  int dx, dy;
  // Empty, or one word with flag 0x08, two with 0x40, four with 0x80. composite() writes what it
  // is given without comparing it with the flags, so a mismatch shifts the components after it.
  // 16384 stands for 1.0.
  std::vector<int> scale;  // F2Dot14 words
};
std::string composite(const std::vector<Component>& parts) {
  Be b;
  b.u16(0xFFFF).u16(0).u16(0).u16(0).u16(0);
  for (size_t i = 0; i < parts.size(); ++i) {
    const Component& c = parts[i];
    // The "more components" bit goes on each part but the last, and 0x01 makes both offsets words,
    // so callers pass neither flag.
    const unsigned more = i + 1 < parts.size() ? 0x20 : 0;
    b.u16(c.flags | more | 0x01)
        .u16(unsigned(c.glyph))
        .u16(unsigned(c.dx) & 0xFFFF)
        .u16(unsigned(c.dy) & 0xFFFF);
    // The mask keeps the low 16 bits of a negative value: -16384, which is -1.0, is written as
    // 0xC000.
    for (int s : c.scale) b.u16(unsigned(s) & 0xFFFF);
  }
  return b.s;
}

TEST(TtfOutline, QuadraticsGetOneToFortyEightSegments) {
  // From (0, 0) through (50, cy) to (100, 0): the second difference is 2 x cy.
  const struct {
    const char* name;
    int cy;
    float flatness;
    size_t segments;
  } cases[] = {
      {"control on the chord", 0, 1, 1},
      {"second difference 16 x flatness", 8, 1, 2},
      {"just above", 8, 0.99f, 3},
      {"very fine", 8, 1e-6f, 48},
  };
  for (const auto& c : cases) {
    TtfFont font;
    loadOrFail(font, trueTypeFont({{{{{0, 0}, {50, c.cy, false}, {100, 0}}}}}, {}));
    const auto out = outlineOf(font, 0, c.flatness);
    ASSERT_EQ(out.size(), 1u) << c.name;
    // Start, the curve's points, and the start again (a straight closing line).
    ASSERT_EQ(out[0].size(), c.segments + 2) << c.name;
    // The curve ends exactly on its on-curve point, with no rounding left over from the
    // subdivision.
    EXPECT_EQ(out[0][c.segments], std::make_pair(100.0f, 0.0f)) << c.name;
    // Two segments meet at t = 0.5, where the curve is at half the control point's height: (50, 8
    // / 2) = (50, 4).
    if (c.segments == 2) {
      EXPECT_EQ(out[0][1], std::make_pair(50.0f, 4.0f)) << c.name;
    }
  }
}

// Between two neighbouring off-curve points lies an on-curve point at their midpoint: (0, 100) and
// (100, 100) give (50, 100). A contour with no on-curve point starts at such a midpoint, here (0,
// 50) between its first two points. One that starts off the curve begins at its first on-curve
// point and uses the skipped control on the way back.
TEST(TtfOutline, ImpliedOnCurvePoints) {
  const struct {
    const char* name;
    TtContour contour;
    // The start point is listed again at the end, since glyf contours come out closed.
    Pts want;
  } cases[] = {
      {"only off-curve points",
       {{0, 0, false}, {0, 100, false}, {100, 100, false}, {100, 0, false}},
       {{0, 50}, {50, 100}, {100, 50}, {50, 0}, {0, 50}}},
      {"two off-curve points in a row",
       {{0, 0}, {0, 100, false}, {100, 100, false}, {100, 0}},
       {{0, 0}, {50, 100}, {100, 0}, {0, 0}}},
      {"starts off the curve",
       {{0, 100, false}, {100, 100}, {100, 0}, {0, 0}},
       {{100, 100}, {100, 0}, {0, 0}, {100, 100}}},
      {"a single off-curve point", {{7, 9, false}}, {{7, 9}, {7, 9}}},
  };
  for (const auto& c : cases) {
    TtfFont font;
    loadOrFail(font, trueTypeFont({{{c.contour}}}, {}));
    const auto out = outlineOf(font, 0);
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0], c.want) << c.name;
  }
}

// The offset is added after the scale. With scale 0.5 and offset (100, 0), point (200, 0) becomes
// (100 + 100, 0) = (200, 0); a scaled offset would give (150, 0). Without flag 0x02 the two
// arguments are not distances, and the component stays where its scale puts it.
TEST(TtfOutline, CompositesPlaceComponentsWithoutScalingTheOffset) {
  // One point on each axis, so that the columns of a matrix can be told apart. In the two by two
  // case (200, 0) shows a and b, giving (0, 200), and (0, 10) shows c and d, giving (-10, 0).
  const TtContour dot = {{200, 0}, {0, 10}};
  const struct {
    const char* name;
    std::vector<Component> parts;
    Pts want;
  } cases[] = {
      {"scale 0.5, offset (100, 0)",
       {{1, 0x02 | 0x08, 100, 0, {8192}}},
       {{200, 0}, {100, 5}, {200, 0}}},
      {"offsets are not x/y values", {{1, 0x08, 100, 50, {8192}}}, {{100, 0}, {0, 5}, {100, 0}}},
      {"x and y scales",
       {{1, 0x02 | 0x40, 1, 2, {16384, 32768 - 65536}}},
       {{201, 2}, {1, -18}, {201, 2}}},
      {"two by two in the order a, b, c, d",
       {{1, 0x02 | 0x80, 0, 0, {0, 16384, -16384, 0}}},
       {{0, 200}, {-10, 0}, {0, 200}}},
  };
  for (const auto& c : cases) {
    TtfFont font;
    loadOrFail(font, trueTypeFont({{{}, composite(c.parts)}, {{dot}}}, {}));
    // Glyph 0 is the composite and glyph 1 the dot it refers to.
    const auto out = outlineOf(font, 0);
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0], c.want) << c.name;
  }
}

TEST(TtfOutline, NestedCompositesComposeTransforms) {
  // Glyph 0 scales glyph 1 by 2 at (10, 0); glyph 1 places glyph 2 at (5, 0).
  TtfFont font;
  loadOrFail(font, trueTypeFont({{{}, composite({{1, 0x02 | 0x08, 10, 0, {32767}}})},
                                 {{}, composite({{2, 0x02, 5, 0, {}}})},
                                 {{{{1, 0}, {1, 1}}}}},
                                {}));
  const auto out = outlineOf(font, 0);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].size(), 3u);
  // The inner offset comes first, then the outer scale and offset: (1 + 5) x 2 + 10 = 22. The
  // scale word 32767 is the largest there is and means 1.99994, hence the tolerance.
  EXPECT_NEAR(out[0][0].first, 22, 1e-3);
  EXPECT_NEAR(out[0][1].second, 2, 1e-3);
}

// A component that is already being expanded further up is skipped, while its siblings are still
// drawn. The same glyph may appear again on another branch, as glyph 2 does under glyphs 3 and 4.
TEST(TtfOutline, SelfReferringCompositesEndQuickly) {
  const TtContour tri = {{0, 0}, {0, 10}, {10, 0}};
  // Glyph 0 names itself; glyph 1 names itself twice and glyph 2; glyph 3 and 4 name each other.
  TtfFont font;
  loadOrFail(font,
             trueTypeFont(
                 {{{}, composite({{0, 0x02, 0, 0, {}}})},
                  {{}, composite({{1, 0x02, 0, 0, {}}, {1, 0x02, 0, 0, {}}, {2, 0x02, 0, 0, {}}})},
                  {{tri}},
                  {{}, composite({{4, 0x02, 0, 0, {}}, {2, 0x02, 0, 0, {}}})},
                  {{}, composite({{3, 0x02, 0, 0, {}}, {2, 0x02, 0, 0, {}}})}},
                 {}));
  EXPECT_TRUE(outlineOf(font, 0).empty());
  // Both references to itself give nothing; the one contour is the triangle of glyph 2.
  EXPECT_EQ(outlineOf(font, 1).size(), 1u);
  // 3 -> 4 -> (3 skipped, 2) then 3 -> 2.
  EXPECT_EQ(outlineOf(font, 3).size(), 2u);
  // The font has glyphs 0 to 4, so -1 and 5 lie just outside and give no contours.
  EXPECT_TRUE(outlineOf(font, -1).empty());
  EXPECT_TRUE(outlineOf(font, 5).empty());
}

TEST(TtfOutline, ExplodingGlyphsStopAtTheirBudget) {
  // Eight composites, each naming the next 64 times: 64^8 visits as written.
  std::vector<TtGlyph> glyphs;
  for (int level = 0; level < 8; ++level)
    glyphs.push_back(
        {{}, composite(std::vector<Component>(64, Component{level + 1, 0x02, 1, 0, {}}))});
  // This becomes glyph 8, the one the last composite names; the wave added next is glyph 9. The
  // order of these additions matters, because the composites refer to glyphs by index.
  glyphs.push_back({{{{0, 0}, {0, 10}, {10, 0}}}});
  // A glyph of 65,535 off-curve points: a curve between every two.
  TtContour wave;
  for (int i = 0; i < 65535; ++i) wave.push_back({i, i % 2 ? 15000 : -15000, false});
  glyphs.push_back({{wave}});
  TtfFont font;
  loadOrFail(font, trueTypeFont(glyphs, {}));
  TtfFont::Contours out;
  font.outline(0, out, 1.0f);
  // The bounds on both sides show that the outline stops early and still keeps the contours drawn
  // so far.
  EXPECT_GT(out.size(), 1000u);
  EXPECT_LE(out.size(), 2048u);
  out.clear();
  // So fine a flatness calls for the full 48 segments on each curve, about 3.1 million points for
  // 65,535 curves. The limit below shows that the total is bounded as well.
  font.outline(9, out, 1e-3f);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_LT(out[0].size(), 100000u);
  // The rasteriser refuses the result: far larger than any glyph at 24 px.
  EXPECT_EQ(font.glyph(9, 24.0f / 1000).w, 0);
}

// Charstring bytes: operands then operator bytes.
std::string cs(std::initializer_list<int> operands, const std::string& op) {
  std::string s;
  for (int v : operands) s += csInt(v);
  return s + op;
}
const std::string kRmoveto = "\x15", kRlineto = "\x05", kEndchar = "\x0e", kCallsubr = "\x0a",
                  kCallgsubr = "\x1d", kReturn = "\x0b", kHintmask = "\x13", kHstemhm = "\x12",
                  kVstemhm = "\x17";

// The load is checked with EXPECT because gtest's ASSERT macros need a function that returns void.
// After a failed load the test carries on and reports the outline too.
std::vector<Pts> cffOutlineOf(const CffSpec& spec, int glyph = 0) {
  TtfFont font;
  std::string err;
  EXPECT_TRUE(font.loadMemory(toBytes(cffFont(spec, {})), err)) << err;
  return outlineOf(font, glyph);
}

// Operands are relative steps, so each expected point is a running sum: rrcurveto of 1 to 6 ends
// at (1 + 3 + 5, 2 + 4 + 6) = (9, 12). In hflex the second curve returns to the starting height,
// ending at (25, 0). In flex1 the first five pairs sum to (50, 5); x is larger, so the last
// operand 7 is a step in x and y returns to 0, giving (57, 0).
TEST(TtfCff, PathOperatorsTakeTheirOperands) {
  const struct {
    const char* name;
    std::string ops;
    // The start point is not repeated at the end here, unlike in the glyf outlines above.
    Pts want;
  } cases[] = {
      {"rmoveto and endchar only: no contour", cs({10, 10}, kRmoveto), {}},
      {"width operand before rmoveto",
       cs({500, 1, 2}, kRmoveto) + cs({10, 0, 0, 10}, kRlineto),
       {{1, 2}, {11, 2}, {11, 12}}},
      {"hlineto alternates",
       cs({0, 0}, kRmoveto) + cs({10, 20, 30}, "\x06"),
       {{0, 0}, {10, 0}, {10, 20}, {40, 20}}},
      {"vlineto alternates",
       cs({0, 0}, kRmoveto) + cs({10, 20}, "\x07"),
       {{0, 0}, {0, 10}, {20, 10}}},
      {"a line without a move starts at the origin", cs({5, 5}, kRlineto), {{0, 0}, {5, 5}}},
      {"rrcurveto", cs({1, 2, 3, 4, 5, 6}, "\x08"), {{0, 0}, {9, 12}}},
      {"hvcurveto of four", cs({1, 2, 3, 4}, "\x1f"), {{0, 0}, {3, 7}}},
      {"hvcurveto of five", cs({1, 2, 3, 4, 5}, "\x1f"), {{0, 0}, {8, 7}}},
      {"hvcurveto of eight alternates",
       cs({1, 2, 3, 4, 5, 6, 7, 8}, "\x1f"),
       {{0, 0}, {3, 7}, {17, 19}}},
      {"vhcurveto of four", cs({1, 2, 3, 4}, "\x1e"), {{0, 0}, {6, 4}}},
      {"vvcurveto with a first dx", cs({1, 2, 3, 4, 5}, "\x1a"), {{0, 0}, {4, 11}}},
      {"hhcurveto with a first dy", cs({1, 2, 3, 4, 5}, "\x1b"), {{0, 0}, {10, 5}}},
      {"rcurveline", cs({1, 2, 3, 4, 5, 6, 7, 8}, "\x18"), {{0, 0}, {9, 12}, {16, 20}}},
      {"rlinecurve", cs({1, 2, 3, 4, 5, 6, 7, 8}, "\x19"), {{0, 0}, {1, 2}, {16, 20}}},
      {"hflex", cs({1, 2, 3, 4, 5, 6, 7}, "\x0c\x22"), {{0, 0}, {7, 3}, {25, 0}}},
      {"flex", cs({1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 50}, "\x0c\x23"), {{0, 0}, {3, 3}, {9, 9}}},
      {"hflex1", cs({1, 2, 3, 4, 5, 6, 7, 8, 9}, "\x0c\x24"), {{0, 0}, {9, 6}, {31, 0}}},
      {"flex1 mostly horizontal",
       cs({10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 7}, "\x0c\x25"),
       {{0, 0}, {30, 3}, {57, 0}}},
      {"flex1 mostly vertical",
       cs({1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 7}, "\x0c\x25"),
       {{0, 0}, {3, 30}, {0, 57}}},
      {"too few operands only clear",
       cs({1, 2, 3}, "\x08") + cs({1, 1}, kRlineto),
       {{0, 0}, {1, 1}}},
  };
  for (const auto& c : cases) {
    const auto out = cffOutlineOf({{c.ops + kEndchar}});
    // An empty list means that no contour comes out at all, not one contour without points.
    if (c.want.empty()) {
      EXPECT_TRUE(out.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0], c.want) << c.name;
  }
}

// Two operands make a stem, and the mask has one bit a stem, rounded up to whole bytes: 5 stems
// take 1 byte, 9 take 2, and 12 + 10 = 22 take 3. Operands still on the stack when hintmask
// arrives count as vertical stems.
TEST(TtfCff, HintMasksSkipOneByteForEveryEightStems) {
  // The path follows the mask directly, so skipping a byte too many would eat into its first
  // operand and move the points.
  const std::string path = cs({10, 10}, kRmoveto) + cs({20, 0, 0, 20}, kRlineto) + kEndchar;
  const Pts want = {{10, 10}, {30, 10}, {30, 30}};
  const struct {
    const char* name;
    std::string stems;
    int maskBytes;
  } cases[] = {
      {"3 + 2 stems", cs({0, 10, 20, 10, 40, 10}, kHstemhm) + cs({0, 10, 20, 10}, kVstemhm), 1},
      {"3 stems + 2 implied by the mask's operands",
       cs({0, 10, 20, 10, 40, 10}, kHstemhm) + cs({0, 10, 20, 10}, ""), 1},
      {"8 stems", cs({0, 1, 2, 1, 4, 1, 6, 1, 8, 1, 10, 1, 12, 1, 14, 1}, kHstemhm), 1},
      {"9 stems",
       cs({0, 1, 2, 1, 4, 1, 6, 1, 8, 1}, kHstemhm) + cs({0, 1, 2, 1, 4, 1, 6, 1}, kVstemhm), 2},
      {"22 stems",
       cs({0, 1, 2, 1, 4, 1, 6, 1, 8, 1, 10, 1, 12, 1, 14, 1, 16, 1, 18, 1, 20, 1, 22, 1},
          kHstemhm) +
           cs({0, 1, 2, 1, 4, 1, 6, 1, 8, 1, 10, 1, 12, 1, 14, 1, 16, 1, 18, 1}, kVstemhm),
       3},
  };
  for (const auto& c : cases) {
    // Mask bytes of 0xFF would read as a five-byte operand if not skipped.
    const auto out =
        cffOutlineOf({{c.stems + kHintmask + std::string(size_t(c.maskBytes), '\xff') + path}});
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0], want) << c.name;
  }
}

// The number of entries picks the bias: 107 below 1240, 1131 below 33900, otherwise 32768. The
// counts sit on both sides of each limit. The charstring pushes the negated bias, so that bias +
// operand is 0.
TEST(TtfCff, SubroutineBiasFollowsTheIndexSize) {
  const std::string subr0 = cs({5, 5}, kRmoveto) + cs({50, 0, 0, 50}, kRlineto) + kReturn;
  const Pts want = {{5, 5}, {55, 5}, {55, 55}};
  const struct {
    int count, bias;
  } cases[] = {{100, 107}, {1239, 107}, {1240, 1131}, {33899, 1131}, {33900, 32768}};
  for (const auto& c : cases) {
    // Entry 0 alone draws; the others just return. A wrong bias picks another index and cannot
    // produce the wanted points.
    std::vector<std::string> subrs(size_t(c.count), kReturn);
    subrs[0] = subr0;
    CffSpec local{{cs({-c.bias}, kCallsubr) + kEndchar}};
    local.localSubrs = subrs;
    CffSpec global{{cs({-c.bias}, kCallgsubr) + kEndchar}};
    global.globalSubrs = subrs;
    // Local and global subroutines follow the same rule and must give the same outline.
    for (const CffSpec* spec : {&local, &global}) {
      const auto out = cffOutlineOf(*spec);
      ASSERT_EQ(out.size(), 1u) << c.count;
      EXPECT_EQ(out[0], want) << c.count;
    }
  }
}

// Subroutine 0 returns with 7 and 8 still on the stack, and the rlineto after the call takes them.
// Subroutine 1 draws a step of (1, 0) before each call to itself, so the number of points shows
// how deep the calls went.
TEST(TtfCff, SubroutinesShareTheStackAndStopAtDepth12) {
  // Subr 0 pushes operands that the caller's rlineto uses; subr 1 calls itself forever.
  CffSpec spec{
      {cs({0, 0}, kRmoveto) + cs({-107}, kCallsubr) + kRlineto + cs({-106}, kCallsubr) + kEndchar}};
  spec.localSubrs = {cs({7, 8}, kReturn), cs({1, 0}, kRlineto) + cs({-106}, kCallsubr) + kReturn};
  const auto out = cffOutlineOf(spec);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].size(), 2u + 12u);  // the move, the line, then 12 nested calls (depths 1 to 12)
  EXPECT_EQ(out[0][1], std::make_pair(7.0f, 8.0f));
  // Twelve steps of (1, 0) from (7, 8) end at (19, 8).
  EXPECT_EQ(out[0].back(), std::make_pair(19.0f, 8.0f));
}

TEST(TtfCff, RunawaySubroutinesStayWithinTheBudget) {
  // The subroutine calls itself three times: 3^12 runs within the depth
  // limit. The outline stops at its token budget and keeps what it drew.
  const std::string call = cs({-107}, kCallsubr);
  CffSpec spec{{cs({0, 0}, kRmoveto) + call + kEndchar}};
  // Ten operands make five lines in each run, and the drawing comes before the calls, so points
  // are added from the first run on.
  spec.localSubrs = {cs({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, kRlineto) + call + call + call + kReturn};
  const auto out = cffOutlineOf(spec);
  ASSERT_EQ(out.size(), 1u);
  // The lower bound shows that the partial outline is kept, the upper one that the work was cut
  // off.
  EXPECT_GT(out[0].size(), 10000u);
  EXPECT_LT(out[0].size(), 100000u);
}

TEST(TtfCff, CidFontsPickTheLocalSubroutinesOfTheGlyphsFontDict) {
  // All four glyphs share this charstring, so the size of the square reveals which dict's
  // subroutine 0 was called.
  const std::string draw = cs({-107}, kCallsubr) + kEndchar;
  auto square = [](int size) {
    return cs({0, 0}, kRmoveto) + cs({size, 0, 0, size}, kRlineto) + kReturn;
  };
  const struct {
    const char* name;
    std::string fdSelect;
    // What fdFor() returns for glyphs 0 to 3. In the first format 3 case the ranges end at glyph
    // 3, so that glyph lies past them and gets dict 0.
    std::vector<int> fds;
  } cases[] = {
      {"format 3", Be().u8(3).u16(2).u16(0).u8(0).u16(2).u8(1).u16(3).s, {0, 0, 1, 0}},
      {"format 0", Be().u8(0).u8(1).u8(0).u8(1).u8(1).s, {1, 0, 1, 1}},
      {"format 3 naming a missing dict", Be().u8(3).u16(1).u16(0).u8(5).u16(4).s, {5, 5, 5, 5}},
  };
  for (const auto& c : cases) {
    CffSpec spec{{draw, draw, draw, draw}};
    spec.fdLocalSubrs = {{square(10)}, {square(20)}};
    spec.fdSelect = c.fdSelect;
    TtfFont font;
    loadOrFail(font, cffFont(spec, {}));
    EXPECT_TRUE(font.cidKeyed) << c.name;
    ASSERT_EQ(font.localSubrs.size(), 2u) << c.name;
    for (int g = 0; g < 4; ++g) {
      // fdFor() reports the number as stored, even 5 where two dicts exist. The limit to the last
      // dict shows just in the choice of subroutines, checked below.
      EXPECT_EQ(font.fdFor(g), c.fds[size_t(g)]) << c.name << " glyph " << g;
      const auto out = outlineOf(font, g);
      ASSERT_EQ(out.size(), 1u) << c.name;
      // A dict past the last one uses the last.
      const float size = std::min(c.fds[size_t(g)], 1) ? 20.0f : 10.0f;
      EXPECT_EQ(out[0].back(), std::make_pair(size, size)) << c.name << " glyph " << g;
    }
  }
}

// Without font dicts each glyph counts as dict 0. The charstring holds no width, and the advance
// of 321 comes from the metrics passed to the builder.
TEST(TtfCff, NonCidFontsUseTheirPrivateSubroutinesAndHmtxAdvances) {
  CffSpec spec{{cs({-107}, kCallsubr) + kEndchar}};
  spec.localSubrs = {cs({0, 0}, kRmoveto) + cs({3, 4}, kRlineto) + kReturn};
  FontSpec metrics;
  metrics.advances = {321};
  TtfFont font;
  loadOrFail(font, cffFont(spec, metrics));
  EXPECT_FALSE(font.cidKeyed);
  EXPECT_EQ(font.fdFor(0), 0);
  EXPECT_EQ(font.advance(0), 321);
  EXPECT_EQ(outlineOf(font, 0), (std::vector<Pts>{{{0, 0}, {3, 4}}}));
}

}  // namespace
