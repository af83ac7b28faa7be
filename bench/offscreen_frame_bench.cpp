// One offscreen frame of a headless --render run at 992 x 768: the render
// run's own frame (clear, the picture, one pixel read back so the time holds
// the GPU's work, the frame's record) with the synthetic 300-item scene,
// with and without the HUD over it, against the same frame with nothing
// drawn. A first frame, not timed, compiles the shaders. The counters are
// the RENDER line's mean and p99 of the recorded frame times.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/synthetic_scene.h"
#include "game/hud/hud.h"
#include "game/view/game_view.h"
#include "src/headless/render_run.h"
#include "tests/support/runtime_board.h"

namespace {

void offscreenFrames(benchmark::State& state, bool withItems, bool withHud) {
  if (!SDL_getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::FILE* sink = std::tmpfile();
  vesk::RenderRun rr;
  const int failed = vesk::openOffscreen(rr, 1, "", sink, sink);
  std::fclose(sink);
  vesk::Renderer r;
  std::string error;
  if (withHud) rr.hud = std::make_unique<vesk::game::Hud>();
  if (failed >= 0 || !r.init(error) || (rr.hud && !rr.hud->init(error))) {
    state.SkipWithError(failed >= 0 ? "no offscreen render run" : error.c_str());
    return;
  }
  const vesk::bench::SyntheticScene scene = vesk::bench::syntheticScene(400);
  r.upload(scene.stage);
  vesk::Camera camera;
  camera.fovY = 1.0f;
  camera.keyBand = 0;  // plain depth, as the drawing benchmark
  vesk::RenderOptions options;
  options.lighting = 1;
  options.ambient = 0.3f;
  if (withItems)
    rr.draw = [&](const vesk::game::Runtime&, int width, int height) {
      const std::uint64_t before = r.drawCalls;
      r.draw(scene.items, camera, width, height, options);
      return vesk::DrawnFrame{static_cast<std::uint32_t>(r.drawCalls - before),
                              static_cast<std::uint32_t>(scene.items.size())};
    };
  vesk::test::RuntimeBoard board;
  vesk::renderFrame(rr, board.rt);  // the shaders' first use, not timed
  rr.frames = {};
  for (auto _ : state) {
    vesk::renderFrame(rr, board.rt);
    ++board.rt.frameNumber;
  }
  std::vector<float> ms = rr.frames.ms;
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (const float v : ms) sum += v;
  const std::size_t n = ms.size();
  state.counters["ms_mean"] = n ? sum / static_cast<double>(n) : 0;
  state.counters["ms_p99"] = n ? ms[std::min(n * 99 / 100, n - 1)] : 0;
  r.shutdown();
}

void BM_OffscreenFrame300(benchmark::State& state) { offscreenFrames(state, true, false); }
void BM_OffscreenFrame300Hud(benchmark::State& state) { offscreenFrames(state, true, true); }
void BM_OffscreenEmptyFrame(benchmark::State& state) { offscreenFrames(state, false, false); }
BENCHMARK(BM_OffscreenFrame300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFrame300Hud)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenEmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
