#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

const char* SDL_GetError(void);
// Sets the error text; always returns false, so it can end a failing call.
bool SDL_SetError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
bool SDL_ClearError(void);

}  // namespace vesk::sdl3
