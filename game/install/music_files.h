// The CD music as files: the tracks a player keeps in a Music folder inside
// the PC game folder, or in a music folder at the top of a zip of the game.
// Any .ogg, .mp3 or .wav there counts; which game track a file stands for is
// decided where the music plays.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vesk::game {

// The name (any letter case) ends in ".ogg", ".mp3" or ".wav" and is longer
// than four characters.
bool musicName(const std::string& name);

// The music files of a PC game folder or zip, in listing order: (the path
// the PC file reader opens, the name the file gets in an installed copy).
// A zip's names come in lower case; a folder's keep their case.
std::vector<std::pair<std::string, std::string>> musicFiles(const std::string& dir);

// The number of entries of musicFiles(dir).
int musicTracks(const std::string& dir);

}  // namespace vesk::game
