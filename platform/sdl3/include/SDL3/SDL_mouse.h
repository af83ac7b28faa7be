#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

using SDL_MouseID = Uint32;
using SDL_MouseButtonFlags = Uint32;

enum SDL_MouseWheelDirection { SDL_MOUSEWHEEL_NORMAL, SDL_MOUSEWHEEL_FLIPPED };

inline constexpr Uint8 SDL_BUTTON_LEFT = 1;
inline constexpr Uint8 SDL_BUTTON_MIDDLE = 2;
inline constexpr Uint8 SDL_BUTTON_RIGHT = 3;
inline constexpr Uint8 SDL_BUTTON_X1 = 4;
inline constexpr Uint8 SDL_BUTTON_X2 = 5;
inline constexpr SDL_MouseButtonFlags SDL_BUTTON_MASK(int button) { return 1u << (button - 1); }
inline constexpr SDL_MouseButtonFlags SDL_BUTTON_LMASK = SDL_BUTTON_MASK(SDL_BUTTON_LEFT);
inline constexpr SDL_MouseButtonFlags SDL_BUTTON_MMASK = SDL_BUTTON_MASK(SDL_BUTTON_MIDDLE);
inline constexpr SDL_MouseButtonFlags SDL_BUTTON_RMASK = SDL_BUTTON_MASK(SDL_BUTTON_RIGHT);

// Position within the focused window, in window coordinates.
SDL_MouseButtonFlags SDL_GetMouseState(float* x, float* y);

}  // namespace vesk::sdl3
