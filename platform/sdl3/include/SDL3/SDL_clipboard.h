#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

// The desktop's clipboard text; the video subsystem must be on.
bool SDL_SetClipboardText(const char* text);
// A copy of the clipboard text ("" when there is none) to free with
// SDL_free; null on an error.
char* SDL_GetClipboardText(void);
bool SDL_HasClipboardText(void);

}  // namespace vesk::sdl3
