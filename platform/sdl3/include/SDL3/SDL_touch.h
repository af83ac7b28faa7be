#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

using SDL_TouchID = Uint64;
using SDL_FingerID = Uint64;

// The touch devices of the finger events that a mouse and a pen make.
inline constexpr SDL_TouchID SDL_MOUSE_TOUCHID = static_cast<SDL_TouchID>(-1);
inline constexpr SDL_TouchID SDL_PEN_TOUCHID = static_cast<SDL_TouchID>(-2);

}  // namespace vesk::sdl3
