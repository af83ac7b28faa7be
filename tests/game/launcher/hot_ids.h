// The ids of the setup window's clickable rectangles, in the order drawn.
#pragma once

#include <vector>

#include "game/launcher/launcher.h"

namespace vesk::game {

inline std::vector<int> hotIds(const Launcher& l) {
  std::vector<int> out;
  for (const Launcher::Hot& hot : l.hots) out.push_back(hot.id);
  return out;
}

}  // namespace vesk::game
