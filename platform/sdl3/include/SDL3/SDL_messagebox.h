#pragma once
#include <SDL3/SDL_video.h>

namespace vesk::sdl3 {

using SDL_MessageBoxFlags = Uint32;
inline constexpr SDL_MessageBoxFlags SDL_MESSAGEBOX_ERROR = 0x00000010u;
inline constexpr SDL_MessageBoxFlags SDL_MESSAGEBOX_WARNING = 0x00000020u;
inline constexpr SDL_MessageBoxFlags SDL_MESSAGEBOX_INFORMATION = 0x00000040u;

bool SDL_ShowSimpleMessageBox(SDL_MessageBoxFlags flags, const char* title, const char* message,
                              SDL_Window* window);

}  // namespace vesk::sdl3
