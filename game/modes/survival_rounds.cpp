// Survival's rounds: how big each round is and of what kind, which
// creatures come, where, with how much life and how fast one follows
// another; and the creation of the creatures as game tasks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/modes/survival.h"
#include "game/modes/survival_arenas.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using U = SurvivalMode::U;
using I = SurvivalMode::I;
using port::A;

// The entry routine of each spawn kind (ROM, 4 bytes a kind).
constexpr U kSpawnRoutines = 0xAFDE0;
// The stage's three dog spawn records that the dogs' rounds copy.
constexpr U kDogSrc[] = {0xE13F0, 0xE1430, 0xE1470};
// The first word of a spawn record. It marks a record as a dog's, and it also picks the entry
// routine: 0xAFDE0 + 4 * 0x61 is 0xAFF64.
constexpr U kDogKind = 0x61;
constexpr U kCreatureBytes = 968;
// Life is stored in 16 bits and read back signed, so the limit must stay below 32768 or a strong
// creature would start with negative life.
constexpr I kMostLife = 30000;
constexpr std::uint64_t kDogStallFrames = 3600;

// The numbers are also the cases of kindWord() and the index into the log words in roundBegins(),
// so they must change together.
enum Kind : I { kNormal = 0, kRunners = 1, kBrutes = 2, kDogs = 3 };

// A linear congruential step that relies on unsigned wrap-around at 32 bits. Its low bits repeat
// quickly, which is why startWave() takes bit 16.
U step(U x) { return x * 1103515245u + 12345u; }

float bruteFactor(I kind) { return kind == kBrutes ? 1.25f : 1.0f; }

// The lower bound keeps rounding from giving a creature that has no life at all.
I clampLife(I life) { return std::clamp(life, 1, kMostLife); }

// The last borrowed-type row of a type, or null.
const SurvivalCut* cutRow(I type) {
  const SurvivalCut* found = nullptr;
  for (const SurvivalCut& c : survivalCuts())
    if (c.type == type) found = &c;
  return found;
}

const SurvivalArena& arenaOf(I arena) { return survivalArenas()[static_cast<std::size_t>(arena)]; }

// A heading that faces from (x, z) toward (toX, toZ), in 16-bit angle units.
U headingToward(float x, float z, float toX, float toZ) {
  // The cast wraps negative angles into 0 to 65535. A target along +z gives 0, and one along -x
  // gives 16384.
  return static_cast<std::uint16_t>(std::lround(std::atan2(toX - x, toZ - z) / 6.2831853 * -65536.0));
}

}  // namespace

// Types that spawnOne() creates with setup 1 instead of 0. A borrowed type takes the setup of its
// table row instead.
bool survivalSetupOne(int type) {
  return type == 29 || type == 30 || type == 32 || type == 58 || type == 63 || type == 84;
}

// Life before the round's factor is applied. The types listed with 1 keep it in spawnOne(), which
// scales only from 2 upward.
I baseLife(int type) {
  switch (type) {
    case 3: return 140;
    case 11: return 100;
    case 16: case 33: case 45: case 65: case 72: case 89: return 200;
    case 24: case 61: case 86: return 90;
    case 29: return 160;
    case 30: return 250;
    case 32: case 58: case 63: case 84: return 220;
    case 41: case 42: case 43: case 46: return 1;
    case 51: case 57: case 62: case 73: case 83: return 150;
    case 53: return 210;
    default: return 120;
  }
}

// Base size by round, then a quarter more for each further player, rounded and held to 150. Round
// 7 with two players: (7 - 5) * 3 + 21 is 27, times 1.25 is 33.75, so 34 come. A round below 1
// counts as 1.
I SurvivalMode::roundCount(int r, int playerCount) {
  static constexpr I kEarly[] = {0, 6, 9, 13, 17};
  double base = 0;
  if (r <= 4)
    base = kEarly[std::max(r, 1)];
  else if (r <= 9)
    base = (r - 5) * 3 + 21;
  else
    base = r * 3.6;
  const int p = std::clamp(playerCount, 1, 4);
  return std::min(static_cast<I>((1 + (p - 1) * 0.25) * base + 0.5), 150);
}

