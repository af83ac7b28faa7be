// The weapon set of survival and horde: per seat, which of the six weapons
// it holds, the bullets loaded and in reserve of each, the running reload
// and automatic-fire timers, two upgrades and statistics; for the game, the
// pickups lying in the world, the shop's item models and a small random
// generator. It works beside the game logic's own handgun: the game keeps
// counting the bullets of the weapon in hand in the player record, and the
// set tells it per seat the magazine to reload to and the pattern of each
// shot. A plain value, copied whole into netplay's saved states.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/modes/weapon_defs.h"
#include "game/runtime/draw_model.h"

namespace vesk::game {

class Runtime;

struct Weapons {
  enum class Mode : std::int32_t { Off = 0, Survival = 1, Drops = 2 };

  // Generator seed of a new set.
  static constexpr std::uint32_t kSeed = 0x57504E53;

  struct Seat {
    std::array<bool, kWeaponCount> owned{true};  // the handgun always
    // Bullets loaded in each weapon; for the weapon in hand the player
    // record's count is the live one, copied back here every frame.
    std::array<std::int32_t, kWeaponCount> loaded{};
    // Spare bullets; 0 for a weapon with an unlimited reserve.
    std::array<std::int32_t, kWeaponCount> reserve{};
    std::int32_t current = 0;
    std::int32_t reloadLeft = 0;  // frames left of a running reload
    std::int32_t autoCount = 0;   // frames toward the next automatic shot
    std::int32_t burstLeft = 0;   // shots of a burst still to come
    bool quickReload = false;     // reloads take half as long
    bool bigMagazine = false;     // magazines hold half as much again
    bool comeBack = false;        // out of lives in Drops: the weapons wait for the continue
    std::uint64_t lastShotFrame = 0;
    std::array<std::int32_t, kWeaponCount> shots{}, reloads{};
    std::int32_t switches = 0;
    std::array<std::int32_t, kWeaponCount> kills{};
  };

  // A weapon or an upgrade lying in the world, taken by shooting it.
  struct Pickup {
    std::array<float, 3> pos{};  // world position
    std::int32_t weapon = 0;     // 0 for an upgrade
    std::int32_t life = 0;       // frames before it goes
    bool holdOutOfPlay = false;  // does not age while shooting is not allowed
    bool upgrade = false;
    std::array<std::uint8_t, 2> pad{};
  };

  // A survival shop model to draw.
  // A survival shop model to draw at a screen point (units from the
  // screen centre).
  struct ShopItem {
    std::uint32_t model = 0;
    float x = 0, y = 0;
    float scale = 1.0f;
  };

  Mode mode = Mode::Off;
  // Set by the runtime before each afterFrame: the weapons are in play.
  bool active = false;
  // Per seat: on a shot switch to the best weapon first (light guns).
  std::array<bool, 4> autoBest{};
  // Per seat, taken by the next gun input: 0 none, 1..99 cycle forward,
  // negative backward, 100 + n select weapon n.
  std::array<std::int32_t, 4> switchRequest{};
  std::array<Seat, 4> seats{};
  std::vector<Pickup> pickups;
  std::uint32_t upgrades = 0;
  // Per weapon: frames in a playing seat's hand while shooting was on, and
  // the part of them spent reloading.
  std::array<std::uint64_t, kWeaponCount> heldFrames{}, reloadingFrames{};
  std::uint32_t dropped = 0, taken = 0;
  std::int32_t lastReloader = 0;
  std::vector<ShopItem> shopItems;
  std::array<std::string, 4> notice{};
  std::array<std::uint64_t, 4> noticeUntil{};
  std::uint32_t rng = kSeed;
  // Kills seen in the last 120 frames: (object, frame).
  std::vector<std::pair<std::uint32_t, std::uint64_t>> recentKills;

  // --- State, inventory and upgrades ----------------------------------
  // Reads weapons.ini and starts a fresh set in `mode`.
  void begin(Runtime& runtime, Mode mode);
  // Hands everything back to the game's neutral values.
  void end(Runtime& runtime);
  static const WeaponDef& def(int weapon);
  int magazine(int seat, int weapon) const;
  int reserveFull(int seat, int weapon) const;
  int reloadFrames(int seat) const;
  bool hasAmmo(int seat, int weapon) const;
  // Gives the weapon full; true when the seat did not own it.
  bool give(Runtime& runtime, int seat, int weapon);
  // Weapon -1 refills everything owned; 0..5 one reserve.
  void refill(Runtime& runtime, int seat, int weapon);
  // Puts a usable owned weapon in hand; false when it did not.
  bool select(Runtime& runtime, int seat, int weapon);
  void cycle(Runtime& runtime, int seat, int direction);
  int best(int seat) const;
  void resetSeat(Runtime& runtime, int seat);
  // The seat's next upgrade; its name.
  std::string givePerk(Runtime& runtime, int seat);
  std::uint32_t next();
  std::uint64_t digest() const;
  std::string summary() const;

  // --- Gun input, reloads and the shot pattern ------------------------
  void gunInput(Runtime& runtime, int seat, std::uint8_t& fire, std::uint8_t onScreen, std::uint8_t held, float x,
                float y);
  void setShot(Runtime& runtime, int seat, bool fire);
  void afterFrame(Runtime& runtime);
  // Distance along a ray to the stage (flying bolts stop there).
  std::int32_t worldRay(Runtime& runtime, const float* origin, const float* direction, float maxDist, float& dist);

  // --- Pickups and drops ----------------------------------------------
  void kill(Runtime& runtime, std::uint32_t object, std::int32_t seat);
  int pickDrop();
  bool dropAt(Runtime& runtime, const std::array<float, 3>& viewPos, int weapon, int life, bool holdOutOfPlay,
              const std::string& why, bool upgrade);
  bool pickupScreen(const Runtime& runtime, int index, float& x, float& y) const;
  int pickupAt(const Runtime& runtime, float x, float y) const;

  // --- Models drawn over the world -----------------------------------
  // Appends this frame's shop items, pickups and bolts and blasts, in view
  // space; nothing unless the weapons are in play and the game is.
  void overlay(const Runtime& runtime, std::vector<DrawModel>& out) const;
  // A model turned by the angle about its upright axis, scaled, at a view
  // position (the hand weapon's models are laid the way they lie).
  static DrawModel turning(std::uint32_t model, const std::array<float, 3>& position, float angle, float scale);

  // --- Sounds ---------------------------------------------------------
  // True when the set played the weapon's own sound for a game sound code.
  bool cue(Runtime& runtime, std::uint32_t code);

 private:
  bool usable(int seat, int weapon) const;
  void takePickup(Runtime& runtime, int seat, int index);
  void pickupsAge(Runtime& runtime);
};

}  // namespace vesk::game
