/*
 * Turns the program's location and the folder options of the command line into the places where
 * data, settings, mods and game files are looked for. programFolder() feeds packageFolder(), and
 * that in turn cacheDir(); dataRoots() builds the ordered list that wordmarkFile() and
 * promptIconFolder() search, first match first. packageData() goes further and looks inside a
 * package for the game files themselves. Failed disk lookups in this code count as "not there",
 * and no result is kept between calls.
 */
#include "src/start/folders.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "game/session/package_files.h"
#include "src/start/dev_switches.h"
#include "util/winshell.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// With the error_code form a path that cannot be queried does not throw.
bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::status(path, ec));
}

// A folder joined with ".." `levels` times, made lexically normal (the
// result keeps its trailing separator).
std::string up(const std::string& folder, int levels) {
  // From "/opt/vesk/bin/" one level gives "/opt/vesk/" and two give "/opt/". Only the text is
  // worked on: links are not followed and the folders need not exist.
  fs::path p(folder);
  for (int i = 0; i < levels; ++i) p /= "..";
  return p.lexically_normal().string();
}

// Whether a folder holds, at any depth, a file that is not a ".txt".
bool holdsRoms(const std::string& folder) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // An entry whose type cannot be read is passed over without ending the walk, because the
    // increment writes ec anew.
    if (!it->is_regular_file(ec)) continue;
    std::string ext = it->path().extension().string();
    // Lower case makes "README.TXT" a text file too; a file without any extension counts as a ROM.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (ext != ".txt") return true;
  }
  return false;
}

}  // namespace

std::string programFolder() {
  const char* base = SDL_GetBasePath();
  return base && *base ? base : ".";
}

std::string programPath() { return winshell::selfExePath(); }

std::string packageFolderOf(const std::string& program) {
  const std::string parent = up(program, 1);
  return exists(parent + "vesk_package.txt") ? parent : "";
}

std::string packageFolder() { return packageFolderOf(programFolder()); }

std::string cacheDir() { return game::cacheDirOf(devSwitch("VESK_PREF_DIR"), packageFolder()); }

std::string rootFolder(const std::string& rootOption, const std::string& program) {
  if (!rootOption.empty()) return rootOption;
  const std::string twoUp = up(program, 2);
  const std::string parent = up(program, 1);
  // A checkout's private folder wins over the marker, so a package folder built inside a checkout
  // still gives the checkout as root.
  if (!exists(twoUp + "/private") && exists(parent + "vesk_package.txt")) return parent;
  return twoUp;
}

std::vector<std::string> dataRoots(const std::string& package, const std::string& root,
                                   const std::string& program) {
  std::vector<std::string> roots;
  if (!package.empty()) roots.push_back(package);
  if (!root.empty()) roots.push_back(root);
  // Added without a condition, so the list has at least one entry; it may repeat `root`, which
  // only repeats a lookup.
  roots.push_back(up(program, 2));
  return roots;
}

std::string wordmarkFile(const std::vector<std::string>& roots) {
  for (const std::string& root : roots)
    if (exists(root + "/data/ui/ossuvane_wordmark.png")) return root + "/data/ui/ossuvane_wordmark.png";
  return "";
}

std::string promptIconFolder(const std::vector<std::string>& roots) {
  // One icon stands for all the packs: a root without this file is passed over even if it holds
  // other icons.
  for (const std::string& root : roots)
    if (exists(root + "/data/ui/prompts/plume/ps5/PS5_Cross.png")) return root + "/data/ui/prompts";
  return "";
}

std::vector<std::string> crosshairFolders(const std::string& package, const std::string& root,
                                          const std::string& settings) {
  std::vector<std::string> folders;
  if (!package.empty()) folders.push_back(package + "/data/crosshairs");
  if (!root.empty()) folders.push_back(root + "/data/crosshairs");
  // Joined without a slash, so `settings` must end in a separator, as cacheDir() does.
  folders.push_back(settings + "crosshairs");
  return folders;
}

std::vector<std::string> modFolders(const std::string& modsDirOption, const std::string& package,
                                    const std::string& root, const std::string& settings) {
  std::vector<std::string> folders;
  // The folder given on the command line goes in front of the package's, the root's and the
  // settings folder's.
  if (!modsDirOption.empty()) folders.push_back(modsDirOption);
  if (!package.empty()) folders.push_back(package + "/data/mods");
  if (!root.empty()) folders.push_back(root + "/data/mods");
  folders.push_back(settings + "mods");
  return folders;
}

PackageData packageData(const std::string& package) {
  PackageData found;
  if (package.empty()) return found;
  const fs::path data = fs::path(package) / "data";
  std::error_code ec;
  const std::string arcadeDir = (data / "arcade").string();
  if (fs::is_regular_file(data / "vesk.zip", ec)) {
    found.arcade = (data / "vesk.zip").string();
  } else if (std::string zip = game::findPackageZip(arcadeDir); !zip.empty()) {
    found.arcade = zip;
  } else if (fs::is_directory(arcadeDir, ec) && holdsRoms(arcadeDir)) {
    found.arcade = arcadeDir;
  }

  const std::string pcDir = (data / "pc").string();
  if (game::findPcProgram(pcDir)) {
    found.pc = pcDir;
    return found;
  }
  std::vector<std::string> subfolders;
  for (fs::directory_iterator it(pcDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) subfolders.push_back(it->path().string());
  }
  // The directory iterator gives no fixed order; sorting makes the same subfolder win on every
  // computer when several hold the PC program.
  std::sort(subfolders.begin(), subfolders.end());
  for (const std::string& sub : subfolders) {
    if (game::findPcProgram(sub)) {
      found.pc = sub;
      return found;
    }
  }
  // The zip is tried last, after the unpacked folders.
  found.pc = game::findPackageZip(pcDir);
  return found;
}

}  // namespace vesk
