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

inline bool glContext() {
  static const bool ok = [] {
    if (!SDL_getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) return false;
    gl::contextAttributes();
    SDL_Window* window = SDL_CreateWindow("vesk bench", 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    std::string error;
    return window && gl::createContext(window, 1, error) != nullptr;
  }();
  return ok;
}

// The context, or the benchmark skipped with the reason: whether it can run.
inline bool glReady(benchmark::State& state) {
  if (glContext()) return true;
  state.SkipWithError("no OpenGL 3.3 context");
  return false;
}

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
