/*
 * Checks that modeParse takes a whole word in any case or a digit from 0 to 2, and gives -1 for
 * empty, partial or padded text.
 */
#include "lang/subtitle_mode.h"

#include <gtest/gtest.h>

namespace {

TEST(SubtitleMode, WordsInAnyCaseAndDigits) {
  const struct {
    const char* text;
    int mode;
  } cases[] = {{"off", 0}, {"OFF", 0}, {"0", 0},  {"Original", 1}, {"1", 1},    {"custom", 2},
               {"2", 2},   {"", -1},   {"3", -1}, {"of", -1},      {" off", -1}};
  for (const auto& c : cases) EXPECT_EQ(vesk::subs::modeParse(c.text), c.mode) << c.text;
}

}  // namespace
