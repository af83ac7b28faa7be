// Drawing a synthetic 300-item frame at 992 x 768 (300 PC models of 400
// lit triangles, overlapping in depth) with and without the depth pre-pass,
// against a frame with no items (clear and read-back only), and a frame at
// the headset's budget for one eye: 300 draws of about a million triangles.
// The counters give draw calls, state calls and triangles per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/bench_gl.h"
#include "render/gl.h"
#include "render/renderer.h"

namespace {

constexpr int kW = 992, kH = 768;
constexpr int kItems = 300;

struct Scene {
  vesk::StageData stage;
  std::vector<vesk::Placement> placements;
  std::vector<vesk::DrawItem> items;
};

// Each item a strip of small quads across the view at its own depth.
Scene scene(int triangles) {
  Scene s;
  vesk::TextureSet t;
  t.width = t.height = 2;
  t.pages.push_back(std::vector<std::uint8_t>(16, 200));
  s.stage.textureSets.push_back(t);
  vesk::Model m;
  m.id = 1;
  m.textureSet = 0;
  vesk::Mesh mesh;
  mesh.textureSet = 0;
  const float step = 20.0f / static_cast<float>(triangles / 2);
  for (int q = 0; q < triangles / 2; ++q) {
    const float x0 = -10 + step * static_cast<float>(q), x1 = x0 + step;
    const float corners[6][2] = {{x0, -5}, {x1, -5}, {x1, 5}, {x0, -5}, {x1, 5}, {x0, 5}};
    for (const auto& c : corners) {
      vesk::Vertex v{};
      v.pos[0] = c[0], v.pos[1] = c[1];
      v.uv[0] = (c[0] - x0) / step * 2, v.uv[1] = c[1] + 5;
      v.nrm[2] = -1;
      v.flags = 1;
      v.color[3] = 255;
      v.pal = 1024;
      mesh.vertices.push_back(v);
    }
  }
  m.meshes.push_back(std::move(mesh));
  s.stage.models[1] = std::move(m);
  s.placements.resize(kItems);
  for (int i = 0; i < kItems; ++i) {
    s.placements[static_cast<std::size_t>(i)].id = static_cast<std::uint32_t>(i);
    s.placements[static_cast<std::size_t>(i)].pos[2] = 10 + 0.05f * static_cast<float>((i * 37) % kItems);
  }
  for (int i = 0; i < kItems; ++i) {
    vesk::DrawItem d;
    d.stage = &s.stage;
    d.model = &s.stage.models.at(1);
    d.placement = &s.placements[static_cast<std::size_t>(i)];
    s.items.push_back(d);
  }
  return s;
}

void drawFrames(benchmark::State& state, bool withItems, bool prepass, int triangles = 400) {
  if (!vesk::bench::glContext()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  vesk::Renderer r;
  std::string error;
  if (!r.init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const Scene s = scene(triangles);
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
