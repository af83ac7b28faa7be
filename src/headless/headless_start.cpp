/*
 * Brings a headless run from its options to the point where frames can be played. A chosen scene
 * entry first changes the run options, because the ROM choice, the sound and the boot all work
 * from the same Startup. The online step comes after the boot, as it needs the running game and
 * its frame counter. The CPU player is made last, so a failed ROM choice, boot or online check
 * returns before one exists.
 */
#include "src/headless/headless_start.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <string>

#include "net/address.h"
#include "src/start/arcade_choice.h"
#include "src/start/audio_start.h"
#include "src/start/game_boot.h"
#include "src/loop/loop_hooks.h"
#include "src/loop/scene_config.h"
#include "src/start/session.h"
#include "src/start/startup.h"

namespace vesk {

int startHeadless(Startup& s, Session& w, const LoopHooks& loop) {
  RunOptions& run = s.run;
  if (run.start.sceneEntry >= 0) {
    // The viewer's scene plays from its chapter with its routes.
    sceneConfig(s.settings, run, s.scene, s.entry.sceneEntries);
    // An entry past the end of the list leaves run.chapter as it was, while the two settings below
    // still apply.
    if (static_cast<std::size_t>(run.start.sceneEntry) < s.entry.sceneEntries.size())
      run.chapter = s.entry.sceneEntries[static_cast<std::size_t>(run.start.sceneEntry)].chapter;
    run.livesKept = true;
    run.title = 0;
  }
  const auto ms = [](std::uint64_t from, std::uint64_t to) { return static_cast<double>(to - from) / 1e6; };
  const std::uint64_t t0 = SDL_GetTicksNS();
  std::string error;
  if (!chooseArcadeRoms(s, error)) {
    std::fprintf(s.err, "%s\n", error.c_str());
    return 1;
  }
  const std::uint64_t t1 = SDL_GetTicksNS();
  startAudio(s, s.settings.pc, bootTickClock(s));
  const std::uint64_t t2 = SDL_GetTicksNS();
  if (!bootGame(s)) return 1;
  const std::uint64_t t3 = SDL_GetTicksNS();
  std::fprintf(s.out, "start: regions %.0f ms, sound %.0f ms, game %.0f ms\n", ms(t0, t1), ms(t1, t2),
               ms(t2, t3));

  if (s.online) s.online->runFrames = run.frames;
  if (s.online || loop.joinerCatchUp) {
    // The count before the catch-up: if it is 0 here and 350 once the game is ready, netReplayed
    // becomes 350.
    const std::uint64_t booted = s.boot.host.runtime->frameNumber;
    const bool ready = loop.joinerCatchUp(error) &&
                       (!s.online || s.online->ready(*s.boot.host.runtime, error, s.netTimeout));
    if (!ready) {
      std::fprintf(s.out, "NET: result=mismatch (%s)\n", net::redactLog(error, 0).c_str());
      return 3;
    }
    s.netReplayed = s.boot.host.runtime->frameNumber - booted;
  }
  if (run.bot >= 0) {
    w.bot = w.hooks.bot(run.bot, run.botPlayers, run.botSkill);
    if (w.hooks.watchdog) w.watchdog = w.hooks.watchdog();
    // The lambda holds s by reference, so the Startup must stay alive and in place for as long as
    // a restart can happen.
    s.boot.restart = [&s] { return restartBoot(s); };
    const CpuPlayer::Skills k = w.bot->skills();
    std::fprintf(s.out, "bot seed %lld: P1 skill %.2f reaction %d gap %d continue %.2f; P2 skill %.2f continue %.2f\n",
                 run.bot, k.p1Skill, k.reaction, k.gap, k.p1Continue, k.p2Skill, k.p2Continue);
  }
  return -1;
}

}  // namespace vesk
