// The next chapter's world prepared ahead: a start whose world the worker
// prepared (the main thread only finishes it) against the load on the main
// thread that GameView::init does (prepare, then finish), of the same
// 500-model stage; and how long take blocks when the preparation is slow,
// against the preparation's own time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "bench/bench_gl.h"
#include "bench/stage_of_500.h"
#include "game/session/view_prefetch.h"

namespace {

using Clock = std::chrono::steady_clock;
using vesk::bench::prepareStage;
using vesk::game::GameView;
using vesk::game::ViewPrefetch;

double seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

bool finished(GameView& view, std::unique_ptr<GameView::Prepared> prepared,
              benchmark::State& state) {
  std::string error;
  if (!view.finish(std::move(prepared), error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  gl::Finish();
  return true;
}

void BM_PreparedStartAgainstInit(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  ViewPrefetch prefetch(prepareStage);
  double preparedSeconds = 0, initSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The worker prepares while the menus run; the start takes it.
    prefetch.start("/nowhere", "", "", 1, "", 0, {});
    std::unique_ptr<GameView::Prepared> prepared = prefetch.take(1, "", 0, {});
    GameView ahead, here;
    state.ResumeTiming();
    const auto t0 = Clock::now();
    if (!finished(ahead, std::move(prepared), state)) return;
    const auto t1 = Clock::now();
    if (!finished(here, prepareStage("/nowhere", "", "", 1, "", 0, {}, false), state)) return;
    const auto t2 = Clock::now();
    state.PauseTiming();
    preparedSeconds += seconds(t0, t1);
    initSeconds += seconds(t1, t2);
    ahead.renderer.shutdown();
    here.renderer.shutdown();
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["prepared_ms"] = 1e3 * preparedSeconds / n;
  state.counters["init_ms"] = 1e3 * initSeconds / n;
  state.counters["ratio"] = preparedSeconds / initSeconds;
}
BENCHMARK(BM_PreparedStartAgainstInit)->Unit(benchmark::kMillisecond);

void BM_TakeBlocksWithASlowPrepare(benchmark::State& state) {
  constexpr auto kSlow = std::chrono::milliseconds(30);
  std::atomic<double> workerSeconds = 0;
  ViewPrefetch prefetch([&](const std::string& regions, const std::string& texsets,
                            const std::string& dumps, int chapter, const std::string& pcDir,
                            int blood, vesk::game::ModelMix mix, bool rainbow) {
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(kSlow);
    auto prepared = prepareStage(regions, texsets, dumps, chapter, pcDir, blood, mix, rainbow);
    workerSeconds = workerSeconds + seconds(t0, Clock::now());
    return prepared;
  });
  double blockedSeconds = 0;
  for (auto _ : state) {
    prefetch.start("/nowhere", "", "", 2, "", 0, {});
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(prefetch.take(2, "", 0, {}));
    blockedSeconds += seconds(t0, Clock::now());
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["blocked_ms"] = 1e3 * blockedSeconds / n;
  state.counters["prepare_ms"] = 1e3 * workerSeconds / n;
  state.counters["blocked_of_prepare"] = blockedSeconds / workerSeconds;
}
BENCHMARK(BM_TakeBlocksWithASlowPrepare)->Unit(benchmark::kMillisecond);

}  // namespace
