#include "platform/sdl3/sdl2.h"

#include <cstdio>

namespace vesk::sdl3 {

// SDL2 reports failure with a negative int, SDL3 with false.
namespace {
// SDL3 names a pad's buttons by their place; SDL2 swaps Nintendo pads' face
// buttons to their labels unless told otherwise before it starts.
void buttonsByPlace() { sdl2::SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0"); }
}  // namespace

bool SDL_Init(SDL_InitFlags flags) {
  buttonsByPlace();
  return sdl2::SDL_Init(flags) == 0;
}
bool SDL_InitSubSystem(SDL_InitFlags flags) {
  buttonsByPlace();
  return sdl2::SDL_InitSubSystem(flags) == 0;
}
void SDL_QuitSubSystem(SDL_InitFlags flags) { sdl2::SDL_QuitSubSystem(flags); }
SDL_InitFlags SDL_WasInit(SDL_InitFlags flags) { return sdl2::SDL_WasInit(flags); }
void SDL_Quit(void) {
  sdl2::SDL_Quit();
  sdl2ClockRestarts();
}

const char* SDL_GetError(void) { return sdl2::SDL_GetError(); }

bool SDL_SetError(const char* fmt, ...) {
  char text[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  sdl2::SDL_SetError("%s", text);
  return false;
}

bool SDL_ClearError(void) {
  sdl2::SDL_ClearError();
  return true;
}

}  // namespace vesk::sdl3
