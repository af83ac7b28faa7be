// The HUD's costs against references in the same run: a picture upload
// against a bare texture upload and draw of the same bytes; the arcade 2D
// pass (composition and effects) against the 16.7 ms frame; the tile
// extension of a chapter-clear picture kept for its picture against made
// anew each frame; and the allocations of steady frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/bench_gl.h"
#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "render/gl.h"
#include "tests/support/gl_target.h"
#include "tests/support/hud_board.h"

namespace {

using vesk::game::Hud;

constexpr double kFrameMs = 1000.0 / 60.0;

// One HUD for the run, made once the context exists.
Hud* sharedHud() {
  static std::unique_ptr<Hud> hud = [] {
    auto h = std::make_unique<Hud>();
    std::string error;
    if (!h->init(error)) h.reset();
    return h;
  }();
  return hud.get();
}

bool ready(benchmark::State& state) {
  if (!vesk::bench::glContext() || !sharedHud()) {
    state.SkipWithError("no OpenGL 3.3 context or HUD");
    return false;
  }
  return true;
}

std::vector<std::uint8_t> picture(int w, int h) {
  std::vector<std::uint8_t> pic(std::size_t(w) * std::size_t(h) * 4);
  for (std::size_t i = 0; i < pic.size(); ++i) pic[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
  return pic;
}

void BM_HudUpload640x480(benchmark::State& state) {
  if (!ready(state)) return;
  Hud& hud = *sharedHud();
  vesk::test::GlTarget target(1280, 960);
  const auto pic = picture(640, 480);
  for (auto _ : state) {
    hud.upload(pic, 640, 480, 1280, 960, 0, false, 0, 0);
    gl::Finish();
  }
}
BENCHMARK(BM_HudUpload640x480)->Unit(benchmark::kMicrosecond);

// The reference: the same bytes into a texture of their own and one draw.
void BM_BareTexImageAndDraw640x480(benchmark::State& state) {
  if (!ready(state)) return;
  Hud& hud = *sharedHud();
  vesk::test::GlTarget target(1280, 960);
  const auto pic = picture(640, 480);
  GLuint tex = 0;
  gl::GenTextures(1, &tex);
  for (auto _ : state) {
    gl::BindTexture(GL_TEXTURE_2D, tex);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 640, 480, 0, GL_RGBA, GL_UNSIGNED_BYTE, pic.data());
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::UseProgram(hud.program);
    gl::Uniform4f(hud.locRect, -1, -1, 2, 2);
    gl::BindVertexArray(hud.vao);
    gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl::Finish();
  }
  gl::DeleteTextures(1, &tex);
}
BENCHMARK(BM_BareTexImageAndDraw640x480)->Unit(benchmark::kMicrosecond);

// A board whose four layers are full of cells, a quarter of them hit marks.
struct FullBoard : vesk::test::HudBoard {
  FullBoard() {
    for (std::uint32_t t = 1; t < 128; ++t) solidTile(t, static_cast<int>(t % 15) + 1);
    for (int i = 1; i < 16; ++i) colour(0, i, static_cast<std::uint16_t>(i * 0x421));
    for (int p = 0; p < 4; ++p)
      for (int row = 0; row < 48; ++row)
        for (int col = 0; col < 62; ++col) {
          cell(p, col, row, static_cast<std::uint16_t>(0x8000 | (1 + (row * 62 + col) % 127)));
          if ((row + col) % 4 == 0) rt.cellKind[std::size_t(p * 4096 + row * 64 + col)] = 2;
        }
  }
};

void BM_HudArcadePass496x384(benchmark::State& state) {
  if (!ready(state)) return;
  Hud& hud = *sharedHud();
  hud.smoothHitMarks = true;
  FullBoard board;
  vesk::test::GlTarget target(496, 384);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    hud.drawArcadePass(board.rt, 496, 384, true, false);
    gl::Finish();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  hud.smoothHitMarks = false;
  // The share of a 60 Hz frame one pass takes.
  state.counters["frame_share"] = ms / static_cast<double>(state.iterations()) / kFrameMs;
}
BENCHMARK(BM_HudArcadePass496x384)->Unit(benchmark::kMillisecond);

// The chapter-clear background: a tile pattern across the layers.
std::vector<std::uint8_t> chapterClearPicture() {
  std::vector<std::uint8_t> pic(std::size_t(496) * 384 * 4);
  for (int y = 0; y < 384; ++y)
    for (int x = 0; x < 496; ++x) {
      std::uint8_t* px = pic.data() + (std::size_t(y) * 496 + std::size_t(x)) * 4;
      const bool hole = (x % 32) < 3 || (y % 24) < 2;
      px[0] = static_cast<std::uint8_t>(40 + (x % 32) * 5);
      px[1] = static_cast<std::uint8_t>(30 + (y % 24) * 7);
      px[2] = 90;
      px[3] = hole ? 0 : 255;
    }
  return pic;
}

void tileExtendLoop(benchmark::State& state, bool cached) {
  if (!ready(state)) return;
  Hud& hud = *sharedHud();
  vesk::test::GlTarget target(1280, 720);
  const auto pic = chapterClearPicture();
  for (auto _ : state) {
    if (!cached) hud.extendKey = 0, hud.extendWidth = 0;
    benchmark::DoNotOptimize(hud.tileExtend(pic, 496, 384, 1280, 720, 1280, true));
    gl::Finish();
  }
}
void BM_HudTileExtendKept(benchmark::State& state) { tileExtendLoop(state, true); }
void BM_HudTileExtendEachFrame(benchmark::State& state) { tileExtendLoop(state, false); }
BENCHMARK(BM_HudTileExtendKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HudTileExtendEachFrame)->Unit(benchmark::kMillisecond);

// Steady frames: the whole HUD frame over the full board, with the
// allocations of the loop counted after a first frame.
void BM_HudSteadyFrame(benchmark::State& state) {
  if (!ready(state)) return;
  Hud& hud = *sharedHud();
  FullBoard board;
  board.rt.letterbox = 20;
  vesk::test::GlTarget target(1280, 720);
  hud.draw(board.rt, 1280, 720, {}, false, {});
  const std::uint64_t before = vesk::bench::allocations();
  for (auto _ : state) {
    hud.draw(board.rt, 1280, 720, {}, false, {});
    gl::Finish();
  }
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(vesk::bench::allocations() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HudSteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
