// Where the arcade region files come from: a --regions folder as it is, a
// developer export in a run nobody watches, or the chosen ROM set checked
// and built into the settings folder's arcade_regions.
#pragma once

#include <functional>
#include <string>

#include "game/checks/check_report.h"

namespace vesk {

struct Startup;

// Verifies a ROM set (a folder or zip) and builds or reuses its regions.
using ArcadeCheck =
    std::function<game::CheckReport(const std::string& set, const std::string& regions, bool force)>;
// The check of the accepted set.
game::CheckReport checkAcceptedArcade(const std::string& set, const std::string& regions,
                                      bool force);

// Settles the run's regions folder; false with the reason in error.
bool chooseArcadeRoms(Startup& s, std::string& error);
// The same for the menus' background runs: the run's three arcade paths
// once the regions are settled.
bool chooseArcadePaths(Startup& s, std::string& regions, std::string& texsets, std::string& dumps,
                       std::string& error);

}  // namespace vesk
