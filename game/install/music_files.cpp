/*
 * Lists a player's music as pairs of a path to open and a plain file name. musicFiles picks the
 * zip or the folder reader by what it is given, and both filter through musicName and append to
 * the same list. Nothing found and nothing readable look alike to the caller: an empty list.
 */
#include "game/install/music_files.h"

#include <filesystem>
#include <system_error>

#include "assets/pcfs.h"
#include "util/ascii.h"

namespace vesk::game {
namespace {

namespace fs = std::filesystem;

void zipMusic(const std::string& zip, std::vector<std::pair<std::string, std::string>>& out) {
  std::vector<pcfs::ZipItem> items;
  std::string error;
  if (!pcfs::listZip(zip, items, error)) return;
  constexpr std::string_view kFolder = "music/";
  for (const pcfs::ZipItem& item : items) {
    const std::string& name = item.name;
    // music/track02.ogg passes and is listed as track02.ogg; music/extra/a.ogg has a second slash
    // and is left out.
    if (!name.starts_with(kFolder) || name.find('/', kFolder.size()) != std::string::npos) continue;
    if (!musicName(name)) continue;
    out.emplace_back(item.path, name.substr(kFolder.size()));
  }
}

void folderMusic(const std::string& dir, std::vector<std::pair<std::string, std::string>>& out) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string folder = it->path().filename().string();
    // The search goes on after a match, so where Music and music can exist side by side, both are
    // listed.
    if (util::asciiLower(folder) != "music" || !it->is_directory(ec)) continue;
    std::error_code inner;
    for (fs::directory_iterator f(it->path(), inner); !inner && f != end; f.increment(inner)) {
      const std::string name = f->path().filename().string();
      std::error_code kind;
      if (musicName(name) && f->is_regular_file(kind))
        out.emplace_back((fs::path(dir) / folder / name).string(), name);
    }
  }
}

}  // namespace

bool musicName(const std::string& name) {
  // Also keeps size() - 4 below from wrapping round on a short name.
  if (name.size() <= 4) return false;
  const std::string tail = util::asciiLower(name.substr(name.size() - 4));
  return tail == ".ogg" || tail == ".mp3" || tail == ".wav";
}

std::vector<std::pair<std::string, std::string>> musicFiles(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> out;
  if (dir.empty()) return out;
  if (pcfs::isZip(dir))
    zipMusic(dir, out);
  else
    folderMusic(dir, out);
  return out;
}

int musicTracks(const std::string& dir) { return static_cast<int>(musicFiles(dir).size()); }

}  // namespace vesk::game
