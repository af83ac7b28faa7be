// Survival's flow: the lead-in that brings the arena's stage and camera into
// being while the stage's own script runs, the arena's start, then the
// breaks and rounds in place of the script, the seats that go out and come
// back, and the game's end.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/modes/survival.h"
#include "game/modes/survival_arenas.h"
#include "game/modes/weapons.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using U = SurvivalMode::U;
using I = SurvivalMode::I;
using port::A;

// The event operations whose routines the lead-in looks for.
constexpr U kWaitEnemyNumber = 0x66D00, kWaitEnemiesAlive = 0x66F50, kWaitItem = 0x66DF0;
// The height taken from the camera's eye for the camera position, and the
// camera word after the heading.
constexpr U kCameraEyeDrop = 0x51EB88;
constexpr U kCameraAfterHeading = 0x51F264;

// The first word of a player record is compared with these. roundBegins() and roundCleared() serve
// seats in kPlaying, tick() looks for kOutOfLives, and comeBack() restarts a seat that it finds in
// kWaitingToJoin.
constexpr I kPlaying = 5, kOutOfLives = 4, kWaitingToJoin = 9;
// Upper bound of the lead-in: once this many frames are counted the arena starts, whatever
// operation the script has reached.
constexpr I kLeadInMostFrames = 30000;
// Frames spent at one script operation. From the first figure the awaited flag is set for the
// script, from the second an enemy wait is stepped over.
constexpr I kStallLine = 120, kStallPass = 300;
// Least distance on the ground between the eye and a spawn point, except for a point that lies
// right at the eye.
constexpr float kPushOut = 110;
constexpr U kPickupTaken = 0xA01351, kSeatBack = 0xA01354;
// Break lengths in frames, before the first round and between later ones.
constexpr I kFirstBreak = 90, kBreak = 480;

// Player record: state +0, lives +0x0C, start lives +0x10, magazine +0x3D,
// +0x80, +0xA0, the seat's player task +0xA4.
constexpr U kLives = 0x0C, kStartLives = 0x10, kMagazine = 0x3D, kReturnWay = 0x80, kOutWord = 0xA0, kTask = 0xA4;

// Bounds the loops that read player records. perSeat has four entries in either case, so loops
// that touch only perSeat may run to 4.
int seatCount(const Runtime& rt) { return rt.coop4 != 0 ? 4 : 2; }

// The states that count as still in the game when tick() asks whether somebody else can carry on.
// Out of lives (4) and waiting to join (9) are not among them.
bool playingState(I state) { return state == 1 || state == 2 || state == 3 || state == 5 || state == 10; }

// The index is used as it stands, so arena must already name a row of the table.
const SurvivalArena& arenaOf(I arena) { return survivalArenas()[static_cast<std::size_t>(arena)]; }

// Six zeros mean that the arena sets no camera of its own; one value other than zero is enough to
// make the whole set count.
bool hasCamera(const SurvivalArena& a) {
  return std::any_of(a.camera.begin(), a.camera.end(), [](float v) { return v != 0; });
}

// How many counted lead-in waits pass before the arena starts, from
// VESK_SURVIVAL_WAIT; -1 the arena's own.
I waitForce() {
  // Read on the first call and kept from then on. Text that is not a number gives 0, which ends
  // the lead-in at the first counted wait.
  static const I force = [] {
    const char* v = survivalEnv("WAIT");
    return v ? std::max(std::atoi(v), 0) : -1;
  }();
  return force;
}

// Only the presence of the switch matters, not its value. With it the arena's own camera, fixed
// points and marks are ignored, and the arena is built from what the lead-in captured.
bool startSwitch() { return survivalEnv("START") != nullptr; }

void logTo(const Runtime& rt, const std::string& line) {
  if (rt.logLine) rt.logLine(line);
}

// Changes the ASCII letters a to z only. The bytes of accented letters in UTF-8 text pass through
// unchanged, so a translated title may keep some small letters.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Null for a normal round, which tells roundBegins() to add nothing to its message. The words are
// keys for lang::tr(), so they must stay as the language tables know them.
const char* kindWord(I kind) {
  switch (kind) {
    case 1: return "RUNNERS";
    case 2: return "BRUTES";
    case 3: return "DOGS";
    default: return nullptr;
  }
}

