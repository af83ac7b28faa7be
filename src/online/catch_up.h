// A late joiner's catch-up: the host's input log replayed on the freshly
// booted game, frame by frame as fast as the game logic runs, with the
// host's restarts, silently, until the joiner's game is where the host's is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vesk {
struct Startup;

// The line that tells the online game's log how long the replay took, in
// whole milliseconds.
std::string caughtUpLine(std::size_t frames, std::uint64_t ns);

// True when there was nothing to replay or the replay reached the host's
// frame; false with the reason (an undecodable log, a restart that failed).
bool joinerCatchUp(Startup& s, std::string& error);

}  // namespace vesk
