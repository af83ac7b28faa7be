// Included by the layer's sources only: the SDL3 declarations first, then
// SDL2's own header, whose names stay in the global namespace.
#pragma once
#include <SDL3/SDL.h>
#include <SDL.h>

namespace vesk::sdl3 {
// Drops what the layer keeps about a window that is destroyed.
void forgetWindowMode(SDL_Window* window);
}  // namespace vesk::sdl3
