/*
 * Fills the start-up's mod hooks: two that find mods and packs, and one that hands a built-in mod
 * its switch and values by its exact id.
 */
#include "src/mod_wiring.h"

#include <map>

#include "game/mods/builtin_mods.h"
#include "game/mods/builtin_packs.h"
#include "game/mods/mod_reader.h"
#include "src/start_hooks.h"

namespace vesk {

void bindMods(StartHooks& hooks) {
  ModParts& parts = hooks.modParts;
  parts.findMods = findMods;
  parts.findModPacks = [](const std::string& folder) { return findModPacks({folder}); };
  parts.configure = [](const std::string& mod, bool on, const ModValues& rows) {
    // When two rows share a key the first one counts, since a map built from a range skips later
    // duplicates.
    const std::map<std::string, std::string> values(rows.begin(), rows.end());
    // An id that matches no branch changes nothing and reports nothing.
    if (mod == "ragdoll")
      game::ragdollConfigure(on, values);
    else if (mod == "rainbowblood")
      game::rainbowBloodConfigure(on, values);
    else if (mod == "bighead")
      game::bigHeadConfigure(on, values);
    else if (mod == "hermithead")
      game::hermitHeadConfigure(on, values);
    else if (mod == "magicianafterimage")
      game::magicianAfterimageConfigure(on, values);
  };
}

}  // namespace vesk
