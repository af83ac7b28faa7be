// The Steam shortcut's library pictures: the package's art folder, the
// player's own pictures of each kind in it, and the default artwork
// composed from the player's PC edition (its title, mansion and logo
// sprites, the launcher's bitmap and the program's icon).
#pragma once

#include <string>
#include <vector>

#include "steam/pictures.h"
#include "steam/steam.h"

namespace vesk::steam {

// The composed default artwork; `ok` when every picture is set.
struct Art {
  bool ok = false;
  // The icon is the program file's own, with real transparency.
  bool iconFromProgram = false;
  // The program file's icon group as an .ico file; empty when unreadable.
  std::vector<std::uint8_t> ico;
  Img coverImg, bannerImg, heroImg, logoImg, iconImg;
};

// <root>/data/steam for a program in <root>/<folder> beside vesk_package.txt,
// else the program's folder / "steam art".
std::string artDir(const std::string& exe);
// The player's pictures of a kind ("cover", "banner", "hero", "logo",
// "icon") as "<subfolder>/<file>", sorted by bytes; the defaults left out.
std::vector<std::string> artChoices(const std::string& artFolder, const std::string& kind);
// Composes the default artwork and writes each kind's Default.png (and the
// icon group's Default.ico) into the art folder; true when every write
// succeeded. Why nothing was composed goes to `lines`.
bool writeDefaultPictures(const Options& options, std::vector<std::string>& lines);
Art composeArt(const std::string& pcFolder, std::vector<std::string>& lines);
// A PNG of the picture without its alpha.
bool writeRgb(const std::string& path, const Img& img);
// Writes the bytes whole to path, made afresh (never through a link at its
// name); false when they cannot be.
bool writeArtFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// A player's picture of at most kMostPictureBytes from a regular file;
// false for a folder, a FIFO or a device in its place, without waiting.
constexpr std::uint64_t kMostPictureBytes = 64u << 20;
bool readPicture(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace vesk::steam
