// The Gallery's split page uploads its whole 640 x 480 canvas (1.2 MB) each
// frame and draws it in three columns over the view on a 1920 x 1080
// window. The reference is the centred page of the other layouts in the
// same run: the same canvas through the menus' overlay at scale 2 with the
// view in its rectangle. Each frame ends with glFinish, so the GPU's work
// (llvmpipe here) is in the time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_gl.h"
#include "game/gallery/gallery.h"
#include "render/gl.h"
#include "render/overlay.h"
#include "src/frontend/gallery_wiring.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/gl_target.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// A gallery open over synthetic region files, a framebuffer of the window's
// size and a canvas with something on every row.
struct SplitScene {
  vesk::test::TempDir dir;
  vesk::game::Gallery gallery;
  std::vector<std::uint8_t> canvas = std::vector<std::uint8_t>(std::size_t{640} * 480 * 4);
  std::string error;

  bool open() {
    vesk::test::ArcadeRegions().write(dir.path().string());
    vesk::game::Gallery::Paths paths;
    paths.arcade = dir.path().string();
    for (std::size_t i = 0; i < canvas.size(); ++i) canvas[i] = static_cast<std::uint8_t>(i * 7);
    return gallery.open(paths, error);
  }
};

void BM_GallerySplitFrame(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  SplitScene scene;
  if (!scene.open()) return state.SkipWithError(scene.error.c_str());
  vesk::test::GlTarget target(kWidth, kHeight);
  for (auto _ : state) {
    target.clear(0, 0, 0);
    vesk::drawGallerySplit(scene.gallery, scene.canvas, kWidth, kHeight);
    gl::Finish();
  }
}

void BM_GalleryCentredFrame(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  SplitScene scene;
  if (!scene.open()) return state.SkipWithError(scene.error.c_str());
  vesk::test::GlTarget target(kWidth, kHeight);
  vesk::Overlay overlay;
  if (!overlay.init(scene.error)) return state.SkipWithError(scene.error.c_str());
  constexpr int kScale = 2, kLeft = (kWidth - 640 * kScale) / 2, kTop = (kHeight - 480 * kScale) / 2;
  for (auto _ : state) {
    target.clear(0, 0, 0);
    overlay.setImage(scene.canvas, 640, 480);
    overlay.unscaled = false;
    overlay.scale = kScale;
    overlay.drawAnchored(kWidth, kHeight, kLeft, kTop, 0, 0);
    scene.gallery.draw(kWidth, kHeight, kLeft + 158 * kScale, kTop + 44 * kScale, 474 * kScale, 338 * kScale, -1,
                       nullptr);
    gl::Finish();
  }
  overlay.shutdown();
}

BENCHMARK(BM_GallerySplitFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryCentredFrame)->Unit(benchmark::kMillisecond);

}  // namespace
