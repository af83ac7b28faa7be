// The game's main after the start-up switches: the command line, the
// start-up, the session and the main loop, with the parts that are built
// apart handed in.
#pragma once

#include "src/loop/game_parts.h"

namespace vesk {
struct Startup;

// The process's exit code: the command line read into the start-up's run
// options, the start-up, the session and the main loop over the parts.
int gameMain(int argc, char** argv, GameParts& parts, Startup& start);

}  // namespace vesk
