#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

bool SDL_SetHint(const char* name, const char* value);
const char* SDL_GetHint(const char* name);
bool SDL_GetHintBoolean(const char* name, bool default_value);
bool SDL_ResetHint(const char* name);

}  // namespace vesk::sdl3
