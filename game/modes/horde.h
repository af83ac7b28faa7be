// The horde mode: the story chapters with extra copies of the creatures, at
// one of three sizes (0 is off). It never changes the arcade program's own
// logic: it watches the creatures the event scripts spawn and adds copies of
// them through the same task system, reading and writing the running game's
// work memory. A walking original opens a lane whose copies are parked with
// the idle routine and let out one after another behind it, walking its
// trail; creatures stand up at known camera stops; kills build chains, props
// and rescues drop weapons, and a cleared chapter gives perks.
//
// The runtime holds the record as its member `horde`; `begin` resets it by
// moving a fresh record in. It is only ever moved, never copied.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/modes/engage_watch.h"

namespace vesk::game {

class Runtime;

struct HordeMode {
  using U = std::uint32_t;
  using I = std::int32_t;

  // The horde's own page of emulated memory: the extra body slots.
  static constexpr U kExtraSlots = 0x7E1000, kExtraSlotsBytes = 4096;
  static constexpr I kExtraSlotCount = 26;
  static constexpr U kSeed = 0x484F5244;
  // The size of a copy's task record and the words of it copied from the
  // original (+32 up to +964).
  static constexpr U kTaskBytes = 968, kSnapshotFrom = 32;
  static constexpr std::size_t kSnapshotWords = 234;
  static constexpr std::size_t kMostLanes = 96, kMostTemplates = 64, kMostPops = 24, kMostTrail = 300;

  // Per size (Off, Low, Normal, High): copies queued for a new lane and the
  // most a lane may owe; the cap of the reserve; the most copies let out of
  // a lane whose start is 30 to 150 units from the camera; the live
  // creatures near the camera at which lane copies wait; escorts per spawn
  // and stand creatures per camera stop.
  static constexpr std::array<I, 4> kCopies{0, 3, 6, 10};
  static constexpr std::array<I, 4> kReserve{0, 6, 12, 18};
  static constexpr std::array<I, 4> kNearCopies{0, 2, 4, 6};
  static constexpr std::array<I, 4> kNearCrowd{0, 3, 4, 5};
  static constexpr std::array<I, 4> kStands{0, 1, 2, 3};
  // The four creature types of each chapter index.
  static constexpr std::array<std::array<I, 4>, 4> kChapterTypes{
      {{11, 28, 16, 29}, {11, 28, 16, 29}, {28, 61, 62, 73}, {28, 53, 72, 83}}};

  // Every spawned original and every let-out copy.
  struct Made {
    U task = 0;
    I serial = 0;
    U kind = 0;  // the event record's kind; 0 for copies
    std::uint64_t frame = 0;
    bool isCopy = false;
  };
  // A creature template of the chapter and how fast its creatures walk.
  struct Template {
    U routine = 0;
    std::int16_t type = 0, action = 0, life = 0;
    U sub = 0;
    double walked = 0;
    I steps = 0;
    // walked / steps once 30 steps were measured, else 0.
    double speed() const { return steps >= 30 ? walked / steps : 0.0; }
  };
  // A creature whose walking is steered along a trail or only measured.
  struct Walker {
    U task = 0;
    I serial = 0;
    I templateIndex = -1;
    float lastX = 0, lastY = 0, lastZ = 0;
    bool hasLast = false;
    float homeX = 0, homeZ = 0;
    I heading = 0;
    I lane = -1;
    I trailIndex = 0;
    I generation = 0;
    bool pioneer = false;
  };
  // The place an original set off from, its snapshot, and the trail it
  // walked; its copies come out here.
  struct Lane {
    std::vector<float> snapshot;  // the original's task words +32..+964, bit for bit
    U routine = 0;
    float x = 0, y = 0, z = 0;
    std::int16_t type = 0, action = 0, life = 0;
    U sub = 0;
    U latestTask = 0;
    I latestSerial = 0;
    std::uint64_t lastAppear = 0;
    I nearShown = 0;
    bool stopped = false;
    float stopX = 0, stopY = 0, stopZ = 0;
    std::vector<float> trail;  // x, z pairs
    U trailTask = 0;
    I trailSerial = 0;
    bool trailDone = false;
    I owed = 0;
    I event = 0;
  };
  // A parked creature waiting to appear.
  struct Pending {
    U task = 0;
    I serial = 0;
    U routine = 0;  // the routine it starts with
    I lane = -1;    // -1 a creature parked at a camera stop
    I gap = 0;
    std::uint64_t queued = 0;
    I age = 0;
    float speed = 1.0f;
    std::int16_t type = 0;
    std::uint64_t due = 0;  // stop creatures only
    float stopX = 0, stopZ = 0;
  };
  // A copy's walking delay to scale once its own routine has run.
  struct Fix {
    U task = 0;
    I serial = 0;
    U routine = 0;
    float speed = 1.0f;
  };
  // A points pop-up of a chain kill, in screen units round the centre.
  struct Pop {
    float x = 0, y = 0;
    I points = 0;
    I age = 0;
    I seat = 0;
  };
  struct ChainSeat {
    I kills = 0;
    I chainTimer = 0;
    I multiplier = 1;
    I burst = 0;
    I burstWindow = 0;
    I burstShown = 0;
    I burstAge = 0;
    I lastLife = -1;
  };

