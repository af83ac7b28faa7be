// A hidden window with an OpenGL 3.3 context for the GL benchmarks, made
// once for the run through the loader and the desktop back end.
#pragma once

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "render/gl.h"
#include "render/renderer.h"

namespace vesk::bench {

// The run's window, 64 x 64 pixels, once the context is made.
inline SDL_Window*& runWindow() {
  static SDL_Window* window = nullptr;
  return window;
}

inline bool glContext() {
  static const bool ok = [] {
    if (!SDL_getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) return false;
    gl::contextAttributes();
    runWindow() = SDL_CreateWindow("vesk bench", 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    std::string error;
    return runWindow() && gl::createContext(runWindow(), 1, error) != nullptr;
  }();
  return ok;
}

// The context, or the benchmark skipped with the reason: whether it can run.
inline bool glReady(benchmark::State& state) {
  if (glContext()) return true;
  state.SkipWithError("no OpenGL 3.3 context");
  return false;
}

// While it lives, the run's context draws into a hidden window of its own
// size, for a benchmark whose frame ends in the window: its last passes then
// cover the frame's pixels, not the run's small window. The run's window is
// current again after it.
class SizedWindow {
 public:
  SizedWindow(int width, int height)
      : context_(SDL_GL_GetCurrentContext()),
        window_(SDL_CreateWindow("vesk bench", width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
    ok_ = window_ && context_ && SDL_GL_MakeCurrent(window_, context_);
  }
  ~SizedWindow() {
    if (context_) SDL_GL_MakeCurrent(runWindow(), context_);
    if (window_) SDL_DestroyWindow(window_);
  }
  SizedWindow(const SizedWindow&) = delete;
  SizedWindow& operator=(const SizedWindow&) = delete;
  bool ok() const { return ok_; }

 private:
  SDL_GLContext context_;
  SDL_Window* window_;
  bool ok_ = false;
};

// The context and the renderer initialised on it, or the benchmark skipped
// with the reason.
inline bool rendererReady(benchmark::State& state, Renderer& renderer) {
  if (!glReady(state)) return false;
  std::string error;
  if (renderer.init(error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

}  // namespace vesk::bench
