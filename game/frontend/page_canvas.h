// The size in pixels of the canvas a page is drawn into: a pixel a unit on
// classic pages, the units times the scale on remake pages.
#pragma once

#include <cmath>

#include "game/frontend/frontend.h"

namespace vesk::game {

inline int pagePixels(const Frontend& f, int units) {
  return f.pageLook == 1 ? units : static_cast<int>(std::lround(double(units) * double(f.scale)));
}
inline int pageCanvasW(const Frontend& f) { return pagePixels(f, f.logicalWidth); }
inline int pageCanvasH(const Frontend& f) { return pagePixels(f, 480); }

}  // namespace vesk::game
