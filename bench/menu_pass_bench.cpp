// The menus' own cost on the CPU: a menu pass (its chores, the event route
// of a mouse motion and a key, the front end's update, the frame's tail with
// the GPU timer, the governors and the menu pacing) with a front end that
// only clears the picture, against an empty menu frame that clears the
// picture and nothing else, both on the same OpenGL context (llvmpipe here).
#include <benchmark/benchmark.h>

#include "bench/bench_gl.h"
#include "bench/menu_loop.h"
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

void BM_MenuFrame(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  vesk::bench::MenuLoop l;
  vesk::MenuPassHooks parts;
  vesk::game::FrontendInput last;
  parts.menu.view = [] { return vesk::MenuView{}; };
  parts.front.update = [&last](const vesk::game::FrontendInput& in, std::uint64_t) { last = in; };
  parts.front.draw = [](vesk::MainLoop&) { clearPicture(); };
  vesk::GameStart start;
  vesk::MenuPass menu(parts, start);
  menu.install(l.l.hooks);
  for (auto _ : state) {
    pushMenuInput();
    l.l.loop.pass();
    benchmark::DoNotOptimize(last.pointerY);
  }
  state.counters["menu_fps"] = menu.rate.current;
}
BENCHMARK(BM_MenuFrame);

}  // namespace
