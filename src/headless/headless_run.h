// A headless run (--frames N) after its start: the offscreen renderer of
// --render, the cut-scene viewer test of --scene-view or the run of the N
// frames, and the result lines that test scripts read (horde and survival,
// online, RENDER and MEMORY, QUEST, PERF) and the boundary report.
#pragma once

#include <string>
#include <vector>

#include "src/loop/headless_hooks.h"

namespace vesk {

struct RenderRun;
struct Startup;
struct Session;
struct LoopHooks;

// The run's exit code; args are the command line's arguments after the
// program's name.
int headlessRun(Startup& s, Session& w, const LoopHooks& loop, const HeadlessHooks& hooks,
                const std::vector<std::string>& args);

// The offscreen run's view of a chapter, drawing the world of each frame
// (without the held weapons in trailer mode): the world the prefetch
// prepared for it when there is one, else loaded here; false with the
// error when it cannot be. The view before it goes at once, its GPU objects
// with it.
bool offscreenView(RenderRun& rr, Startup& s, int chapter, std::string& error);

// The command line the boundary report records: "vesk" and the arguments,
// without --root and --boundary-report and the value after each.
std::string boundaryCommandLine(const std::vector<std::string>& args);

}  // namespace vesk
