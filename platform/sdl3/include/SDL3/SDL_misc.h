#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

// Opens an address (a web page, or a folder by a file:// address) in the
// desktop's program for it; false with SDL_GetError's text.
bool SDL_OpenURL(const char* url);

}  // namespace vesk::sdl3
