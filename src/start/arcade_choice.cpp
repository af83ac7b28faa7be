/*
 * Settles the folder of region files for a run and keeps it in s.run.regions, from where
 * chooseArcadePaths copies it out beside two paths it passes on untouched. The sources are tried
 * in a fixed order and the first that applies ends the search.
 */
#include "src/start/arcade_choice.h"

#include <SDL3/SDL.h>

#include <filesystem>

#include "game/checks/arcade_check.h"
#include "src/start/startup.h"

namespace vesk {

game::CheckReport checkAcceptedArcade(const std::string& set, const std::string& regions,
                                      bool force) {
  return game::checkArcade(set, regions, force, {});
}

bool chooseArcadeRoms(Startup& s, std::string& error) {
  RunOptions& run = s.run;
  const bool arcadeGiven = run.settings.arcade.has_value();
  // With an arcade set given as well, the check below still runs and overwrites run.regions.
  // Without one, a second call returns here, since the first success left the folder filled.
  if (!run.regions.empty() && !arcadeGiven) return true;
  // A run nobody watches, or one without the setup window where the ROM set
  // is chosen, takes the developer's export.
  if (!arcadeGiven && (!s.interactive || !run.launcher)) {
    const std::string exported = s.root + "/private/arcade_exports/regions";
    std::error_code ec;
    // With ec passed, a failed look-up counts as no export instead of throwing.
    if (std::filesystem::exists(exported + "/maincpu.bin", ec)) {
      run.regions = exported;
      return true;
    }
    if (s.settings.arcade.empty()) {
      error =
          "no arcade ROMs chosen: start the setup (vesk --setup) once, or pass --arcade <ROM "
          "zip or folder>";
      return false;
    }
  }
  const std::string regions = s.settingsFolder + "arcade_regions";
  const game::CheckReport report = s.arcadeCheck(s.settings.arcade, regions, run.forceCheck);
  // Logged before the verdict, because error carries only a summary.
  for (const std::string& line : report.lines) SDL_Log("[files] %s", line.c_str());
  if (!report.ok) {
    error = "the arcade ROMs did not pass the files check";
    return false;
  }
  run.regions = regions;
  return true;
}

bool chooseArcadePaths(Startup& s, std::string& regions, std::string& texsets, std::string& dumps,
                       std::string& error) {
  if (!chooseArcadeRoms(s, error)) return false;
  regions = s.run.regions;
  texsets = s.run.texsets;
  dumps = s.run.dumps;
  return true;
}

}  // namespace vesk
