// The parts of the program that the game's main hands to the start-up, the
// session, the main loop and the headless runs: their hook records, bound
// by the program's wiring.
#pragma once

#include <functional>

#include "src/start/entry_hooks.h"
#include "src/loop/headless_hooks.h"
#include "src/loop/loop_hooks.h"
#include "src/start/session_hooks.h"
#include "src/start/start_hooks.h"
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

}  // namespace vesk
