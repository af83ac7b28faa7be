// The arcade ROM set check: finds the 29 ROMs by size and CRC-32 under a
// folder or in zips, verifies them by SHA-1 and builds the region files.
#pragma once

#include <functional>
#include <string>

#include "game/checks/arcade_roms.h"
#include "game/checks/check_report.h"

namespace vesk::game {

using CheckProgress = std::function<void(const std::string&)>;

// Checks `source` (a folder, a zip or one file) against the accepted set
// and builds the regions in regionsDir, or reuses those its stamp vouches
// for unless force is set.
CheckReport checkArcade(const std::string& source, const std::string& regionsDir, bool force,
                        const CheckProgress& progress);

// The same against any ROM set (tests use synthetic ones).
CheckReport checkArcadeSet(const RomSetSpec& set, const std::string& source, const std::string& regionsDir,
                           bool force, const CheckProgress& progress);

}  // namespace vesk::game