// Flat to round 3, linear to 9, then 10 percent more each round. The factor 1.72 is the value of
// round 9, so the curves meet there: round 10 gives 1.892. Change one part and the other must
// follow.
float SurvivalMode::roundHealth(int r) {
  if (r <= 3) return 1.0f;
  if (r <= 9) return 1.0f + static_cast<float>(r - 3) * 0.12f;
  return std::pow(1.1f, static_cast<float>(r - 9)) * 1.72f;
}

// Moves on to the next round: picks its kind and size, arms the spawn counters and raises the
// difficulty. roundBegins() comes last because it reads all of these.
void SurvivalMode::startWave(Runtime& rt) {
  round += 1;
  // Each fifth round is special, in turn: 5 runners, 10 brutes, 15 runners, 20 brutes. A dogs'
  // round that falls due below replaces any of these.
  roundKind = round % 5 == 0 ? ((round / 5) % 2 == 1 ? kRunners : kBrutes) : kNormal;
  I count = roundCount(round, players);
  // Brutes come at half the count but at least 4: a count of 9 gives 4 and one of 13 gives 6.
  if (roundKind == kBrutes)
    count = count / 2 < 5 ? 4 : count / 2;
  else if (roundKind == kRunners)
    count = 3 * count / 4;
  if (round >= nextDogRound) {
    roundKind = kDogs;
    const I d = dogRounds;
    dogRounds += 1;
    const double f = players <= 0 ? 1.0 : players <= 4 ? 1 + (players - 1) * 0.5 : 2.5;
    // Uses the number of dogs' rounds from before the increment. With d at 1 and two players, (2 +
    // 6) * 1.5 gives 12. At most 40 come.
    count = std::min(static_cast<I>((2 * d + 6) * f + 0.5), 40);
    dogRng = step(dogRng);
    // The next dogs' round is 7 or 8 rounds away, so after round 8 it is 15 or 16. The draw comes
    // from dogRng rather than next(), so the creature draws do not shift it.
    nextDogRound = round + 7 + static_cast<I>((dogRng >> 16) & 1);
  }
  waveLeft = waveSize = count;
  spawnDelay = 30;
  state = 3;
  WaveStat w;
  w.round = round;
  w.size = count;
  w.kind = roundKind;
  w.startFrame = rt.frameNumber;
  waves.push_back(w);
  // Rises by about two every three rounds: round 10 gives 6, and 15 is reached in round 24. It
  // only raises the game's value and does not lower a higher one.
  const I difficulty = std::min((2 * round - 2) / 3, 15);
  if (rt.mem.s16(A::kDifficultyValue) < difficulty)
    rt.mem.set16(A::kDifficultyValue, static_cast<std::uint16_t>(difficulty));
  roundBegins(rt);
}

// Chooses a creature type and reports through cut whether it is a borrowed one. A type forced from
// outside passes over the round's rules and counts as borrowed if the table has a row for it.
I SurvivalMode::pickType(const Runtime& rt, bool& cut) {
  static const I force = [] {
    const char* v = survivalEnv("TYPE");
    return v && std::atoi(v) >= 0 ? std::atoi(v) : -1;
  }();
  cut = false;
  if (force >= 0) {
    cut = cutRow(force) != nullptr;
    return force;
  }
  const std::vector<I>& types = arenaOf(arena).types;
  const U n = static_cast<U>(types.size());
  const U half = n / 2;
  // Borrowed creatures are left out while pcModels is on without mixedModels.
  const bool cutsAllowed = useCuts && !(rt.pcModels && rt.mixedModels == 0);
  const auto borrowed = [&] {
    cut = true;
    return survivalCuts()[next() % survivalCuts().size()].type;
  };
  // Runners come from the front half of the arena's list, brutes from the back half. The bound is
  // at least 2, so the list needs two types or more.
  if (roundKind == kRunners) return types[next() % std::max<U>(half, 2)];
  if (roundKind == kBrutes) {
    if (cutsAllowed && next() % 100 < 20) return borrowed();
    return types[n - half == 0 ? half : half + next() % (n - half)];
  }
  // The chance grows by two percent a round: 9 percent in round 2, 25 from round 10 on.
  if (round >= 2 && cutsAllowed && next() % 100 < static_cast<U>(std::min(2 * round, 20) + 5)) return borrowed();
  // The list opens up from the front: round 1 draws from the first two types, round 3 from the
  // first four, until all are in use.
  return types[next() % std::min(static_cast<U>(round + 1), n)];
}

