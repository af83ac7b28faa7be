// Survival mode: one to four players in one arena of a chapter against ever
// larger rounds of creatures, until every seat is out of lives. The record
// is the whole state of one game; the runtime holds it as its member
// `survival`, ticks it after each game frame and tells it of the stage's own
// spawns while the game leads in. It is a plain value: netplay copies it
// whole into its saved game states and compares its digest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/modes/engage_watch.h"

namespace vesk::port {
class Mem;
}

namespace vesk::game {

class Runtime;

struct SurvivalMode {
  using U = std::uint32_t;
  using I = std::int32_t;

  // Survival's own areas of emulated memory: the extra body slots and the
  // 32 spawn records of 80 bytes for the dogs.
  static constexpr U kExtraSlots = 0x7E0000, kExtraSlotsBytes = 4096;
  static constexpr U kDogRecords = 0x7E1000, kDogRecordsBytes = 2560, kDogRecordBytes = 80;

  // The message's colour class: refusals, a round cleared, the arena's title
  // at the start, then a purchase by seat 1 to 4 (Seat1 + seat).
  enum class Tone : std::int32_t { Alert = 0, Round = 1, Title = 2, Seat1 = 3 };

  // A test entry that drains a seat's lives from a round on.
  struct Drain {
    I seat = 0;
    I round = 1;
    I delay = 300;  // frames after the round's start
  };
  // The first hit on a creature, for the time-to-kill figures.
  struct FirstHit {
    U task = 0;
    std::uint64_t frame = 0;
  };
  // A stage spawn record that survival spawns through, and when it may
  // serve again.
  struct Entry {
    U record = 0;
    I type = 0;
    std::uint64_t readyFrame = 0;
  };
  // A spawn point: position, rotation about x, y, z in 16-bit angle units
  // (the second is the heading), the spawn's flag word, kind and body type.
  struct Point {
    float x = 0, y = 0, z = 0;
    std::array<I, 3> angles{};
    U flags = 0;
    I kind = 0;
    I type = 0;
  };
  // A creature that survival spawned: its task and the task's serial word
  // at the spawn (a task whose serial changed is gone).
  struct Mine {
    U task = 0;
    U id = 0;
    std::uint64_t spawnFrame = 0;
    I type = 0;
    bool cut = false;  // a borrowed type
    bool dog = false;
  };
  // One round, for the summary and the scores.
  struct WaveStat {
    I round = 0, size = 0, cut = 0, peak = 0, kind = 0, score = 0, points = 0, livesLost = 0;
    std::uint64_t startFrame = 0, endFrame = 0;  // endFrame 0 until cleared
  };
  // A seat's statistics and what it had when it went out.
  struct Seat {
    I points = 0;  // to spend in the shop
    I score = 0;   // grows like points; spending does not lower it
    I hits = 0, kills = 0, headKills = 0, spent = 0;
    bool livesSet = false;  // lives clamped to 3 on entering play
    std::array<I, 9> buys{};
    U roundWeapons = 0;  // owned-weapon bits at the last round clear
    bool out = false, back = false;
    I pointsAtOut = 0, outRound = 0, savedRounds = 0;
    U weaponsAtOut = 0;
  };

  // Settings, written by the session before startGame and kept by begin.
  I arena = -1;  // into survivalArenas(); -1 survival is off
  U seed = 0x484F5244;
  I smgWave = 0;  // round from which every seat in play gets the SMG; 0 never
  bool useCuts = true;
  I cap = 24;  // most survival creatures alive at once
  bool testBuyer = false;

  // Play state: 0 off, 1 lead-in, 2 break (the shop is open), 3 round, 4 over.
  I state = 0;
  I round = 0;
  I roundKind = 0;  // 0 normal, 1 runners, 2 brutes, 3 dogs
  I nextDogRound = 0, dogRounds = 0, dogsSpawned = 0, dogsKilled = 0, dogsStalled = 0, maxAmmoGiven = 0;
  I waveLeft = 0, waveSize = 0, spawnDelay = 0, breakFrames = 0;
  I leadInFrames = 0, leadInWaits = 0;
  I killed = 0, spawned = 0, cutSpawned = 0, runners = 0;
  I peakAlive = 0, bodies = 0, alive = 0;
  I finalScore = 0;
  bool weaponsHeld = false;
  bool endedNow = false;
  bool arenaStarted = false;
  std::uint64_t endFrame = 0;
  std::string message;
  I messageFrames = 0;
  Tone messageTone = Tone::Alert;
  std::array<Seat, 4> perSeat{};
  I outCount = 0, backCount = 0;
  bool reviveOk = true;
  std::vector<Drain> drains;
  I weaponsWave = 0;  // setting: round at which every seat gets weapons 1-5 (a test)
  bool cycle = false;  // setting: the weapon-cycle self-check runs
  bool kept = true;
  std::vector<FirstHit> firstHits;
  std::array<std::uint64_t, 8> killFrames{};
  std::array<I, 8> weaponKills{};
  std::vector<WaveStat> waves;
  std::vector<Point> points;
  std::vector<Point> waitPoints;
  std::vector<Entry> entries;
  I entrySpawned = 0;
  std::vector<Mine> mines;
  EngageWatch watch;
  I retired = 0;
  I testIdle = 0;
  std::array<U, 2> idleTask{}, idleId{};
  float heldX = 0, heldZ = 0;
  U rng = 0;
  std::vector<Point> capturedPoints;
  bool capturedNow = false;
  std::vector<Entry> capturedEntries;
  U stallAt = 0;
  I stallFrames = 0;
  bool endSeen = false;
  I players = 1;
  std::array<I, 4> leadInLives{}, lastLives{};
  std::array<I, 4> cycleWeapon{}, cycleReloads{};
  std::array<std::uint64_t, 4> cycleFrame{};
  U dogRng = 0;

