/*
 * Gives the front end a folder of arcade regions, preferring the one named for the run.
 */
#include "src/remake_blood.h"

#include "src/frontend_wiring.h"
#include "src/main_loop.h"
#include "src/startup.h"
#include "util/file_io.h"

namespace vesk {

std::string menuRegionsGuess(const Startup& s) {
  if (!s.run.regions.empty()) return s.run.regions;
  const std::string built = s.settingsFolder + "arcade_regions";
  // One file decides for the whole folder; without it the front end stays untouched.
  return fileExists(built + "/maincpu.bin") ? built : std::string();
}

void FrontendWiring::bindRemakeBlood(MainLoop& l) {
  const std::string regions = menuRegionsGuess(l.s);
  if (!regions.empty()) frontend->setArcadeRegions(regions);
}

}  // namespace vesk
