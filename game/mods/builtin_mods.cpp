/*
 * Answers the mod queries with neutral values, such as an unchanged colour word or a hue of -1.
 * The rainbow queries go through one shared pointer instead: installRainbowMod sets it, and
 * rainbowBloodSettings and rainbowColour read it at each call.
 */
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

namespace {

const RainbowMod*& installedRainbow() {
  static const RainbowMod* mod = nullptr;
  return mod;
}

}  // namespace

// Keeps the pointer without owning the mod, so the mod must outlive its installation; null
// switches the rainbow off again.
void installRainbowMod(const RainbowMod* mod) { installedRainbow() = mod; }

const RainbowBloodSettings& rainbowBloodSettings() {
  static const RainbowBloodSettings off;
  return installedRainbow() ? installedRainbow()->settings() : off;
}

// On false rgb is left unwritten.
bool rainbowColour(const Runtime& runtime, float phase, float* rgb, bool flag) {
  const RainbowMod* mod = installedRainbow();
  if (!mod || !mod->settings().on) return false;
  mod->colour(runtime, phase, rgb, flag);
  return true;
}

HermitHeadSettings* hermitHeadSettings() {
  static HermitHeadSettings settings;
  return &settings;
}

float creatureBloodHue(std::uint32_t) { return -1.0f; }

bool creatureBloodKeepsRows(std::uint32_t) { return false; }

std::uint16_t magicianAfterimageItemWord(const Runtime&, std::uint32_t, std::uint32_t, bool) { return 0; }

}  // namespace vesk::game
