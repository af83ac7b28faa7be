// Uploading a synthetic stage of 200,000 vertices (500 models of 400) with
// one arcade texture set, against a plain buffer upload of the same vertex
// bytes.
#include <benchmark/benchmark.h>

#include "bench/bench_gl.h"
#include "render/renderer.h"

namespace {

// Times whole-stage uploads through the renderer and raw buffer uploads of equally many vertices.
// The source data is built once, ahead of the timed loops, and both loops call gl::Finish after
// uploading so that pending GL work counts in the measured time.
vesk::StageData stage() {
  vesk::StageData s;
  s.source = vesk::Source::Arcade;
  for (std::uint32_t id = 0; id < 500; ++id) {
    vesk::Mesh mesh;
    // 399 divides by 3, giving 133 whole triangles per mesh and 500 x 399 = 199,500 vertices in
    // all.
    mesh.vertices.resize(399);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
      mesh.vertices[i].pos[0] = static_cast<float>(i);
      // Constant within a triangle: vertices 0-2 get 0, 3-5 get 2, 6-8 get 4, and vertex 9 starts
      // again at 0.
      mesh.vertices[i].layer = static_cast<std::uint16_t>((i / 3 % 3) << 1);
    }
    s.models[id].meshes.push_back(std::move(mesh));
  }
  vesk::TextureSet t;
  t.arcade = true;
  t.width = 2048, t.height = 1024;
  t.pages.assign(2, std::vector<std::uint8_t>(2048 * 1024, 3));
  t.luma.assign(16384, 1);
  t.xlat.assign(24576, 2);
  t.basePalette.assign(1024, 7);
  s.textureSets.push_back(std::move(t));
  return s;
}

void BM_UploadStage200k(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  const vesk::StageData s = stage();
  vesk::Renderer r;
  for (auto _ : state) {
    r.upload(s);
    gl::Finish();
    // Releasing between passes, off the clock, keeps one pass's upload from carrying over into the
    // next.
    state.PauseTiming();
    r.release(s);
    state.ResumeTiming();
  }
  r.shutdown();
}
BENCHMARK(BM_UploadStage200k)->Unit(benchmark::kMillisecond);

void BM_PlainVertexUpload200k(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  // Must match the total from stage(), or the two timings cover different byte counts.
  const std::vector<vesk::Vertex> vertices(199500);
  for (auto _ : state) {
    GLuint buffer = 0;
    gl::GenBuffers(1, &buffer);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(vesk::Vertex)), vertices.data(),
                   GL_DYNAMIC_DRAW);
    gl::Finish();
    gl::DeleteBuffers(1, &buffer);
  }
}
BENCHMARK(BM_PlainVertexUpload200k)->Unit(benchmark::kMillisecond);

}  // namespace
