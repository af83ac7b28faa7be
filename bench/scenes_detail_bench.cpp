// The remake Scenes page's detail layer repainted at canvas scale 2 and 3
// (a 1080p and a 1440p window): the title, its rule, the scene's place and
// the wrapped description into a cleared layer. The reference, in the same
// run and at the same scales, is a paper file of the same panel: the paper
// under a smaller title and the description's lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/gallery_remake.h"
#include "game/sceneview/scenes_painters.h"

namespace {

using vesk::game::Frontend;

const std::string kTitle = "The Hangedman's Courtyard";
const std::string kLine =
    "Chapter 2, scene 05: the courtyard under the gallows, the Hangedman's first fall and the two agents' way "
    "through the burning cart, as in a 2-player game";
constexpr float kX = 424, kW = 196;

void paperFile(Frontend& f) {
  f.rPaper(kX, 24, kW, 180, 81, 0, 1);
  const unsigned ink = f.paperInk(0x2A1E18), red = f.paperInk(0xA01810);
  f.rText("4 / 20", kX + kW - 12, 36, 9, ink, 2, 0, 82, 0);
  f.rText(kTitle, kX + 12, 34, 15, red, 0, 0, 0, 0);
  float y = 58;
  for (const std::string& l : vesk::game::wrapLines(f, kLine, 9, kW - 24)) {
    f.rText(l, kX + 12, y, 9, ink, 0, 0, 0, 0);
    y += 12;
  }
}

void repaint(benchmark::State& state, bool paper) {
  Frontend f;
  const int scale = static_cast<int>(state.range(0));
  f.scale = static_cast<float>(scale);
  f.logicalWidth = 640;
  // The layer's own pixels: the panel's rectangle (x - 8, 20, w + 16, 190).
  const int w = static_cast<int>(kW + 16) * scale, h = 190 * scale;
  std::vector<std::uint8_t> layer(std::size_t(w) * std::size_t(h) * 4);
  f.target = &layer;
  f.targetOrigin[0] = static_cast<int>(kX - 8) * scale;
  f.targetOrigin[1] = 20 * scale;
  f.targetSize[0] = w;
  f.targetSize[1] = h;
  for (auto _ : state) {
    std::fill(layer.begin(), layer.end(), 0);
    if (paper) paperFile(f);
    else vesk::game::paintScenesDetail(f, kTitle, kLine, 3, 20, kX, kW);
    benchmark::DoNotOptimize(layer.data());
  }
}

void BM_ScenesDetailRepaint(benchmark::State& state) { repaint(state, false); }
void BM_ScenesPaperFileRepaint(benchmark::State& state) { repaint(state, true); }
BENCHMARK(BM_ScenesDetailRepaint)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScenesPaperFileRepaint)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
