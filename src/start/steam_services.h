// The Steam shortcut's services that the menus' Steam page calls: the
// package's Steam art folder, the player's pictures of a kind in it, the
// game's own default pictures, and the shortcut with its pictures added to
// the Steam client. A build without the Steam writer leaves them empty and
// the menus offer no Steam page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "steam/steam.h"
#include "util/slots.h"

namespace vesk {

struct SteamServices {
  // The Steam art folder of a program path.
  std::function<std::string(const std::string& exe)> artDir;
  // The candidate picture files of a kind, relative to the art folder.
  std::function<std::vector<std::string>(const std::string& artFolder, const std::string& kind)>
      artChoices;
  // Writes the default pictures from the PC files, appending report lines.
  std::function<bool(const steam::Options& options, std::vector<std::string>& log)>
      writeDefaultPictures;
  std::function<steam::Result(const steam::Options& options)> addToSteam;
};
VESK_SLOTS(SteamServices, artDir, artChoices, writeDefaultPictures, addToSteam)

}  // namespace vesk
