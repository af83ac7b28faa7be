#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/bot/bot.h"
#include "tests/support/runtime_board.h"

namespace vesk::test {

// A runtime on a synthetic board for the CPU player: objects placed in
// work memory and put in the frame's object list, routine names in the
// runtime's name table, the seats' player records and the shooting word.
struct BotBoard : RuntimeBoard {
  static constexpr std::uint32_t kObjects = 0x580000;  // object i at kObjects + 0x400 i
  static constexpr std::uint32_t kShotsLive = 0x51F5F0;

  BotBoard() {
    mem.set32(kShotsLive, 1);
    for (int s = 0; s < 4; ++s) {
      mem.set32(record(s), 9);
      mem.set8(record(s) + 61, 6);
    }
  }
  std::uint32_t record(int seat) const { return rt.seat_record(seat); }
  void state(int seat, std::uint32_t value) { mem.set32(record(seat), value); }
  void rounds(int seat, int n) { mem.set8(record(seat) + 61, static_cast<std::uint8_t>(n)); }
  void name(std::uint32_t routine, const std::string& text) { rt.boundary.names()[routine] = text; }
  static std::uint32_t at(int i) { return kObjects + 0x400 * static_cast<std::uint32_t>(i); }
  // Object i running the routine at camera-space (x, y, z), listed in the
  // frame's objects.
  std::uint32_t object(int i, std::uint32_t routine, float x, float y, float z, std::uint32_t body = 0,
                       std::int16_t type = 0) {
    const std::uint32_t o = at(i);
    mem.set32(o, routine);
    mem.setf32(o + 56, x);
    mem.setf32(o + 60, y);
    mem.setf32(o + 64, z);
    mem.set32(o + 200, body);
    mem.set16(o + 204, static_cast<std::uint16_t>(type));
    mem.set8(o + 743, 0xFF);
    rt.depthObjects.push_back(o);
    return o;
  }
  void life(std::uint32_t o, std::int16_t now, std::int16_t full) {
    mem.set16(o + 112, static_cast<std::uint16_t>(now));
    mem.set16(o + 114, static_cast<std::uint16_t>(full));
  }
};

}  // namespace vesk::test
