// The pad field table, its editor, the feel presets and older pad speeds.
#include "game/settings/pad_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vesk::game;

// Linear search of the table by its word; the reference points into the table itself. An unknown
// word throws, so a misspelt case fails its test instead of reading past the last row.
const PadField& field(const char* word) {
  int n = 0;
  const PadField* rows = padFields(n);
  for (int i = 0; i < n; ++i) {
    if (std::string(rows[i].word) == word) return rows[i];
  }
  throw std::runtime_error(word);
}

TEST(PadFields, TwentyFourRowsWithStepsOfTenOnlyForTheSensitivities) {
  int n = 0;
  const PadField* rows = padFields(n);
  ASSERT_EQ(n, 24);
  const char* order[] = {"style",    "aimstick",  "aimfine",     "aimgyro",     "aimtouch",
                         "vert",     "invert",    "stick",       "dead",        "curve",
                         "turbo",    "smooth",    "tighten",     "gaccel",      "space",
                         "shake",    "shoot",     "touch",       "touchclick",  "trigger",
                         "adaptive", "rumblehit", "rumbleenemy", "rumblereload"};
  for (int i = 0; i < n; ++i) {
    EXPECT_STREQ(rows[i].word, order[i]);
    // Rows 1 to 4 are aimstick, aimfine, aimgyro and aimtouch, so this index range depends on the
    // order checked above.
    const bool sensitivity = i >= 1 && i <= 4;
    EXPECT_EQ(rows[i].step, sensitivity ? 10 : 1) << rows[i].word;
    // The negations turn both members into booleans; their being unequal means that exactly one of
    // the two is set in a row.
    EXPECT_NE(!rows[i].styleField, !rows[i].seatField) << rows[i].word;
    EXPECT_EQ(rows[i].names == nullptr, sensitivity) << rows[i].word;
  }
}

TEST(PadFields, TextsAndSteps) {
  const struct {
    const char* word;
    int value;
    const char* text;
  } texts[] = {{"vert", 10, "100%"},
               {"vert", 20, "150%"},
               {"vert", 5, "50%"},
               {"aimstick", 120, "120%"},
               {"aimstick", 600, "500%"},
               {"trigger", 9, "45%"},
               {"style", 3, "Motion + Stick"},
               {"shoot", 5, "South (A / Cross)"},
               {"tighten", 2, "2 deg/s"},
               {"dead", 6, "25%"}};
  for (const auto& t : texts)
    EXPECT_EQ(padFieldText(field(t.word), t.value), t.text) << t.word << t.value;

  // Sensitivities move to the next multiple of ten in the given direction, so 95 goes up to 100
  // and not to 105. Past either end they wrap: 500 up gives 10. Direction 0 counts as down, so 10
  // gives 500. The trigger wraps in the same way between 1 and 9.
  const struct {
    const char* word;
    int value, direction, next;
  } steps[] = {{"aimstick", 100, 1, 110}, {"aimstick", 100, -1, 90}, {"aimstick", 95, 1, 100},
               {"aimstick", 95, -1, 90},  {"aimstick", 500, 1, 10},  {"aimstick", 10, 0, 500},
               {"aimstick", 495, 1, 500}, {"aimstick", 15, -1, 10},  {"trigger", 9, 1, 1},
               {"trigger", 1, -1, 9},     {"trigger", 4, 1, 5}};
  for (const auto& s : steps)
    EXPECT_EQ(padFieldNext(field(s.word), s.value, s.direction), s.next)
        << s.word << s.value << s.direction;
}