void SurvivalMode::spawnOne(Runtime& rt) {
  if (!entries.empty()) {
    const bool tryEntry = points.empty() || static_cast<I>(next() % 100) < arenaOf(arena).entryChance;
    if (tryEntry) {
      // The 2 asks spawnEntry() to work out the life itself. If no entry can be used, a spawn
      // point serves instead; without points this attempt ends, and the next comes after a new
      // delay.
      if (spawnEntry(rt, 2) || points.empty()) return;
    }
  }
  // There is at least one point here: spawnStep() calls this only with points or entries at hand,
  // and the branch above returns when there are no points.
  const Point& at = points[next() % points.size()];
  bool cut = false;
  const I type = pickType(rt, cut);
  const SurvivalCut* row = cut ? cutRow(type) : nullptr;
  I life = row ? row->life : baseLife(type);
  if (life >= 2)
    life = clampLife(static_cast<I>(static_cast<float>(life) * (roundHealth(round) * bruteFactor(roundKind)) + 0.5f));
  // The place is scattered by up to 20 units each way, or 8 where the arena sets its own points.
  const I spread = arenaOf(arena).points.empty() ? 20 : 8;
  const U width = static_cast<U>(2 * spread + 1);
  const float dx = static_cast<float>(static_cast<I>(next() % width) - spread);
  const float dz = static_cast<float>(static_cast<I>(next() % width) - spread);
  const float position[3] = {at.x + dx, at.y, at.z + dz};
  // Drops bits 0 and 19 of the captured flags; both branches below set bit 0 again.
  U flags = at.flags & ~U{0x80001};
  bool runner = false;
  if (roundKind == kRunners) {
    flags |= 0x400001;
    runner = true;
  } else {
    flags |= 1;
    if (round >= 4) {
      // Running and the 0x400000 flag are drawn separately, so a creature may have either, both or
      // neither. In round 4 the chances are 6 and 8 percent; they stop at 60 and 70.
      runner = static_cast<I>(next() % 100) < std::min(6 * round - 18, 60);
      if (static_cast<I>(next() % 100) < std::min(8 * round - 24, 70)) flags |= 0x400000;
    }
  }
  const I setup = row ? row->setup : survivalSetupOne(type) ? 1 : 0;
  const U wait = round <= 2 ? next() % 3 : 0;
  const U task = rt.survival_spawn(0, flags, position, at.angles.data(), type, setup, life, wait, runner ? 2 : 0);
  // No task could be had. waveLeft is untouched, so the creature is still owed and another is
  // tried after the next delay.
  if (task == 0) return;
  mines.push_back({task, rt.mem.u32(task + 8), rt.frameNumber, type, cut, false});
  waveLeft -= 1;
  runners += runner ? 1 : 0;
  spawned += 1;
  if (!cut) return;
  cutSpawned += 1;
  if (!waves.empty()) waves.back().cut += 1;
  if (rt.logLine) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", task);
    rt.logLine(std::string("survival: cut creature type ")
                   .append(std::to_string(type))
                   .append(" at frame ")
                   .append(std::to_string(rt.frameNumber))
                   .append(" (task 0x")
                   .append(hex)
                   .append(")"));
  }
}

