// The CPU player: gun input for the seats that no person holds, made from
// what it reads of the running game. One object plays the --bot seats, one
// the CPU teammates of a game, and the typing mode keeps one for its
// perception only (what an object is, how it moves, how dangerous it is).
//
// It reads the game through the runtime's memory, routine names and the
// frame's hittable objects, and changes nothing but the gun input and start
// presses of the seats it plays. Every random decision comes from the
// object's own engine in a fixed order, so one seed always gives one run.
// Main thread only, inside the game tick.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "game/runtime/runtime.h"

namespace vesk::game {

class Bot {
 public:
  // What a game object is to the CPU player.
  enum class Kind : std::uint8_t { Enemy, Projectile, Boss, Hostage, Decoy, Dead, Scenery };

  struct Persona {
    float skill = 0;
    std::int32_t reaction = 0;  // frames from a new target to the first aimed shot
    std::int32_t gap = 0;       // base frames between shots
    float nearest = 0;          // chance to take the nearest target
    float hostageRisk = 0;      // chance a hostage on the screen is a candidate
    float wildShot = 0;
    float slowReload = 0;
    float earlyReload = 0;  // a thirtieth of it: the chance to reload with 1 or 2 rounds
    float rest = 0;         // chance a step to pause for a while
    float continueChance = 0;
  };

  struct Point {
    float x = 0, y = 0;
  };

  struct SeatState {
    std::uint32_t target = 0;
    std::uint64_t targetSince = 0;
    std::uint64_t nextShot = 0;
    std::uint64_t restUntil = 0;
    std::uint64_t reloadAt = 0;
    std::uint64_t joinAt = 0;
    Point aimError;
    Point sight;
    std::int32_t lastState = -1;
    std::uint8_t retired = 0;
    std::uint8_t joinPending = 0;
    // Team play's working fields.
    std::int32_t burstLeft = 0;
    std::uint64_t threatFrame = 0;
    std::uint32_t spotPart = 0;
    Point spotOffset;  // x above 1e8 asks for a new spot
    std::uint64_t settleUntil = 0;
    std::uint8_t weakSpot = 0;
    std::uint8_t lastVisible = 1;
    std::uint32_t spotObject = 0;
    std::uint32_t lastSpotPart = 0;
    Point lastSpot;
  };

  // What the CPU saw and did, by arcade routine.
  struct Audit {
    std::int32_t type = -1;
    Kind kind = Kind::Enemy;
    std::uint32_t seen = 0, cand = 0, target = 0, cpu_shots = 0;
  };
  struct Track {
    std::uint32_t routine = 0;
    float depth = 0;
    float approach = 0;  // smoothed depth lost per frame
    std::uint64_t lastFrame = 0;
    std::uint64_t downSince = 0;
  };
  struct HostTrack {
    float sx = 0, sy = 0, vx = 0, vy = 0;
    std::uint64_t lastFrame = 0;
  };
  struct HitMark {
    std::uint64_t hitFrame = 0;
    std::int32_t category = 3;
  };

  Bot(std::uint64_t seed, int players);

  // One uniform draw in [0, 1).
  float rnd();
  void setSkill(int seat, float skill);
  void teammates(std::uint8_t mask, const std::array<int, 4>& levels);
  static std::uint64_t teamSeed(std::uint8_t mask, const std::array<int, 4>& levels);
  // A restarted game: the seat states as new, everything else kept.
  void restarted();

  // One tick of every seat this object plays; one seat's step; one seat's
  // step on behalf of online play, into `out` (true: it wanted start).
  void frame(Runtime& runtime, std::uint64_t frame);
  void playerFrame(Runtime& runtime, int seat, std::uint64_t frame);
  bool seatInput(Runtime& runtime, int seat, std::uint64_t frame, Runtime::GunInput& out);

  // Classification.
  bool isHostage(Runtime& runtime, std::uint32_t object);
  bool isHuman(Runtime& runtime, std::uint32_t object);
  bool isDecoy(Runtime& runtime, std::uint32_t object);
  Kind kindOf(Runtime& runtime, std::uint32_t object);
  int category(Runtime& runtime, std::uint32_t object);