  // Resets the record for a game in `arena` (off when negative), keeping the
  // settings, and reads the test switches again.
  void begin(int arena);
  // Starts a survival game in `arena`; only begin when it is negative.
  void startGame(Runtime& rt, int players);
  // One step of the main generator; the new state >> 8.
  U next();
  // A hash of the state that netplay peers must agree on.
  std::uint64_t digest() const;
  void say(const std::string& text, int frames, Tone tone);
  // A creature task that the stage's spawn tables made during the lead-in:
  // remembered by its place and cancelled.
  void captured(Runtime& rt, U task, U record);
  // The counters of survival's creatures, from the game's memory.
  void countMine(Runtime& rt);

  // The runtime's steps into the mode: the tick after each frame step (the
  // seats going out, the game's end), and the event frame that runs in place
  // of the stage's script (the lead-in until the arena starts, then the
  // breaks and rounds).
  void tick(Runtime& rt);
  bool eventFrame(Runtime& rt);
  // A seat out of lives while another plays leaves without a continue; it
  // comes back at the next round start with half of its points.
  void goOut(Runtime& rt, int seat);
  void comeBack(Runtime& rt, int seat);
  // The owned-weapon bits of a seat (bit w: weapon w).
  static U ownedWeapons(const Runtime& rt, int seat);
  void hits(Runtime& rt, U task, U hitMask, I killer, U headMask);
  void gunInput(Runtime& rt, int seat, std::uint8_t& shot, std::uint8_t onScreen, std::uint8_t held, float x,
                float y);

  // Rounds and spawning.
  void startWave(Runtime& rt);
  static I roundCount(int round, int players);
  static float roundHealth(int round);
  I pickType(const Runtime& rt, bool& cut);
  void spawnOne(Runtime& rt);
  bool spawnEntry(Runtime& rt, int life);
  void spawnDog(Runtime& rt);
  // A round's spawn pacing and its dogs that stall, once a frame in play.
  void spawnStep(Runtime& rt);

  // The round flow: the lead-in's step and the arena's start, the frame of
  // the breaks and rounds, the round's start (its text, gifts and the seats
  // coming back, after startWave's composition) and its clear.
  bool leadInStep(Runtime& rt);
  void arenaStart(Runtime& rt);
  void playFrame(Runtime& rt);
  void roundBegins(Runtime& rt);
  void roundCleared(Runtime& rt);

  // Test switches and traces of unattended runs: the never-attack test
  // (creature A held, never attacking; B killed when it attacks), the test
  // buyer of the breaks, the weapon-cycle check, the drained seats, the
  // arena dump and the creature traces.
  void testIdleFrame(Runtime& rt);
  void testBuyerStep(Runtime& rt);
  void cycleCheck(Runtime& rt);
  void drainStep(Runtime& rt);
  void dumpStep(Runtime& rt);
  void aliveTrace(Runtime& rt);

  // Seats, points and the shop. A sign of the shop: its ware's name and
  // price (a weapon's price is the weapon's own), its place in the gun's
  // screen units, its weapon (-1 none), and the model drawn on it.
  struct Sign {
    const char* name;
    I price;
    float x, y;
    I weapon;
    U model;
    float scale, yOffset;
  };
  static const std::array<Sign, 9> kSigns;
  static I startLives(const Runtime& rt);
  static I price(int item);
  // The ware whose sign covers a point, or -1.
  static int signAt(float x, float y);
  // The ware's untranslated name.
  static std::string itemName(int item);
  bool canBuy(const Runtime& rt, int seat, int item) const;
  bool buy(Runtime& rt, int seat, int item);
  // Each seat's upkeep on every play frame.
  void seats(Runtime& rt);
  // The ware the automatic test buyer would buy now, or -1.
  int testBuy(const Runtime& rt, int seat) const;

  // The HUD's two lines over the arena, and what they are made of: while
  // the key stays the same, so do the lines (in one language).
  std::string titleLine() const;
  std::string statusLine() const;
  std::array<I, 7> linesKey() const;
  // One line of the whole game for the log and the end of the game.
  std::string summary(const Runtime& rt) const;
};

// The base life of a creature body type.
SurvivalMode::I baseLife(int type);
// Whether a native creature body type is set up as number 1.
bool survivalSetupOne(int type);

// Maps a range of emulated memory when its first page is not mapped yet, and
// zeroes it.
void mapZeroed(port::Mem& mem, std::uint32_t base, std::uint32_t bytes);

// The value of the environment variable VESK_SURVIVAL_<name>, or null.
const char* survivalEnv(const char* name);

// The folder of survival's own sound files, found on the first call and
// kept; forgetSurvivalSoundDir has the next call search again, as at the
// start of a process.
std::string survivalSoundDir();
void forgetSurvivalSoundDir();

}  // namespace vesk::game
