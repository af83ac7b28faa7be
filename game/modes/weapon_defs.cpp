/*
 * Holds the table of weapons and lets a text file change its values. loadWeapons puts the built-in
 * table back, then reads the file line by line: a section header picks the weapon, the key is
 * looked up in kKeys, and store converts the value, keeps it within bounds and writes it through a
 * member pointer. The table and the options are shared by the whole process and change without a
 * lock. The path functions look through the language module's data folders for the file and the
 * sound folders.
 */
#include "game/modes/weapon_defs.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <variant>

#include "lang/language.h"
#include "util/file_io.h"

namespace vesk::game {

namespace {

namespace fs = std::filesystem;

// The handgun's values are the record's own; the others say where they
// differ from it.
const std::vector<WeaponDef>& builtins() {
  // The position is the weapon's number: row 0 is the handgun, and the shop's signs refer to 1 to
  // 5 in this order. Fields not named in a row keep the defaults of WeaponDef. The ids are the
  // section names of weapons.ini.
  static const std::vector<WeaponDef> table = {
      {.id = "pistol", .name = "HANDGUN"},
      {.id = "smg", .name = "SMG", .magazine = 30, .reserveMagazines = 4, .reloadFrames = 72, .firePeriod = 5,
       .burst = 3, .fireSound = "smg_fire", .reloadSound = "smg_reload", .fireStandinSpeed = 1.4f,
       .fireStandinLength = 0.4f, .fireVolume = 0.9f, .reloadStandinSpeed = 0.8f, .price = 1000, .dropWeight = 4,
       .autoRank = 4},
      {.id = "rifle", .name = "ASSAULT RIFLE", .magazine = 30, .reserveMagazines = 4, .reloadFrames = 84,
       .firePeriod = 6, .burst = 4, .damage = 140, .scale = 1.15f, .fireSound = "rifle_fire",
       .reloadSound = "rifle_reload", .fireStandinSpeed = 1.15f, .fireStandinLength = 0.55f,
       .reloadStandinSpeed = 0.7f, .price = 2500, .dropWeight = 3, .autoRank = 5},
      {.id = "dual", .name = "DOUBLE PISTOLS", .magazine = 16, .reserveMagazines = 5, .reloadFrames = 60,
       .damage = 200, .dual = 14, .fireSound = "dual_fire", .reloadSound = "dual_reload", .fireStandinSpeed = 1.2f,
       .fireStandinLength = 0.7f, .reloadStandinSpeed = 0.9f, .price = 1500, .dropWeight = 3, .autoRank = 2},
      {.id = "shotgun", .name = "SHOTGUN", .magazine = 6, .reserveMagazines = 5, .reloadFrames = 90, .damage = 130,
       .pellets = 6, .spread = 24, .range = 170, .scale = 1.25f, .fireSound = "shotgun_fire",
       .reloadSound = "shotgun_reload", .fireStandinSpeed = 0.7f, .reloadStandinSpeed = 0.6f, .price = 3000,
       .dropWeight = 3, .autoRank = 3},
      {.id = "hand", .name = "MAGICIAN'S HAND", .magazine = 6, .reserveMagazines = 5, .reloadFrames = 75,
       .damage = 550, .keepEmpty = true, .area = 50, .projectile = true, .model = 0x1C6C, .pickupModel = 0x1C6C,
       .scale = 0.8f, .fireSound = "hand_fire", .reloadSound = "hand_reload", .fireStandinCue = 249,
       .fireVolume = 1.8f, .fireGameCue = 0xA01463, .reloadStandinSpeed = 0.5f, .price = 8000, .dropWeight = 1,
       .autoRank = 6},
  };
  return table;
}

// How a key's value is read: an integer kept within bounds, a spare
// magazine count (any negative value is unlimited), a number kept within
// bounds, a flag or an unsigned number (C notation: decimal, 0x hex, 0
// octal), the text as written, or the stem of a sound file, which must name
// a file of the sound folder itself (empty: the weapon's default stem).
struct IntKey {
  // Names the member to write without naming a weapon, so one entry in kKeys serves every row of
  // the table.
  std::int32_t WeaponDef::* field;
  // Without bounds of its own, a key accepts the whole int range.
  std::int32_t lo = INT_MIN, hi = INT_MAX;
};
// Has no bounds to set: store turns any negative count into -1 and sets no upper limit.
struct ReserveKey {
  std::int32_t WeaponDef::* field;
};
struct FloatKey {
  float WeaponDef::* field;
  float lo = -std::numeric_limits<float>::infinity(), hi = std::numeric_limits<float>::infinity();
};
struct FlagKey {
  bool WeaponDef::* field;
};
struct UnsignedKey {
  std::uint32_t WeaponDef::* field;
};
struct TextKey {
  std::string WeaponDef::* field;
};
struct StemKey {
  std::string WeaponDef::* field;
};
using Reader = std::variant<IntKey, ReserveKey, FloatKey, FlagKey, UnsignedKey, TextKey, StemKey>;

struct Key {
  const char* key;
  Reader reader;
};

constexpr float kFloatMax = std::numeric_limits<float>::infinity();

// Maps each key of the file to its field and its bounds. Values outside are moved to the nearest
// bound and not refused: a burst of 20 becomes 10, and a magazine of 0 becomes 1. A key missing
// here is reported as unknown and skipped.
const Key kKeys[] = {
    {"name", TextKey{&WeaponDef::name}},
    {"magazine", IntKey{&WeaponDef::magazine, 1, 99}},
    {"reserve_magazines", ReserveKey{&WeaponDef::reserveMagazines}},
    {"reload_frames", IntKey{&WeaponDef::reloadFrames, 0, 600}},
    {"fire_period", IntKey{&WeaponDef::firePeriod, 0, 120}},
    {"burst", IntKey{&WeaponDef::burst, 1, 10}},
    {"damage", IntKey{&WeaponDef::damage, 1, 2000}},
    {"pellets", IntKey{&WeaponDef::pellets, 0, 15}},
    {"spread", FloatKey{&WeaponDef::spread, 0, 200}},
    {"range", FloatKey{&WeaponDef::range, 0, kFloatMax}},
    {"keep_empty", FlagKey{&WeaponDef::keepEmpty}},
    {"area", FloatKey{&WeaponDef::area, 0, kFloatMax}},
    {"projectile", FlagKey{&WeaponDef::projectile}},
    {"dual", FloatKey{&WeaponDef::dual, 0, 100}},
    {"model", UnsignedKey{&WeaponDef::model}},
    {"pickup_model", UnsignedKey{&WeaponDef::pickupModel}},
    {"scale", FloatKey{&WeaponDef::scale, 0.05f, 10}},
    {"fire_sound", StemKey{&WeaponDef::fireSound}},
    {"reload_sound", StemKey{&WeaponDef::reloadSound}},
    {"fire_standin_cue", IntKey{&WeaponDef::fireStandinCue}},
    {"fire_standin_speed", FloatKey{&WeaponDef::fireStandinSpeed, 0.1f, 8}},
    {"fire_standin_length", FloatKey{&WeaponDef::fireStandinLength, 0.05f, 1}},
    {"fire_volume", FloatKey{&WeaponDef::fireVolume, 0, 2}},
    {"fire_game_cue", UnsignedKey{&WeaponDef::fireGameCue}},
    {"reload_standin_cue", IntKey{&WeaponDef::reloadStandinCue}},
    {"reload_standin_speed", FloatKey{&WeaponDef::reloadStandinSpeed, 0.1f, 8}},
    {"price", IntKey{&WeaponDef::price, 0}},
    {"drop_weight", IntKey{&WeaponDef::dropWeight, 0}},
    {"auto_rank", IntKey{&WeaponDef::autoRank}},
};

// Leading digits with an optional sign, as atoi reads them (text that does
// not start with a number is 0); a number past the 32-bit range stops at
// its end instead of wrapping.
std::int32_t integer(const std::string& v) {
  // Read in a wider type first, so that a number too large for 32 bits still has its sign and size
  // when it is clamped.
  const long long n = std::strtoll(v.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// A number as atof reads it, in single precision; "nan" counts as 0.
float number(const std::string& v) {
  const float f = static_cast<float>(std::atof(v.c_str()));
  // A NaN would pass through std::clamp unchanged, as its comparisons are all false, and so escape
  // the bounds.
  return std::isnan(f) ? 0.0f : f;
}

std::uint32_t unsignedNumber(const std::string& v) {
  // Base 0 lets the prefix choose the notation: "0x1C6C" gives 7276 and "010" gives 8. Text that
  // is no number gives 0, which also makes a flag false.
  return static_cast<std::uint32_t>(std::strtoul(v.c_str(), nullptr, 0));
}

// Stores the value; false, the field as it was, when a sound stem is not
// one file name.
bool store(WeaponDef& w, const Reader& reader, const std::string& v) {
  // Checked before the visit, so that a refused stem never reaches the field.
  if (std::holds_alternative<StemKey>(reader) && !v.empty() && !isPlainFileName(v)) return false;
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        // The branches must be chosen at compile time, because the field types differ and not
        // every assignment would compile for each. Text and stems share the last branch, and a new
        // kind of reader without its own branch would end up there too.
        if constexpr (std::is_same_v<K, IntKey>)
          w.*k.field = std::clamp(integer(v), k.lo, k.hi);
        else if constexpr (std::is_same_v<K, ReserveKey>)
          w.*k.field = std::max(integer(v), -1);
        else if constexpr (std::is_same_v<K, FloatKey>)
          w.*k.field = std::clamp(number(v), k.lo, k.hi);
        else if constexpr (std::is_same_v<K, FlagKey>)
          w.*k.field = unsignedNumber(v) != 0;
        else if constexpr (std::is_same_v<K, UnsignedKey>)
          w.*k.field = unsignedNumber(v);
        else
          w.*k.field = v;
      },
      reader);
  return true;
}

std::string trimmed(const std::string& s) {
  // The parameter is an unsigned char because isspace is undefined for negative values, which
  // bytes above 127 can have as plain char.
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto b = std::find_if_not(s.begin(), s.end(), blank);
  // The search from the end stops at b, so a string of blanks gives an empty range and not a
  // reversed one.
  auto e = std::find_if_not(s.rbegin(), std::make_reverse_iterator(b), blank).base();
  return std::string(b, e);
}

// root/data/leaf in the first root where `fits` holds, else in the first
// root; "data/leaf" without roots.
template <class Fits>
std::string dataPath(const char* leaf, Fits fits) {
  const auto& roots = lang::dataDirs();
  for (const auto& root : roots) {
    const fs::path candidate = fs::path(root) / "data" / leaf;
    std::error_code ec;
    // The error code form does not throw; a path that is missing or cannot be examined just fails
    // the test, and the next root is tried.
    if (fits(fs::status(candidate, ec))) return candidate.string();
  }
  if (roots.empty()) return (fs::path("data") / leaf).string();
  // The fallback is returned although nothing fitting was found there, so callers get a usable
  // name but must still handle a failure to open it.
  return (fs::path(roots.front()) / "data" / leaf).string();
}

}  // namespace

// Returns a copy of the defaults, whatever a loaded file has changed in the shared table.
std::vector<WeaponDef> builtinWeapons() { return builtins(); }

// Starts as a copy of the defaults, so it can be used before any load. References into it should
// not be kept across loadWeapons, which assigns the whole table anew.
std::vector<WeaponDef>& weaponDefs() {
  static std::vector<WeaponDef> table = builtins();
  return table;
}

WeaponOptions& weaponOptions() {
  static WeaponOptions options;
  return options;
}

std::string weaponsIniPath() {
  return dataPath("weapons.ini", [](const fs::file_status& s) { return fs::is_regular_file(s); });
}

std::string modeDataDir(const char* leaf) {
  return dataPath(leaf, [](const fs::file_status& s) { return fs::is_directory(s); });
}

std::string weaponsSoundDir() { return modeDataDir("weapons"); }

// Returns false when the file cannot be opened, but the reset comes first, so the table then holds
// the defaults and not the values of an earlier load. Bad lines do not fail the load; they are
// skipped, some with a message. If a key is repeated, the later value wins.
bool loadWeapons(const std::string& path, std::string* messages) {
  std::vector<WeaponDef>& table = weaponDefs();
  table = builtins();
  weaponOptions() = WeaponOptions{};
  const auto say = [&](const std::string& line) {
    if (messages) messages->append(line).append("\n");
  };

  // A folder in the file's place cannot be read as one.
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;

  WeaponDef* current = nullptr;
  bool options = false;
  int count = 0;
  std::string line;
  while (std::getline(in, line)) {
    // A hash starts a comment anywhere in a line, so no value can contain one.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    // This also removes the carriage return of a CR LF ending, which stays in the line because the
    // file is opened in binary mode.
    line = trimmed(line);
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      const std::string name = trimmed(line.substr(1, line.size() - 2));
      options = name == "options";
      const auto it = std::find_if(table.begin(), table.end(), [&](const WeaponDef& w) { return w.id == name; });
      // The pointer stays valid during the loop, as the table does not grow or shrink there. In an
      // unknown section it is null, and the lines below are passed over until the next header.
      current = it != table.end() ? &*it : nullptr;
      if (!current && !options) say("weapons.ini: unknown weapon [" + name + "]");
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Splits at the first equals sign, so a value may contain more of them.
    const std::string key = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
    if (options) {
      // Other keys in this section are ignored without a message, and options do not enter the
      // count.
      if (key == "auto_best_light_gun") weaponOptions().autoBestLightGun = integer(value) != 0;
      continue;
    }
    if (!current) continue;
    const auto k = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const Key& e) { return key == e.key; });
    if (k == std::end(kKeys)) {
      say("weapons.ini: unknown key " + key + " in [" + current->id + "]");
      continue;
    }
    if (!store(*current, k->reader, value)) {
      say("weapons.ini: " + key + " in [" + current->id + "] is not a file name");
      continue;
    }
    // Counts the weapon values stored, including repeated keys and values moved to a bound.
    ++count;
  }
  // The handgun's reserve is always unlimited.
  table[0].reserveMagazines = -1;
  say("weapons.ini: " + std::to_string(count) + " values from " + path);
  return true;
}

}  // namespace vesk::game
