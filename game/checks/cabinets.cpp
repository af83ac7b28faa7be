#include "game/checks/cabinets.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "game/checks/check_files.h"

namespace vesk::cab {

namespace {

namespace fs = std::filesystem;
using game::checks::lower;

constexpr int kCabinetDepth = 3;

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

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
  std::int32_t placed = 0;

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
    fs::remove(dest, ec);
    if (move) {
      fs::rename(file, dest, ec);
      if (!ec) {
        ++placed;
        return;
      }
    }
    if (fs::copy_file(file, dest, fs::copy_options::overwrite_existing, ec) && !ec) ++placed;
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

std::int32_t arrange(const std::string& unpacked, const std::string& cdFolder, const std::string& gameFolder,
                     const std::vector<std::string>& pcFiles) {
  Arranger a;
  a.game = gameFolder;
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

}  // namespace vesk::cab
