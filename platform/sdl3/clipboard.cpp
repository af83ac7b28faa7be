#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {

bool SDL_SetClipboardText(const char* text) { return ::SDL_SetClipboardText(text) == 0; }
char* SDL_GetClipboardText(void) { return ::SDL_GetClipboardText(); }
bool SDL_HasClipboardText(void) { return ::SDL_HasClipboardText() == SDL_TRUE; }

}  // namespace vesk::sdl3
