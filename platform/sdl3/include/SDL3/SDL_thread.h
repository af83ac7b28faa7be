#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

enum SDL_ThreadPriority {
  SDL_THREAD_PRIORITY_LOW,
  SDL_THREAD_PRIORITY_NORMAL,
  SDL_THREAD_PRIORITY_HIGH,
  SDL_THREAD_PRIORITY_TIME_CRITICAL
};

// Sets the calling thread's priority; false when the system refuses it.
bool SDL_SetCurrentThreadPriority(SDL_ThreadPriority priority);

}  // namespace vesk::sdl3
