// The PC-sprite HUD and the sights against references in the same run: a
// frame of the PC picture against a memset of its bytes; thirty smooth hit
// marks clearing each mark's rectangle of the blend scratch against clearing
// the whole scratch per mark; a sight's art at 2,160 lines, a preview's
// composition and the sights of four seats against the frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_gl.h"
#include "game/hud/hud.h"
#include "game/hud/previews.h"
#include "game/hud/sight_art.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "tests/support/gl_target.h"
#include "tests/support/hud_board.h"

namespace {

using vesk::game::Hud;
using vesk::port::A;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr std::size_t kPcBytes = std::size_t(640) * 480 * 4;

// The share of the 16.7 ms frame that one iteration took since start.
void frameShare(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  state.counters["frame_share"] = ms / static_cast<double>(state.iterations()) / kFrameMs;
}

// A board with a full screen of PC cells: 16 x 16 sprites over every other
// cell of layer 0, and thirty hit marks.
struct PcBoard : vesk::test::HudBoard {
  std::unique_ptr<Hud> hud = std::make_unique<Hud>();
  bool ok = false;
  explicit PcBoard(bool marks) {
    std::string error;
    ok = hud->init(error);
    rt.pcModels = true;
    mem.set16(A::kMode, 4);
    std::vector<std::uint8_t> px(16 * 16 * 4, 200);
    for (unsigned code = 1; code < 40; ++code)
      if (vesk::game::kArcadeToPcSprite[code])
        hud->pcSprites.addImage(vesk::game::kArcadeToPcSprite[code], 16, 16,
                                std::vector<std::uint8_t>(px));
    for (int r = 0; r < 48; r += 2)
      for (int c = 0; c < 62; c += 2)
        rt.cellSprite[std::size_t(r) * 64 + std::size_t(c)] = 0x10000 | (1 + (r + c) % 39);
    if (marks) {
      hud->smoothHitMarks = true;
      for (int k = 0; k < 30; ++k) {
        const std::size_t at = std::size_t(1 + k % 40) * 64 + std::size_t(1 + 2 * (k % 30));
        rt.cellSprite[at] = 0x10000 | 5;
        rt.cellKind[at] = 2;
      }
    }
  }
};

// Frames of the PC picture in a 1280 x 960 window, with or without marks.
void pcFrames(benchmark::State& state, bool marks) {
  if (!vesk::bench::glReady(state)) return;
  PcBoard b(marks);
  if (!b.ok) {
    state.SkipWithError("no HUD");
    return;
  }
  vesk::test::GlTarget target(1280, 960);
  for (auto _ : state) {
    b.hud->drawPc2D(b.rt, 1280, 960);
    gl::Finish();
  }
}

void BM_HudPc2DFrame(benchmark::State& state) { pcFrames(state, false); }
BENCHMARK(BM_HudPc2DFrame)->Unit(benchmark::kMicrosecond);

// The reference: the clear of the picture's bytes alone.
void BM_MemsetPcPicture(benchmark::State& state) {
  std::vector<std::uint8_t> pic(kPcBytes);
  for (auto _ : state) {
    std::memset(pic.data(), 0, pic.size());
    benchmark::DoNotOptimize(pic.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetPcPicture)->Unit(benchmark::kMicrosecond);

void BM_HudPc2DThirtyHitMarks(benchmark::State& state) { pcFrames(state, true); }
BENCHMARK(BM_HudPc2DThirtyHitMarks)->Unit(benchmark::kMicrosecond);

// The reference of the marks: the whole scratch cleared once per mark.
void BM_ClearWholeScratchThirtyTimes(benchmark::State& state) {
  std::vector<std::uint8_t> scratch(kPcBytes);
  for (auto _ : state) {
    for (int k = 0; k < 30; ++k) {
      std::memset(scratch.data(), 0, scratch.size());
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(BM_ClearWholeScratchThirtyTimes)->Unit(benchmark::kMicrosecond);

void BM_SeatSightArt2160(benchmark::State& state) {
  vesk::game::SeatSight sight;
  sight.style = 10;
  sight.size = 4;
  sight.thickness = 3;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    vesk::game::SightArt art;
    vesk::game::seatSightArt(sight, false, nullptr, {}, 3, 2160, art, nullptr);
    benchmark::DoNotOptimize(art.pixels.data());
  }
  frameShare(state, start);
}
BENCHMARK(BM_SeatSightArt2160)->Unit(benchmark::kMicrosecond);

// The still a preview is composed over: 480 x 270, one grey.
vesk::game::PreviewImg previewStill() {
  vesk::game::PreviewImg image;
  image.w = 480;
  image.h = 270;
  image.pixels.assign(std::size_t(480) * 270 * 4, 90);
  return image;
}

void BM_PreviewCompose270(benchmark::State& state) {
  const vesk::game::PreviewImg image = previewStill();
  vesk::game::SightArt sight;
  vesk::game::sightPixelArt(4, 2, 1, nullptr, 270, 0, sight, nullptr, 0);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const vesk::game::PreviewImg p = vesk::game::previewCompose(image, 0xA00C08, sight, 0);
    benchmark::DoNotOptimize(p.pixels.data());
  }
  frameShare(state, start);
}
BENCHMARK(BM_PreviewCompose270)->Unit(benchmark::kMicrosecond);

// The preview's reference: a copy of the same picture.
void BM_PreviewCopy270(benchmark::State& state) {
  const vesk::game::PreviewImg image = previewStill();
  for (auto _ : state) {
    vesk::game::PreviewImg p = image;
    benchmark::DoNotOptimize(p.pixels.data());
  }
}
BENCHMARK(BM_PreviewCopy270)->Unit(benchmark::kMicrosecond);

void BM_HudDrawSightsFourSeats(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  vesk::test::HudBoard b;
  Hud hud;
  std::string error;
  if (!hud.init(error)) {
    state.SkipWithError("no HUD");
    return;
  }
  hud.pcSpritesTried = true;
  b.rt.coop4 = 1;
  b.mem.set16(A::kMode, 4);
  for (int s = 0; s < 4; ++s) {
    b.mem.set32(s < 2 ? A::kSeats + A::kSeatBytes * std::uint32_t(s)
                      : A::kSeatsExtra + A::kSeatBytes * std::uint32_t(s - 2),
                5);
    hud.seatSights[std::size_t(s)].style = 3 + s;
  }
  const Hud::Aims aims = {{{100, 100}, {300, 100}, {100, 300}, {300, 300}}};
  vesk::test::GlTarget target(1280, 720);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    hud.drawSights(b.rt, 1280, 720, aims);
    gl::Finish();
  }
  frameShare(state, start);
}
BENCHMARK(BM_HudDrawSightsFourSeats)->Unit(benchmark::kMicrosecond);

}  // namespace
