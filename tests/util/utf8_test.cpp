/*
 * Checks that utf8Head and utf8Tail keep at most n bytes and drop a character that the cut would
 * split, so a result can be shorter than n.
 */
#include "util/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, HeadsAndTailsNeverSplitACharacter) {
  // For a three-byte character followed by "a", n = 2 gives an empty head and the tail "a".
  const struct {
    std::string text;
    std::size_t n;
    std::string head, tail;
  } cases[] = {
      {"a\xc3\xa9", 2, "a", "\xc3\xa9"},
      {"\xc3\xa9\xc3\xa9", 1, "", ""},
      {"\xe2\x82\xac"
       "a",
       2, "", "a"},
      {"\xe2\x82\xac"
       "a",
       4,
       "\xe2\x82\xac"
       "a",
       "\xe2\x82\xac"
       "a"},
      {"abc", 0, "", ""},
      {"abc", 9, "abc", "abc"},
      {"ab\xe2\x82\xac", 4, "ab", "b\xe2\x82\xac"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vesk::util::utf8Head(c.text, c.n), c.head) << c.text << " " << c.n;
    EXPECT_EQ(vesk::util::utf8Tail(c.text, c.n), c.tail) << c.text << " " << c.n;
  }
}

}  // namespace
