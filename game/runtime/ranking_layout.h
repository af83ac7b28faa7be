// The ranking's table in the board's backup memory and the players' name
// blocks in work memory: what the ranking and the name entry share.
#pragma once

#include <cstdint>

#include "port/layout.h"

namespace vesk::game::ranking {

// The backup memory, and the table in it: ten rows of 12 bytes, best first
// (+0 the name's three letters, +3 zero, +4 the grade in the low byte, +8
// the score), saved to the ranking file as they stand.
inline constexpr std::uint32_t kBackup = 0x1D00000, kBackupBytes = 0x10000;
inline constexpr std::uint32_t kTable = 0x1D00104, kTableBytes = 120;
inline constexpr std::uint32_t kRows = 10, kRowBytes = 12;
inline constexpr std::uint32_t kGrade = 4, kScore = 8;
// The arcade program's default table, in the same layout: the table a
// missing ranking file leaves.
inline constexpr std::uint32_t kDefaultTable = 0xAA4A0;

inline constexpr std::uint32_t row(int r) {
  return kTable + kRowBytes * static_cast<std::uint32_t>(r);
}

// A seat's name block (seats 0 and 1): +0 and +4 the cursor (floats), +8
// the letters entered, +9 the place in the table (signed, -1 none), +10 the
// highlight shown.
inline constexpr std::uint32_t kBlockBytes = 12;
inline constexpr std::uint32_t kCursorX = 0, kCursorY = 4, kLetters = 8, kPlace = 9,
                               kHighlight = 10;

inline constexpr std::uint32_t block(int seat) {
  return port::A::kNameBlocks + kBlockBytes * static_cast<std::uint32_t>(seat);
}

}  // namespace vesk::game::ranking
