/*
 * Looks through one folder level for the package's archive or the PC program, and chooses where
 * settings are kept. Both searches share a sorted listing, so their answer does not depend on the
 * order in which the file system returns names. File system errors raise no exception here: an
 * unreadable folder simply looks empty.
 */
#include "game/session/package_files.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "assets/pcfs.h"

namespace vesk::game {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> regularFiles(const std::string& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // The error_code overloads report a missing folder through ec, which ends the loop before its
  // first pass.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Only a is raised to capitals, so b must be given in capitals. Names of different length never
// match.
bool sameLetters(const std::string& a, const char* b) {
  return std::equal(
      a.begin(), a.end(), b, b + std::char_traits<char>::length(b),
      [](char x, char y) { return std::toupper(static_cast<unsigned char>(x)) == y; });
}

}  // namespace

// The first path that passes both tests wins: with a.zip unreadable as an archive and b.zip sound,
// b.zip is returned.
std::string findPackageZip(const std::string& folder) {
  std::vector<pcfs::ZipItem> items;
  std::string error;
  for (const fs::path& p : regularFiles(folder)) {
    // A file only named like an archive does not count.
    if (pcfs::isZip(p.string()) && pcfs::listZip(p.string(), items, error)) return p.string();
  }
  return "";
}

bool findPcProgram(const std::string& folder) {
  const auto files = regularFiles(folder);
  return std::any_of(files.begin(), files.end(), [](const fs::path& p) {
    return sameLetters(p.filename().string(), "QARNE.EXE");
  });
}

std::string cacheDirOf(const char* prefDir, const std::string& package) {
  std::error_code ec;
  if (prefDir && *prefDir) {
    std::string dir = prefDir;
    // Callers append file names directly, so "cfg" becomes "cfg/", while a name ending in either
    // kind of slash is kept.
    if (dir.back() != '/' && dir.back() != '\\') dir += '/';
    fs::create_directories(dir, ec);
    return dir;
  }
  if (!package.empty()) {
    const std::string dir = package + "/settings/";
    fs::create_directories(dir, ec);  // a failure shows when a file is written there
    return dir;
  }
  // SDL allocates this string, so it is copied before being freed.
  if (char* pref = SDL_GetPrefPath("vesk-rewrite", "vesk")) {
    const std::string dir = pref;
    SDL_free(pref);
    return dir;
  }
  return "./cache/";
}

}  // namespace vesk::game
