// The game boot against Host::load of the same synthetic region files in the
// same run: what the boot does besides the load (settings, routes, the mode's
// start) should cost a few milliseconds at most, so the ratio stays near 1.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/synthetic_startup.h"
#include "game/runtime/host.h"
#include "src/start/game_boot.h"

namespace {

void GameBootAgainstHostLoad(benchmark::State& state) {
  vesk::bench::SyntheticStartup start;
  vesk::Startup& s = *start.s;
  const vesk::RunOptions& run = start.run;
  double bootSeconds = 0, loadSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!vesk::bootGame(s)) state.SkipWithError(s.boot.error.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    vesk::game::Host host;
    std::string error;
    benchmark::DoNotOptimize(host.load(run.regions, "", s.root + "/tools/ghidra/names.tsv", error));
    const auto t2 = std::chrono::steady_clock::now();
    bootSeconds += std::chrono::duration<double>(t1 - t0).count();
    loadSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = bootSeconds / loadSeconds;
  state.counters["beyond_load_ms"] =
      1e3 * (bootSeconds - loadSeconds) / static_cast<double>(state.iterations());
}
BENCHMARK(GameBootAgainstHostLoad)->Unit(benchmark::kMillisecond);

}  // namespace