  I size = 0;
  I copies = 0, skipped = 0, originals = 0, peak = 0, bodies = 0;
  std::vector<Made> made;
  EngageWatch watch;
  std::vector<Pop> pops;
  std::array<ChainSeat, 4> chains{};
  I bonus = 0, bestChain = 0, bestBurst = 0;
  I giftsCrate = 0, giftsSaved = 0, giftsBonusRoom = 0;
  std::string awardText, awardLine;
  I bannerTimer = -1;
  I upgradesCrate = 0, upgradesSaved = 0, upgradesNoDamage = 0;
  U rng = kSeed;
  std::vector<Template> templates;
  I templateChapter = -1;
  std::vector<Walker> walkers;
  I trailWalkers = 0, trailFreed = 0, trailSnaps = 0, trailSwitches = 0;
  I moved = 0, restarts = 0, pioneers = 0, reserve = 0;
  std::vector<Lane> lanes;
  I laneGeneration = 0;
  I laneEvent = -1;
  std::vector<I> placeStops;
  I placeChapter = -1, placeCamState = 0;
  std::vector<I> standStops;
  I standChapter = -1, standCamState = 0;
  I placed = 0, cut = 0, stood = 0, cutCopies = 0;
  std::vector<Pending> pending;
  std::vector<Fix> fixes;
  std::vector<std::uint64_t> appearAll, appearNear;
  I seenEvent = -1, seenChapter = -1;
  I savedSeen = -1, giftChapter = -1;
  bool bonusRoomDone = false;
  I bonusRoomFrames = 0, savesOwed = 0, giftCamState = 0;
  I researchersAtStart = 0, awardChapter = -1;
  std::array<bool, 4> played{}, hurt{};
  bool lastClear = false;
  std::array<I, 4> lastLife{-1, -1, -1, -1};
  I escorts = 0, waiting = 0, held = 0, dropped = 0, otherType = 0;

  HordeMode() = default;
  HordeMode(HordeMode&&) = default;
  HordeMode& operator=(HordeMode&&) = default;
  // Copied whole by the saved game state that online play rolls back to.
  HordeMode(const HordeMode&) = default;
  HordeMode& operator=(const HordeMode&) = default;

  // "Off", "Low", "Normal" or "High": the size clamped to 0 to 3.
  static const char* sizeName(int size);
  // "low"/"1" 1, "normal"/"2"/"" 2, "high"/"3" 3, exactly; anything else -1.
  static int sizeParse(const std::string& text);
  // Whether a horde trace or the wall probe is switched on: then the runtime
  // runs the horde's hooks and tick even at size Off.
  static bool testing();

  // One step of the horde's generator; the new state >> 8.
  U next();
  // Starts the mode at a size for a new game (a fresh record at any size).
  void begin(Runtime& rt, int size);
  // The one-line digest of the game.
  std::string summary() const;

  // --- Copies: lanes, parking and appearance ---------------------------
  // The spawn hook: `record` is the event spawn record (word 0 its kind).
  void spawned(Runtime& rt, U task, U record);
  // The template of a creature, added when new; -1 when 64 exist.
  I templateOf(U routine, std::int16_t type, std::int16_t action, std::int16_t life, U sub);
  void queueCopy(Runtime& rt, int lane, bool escort);
  // Drops the parked creatures and owed copies of a lane, or of all (-1).
  void dropPending(Runtime& rt, int lane);
  // May give a copy another type; the speed ratio to its lane's type.
  float pickType(Runtime& rt, const Lane& lane, U task, std::int16_t& typeOut);
  // Lets parked creatures appear, moves or drops them; once a frame.
  void activate(Runtime& rt);

  // --- Walkers and trails ----------------------------------------------
  void trailsTick(Runtime& rt);
  void walkersTick(Runtime& rt);

  // --- Creatures at the camera's stops ---------------------------------
  void standAtStop(Runtime& rt);
  void placeAtStop(Runtime& rt);

  // --- Tick, chains, drops and chapter awards --------------------------
  void tick(Runtime& rt);
  void killed(Runtime& rt, U task, I seat);
  void propBroken(Runtime& rt, U prop);
  void feedbackTick(Runtime& rt);
  void giftsTick(Runtime& rt);
  void awardsTick(Runtime& rt);

  // Shared helpers of the horde's files.
  I parkedOf(int lane) const;
  void parkStop(Runtime& rt, U task, std::int16_t type, std::uint64_t due);
};

// The life of a creature placed at a camera stop.
int placeLife(int type);

}  // namespace vesk::game
