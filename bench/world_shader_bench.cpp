// The world program against a bare one: the synthetic 300-item scene drawn
// by the renderer at 992 x 768, and in the same run, frame for frame, the
// same 120,000 triangles drawn by a plain texture-times-Lambert program of
// our own: one draw per item, the same 2 x 2 RGBA texture in a texture
// array sampled nearest, the same blending, depth test, depth clamp and
// view, into the same kind of framebuffer, read back the same way. The
// counters give each side's milliseconds per frame and the ratio of the
// reference's time to ours (goal: at least 0.8).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_gl.h"
#include "bench/synthetic_scene.h"
#include "render/gl.h"
#include "render/renderer.h"

namespace {

constexpr int kW = 992, kH = 768;

constexpr const char* kBareVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec3 aNrm;
uniform mat4 uViewProj;
uniform vec3 uOffset;
out vec2 vUV;
flat out vec3 vNrm;
void main() {
  gl_Position = uViewProj * vec4(aPos + uOffset, 1.0);
  vUV = aUV;
  vNrm = aNrm;
}
)";

constexpr const char* kBareFragment = R"(#version 330 core
in vec2 vUV;
flat in vec3 vNrm;
uniform sampler2DArray uLayers;
uniform vec3 uLightDir;
uniform float uAmbient;
out vec4 oColor;
void main() {
  vec4 t = texture(uLayers, vec3(vUV / vec2(textureSize(uLayers, 0).xy), 0.0));
  oColor = vec4(t.rgb * (uAmbient + (1.0 - uAmbient) * abs(dot(vNrm, uLightDir))), 1.0);
}
)";

// The scene's triangles in a program of the bare minimum.
class BareScene {
 public:
  explicit BareScene(const vesk::bench::SyntheticScene& scene) : scene_(scene) {
    std::string log;
    const GLuint vs = gl::compileStage(GL_VERTEX_SHADER, kBareVertex, "bare", 4096, log);
    const GLuint fs = gl::compileStage(GL_FRAGMENT_SHADER, kBareFragment, "bare", 4096, log);
    program_ = vs && fs ? gl::linkStages(vs, fs, "bare", 4096, log) : 0;
    const vesk::Mesh& mesh = scene.stage.models.at(1).meshes[0];
    std::vector<float> floats;
    for (const vesk::Vertex& v : mesh.vertices)
      floats.insert(floats.end(), {v.pos[0], v.pos[1], v.pos[2], v.uv[0], v.uv[1], v.nrm[0], v.nrm[1], v.nrm[2]});
    count_ = static_cast<GLsizei>(mesh.vertices.size());
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats.size() * sizeof(float)), floats.data(),
                   GL_STATIC_DRAW);
    const int sizes[3] = {3, 2, 3};
    for (GLuint a = 0, at = 0; a < 3; at += static_cast<GLuint>(sizes[a]), ++a) {
      gl::EnableVertexAttribArray(a);
      gl::VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(at * sizeof(float))));
    }
    gl::BindVertexArray(0);
    const vesk::TextureSet& set = scene.stage.textureSets[0];
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    gl::TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, set.width, set.height, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   set.pages[0].data());
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, 0);
  }
  ~BareScene() {
    gl::DeleteProgram(program_);
    gl::DeleteVertexArrays(1, &vao_);
    gl::DeleteBuffers(1, &vbo_);
    gl::DeleteTextures(1, &texture_);
  }
  BareScene(const BareScene&) = delete;
  BareScene& operator=(const BareScene&) = delete;

  bool ok() const { return program_ != 0; }

  // One frame from the renderer's view, as the renderer sets up its own.
  void draw(const float viewProj[16], const vesk::RenderOptions& options) const {
    gl::Viewport(0, 0, kW, kH);
    gl::ClearColor(0, 0, 0, 1);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_DEPTH_CLAMP);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(gl::GetUniformLocation(program_, "uViewProj"), 1, GL_FALSE, viewProj);
    gl::Uniform3fv(gl::GetUniformLocation(program_, "uLightDir"), 1, options.lightDir);
    gl::Uniform1f(gl::GetUniformLocation(program_, "uAmbient"), options.ambient);
    gl::Uniform1i(gl::GetUniformLocation(program_, "uLayers"), 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    gl::BindVertexArray(vao_);
    const GLint offset = gl::GetUniformLocation(program_, "uOffset");
    for (const vesk::DrawItem& d : scene_.items) {
      gl::Uniform3fv(offset, 1, d.placement->pos);
      gl::DrawArrays(GL_TRIANGLES, 0, count_);
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
  }

 private:
  const vesk::bench::SyntheticScene& scene_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
  GLsizei count_ = 0;
};

void BM_WorldShaderAgainstBareProgram(benchmark::State& state) {
  vesk::Renderer r;
  if (!vesk::bench::rendererReady(state, r)) return;
  const vesk::bench::SyntheticScene scene = vesk::bench::syntheticScene(400);
  r.upload(scene.stage);
  vesk::Camera camera;
  camera.fovY = 1.0f;
  camera.keyBand = 0;  // plain depth
  vesk::RenderOptions options;
  options.lighting = 1;
  options.ambient = 0.3f;
  const BareScene bare(scene);
  if (!bare.ok()) {
    state.SkipWithError("the bare program does not build");
    return;
  }
  auto ours = [&] { return r.drawToImage(scene.items, camera, kW, kH, options); };
  auto reference = [&] { return vesk::Renderer::offscreenImage(kW, kH, [&] { bare.draw(r.viewProj, options); }); };
  benchmark::DoNotOptimize(ours());  // the programs' first use, not timed
  benchmark::DoNotOptimize(reference());
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0, referenceSeconds = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(ours());
    const Clock::time_point t1 = Clock::now();
    benchmark::DoNotOptimize(reference());
    const Clock::time_point t2 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    referenceSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_ours"] = oursSeconds / n * 1000;
  state.counters["ms_reference"] = referenceSeconds / n * 1000;
  state.counters["ratio"] = oursSeconds > 0 ? referenceSeconds / oursSeconds : 0;
  r.release(scene.stage);
  r.shutdown();
}
BENCHMARK(BM_WorldShaderAgainstBareProgram)->Unit(benchmark::kMillisecond);

}  // namespace
