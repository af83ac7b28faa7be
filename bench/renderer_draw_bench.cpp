// Drawing a synthetic 300-item frame at 992 x 768 (300 PC models of 400
// lit triangles, overlapping in depth) with and without the depth pre-pass,
// against a frame with no items (clear and read-back only), and a frame at
// the headset's budget for one eye: 300 draws of about a million triangles.
// The counters give draw calls, state calls and triangles per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_gl.h"
#include "bench/synthetic_scene.h"
#include "render/gl.h"
#include "render/renderer.h"

namespace {

constexpr int kW = 992, kH = 768;

void drawFrames(benchmark::State& state, bool withItems, bool prepass, int triangles = 400) {
  vesk::Renderer r;
  if (!vesk::bench::rendererReady(state, r)) return;
  const vesk::bench::SyntheticScene s = vesk::bench::syntheticScene(triangles);
  r.upload(s.stage);
  vesk::Camera camera;
  camera.fovY = 1.0f;
  camera.keyBand = 0;  // plain depth: the pre-pass may run
  vesk::RenderOptions options;
  options.lighting = 1;
  options.ambient = 0.3f;
  vesk::setDepthPrepass(prepass);
  const std::vector<vesk::DrawItem> none;
  std::uint64_t frames = 0;
  const std::uint64_t draws0 = r.drawCalls, states0 = r.stateCalls, tris0 = r.triangles;
  for (auto _ : state) {
    benchmark::DoNotOptimize(r.drawToImage(withItems ? s.items : none, camera, kW, kH, options));
    ++frames;
  }
  vesk::setDepthPrepass(false);
  const double n = frames ? static_cast<double>(frames) : 1.0;
  state.counters["draws/frame"] = static_cast<double>(r.drawCalls - draws0) / n;
  state.counters["states/frame"] = static_cast<double>(r.stateCalls - states0) / n;
  state.counters["triangles/frame"] = static_cast<double>(r.triangles - tris0) / n;
  r.shutdown();
}

void BM_DrawFrame300(benchmark::State& state) { drawFrames(state, true, false); }
void BM_DrawFrame300Prepass(benchmark::State& state) { drawFrames(state, true, true); }
void BM_DrawEmptyFrame(benchmark::State& state) { drawFrames(state, false, false); }
void BM_DrawQuestBudgetFrame(benchmark::State& state) { drawFrames(state, true, false, 3334); }
BENCHMARK(BM_DrawFrame300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrame300Prepass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawEmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawQuestBudgetFrame)->Unit(benchmark::kMillisecond);

}  // namespace