// "survival: <n>P <what> in round <r> at frame <f>", the start of a seat's line.
std::string seatLine(const Runtime& rt, int seat, const char* what, I round) {
  return std::string("survival: ")
      .append(std::to_string(seat + 1))
      .append("P ")
      .append(what)
      .append(" in round ")
      .append(std::to_string(round))
      .append(" at frame ")
      .append(std::to_string(rt.frameNumber));
}

void playRoundSound(Runtime& rt, const char* name) {
  if (rt.audio) rt.audio->playExtra(survivalSoundDir(), name, -1, 1.0f, 1.0f, 1.0f, 0.0f);
}

}  // namespace

SurvivalMode::U SurvivalMode::ownedWeapons(const Runtime& rt, int seat) {
  // The mask keeps the index within the four weapon seats.
  const Weapons::Seat& w = rt.weapons.seats[static_cast<std::size_t>(seat & 3)];
  U bits = 0;
  // Weapon v becomes bit v: a seat that owns weapons 0 and 2 gives 5. Two such values can then be
  // compared with plain bit operations.
  for (std::size_t v = 0; v < w.owned.size(); ++v) bits |= w.owned[v] ? 1u << v : 0;
  return bits;
}

// Returns false when idle and during the lead-in, and true from the very frame in which
// arenaStart() runs. States 2, 3 and 4 all go to playFrame(), where only 2 and 3 have steps of
// their own.
bool SurvivalMode::eventFrame(Runtime& rt) {
  switch (state) {
    case 0: return false;
    case 1: return leadInStep(rt);
    default: playFrame(rt); return true;
  }
}

