#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {

SDL_MouseButtonFlags SDL_GetMouseState(float* x, float* y) {
  int ix = 0, iy = 0;
  const Uint32 buttons = ::SDL_GetMouseState(&ix, &iy);
  if (x) *x = static_cast<float>(ix);
  if (y) *y = static_cast<float>(iy);
  return buttons;
}

}  // namespace vesk::sdl3
