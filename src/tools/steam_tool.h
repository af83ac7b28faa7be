// The Steam writer in the program: the command line's --add-to-steam and
// --remove-from-steam, and the services of the menus' Steam page.
#pragma once

#include <cstdio>

#include "src/start/run_options.h"
#include "src/start/steam_services.h"

namespace vesk {
namespace game {
class LaunchConfig;
}

// Adds the game (with its default pictures written first) or removes it,
// printing every report line; 0 when it worked, else 1.
int steamTool(const RunOptions& run, const game::LaunchConfig& settings, std::FILE* out = stdout);
// The menus' Steam page over the Steam writer.
SteamServices steamServices();

}  // namespace vesk
