// The remake main menu's CPU frame at 1200 units and scale 3 under the
// rainbow blood mod's menu colour: the frame on which the colour steps
// (every 3 seconds the accent changes, so the base, the cached layers and
// the backdrop are drawn again) against an unchanged frame in the same loop
// (its keys and one copy of the picture); ratio is the first over the
// second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/mods/builtin_mods.h"

namespace {

constexpr unsigned kStepMs = 3000;

void BM_RemakeRainbowStepAgainstUnchangedFrame(benchmark::State& state) {
  vesk::game::rainbowBloodConfigure(true, {{"menu", "Rainbow"}});
  vesk::game::Frontend f;
  f.menuRainbow = vesk::game::rainbowMenuColour;
  f.style = 1;
  f.remakeWidth = 1200;
  f.setOutputHeight(1440);
  f.screenMainMenu();
  std::vector<std::uint8_t> canvas;
  f.target = &canvas;
  const auto frameAt = [&f](unsigned ms) {
    f.clockMs = ms;
    f.remakeRender();
  };
  unsigned now = 0;
  frameAt(now);
  double stepSeconds = 0, unchangedSeconds = 0;
  for (auto _ : state) {
    now += kStepMs;
    const auto t0 = std::chrono::steady_clock::now();
    frameAt(now);
    const auto t1 = std::chrono::steady_clock::now();
    frameAt(now);
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(canvas.data());
    stepSeconds += std::chrono::duration<double>(t1 - t0).count();
    unchangedSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  vesk::game::rainbowBloodConfigure(false, {});
  state.counters["step_ms"] = 1e3 * stepSeconds / double(state.iterations());
  state.counters["unchanged_ms"] = 1e3 * unchangedSeconds / double(state.iterations());
  state.counters["ratio"] = stepSeconds / unchangedSeconds;
}
BENCHMARK(BM_RemakeRainbowStepAgainstUnchangedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