TEST(PadPresets, FeelValuesOfEachPresetAndKind) {
  // Sensitivities a preset sets, by preset (Precise, Balanced, Fast) and kind.
  const struct {
    int preset, kind;
    // A pointer to member lets one table check different sensitivities through the same loop.
    int PadStyle::*member;
    int value;
  } cases[] = {
      {1, 1, &PadStyle::aimstick, 83},  {1, 1, &PadStyle::aimfine, 63},
      {1, 3, &PadStyle::aimfine, 75},   {1, 2, &PadStyle::aimgyro, 85},
      {1, 3, &PadStyle::aimgyro, 85},   {1, 4, &PadStyle::aimtouch, 80},
      {2, 1, &PadStyle::aimstick, 100}, {2, 4, &PadStyle::aimtouch, 100},
      {3, 1, &PadStyle::aimstick, 146}, {3, 1, &PadStyle::aimfine, 182},
      {3, 3, &PadStyle::aimfine, 125},  {3, 2, &PadStyle::aimgyro, 140},
      {3, 4, &PadStyle::aimtouch, 140},
  };
  // Each case starts from a fresh style, and padPresetOf must then recognise what applyPadPreset
  // wrote. A value changed in only one of the two breaks this round trip.
  for (const auto& c : cases) {
    PadStyle s;
    applyPadPreset(s, c.preset, c.kind);
    EXPECT_EQ(s.*c.member, c.value) << c.preset << "/" << c.kind;
    EXPECT_EQ(padPresetOf(s, c.kind), c.preset) << c.preset << "/" << c.kind;
  }
}

TEST(PadPresets, WhatAPresetTouchesAndWhatItMatches) {
  PadStyle s;
  // An untouched style already equals Balanced for each kind, so the edits below show which fields
  // the match looks at.
  for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(padPresetOf(s, kind), 2);
  // The match ignores vert. The changed aimgyro matters to kinds 2 and 3 alone, which then give 0,
  // meaning no preset fits.
  s.vert = 14;
  s.aimgyro = 120;
  EXPECT_EQ(padPresetOf(s, 1), 2);
  EXPECT_EQ(padPresetOf(s, 2), 0);
  EXPECT_EQ(padPresetOf(s, 3), 0);
  EXPECT_EQ(padPresetOf(s, 9), 2);  // taken as touch

  PadStyle p;
  p.vert = 7;
  p.aimgyro = 321;
  applyPadPreset(p, 1, 1);
  EXPECT_EQ(p.aimgyro, 321);  // not the classic kind's
  EXPECT_EQ(p.vert, 7);
  EXPECT_EQ(p.curve, 3);
  EXPECT_EQ(p.turbo, 0);
  EXPECT_EQ(p.smooth, 2);
  EXPECT_EQ(p.tighten, 1);
  // Presets run from 1 to 3; the numbers just outside, 0 and 4, must leave the style as it was.
  const PadStyle before = p;
  applyPadPreset(p, 0, 1);
  applyPadPreset(p, 4, 1);
  EXPECT_EQ(p, before);
}

// Speed 5, fine 4 and tens elsewhere convert to 100 throughout, and an aim of 20 doubles all four
// results. The kind decides which results follow a change of speed: at speed 8 the last stays 100
// for kind 1, but the second does for kind 4. Results stay between 10 and 500 even for zeros.
TEST(PadPresets, OlderPadSpeeds) {
  const struct {
    int kind, speed, fine, aim, stick, gyro, touch;
    std::array<int, 4> want;
  } cases[] = {
      {1, 5, 4, 10, 10, 10, 10, {100, 100, 100, 100}},
      {1, 8, 4, 10, 10, 10, 10, {171, 171, 170, 100}},
      {4, 8, 4, 10, 10, 10, 10, {171, 100, 170, 160}},
      {2, 5, 4, 20, 10, 10, 10, {200, 200, 200, 200}},
      {1, 10, 10, 20, 20, 20, 20, {500, 500, 500, 400}},
      {1, 0, 0, 0, 0, 0, 0, {11, 10, 13, 25}},  // everything held at its lowest
  };
  for (const auto& c : cases)
    EXPECT_EQ(legacyPadSpeeds(c.kind, c.speed, c.fine, c.aim, c.stick, c.gyro, c.touch), c.want)
        << c.kind << c.speed;
}

}  // namespace
