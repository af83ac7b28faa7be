// The built-in visual mods as mod packs (rag dolls, rainbow blood, big heads
// and the Hermit's second head), with the settings rows the Mods page shows
// and the mod set-up hands to the built-in mods, and the full mod list: the
// user's packs completed with the built-in ones.
#pragma once

#include <string>
#include <vector>

#include "game/mods/mod_pack.h"

namespace vesk {

ModPack builtinRagdoll();
// "rainbowblood" the rainbow-blood pack, "hermithead" the hermit-head pack,
// any other type the big-head pack; the pack's type is the text given.
ModPack builtinCosmetic(const std::string& type);

// Every pack of the mods roots (findModPacks), a folder of a visual type
// taking the built-in pack's place and its rows it lacks, then the built-in
// packs no folder stands for; sorted by lower-cased id.
std::vector<ModPack> findMods(const std::vector<std::string>& roots);

}  // namespace vesk
