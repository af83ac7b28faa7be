#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

// The folder of the running program, ending in '/'; owned by the layer.
const char* SDL_GetBasePath(void);
// The user's writable folder for this organisation and application, ending in
// '/' and made when missing; free it with SDL_free.
char* SDL_GetPrefPath(const char* org, const char* app);

}  // namespace vesk::sdl3
