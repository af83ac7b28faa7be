// The game's main after the start-up switches: the command line, the
// start-up, the session and the main loop, with the parts that are built
// apart handed in.
#pragma once

#include <functional>

#include "src/entry_hooks.h"
#include "src/headless_hooks.h"
#include "src/loop_hooks.h"
#include "src/session_hooks.h"
#include "src/start_hooks.h"

namespace vesk {
class ModeTables;
struct MainLoop;

struct GameParts {
  EntryHooks entry;
  StartHooks start;
  SessionHooks session;
  LoopHooks loop;
  HeadlessHooks headless;
  // The extra modes' score tables and ends; with them the game screen's
  // mode finishes are bound (none: the extra modes are not in this build).
  ModeTables* modeTables = nullptr;
  // Told of the window's main loop once it is made, before it runs: the
  // parts whose hooks need the loop bind them here.
  std::function<void(MainLoop&)> loopMade;
  // With --input-test: makes the test and installs its step once the loop
  // is made; false when its report cannot be written (the run ends with 1).
  std::function<bool(MainLoop&)> inputTest;
};

// The process's exit code.
int gameMain(int argc, char** argv, GameParts& parts);

}  // namespace vesk
