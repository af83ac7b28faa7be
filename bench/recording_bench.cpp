// The frame recording's work for one picture at 1280 x 720, 1920 x 1080 and
// 3840 x 2160. On the main thread the drawn frame is read back (GL's pixels,
// the rows turned top first) and handed to the writer as a picture; on the
// writer's thread the picture is halved. Each is measured against a plain
// copy of the same bytes in the same run (vs_copy) and against the 16.7 ms of
// a 60 Hz frame (frame_share). The frame is cleared and finished before each
// read-back, so the time holds the read, not the drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/bench_gl.h"
#include "render/renderer.h"
#include "src/loop/picture_writer.h"
#include "tests/support/gl_target.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The picture's plain copy, the reference: the same bytes into a new buffer.
double copyMs(const std::vector<std::uint8_t>& rgb) {
  const auto t0 = Clock::now();
  std::vector<std::uint8_t> copy(rgb);
  benchmark::DoNotOptimize(copy.data());
  benchmark::ClobberMemory();
  return msSince(t0);
}

void report(benchmark::State& state, double ms, double copy, std::size_t bytes) {
  const auto n = static_cast<double>(state.iterations());
  state.counters["ms"] = ms / n;
  state.counters["copy_ms"] = copy / n;
  state.counters["vs_copy"] = copy > 0 ? ms / copy : 0;
  state.counters["frame_share"] = ms / n / kFrameMs;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

// The window sizes measured, each timed by hand around the measured step.
void pictureSizes(benchmark::internal::Benchmark* b) {
  b->Args({1280, 720})->Args({1920, 1080})->Args({3840, 2160})->UseManualTime()->Unit(benchmark::kMillisecond);
}

void BM_RecordingReadBack(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  vesk::test::GlTarget target(w, h);
  if (!target.complete()) {
    state.SkipWithError("no framebuffer of that size");
    return;
  }
  double ms = 0, copy = 0;
  std::size_t bytes = 0;
  int shade = 0;
  for (auto _ : state) {
    target.clear(shade, 255 - shade, 90);
    shade = (shade + 1) & 0xFF;
    gl::Finish();
    const auto t0 = Clock::now();
    vesk::PictureWriter::Picture picture{"/f00001234.png", w, h, vesk::Renderer::readBack(w, h), true};
    benchmark::DoNotOptimize(picture.rgb.data());
    const double took = msSince(t0);
    ms += took;
    state.SetIterationTime(took / 1e3);
    copy += copyMs(picture.rgb);
    bytes = picture.rgb.size();
  }
  report(state, ms, copy, bytes);
}
BENCHMARK(BM_RecordingReadBack)->Apply(pictureSizes);

void BM_RecordingHalve(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
  double ms = 0, copy = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::vector<std::uint8_t> half = vesk::halvedPicture(rgb, w, h);
    benchmark::DoNotOptimize(half.data());
    const double took = msSince(t0);
    ms += took;
    state.SetIterationTime(took / 1e3);
    copy += copyMs(rgb);
  }
  report(state, ms, copy, rgb.size());
}
BENCHMARK(BM_RecordingHalve)->Apply(pictureSizes);

}  // namespace
