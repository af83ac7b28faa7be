// The remake look's pixel writes through the draw target, its colour rule
// for art drawn in red, and the cache of sprite pixels its text and art read.
#include <algorithm>

#include "game/frontend/frontend.h"

namespace vesk::game {

void Frontend::rBlend(int x, int y, unsigned colour, float alpha) {
  x -= targetOrigin[0];
  y -= targetOrigin[1];
  if (x < 0 || y < 0 || x >= targetSize[0] || y >= targetSize[1] || !(alpha > 0)) return;
  const float a = std::min(alpha, 1.0f);
  std::uint8_t* p = target->data() + (static_cast<std::size_t>(y) * targetSize[0] + x) * 4;
  const float d = p[3] / 255.0f;
  const float out = (1 - a) * d + a;
  if (out <= 0) return;
  const unsigned in[3] = {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF};
  for (int i = 0; i < 3; ++i) {
    const float c = (p[i] * d * (1 - a) + in[i] * a) / out + 0.5f;
    p[i] = static_cast<std::uint8_t>(std::clamp(c, 0.0f, 255.0f));
  }
  p[3] = static_cast<std::uint8_t>(out * 255 + 0.5f);
}

unsigned Frontend::tint(unsigned colour) const {
  if (accentColour == kAccentRed) return colour;
  const unsigned r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  const unsigned m = std::min(g, b);
  const float k = static_cast<float>(r > m ? r - m : 0) / 160.0f;
  unsigned out = 0;
  for (const int shift : {16, 8, 0}) {
    const float c = static_cast<float>((accentColour >> shift) & 0xFF) * k + static_cast<float>(m);
    out |= static_cast<unsigned>(std::min(255.0f, c)) << shift;
  }
  return out;
}

const std::vector<std::uint8_t>& Frontend::glyphImage(int sprite) const {
  auto it = glyphImages.find(sprite);
  if (it == glyphImages.end()) it = glyphImages.emplace(sprite, menuSprites.image(sprite)).first;
  return it->second;
}

}  // namespace vesk::game
