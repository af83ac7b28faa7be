/*
 * Holds the level in one int, clamped when stored, not when read.
 */
#include "util/black_level.h"

#include <algorithm>

namespace vesk {

namespace {
int gBlackLevel = 64;
}

int blackLevel() { return gBlackLevel; }
void setBlackLevel(int level) { gBlackLevel = std::clamp(level, 0, 64); }

}  // namespace vesk
