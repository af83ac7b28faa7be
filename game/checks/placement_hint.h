// Advice on where a wrongly chosen path belongs: the arcade ROMs or the PC
// game, an unread archive, a disc image, another game's ROMs, a nested
// archive or a lone patched program file. Judged from names and a few
// leading bytes only; contents are the checks' work.
#pragma once

#include <string>

namespace vesk::game {

// One sentence for a path chosen for the arcade zone (arcade true) or the PC
// zone, after that zone's check failed; empty when there is no advice.
// Reads the file system, writes nothing, keeps no state.
std::string placementHint(const std::string& path, bool arcade);

}  // namespace vesk::game
