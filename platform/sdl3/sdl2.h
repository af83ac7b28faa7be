// Included by the layer's sources only: the SDL3 declarations first, then
// SDL2's own header, whose names stay in the global namespace.
#pragma once
#include <SDL3/SDL.h>
#include <SDL.h>
