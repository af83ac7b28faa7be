// The score and statistics files' one way of being written: whole or not at
// all, through a temporary file renamed over the old one and flushed to the
// disk, so that a kill, a power cut or a full disk never leaves a cut file;
// and of being read: a regular file of a size such a table can have.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::game {

// Replaces the file with `text`. False when any step fails; the file then
// holds what it held before and no temporary file is left.
bool writeScoreFile(const std::string& path, std::string_view text);

// The whole file into `text`. False for a missing file, a folder, a FIFO or
// a device in its place (never waited on) and a file past kMostScoreFileBytes.
inline constexpr std::uint64_t kMostScoreFileBytes = 1u << 20;
bool readScoreFile(const std::string& path, std::string& text);

}  // namespace vesk::game
