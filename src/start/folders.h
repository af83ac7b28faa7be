// The folders the game finds its files in: the program's, the package's, the
// settings folder, the root of a development checkout, and the data roots.
#pragma once

#include <string>
#include <vector>

namespace vesk {

// The program's folder (SDL's base path, ending in a separator), or ".".
std::string programFolder();
// The running program's own path, links resolved; empty when unknown.
std::string programPath();

// The package folder: the program folder's parent when the marker file
// vesk_package.txt lies there; empty when the program is not in a package.
std::string packageFolder();
std::string packageFolderOf(const std::string& programFolder);

// The settings folder, always ending in a separator: VESK_PREF_DIR, else the
// package's settings folder, else SDL's preference path, else "./cache/"
// (game::cacheDirOf).
std::string cacheDir();

// The root folder: the program folder two levels up, or the package folder
// when the marker lies beside the program folder and the checkout's private
// folder does not exist. `rootOption` (--root) wins when given.
std::string rootFolder(const std::string& rootOption, const std::string& programFolder);

// Where the wordmark, the prompt icons and the language folders are looked
// for, in this order.
std::vector<std::string> dataRoots(const std::string& package, const std::string& root,
                                   const std::string& programFolder);
// The first root's data/ui/ossuvane_wordmark.png, and the first root's
// data/ui/prompts that holds the icon packs; empty where none has one.
std::string wordmarkFile(const std::vector<std::string>& roots);
std::string promptIconFolder(const std::vector<std::string>& roots);
std::vector<std::string> crosshairFolders(const std::string& package, const std::string& root,
                                          const std::string& settings);
std::vector<std::string> modFolders(const std::string& modsDirOption, const std::string& package,
                                    const std::string& root, const std::string& settings);

// The game files that a package carries in its data folder; empty where it
// carries none.
struct PackageData {
  std::string arcade;  // the ROM set: data/vesk.zip, a zip in data/arcade, or that folder
  std::string pc;      // the PC edition: data/pc, a subfolder of it, or a zip in it
};
PackageData packageData(const std::string& package);

}  // namespace vesk