// Watches the script from outside, one call a frame. It counts the enemy waits that the script
// reaches, helps the script past waits that hang, and calls arenaStart() when enough waits have
// gone by or the time is up.
bool SurvivalMode::leadInStep(Runtime& rt) {
  port::Mem& mem = rt.mem;
  const SurvivalArena& a = arenaOf(arena);
  // f is the count before this frame, so 0 marks the first call, in which the lives are noted.
  const I f = leadInFrames++;
  // No player loses a life while the game leads in.
  for (int seat = 0; seat < seatCount(rt); ++seat) {
    const U r = rt.seat_record(seat);
    I& held = leadInLives[static_cast<std::size_t>(seat)];
    if (f == 0) {
      // The first frame's lives are the floor for the whole lead-in. With 3 noted, a fall to 2 is
      // put back to 3 at the next call, while a gain is left alone and does not raise the floor.
      held = mem.s32(r + kLives);
    } else if (mem.s32(r + kLives) < held) {
      mem.set32(r + kLives, static_cast<U>(held));
      mem.set32(r + kStartLives, static_cast<U>(held));
    }
  }
  // The script pointer addresses an operation number, followed by its operand at +4. The number
  // indexes a table of 4-byte routine addresses, so the tests below compare routines rather than
  // operation numbers.
  const U at = mem.u32(A::kScriptOp);
  const U routine = mem.u32(A::kEventOperations + 4 * mem.u32(at));
  const bool enemyWait = routine == kWaitEnemyNumber || routine == kWaitEnemiesAlive;
  // Logs only when the script has moved. This has to stand before the stall check below, which
  // overwrites stallAt.
  if (at != stallAt && rt.logLine && survivalEnv("LOGCAP")) {
    char line[200];
    std::snprintf(line, sizeof line, "survpc: f%llu pc %X %s %08X cam %.1f %.1f %.1f",
                  static_cast<unsigned long long>(rt.frameNumber), at, rt.routineName(routine).c_str(),
                  mem.u32(at + 4), static_cast<double>(mem.f32(A::kCameraPosition)),
                  static_cast<double>(mem.f32(A::kCameraPosition + 4)),
                  static_cast<double>(mem.f32(A::kCameraPosition + 8)));
    rt.logLine(line);
  }
  // In an arena with a mark kind, a wait counts only when capturedNow is set. The START switch or
  // a forced number of waits goes back to counting the waits that have spawn points.
  const bool markMode = a.markKind >= 0 && !startSwitch() && waitForce() < 0;
  // Entries gathered before the mark belong to an earlier part of the stage, so they are dropped
  // at an enemy wait that comes without it.
  if (markMode && enemyWait && !capturedNow) capturedEntries.clear();
  bool done = false;
  if (enemyWait && (markMode ? capturedNow : !waitPoints.empty())) {
    if (rt.logLine) {
      char line[160];
      std::snprintf(line, sizeof line, "survival: lead-in wait %d at frame %llu: event %d, %zu points, camera %.0f %.0f %.0f",
                    leadInWaits + 1, static_cast<unsigned long long>(rt.frameNumber), mem.s8(A::kArea),
                    waitPoints.size(), static_cast<double>(mem.f32(A::kCameraPosition)),
                    static_cast<double>(mem.f32(A::kCameraPosition + 4)),
                    static_cast<double>(mem.f32(A::kCameraPosition + 8)));
      rt.logLine(line);
    }
    // With a limit of 2, the first two counted waits are passed and their points thrown away, and
    // the third ends the lead-in. Its points stay in waitPoints for arenaStart().
    const I limit = waitForce() >= 0 ? waitForce() : a.waits;
    if (leadInWaits < limit) {
      leadInWaits += 1;
      // Emptying the captures also stops the same wait from being counted again on the next frame,
      // as the script may stand here for many frames.
      waitPoints.clear();
      capturedEntries.clear();
      capturedNow = false;
    } else {
      done = true;
    }
  }
  // A script that waits at one operation for an event that never comes is
  // helped on, then passed.
  if (at == stallAt) {
    stallFrames += 1;
    // Equality rather than "at least", so that a stall is logged once and not on each frame it
    // lasts.
    if (stallFrames == kStallLine && rt.logLine) {
      char line[160];
      std::snprintf(line, sizeof line, "survival: lead-in stalled at 0x%X (%s) frame %llu: alive %d count %d route %d",
                    at, rt.routineName(routine).c_str(), static_cast<unsigned long long>(rt.frameNumber),
                    mem.s16(A::kLiveEnemies), mem.s16(A::kEnemyCount), mem.u8(A::kEnemyLeft));
      rt.logLine(line);
    }
  } else {
    stallFrames = 0;
    stallAt = at;
  }
  if (stallFrames >= kStallLine && !done) {
    if (enemyWait) {
      mem.set8(A::kEnemyLeft, 1);
      if (stallFrames >= kStallPass) {
        // An enemy wait takes 8 bytes, its number and one operand, so this points the script at
        // the next operation. The wait word is cleared with it, so that the next operation does
        // not begin with a wait left over.
        mem.set32(A::kScriptOp, at + 8);
        mem.set32(A::kScriptWait, 0);
      }
    } else if (routine == kWaitItem && mem.u32(at + 4) < 256) {
      // The operand is the index of the item's flag; the bound of 256 in the test limits where
      // this can write. An item wait is helped in this way only and is not stepped over.
      mem.set8(A::kItemFlags + mem.u32(at + 4), 1);
    }
  }
  // Reaching the frame limit starts the arena even with done still false, possibly with no points
  // captured.
  if (!done && leadInFrames < kLeadInMostFrames) return false;
  arenaStart(rt);
  return true;
}

