// The install manifest, vesk_install.txt in an installed copy's root: what
// the installer made (its files, the imported game data, the shortcuts
// outside the copy, the programs-list key, the version, the Steam entry),
// so that the uninstaller removes exactly those and nothing of the
// player's.
#pragma once

#include <string>
#include <vector>

namespace vesk::game {

struct Manifest {
  std::vector<std::string> files;      // relative to the install folder
  std::vector<std::string> data;       // the imported game data, relative too
  std::vector<std::string> shortcuts;  // full paths outside the copy
  std::string regkey;
  std::string version;
  bool steam = false;
};

// The manifest of the install folder; empty when it cannot be read (a
// folder, a FIFO or a device in its place, or more than 16 MiB).
Manifest readManifest(const std::string& dir);
// Writes the whole manifest (files and data listed once, letter case
// aside); false when it could not be written, the old one then kept.
bool writeManifest(const std::string& dir, const Manifest& manifest);

}  // namespace vesk::game
