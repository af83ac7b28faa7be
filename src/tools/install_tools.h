// The installer's tool modes of the command line: --setup-test <folder>
// installs into a folder and prints its notes, --uninstall removes the
// installed copy the program runs from.
#pragma once

#include <cstdio>

#include "src/start/run_options.h"

namespace vesk {
namespace game {
class LaunchConfig;
}

// Installs into run.setupTest from the settings' data paths with the
// desktop and menu shortcuts and the music, printing the progress a line
// each tenth, the notes and the result; 0 when the install succeeded.
int setupTestTool(const RunOptions& run, const game::LaunchConfig& settings, std::FILE* out = stdout);
// Removes the installed copy of the running program's package: 0 removed,
// 1 cancelled, 2 not an installed copy.
int uninstallTool(const RunOptions& run, const game::LaunchConfig& settings);

}  // namespace vesk
