// The main loop's pacing and cost. The tick rate over 10 s of virtual time at
// 60 passes a second against the exact rates (1e9 / 17,384,000 and 60); the
// present interval under the frame limiter against SDL_DelayPrecise's own
// overshoot (delay_precise_bench.cpp); and the CPU time of a game pass's
// ticks and drawing on a synthetic board (64 x 64 pixels) against an empty
// pass, and the same game pass with 64 queued events against it.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_gl.h"
#include "bench/bench_loop.h"
#include "game/session/whizzo_clock.h"
#include "src/loop/main_loop.h"
#include "src/start/ticks.h"
#include "tests/support/runtime_board.h"

namespace {

constexpr std::uint64_t kPass = 16'666'667;

// The real clock of the game window, without a window to swap.
struct RealClock final : vesk::LoopClock {
  vesk::WindowClock clock{nullptr};
  std::uint64_t now() override { return clock.now(); }
  void sleep(std::uint64_t ns) override { clock.sleep(ns); }
  void swap() override {}
};

void tickRate(benchmark::State& state, int gamespeed, double exact) {
  double rate = 0;
  for (auto _ : state) {
    vesk::TickSchedule s;
    vesk::game::WhizzoClock clock;
    s.start(vesk::gameTickPeriod(gamespeed, {}), 0);
    std::uint64_t ticks = 0;
    const std::uint64_t end = 10'000'000'000;
    for (std::uint64_t t = 0; t < end; t += kPass) {
      vesk::TickPass p;
      p.now = t;
      ticks += vesk::runTicks(s, p, clock, [] { return std::uint16_t{42}; }, [] { return false; });
    }
    // Ticks are due up to a quarter period early: the rate is that of the
    // schedule's due times over the span.
    rate = static_cast<double>(ticks - 1) / (static_cast<double>(s.next - s.lastAdvance) / 1e9);
  }
  state.counters["ticks_per_s"] = rate;
  state.counters["exact"] = exact;
  state.counters["error"] = rate - exact;
}

void BM_TickRateArcade(benchmark::State& state) { tickRate(state, 0, 1e9 / 17'384'000.0); }
BENCHMARK(BM_TickRateArcade)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TickRateSixtyHertz(benchmark::State& state) { tickRate(state, 1, 60.0); }
BENCHMARK(BM_TickRateSixtyHertz)->Iterations(1)->Unit(benchmark::kMillisecond);

using vesk::bench::StillClock;
using Loop = vesk::bench::BenchLoop;

void BM_LimiterPresentInterval(benchmark::State& state) {
  RealClock clock;
  Loop l(clock, vesk::kGameScreen);
  l.w.pacing.limiterPeriod = kPass;
  std::vector<double> late;
  for (auto _ : state) {
    late.clear();
    std::uint64_t previous = 0;
    for (int i = 0; i < 600; ++i) {
      l.loop.passStart = clock.now();
      l.loop.present();
      if (previous != 0) late.push_back(static_cast<double>(l.loop.lastPresent - previous - kPass) / 1e6);
      previous = l.loop.lastPresent;
    }
  }
  std::sort(late.begin(), late.end());
  state.counters["p99_late_ms"] = late[late.size() * 99 / 100];
}
BENCHMARK(BM_LimiterPresentInterval)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EmptyPass(benchmark::State& state) {
  StillClock clock;
  Loop l(clock, vesk::kMenuScreen);
  l.hooks.menuPass = [](vesk::MainLoop&) {};
  for (auto _ : state) {
    clock.t += kPass;
    l.loop.pass();
  }
}
BENCHMARK(BM_EmptyPass);

// Groups of four events for the game's route: a mouse motion, player 2's
// Fire key pressed and released, and a left button pressed or released.
std::vector<SDL_Event> routeEvents(int groups, SDL_Scancode fire) {
  std::vector<SDL_Event> events;
  for (int i = 0; i < groups; ++i) {
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_MOTION;
    e.motion.which = 1;
    e.motion.x = static_cast<float>(i * 4);
    e.motion.y = 32;
    e.motion.xrel = 4;
    events.push_back(e);
    for (const bool down : {true, false}) {
      SDL_Event k{};
      k.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
      k.key.scancode = fire;
      k.key.down = down;
      events.push_back(k);
    }
    SDL_Event b{};
    b.button.down = i % 2 == 0;
    b.type = b.button.down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.which = 1;
    events.push_back(b);
  }
  return events;
}

// Game passes on the synthetic board, each with four times `groups` events
// queued before it.
void gamePasses(benchmark::State& state, int groups) {
  if (!vesk::bench::glReady(state)) return;
  StillClock clock;
  Loop l(clock, vesk::kGameScreen);
  vesk::test::RuntimeBoard board;
  l.loop.game.runtime = &board.rt;
  l.loop.startSchedule();
  l.s.settings.smooth = 1;
  std::vector<SDL_Event> events =
      routeEvents(groups, static_cast<SDL_Scancode>(l.s.settings.keyBinds[1].keys[4][0]));
  for (auto _ : state) {
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    clock.t += kPass;
    l.loop.pass();
  }
  state.counters["events"] = static_cast<double>(events.size());
}

void BM_GamePass(benchmark::State& state) { gamePasses(state, 0); }
BENCHMARK(BM_GamePass);

void BM_GamePass64Events(benchmark::State& state) { gamePasses(state, 16); }
BENCHMARK(BM_GamePass64Events);

}  // namespace
