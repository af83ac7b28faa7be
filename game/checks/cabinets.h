// The PC edition packed in install cabinets on its CD ("cab/cab1.cab" and
// the rest of the set): finding the set and laying the unpacked files out
// as an installed game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::cab {

// The set's first cabinet, cab1.cab in a folder named cab, at most three
// levels below `folder`; empty when there is none or when the folder holds
// an installed game (a QARNE.EXE in the same levels).
std::string gameCabinet(const std::string& folder);

// Moves the files under `unpacked` into gameFolder where an installed game
// keeps them (the places of pcFiles, the game's relative paths, first), and
// copies the CD folder's own "art" folder beside them. The number of files
// placed.
std::int32_t arrange(const std::string& unpacked, const std::string& cdFolder, const std::string& gameFolder,
                     const std::vector<std::string>& pcFiles);

}  // namespace vesk::cab
