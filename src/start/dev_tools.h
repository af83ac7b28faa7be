// The developer tools of the game's command line that do one job and end
// the run: each prints its findings one line each and returns the run's
// exit code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vesk {

namespace game {
class LaunchConfig;
}
struct RunOptions;

// Can this computer run the picture path? A hidden OpenGL 3.3 window, every
// entry point, each GPU-side object the game's drawing builds and one frame
// through the CRT filter; 0 when every step passed, 3 otherwise.
int glCheck(std::FILE* out);

// The arcade ROM set and the 1998 PC edition checked as the setup window
// checks them, with placement advice and a verdict line; 0 when both passed.
int checkFiles(std::FILE* out, const std::string& settingsDir, const std::string& arcadePath,
               const std::string& pcPath, bool force);
// The same for the run: the settings' paths (--arcade and --pc applied), the
// settings folder, and --force-check for the arcade check.
int checkFilesTool(const RunOptions& run, const game::LaunchConfig& settings);

// The folder of the arcade program's region files for a front end that runs
// without a booted game: --regions, else the folder the arcade check builds
// in the settings folder (ending in '/'), else the developer tree's export
// under --root; empty when none holds a program file.
std::string menuRegionsGuess(const std::string& regionsOption, const std::string& settingsDir,
                             const std::string& rootOption);

// The typing mode's practice drill typed by a scripted typist at 60 ticks a
// second of simulated time; the seed is the typist's, the practice's derives
// from it; the words are the lists', or the dictionary file's when one is
// named. 0 on PASS.
int qwelPracticeTest(std::FILE* out, const game::LaunchConfig& config, const std::string& dictionary,
                     std::uint64_t seed, bool fromMisses);
// The same for the run: the option's value "misses" practises the missed
// words, the seed is the third value of --qwel-typist.
int qwelPracticeTool(const RunOptions& run, const game::LaunchConfig& settings);

}  // namespace vesk
