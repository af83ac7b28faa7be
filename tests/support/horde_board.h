#pragma once

#include <cmath>
#include <cstdint>

#include "game/modes/horde.h"
#include "tests/support/weapons_board.h"

namespace vesk::test {

// A runtime on a synthetic board in play with the horde begun at a size and
// the weapons in their drops mode: the camera stands at a point looking
// along a direction in x and z, the stage's spawn routines are distinct
// words, and one spawn record lies in a page of its own.
struct HordeBoard : WeaponsBoard {
  using U = std::uint32_t;
  static constexpr U kRecord = 0x7F0000;
  static constexpr U kSpawnRoutines = 0xAFDE0;
  static constexpr U kEnemyMain = 0x77410, kIdle = 0x14E90, kUnlink = 0x15110;
  static constexpr U kCamera = 0x51F250, kCameraState = 0x51F628, kChapter = 0x51F9D1, kEvent = 0x51F9D0;
  static constexpr U kEnemyCount = 0x51FB30, kLiveEnemies = 0x520792;
  game::HordeMode& h = rt.horde;

  explicit HordeBoard(int size = 2) : WeaponsBoard(game::Weapons::Mode::Drops) {
    mem.map(kRecord, 4096);
    for (U kind = 0; kind < 128; ++kind) mem.set32(kSpawnRoutines + 4 * kind, 0x70000 + kind);
    h.begin(rt, size);
    camera(0, 0, -1000, 0, 1);
    logged.clear();
  }

  // Puts the camera at (x, y, z) looking along (lookX, 0, lookZ), in work
  // memory and in the runtime's camera matrix.
  void camera(float x, float y, float z, float lookX, float lookZ) {
    const float len = std::hypot(lookX, lookZ), s = lookX / len, c = lookZ / len;
    // Rows of B: a turn about y whose third column is the look direction.
    const float b[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
    for (int i = 0; i < 9; ++i) rt.camera[static_cast<std::size_t>(i)] = b[i];
    // T = -B^T p, so that the camera itself lies at view position 0.
    for (int k = 0; k < 3; ++k)
      rt.camera[static_cast<std::size_t>(9 + k)] = -(b[k] * x + b[3 + k] * y + b[6 + k] * z);
    mem.setf32(kCamera, x);
    mem.setf32(kCamera + 4, y);
    mem.setf32(kCamera + 8, z);
  }
  void cameraStopped(bool stopped) { mem.set32(kCameraState, stopped ? 2 : 1); }

  // A creature task of the common enemy routine at a point.
  U creature(float x, float y, float z, int type = 11, U routine = kEnemyMain) {
    const U task = rt.task_create(routine, game::HordeMode::kTaskBytes);
    rt.task_clear_work(task);
    mem.setf32(task + 32, x);
    mem.setf32(task + 36, y);
    mem.setf32(task + 40, z);
    mem.set32(task + 48, 0x1234);
    mem.set16(task + 204, static_cast<std::uint16_t>(type));
    mem.set16(task + 112, 100);
    mem.set16(task + 114, 100);
    return task;
  }
  // The spawn hook for a task made by a spawn of `kind`.
  void spawn(U task, U kind) {
    mem.set32(kRecord, kind);
    h.spawned(rt, task, kRecord);
  }
  // An original of kind 0 spawned at a point; its task.
  U original(float x, float y, float z, int type = 11) {
    const U task = creature(x, y, z, type);
    spawn(task, 0);
    return task;
  }
  int enemies() { return mem.s16(kEnemyCount); }
  // One frame: the frame counter moves on and the horde ticks.
  void frame() {
    ++rt.frameNumber;
    h.tick(rt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

}  // namespace vesk::test