  // Tracking, the team statistics and the audit.
  void trackFrame(Runtime& runtime, std::uint64_t frame);
  void tallyFrame(Runtime& runtime, std::uint64_t frame);
  void printAudit(Runtime& runtime) const;

  // Team play: the threat of an object (with where to aim at it), and one
  // team seat's step.
  float threat(Runtime& runtime, std::uint32_t object, bool& danger, float& x, float& y, bool* aimed = nullptr);
  void teamPlay(Runtime& runtime, int seat, std::uint64_t frame);
  // Spots: where on a target a teammate aims.
  bool pickSpot(Runtime& runtime, int seat, std::uint32_t object, bool boss, const std::vector<std::uint32_t>& people);
  bool spotPoint(Runtime& runtime, int seat, std::uint32_t object, float& x, float& y, float& r);
  // Safe shots.
  float hostageGap(Runtime& runtime, std::uint32_t person, float x, float y);
  bool blocked(Runtime& runtime, std::uint32_t target, float x, float y);
  bool hostageCovers(Runtime& runtime, std::uint32_t target, float x, float y);

  std::int32_t joins = 0, continues = 0, retirements = 0, shots = 0, reloads = 0, dropIns = 0;
  std::array<Persona, 4> persona{};
  std::array<std::int32_t, 4> kills{};
  std::int32_t bossHits = 0;
  std::int32_t bossDamage = 0;
  std::array<std::int32_t, 4> appeared{};
  std::array<SeatState, 4> seat{};
  std::uint8_t teamMask = 0;
  std::array<std::int32_t, 4> teamLevel{};
  std::uint32_t cpu_boss_shots = 0, weak_aimed = 0, weak = 0, held_for_hostage = 0, cpu_shots_on_hostage = 0,
                cpu_near_hostage = 0, held_captor = 0, held_hidden = 0;
  std::map<std::uint32_t, Audit> audit;
  std::map<std::uint32_t, HostTrack> hostTracks;
  std::map<std::uint32_t, Kind> kindCache;
  float halfWidth = 248.0f;
  std::map<std::uint32_t, HitMark> hitMarks;
  std::array<std::int32_t, 4> lastHits{};
  std::map<std::uint32_t, std::int32_t> bossLife;
  std::vector<std::uint32_t> lastObjects;
  std::uint64_t bossHitFrame = 0;
  std::map<std::uint32_t, Track> tracks;
  std::uint64_t trackedFrame = ~std::uint64_t{0};
  std::array<std::uint64_t, 4> humanFireFrame{};
  std::int32_t players = 1;
  std::mt19937_64 rng;
  std::uint64_t p2JoinFrame = 0;
  std::uint8_t capture = 0;
  std::uint8_t startWanted = 0;
  std::map<std::uint32_t, bool> hostageCache;
  std::map<std::uint32_t, bool> decoyCache;

 private:
  void pressStart(Runtime& runtime, int seat);
  void classicPlay(Runtime& runtime, int seat, std::uint64_t frame, std::uint32_t state);
  struct Candidate {
    std::uint32_t object = 0;
    float x = 0, y = 0, score = 0;
    bool threat = false, aimed = false, covered = false;
  };
  void teamFire(Runtime& runtime, int seat, std::uint64_t frame, const Candidate* c,
                const std::vector<std::uint32_t>& people);
};

// The draws every random decision of the CPU player is made of, on any
// 64-bit Mersenne Twister: a uniform float in [0, 1), a uniform integer in
// [a, b] and a normal value.
float botUniform(std::mt19937_64& engine);
std::int64_t botRange(std::mt19937_64& engine, std::int64_t a, std::int64_t b);
float botNormal(std::mt19937_64& engine, float mean, float deviation);
// The engine of a seed.
void botSeed(std::mt19937_64& engine, std::uint64_t value);

// The name the audit prints for a kind; "?" past the last.
const char* botKindName(Bot::Kind kind);

}  // namespace vesk::game
