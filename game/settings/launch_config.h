// The player's settings record, kept in launcher.ini in the settings folder.
//
// Every member, its default and its line in the file stand once, in
// launch_config_fields.h; the record, its defaults, the reader and the writer
// are all made from that table.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/input/binds.h"
#include "game/settings/pad_settings.h"
#include "render/crt_settings.h"
#include "util/display.h"

namespace vesk::game {

// One seat's sight.
struct SeatSight {
  int style = 0;       // 0..11, the sight styles the HUD draws
  std::string custom;  // the custom crosshair set's name
  int size = 2;
  int thickness = 1;
  int colour = 0;
  bool operator==(const SeatSight&) const = default;
};

// Starting and most lives of a lives code.
struct LivesPair {
  int start;
  int most;
};
// A code below 12 indexes the two lives tables; 16 x start + most stands for
// any other pair with 1 <= start <= most <= 9; every other number means 9.
LivesPair livesOf(int code);
inline int livesStartOf(int code) { return livesOf(code).start; }
inline int livesMostOf(int code) { return livesOf(code).most; }
// The code of a pair, brought into 1..9 and start..9 first.
int livesCode(int start, int most);
bool livesValid(int code);

// The process-wide cheat flags, never saved, by these indices: the two
// cheats, the menus open over a running game, and online play (an online
// game or the online menu connected).
enum CheatByte : int { kCheatInvincible = 0, kCheatInfiniteAmmo = 1, kCheatInGame = 2, kCheatOnline = 3 };
std::array<std::uint8_t, 4>& cheats();

class LaunchConfig {
 public:
  using Flag = std::uint8_t;  // 0 or 1
  using Text = std::string;
  using IntPair = std::array<int, 2>;
  using SeatInts = std::array<int, 4>;
  using Texts4 = std::array<std::string, 4>;
  using Texts5 = std::array<std::string, 5>;
  using GunCals = std::array<std::array<float, 4>, 4>;
  using Names = std::vector<std::string>;
  using NamedTexts = std::map<std::string, std::string>;  // ordered by name
  using SeatSights = std::array<SeatSight, 4>;
  using SeatPads = std::array<PadSettings, 4>;
  using SeatKeys = std::array<KeyBinds, 4>;
  using SeatPadBinds = std::array<PadBinds, 4>;

#define VESK_SETTING(type, member, key, codec, ...) type member{__VA_ARGS__};
#define VESK_OLDKEY(type, member, key, codec, ...) type member{__VA_ARGS__};
#define VESK_MEMBER(type, member, ...) type member{__VA_ARGS__};
#include "game/settings/launch_config_fields.h"

  // Reads a settings file onto this record; true when it was read (an empty
  // file too). A damaged file is moved aside to <path>.damaged and leaves the
  // record unchanged, as does a file that cannot be opened.
  bool load(const std::string& path);
  // Writes every setting to <path>.new and renames it over the path.
  void save(const std::string& path) const;

  bool operator==(const LaunchConfig&) const = default;

  // Set in test runs without a settings folder of their own: save() then
  // writes nothing and says so once, with readOnlyWhy as the reason (none:
  // the run has no settings folder of its own).
  static inline bool readOnly = false;
  static inline const char* readOnlyWhy = nullptr;
};

}  // namespace vesk::game