// Turns what the lead-in left behind into an arena. The eye is settled first, because choosing,
// turning and pushing out the points all measure from it; then come the entries, the camera, the
// scene state and the first break.
void SurvivalMode::arenaStart(Runtime& rt) {
  port::Mem& mem = rt.mem;
  const SurvivalArena& a = arenaOf(arena);
  const bool start = startSwitch();
  points = waitPoints;
  const bool ownCamera = hasCamera(a) && !start;
  // Camera values 0 to 2 are the eye and 3 to 5 the point it looks at. Without a camera of its own
  // the arena is measured from wherever the script has left the camera.
  const float eyeX = ownCamera ? a.camera[0] : mem.f32(A::kCameraPosition);
  const float eyeZ = ownCamera ? a.camera[2] : mem.f32(A::kCameraPosition + 8);
  const bool fixed = !a.points.empty() && !start && waitForce() < 0;
  if (fixed) {
    // A fixed spot holds only a position. Flags and type are borrowed from the first captured
    // point, or are 0 if nothing was captured.
    const U flags = waitPoints.empty() ? 0 : waitPoints.front().flags;
    const I type = waitPoints.empty() ? 0 : waitPoints.front().type;
    points.clear();
    for (const SurvivalArena::Spot& spot : a.points) {
      Point p;
      p.x = spot.x;
      p.y = spot.y;
      p.z = spot.z;
      // Heading from the spot to the eye, in 65536 units to a turn and with the sign reversed. An
      // eye straight along +x gives a quarter turn, -16384, which the 16-bit cast below wraps to
      // 49152.
      const double turn = static_cast<double>(std::atan2(eyeX - spot.x, eyeZ - spot.z)) / 6.2831853 * -65536;
      p.angles = {0, static_cast<std::uint16_t>(std::lround(turn)), 0};
      p.flags = flags;
      p.type = type;
      points.push_back(p);
    }
  } else {
    for (const Point& c : capturedPoints) {
      // A captured point within 10 units of a kept one in both x and z counts as the same place.
      // Height is not compared.
      const bool near = std::any_of(points.begin(), points.end(), [&](const Point& p) {
        return std::fabs(p.x - c.x) < 10 && std::fabs(p.z - c.z) < 10;
      });
      if (near) continue;
      const float dx = c.x - eyeX, dz = c.z - eyeZ;
      // 202500 is 450 squared, which spares a square root. Points captured earlier are added only
      // while there are fewer than 16; those of the last wait are in already and are not cut down.
      if (dx * dx + dz * dz < 202500 && points.size() <= 15) points.push_back(c);
    }
  }
  // Points too near the eye are pushed out along their bearing.
  for (Point& p : points) {
    const float dx = p.x - eyeX, dz = p.z - eyeZ;
    const float d = std::sqrt(dx * dx + dz * dz);
    // A point right at the eye has no bearing, so it stays where it is and the division by d is
    // avoided. One 55 units away along x moves to 110 units along x.
    if (d > 0.01f && d < kPushOut) {
      p.x = eyeX + dx / d * kPushOut;
      p.z = eyeZ + dz / d * kPushOut;
    }
  }
  // A few points get two copies each, turned about the eye to both sides.
  if (!fixed && !points.empty() && points.size() <= 3) {
    // Cosine and sine of 0.52 radian, about 30 degrees; kTurn is the same angle in 65536 units to
    // a turn. The three must change together, or the copies no longer keep their facing relative
    // to the eye.
    constexpr float kCos = 0.8678192f, kSin = 0.4968801f;
    constexpr I kTurn = 5423;
    // The size is taken before the loop because the loop appends. Only the original points are
    // copied, so 3 points become 9.
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
      for (const float side : {1.0f, -1.0f}) {
        // Copied by value: push_back may move the vector's storage, and a reference into it would
        // then be dead.
        Point copy = points[i];
        const float dx = copy.x - eyeX, dz = copy.z - eyeZ;
        copy.x = eyeX + dx * kCos - dz * kSin * side;
        copy.z = eyeZ + dx * kSin * side + dz * kCos;
        copy.angles[1] += side > 0 ? kTurn : -kTurn;
        points.push_back(copy);
      }
    }
  }
  if (points.size() <= 1)
    logTo(rt, std::string("survival: few spawn points in the arena (").append(std::to_string(points.size())).append(")"));
  // Entries are told apart by the address of their record, and the first capture of each is kept.
  // A record listed twice would be drawn twice as often and have two separate ready times.
  entries.clear();
  for (const Entry& e : capturedEntries)
    if (std::none_of(entries.begin(), entries.end(), [&](const Entry& k) { return k.record == e.record; }))
      entries.push_back(e);
  if (ownCamera) {
    for (U i = 0; i < 3; ++i) {
      mem.setf32(A::kCameraEye + 4 * i, a.camera[i]);
      mem.setf32(A::kCameraAim + 4 * i, a.camera[3 + i]);
    }
    rt.camera_look_at(A::kCameraEye, A::kCameraAim, 0);
    // Twelve words from the eye onward are copied as raw bits, so floats and integers alike arrive
    // unchanged.
    for (U i = 0; i < 12; ++i) mem.set32(A::kCameraPathPose + 4 * i, mem.u32(A::kCameraEye + 4 * i));
    mem.setf32(A::kCameraPosition, mem.f32(A::kCameraEye));
    // The camera position shares x and z with the eye but lies lower by the amount held at
    // kCameraEyeDrop.
    mem.setf32(A::kCameraPosition + 4, a.camera[1] - mem.f32(kCameraEyeDrop));
    mem.setf32(A::kCameraPosition + 8, mem.f32(A::kCameraEye + 8));
    mem.set32(A::kCameraHeading, mem.u32(A::kCameraYaw));
    mem.set32(kCameraAfterHeading, 0);
  }
  if (rt.logLine) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "survival: arena camera: mode %u sub-state %u job %s, eye %.1f %.1f %.1f look %.1f %.1f %.1f, %zu "
                  "entry records",
                  mem.u32(A::kCameraNextDriveMode), mem.u32(A::kCameraBehaviour),
                  rt.routineName(mem.u32(A::kCameraJob)).c_str(), static_cast<double>(mem.f32(A::kCameraEye)),
                  static_cast<double>(mem.f32(A::kCameraEye + 4)), static_cast<double>(mem.f32(A::kCameraEye + 8)),
                  static_cast<double>(mem.f32(A::kCameraAim)), static_cast<double>(mem.f32(A::kCameraAim + 4)),
                  static_cast<double>(mem.f32(A::kCameraAim + 8)), entries.size());
    rt.logLine(line);
  }
  // A lead-in that ended inside a cut scene: the arena starts in play.
  if (mem.u32(A::kShotsLive) == 0 || rt.letterbox != 0) {
    // Logged before the three values are overwritten, so the line shows the state that was found.
    logTo(rt, std::string("survival: the lead-in ended in a cut-scene (scene state ")
                  .append(std::to_string(mem.u8(A::kLetterboxTarget)))
                  .append(", bars ")
                  .append(std::to_string(rt.letterbox))
                  .append(", shots ")
                  .append(std::to_string(mem.u32(A::kShotsLive)))
                  .append("): the arena starts in play"));
    mem.set8(A::kLetterboxTarget, 6);
    mem.set32(A::kShotsLive, 1);
    rt.letterbox = 0;
  }
  // From here on tick() may take seats out of the game.
  arenaStarted = true;
  // startWave() adds one before it uses the round, so one less is stored: "5" stores 4 and the
  // first round is 5. Zero, negative numbers and plain text all begin at round 1.
  if (const char* wave = survivalEnv("START_WAVE")) round = std::max(std::atoi(wave), 1) - 1;
  state = 2;
  breakFrames = kFirstBreak;
  say(upper(lang::tr(a.title)), 120, Tone::Title);
  logTo(rt, std::string("survival: the arena at frame ")
                .append(std::to_string(rt.frameNumber))
                .append(" (lead-in ")
                .append(std::to_string(leadInFrames))
                .append(" frames, ")
                .append(std::to_string(points.size()))
                .append(" spawn points, wait ")
                .append(std::to_string(leadInWaits + 1))
                .append(")"));
  // The stage's music, held back with every sound of the lead-in.
  if (rt.survivalMusic != 0) rt.sound_cue(rt.survivalMusic);
}

