// The session's side of the Mods page and of a pack's settings page: the
// packs found anew each time the Mods page is built, and the change that
// both pages make, which applies and saves the settings, sets the mods up
// again with the packs now switched on, and gives the menus the blood colour
// of the texture packs now installed.
#include <algorithm>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/start/mod_start.h"

namespace vesk {
namespace {

constexpr int kModsPage = 4;

}  // namespace

void FrontendWiring::bindModsPages(MainLoop& l) {
  Startup& s = l.s;
  game::LaunchConfig& edited = l.w.setupSettings;
  const std::function<void()> changed = [this, &s] {
    hooks.commit();
    applyModOptions(s);
    applier().menuBlood();
  };
  // The settings page of the found pack whose id is exactly `id`.
  const auto settingsPage = [this, &s, &edited, changed](const std::string& id) {
    const auto pack = std::find_if(s.mods.begin(), s.mods.end(),
                                   [&id](const ModPack& p) { return p.id == id; });
    if (pack == s.mods.end()) return;
    openList(game::menuModSettingRows(edited, *pack, changed), pack->name, -1,
             [this] { openCategory(kModsPage); });
  };
  // The rows of the Mods page refer to the session's pack list, which the
  // search replaces here and nowhere else.
  hooks.modRows = [&s, &edited, changed, settingsPage] {
    if (s.hooks.modParts.findMods) s.mods = s.hooks.modParts.findMods(s.modFolders);
    return game::menuModRows(edited, s.mods, changed, settingsPage);
  };
}

}  // namespace vesk
