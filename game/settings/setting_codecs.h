// Settings that launcher.ini keeps as words, lists or relative paths.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vesk::game {

// The model categories drawn from the PC edition, bit by bit: humans,
// creatures, bosses, world, effects, hud; "all" sets every bit.
int mixedModelsParse(std::string_view text);
// The words of the set bits joined by commas, or "none".
std::string mixedModelsKey(int bits);

// Whizzo Mode: 0 off, 1 frenzy, 2 overkill, 3 nightmare (older words
// "arcade" and "hasty" too); -1 for anything else. Case matters.
int whizzoParse(std::string_view text);
const char* whizzoKey(int level);
// The level's name as the menus and the log show it: "Off", "Frenzy",
// "Overkill", "Nightmare"; "Off" for a level outside 0-3.
const char* whizzoName(int level);

// "unlimited" -1, "arcade" 57, a leading number in 10..1000, else 0 (the
// display's rate).
int parseFrameRate(std::string_view text);
// The frame rates the menus offer, in order: the display's refresh (0), caps
// in frames a second (57 the arcade's rate) and unlimited (-1).
std::span<const int> frameRates();
// "Display Refresh" (0), "Unlimited" (negative), "Arcade (57.52)" (57), else
// the number and " fps".
std::string frameRateName(int framerate);

// A main-menu song: the setting's code, the name the menus show, and the
// music the front end plays for it (its sound cue: a PC cue row, or 1000 and
// up for an arcade song).
struct MenuSong {
  int code;
  const char* label;
  int music;
};
std::span<const MenuSong> menuSongs();
// The song of a code; the main menu's song (code 12) for a code of none.
const MenuSong& menuSongOf(int code);

// A stored data path made absolute against the package folder.
std::string fromBase(const std::string& path, const std::string& base);
// A data path made relative to the package folder when it lies inside it.
std::string toBase(const std::string& path, const std::string& base);

}  // namespace vesk::game
