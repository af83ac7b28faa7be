// Display order and Arabic shaping: the rules one by one, then against ICU
// (ubidi and u_shapeArabic) on generated text of the classes this reduced
// algorithm supports (no BN, no explicit embedding controls).
#include <unicode/ubidi.h>
#include <unicode/ushape.h>
#include <unicode/ustring.h>

#include <gtest/gtest.h>

#include <random>

#include "render/text/bidi.h"
#include "render/text/utf8.h"

namespace {

using namespace vesk::render;

// utf8Next moves pos itself, so the loop has no step of its own and ends because each call
// consumes input.
Line cps(const std::string& utf8) {
  Line l;
  for (size_t pos = 0; pos < utf8.size();) l.push_back(utf8Next(utf8, pos));
  return l;
}

// Turns a reordered line back into UTF-8, so that results can be compared with readable string
// literals and printed on failure.
std::string utf8(const Line& line) {
  std::string s;
  for (uint32_t c : line) utf8Append(s, c);
  return s;
}

TEST(BidiClass, EachRangeGivesItsClass) {
  const struct {
    uint32_t cp;
    T want;
  } cases[] = {
      {'7', T::EN},     {'q', T::L},      {0x09, T::S},    {0x1F, T::S},    {0x0A, T::B},
      {0x1C, T::B},     {' ', T::WS},     {0x0C, T::WS},   {'%', T::ET},    {'-', T::ES},
      {'/', T::CS},     {0x01, T::BN},    {0x7F, T::BN},   {'!', T::ON},    {0x85, T::B},
      {0x90, T::BN},    {0xA0, T::CS},    {0xAD, T::BN},   {0xA3, T::ET},   {0xB1, T::ET},
      {0xB9, T::EN},    {0xD7, T::ON},    {0xB5, T::L},    {0xE9, T::L},    {0xA7, T::ON},
      {0x0301, T::NSM}, {0x05B4, T::NSM}, {0x05D0, T::R},  {0xFB1D, T::R},  {0x10800, T::R},
      {0x0628, T::AL},  {0x0663, T::AN},  {0x066B, T::AN}, {0x06DD, T::AN}, {0x06F3, T::EN},
      {0x066A, T::ET},  {0x060C, T::CS},  {0x06DE, T::ON}, {0xFD3E, T::ON}, {0xFEFB, T::AL},
      {0x064E, T::NSM}, {0x2003, T::WS},  {0x2029, T::B},  {0x200B, T::BN}, {0x2066, T::BN},
      {0x200E, T::L},   {0x200F, T::R},   {0x202F, T::CS}, {0x20AC, T::ET}, {0x2212, T::ES},
      {0x2071, T::L},   {0x2074, T::EN},  {0xFF0D, T::ES}, {0xFF1A, T::CS}, {0x2014, T::ON},
      {0x2192, T::ON},  {0x3001, T::ON},  {0x3000, T::WS}, {0x4E00, T::L},  {0x202B, T::L},
      {0xFFFD, T::ON},  {0x0E31, T::NSM}, {0x0E01, T::L},
  };
  // The classes are compared as ints so that a failure prints plain numbers, next to the code
  // point in hex.
  for (const auto& c : cases) EXPECT_EQ(int(bidiType(c.cp)), int(c.want)) << std::hex << c.cp;
  EXPECT_EQ(mirrorOf('('), uint32_t(')'));
  EXPECT_EQ(mirrorOf(0x00BB), 0x00ABu);
  EXPECT_EQ(mirrorOf(0xFF1E), 0xFF1Cu);
  // A character without a mirror image must come back unchanged, so callers can pass any character
  // through mirrorOf.
  EXPECT_EQ(mirrorOf('a'), uint32_t('a'));
  EXPECT_TRUE(hasRtl("abc \xd7\x90"));
  EXPECT_TRUE(hasRtl("abc \xe2\x80\x8f"));  // the right-to-left mark is of class R
  // U+00E9, the left-to-right mark and a byte that is not valid UTF-8 must all leave the answer
  // false.
  EXPECT_FALSE(hasRtl("abc \xc3\xa9 \xe2\x80\x8e \xff"));
}

TEST(BidiVisual, LinesTakeTheirDirection) {
  const struct {
    const char* name;
    std::string in;
    // -1 takes the direction from the text, 0 sets left to right and 1 sets right to left.
    int dir;
    // The expected text in display order, leftmost character first. For "(abc)" at direction 1 the
    // two brackets swap places and are then mirrored, which gives "(abc)" again, while the Latin
    // run keeps its own order.
    std::string want;
  } cases[] = {
      {"Latin then Hebrew: left to right", "ab \u05d0\u05d1", -1, "ab \u05d1\u05d0"},
      {"Hebrew first: right to left", "\u05d0\u05d1 ab", -1, "ab \u05d1\u05d0"},
      {"digits only", "123", -1, "123"},
      {"brackets around Latin in a right-to-left line", "(abc)", 1, "(abc)"},
      {"digits after an Arabic letter keep their order", "\u0628 12", -1, "12 \u0628"},
      {"forced left to right", "\u05d0\u05d1 ab", 0, "\u05d1\u05d0 ab"},
      {"brackets resolved as a pair", "\u05d0(\u05d0) b", 0, "(\u05d0)\u05d0 b"},
      {"a mark after a zero width space takes the paragraph's direction", "a\u200b\u0301b", 1,
       "b\u0301\u200ba"},
      {"trailing spaces stay at the paragraph's end", "\u05d0 a  ", 0, "\u05d0 a  "},
      {"a carriage return stays at the end of a left-to-right line", "abc \u05d0\u05d1\r", -1,
       "abc \u05d1\u05d0\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8(visualLine(cps(c.in), c.dir)), c.want) << c.name;
  // An empty line has no letter to take a direction from and must still give an empty result.
  EXPECT_TRUE(visualLine({}, -1).empty());
}

TEST(BidiVisual, TheBracketScanStopsAt63OpenBrackets) {
  // 62 unclosed brackets leave room for the pair; 63 fill the stack and the
  // pair after them stays neutral.
  for (int open : {62, 63}) {
    const std::string tail = "\u05d0(\u05d0) b";
    const std::string out = utf8(visualLine(cps(std::string(size_t(open), '[') + tail), 0));
    // The unclosed brackets stay in front in a left-to-right line and are one byte each, so
    // dropping `open` bytes leaves just the tail.
    EXPECT_EQ(out.substr(size_t(open)), open == 62 ? "(\u05d0)\u05d0 b" : "\u05d0)\u05d0) b")
        << open;
  }
}

TEST(BidiVisual, WholeTextsGoLineByLine) {
  const struct {
    const char* name;
    std::string in;
    std::string want;
  } cases[] = {
      {"no right-to-left letters: unchanged, marks kept", "a\u200eb\nc\u200e", "a\u200eb\nc\u200e"},
      {"a right-to-left mark counts as right to left", "a\u200fb", "ab"},
      {"one Arabic letter: marks go on every line", "a\u200eb\n\u0628", "ab\n\ufe8f"},
      {"lines reorder independently", "\u05d0\u05d1\nab \u05d2\u05d3",
       "\u05d1\u05d0\nab \u05d3\u05d2"},
      {"shaped and reordered", "\u0644\u0627 \u0628\u0628", "\ufe90\ufe91 \ufefb"},
  };
  // visual shapes, reorders and drops direction marks as soon as the text holds one right-to-left
  // character, even on lines that have none themselves. Without such a character the text comes
  // back as it was, marks included.
  for (const auto& c : cases) EXPECT_EQ(visual(c.in), c.want) << c.name;
  // The base direction outlives the call and changes what visual returns afterwards, so it is set
  // back below. The checks in between are EXPECTs, which do not leave the test early and so cannot
  // skip the reset.
  setBaseRtl(true);
  EXPECT_TRUE(baseRtl());
  EXPECT_EQ(visual("ab \u05d0"), "\u05d0 ab");
  setBaseRtl(false);
  EXPECT_EQ(visual("ab \u05d0"), "ab \u05d0");
}

TEST(ShapeArabic, LettersJoinTheirNeighbours) {
  const struct {
    const char* name;
    Line in;
    // Results stay in logical order, since reordering is a separate step. A lam and alef pair
    // becomes one code, so the result can be shorter than the input; a mark between the two moves
    // behind the ligature.
    Line want;
  } cases[] = {
      {"lam alef", {0x644, 0x627}, {0xFEFB}},
      {"lam alef after a joining letter", {0x628, 0x644, 0x627}, {0xFE91, 0xFEFC}},
      {"lam, fatha, alef", {0x644, 0x64E, 0x627}, {0xFEFB, 0x64E}},
      {"lam with the other alefs",
       {0x644, 0x622, 0x20, 0x644, 0x623, 0x20, 0x644, 0x625},
       {0xFEF5, 0x20, 0xFEF7, 0x20, 0xFEF9}},
      {"a lone letter is isolated", {0x628}, {0xFE8F}},
      {"initial, medial, final", {0x628, 0x628, 0x628}, {0xFE91, 0xFE92, 0xFE90}},
      {"right-joining letters never join forward", {0x628, 0x627, 0x628}, {0xFE91, 0xFE8E, 0xFE8F}},
      {"tatweel joins both ways", {0x628, 0x640, 0x628}, {0xFE91, 0x640, 0xFE90}},
      {"zero width joiner joins", {0x200D, 0x628}, {0x200D, 0xFE90}},
      {"hamza does not join", {0x628, 0x621, 0x628}, {0xFE8F, 0x621, 0xFE8F}},
      {"marks are transparent", {0x628, 0x64B, 0x628}, {0xFE91, 0x64B, 0xFE90}},
      {"no Arabic letters", {'a', 0x64B}, {'a', 0x64B}},
      {"empty", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(shapeArabic(c.in), c.want) << c.name;
}

// ICU's reference results.
std::u16string u16(const Line& line) {
  // ICU works on UTF-16, so code points from 0x10000 up are split into a surrogate pair.
  std::u16string s;
  for (uint32_t c : line) {
    if (c < 0x10000) {
      s += char16_t(c);
    } else {
      // The high surrogate carries the upper ten bits of the offset and the low one the rest:
      // 0x10800 has the offset 0x800 and becomes 0xD802, 0xDC00.
      s += char16_t(0xD800 + ((c - 0x10000) >> 10));
      s += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return s;
}

// Shapes with ICU in logical order, as shapeArabic does. The resize option lets the text shrink
// when lam and alef merge; the other lam-alef modes keep the length by padding with spaces, and
// the lines would then differ.
Line icuShape(const Line& line) {
  const std::u16string in = u16(line);
  std::u16string out(in.size() + 8, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = u_shapeArabic(
      reinterpret_cast<const UChar*>(in.data()), int32_t(in.size()),
      reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
      U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LAMALEF_RESIZE, &err);
  EXPECT_TRUE(U_SUCCESS(err)) << u_errorName(err);
  // Each UTF-16 unit becomes one element, which equals the code point as long as the text stays
  // below 0x10000. The max keeps a negative length from forming a reversed range.
  return Line(out.begin(), out.begin() + std::max(n, 0));
}

// Reorders with ICU under the same meaning of dir as visualLine: with UBIDI_DEFAULT_LTR the first
// strong character decides, and a line without one runs left to right.
Line icuVisual(const Line& line, int dir) {
  const std::u16string in = u16(line);
  UErrorCode err = U_ZERO_ERROR;
  UBiDi* bidi = ubidi_open();
  // ICU keeps a pointer to the text instead of copying it, so `in` has to stay alive and unchanged
  // until the reordered text is written.
  ubidi_setPara(bidi, reinterpret_cast<const UChar*>(in.data()), int32_t(in.size()),
                dir < 0    ? UBIDI_DEFAULT_LTR
                : dir == 0 ? 0
                           : 1,
                nullptr, &err);
  std::u16string out(in.size() + 8, u'\0');
  // Mirroring has to be asked for, because visualLine swaps brackets in right-to-left runs as
  // well. If ubidi_setPara failed, this call sees the error in err and does nothing, so one check
  // at the end covers both.
  const int32_t n = ubidi_writeReordered(bidi, reinterpret_cast<UChar*>(out.data()),
                                         int32_t(out.size()), UBIDI_DO_MIRRORING, &err);
  ubidi_close(bidi);
  EXPECT_TRUE(U_SUCCESS(err)) << u_errorName(err);
  return Line(out.begin(), out.begin() + std::max(n, 0));
}

// Gives an empty string when ICU reports an error, which then fails the comparison with a real
// name.
std::string charName(uint32_t cp) {
  char name[128];
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = u_charName(UChar32(cp), U_UNICODE_CHAR_NAME, name, sizeof name, &err);
  return U_SUCCESS(err) ? std::string(name, size_t(n)) : std::string();
}

// Every letter in its four contexts against u_shapeArabic where ICU shapes
// the letter (it leaves some of the extended letters alone), and every form
// against the Unicode character names. ICU also gives marks their spacing
// forms, which this shaping leaves unchanged: the contexts hold no marks.
TEST(ShapeArabic, AgreesWithIcuAndTheUnicodeNames) {
  const uint32_t beh = 0x628;
  const char* const kFormNames[] = {" ISOLATED FORM", " FINAL FORM", " INITIAL FORM",
                                    " MEDIAL FORM"};
  int letters = 0, withIcu = 0;
  for (uint32_t letter = 0x622; letter <= 0x6D3; ++letter) {
    // In order: the letter isolated, final, initial and medial. Beh serves as the neighbour
    // because it joins on both sides.
    const Line contexts[] = {{letter}, {beh, letter}, {letter, beh}, {beh, letter, beh}};
    const Line alone = shapeArabic(contexts[0]);
    if (alone == contexts[0]) continue;  // not in the forms table
    ++letters;
    // The forms a letter takes, in the four contexts, named after it.
    const Line initial = shapeArabic(contexts[2]);
    // A letter that joins forward changes its shape before beh. Such a letter has four consecutive
    // codes starting at the isolated one, as beh has 0xFE8F to 0xFE92; a letter like alef, which
    // joins backward alone, has two.
    const bool dual = initial[0] != alone[0];
    for (int form = 0; form < (dual ? 4 : 2); ++form)
      EXPECT_EQ(charName(alone[0] + uint32_t(form)), charName(letter) + kFormNames[form])
          << std::hex << letter;
    // ICU left the isolated letter unchanged, so there is no reference to compare its contexts
    // with.
    if (icuShape(contexts[0]) == contexts[0]) continue;
    ++withIcu;
    for (const Line& c : contexts)
      EXPECT_EQ(shapeArabic(c), icuShape(c)) << std::hex << letter << " among " << c.size();
  }
  EXPECT_EQ(letters, 74);  // every letter of the forms table but hamza, which never changes
  // A lower bound on the letters really compared, so that the skip above cannot quietly empty the
  // test.
  EXPECT_GE(withIcu, 60);
  // Each alef that merges with lam is tried alone, after a joining letter, and with a letter
  // behind it. The ligature does not join forward, so the last beh has to stay isolated.
  for (uint32_t alef : {0x622u, 0x623u, 0x625u, 0x627u}) {
    for (const Line& c : {Line{0x644, alef}, Line{beh, 0x644, alef}, Line{beh, 0x644, alef, beh}})
      EXPECT_EQ(shapeArabic(c), icuShape(c)) << std::hex << alef;
  }
}

TEST(BidiIcu, AgreesOnGeneratedLines) {
  // Letters of both directions, numbers of both kinds, separators,
  // terminators, marks, brackets, spaces and tabs.
  const uint32_t alphabet[] = {'a',   'b',   'Z', '1',   '2',   0x5D0, 0x5D1, 0x628, 0x645,
                               0x663, 0x664, ' ', ' ',   '\t',  '(',   ')',   '[',   ']',
                               '<',   '>',   '+', '-',   '.',   ',',   ':',   '$',   '%',
                               '#',   '!',   '"', 0x301, 0x5B4, 0x64E, 0xB2,  0xA0,  0x6F1};
  // The fixed seed makes a failure repeatable from run to run.
  std::mt19937 rng(19);
  // Both bounds are inclusive, hence the minus one. Lines hold 1 to 24 characters and are never
  // empty.
  std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1), length(1, 24);
  int mismatches = 0;
  std::string first;
  for (int i = 0; i < 4000; ++i) {
    Line line(length(rng));
    for (uint32_t& c : line) c = alphabet[pick(rng)];
    for (int dir : {-1, 0, 1}) {
      // Mismatches are counted and the first one is described, so a broken rule gives one readable
      // message instead of up to 12000.
      if (visualLine(line, dir) != icuVisual(line, dir)) {
        if (!mismatches)
          first = utf8(line) + " dir " + std::to_string(dir) + ": ours [" +
                  utf8(visualLine(line, dir)) + "] ICU [" + utf8(icuVisual(line, dir)) + "]";
        ++mismatches;
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << first;
}

}  // namespace
