// UTF-8 decoding, the CJK test, and measuring and wrapping with a font stack.
#include "render/text/ttf_text.h"
#include "render/text/utf8.h"
#include "tests/render/text/font_test_util.h"
#include "tests/support/font_builder.h"

namespace {

using namespace vesk::test;
using namespace std::string_literals;
using vesk::render::TtfFont;
using vesk::render::TtfText;

// A broken sequence gives 0xFFFD and moves on by one byte only, so the next byte is tried as a
// fresh start. In E2 82 41 the lead and the stray 82 each give 0xFFFD, then 41 is read as a
// letter.
TEST(Utf8, DecodesAndStepsOverBadBytes) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::pair<uint32_t, size_t>> steps;  // code point and the position after it
  } cases[] = {
      {"ASCII then a cut two-byte lead", "\x41\xc3", {{0x41, 1}, {0xFFFD, 2}}},
      {"a bad continuation", "\xe2\x82\x41", {{0xFFFD, 1}, {0xFFFD, 2}, {0x41, 3}}},
      {"an overlong slash is accepted", "\xc0\xaf", {{0x2F, 2}}},
      {"a surrogate is accepted", "\xed\xa0\x80", {{0xD800, 3}}},
      {"four bytes up to 0x1FFFFF",
       "\xf0\x9f\x98\x80\xf7\xbf\xbf\xbf",
       {{0x1F600, 4}, {0x1FFFFF, 8}}},
      {"invalid leads", "\x80\xf8\xff", {{0xFFFD, 1}, {0xFFFD, 2}, {0xFFFD, 3}}},
      {"a zero byte", "\x00\xc3\xa9"s, {{0, 1}, {0xE9, 3}}},
      {"three bytes", "\xe3\x82\xa2", {{0x30A2, 3}}},
  };
  for (const auto& c : cases) {
    size_t pos = 0;
    for (const auto& [cp, after] : c.steps) {
      // Checked before each step, so the decoder is not called at the end of the string.
      ASSERT_LT(pos, c.bytes.size()) << c.name;
      EXPECT_EQ(vesk::render::utf8Next(c.bytes, pos), cp) << c.name;
      EXPECT_EQ(pos, after) << c.name;
    }
    EXPECT_EQ(pos, c.bytes.size()) << c.name;
  }
}