bool SurvivalMode::spawnEntry(Runtime& rt, int life) {
  const std::uint64_t now = rt.frameNumber;
  const auto ready = [&](const Entry& e) { return e.readyFrame <= now; };
  // Counts the entries that are ready, then walks to the k-th of them, so each ready one is
  // equally likely. k is below j and falls only at ready entries, so the walk stops before the
  // end.
  const U j = static_cast<U>(std::count_if(entries.begin(), entries.end(), ready));
  if (j == 0) return false;
  U k = next() % j;
  auto chosen = entries.begin();
  for (; chosen != entries.end(); ++chosen)
    if (ready(*chosen) && k-- == 0) break;
  Entry& e = *chosen;
  if (life >= 2)
    life = clampLife(
        static_cast<I>(roundHealth(round) * bruteFactor(roundKind) * static_cast<float>(baseLife(e.type)) + 0.5f));
  const U task = rt.survival_spawn_record(e.record, life);
  if (task == 0) return false;
  // The entry rests for 60 to 660 frames, depending on the word at +0x34 of its record, so that
  // creatures do not pour out of one place.
  e.readyFrame = now + std::min<U>(rt.mem.u32(e.record + 0x34), 600) + 60;
  mines.push_back({task, rt.mem.u32(task + 8), now, e.type, false, false});
  waveLeft -= 1;
  spawned += 1;
  entrySpawned += 1;
  return true;
}

// Builds a spawn record of its own for the dog and creates the dog from it. The stage's records
// are only read, so they can be copied again for later dogs.
void SurvivalMode::spawnDog(Runtime& rt) {
  static const I lifeForce = [] {
    const char* v = survivalEnv("DOG_LIFE");
    return v ? std::atoi(v) : 0;
  }();
  port::Mem& mem = rt.mem;
  const Point& at = points[next() % points.size()];
  const U source = kDogSrc[next() % 3];
  // A ring of 32 slots; the 33rd dog takes the first one again. The task keeps an address inside
  // its slot, so a slot must not be reused while its dog lives. At most 8 dogs are let in at once,
  // which leaves room.
  const U slot = SurvivalMode::kDogRecords + SurvivalMode::kDogRecordBytes * (static_cast<U>(dogsSpawned) & 31);
  if (mem.u32(source) == kDogKind) {
    for (U i = 0; i < 64; i += 4) mem.set32(slot + i, mem.u32(source + i));
  } else {
    // The source does not hold a dog's record at the moment, so the slot is cleared and given only
    // the kind and the word at +0x24.
    for (U i = 0; i < 64; i += 4) mem.set32(slot + i, 0);
    mem.set32(slot, kDogKind);
    mem.set32(slot + 0x24, 0x18000200);
  }
  const float x = at.x + static_cast<float>(static_cast<I>(next() % 41) - 20);
  const float z = at.z + static_cast<float>(static_cast<I>(next() % 41) - 20);
  const float y = at.y;
  const float camX = mem.f32(A::kCameraPosition), camZ = mem.f32(A::kCameraPosition + 8);
  mem.setf32(slot + 8, x);
  mem.setf32(slot + 0xC, y);
  mem.setf32(slot + 0x10, z);
  mem.set32(slot + 0x14, 0);
  mem.set32(slot + 0x18, headingToward(x, z, camX, camZ));
  mem.set32(slot + 0x1C, 0);
  // The dog runs to a point 40 units from the camera on its line to the dog.
  const float d = std::max(std::hypot(x - camX, z - camZ), 1.0f);
  mem.setf32(slot + 0x34, camX + (x - camX) / d * 40);
  mem.setf32(slot + 0x38, y);
  mem.setf32(slot + 0x3C, camZ + (z - camZ) / d * 40);
  // startWave() has already raised dogRounds: at 1 the life is 1, at 2 it is 41, and from 11 on it
  // is 400.
  const I life = lifeForce > 0 ? lifeForce : std::min(40 * dogRounds - 39, 400);
  const U task = rt.survival_spawn_record(slot, life);
  if (task == 0) return;
  mines.push_back({task, mem.u32(task + 8), rt.frameNumber, mem.u8(slot + 0x24), false, true});
  waveLeft -= 1;
  spawned += 1;
  dogsSpawned += 1;
}

