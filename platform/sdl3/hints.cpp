#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {

bool SDL_SetHint(const char* name, const char* value) {
  return ::SDL_SetHint(name, value) == ::SDL_TRUE;
}
const char* SDL_GetHint(const char* name) { return ::SDL_GetHint(name); }
bool SDL_GetHintBoolean(const char* name, bool default_value) {
  return ::SDL_GetHintBoolean(name, default_value ? ::SDL_TRUE : ::SDL_FALSE) == ::SDL_TRUE;
}
bool SDL_ResetHint(const char* name) { return ::SDL_ResetHint(name) == ::SDL_TRUE; }

}  // namespace vesk::sdl3
