// What the end of a run reports and keeps: the timing report of the game
// screen, the fast-play clock's timing, and the full-screen state the player
// chose, saved into launcher.ini.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/start/ticks.h"

namespace vesk {
namespace game {
struct WhizzoClock;
}

struct RunTiming {
  std::uint64_t ticks = 0, renders = 0;
  std::uint64_t runNs = 0;  // from the game screen's first present to its last; 0 never shown
  int renderLimit = 60, swapInterval = -1;
  int gamespeed = 0;
  TickClock clock;
  bool smooth = false;
};

// "timing: ..." with its line feed; empty for a run that never showed the
// game screen.
std::string timingReport(const RunTiming& t);
// A "whizzo timing (...)" line for each phase that was shown; none while the
// fast-play mode is off.
std::vector<std::string> whizzoTiming(const game::WhizzoClock& clock);

// After a run in which the player switched full screen (and that is not a
// test run): the settings file is read again into the defaults with the base
// folder carried over and saved, so that it keeps its own settings, not this
// run's command line, with the new full-screen state. A file that exists but
// cannot be read is left as it is. True when it was written.
bool saveFullscreenAtExit(const std::string& settingsFolder, const std::string& baseFolder,
                          bool testRun);

}  // namespace vesk
