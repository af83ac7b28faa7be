// The PC edition packed in install cabinets on its CD ("cab/cab1.cab" and
// the rest of the set): finding the set, unpacking it with an external
// program, and laying the unpacked files out as an installed game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace vesk::cab {

// The set's first cabinet, cab1.cab in a folder named cab, at most three
// levels below `folder`; empty when there is none or when the folder holds
// an installed game (a QARNE.EXE in the same levels).
std::string gameCabinet(const std::string& folder);

// Unpacks the set into destination with cabextract, else with bsdtar (or a
// system tar that reads cabinets), cabinet by cabinet. False with the
// reason in error; noProgram is set when no unpacking program exists.
bool extractSet(const std::string& cabinet, const std::string& destination, std::string& error, bool& noProgram);

// Moves the files under `unpacked` into gameFolder where an installed game
// keeps them (the places of pcFiles, the game's relative paths, first), and
// copies the CD folder's own "art" folder beside them. The number of files
// placed. A file at a destination stays until the new one is there whole; a
// file that cannot be placed is left out with the log line "cabinets: cannot
// place <relative path>: <reason>".
std::int32_t arrange(const std::string& unpacked, const std::string& cdFolder, const std::string& gameFolder,
                     const std::vector<std::string>& pcFiles);

namespace detail {
// The two file operations of the layout; each sets ec on failure.
struct PlaceOps {
  std::function<void(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec)>
      rename, copy;  // copy: to a new file, replacing one of that name
};
// arrange with those operations.
std::int32_t arrangeWith(const std::string& unpacked, const std::string& cdFolder, const std::string& gameFolder,
                         const std::vector<std::string>& pcFiles, const PlaceOps& ops);

// extractSet with the system tar looked for at systemTar.
bool extractSetWith(const std::string& cabinet, const std::string& destination, std::string& error,
                    bool& noProgram, const std::string& systemTar);
}  // namespace detail

}  // namespace vesk::cab
