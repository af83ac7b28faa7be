// Installing a copy of the game into a folder of the player's choice: the
// package's program files, the player's own game data imported under data/,
// the settings carried over, the install manifest, the icon picture, the
// shortcuts where the platform has them and the Steam entry; and removing
// such a copy again by its manifest.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "game/checks/arcade_roms.h"
#include "game/checks/pc_tables.h"

namespace vesk::game {

// What an install is asked to do.
struct InstallOptions {
  std::string dir;           // the install folder
  std::string packageDir;    // the running copy's package folder; may be empty
  std::string arcade;        // the arcade ROM set: a folder, zip or file
  std::string pc;            // the 1998 PC edition: a folder or zip
  std::string spanishPc;     // the 2003 Spanish edition; empty when none
  std::string settingsFile;  // launcher.ini to carry over; empty when none
  bool desktop = false;
  bool startMenu = false;
  bool steam = false;
  bool music = false;
  bool vr = false;
  std::string version;  // recorded in the manifest
};

// What an install reports.
struct InstallResult {
  bool ok = false;
  std::string error;               // why it stopped; empty on success
  std::vector<std::string> notes;  // the report, in order
  std::string exe;                 // the program the shortcuts start
};

// Progress: a fraction from 0 to 1 and a text; called on the installing
// thread.
using InstallProgress = std::function<void(float fraction, const std::string& text)>;

// The tables the data import matches against; tests pass synthetic ones.
struct InstallTables {
  std::span<const ArcadeRomId> arcade;
  const PcTables* pc = nullptr;
};
// The game's own ROM and PC tables.
InstallTables installTables();

// Runs the whole install on the calling thread. Never asks anything.
InstallResult installGame(const InstallOptions& options, const InstallProgress& progress);
InstallResult installGame(const InstallOptions& options, const InstallProgress& progress,
                          const InstallTables& tables);

// The program of an installed copy: dir/bin/vesk.
std::string programExe(const std::string& dir);

// Removes the installed copy in `dir` by its manifest. quiet: no dialog
// boxes; settingsChoice -1 ask, 0 keep, 1 delete the settings folder.
// 0 removed, 1 the player declined, 2 not an installed copy.
int uninstallGame(const std::string& dir, bool quiet, int settingsChoice);

}  // namespace vesk::game
