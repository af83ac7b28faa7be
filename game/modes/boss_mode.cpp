#include "game/modes/boss_mode.h"

#include <algorithm>
#include <cstdio>

namespace vesk::game {

std::string BossMode::timeText(int ms) {
  ms = std::clamp(ms, 0, kLongestMs);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", ms / 60000, ms % 60000 / 1000, ms % 1000 / 10);
  return text;
}

}  // namespace vesk::game