// Lets in at most one creature a frame, when the delay has run out and fewer than the limit are
// alive. In a dogs' round it then ends dogs that have stalled.
void SurvivalMode::spawnStep(Runtime& rt) {
  const bool dogs = roundKind == kDogs;
  I limit = 0;
  if (dogs)
    limit = std::min({dogRounds + players + 2, cap, 8});
  else if (roundKind == kRunners)
    limit = std::min(round + 4, cap);
  else
    limit = std::min(round <= 3 ? round + 1 : round + 2, cap);
  if (waveLeft > 0) {
    // The delay goes on falling below 0 while the arena is full, so the next creature comes as
    // soon as there is room.
    const I before = spawnDelay--;
    if (before <= 1 && alive < limit) {
      if (dogs && !points.empty()) {
        spawnDog(rt);
        // Later dogs' rounds shorten the fixed part down to 20 frames; up to 59 random frames are
        // added.
        spawnDelay = std::max(50 - 5 * dogRounds, 20) + static_cast<I>(next() % 60);
      } else if (!dogs && (!points.empty() || !entries.empty())) {
        spawnOne(rt);
        spawnDelay = std::max(static_cast<I>(std::pow(0.93, round - 1) * 80), 12) + static_cast<I>(next() % 20);
      }
    }
  }
  if (!dogs) return;
  port::Mem& mem = rt.mem;
  for (const Mine& m : mines) {
    // Tests for exactly 3600 frames since spawning, so a dog is looked at on a single frame of its
    // life.
    if (!m.dog || mem.u32(m.task + 8) != m.id || rt.frameNumber - m.spawnFrame != kDogStallFrames) continue;
    if (mem.s16(m.task + 0x70) <= 0 || (mem.u32(m.task + 0x58) & 1) == 0) continue;
    // Only the life word is set to 0. The dog must still have life and bit 0 of its flags for
    // this.
    mem.set16(m.task + 0x70, 0);
    dogsStalled += 1;
    if (rt.logLine)
      rt.logLine(std::string("survival: a dog stalled 60 s (routine ")
                     .append(rt.routineName(mem.u32(m.task)))
                     .append(", state ")
                     .append(std::to_string(mem.s16(m.task + 0x5C)))
                     .append("): ended at frame ")
                     .append(std::to_string(rt.frameNumber)));
  }
}

// Creates a creature from loose values and returns its task, or 0 if none was made. The work area
// is cleared before any field is written, as clearing it later would wipe them.
Runtime::U Runtime::survival_spawn(U kind, U flags, const F pos[3], const I angles[3], I type, I setup, I life,
                                  U wait, U run) {
  const U task = task_create(mem.u32(kSpawnRoutines + 4 * kind), kCreatureBytes);
  if (task == 0) return 0;
  task_clear_work(task);
  mem.set8(task + 0x3C4, mem.u8(task + 0x3C4) & ~2u);
  mem.set32(task + 0x58, flags | 1);
  mem.set16(task + 0xCC, static_cast<std::uint16_t>(type));
  mem.set16(task + 0x64, static_cast<std::uint16_t>(setup));
  // The same life goes to +0x72 and +0x70; the second is the one spawnStep() reads and zeroes for
  // a stalled dog.
  mem.set16(task + 0x72, static_cast<std::uint16_t>(life));
  mem.set16(task + 0x70, static_cast<std::uint16_t>(life));
  for (U i = 0; i < 3; ++i) {
    mem.setf32(task + 0x20 + 4 * i, pos[i]);
    mem.set32(task + 0x2C + 4 * i, static_cast<U>(angles[i]));
  }
  mem.set32(task + 0x320, wait);
  mem.set32(task + 0x324, run);
  return task;
}

// Creates a creature from a spawn record: kind at +0, flags at +4, then position and angles as six
// words from +8. The words are copied as raw bits, so floats and angles need no separate handling.
Runtime::U Runtime::survival_spawn_record(U record, I life) {
  const U task = task_create(mem.u32(kSpawnRoutines + 4 * mem.u32(record)), kCreatureBytes);
  if (task == 0) return 0;
  task_clear_work(task);
  mem.set32(task + 0x58, mem.u32(record + 4) | 1);
  for (U i = 0; i < 6; ++i) mem.set32(task + 0x20 + 4 * i, mem.u32(record + 8 + 4 * i));
  // The task gets an address within the record, not a copy, so the record must stay in place and
  // unchanged for as long as the creature uses it.
  mem.set32(task + 0x35C, record + 0x24);
  mem.set16(task + 0x72, static_cast<std::uint16_t>(life));
  mem.set16(task + 0x70, static_cast<std::uint16_t>(life));
  return task;
}

}  // namespace vesk::game
