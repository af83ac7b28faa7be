/*
 * Works out which files and folders the viewer reads. findData() fills the paths that are still
 * empty in falling order of preference: the package around the program, then the game's saved
 * settings, then fixed places under the root. The steps depend on that order, since each one tests
 * whether an earlier one has already filled the path. Folder queries take an error_code, so
 * something unreadable counts as absent instead of throwing.
 */
#include "src/viewer/viewer_data.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "assets/pcfs.h"
#include "game/checks/arcade_check.h"
#include "game/session/package_files.h"
#include "game/settings/setting_codecs.h"

namespace vesk::viewer {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPcProgram = "QARNE.EXE";

bool isRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}
bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// The direct entries of a folder; as many as could be read when the listing
// fails part-way, none when it cannot be opened.
std::vector<fs::directory_entry> entriesOf(const fs::path& folder) {
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // The increment reports failure through ec, which ends the loop with the entries gathered so
  // far. The standard leaves the listing order open, so callers that need a stable choice take the
  // smallest path.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) out.push_back(*it);
  return out;
}

bool isEntryFile(const fs::directory_entry& e) {
  std::error_code ec;
  return e.is_regular_file(ec);
}

// Any regular file below the folder that is not a text file: a folder of
// loose ROM files.
bool holdsLooseRoms(const fs::path& folder) {
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!isEntryFile(*it)) continue;
    // A file without an extension counts as a ROM, and .TXT is ignored like .txt. The walk stops
    // at the first match.
    const std::string ext = it->path().extension().string();
    if (SDL_strcasecmp(ext.c_str(), ".txt") != 0) return true;
  }
  return false;
}

// A path normalised lexically, without a trailing separator.
fs::path normal(const fs::path& p) {
  // Normalising "/opt/app/bin/.." gives "/opt/app/", whose empty filename is removed by taking the
  // parent, "/opt/app". A bare root has no relative part and is left as it is. Symbolic links are
  // not resolved.
  fs::path n = p.lexically_normal();
  if (!n.has_filename() && n.has_relative_path()) n = n.parent_path();
  return n;
}

}  // namespace

std::string firstZipIn(const std::string& folder) {
  std::vector<std::string> zips;
  for (const auto& e : entriesOf(folder))
    if (isEntryFile(e) && pcfs::isZip(e.path().string())) zips.push_back(e.path().string());
  if (zips.empty()) return {};
  return *std::min_element(zips.begin(), zips.end());
}

bool hasPcProgram(const std::string& folder) {
  for (const auto& e : entriesOf(folder))
    if (isEntryFile(e) && SDL_strcasecmp(e.path().filename().string().c_str(), kPcProgram) == 0) return true;
  return false;
}

void findPackageData(const std::string& package, std::string& arcadeFound, std::string& pcFound) {
  const fs::path data = fs::path(package) / "data";
  const fs::path arcade = data / "arcade";
  const fs::path pc = data / "pc";
  // For the arcade set, data/vesk.zip comes before the first zip in data/arcade, and a folder of
  // loose files is tried last.
  if (isRegularFile(data / "vesk.zip"))
    arcadeFound = (data / "vesk.zip").string();
  else
    arcadeFound = firstZipIn(arcade.string());

  // The PC program directly in data/pc wins, then the subfolder with the smallest path that holds
  // it, then a zip. With the program in both pc/a and pc/b, pc/a is chosen.
  if (hasPcProgram(pc.string())) {
    pcFound = pc.string();
  } else {
    std::vector<std::string> folders;
    for (const auto& e : entriesOf(pc)) {
      std::error_code ec;
      if (e.is_directory(ec) && hasPcProgram(e.path().string())) folders.push_back(e.path().string());
    }
    if (!folders.empty())
      pcFound = *std::min_element(folders.begin(), folders.end());
    else
      pcFound = firstZipIn(pc.string());
  }

  if (arcadeFound.empty() && isDirectory(arcade) && holdsLooseRoms(arcade)) arcadeFound = arcade.string();
}

std::string launcherPcFolder(const std::string& iniPath) {
  std::ifstream in(iniPath);
  std::string line, pc;
  // Later lines replace earlier ones, so a final "pc=" with nothing after it gives an empty
  // result. A file that cannot be opened yields no lines.
  while (std::getline(in, line))
    if (line.rfind("pc=", 0) == 0) pc = line.substr(3);
  return pc;
}

void findData(DataPaths& paths, const std::string& programDir, const std::string& prefDir) {
  const fs::path base = programDir.empty() ? fs::path(".") : fs::path(programDir);
  const fs::path parent = normal(base / "..");
  // The marker file sits one level above the program's folder and makes that parent the package.
  if (present(parent / "vesk_package.txt")) paths.package = parent.string();
  if (paths.root.empty() && !paths.package.empty()) paths.root = paths.package;

  if (!paths.package.empty()) {
    paths.screenshots = paths.package + "/screenshots";
    std::string arcadeFound, pcFound;
    findPackageData(paths.package, arcadeFound, pcFound);
    if (paths.pc.empty() && !pcFound.empty()) {
      paths.pc = pcFound;
      SDL_Log("[files] PC files from the package's data: %s", paths.pc.c_str());
    }
    if (paths.regions.empty() && !arcadeFound.empty()) {
      SDL_Log("[files] arcade ROMs from the package's data: %s", arcadeFound.c_str());
      const std::string built = paths.package + "/settings/arcade_regions";
      const game::CheckReport report = game::checkArcade(arcadeFound, built, false, nullptr);
      for (const std::string& line : report.lines) SDL_Log("[files] %s", line.c_str());
      // The built folder is used only after a successful check. Otherwise regions stays empty here
      // and gets the default under the root below.
      if (report.ok) paths.regions = built;
    }
    // This hint has to come before the defaults below, which fill both paths whether or not the
    // files exist.
    if (paths.regions.empty() && paths.pc.empty())
      SDL_Log("no game files found: put your arcade ROM zip in data\\arcade and your PC game in data\\pc");
  }

  // Without a package the root is two levels above the program: "/src/build/bin" gives "/src".
  if (paths.root.empty()) paths.root = normal(base / ".." / "..").string();
  if (paths.screenshots.empty()) paths.screenshots = paths.root + "/private/screenshots";
  if (paths.regions.empty()) paths.regions = paths.root + "/private/arcade_exports/regions";
  // The PC folder the game's setup window chose, from the launcher.ini the
  // game writes: the package's settings folder, else the preference folder.
  // In a package the game keeps it relative to the package folder.
  const std::string settings = paths.package.empty() ? prefDir : game::cacheDirOf(nullptr, paths.package);
  if (paths.pc.empty() && !settings.empty()) {
    paths.pc = game::fromBase(launcherPcFolder((fs::path(settings) / "launcher.ini").string()), paths.package);
    if (!paths.pc.empty()) SDL_Log("[files] PC files from the game's settings: %s", paths.pc.c_str());
  }
  if (paths.pc.empty()) paths.pc = paths.root + "/private/pcharness/game";
  if (paths.dumps.empty()) {
    paths.dumps = paths.root + "/private/mame_dumps/fullgame_bufram";
    // The second dump folder is taken without a check when the first has no index.txt.
    if (!present(paths.dumps + "/index.txt")) paths.dumps = paths.root + "/private/mame_dumps/fullgame_us";
  }
  // Unlike the paths above, this one stays empty when the file is missing.
  if (paths.texsets.empty() && present(paths.root + "/private/arcade_texsets.txt"))
    paths.texsets = paths.root + "/private/arcade_texsets.txt";
}

}  // namespace vesk::viewer
