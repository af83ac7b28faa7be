/*
 * Finds the folder of the arcade region files and hands it to the front end, which is left as it
 * is when none is found.
 */
#include "src/frontend/remake_blood.h"

#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/start/startup.h"
#include "src/start/dev_tools.h"

namespace vesk {

std::string menuRegionsGuess(const Startup& s) {
  return menuRegionsGuess(s.run.regions, s.settingsFolder, s.run.root);
}

void FrontendWiring::bindRemakeBlood(MainLoop& l) {
  const std::string regions = menuRegionsGuess(l.s);
  if (!regions.empty()) frontend->setArcadeRegions(regions);
}

}  // namespace vesk
