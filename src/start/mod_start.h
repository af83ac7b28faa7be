// The mods at start: which of the packs found are active for the session,
// handed to the parts that use them (the texture packs, the built-in
// cosmetic mods, the subtitle folders and the splash picture). Runs again
// when the mods or the language change.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/mods/mod_pack.h"
#include "util/slots.h"

namespace vesk {

struct Startup;

// A mod's settings, one per row: key and value.
using ModValues = std::vector<std::pair<std::string, std::string>>;

// What the mods at start ask of the mod loader and the built-in mods; each
// is filled by the part that owns it.
struct ModParts {
  // Every pack of the folders, with the built-in cosmetic packs no folder
  // provides; the packs of one folder.
  std::function<std::vector<ModPack>(const std::vector<std::string>& folders)> findMods;
  std::function<std::vector<ModPack>(const std::string& folder)> findModPacks;
  // A built-in cosmetic mod ("ragdoll", "rainbowblood", "bighead",
  // "hermithead", "magicianafterimage") switched on or off with its values.
  std::function<void(const std::string& mod, bool on, const ModValues& values)> configure;
  // The active texture packs, in order.
  std::function<void(const std::vector<ModPack>& packs)> setTexturePacks;
};
VESK_SLOTS(ModParts, findMods, findModPacks, configure, setTexturePacks)

// Chooses the active packs (the --mod names, else the packs the settings
// switch on, in their load order) and hands them on; the splash pack's folder goes
// into the start-up state.
void applyModOptions(Startup& s);

}  // namespace vesk
