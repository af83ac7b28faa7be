// A request to the Steam integration and the result of one that changes
// Steam's files: plain values the callers build and read.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vesk::steam {

struct Options {
  // The program the shortcut starts; made absolute before use.
  std::string exe;
  // The PC edition's folder, from which the default pictures are made.
  std::string pcFolder;
  // The player's own pictures; empty: the package's Steam art folder.
  std::string artFolder;
  // Art kind ("cover", "banner", "hero", "logo", "icon") to the chosen
  // picture, relative to the art folder; empty: the game's own picture.
  std::map<std::string, std::string> pictures;
  // Steam's folder; empty: the per-user default.
  std::string steamFolder;
  // A test run: this one shortcut file instead of Steam's accounts, and its
  // grid folder (empty: "grid" beside it).
  std::string testVdf;
  std::string testGridFolder;
};

struct Result {
  // Adding: a shortcut file was written; removing: an entry was removed.
  bool ok = false;
  // The report, a line an event.
  std::vector<std::string> lines;
  // The short status for the player.
  std::string message;
};

}  // namespace vesk::steam
