#include "game/mods/builtin_mods.h"
#include "game/mods/mod_values.h"

namespace vesk::game {

std::string valueOf(const std::map<std::string, std::string>& values, const std::string& key, const char* fallback) {
  const auto it = values.find(key);
  return it == values.end() ? std::string(fallback) : it->second;
}

void creatureBloodFrame(Runtime&) {}

void rainbowTableCache(const Runtime&) {}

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

void installRainbowMod(const RainbowMod* mod) { installedRainbow() = mod; }

const RainbowBloodSettings& rainbowBloodSettings() {
  static const RainbowBloodSettings off;
  return installedRainbow() ? installedRainbow()->settings() : off;
}

bool rainbowColour(const Runtime& runtime, float phase, float* rgb, bool flag) {
  const RainbowMod* mod = installedRainbow();
  if (!mod || !mod->settings().on) return false;
  mod->colour(runtime, phase, rgb, flag);
  return true;
}

float creatureBloodHue(std::uint32_t) { return -1.0f; }

bool creatureBloodKeepsRows(std::uint32_t) { return false; }

}  // namespace vesk::game
