// The start of a headless run (--frames): the viewer's scene when one is
// chosen; the arcade data, the audio and the game, each timed, before any
// window; the online game's catch-up and start
// check; and, for a CPU player's later games, the boot bound as the restart.
#pragma once

namespace vesk {

struct Startup;
struct Session;
struct LoopHooks;

// -1 when the run goes on, else its exit code: 1 when the game does not
// start, 3 when the online game cannot.
int startHeadless(Startup& s, Session& w, const LoopHooks& loop);

}  // namespace vesk
