// setText is called every frame by each overlay's owner: unchanged lines must
// cost next to nothing and upload nothing. The reference is the rebuild that
// a change of the lines causes (render into the texture and upload).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_gl.h"
#include "render/gl.h"
#include "render/overlay.h"

namespace {

int gUploads = 0;
PFNGLTEXIMAGE2DPROC gTexImage2D = nullptr;
void APIENTRY countingTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                                 GLenum format, GLenum type, const void* data) {
  ++gUploads;
  gTexImage2D(target, level, internal, w, h, border, format, type, data);
}

const std::vector<std::string> kLines = {"PLAYER 1  SCORE 0012450", "CHAPTER 2  THE EAST WING", "CREDITS 3"};

void setTextLoop(benchmark::State& state, bool change) {
  if (!vesk::bench::glReady(state)) return;
  vesk::Overlay overlay;
  std::string error;
  if (!overlay.init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  overlay.setText(kLines, 2);
  gTexImage2D = gl::TexImage2D;
  gl::TexImage2D = countingTexImage2D;
  gUploads = 0;
  std::vector<std::string> other = kLines;
  other.back() = "CREDITS 4";
  bool flip = false;
  for (auto _ : state) {
    flip = change && !flip;
    overlay.setText(flip ? other : kLines, 2);
    benchmark::DoNotOptimize(overlay.width);
  }
  gl::TexImage2D = gTexImage2D;
  state.counters["uploads_per_call"] =
      benchmark::Counter(static_cast<double>(gUploads) / static_cast<double>(state.iterations()));
  overlay.shutdown();
}

void BM_OverlaySetTextUnchanged(benchmark::State& state) { setTextLoop(state, false); }
void BM_OverlaySetTextRebuilt(benchmark::State& state) { setTextLoop(state, true); }
BENCHMARK(BM_OverlaySetTextUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlaySetTextRebuilt)->Unit(benchmark::kMicrosecond);

}  // namespace
