// The score and statistics files' one way of being written: whole or not at
// all, through a temporary file renamed over the old one and flushed to the
// disk, so that a kill, a power cut or a full disk never leaves a cut file.
#pragma once

#include <string>
#include <string_view>

namespace vesk::game {

// Replaces the file with `text`. False when any step fails; the file then
// holds what it held before and no temporary file is left.
bool writeScoreFile(const std::string& path, std::string_view text);

}  // namespace vesk::game
