// Survival's switches for unattended test runs and its traces for studying a
// stage: each is off unless its VESK_SURVIVAL_ variable is set, and each
// value is read once a run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/modes/survival.h"
#include "game/modes/survival_arenas.h"
#include "game/modes/weapon_defs.h"
#include "game/modes/weapons.h"
#include "game/runtime/runtime.h"
#include "game/view/ragdoll_walls.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using U = SurvivalMode::U;
using I = SurvivalMode::I;
using port::A;

// The address in the first word of a creature's task while its main routine runs. The idle test
// leaves tasks with another routine alone.
constexpr U kEnemyMain = 0x77410;
// The names of the motions (ROM pointers, 4 bytes a motion) and the motion
// rows of the creature types.
constexpr U kMotionNames = 0xC8BE0;
// survivalCutTables patches this same table, so a borrowed type with a `like` shows that type's
// row here.
constexpr U kMotionRows = 0xC6B60;
constexpr I kMotionCount = 674;
// The first word of a seat's record while the seat is in play; drainStep touches no other seats.
constexpr I kPlaying = 5;
// Where test creature A (held) and B (delayed) stand across the camera's line.
constexpr float kIdleAhead = 250, kIdleSide = 60;

// Counts the seats that can exist, not the players: a game for one still gives 2.
int seatCount(const Runtime& rt) { return rt.coop4 != 0 ? 4 : 2; }

// A task address can be used again by a later spawn, which has another serial. Comparing it keeps
// the tests from reading or changing a stranger; an id of 0 stands for no creature.
bool present(port::Mem& mem, const SurvivalMode::Mine& m) { return m.id != 0 && mem.u32(m.task + 8) == m.id; }

void logTo(const Runtime& rt, const std::string& line) {
  if (rt.logLine) rt.logLine(line);
}

// The dump of VESK_SURVIVAL_DUMP: its path and the file, open for the rest
// of the run once opened.
std::FILE*& dumpFile() {
  // The reference leads to the static pointer itself, so the file that dumpStep assigns through it
  // is still there on the next frame.
  static std::FILE* file = nullptr;
  return file;
}
const char* dumpPath() {
  static const char* path = survivalEnv("DUMP");
  return path;
}

int traceEvery() {
  static const int every = [] {
    const char* v = survivalEnv("TRACE_ALIVE");
    // Unset gives 0, which turns the trace off. "30" traces each 30th frame, and "0" or a word
    // that is no number becomes 1, every frame.
    return v ? std::max(std::atoi(v), 1) : 0;
  }();
  return every;
}

