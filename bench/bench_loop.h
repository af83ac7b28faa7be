// The main loop of a bare start-up state for the benchmarks of its passes,
// over a clock that moves only when the loop sleeps or the bench moves it.
#pragma once

#include <cstdio>

#include "src/loop/main_loop.h"

namespace vesk::bench {

struct StillClock final : LoopClock {
  std::uint64_t t = 1'000'000'000;
  std::uint64_t now() override { return t; }
  void sleep(std::uint64_t ns) override { t += ns; }
  void swap() override {}
};

// A loop in a screen state, 64 x 64 points and pixels.
struct BenchLoop {
  RunOptions run;
  EntryHooks entry;
  StartHooks start;
  std::FILE* sink = std::fopen("/dev/null", "w");
  Startup s{run, entry, start, sink, sink};
  SessionHooks parts;
  Session w{parts};
  LoopHooks hooks;
  MainLoop loop;
  BenchLoop(LoopClock& clock, int state) : loop(s, w, hooks, clock) {
    w.screenState = state;
    loop.width = loop.height = loop.windowWidth = loop.windowHeight = 64;
  }
  ~BenchLoop() { std::fclose(sink); }
  BenchLoop(const BenchLoop&) = delete;
  BenchLoop& operator=(const BenchLoop&) = delete;
};

}  // namespace vesk::bench
