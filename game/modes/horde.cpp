#include "game/modes/horde.h"

#include <algorithm>

namespace vesk::game {

const char* HordeMode::sizeName(int size) {
  static const char* const kNames[] = {"Off", "Low", "Normal", "High"};
  return kNames[std::clamp(size, 0, 3)];
}

}  // namespace vesk::game