// A text of at most `most` bytes at a ROM address; empty for none.
std::string romText(port::Mem& mem, U at, std::size_t most) {
  std::string text;
  if (at == 0) return text;
  // The limit ends the read even where the address does not lead to a terminated text.
  for (std::size_t i = 0; i < most; ++i) {
    const char c = static_cast<char>(mem.u8(at + static_cast<U>(i)));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

}  // namespace

// The method does not look at testIdle itself, so it must be called only when the test is on. It
// places A and B once, then on each call pins A and kills the creatures that reach an attack.
void SurvivalMode::testIdleFrame(Runtime& rt) {
  port::Mem& mem = rt.mem;
  // Waiting for spawned > 0 lets the round make its first creature before the test adds its own. A
  // nonzero idleTask[0] keeps the block from running again.
  if (state == 3 && round == 1 && idleTask[0] == 0 && spawned > 0) {
    const auto& m = rt.camera;
    const float length = std::hypot(m[2], m[8]);
    // The camera's line is flattened onto the ground and scaled to length 1; a camera looking
    // straight up or down has no such line, so z is taken instead.
    const float fx = length > 0 ? m[2] / length : 0, fz = length > 0 ? m[8] / length : 1;
    const float cx = mem.f32(A::kCameraPosition), cz = mem.f32(A::kCameraPosition + 8);
    const float y = points.empty() ? 0 : points.front().y;
    const I heading = points.empty() ? 0 : points.front().angles[1];
    const I type = survivalArenas()[static_cast<std::size_t>(arena)].types.front();
    for (std::size_t i = 0; i < 2; ++i) {
      const float side = i == 0 ? -kIdleSide : kIdleSide;
      // With the camera at 0, 0 and the line along z, A stands at x -60, z 250 and B at x 60, z
      // 250. A positive view depth below means behind the camera, and then z becomes -250.
      float x = cx + fx * kIdleAhead + fz * side, z = cz + fz * kIdleAhead - fx * side;
      // A place behind the camera's plane is taken on the other side.
      if (m[2] * x + m[5] * y + m[8] * z + m[11] > 0) {
        x = cx - fx * kIdleAhead + fz * side;
        z = cz - fz * kIdleAhead - fx * side;
      }
      const float place[3] = {x, y, z};
      const I angles[3] = {0, heading, 0};
      const U task = rt.survival_spawn(0, 1, place, angles, type, survivalSetupOne(type) ? 1 : 0, baseLife(type),
                                       i == 0 ? 0 : 150, 0);
      // A task of 0 means that nothing was spawned, so neither mines nor spawned may grow.
      if (task == 0) continue;
      idleTask[i] = task;
      idleId[i] = mem.u32(task + 8);
      mines.push_back({task, idleId[i], rt.frameNumber, type, false, false});
      // The test creatures count as spawned like the others; otherwise countMine would subtract
      // them as alive and report too few kills.
      spawned += 1;
      logTo(rt, std::string("survival test: ")
                    .append(i == 0 ? "A (held: never attacks)" : "B (delayed: comes later)")
                    .append(" at frame ")
                    .append(std::to_string(rt.frameNumber)));
    }
  }
  const U a = idleTask[0];
  // A is pinned only while it is the same task, in its main routine and in state 1; in other
  // states it moves freely.
  if (a != 0 && mem.u32(a + 8) == idleId[0] && mem.u32(a) == kEnemyMain && mem.s16(a + 0x5C) == 1) {
    // 0, 0 stands for no place recorded yet, so the spot where A is first seen in state 1 is the
    // one it is held at. Its height is not touched.
    if (heldX == 0 && heldZ == 0) {
      heldX = mem.f32(a + 0x20);
      heldZ = mem.f32(a + 0x28);
    }
    mem.setf32(a + 0x20, heldX);
    mem.setf32(a + 0x28, heldZ);
  }
  for (const Mine& m : mines) {
    // A state of 5 or more is taken as attacking. This holds for all of survival's creatures, not
    // just B, and the test for life above 0 keeps a dying one from being handled again.
    if (!present(mem, m) || mem.u32(m.task) != kEnemyMain || mem.s16(m.task + 0x5C) < 5 || mem.s16(m.task + 0x70) <= 0)
      continue;
    mem.set16(m.task + 0x70, 0);
    if (m.task == idleTask[1] && m.id == idleId[1])
      logTo(rt, std::string("survival test: B attacks at frame ").append(std::to_string(rt.frameNumber)).append(": killed"));
  }
}

void SurvivalMode::testBuyerStep(Runtime& rt) {
  if (!testBuyer) return;
  // Every 20 frames each seat may buy one ware, so several purchases spread over the break. The
  // break before round 1 is left out.
  if (arenaStarted && round > 0 && breakFrames % 20 == 0)
    for (int seat = 0; seat < seatCount(rt); ++seat)
      if (const int item = testBuy(rt, seat); item >= 0) buy(rt, seat, item);
  // The choice of weapon below runs on one frame of the break only.
  if (breakFrames != 1) return;
  const char* wanted = survivalEnv("BUYER");
  if (!wanted) return;
  const std::vector<WeaponDef>& defs = weaponDefs();
  // Weapon 0 is not looked at, so a BUYER naming it, or an unknown id, changes nothing.
  for (int w = 1; w <= 5 && w < static_cast<int>(defs.size()); ++w) {
    if (defs[static_cast<std::size_t>(w)].id != wanted) continue;
    for (int seat = 0; seat < seatCount(rt); ++seat) rt.weapons.select(rt, seat, w);
    return;
  }
}

// For each seat this waits until the current weapon has been reloaded, then asks for the next
// switch; looking every 30 frames is enough for that.
void SurvivalMode::cycleCheck(Runtime& rt) {
  if (!cycle || rt.frameNumber % 30 != 0) return;
  for (int seat = 0; seat < seatCount(rt); ++seat) {
    const auto i = static_cast<std::size_t>(seat);
    const Weapons::Seat& w = rt.weapons.seats[i];
    const I current = w.current;
    // The clamp keeps the index inside the reload counts whatever the current weapon number is.
    const I reloads = w.reloads[static_cast<std::size_t>(std::clamp(current, 0, kWeaponCount - 1))];
    if (current != cycleWeapon[i]) {
      cycleWeapon[i] = current;
      cycleFrame[i] = rt.frameNumber;
      cycleReloads[i] = reloads;
      const U magazine = rt.seat_record(seat) + 0x3D;
      // At most 3 rounds are left in the magazine so that a reload comes soon: 6 becomes 3, while
      // 2 stays 2.
      rt.mem.set8(magazine, std::min<std::uint8_t>(rt.mem.u8(magazine), 3));
    } else if (w.reloadLeft == 0 && (reloads > cycleReloads[i] || rt.frameNumber - cycleFrame[i] > 900)) {
      // Asked for after a finished reload, or after 900 frames without one so that an idle seat
      // does not stop the check. If the weapon then stays the same after a reload, the request is
      // repeated 30 frames later.
      rt.weapons.switchRequest[i] = 1;
      cycleFrame[i] = rt.frameNumber;
    }
  }
}

void SurvivalMode::drainStep(Runtime& rt) {
  if (waves.empty()) return;
  for (const Drain& d : drains) {
    if (d.round != round || d.seat < 0 || d.seat >= seatCount(rt)) continue;
    // The exact match makes a drain fire once, and needs a call on every frame. A round started at
    // frame 1000 with delay 60 fires at 1060; a delay below 1 counts as 1.
    if (rt.frameNumber != waves.back().startFrame + static_cast<std::uint64_t>(std::max(d.delay, 1))) continue;
    const U r = rt.seat_record(d.seat);
    // A seat that is not in play on that one frame is passed over, and the drain is not tried
    // again later.
    if (rt.mem.s32(r) != kPlaying) continue;
    rt.mem.set32(r + 0x0C, 0);
    // One bit a seat, beside the bits already set: seat index 2 adds 4.
    rt.livesOutSeats = static_cast<std::uint8_t>(rt.livesOutSeats | 1u << d.seat);
    logTo(rt, std::string("survival: test: ")
                  .append(std::to_string(d.seat + 1))
                  .append("P's lives drained in round ")
                  .append(std::to_string(round))
                  .append(" at frame ")
                  .append(std::to_string(rt.frameNumber)));
  }
}

void SurvivalMode::dumpStep(Runtime& rt) {
  const char* path = dumpPath();
  if (!path) return;
  port::Mem& mem = rt.mem;
  std::FILE*& file = dumpFile();
  const float cx = mem.f32(A::kCameraPosition), cy = mem.f32(A::kCameraPosition + 4),
              cz = mem.f32(A::kCameraPosition + 8);
  // The scene is written once a run, in the first break that reaches frame 60; the open file
  // blocks later ones. A failed open is tried again in the next break.
  if (state == 2 && breakFrames == 60 && !file) {
    file = std::fopen(path, "w");
    if (!file) return;
    std::fprintf(file, "cam %g %g %g\nview", static_cast<double>(cx), static_cast<double>(cy), static_cast<double>(cz));
    for (const float v : rt.camera) std::fprintf(file, " %g", static_cast<double>(v));
    std::fprintf(file, "\n");
    for (const Point& p : points)
      std::fprintf(file, "pt %g %g %g %d %d %d\n", static_cast<double>(p.x), static_cast<double>(p.y),
                   static_cast<double>(p.z), p.angles[1], p.kind, p.type);
    if (const RagdollWalls* world = rt.ragdollWalls ? rt.ragdollWalls() : nullptr) {
      for (std::size_t cell = 0; cell < world->objs.size(); ++cell) {
        const RagdollWalls::Obj& o = world->objs[cell];
        // Cells whose box lies over 1500 units from the camera in x or z are left out; height is
        // not considered.
        if (o.min[0] > cx + 1500 || o.max[0] < cx - 1500 || o.min[2] > cz + 1500 || o.max[2] < cz - 1500) continue;
        for (const auto& [tag, list] : {std::pair<const char*, const std::vector<float>*>{"wl", &o.walls},
                                        std::pair<const char*, const std::vector<float>*>{"fl", &o.ground}})
          for (std::size_t t = 0; t + 12 <= list->size(); t += 12) {
            // Records are 12 floats long, of which the first nine are written.
            const float* v = list->data() + t;
            std::fprintf(file, "%s %zu %g %g %g %g %g %g %g %g %g\n", tag, cell, static_cast<double>(v[0]),
                         static_cast<double>(v[1]), static_cast<double>(v[2]), static_cast<double>(v[3]),
                         static_cast<double>(v[4]), static_cast<double>(v[5]), static_cast<double>(v[6]),
                         static_cast<double>(v[7]), static_cast<double>(v[8]));
          }
      }
    }
    std::fflush(file);
  }
  // Creature lines need the file opened in a break, and go out every fourth frame to keep the dump
  // small.
  if (state != 3 || !file || rt.frameNumber % 4 != 0) return;
  for (const Mine& m : mines)
    if (present(mem, m))
      std::fprintf(file, "e %llu %X %u %g %g %g\n", static_cast<unsigned long long>(rt.frameNumber), m.task, m.id,
                   static_cast<double>(mem.f32(m.task + 0x20)), static_cast<double>(mem.f32(m.task + 0x24)),
                   static_cast<double>(mem.f32(m.task + 0x28)));
  // 400 is a multiple of 4, so this frame passes the test above. Flushing matters because the file
  // is not closed here.
  if (rt.frameNumber % 400 == 0) std::fflush(file);
}

void SurvivalMode::aliveTrace(Runtime& rt) {
  const int every = traceEvery();
  // The test for 0 must stay first, as it guards the remainder against a division by zero.
  if (every == 0 || state != 3 || rt.frameNumber % static_cast<std::uint64_t>(every) != 0) return;
  port::Mem& mem = rt.mem;
  // Static, so the tables are listed once a process, not once a game, and only when the creature
  // trace is on and a round runs.
  static bool listed = false;
  if (!listed && survivalEnv("TRACE_MOTIONS")) {
    listed = true;
    for (I motion = 0; motion < kMotionCount; ++motion)
      std::printf("motion %d %s\n", motion, romText(mem, mem.u32(kMotionNames + 4 * static_cast<U>(motion)), 40).c_str());
    for (const U type : {10u, 28u, 29u, 66u}) {
      const U row = mem.u32(kMotionRows + 4 * type);
      // The first word of a row points to a list of 8-byte pairs, a number and a float. A row of 0
      // has no list, and nothing is read through it.
      const U list = row != 0 ? mem.u32(row) : 0;
      std::printf("list type %u row %X list %X:", type, row, list);
      if (list != 0)
        for (U i = 0; i < 8; ++i)
          std::printf(" [%u] %d %.3f", i, mem.s32(list + 8 * i), static_cast<double>(mem.f32(list + 8 * i + 4)));
      std::printf("\n");
    }
  }
  const float cx = mem.f32(A::kCameraPosition), cz = mem.f32(A::kCameraPosition + 8);
  for (const Mine& m : mines) {
    // countMine drops gone creatures only now and then, so mines can still hold tasks that now
    // belong to something else.
    if (!present(mem, m)) continue;
    const U t = m.task;
    // Distance over the ground from the camera; height is left out.
    const double dist = std::hypot(static_cast<double>(mem.f32(t + 0x20) - cx), static_cast<double>(mem.f32(t + 0x28) - cz));
    std::printf(
        "alive f%llu round %d task %X type %d%s age %llu %s state %d sub %d delay %d slot %d flags %08X dist %.0f view z "
        "%.0f life %d motion %d frame %d speed %.3f\n",
        static_cast<unsigned long long>(rt.frameNumber), round, t, m.type, m.cut ? " cut" : "",
        static_cast<unsigned long long>(rt.frameNumber - m.spawnFrame), rt.routineName(mem.u32(t)).c_str(),
        mem.s16(t + 0x5C), mem.s16(t + 0x60), mem.s32(t + 0x2EC), mem.s8(t + 0x2E7), mem.u32(t + 0x58), dist,
        static_cast<double>(mem.f32(t + 0x40)), mem.s16(t + 0x70), mem.s16(t + 0xD0), mem.s16(t + 0xF4),
        static_cast<double>(mem.f32(t + 0x74)));
  }
}

}  // namespace vesk::game
