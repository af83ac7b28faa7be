// Finding the game files inside a folder of the package's data.
#pragma once

#include <string>

namespace vesk::game {

// The alphabetically first regular file of the folder that is a zip archive
// (by its name and its contents); empty when there is none.
std::string findPackageZip(const std::string& folder);
// Whether QARNE.EXE (in any case) lies directly in the folder.
bool findPcProgram(const std::string& folder);

}  // namespace vesk::game
