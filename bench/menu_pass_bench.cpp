// The menus' own cost: a menu pass (its chores, the event route of a mouse
// motion and a key, the front end's update, the frame's tail with the CRT
// filter and gamma when they are on, the GPU timer, the governors and the
// menu pacing) with a front end that only clears the picture, against an
// empty menu frame that clears the picture and nothing else, all on the same
// OpenGL context (llvmpipe here).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "bench/bench_gl.h"
#include "bench/menu_loop.h"
#include "render/gamma.h"
#include "src/menus/menu_pass.h"

namespace {

using vesk::bench::clearPicture;
using vesk::bench::pushMenuInput;

void BM_EmptyMenuFrame(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  vesk::bench::EmptyMenuFrame frame;
  for (auto _ : state) frame.pass();
}
BENCHMARK(BM_EmptyMenuFrame);

constexpr double kMenuBudgetNs = 1e9 / 60;  // one menu frame at the menus' lowest Auto rate

// The CPU time of the whole process, the GL driver's drawing threads with
// it: llvmpipe's work for a frame, which a machine busy with other programs
// stretches on the wall clock but hardly here.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The menu frame with the menus' CRT filter (Arcade Monitor) and gamma
// (1.05) off and on, side by side in one run, at the menus' own 480 lines in
// a window of 640 x 480 pixels, which the filter's last pass and the gamma
// cover whole; each frame finished on the GPU and timed by the clock on the
// wall, so that the filter's passes count against the budget, from the frame
// after the one that builds the filter.
void BM_MenuFrame(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  const bool filtered = state.range(0) != 0;
  const vesk::bench::SizedWindow window(640, 480);
  if (!window.ok()) {
    state.SkipWithError("no 640 x 480 window for the context");
    return;
  }
  vesk::bench::MenuLoop l;
  l.l.loop.width = l.l.loop.windowWidth = 640;
  l.l.loop.height = l.l.loop.windowHeight = 480;
  if (filtered) {
    l.l.s.settings.crt.preset = 1;
    l.l.s.settings.menugamma = 105;
  }
  vesk::MenuPassHooks parts;
  vesk::game::FrontendInput last;
  parts.menu.view = [] { return vesk::MenuView{}; };
  parts.front.update = [&last](const vesk::game::FrontendInput& in, std::uint64_t) { last = in; };
  parts.front.draw = [](vesk::MainLoop& loop) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, vesk::menuFramebuffer(loop));
    clearPicture();
  };
  vesk::MenuPass menu(parts, l.l.run.start);
  menu.install(l.l.hooks);
  // The first frame builds the filter's programs and targets, once a run:
  // the frames after it are the ones the budget is for.
  const auto first = std::chrono::steady_clock::now();
  pushMenuInput();
  l.l.loop.pass();
  gl::Finish();
  const auto began = std::chrono::steady_clock::now();
  const double cpuBegan = processCpuMs();
  for (auto _ : state) {
    pushMenuInput();
    l.l.loop.pass();
    gl::Finish();
    benchmark::DoNotOptimize(last.pointerY);
  }
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - began).count() / frames;
  const double cpuMs = (processCpuMs() - cpuBegan) / frames;
  vesk::setGamma100(100);
  state.SetLabel(filtered ? "CRT filter and gamma on" : "CRT filter and gamma off");
  state.counters["menu_fps"] = menu.rate.current;
  state.counters["first_frame_ms"] = std::chrono::duration<double, std::milli>(began - first).count();
  state.counters["ms_per_frame"] = ns / 1e6;
  state.counters["share_of_menu_frame"] = ns / kMenuBudgetNs;
  state.counters["cpu_ms_per_frame"] = cpuMs;
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->UseRealTime();

}  // namespace
