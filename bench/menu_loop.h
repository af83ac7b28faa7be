// The main loop in the menus for the menus' benchmarks, over a clock that
// the menu pacing's sleeps move, and their reference: an empty menu frame,
// a loop pass whose menu pass takes the frame's events and clears the
// picture and does nothing else.
#pragma once

#include <SDL3/SDL.h>

#include "bench/bench_loop.h"
#include "render/gl.h"

namespace vesk::bench {

struct MenuLoop {
  StillClock clock;
  BenchLoop l{clock, kMenuScreen};
};

inline void clearPicture() {
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
}

// A frame's input: a mouse motion and a key.
inline void pushMenuInput() {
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

struct EmptyMenuFrame : MenuLoop {
  EmptyMenuFrame() {
    l.hooks.menuPass = [](MainLoop& loop) {
      for (SDL_Event e; SDL_PollEvent(&e);) {
      }
      clearPicture();
      loop.clock.swap();
    };
  }
  void pass() {
    pushMenuInput();
    l.loop.pass();
  }
};

}  // namespace vesk::bench
