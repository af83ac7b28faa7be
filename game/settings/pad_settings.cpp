/*
 * Describes each editable pad setting as a table row, and turns feel presets and older speed
 * numbers into sensitivities in percent. The field functions work from a row alone, so display,
 * stepping and the reading and writing of pad lines share one set of ranges. Presets and older
 * values go through the same two factor tables, scaled so that speed 5 with fine 4 comes out as
 * 100. Nothing here keeps state: the tables are constant, and the preset functions work on the
 * PadStyle they are given.
 */
#include "game/settings/pad_settings.h"

#include <algorithm>
#include <cmath>

namespace vesk::game {
namespace {

// The row's range starts at 5, so the default value 10 picks entry 10 - 5 = 5, "100%".
constexpr const char* kVertNames[] = {"50%",  "60%",  "70%",  "80%",  "90%", "100%",
                                      "110%", "120%", "130%", "140%", "150%"};
constexpr const char* kInvertNames[] = {"Off", "X", "Y", "X + Y"};
constexpr const char* kStickNames[] = {"Default", "Swapped"};
constexpr const char* kDeadNames[] = {"0%", "4%", "8%", "12%", "16%", "20%", "25%"};
constexpr const char* kCurveNames[] = {"Linear", "Low", "Medium", "High"};
constexpr const char* kOffLowHigh[] = {"Off", "Low", "High"};
constexpr const char* kOffLowMediumHigh[] = {"Off", "Low", "Medium", "High"};
constexpr const char* kTightenNames[] = {"Off", "1 deg/s", "2 deg/s", "3 deg/s"};
constexpr const char* kSpaceNames[] = {"Player", "World", "Local"};
constexpr const char* kShootNames[] = {"Auto", "R2", "L2", "R1", "L1", "South (A / Cross)"};
constexpr const char* kTouchNames[] = {"Auto", "Off", "Pointer", "Trackpad"};
constexpr const char* kTouchClickNames[] = {"Reload", "Shoot"};
constexpr const char* kTriggerNames[] = {"5%",  "10%", "15%", "20%", "25%",
                                         "30%", "35%", "40%", "45%"};
constexpr const char* kStrengthNames[] = {"Off", "Light", "Medium", "Strong"};

// Bits for PadField::kinds, each 1 shifted by the kind's place in PadKind: mix has place 2, so X
// is 1 << 2 = 4. PadLines::write tests them in that form, so reordering PadKind means changing
// these too.
constexpr int C = 1, M = 2, X = 4, T = 8, ALL = C | M | X | T;

// A row's word is part of its key in launcher.ini, so renaming it cuts off values already stored.
// The range also clamps what is read; where a row has names, widening the range needs a name for
// each new value. Seat rows carry a kind mask of 0, which the writer does not consult for them.
constexpr PadField kFields[] = {
    {"style", "Style", nullptr, &PadSettings::style, 0, 4, kPadStyleNames.data(), 0, 1},
    {"aimstick", "Stick Sensitivity", &PadStyle::aimstick, nullptr, 10, 500, nullptr, C, 10},
    {"aimfine", "Fine Stick Sensitivity", &PadStyle::aimfine, nullptr, 10, 500, nullptr, C | X, 10},
    {"aimgyro", "Gyro Sensitivity", &PadStyle::aimgyro, nullptr, 10, 500, nullptr, M | X, 10},
    {"aimtouch", "Trackpad Sensitivity", &PadStyle::aimtouch, nullptr, 10, 500, nullptr, ALL, 10},
    {"vert", "Vertical", &PadStyle::vert, nullptr, 5, 15, kVertNames, ALL, 1},
    {"invert", "Invert", &PadStyle::invert, nullptr, 0, 3, kInvertNames, ALL, 1},
    {"stick", "Sticks", &PadStyle::stick, nullptr, 0, 1, kStickNames, C | X, 1},
    {"dead", "Stick Dead Zone", &PadStyle::dead, nullptr, 0, 6, kDeadNames, C | X, 1},
    {"curve", "Stick Curve", &PadStyle::curve, nullptr, 0, 3, kCurveNames, C | X, 1},
    {"turbo", "Stick Edge Turbo", &PadStyle::turbo, nullptr, 0, 2, kOffLowHigh, C, 1},
    {"smooth", "Gyro Smoothing", &PadStyle::smooth, nullptr, 0, 3, kOffLowMediumHigh, M | X, 1},
    {"tighten", "Gyro Tightening", &PadStyle::tighten, nullptr, 0, 3, kTightenNames, M | X, 1},
    {"gaccel", "Gyro Acceleration", &PadStyle::gaccel, nullptr, 0, 2, kOffLowHigh, M | X, 1},
    {"space", "Gyro Space", &PadStyle::space, nullptr, 0, 2, kSpaceNames, M | X, 1},
    {"shake", "Shake to Reload", &PadStyle::shake, nullptr, 0, 3, kOffLowMediumHigh, M | X, 1},
    {"shoot", "Shoot Button", &PadStyle::shoot, nullptr, 0, 5, kShootNames, ALL, 1},
    {"touch", "Touchpad", &PadStyle::touch, nullptr, 0, 3, kTouchNames, ALL, 1},
    {"touchclick", "Touchpad Click", &PadStyle::touchclick, nullptr, 0, 1, kTouchClickNames, ALL,
     1},
    {"trigger", "Trigger Point", nullptr, &PadSettings::trigger, 1, 9, kTriggerNames, 0, 1},
    {"adaptive", "Adaptive Trigger", nullptr, &PadSettings::adaptive, 0, 3, kStrengthNames, 0, 1},
    {"rumblehit", "Vibration: Hit", nullptr, &PadSettings::rumblehit, 0, 3, kStrengthNames, 0, 1},
    {"rumbleenemy", "Vibration: Enemy Hit", nullptr, &PadSettings::rumbleenemy, 0, 3,
     kStrengthNames, 0, 1},
    {"rumblereload", "Vibration: Reload", nullptr, &PadSettings::rumblereload, 0, 3, kStrengthNames,
     0, 1},
};

// The presets' rows: speed, fine, dead, curve, turbo, smooth, tighten, gaccel.
struct Feel {
  int speed, fine, dead, curve, turbo, smooth, tighten, gaccel;
};
// Preset 1 is row 0. The middle row works out to 100 for each sensitivity and otherwise equals the
// PadStyle defaults, so an untouched PadStyle is recognised as preset 2.
constexpr Feel kPadFeel[3] = {
    {4, 3, 2, 3, 0, 2, 1, 0},
    {5, 4, 2, 2, 1, 1, 0, 0},
    {7, 5, 2, 1, 2, 1, 0, 1},
};

// Stick and gyro factors by speed 1..10; speed 5 is neutral.
constexpr float kTop[10] = {1.1f, 1.3f, 1.6f, 2.0f, 2.4f, 2.9f, 3.5f, 4.1f, 4.8f, 5.8f};
constexpr float kGyro[10] = {0.5f, 0.6f, 0.7f, 0.85f, 1.0f, 1.2f, 1.4f, 1.7f, 2.0f, 2.5f};

// One above the places in PadKind, which is why afterFile passes k + 1 to legacyPadSpeeds.
enum { kClassic = 1, kMotion = 2, kMix = 3, kTouch = 4 };

// Rounds to a whole percent within the 10 to 500 that the aim rows of kFields allow. Older values
// can overshoot: speed 10 with the stick and aim factors both at 2.0 would make about 967.
int sensitivity(float v) { return std::clamp(static_cast<int>(std::lround(v)), 10, 500); }

// A preset's four sensitivities for a kind: stick, fine, gyro, touch.
std::array<int, 4> feelValues(const Feel& row, int kind) {
  const int i = std::clamp(row.speed, 1, 10);
  const float top = kTop[i - 1];
  const float fine = static_cast<float>(std::clamp(row.fine, 1, 10));
  // 2.4 is the stick factor of speed 5, and 0.96 is 0.4 * 2.4, so speed 5 with fine 4 gives 100.
  // Only classic lets fine aim grow with speed: speed 7 with fine 5 gives 0.5 * 3.5 / 0.96,
  // rounded to 182, against 0.5 * 2.4 / 0.96 = 125 for mix.
  const float t = kind == kClassic ? top : 2.4f;
  return {sensitivity(top / 2.4f * 100.0f), sensitivity(fine / 10.0f * t / 0.96f * 100.0f),
          sensitivity(kGyro[i - 1] * 100.0f),
          kind == kTouch ? sensitivity(static_cast<float>(i) / 5.0f * 100.0f) : 100};
}

// Whether a kind uses each of the four sensitivities.
struct Uses {
  bool stick, fine, gyro, touch;
};
// Decides which sensitivities a preset sets and compares. A number outside 1 to 3 counts as touch.
Uses usesOf(int kind) {
  switch (kind) {
    case kClassic:
      return {true, true, false, false};
    case kMotion:
      return {false, false, true, false};
    case kMix:
      return {false, true, true, false};
    default:
      return {false, false, false, true};
  }
}

}  // namespace

const PadField* padFields(int& count) {
  count = static_cast<int>(std::size(kFields));
  return kFields;
}

std::string padFieldText(const PadField& field, int value) {
  // Keeps the index below inside the names array when a value is out of range.
  value = std::clamp(value, field.lo, field.hi);
  if (field.names) return field.names[value - field.lo];
  return std::to_string(value) + (field.step > 1 ? "%" : "");
}

// Moves to the next multiple of the step, so an uneven value lands on the grid: 95 goes up to 10 *
// (9 + 1) = 100 and down to 10 * (104 / 10 - 1) = 90. Only a value already at or past an end
// wraps. A direction of 0 counts as down.
int padFieldNext(const PadField& field, int value, int direction) {
  const int g = field.step < 2 ? 1 : field.step;
  if (direction > 0) {
    if (value >= field.hi) return field.lo;
    return std::min(g * (value / g + 1), field.hi);
  }
  if (value <= field.lo) return field.hi;
  return std::max(g * ((value + g - 1) / g - 1), field.lo);
}

void applyPadPreset(PadStyle& style, int preset, int kind) {
  // Custom (0) and unknown numbers leave the style as it is.
  if (preset < 1 || preset > 3) return;
  const Feel& row = kPadFeel[preset - 1];
  const auto v = feelValues(row, kind);
  const Uses u = usesOf(kind);
  // Sensitivities the kind does not use keep the player's values, as do fields outside the feel,
  // such as vert and shake.
  if (u.stick) style.aimstick = v[0];
  if (u.fine) style.aimfine = v[1];
  if (u.gyro) style.aimgyro = v[2];
  if (u.touch) style.aimtouch = v[3];
  style.dead = 2;
  style.curve = row.curve;
  style.turbo = row.turbo;
  style.smooth = row.smooth;
  style.tighten = row.tighten;
  style.gaccel = row.gaccel;
}

// Works out each preset afresh and compares whole numbers; exact equality holds because
// applyPadPreset stores the same rounded results. One differing feel field is enough for 0, but a
// sensitivity the kind does not use is ignored.
int padPresetOf(const PadStyle& style, int kind) {
  // Settled first so that usesOf and feelValues agree: usesOf treats an unknown kind as touch,
  // while feelValues scales the trackpad by speed only for kTouch itself.
  if (kind < kClassic || kind > kTouch) kind = kTouch;
  const Uses u = usesOf(kind);
  for (int p = 1; p <= 3; ++p) {
    const Feel& row = kPadFeel[p - 1];
    const auto v = feelValues(row, kind);
    if ((u.stick && style.aimstick != v[0]) || (u.fine && style.aimfine != v[1]) ||
        (u.gyro && style.aimgyro != v[2]) || (u.touch && style.aimtouch != v[3]))
      continue;
    if (style.dead == 2 && style.curve == row.curve && style.turbo == row.turbo &&
        style.smooth == row.smooth && style.tighten == row.tighten && style.gaccel == row.gaccel)
      return p;
  }
  return 0;
}

// Folds the older factors into one percentage for each input, with aim multiplying all four. Speed
// 5, fine 4 and factors of 10 give 100 throughout. Classic at speed 7 with stick 12 and aim 10
// gives 3.5 / 2.4 * 1.2 * 1.0, so 175.
std::array<int, 4> legacyPadSpeeds(int kind, int speed, int fine, int aim, int stick, int gyro,
                                   int touch) {
  const int i = std::clamp(speed, 1, 10);
  const float top = kTop[i - 1];
  const float gyroFactor = kGyro[i - 1];
  auto tenths = [](int v) { return static_cast<float>(std::clamp(v, 5, 20)) / 10.0f; };
  const float s = tenths(stick), a = tenths(aim), y = tenths(gyro), t = tenths(touch);
  const float f = static_cast<float>(std::clamp(fine, 1, 10)) / 10.0f;
  const float fineTop = kind == kClassic ? top : 2.4f;
  // Speed acts on the trackpad only for the touch kind, as in feelValues.
  const float touchScale = kind == kTouch ? static_cast<float>(i) / 5.0f : 1.0f;
  return {sensitivity(top / 2.4f * s * a * 100.0f),
          sensitivity(f * fineTop / 0.96f * s * a * 100.0f),
          sensitivity(y * gyroFactor * a * 100.0f), sensitivity(t * touchScale * a * 100.0f)};
}

}  // namespace vesk::game
