// The remake Gallery page's entry list layer: it paints from the copies it
// was given, into whatever draw target the remake renderer points it at.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/gallery_remake.h"

namespace vesk::game {
namespace {

constexpr int kOutlineShadow = 3;

// A list line's name at size 11, shrunk down to 9 or cut to fit `room`.
void fittedName(Frontend& f, const std::string& name, float x, float y, float room, unsigned colour, int seed) {
  const float wide = f.rTextWidth(name, 11);
  const float size = wide > room ? std::max(9.0f, 11 * room / wide) : 11.0f;
  f.rText(f.reFit(name, size, room), x, y + (16 - size) * 0.5f, size, colour, 0, 0, seed, kOutlineShadow);
}

}  // namespace

void paintGalleryList(Frontend& f, const std::vector<std::string>& names, int index, int top, int n, int m, int c) {
  const float s = f.scale, left = float(m - 4), right = float(m + c), span = float(c + 4);
  constexpr unsigned kDim = 0x8E867E;
  for (int j = 0; j < 9 && top + j < n; ++j) {
    const float y = static_cast<float>(250 + 17 * j);
    const bool current = top + j == index;
    if (current) {
      // The current row: a shade fading out to the right, a bright bar at
      // its left edge.
      const unsigned shade = f.tint(0x7A0A08), bar = f.tint(0xD0180E);
      for (int py = static_cast<int>(s * y); py < static_cast<int>(s * (y + 16)); ++py)
        for (int px = static_cast<int>(s * left); px < static_cast<int>(s * right); ++px) {
          const float X = float(px) / s, t = 1 - (X - left) / span;
          f.rBlend(px, py, shade, 0.5f * t * t);
          if (X < left + 2.5f) f.rBlend(px, py, bar, 0.95f);
        }
    }
    const std::size_t e = static_cast<std::size_t>(top + j);
    fittedName(f, e < names.size() ? names[e] : std::string(), float(m + 6), y, float(c - 14),
               current ? 0xFFF2E6 : kDim, 300 + j);
  }
  // Chevrons where rows lie above or below the shown nine.
  const float middle = float(m) + float(c) / 2;
  if (top > 0) f.rChevron(middle, 247, -4, kDim, 0.9f);
  if (top + 9 < n) f.rChevron(middle, 406, 4, kDim, 0.9f);
}

}  // namespace vesk::game
