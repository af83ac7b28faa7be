// Coplanar-layer marking of a stage of 500 models (40 triangles each, many
// stacked), on the calling thread alone against markCoplanarLayersAll's
// threads; triangles per second in both.
#include <benchmark/benchmark.h>

#include <random>

#include "render/coplanar_layers.h"

namespace {

// The fixed seed makes each call return the same stage, so both benchmarks mark equal input.
std::map<std::uint32_t, vesk::Model> stage() {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(0, 3);
  std::map<std::uint32_t, vesk::Model> models;
  for (std::uint32_t i = 0; i < 500; ++i) {
    vesk::Mesh mesh;
    for (int t = 0; t < 40; ++t) {
      // Rounding down puts the triangles on a few shared planes: a draw of 2.7 becomes 2 and z =
      // 0.1. With x and y drawn from 0 to 3 and legs of length 1, many on one plane overlap.
      const float x = u(rng), y = u(rng), z = std::floor(u(rng)) * 0.05f;
      for (auto [dx, dy] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}}) {
        vesk::Vertex v{};
        v.pos[0] = x + dx, v.pos[1] = y + dy, v.pos[2] = z;
        mesh.vertices.push_back(v);
      }
    }
    models[i].meshes.push_back(std::move(mesh));
  }
  return models;
}

void BM_MarkOneThread(benchmark::State& state) {
  for (auto _ : state) {
    // Each pass marks a newly built stage, and building it is kept off the clock. Its destruction
    // at the end of the pass is timed, here and in BM_MarkAllThreads alike.
    state.PauseTiming();
    auto models = stage();
    state.ResumeTiming();
    int n = 0;
    for (auto& [id, m] : models) n += vesk::markCoplanarLayers(m);
    benchmark::DoNotOptimize(n);
  }
  state.counters["triangles"] = benchmark::Counter(500.0 * 40 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MarkOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MarkAllThreads(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto models = stage();
    state.ResumeTiming();
    benchmark::DoNotOptimize(vesk::markCoplanarLayersAll(models, false));
  }
  state.counters["triangles"] = benchmark::Counter(500.0 * 40 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
// Wall time is needed here because CPU time by default covers the calling thread and would miss
// work done on others; BM_MarkOneThread uses it too, so the rates compare.
BENCHMARK(BM_MarkAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
