/*
 * Proposes and judges target folders by asking the file system, and changes nothing on disk. A
 * picked folder goes through installDirFor, which may append the subfolder, and installDirProblem
 * then words the objection to a folder, if there is one. Both rely on isInstall, so an existing
 * installed copy is accepted although it is not empty.
 */
#include "game/install/install_folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "util/ascii.h"

namespace vesk::game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSubfolder = "VESK Ossuvane";

// The weakly canonical form with ASCII letters lowered; empty on an error.
std::string folded(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return {};
  const std::string s = fs::weakly_canonical(absolute, ec).string();
  return ec ? std::string() : util::asciiLower(s);
}

// An error counts as not empty, so a folder that cannot be listed is not taken for a free one.
bool emptyFolder(const fs::path& dir) {
  std::error_code ec;
  const bool empty = fs::is_empty(dir, ec);
  return !ec && empty;
}

}  // namespace

std::string defaultInstallDir() {
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/Games/VESK Ossuvane";
}

bool isInstall(const std::string& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(dir) / kInstallMarker, ec);
}

std::string installDirFor(const std::string& chosen) {
  if (chosen.empty()) return chosen;
  std::error_code ec;
  const fs::file_status st = fs::status(chosen, ec);
  // A missing folder may also set ec, but that is a normal choice; other errors return the pick
  // unchanged.
  if (ec && st.type() != fs::file_type::not_found) return chosen;
  if (!fs::exists(st) || isInstall(chosen)) return chosen;
  if (fs::is_directory(st) && emptyFolder(chosen)) return chosen;
  return (fs::path(chosen) / kSubfolder).string();
}

std::string installDirProblem(const std::string& dir, const std::string& from) {
  if (dir.empty()) return "Choose a folder for the game.";
  const fs::path p(dir);
  if (!p.has_root_directory()) return "Choose a full path, e.g. " + defaultInstallDir() + ".";
  std::error_code ec;
  const fs::file_status root = fs::status(p.root_path(), ec);
  if (ec || !fs::exists(root)) return "The drive " + p.root_name().string() + " is not there.";
  const fs::file_status st = fs::status(p, ec);
  const bool known = st.type() != fs::file_type::none && st.type() != fs::file_type::not_found && st.type() != fs::file_type::unknown;
  if (known && !fs::is_directory(st)) return "There is a file of that name: choose a folder.";
  if (fs::is_directory(st) && !isInstall(dir) && !emptyFolder(p))
    return "That folder has other files in it: choose an empty or new folder, e.g. " + (p / kSubfolder).string() + ".";
  if (from.empty()) return {};
  const std::string a = folded(dir), b = folded(from);
  if (a == b && !isInstall(from)) return "That is this folder: the game runs from here already (Play from here).";
  // The separator check keeps siblings apart: with from /opt/vesk, /opt/vesk/new is refused and
  // /opt/vesk2 is not.
  if (a.size() > b.size() && a.compare(0, b.size(), b) == 0 && (a[b.size()] == '/' || a[b.size()] == '\\'))
    return "Not inside this folder: choose a folder outside it.";
  return {};
}

std::int64_t freeBytes(const std::string& dir) {
  // The folder may not exist yet, so the nearest existing parent is measured: for /games/new/vesk
  // with only /games present, that is /games. A relative path without an existing parent ends up
  // empty and gives -1.
  fs::path p = dir;
  while (!p.empty()) {
    std::error_code ec;
    if (fs::exists(fs::status(p, ec)) && !ec) break;
    const fs::path parent = p.parent_path();
    if (parent == p) break;
    p = parent;
  }
  if (p.empty()) return -1;
  std::error_code ec;
  const fs::space_info space = fs::space(p, ec);
  return ec ? -1 : std::int64_t(space.available);
}

}  // namespace vesk::game
