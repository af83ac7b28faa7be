/*
 * Checks how a line of text becomes a recolour rule and what that rule does to RGBA bytes. One
 * table runs texts through parseRecolour and compares the resulting fields. A second passes single
 * pixels through recolourRgba, with tint, multiply and hue rules parsed from text and ramp rules
 * filled in by hand. The last test uses a buffer of three pixels to cover the pixel count and the
 * rule that does nothing.
 */
#include "render/recolour.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using vesk::Recolour;
using Pixel = std::array<std::uint8_t, 4>;

TEST(Recolour, RuleTexts) {
  struct Case {
    const char* text;
    bool valid;
    std::uint8_t mode;
    // Compared for hue rules too, where white is expected; likewise a tint or multiply must come
    // out with hue 0.
    std::array<std::uint8_t, 3> color;
    float hue;
  };
  // Letters at the start form a word that must match whole, so "mult" fails, while "80ff00" starts
  // with a digit and is a plain tint. A colour needs exactly six hex digits. Angles stay as
  // written: 480 is not wrapped here.
  const Case cases[] = {
      {"#ff0000", true, Recolour::kTint, {255, 0, 0}, 0},
      {"ff0000", false, 0, {}, 0},  // its word is "ff"
      {"80ff00", true, Recolour::kTint, {0x80, 0xFF, 0x00}, 0},
      {"  \t#00FF00 trailing", true, Recolour::kTint, {0, 255, 0}, 0},
      {"TINT #00ff00", true, Recolour::kTint, {0, 255, 0}, 0},
      {"tint#00ff00", true, Recolour::kTint, {0, 255, 0}, 0},
      {"mul 808080", true, Recolour::kMultiply, {0x80, 0x80, 0x80}, 0},
      {"Multiply #102030", true, Recolour::kMultiply, {0x10, 0x20, 0x30}, 0},
      {"hue 120", true, Recolour::kHue, {255, 255, 255}, 120},
      {"hue -45.5deg", true, Recolour::kHue, {255, 255, 255}, -45.5f},
      {"hue   480", true, Recolour::kHue, {255, 255, 255}, 480},
      {"hue", false, 0, {}, 0},
      {"hue nan", false, 0, {}, 0},
      {"hue inf", false, 0, {}, 0},
      {"#ff000", false, 0, {}, 0},
      {"#ff00000", false, 0, {}, 0},
      {"mult 808080", false, 0, {}, 0},
      {"", false, 0, {}, 0},
      {" \t ", false, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new rule for each row, so no field carries over from the row before.
    Recolour rule;
    rule.mode = 99;  // left as it is by a text that is no rule
    EXPECT_EQ(vesk::parseRecolour(c.text, rule), c.valid);
    if (!c.valid) {
      EXPECT_EQ(rule.mode, 99);
      continue;
    }
    EXPECT_EQ(rule.mode, c.mode);
    EXPECT_EQ((std::array{rule.color[0], rule.color[1], rule.color[2]}), c.color);
    EXPECT_FLOAT_EQ(rule.hue, c.hue);
  }
}

// EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. It
// runs while the case table is being built, before any trace is set, so the message carries the
// text itself.
Recolour parsed(const std::string& text) {
  Recolour rule;
  EXPECT_TRUE(vesk::parseRecolour(text, rule)) << text;
  return rule;
}

Recolour ramp(std::uint8_t select) {
  Recolour rule;
  rule.mode = Recolour::kRamp;
  rule.rampSelect = select;
  // Darkest to brightest, at t = 0, 0.25, 0.5, 0.75 and 1. For t = 0.564, t * 4 is about 2.258, so
  // green is 80 + 0.258 * 80 = 100.6, expected as 101.
  const std::uint8_t colours[5][3] = {
      {0, 0, 40}, {0, 40, 80}, {0, 80, 160}, {40, 160, 200}, {200, 240, 255}};
  for (int i = 0; i < 5; ++i)
    for (int c = 0; c < 3; ++c) rule.ramp[i][c] = colours[i][c];
  return rule;
}

TEST(Recolour, PixelsTakeTheRule) {
  struct Case {
    const char* name;
    Recolour rule;
    Pixel in, out;
  };
  // Tint scales its colour by the pixel's largest channel and drops the fraction: 51 * 128 / 255 =
  // 25.6 gives 25.
  const Case cases[] = {
      {"tint keeps the brightness", parsed("#ff0000"), {10, 200, 30, 255}, {200, 0, 0, 255}},
      {"tint of a dark grey", parsed("tint 80ff00"), {51, 51, 51, 7}, {25, 51, 0, 7}},
      {"mul 808080 on white", parsed("mul 808080"), {255, 255, 255, 255}, {128, 128, 128, 255}},
      {"mul 808080 on 100", parsed("mul 808080"), {100, 100, 100, 200}, {50, 50, 50, 200}},
      {"hue 120: red to green", parsed("hue 120"), {255, 0, 0, 255}, {0, 255, 0, 255}},
      {"hue -120: red to blue", parsed("hue -120"), {255, 0, 0, 255}, {0, 0, 255, 255}},
      {"hue 480 is hue 120", parsed("hue 480"), {255, 0, 0, 255}, {0, 255, 0, 255}},
      {"hue keeps saturation and value", parsed("hue 180"), {200, 100, 50, 255},
       {50, 150, 200, 255}},
      {"hue leaves grey alone", parsed("hue 90"), {90, 90, 90, 255}, {90, 90, 90, 255}},
      {"alpha 0 is untouched", parsed("#00ff00"), {200, 10, 10, 0}, {200, 10, 10, 0}},
      // t = 0.5 x luma / 255 + 0.5 x max / 255 = 0.564 for (200, 40, 40):
      // between ramp colours 2 and 3, 0.258 of the way.
      {"ramp of red pixels recolours red", ramp(Recolour::kRedDominant), {200, 40, 40, 255},
       {10, 101, 170, 255}},
      {"ramp of red pixels leaves grey", ramp(Recolour::kRedDominant), {128, 128, 128, 255},
       {128, 128, 128, 255}},
      {"ramp of blue pixels leaves red", ramp(Recolour::kBlueDominant), {200, 40, 40, 255},
       {200, 40, 40, 255}},
      {"ramp of all: white is the brightest", ramp(Recolour::kAll), {255, 255, 255, 255},
       {200, 240, 255, 255}},
      {"ramp of all: black is the darkest", ramp(Recolour::kAll), {0, 0, 0, 255},
       {0, 0, 40, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // recolourRgba writes in place, so it gets a copy of the constant input.
    Pixel p = c.in;
    vesk::recolourRgba(p.data(), 1, c.rule);
    EXPECT_EQ(p, c.out);
  }
}

TEST(Recolour, NoRuleOrNoPixelsChangesNothingAndEveryPixelIsVisited) {
  std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 0, 255, 255, 7, 7, 7, 0};
  const std::vector<std::uint8_t> before = pixels;
  vesk::recolourRgba(pixels.data(), 3, Recolour{});
  vesk::recolourRgba(pixels.data(), 0, parsed("hue 120"));
  // Must come before the next call, which does change the buffer.
  EXPECT_EQ(pixels, before);
  vesk::recolourRgba(pixels.data(), 3, parsed("hue 120"));
  // Blue turns red because 240 + 120 degrees wraps to 0.
  EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0, 255, 0, 255, 255, 0, 0, 255, 7, 7, 7, 0}));
}

}  // namespace
