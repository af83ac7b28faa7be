#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {

bool SDL_ShowSimpleMessageBox(SDL_MessageBoxFlags flags, const char* title, const char* message,
                              SDL_Window* window) {
  return ::SDL_ShowSimpleMessageBox(flags, title, message,
                                    reinterpret_cast<::SDL_Window*>(window)) == 0;
}

}  // namespace vesk::sdl3
