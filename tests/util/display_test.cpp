// Sizes and their settings keys.
#include "util/display.h"

#include <gtest/gtest.h>

namespace {

using vesk::util::Size;

TEST(DisplaySizes, KeysAndParsing) {
  const struct {
    const char* key;
    Size size;
  } cases[] = {
      {"320x240", {320, 240}},
      {"319x240", {}},
      {"320x239", {}},
      {"16385x1000", {}},
      {"12x5", {}},
      {"auto", {}},
      {"1920x", {}},
      {"16384x16384", {16384, 16384}},
      {"1920x1080@60", {1920, 1080}},
      {"1920 x1080", {}},
      {"99999999999x1080", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(vesk::util::parseSize(c.key), c.size) << c.key;
  EXPECT_EQ(vesk::util::sizeKey({}), "auto");
  EXPECT_EQ(vesk::util::sizeKey({1920, 0}), "auto");
  EXPECT_EQ(vesk::util::sizeKey({1920, 1080}), "1920x1080");
  EXPECT_EQ(vesk::util::fullscreenLive(), -1);
}

}  // namespace
