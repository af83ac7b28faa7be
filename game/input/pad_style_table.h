// The pad style table and the icon packs' model rows, shared by the style
// lookups and the prompt icons.
#pragma once

#include <array>
#include <string_view>

namespace vesk::game::pad_style {

inline constexpr int kInputs = 21;
using Row = std::array<const char*, kInputs>;  // null: none

// The button-name tables, in the order of `kNames`.
enum Names {
  k360,
  kOne,
  kElite,
  kPs3,
  kPs4,
  kPs5,
  kEdge,
  kPro,
  kPair,
  kPro2,
  kJcL,
  kJcR,
  kGc,
  kN64,
  kSnes,
  kWiiU,
  kWii,
  kSc,
  kDeck,
  kGen,
  kVrTouch,
  kVrIndex,
  kVrVive,
  kVrWmr,
  kVrSimple
};
extern const Row kNames[];

// Plume's model rows: a folder, a file prefix and a name per input.
enum Plume {
  PlXboxSeries,
  PlXboxOne,
  PlXbox360,
  PlPs3,
  PlPs4,
  PlPs5,
  PlSwitch,
  PlJoyConL,
  PlJoyConR,
  PlSnes,
  PlWiiU,
  PlWii,
  PlSteam,
  PlDeck,
  PlNone
};
struct PlumeRow {
  const char* folder;
  const char* prefix;
  Row names;
};
extern const PlumeRow kPlume[];

// Tolva's model rows: a path per input.
enum Tolva {
  TvXbox,
  TvPlayStation,
  TvSwitch,
  TvSwitch2,
  TvGameCube,
  TvWiiU,
  TvWii,
  TvSteam,
  TvDeck,
  TvJoyConL,
  TvJoyConR,
  TvNone
};
extern const Row kTolva[];
// The paddles (inputs 13 to 16) of the Elite, the Edge and the Joy-Con pair.
extern const std::array<const char*, 4> kTolvaPaddles[3];

struct Style {
  int style;
  const char* key;
  const char* name;
  int family;
  Names names;
  Plume plume;
  Tolva tolva;
};
// The record of a style; an unnamed number gets the Unknown record.
const Style& styleOf(int style);
// The named style with that key, or null.
const Style* styleByKey(std::string_view key);

}  // namespace vesk::game::pad_style
