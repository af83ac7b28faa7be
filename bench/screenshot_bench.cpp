// A screenshot written on the main thread (its PNG encode, the name.new
// file and the rename) at 1920 x 1080 and 3840 x 2160, against the 16.7 ms
// of a 60 Hz frame: frame_share is the write's part of one frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "src/loop/present.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;

void BM_ScreenshotWrite(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 3);
  std::mt19937 rng(3);
  for (auto& v : px) v = static_cast<std::uint8_t>(rng());
  const std::string path = (std::filesystem::temp_directory_path() / "vesk_bench_shot.png").string();
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(vesk::writeShot(path, false, w, h, px));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double ms = 1e3 * seconds / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(px.size()));
  state.counters["write_ms"] = ms;
  state.counters["frame_share"] = ms / kFrameMs;
  std::filesystem::remove(path);
}
BENCHMARK(BM_ScreenshotWrite)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace
