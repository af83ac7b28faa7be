/*
 * Opens a URL through SDL2, turning 0 into true.
 */
#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {

bool SDL_OpenURL(const char* url) { return sdl2::SDL_OpenURL(url) == 0; }

}  // namespace vesk::sdl3
