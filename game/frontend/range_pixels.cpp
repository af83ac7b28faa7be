// The pixel writer that the firing range, the swatches and the classic
// slider share: one colour blended into the classic canvas, clipped to it,
// or on remake pages through the remake draw target.
#include <algorithm>
#include <cstdint>

#include "game/frontend/frontend.h"

namespace vesk::game {

void Frontend::rangePut(int x, int y, unsigned colour, float alpha) {
  // Remake pages draw through the remake look's target.
  if (pageLook >= 2) {
    rBlend(x, y, colour, alpha);
    return;
  }
  if (!canvas || alpha <= 0 || x < 0 || y < 0 || x >= logicalWidth) return;
  const std::size_t row = static_cast<std::size_t>(logicalWidth) * 4;
  if (static_cast<std::size_t>(y) >= canvas->size() / row) return;
  const float a = std::min(alpha, 1.0f);
  std::uint8_t* p = canvas->data() + y * row + static_cast<std::size_t>(x) * 4;
  const unsigned rgb[3] = {colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF};
  for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * (1 - a) + rgb[c] * a);
  p[3] = 255;
}

}  // namespace vesk::game
