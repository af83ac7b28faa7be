// A seat's gamepad settings, the table of their fields, the feel presets and
// the conversion of older files' pad speeds.
#pragma once

#include <array>
#include <string>

namespace vesk::game {

// The feel of one aim kind.
struct PadStyle {
  int aimstick = 100;
  int aimfine = 100;
  int aimgyro = 100;
  int aimtouch = 100;
  int vert = 10;
  int dead = 2;
  int curve = 2;
  int turbo = 1;
  int smooth = 1;
  int tighten = 0;
  int gaccel = 0;
  int shake = 2;
  int invert = 0;
  int stick = 0;
  int shoot = 0;
  int space = 0;
  int touch = 0;
  int touchclick = 0;
  bool operator==(const PadStyle&) const = default;
};

// Aim kinds: their place in PadSettings::kinds and their words in keys.
enum PadKind { kPadClassic, kPadMotion, kPadMix, kPadTouch, kPadKinds };
inline constexpr std::array<const char*, kPadKinds> kPadKindWords = {"classic", "motion", "mix",
                                                                     "touch"};

// The aim styles' names, by the style setting's value.
inline constexpr std::array<const char*, 5> kPadStyleNames = {"Auto", "Classic Pad", "Motion Only",
                                                              "Motion + Stick", "Touchpad"};

struct PadSettings {
  int style = 0;  // 0 auto, 1 classic pad, 2 motion only, 3 motion and stick, 4 touchpad
  std::array<PadStyle, kPadKinds> kinds{};
  int trigger = 3;
  int adaptive = 2;
  int rumblehit = 2;
  int rumbleenemy = 1;
  int rumblereload = 1;
  bool operator==(const PadSettings&) const = default;
};

// One editable pad setting. Exactly one of `styleField` and `seatField` is
// set: the field lives in each aim kind's PadStyle, or in PadSettings itself.
struct PadField {
  const char* word;
  const char* label;
  int PadStyle::*styleField;
  int PadSettings::*seatField;
  int lo, hi;
  const char* const* names;  // hi - lo + 1 value names, or null (numbers)
  int kinds;                 // bit set of aim kinds: 1 classic, 2 motion, 4 mix, 8 touch
  int step;                  // above 1: the value is a percentage
};

// The 24 pad fields, in the order the menus list them and the file holds them.
const PadField* padFields(int& count);

std::string padFieldText(const PadField& field, int value);
// The next value up (direction above 0) or down, wrapping at the range ends.
int padFieldNext(const PadField& field, int value, int direction);

// Feel presets 1 Precise, 2 Balanced, 3 Fast (0 is Custom). Aim kinds are
// numbered 1 classic, 2 motion, 3 mix, 4 touch here.
inline constexpr std::array<const char*, 4> kPadPresetNames = {"Custom", "Precise", "Balanced",
                                                               "Fast"};
void applyPadPreset(PadStyle& style, int preset, int kind);
int padPresetOf(const PadStyle& style, int kind);

// aimstick, aimfine, aimgyro and aimtouch of one aim kind from an older
// file's speed and fine values (1..10) and seat sensitivities (tenths, 5..20).
std::array<int, 4> legacyPadSpeeds(int kind, int speed, int fine, int aim, int stick, int gyro,
                                   int touch);

}  // namespace vesk::game