// One frame of a break or round. The creatures are counted first, and the checks, the seats and
// the message are handled before the state is looked at, so a break and a round share those steps.
void SurvivalMode::playFrame(Runtime& rt) {
  port::Mem& mem = rt.mem;
  countMine(rt);
  if (hasCamera(arenaOf(arena)) && !startSwitch()) {
    // Written again on each frame to hold the arena's own camera. Behaviour 7 is let run; any
    // other is put back to 3.
    mem.set8(A::kCameraFinish, 3);
    if (mem.u32(A::kCameraBehaviour) != 7) mem.set32(A::kCameraBehaviour, 3);
  }
  dumpStep(rt);
  // Creatures that never come to attack are sent away so the round can end.
  static const bool keepIdle = survivalEnv("KEEP_IDLE") != nullptr;
  if (state == 3 && !keepIdle) {
    for (const Mine& m : mines) {
      // A task's memory can pass to another task after the creature has gone. The id kept at
      // spawning is compared with the word at +8, so that a stranger in the same place is not sent
      // away.
      if (m.id == 0 || mem.u32(m.task + 8) != m.id) continue;
      const std::string reason = watch.check(rt, m.task, m.id);
      if (reason.empty()) continue;
      EngageWatch::retire(rt, m.task);
      // Nothing here adds to waveLeft, so a creature sent away is not replaced and the round gets
      // shorter by one.
      watch.forget(m.task);
      watch.sentAway += 1;
      retired += 1;
      logTo(rt, std::string("survival: a type ")
                    .append(std::to_string(m.type))
                    .append(" creature will never attack (")
                    .append(reason)
                    .append("): sent away at frame ")
                    .append(std::to_string(rt.frameNumber)));
    }
  }
  if (testIdle != 0) testIdleFrame(rt);
  aliveTrace(rt);
  if (state == 3) drainStep(rt);
  seats(rt);
  // The text is cleared once, on the frame the counter reaches 0. A counter already at 0 is left
  // alone.
  if (messageFrames > 0 && --messageFrames == 0) message.clear();
  if (state == 2) {
    testBuyerStep(rt);
    // Tests the value from before the decrement, so a break of 90 starts the round on its 90th
    // frame. A count already at 0 or below starts it at once.
    const I before = breakFrames--;
    if (before <= 1) startWave(rt);
  } else if (state == 3) {
    // The count of creatures alive was read before this frame's spawn: a
    // round whose last creature has just come is not clear until the next
    // frame's count has seen it.
    cycleCheck(rt);
    const I before = spawned;
    spawnStep(rt);
    if (waveLeft == 0 && alive == 0 && spawned == before) roundCleared(rt);
  }
}

