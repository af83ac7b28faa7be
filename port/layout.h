// The arcade program's memory layout: the addresses in work memory that the
// game logic's core shares between its files. The game-logic class is a
// template over the layout; the live game uses A.
#pragma once

#include <cstdint>

namespace vesk::port {

struct A {
  // The game heap: a permanent list head, the blocks, a permanent end mark.
  static constexpr std::uint32_t kHeapBase = 0x543B00;
  static constexpr std::uint32_t kHeapEnd = 0x600000;
  // The task system.
  static constexpr std::uint32_t kTaskSerial = 0x5122A4;
  static constexpr std::uint32_t kCurrentTask = 0x5122A8;
  static constexpr std::uint32_t kCurrentGroup = 0x512330;
  static constexpr std::uint32_t kTaskTag = 0x80018691;  // in every live task record
  // Program routines with a fixed role in the task system.
  static constexpr std::uint32_t kGroupStart = 0x14CE0;  // runs a group's start list
  static constexpr std::uint32_t kGroupEnd = 0x14E70;    // ends a walk
  static constexpr std::uint32_t kNoExit = 0x14E90;      // the default exit routine
  static constexpr std::uint32_t kTaskUnlink = 0x15110;  // removes an exited task
  // The players: the most lives any seat starts with (a byte).
  static constexpr std::uint32_t kMostLives = 0x51F5B0;
  // A tumbling body's eight box corners, 12 bytes each, as the host geometry
  // of PC Mode writes them.
  static constexpr std::uint32_t kTumbleCorners = 0x5434C0;
  // The scratch area of local_alloc, mapped by the host.
  static constexpr std::uint32_t kLocalScratch = 0x700000;
};

}  // namespace vesk::port
