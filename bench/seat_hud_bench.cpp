// The third and fourth seats' HUD of a four-seat game in both looks (rounds,
// lives, labels, reload signs and the second seat's notice: four composes
// and two uploads, two more of each for the notice) against four bare
// uploads of the same canvas, with its share of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_gl.h"
#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "tests/support/gl_target.h"
#include "tests/support/hud_board.h"

namespace {

using vesk::game::Hud;
using vesk::port::A;

constexpr double kFrameMs = 1000.0 / 60.0;

// Every picture the seats show, as a 2 x 2 cell picture (arcade look) or a
// 16 x 16 sprite (PC look).
constexpr unsigned kArts[] = {14, 15, 16, 20, 54, 101, 168, 169, 170, 171, 172, 173, 174,
                              183, 184, 185, 186, 187, 188, 189, 385, 388, 389, 428};

struct SeatBoard : vesk::test::HudBoard {
  Hud hud;
  bool ok = false;
  explicit SeatBoard(bool pc) {
    std::string error;
    ok = hud.init(error);
    hud.pcSpritesTried = true;
    rt.coop4 = 1;
    rt.pcModels = pc;
    mem.map(0x2000000, 0x1000);
    mem.set16(A::kMode, 4);
    mem.set8(A::kLetterboxTarget, 2);
    mem.set8(A::kMostLives, 9);
    mem.set32(A::kAmmoInUse, 1);
    mem.set32(A::kShotsLive, 1);
    for (std::uint32_t d = 0; d < 10; ++d) mem.set16(0xCA720 + 2 * d, std::uint16_t(385 + d % 5));
    hud.pcSprites.sprites.resize(vesk::assets::PcSprites::kUsCount);
    for (const unsigned art : kArts) {
      picture(art, {4}, {0x7C1F}, 2, 2, {0, 1, 2, 3});
      hud.pcSprites.addImage(vesk::game::kArcadeToPcSprite[art], 16, 16,
                             std::vector<std::uint8_t>(16 * 16 * 4, 200));
    }
    for (int s = 0; s < 4; ++s) {
      const std::uint32_t rec = rt.seat_record(s);
      mem.set32(rec, 5);
      mem.set32(rec + 12, 3);
      mem.set8(rec + 61, 6);
      mem.set8(rec + 62, 1);
    }
    // The second seat's notice: picture 101 at cell (30, 20).
    mem.set8(A::kPopups + 8, 1);
    mem.set32(0xCA5FC, 101);
    mem.set32(0x94368, 30);
    mem.set32(0x9436C, 20);
  }
};

void BM_SeatHudFourSeats(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  SeatBoard b(state.range(0) != 0);
  if (!b.ok) {
    state.SkipWithError("no HUD");
    return;
  }
  vesk::test::GlTarget target(1280, 720);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    b.rt.frameNumber += 1;
    b.hud.drawSeatHud(b.rt, 1280, 720);
    gl::Finish();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  state.counters["frame_share"] = ms / static_cast<double>(state.iterations()) / kFrameMs;
}
BENCHMARK(BM_SeatHudFourSeats)->Arg(0)->Arg(1)->ArgName("pc")->Unit(benchmark::kMicrosecond);

// The reference: the four canvases uploaded and drawn, nothing composed.
void BM_FourBareSeatUploads(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  SeatBoard b(state.range(0) != 0);
  const int w = state.range(0) ? 640 : 496, h = state.range(0) ? 480 : 384;
  const std::vector<std::uint8_t> canvas(std::size_t(w) * std::size_t(h) * 4, 0);
  vesk::test::GlTarget target(1280, 720);
  for (auto _ : state) {
    for (int k = 0; k < 4; ++k) b.hud.upload(canvas, w, h, 1280, 720, 0, false, 0, 0);
    gl::Finish();
  }
}
BENCHMARK(BM_FourBareSeatUploads)->Arg(0)->Arg(1)->ArgName("pc")->Unit(benchmark::kMicrosecond);

}  // namespace