// Called at the end of startWave(), when the round's number, kind and size are set. It checks and
// hands out weapons, announces the round and brings back the seats that went out.
void SurvivalMode::roundBegins(Runtime& rt) {
  std::string text = lang::fmt("ROUND {n}", {{"n", std::to_string(round)}});
  if (const char* kind = kindWord(roundKind)) text.append("  ").append(lang::tr(kind));
  if (round >= 2) {
    for (int seat = 0; seat < 4; ++seat) {
      // Finds weapons owned when the last round was cleared and missing now. Owned 6 before and 2
      // now leaves bit 4, so kept turns false; gaining a weapon leaves 0 and passes.
      if ((perSeat[static_cast<std::size_t>(seat)].roundWeapons & ~ownedWeapons(rt, seat)) == 0) continue;
      kept = false;
      logTo(rt, std::string("survival: ").append(std::to_string(seat + 1)).append("P lost a weapon between the rounds"));
    }
  }
  Weapons& weapons = rt.weapons;
  for (int seat = 0; seat < seatCount(rt); ++seat) {
    if (rt.mem.s32(rt.seat_record(seat)) != kPlaying) continue;
    // Tested in every round from smgWave on, so a playing seat without weapon 1 gets it at the
    // next round start. weaponsWave below matches one round only.
    if (smgWave > 0 && round >= smgWave && !weapons.seats[static_cast<std::size_t>(seat)].owned[1]) {
      weapons.give(rt, seat, 1);
      weapons.select(rt, seat, 1);
      text.append("  SMG");
    }
    if (weaponsWave > 0 && round == weaponsWave)
      for (int w = 1; w <= 5; ++w) weapons.give(rt, seat, w);
  }
  say(text, 120, Tone::Alert);
  for (int seat = 0; seat < seatCount(rt); ++seat)
    if (perSeat[static_cast<std::size_t>(seat)].out) comeBack(rt, seat);
  playRoundSound(rt, "wave_start");
  if (!rt.logLine) return;
  static constexpr const char* kKinds[] = {"", ", runners", ", brutes", ", dogs"};
  std::string line = std::string("survival: round ")
                         .append(std::to_string(round))
                         .append(" (")
                         .append(std::to_string(waveSize))
                         .append(" creatures")
                         .append(kKinds[std::clamp(roundKind, 0, 3)])
                         .append(") at frame ")
                         .append(std::to_string(rt.frameNumber));
  if (roundKind == 3) line.append(", the next dogs' round ").append(std::to_string(nextDogRound));
  rt.logLine(line);
}

