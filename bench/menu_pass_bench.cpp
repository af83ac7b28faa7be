// The menus' own cost on the CPU: a menu pass (its chores, the event route
// of a mouse motion and a key, the front end's update, the frame's tail with
// the GPU timer, the governors and the menu pacing) with a front end that
// only clears the picture, against an empty menu frame that clears the
// picture and nothing else, both on the same OpenGL context (llvmpipe here).
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/bench_gl.h"
#include "bench/bench_loop.h"
#include "render/gl.h"
#include "src/menu_pass.h"

namespace {

// The loop in the menus over a clock that the menu pacing's sleeps move.
struct MenuLoop {
  vesk::bench::StillClock clock;
  vesk::bench::BenchLoop l{clock, vesk::kMenuScreen};
};

void clearPicture() {
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
}

void pushInput() {
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_MOTION;
  e.motion.x = 20;
  e.motion.y = 30;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_EVENT_KEY_DOWN;
  e.key.key = SDLK_DOWN;
  e.key.down = true;
  SDL_PushEvent(&e);
}

void BM_EmptyMenuFrame(benchmark::State& state) {
  if (!vesk::bench::glContext()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  MenuLoop l;
  l.l.hooks.menuPass = [](vesk::MainLoop& loop) {
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    clearPicture();
    loop.clock.swap();
  };
  for (auto _ : state) {
    pushInput();
    l.l.loop.pass();
  }
}
BENCHMARK(BM_EmptyMenuFrame);

void BM_MenuFrame(benchmark::State& state) {
  if (!vesk::bench::glContext()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  MenuLoop l;
  vesk::MenuPassHooks parts;
  vesk::game::FrontendInput last;
  parts.menu.view = [] { return vesk::MenuView{}; };
  parts.front.update = [&last](const vesk::game::FrontendInput& in, std::uint64_t) { last = in; };
  parts.front.draw = [](vesk::MainLoop&) { clearPicture(); };
  vesk::MenuPass menu(parts);
  menu.install(l.l.hooks);
  for (auto _ : state) {
    pushInput();
    l.l.loop.pass();
    benchmark::DoNotOptimize(last.y);
  }
  state.counters["menu_fps"] = menu.rate.current;
}
BENCHMARK(BM_MenuFrame);

}  // namespace
