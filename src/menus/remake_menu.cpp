/*
 * Chooses for each menu frame between GPU layers and a CPU picture, and keeps the choice in the
 * front end's layered flag. remakeFrameMode sets that flag before the update, and drawRemakeLayers
 * relies on it once the frame is drawn.
 */
#include "src/menus/remake_menu.h"

#include "game/frontend/frontend.h"
#include "game/frontend/remake_layers.h"
#include "game/hud/hud.h"
#include "src/start/dev_switches.h"

namespace vesk {

bool remakeLayered(const game::Frontend& f, bool hudReady, bool cpuSwitch) {
  if (!hudReady || f.pageLook < 2) return false;
  if (!cpuSwitch) return true;
  const bool modelView = f.pageId == game::Frontend::kGallery || f.pageId == game::Frontend::kScenes;
  return modelView && f.galleryView;
}

void remakeFrameMode(game::Frontend& f, int windowHeight, bool hudReady) {
  // Static, so later changes to the switch have no effect until a restart.
  static const bool cpu = devSwitchOn("VESK_MENU_CPU");
  f.setOutputHeight(windowHeight);
  f.layered = remakeLayered(f, hudReady, cpu);
}

bool remakeLayersShown(const game::Frontend& f, const game::Hud* hud) {
  // A splash stage of 0 or more holds the layers back even on a layered frame.
  return hud && f.layered && f.pageLook >= 2 && f.splashStage < 0;
}

bool drawRemakeLayers(game::Frontend& f, game::Hud* hud, int windowW, int windowH, const game::WindowFit& place) {
  if (!remakeLayersShown(f, hud)) return false;
  hud->drawRemake(f.remakeLayers(), windowW, windowH, place);
  return true;
}

}  // namespace vesk
