/*
 * Plain geometry values: display bounds use the integer rectangle, render fills the float one.
 */
#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

struct SDL_Point {
  int x, y;
};

struct SDL_Rect {
  int x, y;
  int w, h;
};

struct SDL_FRect {
  float x, y;
  float w, h;
};

}  // namespace vesk::sdl3
