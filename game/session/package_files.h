// Finding the game files inside a folder of the package's data, and the
// settings folder that the game and the viewer share.
#pragma once

#include <string>

namespace vesk::game {

// The alphabetically first regular file of the folder that is a zip archive
// (by its name and its contents); empty when there is none.
std::string findPackageZip(const std::string& folder);
// Whether QARNE.EXE (in any case) lies directly in the folder.
bool findPcProgram(const std::string& folder);

// The settings folder of launcher.ini and the other settings files, made
// when missing and always ending in a separator: prefDir (the developer's
// VESK_PREF_DIR) when set, else the package's settings folder, else SDL's
// preference path, else "./cache/".
std::string cacheDirOf(const char* prefDir, const std::string& package);

}  // namespace vesk::game
