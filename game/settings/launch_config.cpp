/*
 * Turns a lives code into starting and most lives and back, and holds the process's cheat flags,
 * which start at zero.
 */
#include "game/settings/launch_config.h"

#include <algorithm>

namespace vesk::game {
namespace {

constexpr int kLivesStart[12] = {1, 2, 3, 1, 2, 3, 4, 1, 2, 3, 4, 5};
constexpr int kLivesMost[12] = {3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 5};
constexpr int kDefaultLives = 9;

}  // namespace

bool livesValid(int code) {
  if (static_cast<unsigned>(code) < 12) return true;
  const int start = code >> 4, most = code & 15;
  return start >= 1 && start <= 9 && most >= start && most <= 9;
}

LivesPair livesOf(int code) {
  // Code 9 is 3 lives to start and 5 at most.
  if (!livesValid(code)) code = kDefaultLives;
  if (static_cast<unsigned>(code) < 12) return {kLivesStart[code], kLivesMost[code]};
  return {code >> 4, code & 15};
}

int livesCode(int start, int most) {
  start = std::clamp(start, 1, 9);
  most = std::clamp(most, start, 9);
  // Table pairs keep their short code: 2 and 4 give 4, not 36, while 5 and 9 give 89.
  for (int i = 0; i < 12; ++i) {
    if (kLivesStart[i] == start && kLivesMost[i] == most) return i;
  }
  return 16 * start + most;
}

std::array<std::uint8_t, 4>& cheats() {
  static std::array<std::uint8_t, 4> flags{};
  return flags;
}

}  // namespace vesk::game