TEST(Utf8, CutsNeverSplitACharacter) {
  using vesk::render::utf8Cut;
  struct Case {
    const char* text;
    // The limit counts bytes, not characters: nine digits and a two-byte letter make 11 bytes, so
    // a limit of 10 leaves the nine digits.
    size_t max;
    const char* cut;
  };
  const Case cases[] = {
      {"0123456789", 10, "0123456789"},
      {"0123456789A", 10, "0123456789"},
      {"012345678\xC3\xA9", 10, "012345678"},         // the 11th byte continues the é
      {"01234567\xE2\x82\xAC!", 10, "01234567"},     // a three-byte euro sign
      {"\xE2\x82\xAC", 2, ""},                     // nothing whole fits
      {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8Cut(c.text, c.max), c.cut) << c.text;
}

TEST(Utf8, CjkRanges) {
  // Several values sit on the two sides of a range's edge: 0x2E7F and 0x2E80, 0x9FFF and 0xA000,
  // 0x3FFFF and 0x40000.
  const std::pair<uint32_t, bool> cases[] = {
      {0x30A2, true},   {0xAC00, true},  {0x3000, true},  {0x30FF, true},  {0x1100, true},
      {0x11FF, true},   {0x2E80, true},  {0x9FFF, true},  {0xA960, true},  {0xD7FF, true},
      {0xF900, true},   {0xFF01, true},  {0x20000, true}, {0x2A700, true}, {0x3FFFF, true},
      {0x10FF, false},  {0x2E7F, false}, {0xA000, false}, {0xFFF0, false}, {0x1F600, false},
      {0x40000, false}, {'A', false},
  };
  for (auto [cp, want] : cases) EXPECT_EQ(vesk::render::isCjk(cp), want) << std::hex << cp;
}

// Font A: 'a' (100 units) and glyph 0 (500); font B: 'a' (900) and 'b' (300).
struct Stack {
  TtfFont a, b;
  TtfText text;
  Stack() {
    FontSpec sa, sb;
    sa.cmap = {{'a', 1}};
    sa.advances = {500, 100};
    sb.cmap = {{'a', 1}, {'b', 2}};
    sb.advances = {700, 900, 300};
    loadOrFail(a, trueTypeFont({{}, {}}, sa));
    loadOrFail(b, trueTypeFont({{}, {}, {}}, sb));
    // The text object holds pointers to the two fonts beside it, so a copied or moved Stack would
    // still point into the old one. The order is the order of preference.
    text.fonts = {&a, &b};
  }
};

TEST(TtfTextWidth, SumsAdvancesWithFallback) {
  Stack s;
  // The first font that maps the character wins, so 'a' comes from font A though B has it too. A
  // character neither font maps falls back to glyph 0 of the first font.
  EXPECT_EQ(s.text.pick('a'), std::make_pair(static_cast<const TtfFont*>(&s.a), 1));
  EXPECT_EQ(s.text.pick('b'), std::make_pair(static_cast<const TtfFont*>(&s.b), 2));
  EXPECT_EQ(s.text.pick('?'), std::make_pair(static_cast<const TtfFont*>(&s.a), 0));
  const struct {
    std::string text;
    float px;
    float want;
  } cases[] = {
      {"", 10, 0},           {"a", 1000, 100},    {"ab?", 1000, 900}, {"bbb", 10, 9},
      {"\n\t ", 1000, 1500}, {"\xff", 1000, 500}, {"a\xc3", 20, 12},
  };
  // A width is the sum of advances x px / 1000. "ab?" takes 100 from A, 300 from B and 500 for the
  // missing glyph, 900 in all. Control characters and bad bytes count as missing glyphs too: "a"
  // with a cut lead byte at 20 px is (100 + 500) x 20 / 1000 = 12.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(s.text.width(c.text, c.px), c.want) << c.text;
}

TEST(TtfTextWidth, DigitsOfARealMonospacedFont) {
  TtfFont mono;
  std::string err;
  ASSERT_TRUE(mono.load(std::string(kDejaVuDir) + "DejaVuSansMono.ttf", err)) << err;
  TtfText text{{&mono}};
  // The expected width comes from the font's own tables, so the test does not depend on the
  // metrics of one release of the font.
  const float digit = float(mono.advance(mono.glyphIndex('1'))) * 24 / float(mono.unitsPerEm);
  EXPECT_FLOAT_EQ(text.width("12345", 24), 5 * digit);
  EXPECT_FLOAT_EQ(text.width("12345", 24), text.width("abcde", 24));
  // Lam and alef become one ligature: the visual form is measured.
  EXPECT_FLOAT_EQ(text.width("\u0644\u0627", 24),
                  float(mono.advance(mono.glyphIndex(0xFEFB))) * 24 / float(mono.unitsPerEm));
}

// Every character is 10 pixels wide: a font of one glyph, at 10 px.
TEST(TtfTextWrap, Cases) {
  TtfFont font;
  FontSpec spec;
  spec.advances = {1000};
  loadOrFail(font, trueTypeFont({{}}, spec));
  TtfText text{{&font}};
  using Lines = std::vector<std::string>;
  const struct {
    const char* name;
    std::string text;
    // In pixels, so 70 holds seven characters. A line may fill the width exactly: "one two" is 70
    // wide and stays whole.
    float maxWidth;
    // Line breaks and the spaces dropped at a wrap do not appear in the lines. Even empty text
    // gives one line.
    Lines want;
  } cases[] = {
      {"empty text", "", 100, {""}},
      {"a lone line break", "\n", 100, {""}},
      {"an empty line between", "a\n\nb", 100, {"a", "", "b"}},
      {"a final line break adds nothing", "a\n", 100, {"a"}},
      {"two words fit exactly", "one two three", 70, {"one two", "three"}},
      {"extra spaces are dropped at a break", "one two  three", 70, {"one two", "three"}},
      {"an ideographic full stop stays with its character",
       "\u3042\u3044\u3046\u3002\u3048\u304a",
       30,
       {"\u3042\u3044", "\u3046\u3002\u3048", "\u304a"}},
      {"a small tsu stays with its character",
       "\u304d\u30c3\u3066",
       20,
       {"\u304d\u30c3", "\u3066"}},
      {"CJK breaks anywhere", "\u65e5\u672c\u8a9e", 20, {"\u65e5\u672c", "\u8a9e"}},
      {"Latin after CJK is its own token", "\u65e5ab", 20, {"\u65e5", "ab"}},
      {"an exclamation mark stays with its word", "say hello !", 80, {"say", "hello !"}},
      {"a word too wide alone is split", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"a long word first moves to a new line", "ab abcdefgh", 50, {"ab", "abcde", "fgh"}},
      {"a split piece keeps its space", "hello !", 60, {"hello ", "!"}},
      {"at least one character a line", "abc", 5, {"a", "b", "c"}},
      {"punctuation at the start", ".ab", 100, {".ab"}},
      {"punctuation after a line break", "a\n.b", 100, {"a", ".b"}},
      {"mixed Hebrew and Latin in logical order",
       "abc \u05d0\u05d1\u05d2",
       30,
       {"abc", "\u05d0\u05d1\u05d2"}},
  };
  // Closing punctuation is tied to what stands before it. At width 80, "say hello" would need 90,
  // so "hello !" moves down as one piece of 70. At width 60 that piece is too wide even alone and
  // is split after six characters, which leaves the space in "hello ". A width of 5 is less than
  // one character, yet each line still takes one, so the wrapping always moves forward.
  for (const auto& c : cases) EXPECT_EQ(text.wrap(c.text, 10, c.maxWidth), c.want) << c.name;
}

}  // namespace
