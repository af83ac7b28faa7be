/*
 * Translates SDL3's thread priority by using it as an index from 0, so the table must keep the
 * order of SDL3's enumerators.
 */
#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {

bool SDL_SetCurrentThreadPriority(SDL_ThreadPriority priority) {
  static constexpr ::SDL_ThreadPriority kSdl2[] = {::SDL_THREAD_PRIORITY_LOW, ::SDL_THREAD_PRIORITY_NORMAL,
                                                   ::SDL_THREAD_PRIORITY_HIGH, ::SDL_THREAD_PRIORITY_TIME_CRITICAL};
  return sdl2::SDL_SetThreadPriority(kSdl2[priority]) == 0;
}

}  // namespace vesk::sdl3
