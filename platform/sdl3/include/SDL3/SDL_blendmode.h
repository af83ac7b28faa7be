#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

// SDL3 keeps SDL2's values of the blend modes.
using SDL_BlendMode = Uint32;
inline constexpr SDL_BlendMode SDL_BLENDMODE_NONE = 0x00000000u;
inline constexpr SDL_BlendMode SDL_BLENDMODE_BLEND = 0x00000001u;

}  // namespace vesk::sdl3
