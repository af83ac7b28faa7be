// The first chapter prepared ahead in the menus: the main thread's time from
// a start of the story to its first game frame when the menus' frames had
// the prefetch's worker prepare the world, against the same start that loads
// it on the main thread (as with VESK_NO_VIEW_PREFETCH), on the same
// synthetic stage in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "bench/bench_gl.h"
#include "bench/bench_loop.h"
#include "bench/synthetic_startup.h"
#include "game/session/view_prefetch.h"
#include "src/start/world_choices.h"
#include "src/loop/game_leave.h"
#include "src/loop/game_start.h"
#include "src/loop/main_loop.h"
#include "tests/src/silent_audio.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The story started from the menus and its first pass in the game screen:
// the main thread's seconds, or a negative number when it cannot start.
double startToFirstFrame(vesk::MainLoop& l) {
  const auto t0 = Clock::now();
  if (!vesk::startGameFromMenu(l)) return -1;
  l.w.screenState = vesk::kGameScreen;
  l.pass();
  return seconds(t0, Clock::now());
}

void BM_StoryStartWithTheFirstChapterPreparedAhead(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  vesk::bench::SyntheticStartup start;
  vesk::Startup& s = *start.s;
  s.audio = std::make_unique<vesk::test::SilentAudio>();
  vesk::bench::StillClock clock;
  vesk::SessionHooks parts;
  vesk::Session w{parts};
  vesk::LoopHooks hooks;
  vesk::MainLoop l(s, w, hooks, clock);
  l.width = l.height = l.windowWidth = l.windowHeight = 64;
  vesk::game::ViewPrefetch& prefetch = vesk::game::viewPrefetch();
  double aheadSeconds = 0, hereSeconds = 0;
  for (auto _ : state) {
    // The menus' frames run while the worker prepares chapter 0.
    const vesk::WorldChoices choice = vesk::worldChoices(s);
    prefetch.start(s.run.regions, s.run.texsets, s.run.dumps, 0, choice.pcDir, choice.blood, choice.mix);
    while (prefetch.pending() && !prefetch.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double ahead = startToFirstFrame(l);
    vesk::leaveGame(l);
    prefetch.finish();
    const double here = startToFirstFrame(l);
    vesk::leaveGame(l);
    if (ahead < 0 || here < 0) {
      state.SkipWithError(s.boot.error.c_str());
      return;
    }
    aheadSeconds += ahead;
    hereSeconds += here;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["ahead_ms"] = 1e3 * aheadSeconds / n;
  state.counters["on_the_main_thread_ms"] = 1e3 * hereSeconds / n;
  state.counters["ratio"] = aheadSeconds / hereSeconds;
}
BENCHMARK(BM_StoryStartWithTheFirstChapterPreparedAhead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
