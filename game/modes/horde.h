// The horde mode: the story chapters with extra copies of the creatures, at
// one of three sizes (0 is off).
#pragma once

namespace vesk::game {

struct HordeMode {
  // "Off", "Low", "Normal" or "High": the size clamped to 0 to 3.
  static const char* sizeName(int size);
};

}  // namespace vesk::game
