// The six weapons of survival and horde as `weapons.ini` defines them: one
// process-wide table that starts with the built-in weapons and that the file
// read at each start of a weapon game can change (it can neither add nor
// remove weapons). Weapon 0 is the handgun every seat always holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::game {

struct WeaponDef {
  std::string id{};    // the section name that changes it
  std::string name{};  // shown to the player
  std::int32_t magazine = 6;
  std::int32_t reserveMagazines = -1;  // spare magazines of a full weapon; -1 unlimited
  std::int32_t reloadFrames = 36;
  std::int32_t firePeriod = 0;  // 0 one shot a press; else automatic, a shot every so many frames
  std::int32_t burst = 1;       // shots of one press of an automatic weapon
  std::int32_t damage = 100;    // percent of the game's own shot
  std::int32_t pellets = 0;     // extra shots around the aim point
  float spread = 0;             // radius of the pellet pattern, screen units
  float range = 0;              // depth beyond which pellets miss; 0 no limit
  bool keepEmpty = false;       // stays in the hands with its last bullet gone
  float area = 0;               // radius of a hit's blast; 0 none
  bool projectile = false;      // the blast flies to its target as a bolt
  float dual = 0;               // screen offset of a second gun's shot; 0 one gun
  std::uint32_t model = 0x719;  // drawn in the hand
  std::uint32_t pickupModel = 0;  // lying as a pickup; 0 the generic gun
  float scale = 1.0f;
  // Stems of the sound files, each one file name of the sound folder.
  std::string fireSound{};    // empty: id + "_fire"
  std::string reloadSound{};  // empty: id + "_reload"
  std::int32_t fireStandinCue = 30;
  float fireStandinSpeed = 1.0f;
  float fireStandinLength = 1.0f;
  float fireVolume = 1.0f;
  std::uint32_t fireGameCue = 0;  // game sound code for a shot without a file; 0 none
  std::int32_t reloadStandinCue = 28;
  float reloadStandinSpeed = 1.0f;
  std::int32_t price = 0;       // in survival's shop
  std::int32_t dropWeight = 0;  // chance among horde drops; 0 never dropped
  std::int32_t autoRank = 0;    // the automatic choice prefers the higher
};

// Options of the weapon set that `weapons.ini` also holds.
struct WeaponOptions {
  // Light-gun seats switch to their best weapon on a shot.
  bool autoBestLightGun = true;
};

inline constexpr int kWeaponCount = 6;

// The weapon table (exactly six weapons; the built-in ones until a file is
// read) and the option record.
std::vector<WeaponDef>& weaponDefs();
WeaponOptions& weaponOptions();
// The built-in weapons.
std::vector<WeaponDef> builtinWeapons();

// data/weapons.ini in the first data root that holds it as a file, else in
// the first root ("data/weapons.ini" without roots). Searched on every call.
std::string weaponsIniPath();
// The folder of the weapon sounds, data/weapons, found the same way.
std::string weaponsSoundDir();
// The folder data/<leaf> of the modes found the same way: in the first data
// root that holds it as a folder, else in the first root.
std::string modeDataDir(const char* leaf);

// Resets the table and the options to the built-in ones and reads the file
// over them. False when the file cannot be opened (no message then); each
// message (unknown weapons and keys, sound stems that are no plain file
// name and keep the value they had, the count of values read) is appended
// to `messages` as one line ending in "\n".
bool loadWeapons(const std::string& path, std::string* messages);

}  // namespace vesk::game
