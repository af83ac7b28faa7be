#pragma once

#include <cstdio>

namespace vesk {

// Parses the command line and carries out what it asks before the window
// opens. Returns the exit code when the run ends here, -1 to go on.
int parseCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace vesk
