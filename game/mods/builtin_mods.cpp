#include "game/mods/builtin_mods.h"

namespace vesk::game {

void bigHeadFrame(Runtime&) {}

void creatureBloodFrame(Runtime&) {}

void rainbowTableCache(const Runtime&) {}

std::uint16_t magicianAfterimageWord(std::uint16_t word, std::uint32_t) { return word; }

int& customWoundBlood() {
  static int colour = -1;
  return colour;
}

const RainbowBloodSettings& rainbowBloodSettings() {
  static const RainbowBloodSettings off;
  return off;
}

}  // namespace vesk::game
