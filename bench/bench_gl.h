// A hidden window with an OpenGL 3.3 context for the GL benchmarks, made
// once for the run through the loader and the desktop back end.
#pragma once

#include <SDL3/SDL.h>

#include <cstdlib>
#include <string>

#include "render/gl.h"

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

}  // namespace vesk::bench
