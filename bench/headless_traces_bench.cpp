// 2000 headless frames of a game booted from synthetic regions: with every
// trace off against 2000 bare game frames, and with every trace on at a
// period of 1 (counts every frame that is a multiple of 300, the enemies'
// camera and objects each frame, listed objects, the hang line, the scene
// lines, the event flags and the draw hash), against the same runs; and
// BM_HeadlessPass, the runner's pass with every trace off against the bare
// frame in turns in one run, with their ratio; both timed in the thread's
// CPU time, so that other work on a shared machine does not count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "game/runtime/host.h"
#include "game/runtime/runtime.h"
#include "src/loop/headless_hooks.h"
#include "src/headless/headless_runner.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr long long kFrames = 2000;

constexpr const char* kTraces[][2] = {
    {"VESK_TRACE_COUNTS", "1"}, {"VESK_TRACE_ENEMIES", "1"}, {"VESK_TRACE_EVERY", "1"},
    {"VESK_TRACE_OBJ", "510000,511000,"}, {"VESK_TRACE_HANG", "510000"}, {"VESK_TRACE_SCENES", "1"},
    {"VESK_TRACE_SCENE_STATE", "1"}, {"VESK_EVENT_FLAGS", "1"}, {"VESK_DRAW_HASH", "1"},
};

// A booted synthetic game, its output thrown away.
struct Game {
  vesk::test::TempDir regions;
  vesk::game::Host host;
  std::FILE* out = std::fopen("/dev/null", "w");
  std::vector<std::uint64_t> none;
  bool ok = false;
  Game() {
    vesk::test::ArcadeRegions().write(regions.path().string());
    regions.write("copro_data.bin", std::string(0x400, '\0'));
    std::string error;
    ok = host.load(regions.path().string(), "", "", error) && out;
  }
  ~Game() {
    if (out) std::fclose(out);
  }
  int run() {
    vesk::resetHeadlessRun();
    vesk::HeadlessRun r{host, kFrames, false, false, none, none, nullptr};
    r.out = out;
    return vesk::runHeadless(r);
  }
};

void headless(benchmark::State& state, bool traces) {
  Game game;
  if (!game.ok) return state.SkipWithError("the synthetic game did not boot");
  for (const auto& [name, value] : kTraces) {
    if (traces)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  for (auto _ : state) benchmark::DoNotOptimize(game.run());
  for (const auto& [name, value] : kTraces) unsetenv(name);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(kFrames * state.iterations()));
}

void BM_Headless2000FramesTracesOff(benchmark::State& state) { headless(state, false); }
BENCHMARK(BM_Headless2000FramesTracesOff)->Unit(benchmark::kMillisecond);

void BM_Headless2000FramesEveryTraceOn(benchmark::State& state) { headless(state, true); }
BENCHMARK(BM_Headless2000FramesEveryTraceOn)->Unit(benchmark::kMillisecond);

void BM_Headless2000BareFramesReference(benchmark::State& state) {
  Game game;
  if (!game.ok) return state.SkipWithError("the synthetic game did not boot");
  for (auto _ : state)
    for (long long i = 0; i < kFrames; ++i) game.host.runtime->frame();
  state.counters["frames"] = benchmark::Counter(static_cast<double>(kFrames * state.iterations()));
}
BENCHMARK(BM_Headless2000BareFramesReference)->Unit(benchmark::kMillisecond);

// Seconds of CPU time the calling thread has used.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_HeadlessPass(benchmark::State& state) {
  Game game;
  if (!game.ok) return state.SkipWithError("the synthetic game did not boot");
  for (const auto& [name, value] : kTraces) unsetenv(name);
  double passes = 0, bare = 0;
  for (auto _ : state) {
    const double t0 = threadSeconds();
    benchmark::DoNotOptimize(game.run());
    const double t1 = threadSeconds();
    for (long long i = 0; i < kFrames; ++i) game.host.runtime->frame();
    const double t2 = threadSeconds();
    passes += t1 - t0;
    bare += t2 - t1;
  }
  const double frames = static_cast<double>(kFrames * state.iterations());
  state.counters["pass_us"] = 1e6 * passes / frames;
  state.counters["bare_frame_us"] = 1e6 * bare / frames;
  state.counters["ratio"] = passes / bare;
}
BENCHMARK(BM_HeadlessPass)->Unit(benchmark::kMillisecond);

}  // namespace
