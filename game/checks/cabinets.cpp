#include "game/checks/cabinets.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <SDL3/SDL.h>

#include "game/checks/check_files.h"
#include "util/winshell.h"

namespace vesk::cab {

namespace {

namespace fs = std::filesystem;
using game::checks::lower;

constexpr int kTimeout = 900;  // seconds for one run of an unpacking program
constexpr int kCabinetDepth = 3;

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

struct Found {
  fs::path path;
  std::string rel;  // below root
};

// The regular files below root (links to files count, links to folders are
// not entered), listed before any is moved; an iteration error ends the list.
std::vector<Found> filesBelow(const fs::path& root) {
  std::vector<Found> files;
  const std::size_t skip = root.string().size();
  std::error_code ec;
  fs::recursive_directory_iterator it(root, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string rel = it->path().string().substr(skip);
    rel.erase(0, rel.find_first_not_of('/'));
    files.push_back({it->path(), rel});
  }
  return files;
}

// Where an installed game keeps a file that the list does not name.
std::string installedPlace(const std::string& rel, const std::string& name) {
  if (name == "rovira.rbh") return "CAM/ALLSTAGE/" + rel;
  if (name == "evtall.rbh") return "EVT/ALLSTAGE/" + rel;
  if (name == "spr.rbh") return "SPRITE/" + rel;
  const std::size_t slash = rel.find('/');
  if (slash != std::string::npos && lower(rel.substr(0, slash)).rfind("stage", 0) == 0) return "ART/" + rel;
  if (slash == std::string::npos && name.size() > 4 && endsWith(name, ".rbh")) return "SOUND/" + rel;
  return rel;
}

struct Arranger {
  fs::path game;
  std::multimap<std::string, std::string> names;  // last component lower-cased -> the list's path
  const detail::PlaceOps& ops;
  std::int32_t placed = 0;

  // Nothing at the destination is removed before the file is there whole:
  // a move renames over it, a copy is written beside it and renamed over it.
  void place(const fs::path& file, std::string rel, bool move) {
    std::replace(rel.begin(), rel.end(), '\\', '/');
    const std::string r = lower(rel);
    const std::string n = lower(fs::path(rel).filename().string());
    std::string target;
    for (auto [it, end] = names.equal_range(n); it != end && target.empty(); ++it)
      if (endsWith(lower(it->second), r)) target = it->second;
    if (target.empty()) target = installedPlace(rel, n);

    const fs::path dest = game / target;
    std::error_code ec;
    if (fs::equivalent(file, dest, ec) && !ec) {
      ++placed;
      return;
    }
    fs::create_directories(dest.parent_path(), ec);
    if (move) {
      ec.clear();
      ops.rename(file, dest, ec);
      if (!ec) {
        ++placed;
        return;
      }
    }
    fs::path copy = dest;
    copy += ".new";
    ec.clear();
    ops.copy(file, copy, ec);
    if (!ec) ops.rename(copy, dest, ec);
    if (!ec) {
      ++placed;
      return;
    }
    std::error_code ignored;
    fs::remove(copy, ignored);
    SDL_Log("cabinets: cannot place %s: %s", rel.c_str(), ec.message().c_str());
  }
};

}  // namespace

std::string gameCabinet(const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return "";
  std::string cabinet;
  bool program = false;
  fs::recursive_directory_iterator it(folder, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (it.depth() >= kCabinetDepth) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string name = lower(it->path().filename().string());
    if (name == "qarne.exe") program = true;
    if (name == "cab1.cab" && cabinet.empty() && lower(it->path().parent_path().filename().string()) == "cab")
      cabinet = it->path().string();
  }
  return program ? "" : cabinet;
}

namespace detail {

bool extractSetWith(const std::string& cabinet, const std::string& destination, std::string& error,
                    bool& noProgram, const std::string& systemTar) {
  noProgram = false;
  std::error_code ec;
  fs::create_directories(destination, ec);
  // The programs get their arguments as one text split at blanks outside
  // double quotes, with no escape: a path holding a quote cannot be passed
  // as one argument. Absolute paths never read as an option.
  const std::string cab = fs::absolute(cabinet, ec).string();
  const std::string dest = fs::absolute(destination, ec).string();
  if (cab.find('"') != std::string::npos || dest.find('"') != std::string::npos) {
    error = "a path with a double quote (\") cannot be handed to the unpacking program";
    return false;
  }
  if (const std::string cabextract = winshell::findProgram("cabextract"); !cabextract.empty()) {
    // cabextract follows the set from the first cabinet by itself.
    if (winshell::runHidden(cabextract, "-q -d " + quoted(dest) + " " + quoted(cab), kTimeout) == 0) return true;
    error = "cabextract failed";
    return false;
  }
  // Debian's tar is GNU tar, which reads no cabinets: bsdtar first, then a
  // system tar that may be a bsdtar.
  std::string tar = winshell::findProgram("bsdtar");
  if (tar.empty() && fs::exists(systemTar, ec)) tar = systemTar;
  if (tar.empty()) {
    noProgram = true;
    error = "no cabextract or bsdtar";
    return false;
  }
  int unpacked = 0;
  const fs::path folder = fs::path(cab).parent_path();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = lower(it->path().filename().string());
    if (name.size() < 5 || !endsWith(name, ".cab")) continue;
    const std::string entry = (folder / it->path().filename()).string();
    if (entry.find('"') != std::string::npos) continue;
    if (winshell::runHidden(tar, "-xf " + quoted(entry) + " -C " + quoted(dest), kTimeout) == 0) ++unpacked;
  }
  if (unpacked > 0) return true;
  error = "bsdtar could not read the cabinets";
  return false;
}

}  // namespace detail

bool extractSet(const std::string& cabinet, const std::string& destination, std::string& error, bool& noProgram) {
  return detail::extractSetWith(cabinet, destination, error, noProgram, "/usr/bin/tar");
}

namespace detail {

std::int32_t arrangeWith(const std::string& unpacked, const std::string& cdFolder, const std::string& gameFolder,
                         const std::vector<std::string>& pcFiles, const PlaceOps& ops) {
  Arranger a{gameFolder, {}, ops};
  for (const std::string& name : pcFiles) a.names.emplace(lower(fs::path(name).filename().string()), name);
  for (const Found& f : filesBelow(unpacked)) a.place(f.path, f.rel, true);
  if (!cdFolder.empty()) {
    std::error_code ec;
    for (fs::directory_iterator it(cdFolder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      if (lower(it->path().filename().string()) != "art" || !it->is_directory(typeError)) continue;
      // Placed with the folder's own name in front: ART/...
      for (const Found& f : filesBelow(it->path()))
        a.place(f.path, it->path().filename().string() + "/" + f.rel, false);
    }
  }
  return a.placed;
}

}  // namespace detail

std::int32_t arrange(const std::string& unpacked, const std::string& cdFolder, const std::string& gameFolder,
                     const std::vector<std::string>& pcFiles) {
  const detail::PlaceOps ops{
      [](const fs::path& from, const fs::path& to, std::error_code& ec) { fs::rename(from, to, ec); },
      [](const fs::path& from, const fs::path& to, std::error_code& ec) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
      }};
  return detail::arrangeWith(unpacked, cdFolder, gameFolder, pcFiles, ops);
}

}  // namespace vesk::cab
