#include "game/install/manifest.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "game/install/install_folders.h"
#include "util/file_io.h"
#include "util/ascii.h"

namespace vesk::game {
namespace {

// A manifest lists a copy's few thousand files: more is no manifest of ours.
constexpr std::uint64_t kMostManifestBytes = 16u << 20;

std::string manifestPath(const std::string& dir) { return (std::filesystem::path(dir) / kInstallMarker).string(); }

}  // namespace

Manifest readManifest(const std::string& dir) {
  Manifest m;
  std::string text;
  if (readWholeFile(manifestPath(dir), text, kMostManifestBytes) != ReadResult::Ok) return m;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "file") m.files.push_back(value);
    else if (key == "data") m.data.push_back(value);
    else if (key == "shortcut") m.shortcuts.push_back(value);
    else if (key == "regkey") m.regkey = value;
    else if (key == "version") m.version = value;
    else if (key == "steam") m.steam = value == "1";
  }
  return m;
}

bool writeManifest(const std::string& dir, const Manifest& m) {
  std::string text =
      "# Dunmarrow: Ossuvane, installed copy. The uninstaller (Apps & features, or bin\\vesk.exe --uninstall)\n"
      "# removes exactly the files listed here. Do not edit.\n";
  text += "version=" + m.version + "\n";
  if (!m.regkey.empty()) text += "regkey=" + m.regkey + "\n";
  if (m.steam) text += "steam=1\n";
  for (const std::string& s : m.shortcuts) text += "shortcut=" + s + "\n";
  std::set<std::string> written;
  for (const auto& [key, list] : {std::pair{"file=", &m.files}, std::pair{"data=", &m.data}})
    for (const std::string& entry : *list)
      if (written.insert(util::asciiLower(entry)).second) text.append(key).append(entry).append("\n");
  // Through a temporary file: a crash while writing leaves the old manifest
  // whole, so the uninstaller never loses its list.
  std::string error;
  return replaceFile(manifestPath(dir), text, error);
}

}  // namespace vesk::game
