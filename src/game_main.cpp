/*
 * Runs the process in order: command line, start-up, session, then either the headless run or the
 * windowed main loop. Each stage hands back a code: a negative one means carry on, zero or more
 * ends the process with that code. The session sits in an inner block so that it is destroyed
 * before the prefetch is waited for and SDL shuts down.
 */
#include "src/game_main.h"

#include <SDL3/SDL.h>

#include <cstdio>

#include "game/session/view_prefetch.h"
#include "src/headless/headless_run.h"
#include "src/loop/loop_clock.h"
#include "src/loop/main_loop.h"
#include "src/start/options.h"
#include "src/start/run_options.h"
#include "src/start/session.h"
#include "src/start/startup.h"

namespace vesk {

int gameMain(int argc, char** argv, GameParts& parts, Startup& start) {
  const std::uint64_t startedAt = SDL_GetTicksNS();  // SDL's clock starts here, with the process
  RunOptions& run = start.run;
  if (const int code = parseCommandLine(argc, argv, run, parts.entry, start.netError, stdout, stderr);
      code >= 0)
    return code;
  if (const int code = startUp(start); code >= 0) return code;
  int code = -1;
  {
    Session session(parts.session);
    code = openSession(start, session);
    // When opening the session already gave a code of 0 or more, neither branch runs and only the
    // teardown below follows.
    if (code < 0 && run.frames != -1) {
      code = headlessRun(start, session, parts.loop, parts.headless, std::vector<std::string>(argv + 1, argv + argc));
    } else if (code < 0) {
      WindowClock clock(session.window);
      MainLoop loop(start, session, parts.loop, clock);
      loop.startedAt = startedAt;
      if (parts.loopMade) parts.loopMade(loop);
      if (!run.inputTest.empty() && parts.inputTest && !parts.inputTest(loop)) code = 1;
      else code = loop.run();
    }
  }
  game::viewPrefetch().finish();  // a world still being prepared is waited for
  SDL_Quit();
  return code;
}

}  // namespace vesk
