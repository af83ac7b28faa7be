// How late a frame-length sleep wakes: SDL_DelayPrecise against a plain
// std::this_thread::sleep_for, 1,000 sleeps of 16.667 ms each, reporting the
// mean and the 99th percentile of the overshoot in milliseconds.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr Uint64 kFrameNs = 16'666'667;
constexpr int kSleeps = 1000;

template <typename Sleep>
void measure(benchmark::State& state, Sleep sleep) {
  std::vector<double> late;
  for (auto _ : state) {
    late.clear();
    for (int i = 0; i < kSleeps; ++i) {
      const Uint64 start = SDL_GetTicksNS();
      sleep();
      late.push_back(static_cast<double>(SDL_GetTicksNS() - start - kFrameNs) / 1e6);
    }
  }
  std::sort(late.begin(), late.end());
  double sum = 0;
  for (double v : late) sum += v;
  state.counters["mean_ms"] = sum / static_cast<double>(late.size());
  state.counters["p99_ms"] = late[late.size() * 99 / 100];
}

void BM_SleepForReference(benchmark::State& state) {
  measure(state, [] { std::this_thread::sleep_for(std::chrono::nanoseconds(kFrameNs)); });
}
BENCHMARK(BM_SleepForReference)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DelayPrecise(benchmark::State& state) {
  measure(state, [] { SDL_DelayPrecise(kFrameNs); });
}
BENCHMARK(BM_DelayPrecise)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
