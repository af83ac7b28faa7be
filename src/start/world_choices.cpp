#include "src/start/world_choices.h"

#include "assets/texture_packs.h"
#include "game/menu_pages/quest_menus.h"
#include "game/session/session_helpers.h"
#include "game/session/view_prefetch.h"
#include "src/start/startup.h"

namespace vesk {

bool questMenus(const Startup& s) { return s.questSim || game::menuQuest; }

WorldChoices worldChoices(const Startup& s) {
  const game::LaunchConfig& c = s.settings;
  const bool quest = questMenus(s);
  return {game::viewPcDirOf(c, s.boot.pcUsable, quest), game::bloodColour(c, texturePacks()),
          game::modelMixOf(c, quest)};
}

}  // namespace vesk
