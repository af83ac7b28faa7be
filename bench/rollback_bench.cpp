// A rollback of eight frames as the two-computer step runs one: the state
// saved before each frame, eight frames played with their hashes, then the
// first state put back and the eight played again, saving and hashing as
// before. Measured against the frame budget of the arcade's 57.5 Hz (share:
// the rollback's time over one frame's, goal at most 0.1) with the time of
// one state save (goal at most 100 us).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "bench/synthetic_startup.h"
#include "game/netplay/runtime_state.h"
#include "game/netplay/state_hash.h"
#include "game/runtime/runtime.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 8;
constexpr double kFrameSeconds = 1.0 / 57.5;

void BM_Rollback8Frames(benchmark::State& state) {
  vesk::bench::SyntheticStartup start;
  if (!start.boot(state)) return;
  vesk::Startup& s = *start.s;
  vesk::game::Runtime& rt = *s.boot.host.runtime;
  for (int i = 0; i < 120; ++i) rt.frame();  // past the chapter's start
  std::array<vesk::net::RuntimeState, kFrames> ring;
  std::uint64_t hash = 0;
  // One frame of the step: the state before it kept in its slot, the frame,
  // the hash after it.
  const auto step = [&](int slot, double& saveSeconds) {
    const auto t0 = Clock::now();
    ring[static_cast<std::size_t>(slot)].save(rt);
    saveSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    rt.gunInput[0].onScreen = 1;
    rt.gunInput[0].x = static_cast<float>(slot * 10);
    rt.frame();
    hash ^= vesk::net::gameHash(rt);
  };
  double rollbackSeconds = 0, saveSeconds = 0, ignored = 0;
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) step(f, ignored);
    const auto t0 = Clock::now();
    ring[0].restore(rt);
    for (int f = 0; f < kFrames; ++f) step(f, saveSeconds);
    rollbackSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  benchmark::DoNotOptimize(hash);
  const double n = static_cast<double>(state.iterations());
  state.counters["rollback_ms"] = 1e3 * rollbackSeconds / n;
  state.counters["save_us"] = 1e6 * saveSeconds / (n * kFrames);
  state.counters["share"] = rollbackSeconds / n / kFrameSeconds;
  std::size_t bytes = 0;
  for (const auto& region : ring[0].regions) bytes += region.second.size();
  state.counters["memory_KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_Rollback8Frames)->Unit(benchmark::kMillisecond);

}  // namespace
