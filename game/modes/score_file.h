// The score files' one way of being written: opened for writing with
// truncation and rewritten in place, no temporary file beside them.
#pragma once

#include <string>
#include <string_view>

namespace vesk::game {

// Writes `text` as the whole file. False when the file cannot be opened or
// any write, the flush or the close fails; a failure part-way can leave a
// short file, whose whole lines the next read takes.
bool writeScoreFile(const std::string& path, std::string_view text);

}  // namespace vesk::game
