// The game boot against Host::load of the same synthetic region files in the
// same run: what the boot does besides the load (settings, routes, the mode's
// start) should cost a few milliseconds at most, so the ratio stays near 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "game/runtime/host.h"
#include "src/entry_hooks.h"
#include "src/game_boot.h"
#include "src/run_options.h"
#include "src/start_hooks.h"
#include "src/startup.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace {

void GameBootAgainstHostLoad(benchmark::State& state) {
  vesk::test::TempDir dir, root;
  vesk::test::ArcadeRegions().write(dir.path().string());
  dir.write("copro_data.bin", std::string(0x400, '\0'));
  vesk::RunOptions run;
  run.regions = dir.path().string();
  run.frames = 0;
  run.title = 0;
  vesk::EntryHooks entry;
  vesk::StartHooks hooks;
  std::FILE* sink = std::tmpfile();
  vesk::Startup s(run, entry, hooks, sink, sink);
  s.root = root.path().string();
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
  std::fclose(sink);
  state.counters["ratio"] = bootSeconds / loadSeconds;
  state.counters["beyond_load_ms"] = 1e3 * (bootSeconds - loadSeconds) / static_cast<double>(state.iterations());
}
BENCHMARK(GameBootAgainstHostLoad)->Unit(benchmark::kMillisecond);

}  // namespace
