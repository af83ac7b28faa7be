// Breaking interface texts by columns and by a measuring function.
#include "lang/line_break.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk::lang;
using Lines = std::vector<std::string>;

// A text is plain when its bytes are all below 0x80, control characters included. CJK characters
// count two columns, so "abc" and two of them make 3 + 2 * 2 = 7, and a byte that is not valid
// UTF-8 counts one.
TEST(Columns, PlainTextAndColumnCounts) {
  EXPECT_TRUE(plain(""));
  EXPECT_TRUE(plain("Press START\n\x7f"));
  EXPECT_FALSE(plain("caf\xc3\xa9"));
  const std::pair<std::string, int> cases[] = {
      {"", 0}, {"abc", 3}, {"abc\u65e5\u672c", 7}, {"\xc3\xa9", 1}, {"\xff\xfe", 2}, {"\uac00 ", 3},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(columns(text), want) << text;
}

// "alpha beta" is 5 + 1 + 4 = 10 columns and just fits; " gamma" would make 16, so it moves down.
// A word wider than the line is left whole here, whereas wrapBy splits it.
TEST(WrapColumns, Cases) {
  const struct {
    const char* name;
    std::string text;
    int maxColumns;
    Lines want;
  } cases[] = {
      {"exactly ten columns", "alpha beta gamma", 10, {"alpha beta", "gamma"}},
      {"a line break is a space", "alpha\nbeta gamma", 10, {"alpha beta", "gamma"}},
      {"runs of spaces become one", "a   b\t\tc", 10, {"a b c"}},
      {"empty", "", 10, {}},
      {"blank", " \n\t ", 10, {}},
      {"a word wider than the line stands alone",
       "ab abcdefghijkl cd",
       5,
       {"ab", "abcdefghijkl", "cd"}},
      {"CJK breaks between characters", "ab\u65e5\u672c\u8a9e", 6, {"ab\u65e5\u672c", "\u8a9e"}},
      {"a space before CJK stays on one line", "ab \u65e5", 10, {"ab \u65e5"}},
      {"a space before CJK goes at a break", "abcd \u65e5", 5, {"abcd", "\u65e5"}},
      {"CJK counts two columns", "\u65e5\u672c\u8a9e", 4, {"\u65e5\u672c", "\u8a9e"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapColumns(c.text, c.maxColumns), c.want) << c.name;
}

// Line feeds are kept as breaks here, and an empty text gives one empty line where wrapColumns
// gives none. A ten-letter word at width 4 is cut into 4, 4 and 2.
TEST(WrapBy, Cases) {
  // One unit per byte, so the widths are easy to follow.
  const auto bytes = [](const std::string& s) { return float(s.size()); };
  // Measures a CJK character as 2 instead of its 3 bytes. In the punctuation case with width 3,
  // two characters would need 4, so the line breaks after the first; the second and its full stop
  // then fill exactly 3.
  const auto chars = [](const std::string& s) { return float(columns(s)); };
  const struct {
    const char* name;
    std::string text;
    float maxWidth;
    bool byChars;
    Lines want;
  } cases[] = {
      {"empty text", "", 10, false, {""}},
      {"two line feeds", "\n\n", 10, false, {"", ""}},
      {"a final line feed adds nothing", "ab\n", 10, false, {"ab"}},
      {"words fill lines, trailing spaces dropped",
       "one two three",
       7,
       false,
       {"one two", "three"}},
      {"a word too wide is split", "abcdefghij", 4, false, {"abcd", "efgh", "ij"}},
      {"a word as wide as the line", "abcde fg", 5, false, {"abcde", "fg"}},
      {"spaces between words", "abcd  x", 5, false, {"abcd", "x"}},
      {"closing punctuation stays after CJK",
       "\u65e5\u672c.\u8a9e!",
       3,
       true,
       {"\u65e5", "\u672c.", "\u8a9e!"}},
      {"other characters after CJK may break", "\u65e5a\u672cb", 3, true, {"\u65e5a", "\u672cb"}},
      {"a break after CJK", "\u65e5\u672cab", 4, true, {"\u65e5\u672c", "ab"}},
  };
  for (const auto& c : cases) {
    // The two lambdas have unrelated types, so both branches are wrapped in std::function to give
    // the conditional one common type.
    const std::function<float(const std::string&)> measure =
        c.byChars ? std::function<float(const std::string&)>(chars)
                  : std::function<float(const std::string&)>(bytes);
    EXPECT_EQ(wrapBy(c.text, c.maxWidth, measure), c.want) << c.name;
  }
  // Calling an empty std::function throws, so this shows that the measure is called even when the
  // text is empty.
  EXPECT_THROW(wrapBy("", 10, {}), std::bad_function_call);
}

}  // namespace
