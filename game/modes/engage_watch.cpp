#include "game/modes/engage_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/runtime/runtime.h"

namespace vesk::game {

namespace {

// The common enemy's main routine and the routine that removes a creature.
constexpr std::uint32_t kEnemyMain = 0x77410, kRemove = 0x76FC0;
// Task record: flags (bit 0 the AI runs), the byte whose bit 0x20 a sent
// away creature loses, the enemy state, the engaging word, the creature's x
// and z and its target's x and z.
constexpr std::uint32_t kFlags = 0x58, kAwayByte = 0x5A, kState = 0x5C, kEngaging = 0x2EC;
constexpr std::uint32_t kX = 0x20, kZ = 0x28, kTargetX = 0x3A0, kTargetZ = 0x3A8;
constexpr float kFar = 1.0e9f;
// The enemy's first state moves on within this distance of its target; a
// creature must come this much nearer to count as progress.
constexpr float kNear = 70.0f, kStep = 2.0f;

}  // namespace

std::string EngageWatch::check(const Runtime& runtime, std::uint32_t task, std::uint32_t serial) {
  const std::uint64_t now = runtime.frameNumber;
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const E& e) { return e.task == task && e.serial == serial; });
  if (it == entries.end()) {
    entries.push_back({task, serial, kFar, now});
    it = entries.end() - 1;
  }
  E& e = *it;
  port::Mem& mem = runtime.mem;
  const auto reset = [&] {
    e.nearest = kFar;
    e.sinceFrame = now;
    return std::string();
  };
  if (mem.u32(task) != kEnemyMain) return reset();

  std::string reason;
  const int state = mem.s16(task + kState);
  if ((mem.u8(task + kFlags) & 1) == 0) {
    reason = "enemy_main, not shootable: enemy_main runs no AI without flags bit 0";
  } else if (state < 1 || state > 9) {
    reason = "enemy_main in state " + std::to_string(state) + ": enemy_ai acts on states 1-9 only";
  } else if (state != 1 || mem.u32(task + kEngaging) != 0) {
    return reset();
  } else {
    const float dx = mem.f32(task + kTargetX) - mem.f32(task + kX);
    const float dz = mem.f32(task + kTargetZ) - mem.f32(task + kZ);
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d <= kNear || d < e.nearest - kStep) {
      e.nearest = std::min(d, e.nearest);
      e.sinceFrame = now;
      return {};
    }
    char text[128];
    std::snprintf(text, sizeof text,
                  "enemy_main state 1, %.0f units from its target, no nearer for %d frames (state 1 moves on within 70)",
                  static_cast<double>(d), static_cast<int>(kStuckFrames));
    reason = text;
  }
  if (now - e.sinceFrame < kStuckFrames) return {};
  return reason;
}

void EngageWatch::retire(Runtime& runtime, std::uint32_t task) {
  auto& mem = runtime.mem;
  mem.set8(task + kAwayByte, static_cast<std::uint8_t>(mem.u8(task + kAwayByte) & ~0x20u));
  mem.set32(task, kRemove);
}

void EngageWatch::forget(std::uint32_t task) {
  std::erase_if(entries, [task](const E& e) { return e.task == task; });
}

}  // namespace vesk::game
