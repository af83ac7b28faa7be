/*
 * Resets and starts a survival game, turns the stage's own spawns into survival's spawn points,
 * keeps the creature counts and hashes the state. startGame resets through begin, patches the
 * tables and zeroes survival's memory areas before it starts the chapter. While state is 1,
 * captured stores the places and records of the stage's creatures and ends their tasks. countMine
 * then derives the kill count from the game's memory, and digest reads the same members in a fixed
 * order so that netplay peers can compare them.
 */
#include "game/modes/survival.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/modes/survival_arenas.h"
#include "game/modes/weapons.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "util/fnv1a.h"

namespace vesk::game {

namespace {

using U = SurvivalMode::U;
using I = SurvivalMode::I;
using port::A;

// The slots of the game's own body table that count as bodies in use.
constexpr U kCountedBodySlots = 14;

// Spawn kinds that make creatures: the only ones the lead-in captures.
bool creatureKind(U kind) {
  // The gaps are deliberate for the caller: kinds 33, 75 and 76, for example, return false, so
  // captured leaves their tasks running.
  return kind <= 32 || (kind >= 34 && kind <= 74) || (kind >= 77 && kind <= 103) || kind == 141 || kind == 142 ||
         kind == 149 || kind == 153 || kind == 175;
}

// Kinds of spawn that stand at a place: their places become spawn points.
bool standingKind(U kind) { return kind == 0 || kind == 1 || kind == 4 || kind == 9; }

// Reads VESK_SURVIVAL_DRAIN: "S[@R][+D]" items separated by commas.
std::vector<SurvivalMode::Drain> parseDrains(const char* text) {
  // "2@5+60,1@3" gives seat 1, round 5, delay 60 and seat 0, round 3, delay 300. Seats are stored
  // from 0. An item is kept only with a seat of 1 to 4 and a round above 0; null text gives an
  // empty list.
  std::vector<SurvivalMode::Drain> drains;
  for (const char* p = text; p && *p;) {
    char* end = nullptr;
    const long seat = std::strtol(p, &end, 10);
    p = end;
    long round = 0, delay = 300;
    if (*p == '@') {
      round = std::strtol(p + 1, &end, 10);
      p = end;
    }
    if (*p == '+') {
      delay = std::strtol(p + 1, &end, 10);
      p = end;
    }
    if (seat >= 1 && seat <= 4 && round > 0)
      drains.push_back({static_cast<I>(seat - 1), static_cast<I>(round), static_cast<I>(delay)});
    // strtol leaves the pointer in place when it finds no number, so unexpected text stops the
    // parse here and the items already read stay.
    if (*p != ',') break;
    ++p;
  }
  return drains;
}

// FNV-1a over the little-endian bytes of values.
struct Fnv {
  std::uint64_t h = kFnv1aBasis;
  void bytes(std::uint64_t v, int n) {
    std::uint8_t b[8];
    // Taking the bytes by shifts gives the same hash whatever the byte order of the host; n may be
    // 8 at most, the size of b.
    for (int i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    h = fnv1a(h, b, static_cast<std::size_t>(n));
  }
  void i32(I v) { bytes(static_cast<U>(v), 4); }
  void u32(U v) { bytes(v, 4); }
  void u64(std::uint64_t v) { bytes(v, 8); }
};

}  // namespace

void mapZeroed(port::Mem& mem, std::uint32_t base, std::uint32_t bytes) {
  // Only the first address is tested, so a range must be mapped as a whole or not at all. The
  // zeroing runs either way, which clears what an earlier game left. The size should be a multiple
  // of 4, as whole words are written.
  if (mem.host(base) == nullptr) mem.map(base, bytes);
  for (U at = base; at < base + bytes; at += 4) mem.set32(at, 0);
}

const char* survivalEnv(const char* name) {
  std::string key = "VESK_SURVIVAL_";
  key += name;
  return std::getenv(key.c_str());
}

void SurvivalMode::begin(int arenaIndex) {
  // The assignment below wipes every member, so each setting is saved here and put back after it.
  // A new setting needs both steps, or it falls back to its default at each start.
  const U keptSeed = seed;
  const I keptSmg = smgWave, keptCap = cap, keptWeapons = weaponsWave;
  const bool keptCuts = useCuts, keptBuyer = testBuyer, keptCycle = cycle;
  *this = SurvivalMode{};
  arena = arenaIndex;
  seed = keptSeed;
  smgWave = keptSmg;
  useCuts = keptCuts;
  cap = keptCap;
  testBuyer = keptBuyer;
  weaponsWave = keptWeapons;
  cycle = keptCycle;
  testIdle = survivalEnv("TEST_IDLE") != nullptr ? 1 : 0;
  drains = parseDrains(survivalEnv("DRAIN"));
  rng = seed;
  // The dogs draw from a generator of their own, mixed from the seed, so their draws do not shift
  // the sequence of next().
  dogRng = (seed ^ 0x444F4753u) * 1103515245u + 12345u;
  // One bit of the generator picks round 7 or 8. DOG_WAVE replaces it only with a number above 0.
  nextDogRound = 7 + static_cast<I>((dogRng >> 16) & 1);
  if (const char* wave = survivalEnv("DOG_WAVE"); wave && std::atoi(wave) > 0) nextDogRound = std::atoi(wave);
  state = arena >= 0 ? 1 : 0;
}

SurvivalMode::U SurvivalMode::next() {
  rng = rng * 1103515245u + 12345u;
  // The low bits of such a generator repeat after short periods, so the lowest eight are dropped;
  // results run from 0 to 16777215.
  return rng >> 8;
}

// There is one message at a time: a new one replaces the old at once, whatever frames it had left.
void SurvivalMode::say(const std::string& text, int frames, Tone tone) {
  message = text;
  messageFrames = frames;
  messageTone = tone;
}

void SurvivalMode::startGame(Runtime& rt, int playerCount) {
  // arena is passed by value, so it survives the reset inside begin. A negative arena leaves state
  // at 0 and nothing below runs.
  begin(arena);
  if (state == 0) return;
  const SurvivalArena& a = survivalArenas()[static_cast<std::size_t>(arena)];
  I chapter = a.chapter, event = a.event;
  if (const char* start = survivalEnv("START")) {
    int number = 0, at = 0;
    // "2:3" starts chapter index 1 at event 3. Text that does not fit the pattern or the ranges
    // leaves the arena's own place.
    if (std::sscanf(start, "%d:%d", &number, &at) == 2 && number >= 1 && number <= 4 && at >= 0) {
      chapter = number - 1;
      event = at;
    }
  }
  rt.survivalRunning = 1;  // no continues
  rt.seatPromptOff = 0;
  rt.livesOutSeats = 0;
  players = playerCount >= 2 ? playerCount : 1;
  rt.weapons.begin(rt, Weapons::Mode::Survival);
  rt.noScoring = 1;  // survival scores the hits itself
  survivalCutTables(rt);
  mapZeroed(rt.mem, kExtraSlots, kExtraSlotsBytes);
  rt.extraBodySlotTable = kExtraSlots;
  // A cap of 24 gives 18 extra slots and a cap of 7 gives one; below that the extra table is not
  // used.
  rt.extraBodySlots = cap >= 7 ? cap - 6 : 0;
  mapZeroed(rt.mem, kDogRecords, kDogRecordsBytes);
  rt.entryZeroRequest = event != 0 ? 1 : 0;
  rt.chapter_start(chapter, event, playerCount, 4);
  // This follows chapter_start because the model maps depend on the chapter number in the game's
  // memory: outside the first chapter they also take in the dogs.
  rt.survival_areas();
  if (rt.logLine)
    rt.logLine(std::string("survival: ")
                   .append(a.title)
                   .append(" (chapter ")
                   .append(std::to_string(chapter + 1))
                   .append(" event ")
                   .append(std::to_string(event))
                   .append("), seed ")
                   .append(std::to_string(seed)));
}

void SurvivalMode::captured(Runtime& rt, U task, U record) {
  // Once the arena has started, state is no longer 1, so later spawns pass through untouched.
  if (task == 0 || state != 1) return;
  port::Mem& mem = rt.mem;
  const U kind = mem.u32(record);
  // The trace comes before the kind test, so it also shows spawns that are not captured.
  if (survivalEnv("LOGCAP") && rt.logLine) {
    char line[300];
    std::snprintf(line, sizeof line,
                  "survcap: f%llu ev %d kind %u type %d rec %X pos %.0f %.0f %.0f ang %d | %08X %08X %08X %08X %08X "
                  "%08X %08X %08X",
                  static_cast<unsigned long long>(rt.frameNumber), mem.s8(A::kArea), kind, mem.s16(task + 204), record,
                  static_cast<double>(mem.f32(task + 32)), static_cast<double>(mem.f32(task + 36)),
                  static_cast<double>(mem.f32(task + 40)), mem.s32(task + 48), mem.u32(record + 4),
                  mem.u32(record + 8), mem.u32(record + 12), mem.u32(record + 16), mem.u32(record + 20),
                  mem.u32(record + 24), mem.u32(record + 28), mem.u32(record + 32));
    rt.logLine(line);
    std::snprintf(line, sizeof line, "survcap2: cam %.1f %.1f %.1f | +24: %08X %08X %08X %08X %08X %08X %08X %08X",
                  static_cast<double>(mem.f32(A::kCameraPosition)), static_cast<double>(mem.f32(A::kCameraPosition + 4)),
                  static_cast<double>(mem.f32(A::kCameraPosition + 8)), mem.u32(record + 36), mem.u32(record + 40),
                  mem.u32(record + 44), mem.u32(record + 48), mem.u32(record + 52), mem.u32(record + 56),
                  mem.u32(record + 60), mem.u32(record + 64));
    rt.logLine(line);
  }
  if (!creatureKind(kind)) return;
  if (arena >= 0) {
    const SurvivalArena& a = survivalArenas()[static_cast<std::size_t>(arena)];
    // A markKind or entryKind of -1 matches nothing here, since creatureKind has let only small
    // kinds through.
    if (static_cast<I>(kind) == a.markKind) capturedNow = true;
    // The body type is the byte at offset 36 of the record; a ready frame of 0 lets the entry
    // serve at once.
    if (static_cast<I>(kind) == a.entryKind) capturedEntries.push_back({record, mem.u8(record + 36), 0});
  }
  if (standingKind(kind)) {
    Point p;
    p.x = mem.f32(task + 32);
    p.y = mem.f32(task + 36);
    p.z = mem.f32(task + 40);
    p.angles = {mem.s32(task + 44), mem.s32(task + 48), mem.s32(task + 52)};
    p.flags = mem.u32(task + 88);
    p.kind = static_cast<I>(kind);
    p.type = mem.s16(task + 204);
    waitPoints.push_back(p);
    capturedPoints.push_back(p);
  }
  // The stage's creature ends on its next run without acting.
  mem.set32(task, A::kTaskUnlink);
}

void SurvivalMode::countMine(Runtime& rt) {
  port::Mem& mem = rt.mem;
  alive = std::max<I>(mem.s16(A::kEnemyCount), 0);
  peakAlive = std::max(peakAlive, alive);
  I used = 0;
  for (U i = 0; i < kCountedBodySlots; ++i) used += mem.u32(A::kBodySlots + 4 * i) != 0 ? 1 : 0;
  for (I i = 0; i < rt.extraBodySlots; ++i) used += mem.u32(rt.extraBodySlotTable + 4 * static_cast<U>(i)) != 0 ? 1 : 0;
  // bodies is the highest count seen so far, over the game's 14 slots and the extra ones together.
  bodies = std::max(bodies, used);
  if (!waves.empty() && state == 3) waves.back().peak = std::max(waves.back().peak, alive);
  // Gone creatures are removed only every 120 frames, so between two sweeps readers of mines must
  // compare the serial themselves.
  if (rt.frameNumber % 120 == 0)
    std::erase_if(mines, [&](const Mine& m) { return m.id == 0 || m.id != mem.u32(m.task + 8); });
  // Kills are derived, not counted: 10 spawned, 3 alive and 1 retired make 6. The clamp holds the
  // result at 0 when the game counts more creatures than survival has spawned.
  killed = std::max(spawned - alive - retired, 0);
}

std::uint64_t SurvivalMode::digest() const {
  Fnv f;
  // Order is part of the hash: moving or adding a value changes the digest, so all peers must run
  // the same list.
  for (const I v : {arena, state, round, roundKind, waveLeft, waveSize, spawnDelay, breakFrames, leadInFrames,
                    leadInWaits, killed, spawned, cutSpawned, runners, alive, finalScore, cap, players})
    f.i32(v);
  // Each flag has its own bit: weaponsHeld and useCuts alone give 1 + 8 = 9.
  f.u32(U{weaponsHeld} | U{arenaStarted} << 1 | U{endSeen} << 2 | U{useCuts} << 3 | U{testBuyer} << 4);
  f.u32(rng);
  f.u64(endFrame);
  for (std::size_t s = 0; s < perSeat.size(); ++s) {
    const Seat& seat = perSeat[s];
    for (const I v : {seat.points, seat.score, seat.hits, seat.kills, seat.headKills, seat.spent}) f.i32(v);
    for (const I b : seat.buys) f.i32(b);
    f.i32(static_cast<I>(seat.roundWeapons));
    f.u32(U{seat.livesSet} | U{seat.out} << 1 | U{seat.back} << 2);
    for (const I v : {seat.pointsAtOut, seat.outRound, seat.savedRounds, static_cast<I>(seat.weaponsAtOut)}) f.i32(v);
    f.i32(leadInLives[s]);
    f.i32(lastLives[s]);
  }
  for (const I v : {outCount, backCount, retired, watch.sentAway}) f.i32(v);
  // Of the points only their number is hashed, while the mines and entries below go in with their
  // contents.
  f.u32(static_cast<U>(points.size()));
  f.u32(static_cast<U>(mines.size()));
  for (const Mine& m : mines) {
    f.u32(m.task);
    f.u32(m.id);
    f.u64(m.spawnFrame);
    f.i32(m.type);
    f.u32(m.cut ? 1 : 0);
  }
  f.u32(static_cast<U>(entries.size()));
  f.i32(entrySpawned);
  for (const Entry& e : entries) {
    f.u32(e.record);
    f.i32(e.type);
    f.u64(e.readyFrame);
  }
  for (const I v : {nextDogRound, dogRounds, dogsSpawned, dogsKilled, dogsStalled, maxAmmoGiven}) f.i32(v);
  f.u64(dogRng);
  for (const Mine& m : mines) f.u64(m.dog ? 1 : 0);
  return f.h;
}

// A nonzero state counts as starting, which adds the dogs and the arena's looks; with state 0 only
// the borrowed types are entered, if useCuts allows them.
void Runtime::survival_areas() { survivalModelMaps(*this, survival.useCuts, survival.state != 0, survival.arena); }

}  // namespace vesk::game
