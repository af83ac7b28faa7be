// What the horde's files share: the routines and task words they use, the
// reads of the running game (camera, live play, room for more creatures),
// the developer switches and the trace helpers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game/modes/horde.h"
#include "game/modes/survival_arenas.h"
#include "game/runtime/runtime.h"
#include "game/typing/typing_layout.h"
#include "port/layout.h"

namespace vesk::game::horde {

using U = std::uint32_t;
using I = std::int32_t;

// Routines: the idle routine (a parked creature has it), the game's task
// removal, the common enemy routine and its wait for the camera's stop.
constexpr U kIdle = port::A::kNoExit, kUnlink = port::A::kTaskUnlink;
constexpr U kEnemyMain = 0x77410, kEnemyWaitCameraStop = 0x77350;

// Task record words.
constexpr U kSerial = 8, kX = 32, kY = 36, kZ = 40, kHeading = 48, kViewX = 56, kViewY = 60, kDepth = 64;
constexpr U kFlags = 88, kAiState = 92, kSubState = 96, kAction = 100, kLife = 112, kLife2 = 114, kType = 204;
constexpr U kAttackSlot = 743, kDelay = 748, kSub = 804, kWalkMode = 816;
// The flag bit a type change clears.
constexpr U kTypeFlag = 0x80000;

// The camera has stopped (camera state word), the game is in play (mode
// word), the scene of ordinary play (the scene byte).
constexpr I kCameraStopped = 2;
constexpr int kPlayMode = 4, kOrdinaryScene = 2;
constexpr I kMostEnemies = 24;
// The researchers met so far (a running count, 16-bit).
constexpr U kPeopleMet = typing::kPeopleAppeared;

// A task is alive with a serial while its routine word is set and its
// serial word is unchanged; a task of 0 never is.
inline bool alive(const Runtime& rt, U task, U serial) {
  return task != 0 && rt.mem.u32(task) != 0 && rt.mem.u32(task + kSerial) == serial;
}
inline bool parked(const Runtime& rt, U task) { return rt.mem.u32(task) == kIdle; }

inline float cameraX(const Runtime& rt) { return rt.mem.f32(port::A::kCameraPosition); }
inline float cameraY(const Runtime& rt) { return rt.mem.f32(port::A::kCameraPosition + 4); }
inline float cameraZ(const Runtime& rt) { return rt.mem.f32(port::A::kCameraPosition + 8); }
// A point's distance to the camera in x and z.
inline float cameraDistance(const Runtime& rt, float x, float z) {
  return std::hypot(x - cameraX(rt), z - cameraZ(rt));
}
inline float taskCameraDistance(const Runtime& rt, U task) {
  return cameraDistance(rt, rt.mem.f32(task + kX), rt.mem.f32(task + kZ));
}

// The camera's pose from the runtime's camera matrix: its position and
// viewing direction, and a world point's depth in front of it.
struct CameraPose {
  float x = 0, y = 0, z = 0;
  float lookX = 0, lookY = 0, lookZ = 0;
};
CameraPose cameraPose(const Runtime& rt);
float viewDepth(const Runtime& rt, float x, float y, float z);

// Live play: the players can shoot and no letterbox shows.
inline bool livePlay(const Runtime& rt) { return rt.mem.u32(port::A::kShotsLive) != 0 && rt.letterbox == 0; }
inline int chapterByte(const Runtime& rt) { return rt.mem.u8(port::A::kChapter); }
inline int eventByte(const Runtime& rt) { return rt.mem.u8(port::A::kArea); }

// The body slots in use, the game's 14 and the runtime's extra ones.
int bodiesNow(const Runtime& rt);
// Adds to the enemy count and the live-enemy count, each kept at 0 or more.
void countsAdd(Runtime& rt, int delta);
// Room for one more creature: fewer than 24 enemies, and bodies and parked
// creatures below the extra slots plus 10.
bool room(const Runtime& rt, const HordeMode& h);

// The last entry of survival's borrowed types for a type, or null.
const SurvivalCut* lastCut(I type);

// A heading word facing from (x, z) along (dx, dz): 65,536 units a turn.
inline std::uint16_t headingOf(float dx, float dz) {
  return static_cast<std::uint16_t>(static_cast<I>(std::lround(std::atan2(-dx, dz) * 65536.0f / 6.2831855f)));
}

// The developer switches, read once from the environment.
struct Switches {
  bool trace = false;   // VESK_HORDE_TRACE
  int tracePeriod = 1;  // its number, at least 1
  bool walls = false;   // VESK_HORDE_WALLS
  long long dumpFrame = -1;  // VESK_HORDE_DUMP
  bool follow = false;       // VESK_HORDE_FOLLOW
  unsigned long long followFrom = 0, followTo = 0;
  int alivePeriod = 0;  // VESK_HORDE_TRACE_ALIVE; 0 off
  bool cutsOff = false;    // VESK_HORDE_CUT is "0"
  bool places = false;     // VESK_HORDE_PLACES set to anything but "0"
  bool standsOff = false;  // VESK_HORDE_STANDS is "0"
};
const Switches& switches();
// The leading decimal digits of a switch's value as its period: below 2 is 1.
int periodOf(const char* value);
inline bool tracing() { return switches().trace; }
inline bool wallTest() { return switches().walls; }

// Trace and probe lists of the whole program.
void track(const Runtime& rt, U task);
void probeAdd(const Runtime& rt, U task, U kind, bool isCopy);
void freed(U task);
void placeCheck(const Runtime& rt, int index, const float point[3], const float camera[3]);
// The wall probe, the stop and pick traces and the trace report.
void traceTick(Runtime& rt, HordeMode& h);
void aliveReport(Runtime& rt, const HordeMode& h);

}  // namespace vesk::game::horde
