// The screenshot harness's picture: a 1708 x 960 remake canvas (854 units
// at scale 2) scaled bilinearly into 1280 x 720, against the nearest-sample
// fit of the same canvas, the classic pages' way, in the same loop; ratio is
// the bilinear time over the nearest one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "game/menu_pages/frontend_shot.h"

namespace {

constexpr int kCanvasW = 1708, kCanvasH = 960, kWidth = 1280, kHeight = 720;
constexpr int kClassicLook = 1, kRemakeLook = 2;

void BM_ShotComposeBilinearAgainstNearest(benchmark::State& state) {
  std::vector<std::uint8_t> canvas(std::size_t{kCanvasW} * kCanvasH * 4);
  std::mt19937 rng(11);
  for (auto& v : canvas) v = static_cast<std::uint8_t>(rng());
  double bilinearSeconds = 0, nearestSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(
        vesk::game::shotCompose(canvas, kCanvasW, kCanvasH, kWidth, kHeight, kRemakeLook, nullptr));
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(
        vesk::game::shotCompose(canvas, kCanvasW, kCanvasH, kWidth, kHeight, kClassicLook, nullptr));
    const auto t2 = std::chrono::steady_clock::now();
    bilinearSeconds += std::chrono::duration<double>(t1 - t0).count();
    nearestSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["bilinear_ms"] = 1e3 * bilinearSeconds / double(state.iterations());
  state.counters["nearest_ms"] = 1e3 * nearestSeconds / double(state.iterations());
  state.counters["ratio"] = bilinearSeconds / nearestSeconds;
}
BENCHMARK(BM_ShotComposeBilinearAgainstNearest)->Unit(benchmark::kMillisecond);

}  // namespace
