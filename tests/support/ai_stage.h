#pragma once

// The common enemy AI's tables on a board: type 0, set-up 0 with motion rows
// 100 + r, attack rows that all pick attack 1, attack records (strike
// 200 + k, approach 300 + k, reach 10, hit frame 12, notice kind 3, guard
// mask 4) and the walk tables (400 + k, 500 + k); one player in seat 0,
// whose point stands at the origin.
#include "tests/support/game_host.h"

namespace vesk::test::ai {

using U = std::uint32_t;

constexpr U kPlayerPoint = 0x531000, kPlaces = 0x51F9F0, kTargeted = 0x5209A0;
constexpr U kRows = 0x90000, kAttackRows = 0x90100, kAttacks = 0x90200;

inline void tables(Board& board, const port::Game<port::A>& host) {
  auto& m = board.mem;
  m.set32(0xC6B60, kRows - 0x10);
  m.set32(kRows - 0x10, kRows);
  for (U r = 0; r < 5; ++r) m.set32(kRows + 8 * r, 100 + r);
  m.set32(0xC6D30, kAttackRows - 0x10);
  m.set32(kAttackRows - 0x10, kAttackRows);
  for (U k = 0; k < 80; ++k) m.set8(kAttackRows + k, 1);
  m.set32(0xC6F10, kAttacks - 0x10);
  m.set32(kAttacks - 0x10, kAttacks);
  for (U k = 0; k < 8; ++k) {
    const U a = kAttacks + 24 * k;
    m.set32(a, 200 + k);
    m.set32(a + 4, 300 + k);
    m.setf32(a + 12, 10);
    m.set32(a + 16, 12);
    m.set8(a + 20, 3);
    m.set8(a + 21, 4);
  }
  for (U k = 2; k < 8; ++k) m.set32(0x757B8 + 4 * k, 400 + k), m.set32(0x757D8 + 4 * k, 500 + k);
  m.set16(port::A::kPlayersInPlay, 1);
  m.set8(port::A::kLoneSeat, 0);
  m.set32(host.player_rec(0) + 188, kPlayerPoint);
}

// An enemy record at obj holding attack place `place` (0xFF none), no target
// seat, at z on the z axis.
inline void enemy(Board& board, U obj, std::uint8_t place, float z) {
  board.mem.set8(obj + 743, place);
  board.mem.set8(obj + 744, 0xFF);
  board.mem.setf32(obj + 40, z);
}

}  // namespace vesk::test::ai
