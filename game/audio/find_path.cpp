/*
 * Resolves a relative path one component at a time, extending `dir` with the name really on disk,
 * after the file map and zip roots have had their turn.
 */
#include "game/audio/find_path.h"

#include <SDL3/SDL.h>

#include <filesystem>
#include <system_error>

#include "assets/pc_files.h"
#include "assets/pcfs.h"

namespace vesk::game {

std::string findPath(const std::string& root, const std::string& rel, bool useMap) {
  namespace fs = std::filesystem;
  if (useMap) {
    std::string mapped = pcFileMapped(rel);
    if (!mapped.empty()) return mapped;
  }
  if (pcfs::isZip(root) || pcfs::inZip(root + "/x")) return root + "/" + rel;
  fs::path dir = root;
  size_t from = 0;
  while (from <= rel.size()) {
    size_t to = rel.find_first_of("/\\", from);
    if (to == std::string::npos) to = rel.size();
    const std::string part = rel.substr(from, to - from);
    from = to + 1;
    // Doubled, leading or trailing separators give empty parts.
    if (part.empty()) continue;
    std::error_code ec;
    // An exact name wins over one differing in case and saves listing the folder.
    if (fs::exists(dir / part, ec)) {
      dir /= part;
      continue;
    }
    bool found = false;
    // The error-code forms do not throw on an unreadable folder; it counts as no match.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (SDL_strcasecmp(it->path().filename().string().c_str(), part.c_str()) == 0) {
        dir = it->path();
        found = true;
        break;
      }
    // Returns the spelling asked for throughout, dropping case corrections already made.
    if (!found) return (fs::path(root) / rel).string();
  }
  return dir.string();
}

}  // namespace vesk::game
