#include "src/online/catch_up.h"

#include <SDL3/SDL.h>

#include <cstdint>
#include <vector>

#include "game/runtime/runtime.h"
#include "src/start/game_boot.h"
#include "src/start/startup.h"

namespace vesk {
namespace {

// The replayed game makes no sound and logs nothing.
void silence(game::Runtime& rt, game::Audio*& audio) {
  audio = rt.audio;
  rt.audio = nullptr;
  rt.logLine = [](const std::string&) {};
}

}  // namespace

std::string caughtUpLine(std::size_t frames, std::uint64_t ns) {
  return std::string("caught up with the host's game: ") + std::to_string(frames) + " frames in " + std::to_string(ns / 1000000) +
         " ms";
}

bool joinerCatchUp(Startup& s, std::string& error) {
  OnlineGame* online = s.online.get();
  if (!online || !online->joiner() || online->lateJoinFrames() == 0) return true;
  std::vector<net::Frame> frames;
  std::vector<std::uint64_t> restarts;
  if (!online->joinLog(frames, restarts, error)) return false;

  const std::uint64_t start = SDL_GetTicksNS();
  game::Audio* audio = nullptr;
  auto logLine = s.boot.host.runtime->logLine;
  silence(*s.boot.host.runtime, audio);
  std::size_t restart = 0;
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    for (; restart < restarts.size() && restarts[restart] == frame; ++restart) {
      if (!bootGame(s)) {
        error = "the replay's restart failed";
        return false;
      }
      // The sink the boot made for its own runtime is the one to put back:
      // an earlier one may refer to the runtime the restart replaced.
      logLine = s.boot.host.runtime->logLine;
      silence(*s.boot.host.runtime, audio);
    }
    game::Runtime& rt = *s.boot.host.runtime;
    rt.gunInput[0] = rt.gunInput[1] = game::Runtime::GunInput{};
    online->applyInputs(rt, frames[frame]);
    rt.frame();
    // A chapter the replayed game asked for is the one the next boot
    // starts, as it was on the host.
    if (rt.requestedChapter >= 0) {
      s.run.start.retryChapter = rt.requestedChapter;
      rt.requestedChapter = -1;
    }
  }
  game::Runtime& rt = *s.boot.host.runtime;
  rt.audio = audio;
  rt.logLine = logLine;
  online->joinedAt(frames.size());
  if (online->log) online->log(caughtUpLine(frames.size(), SDL_GetTicksNS() - start));
  return true;
}

}  // namespace vesk
