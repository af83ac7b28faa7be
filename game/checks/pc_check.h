// The PC edition files check: the 156 files of the 1998 release by size
// and SHA-1, found wherever they lie in the chosen folder or zip, with the
// accepted other versions, and the file map by which the game reads them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/checks/arcade_check.h"
#include "game/checks/check_report.h"
#include "game/checks/pc_tables.h"

namespace vesk::game {

// Clears fileMap and fills it with every accepted table file under its
// table path and every other file of the game folder under its lower-case
// relative name. cachePath remembers verified files by path and stamp.
CheckReport checkPc(const std::string& pcPath, const std::string& cachePath,
                    std::map<std::string, std::string>& fileMap, const CheckProgress& progress,
                    const PcTables& tables = pcTables());

// The table's relative paths in table order.
std::vector<std::string> pcManifestPaths();

}  // namespace vesk::game
