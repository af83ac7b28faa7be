// The CRT presets' and the gamma's words in the settings.
#include <gtest/gtest.h>

#include "render/crt_settings.h"
#include "render/gamma.h"

namespace {

// Matching is case-sensitive: "tv" gives 2 but "TV" gives -1. The digit "4" is accepted for
// custom, while "5" and the empty text give -1.
TEST(PictureSettingWords, CrtPresets) {
  const struct {
    const char* text;
    int preset;
  } cases[] = {{"off", 0},          {"arcade", 1},      {"tv", 2},        {"sharp", 3},
               {"custom", 4},       {"4", 4},           {"monitor", 1},   {"arcade-monitor", 1},
               {"consumer", 2},     {"consumer-tv", 2}, {"scanlines", 3}, {"TV", -1},
               {"Consumer TV", -1}, {"5", -1},          {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(vesk::crtPresetParse(c.text), c.preset) << c.text;
  // A preset number outside the known ones, such as 9, gets the key "off".
  EXPECT_STREQ(vesk::crtPresetKey(9), "off");
  EXPECT_STREQ(vesk::crtPresetKey(2), "tv");
  EXPECT_EQ(vesk::CrtSettings{}, (vesk::CrtSettings{0, 8, 6, 1, 3, 3, 5, true, true}));
}

TEST(PictureSettingWords, Gamma) {
  // Gamma is kept in hundredths, from 60 to 200 in steps of 5: "1.32" becomes 130 and "1.125"
  // rounds up to 115. "10" counts as a factor and is clamped to 200, but "11" counts as hundredths
  // and is clamped to 60.
  const struct {
    const char* text;
    int gamma;
  } cases[] = {{"1.3", 130}, {"130", 130}, {"1.32", 130}, {"0.5", 60},   {"0", 60},
               {"2.4", 200}, {"10", 200},  {"11", 60},    {"1.02", 100}, {"1.125", 115},
               {"abc", -1},  {"", -1},     {"inf", -1},   {"nan", -1},   {" 1.5x", 150}};
  for (const auto& c : cases) EXPECT_EQ(vesk::gammaParse(c.text), c.gamma) << c.text;
  EXPECT_EQ(vesk::gammaParse(nullptr), -1);
  char buffer[8];
  EXPECT_STREQ(vesk::gammaText(100, buffer), "1.00");
  EXPECT_STREQ(vesk::gammaText(85, buffer), "0.85");
  EXPECT_STREQ(vesk::gammaText(135, buffer), "1.35");
  for (int g = 60; g <= 200; g += 5) EXPECT_EQ(vesk::gammaParse(vesk::gammaText(g, buffer)), g);
}

}  // namespace
