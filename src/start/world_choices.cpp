/*
 * Derives the worlds' make-up and the CRT grid from the settings, with questMenus deciding the
 * layout for both forms of worldChoices.
 */
#include "src/start/world_choices.h"

#include "assets/texture_packs.h"
#include "game/menu_pages/quest_menus.h"
#include "game/session/session_helpers.h"
#include "game/session/view_prefetch.h"
#include "src/start/startup.h"

namespace vesk {
namespace {

constexpr int kPcModels = 1, kMixedModels = 2;
constexpr int kPcLayerBit = 8;  // mixed models: the PC edition's 2D layer

}  // namespace

bool questMenus(const Startup& s) { return s.questSim || game::menuQuest; }

WorldChoices worldChoices(const Startup& s) { return worldChoices(s, s.settings, s.boot.pcUsable); }

WorldChoices worldChoices(const Startup& s, const game::LaunchConfig& c, bool pcUsable) {
  const bool quest = questMenus(s);
  return {game::viewPcDirOf(c, pcUsable, quest), game::bloodColour(c, texturePacks()), game::modelMixOf(c, quest)};
}

CrtGrid crtGrid(int models, int mixedModels, bool questMenus) {
  // The mask counts only for mixed models: outside the Quest layout, models 2 with mask 8 gives
  // 640 x 480 and with mask 7 the default grid. PC models take the larger grid whatever the mask
  // or layout.
  const bool pc = models == kPcModels ||
                  (models == kMixedModels && !questMenus && (mixedModels & kPcLayerBit) != 0);
  return pc ? CrtGrid{640, 480} : CrtGrid{};
}

}  // namespace vesk
