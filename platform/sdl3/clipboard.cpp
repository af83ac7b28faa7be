/*
 * Forwards clipboard text calls to SDL2 and turns its 0 and SDL_TRUE results into bool.
 */
#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {

bool SDL_SetClipboardText(const char* text) { return sdl2::SDL_SetClipboardText(text) == 0; }
char* SDL_GetClipboardText(void) { return sdl2::SDL_GetClipboardText(); }
bool SDL_HasClipboardText(void) { return sdl2::SDL_HasClipboardText() == SDL_TRUE; }

}  // namespace vesk::sdl3
