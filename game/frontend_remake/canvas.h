// Small helpers of the remake look's software drawing: canvas pixel
// coordinates from logical units, the canvas size, and 0xRRGGBB colours
// packed and mixed channel by channel.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::game {

// A canvas coordinate truncated toward zero; values beyond any canvas are
// held at a far edge so that the conversion stays defined.
inline int truncPx(float v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f));
}

// The remake canvas in pixels: logicalWidth x 480 units at `scale`.
inline int remakeCanvasW(const Frontend& f) {
  return static_cast<int>(std::lround(static_cast<float>(f.logicalWidth) * f.scale));
}
inline int remakeCanvasH(const Frontend& f) { return static_cast<int>(std::lround(480.0f * f.scale)); }

inline unsigned packRgb(unsigned r, unsigned g, unsigned b) { return r << 16 | g << 8 | b; }

// k of `to` over 1 - k of `from`, each channel rounded (+ 0.5, truncated).
inline unsigned mixRgb(unsigned to, unsigned from, float k) {
  unsigned out = 0;
  for (const int shift : {16, 8, 0}) {
    const float a = static_cast<float>((to >> shift) & 0xFF), b = static_cast<float>((from >> shift) & 0xFF);
    out |= static_cast<unsigned>(k * a + (1 - k) * b + 0.5f) << shift;
  }
  return out;
}

// Moves `moved` (children of `root`, in the order given) to the end of the
// root's child list, so that they are drawn over everything else.
void moveToEnd(Widget* root, const std::vector<Widget*>& moved);

}  // namespace vesk::game
