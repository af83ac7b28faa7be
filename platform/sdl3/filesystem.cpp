#include "platform/sdl3/sdl2.h"

#include <mutex>
#include <string>

namespace vesk::sdl3 {

// SDL3 keeps the base path for the life of the process; SDL2 hands out a copy.
const char* SDL_GetBasePath(void) {
  static std::once_flag once;
  static std::string path;
  static bool found = false;
  std::call_once(once, [] {
    if (char* p = sdl2::SDL_GetBasePath()) {
      path = p;
      found = true;
      sdl2::SDL_free(p);
    }
  });
  return found ? path.c_str() : nullptr;
}

char* SDL_GetPrefPath(const char* org, const char* app) { return sdl2::SDL_GetPrefPath(org, app); }

}  // namespace vesk::sdl3
