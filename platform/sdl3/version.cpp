#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {

int SDL_GetVersion(void) {
  ::SDL_version v;
  sdl2::SDL_GetVersion(&v);
  // SDL3 numbers versions as major * 1000000 + minor * 1000 + micro.
  return v.major * 1000000 + v.minor * 1000 + v.patch;
}

}  // namespace vesk::sdl3
