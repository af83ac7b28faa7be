// The remake look's menu frame on the GPU with its tile masks against the
// same frame with every layer drawn whole (`Hud::fullLayers`), on a page
// like a menu's: a title, a column of items, a panel and one moving part
// over a backdrop. Each reports the pixels it fills a frame (the HUD's own
// counter) beside its time (real time: llvmpipe draws on its own threads);
// the base is unchanged, so neither uploads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_gl.h"
#include "game/frontend/remake_layers.h"
#include "game/hud/hud.h"
#include "render/gl.h"
#include "tests/support/gl_target.h"

namespace {

using vesk::game::Frontend;
using vesk::game::Hud;

constexpr int kW = 1280, kH = 960;

struct MenuPage {
  std::vector<std::uint8_t> base, backdrop;
  std::vector<Frontend::RemakeLayers::Part> anim;
  Frontend::RemakeLayers layers;

  MenuPage() : base(std::size_t(kW) * kH * 4), backdrop(std::size_t(kW) * kH, 90) {
    const auto fill = [&](int x0, int y0, int x1, int y1, std::uint8_t a) {
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          std::uint8_t* p = &base[(std::size_t(y) * kW + std::size_t(x)) * 4];
          p[0] = 220, p[1] = 40, p[2] = 30, p[3] = a;
        }
    };
    fill(340, 60, 940, 160, 255);                                                 // the title
    for (int i = 0; i < 6; ++i) fill(480, 260 + 90 * i, 800, 300 + 90 * i, 255);  // the items
    fill(60, 700, 360, 900, 128);  // a half-clear panel
    Frontend::RemakeLayers::Part glow;
    glow.w = 320, glow.h = 40, glow.x = 480, glow.y = 260, glow.alpha = 0.5f;
    glow.pixels.assign(std::size_t(glow.w) * glow.h * 4, 200);
    anim.push_back(std::move(glow));
    layers.backdropPixels = backdrop.data();
    layers.backdropW = kW, layers.backdropH = kH, layers.backdropGrey = 1;
    layers.backdropStamp = 1;
    layers.base = &base;
    layers.baseW = kW, layers.baseH = kH, layers.baseVersion = 1;
    layers.animParts = &anim;
    layers.animVersion = 1;
    layers.logicalWidth = 640;
  }
};

void remakeFrames(benchmark::State& state, bool whole) {
  if (!vesk::bench::glReady(state)) return;
  Hud hud;
  std::string error;
  if (!hud.init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  vesk::test::GlTarget target(kW, kH);
  MenuPage page;
  const vesk::game::WindowFit place = vesk::game::fitInWindow(float(page.layers.logicalWidth), 480, kW, kH);
  Hud::fullLayers = whole;
  hud.drawRemake(page.layers, kW, kH, place);  // the first frame uploads and makes the masks
  gl::Finish();
  const std::uint64_t fillBefore = Hud::remakeFillPixels;
  for (auto _ : state) {
    hud.drawRemake(page.layers, kW, kH, place);
    gl::Finish();
  }
  Hud::fullLayers = false;
  state.counters["fill_pixels_per_frame"] = double(Hud::remakeFillPixels - fillBefore) /
                                            double(std::max<std::int64_t>(1, state.iterations()));
}

void BM_RemakeFrameWithTileMasks(benchmark::State& state) { remakeFrames(state, false); }
BENCHMARK(BM_RemakeFrameWithTileMasks)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The reference: the same frame with the layers drawn whole.
void BM_RemakeFrameWholeLayers(benchmark::State& state) { remakeFrames(state, true); }
BENCHMARK(BM_RemakeFrameWholeLayers)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
