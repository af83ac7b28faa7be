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
#include "util/slots.h"

namespace vesk {
class ModeTables;
struct MainLoop;
struct Startup;

struct GameParts {
  EntryHooks entry;
  StartHooks start;
  SessionHooks session;
  LoopHooks loop;
  HeadlessHooks headless;
  // The extra modes' score tables and ends.
  ModeTables* modeTables = nullptr;
  // Told of the window's main loop once it is made, before it runs: the
  // parts whose hooks need the loop bind them here.
  std::function<void(MainLoop&)> loopMade;
  // With --input-test: makes the test and installs its step once the loop
  // is made; false when its report cannot be written (the run ends with 1).
  std::function<bool(MainLoop&)> inputTest;
};
VESK_SLOTS(GameParts, entry, start, session, loop, headless, modeTables, loopMade, inputTest)

// The process's exit code: the command line read into the start-up's run
// options, the start-up, the session and the main loop over the parts.
int gameMain(int argc, char** argv, GameParts& parts, Startup& start);

}  // namespace vesk
