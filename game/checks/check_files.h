// File helpers of the data checks: the walk over a chosen folder, whole
// reads, file stamps and name helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::game::checks {

// The regular files (links followed) to look at: the path itself when it is
// one, else the folder's files at most seven levels down, without entering
// linked folders or folders that cannot be opened; the walk stops at the
// first other error.
std::vector<std::string> listFiles(const std::string& path);

// Every byte through the C locale's lower-case mapping (only A-Z change).
std::string lower(std::string text);

// The whole file; false when it cannot be opened or fewer bytes come than
// its size.
bool readWhole(const std::string& path, std::vector<std::uint8_t>& out);

// "<size> <modification time in nanoseconds since 1970>", or "" when the
// size cannot be read.
std::string fileStamp(const std::string& path);

// The part after the last '/' or '\'.
std::string baseName(const std::string& text);

}  // namespace vesk::game::checks