// Closes the round once nothing is left to come and nothing is alive: it pays for a dogs' round,
// notes the weapons and statistics, and opens the next break.
void SurvivalMode::roundCleared(Runtime& rt) {
  std::string text = lang::fmt("ROUND {n} CLEARED", {{"n", std::to_string(round)}});
  if (roundKind == 3) {
    for (int seat = 0; seat < seatCount(rt); ++seat) {
      if (rt.mem.s32(rt.seat_record(seat)) != kPlaying) continue;
      rt.weapons.refill(rt, seat, -1);
      maxAmmoGiven += 1;
    }
    text.append("  ").append(lang::tr("MAX AMMO"));
    rt.sound_cue(kPickupTaken);
    // The whole size of the round is added at once rather than one for each kill.
    dogsKilled += waveSize;
  }
  // The other half of the check in roundBegins(). It is taken after the refill and for all four
  // seats, since that check runs over four as well.
  for (int seat = 0; seat < 4; ++seat) perSeat[static_cast<std::size_t>(seat)].roundWeapons = ownedWeapons(rt, seat);
  say(text, 150, Tone::Round);
  playRoundSound(rt, "wave_clear");
  if (!waves.empty()) {
    WaveStat& w = waves.back();
    w.endFrame = rt.frameNumber;
    for (int seat = 0; seat < seatCount(rt); ++seat) {
      // Adds up the seats' running totals as they stand at the end of the round, not what was
      // earned within it.
      w.score += perSeat[static_cast<std::size_t>(seat)].score;
      w.points += perSeat[static_cast<std::size_t>(seat)].points;
    }
  }
  state = 2;
  breakFrames = kBreak;
  if (const char* value = survivalEnv("POINTS")) {
    const I n = std::max(std::atoi(value), 0);
    // Integer shares that differ from seat to seat: 1000 gives 1000, 750, 500 and 250. They
    // replace the points earned so far, after each cleared round.
    const I share[4] = {n, 3 * n / 4, n / 2, n / 4};
    for (std::size_t seat = 0; seat < 4; ++seat) perSeat[seat].points = share[seat];
  }
  logTo(rt, std::string("survival: round ")
                .append(std::to_string(round))
                .append(" cleared at frame ")
                .append(std::to_string(rt.frameNumber))
                .append(" (peak ")
                .append(std::to_string(peakAlive))
                .append(")"));
}

// Takes seats out and notices the end of the game. endedNow is cleared on entry, so it stays true
// until the next call only, and endSeen keeps it from being raised twice.
void SurvivalMode::tick(Runtime& rt) {
  endedNow = false;
  if (state == 0) return;
  if (state == 4) {
    // The game ended through the mode word, before any return to the menu. The first call that
    // sees menuReturn raises endedNow.
    if (rt.menuReturn && !endSeen) endSeen = endedNow = true;
    return;
  }
  port::Mem& mem = rt.mem;
  const int count = seatCount(rt);
  if ((state == 2 || state == 3) && arenaStarted && mem.u16(A::kMode) == 4) {
    for (int seat = 0; seat < count; ++seat) {
      if (perSeat[static_cast<std::size_t>(seat)].out || mem.s32(rt.seat_record(seat)) != kOutOfLives) continue;
      // The last player out of lives keeps the arcade's own continue count-down.
      bool other = false;
      // Somebody else must be in a playing state and not out. If both of two players are out of
      // lives on the same frame, neither finds another and neither is taken out here.
      for (int t = 0; t < count && !other; ++t)
        other = t != seat && !perSeat[static_cast<std::size_t>(t)].out && playingState(mem.s32(rt.seat_record(t)));
      if (other) goOut(rt, seat);
    }
  }
  if (mem.u16(A::kMode) != 5 && !rt.menuReturn) return;
  state = 4;
  // An end without a return to the menu leaves both flags false, so the branch for state 4 above
  // can raise them later.
  endedNow = endSeen = rt.menuReturn;
  endFrame = rt.frameNumber;
  finalScore = 0;
  for (int seat = 0; seat < count; ++seat) finalScore += perSeat[static_cast<std::size_t>(seat)].score;
  message.clear();
  messageFrames = 0;
  for (Seat& s : perSeat) s.out = false;
  // Both seat masks are cleared, so that no seat stays marked once the mode is over.
  rt.seatPromptOff = 0;
  rt.livesOutSeats = 0;
  logTo(rt, std::string("survival: ").append(summary(rt)));
}

