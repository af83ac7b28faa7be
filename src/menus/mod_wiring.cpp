/*
 * Stores callables in the start's mod hooks and hands out a table of self-test functions; binding
 * runs none of them, so the mods and exporters do their work when a hook is called. Short adapters
 * stand where a hook's arguments differ from those of the function behind it.
 */
#include "src/menus/mod_wiring.h"

#include <map>

#include "game/mods/builtin_mods.h"
#include "game/menu_pages/menu_pages.h"
#include "game/mods/builtin_packs.h"
#include "game/mods/mod_depth.h"
#include "game/mods/model_export.h"
#include "game/mods/model_pack_test.h"
#include "game/mods/texture_export.h"
#include "game/mods/mod_reader.h"
#include "game/mods/texture_pack_store.h"
#include "src/start/start_hooks.h"

namespace vesk {

void bindMods(StartHooks& hooks) {
  ModParts& parts = hooks.modParts;
  parts.findMods = findMods;
  parts.findModPacks = [](const std::string& folder) { return findModPacks({folder}); };
  // The rows are copied into a map, the form the five configure functions take. A mod name that
  // matches none of them changes nothing and reports nothing.
  parts.configure = [](const std::string& mod, bool on, const ModValues& rows) {
    const std::map<std::string, std::string> values(rows.begin(), rows.end());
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
  parts.setTexturePacks = useTexturePacks;
  // The flag becomes the exporter's leading number, 1 with pc and 0 without. reason goes through
  // by reference, so text the exporter puts there reaches the hook's caller.
  hooks.exportTextures = [](const std::string& dir, bool pc, const std::string& regions, const std::string& pcDir,
                            std::string& reason) { return exportTextures(dir, pc ? 1 : 0, regions, pcDir, reason); };
  hooks.exportModels = [](const std::string& dir, bool pc, const std::string& regions, const std::string& pcDir,
                          const std::vector<std::uint32_t>& ids, std::string& reason) {
    return exportModels(dir, pc ? 1 : 0, regions, pcDir, ids, reason);
  };
}

game::ModsSelfTests modsSelfTests() {
  game::ModsSelfTests tests;
  tests.depth = modDepthTest;
  tests.modelPack = modelPackTest;
  return tests;
}

}  // namespace vesk
