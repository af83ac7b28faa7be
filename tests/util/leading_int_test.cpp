/*
 * Checks leadingInt on a table of texts: blanks and a sign may come before the digits, text after
 * them is left over, and numbers too large are held at the ends of the int32 range.
 */
#include "util/leading_int.h"

#include <gtest/gtest.h>

namespace {

TEST(LeadingInt, ReadsAsPercentDButHoldsTheEnds) {
  const struct {
    const char* text;
    std::optional<std::int32_t> value;
    std::size_t end;
  } cases[] = {
      {"42", 42, 2},
      {"  -7x", -7, 4},
      {"+3", 3, 2},
      {"\t\n12", 12, 4},
      {"x1", std::nullopt, 0},
      {"-", std::nullopt, 0},
      {"", std::nullopt, 0},
      {"99999999999", 2147483647, 11},
      {"-99999999999", -2147483647 - 1, 12},
      {"-2147483648", -2147483647 - 1, 11},
  };
  for (const auto& c : cases) {
    std::size_t end = 0;
    EXPECT_EQ(vesk::util::leadingInt(c.text, &end), c.value) << c.text;
    // The end position is compared only where a number was found. For "  -7x" it is 4: two blanks,
    // the sign and one digit.
    if (c.value) {
      EXPECT_EQ(end, c.end) << c.text;
    }
  }
}

}  // namespace