// Takes a seat out until the next round. Points, round, magazine and weapons are noted before the
// player's state is changed, so they show the seat as it was when it went out.
void SurvivalMode::goOut(Runtime& rt, int seat) {
  port::Mem& mem = rt.mem;
  Seat& s = perSeat[static_cast<std::size_t>(seat)];
  const U r = rt.seat_record(seat);
  s.out = true;
  s.back = false;
  s.pointsAtOut = s.points;
  s.outRound = round;
  s.savedRounds = mem.u8(r + kMagazine);
  s.weaponsAtOut = ownedWeapons(rt, seat);
  outCount += 1;
  // One bit a seat, so seat 2 sets 4. comeBack() clears the same bit.
  rt.seatPromptOff = static_cast<std::uint8_t>(rt.seatPromptOff | 1u << seat);
  mem.set32(r + kOutWord, 0);
  if (seat >= 2) {
    // Seats 2 and 3 have their state word written directly. Seats 0 and 1 are changed through
    // their player task with player_state_set().
    mem.set32(r, kWaitingToJoin);
  } else {
    // The count of players present is lowered only in the game for two.
    if (rt.coop4 == 0) mem.set16(A::kPlayersPresent, static_cast<std::uint16_t>(mem.s16(A::kPlayersPresent) - 1));
    const U task = mem.u32(r + kTask);
    rt.hud_player_full_draw(task);
    rt.player_state_set(kWaitingToJoin, 1, task);
  }
  logTo(rt, seatLine(rt, seat, "is out", round)
                .append(" (points ")
                .append(std::to_string(s.points))
                .append(", no continue): back next round; players in game ")
                .append(std::to_string(mem.s16(A::kPlayersInPlay)))
                .append(" / ")
                .append(std::to_string(mem.s16(A::kPlayersPresent))));
}

// Undoes goOut() at the start of a round. The flags, points and notice are reset in every case,
// the player's state only if the seat is still waiting to join.
void SurvivalMode::comeBack(Runtime& rt, int seat) {
  port::Mem& mem = rt.mem;
  Seat& s = perSeat[static_cast<std::size_t>(seat)];
  const U r = rt.seat_record(seat);
  s.out = false;
  s.back = true;
  s.livesSet = false;
  // Half the points, rounded down to a multiple of ten: 1370 / 20 is 68, which gives 680 rather
  // than 685.
  s.points = s.pointsAtOut / 20 * 10;
  // All bits but the seat's own: seat 1 gives 0xFD, so the marks of the other seats are kept.
  const auto keep = static_cast<std::uint8_t>(~(1u << seat));
  rt.seatPromptOff &= keep;
  rt.livesOutSeats &= keep;
  backCount += 1;
  if (mem.s32(r) == kWaitingToJoin) {
    if (seat >= 2) {
      rt.coop4_seat_start(seat);
    } else {
      const U task = mem.u32(r + kTask);
      mem.set32(A::kSeatJoined, 1);
      // Bit 0 of the mode flags chooses between states 3 and 10. playingState() accepts both, so
      // the seat counts as in the game again either way.
      if ((mem.u8(A::kModeFlags) & 1) != 0) {
        rt.player_state_set(3, 1, task);
      } else {
        mem.set32(r + kReturnWay, 3);
        rt.player_state_set(10, 1, task);
      }
      rt.sound_send3(kSeatBack);
    }
  }
  // The seat's notice, drawn by the HUD with the weapon notices.
  const auto at = static_cast<std::size_t>(seat & 3);
  rt.weapons.notice[at] = lang::fmt("{p}P IS BACK", {{"p", std::to_string(seat + 1)}});
  // The notice lasts 180 frames from now.
  rt.weapons.noticeUntil[at] = rt.frameNumber + 180;
  logTo(rt, seatLine(rt, seat, "comes back", round)
                .append(" with ")
                .append(std::to_string(s.points))
                .append(" points (half of ")
                .append(std::to_string(s.pointsAtOut))
                .append(")"));
}

}  // namespace vesk::game
