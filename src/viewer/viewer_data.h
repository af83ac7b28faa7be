// Where vesk-viewer finds its inputs: a portable package around the program
// (the player's arcade ROM zip and PC edition under data/), the PC folder
// that the game's setup chose in its launcher.ini (read, never written), and
// fixed places under a source checkout's root. A path given on the command
// line always wins; the search fills only what is still empty.
#pragma once

#include <string>

namespace vesk::viewer {

struct DataPaths {
  std::string package;      // the package folder, empty without one
  std::string root;         // source root of the developer files
  std::string screenshots;  // F12 pictures and the default batch output
  std::string pc;           // the PC edition: a folder or a zip
  std::string regions;      // arcade region files
  std::string dumps;        // memory dumps of the arcade source
  std::string texsets;      // arcade texture-set file, or empty
};

// The first direct entry of a folder that is a zip file, by byte order of
// the paths; empty when none or the folder cannot be read.
std::string firstZipIn(const std::string& folder);
// Whether the folder directly holds the PC edition's program file (its name
// in any letter case).
bool hasPcProgram(const std::string& folder);
// The arcade ROM set and the PC edition in a package's data folder.
void findPackageData(const std::string& package, std::string& arcadeFound, std::string& pcFound);

// Fills the empty paths. programDir is the program's folder; prefDir the
// preference folder (empty when there is none), where the game keeps its
// settings outside a package and without VESK_PREF_DIR.
void findData(DataPaths& paths, const std::string& programDir, const std::string& prefDir);

// The PC folder that a launcher.ini names: the rest of its last line that
// begins with "pc="; empty when none or the file cannot be read.
std::string launcherPcFolder(const std::string& iniPath);

}  // namespace vesk::viewer
