/*
 * Two stateless conversions: the seats chosen on a menu page into the caller's session values, and
 * window pixels into layout units.
 */
#include "src/menu_glue.h"

#include <cstddef>

namespace vesk {
namespace {

// The three panels: their width in units and where their units begin.
constexpr float kSideWidth = 200, kMiddleWidth = 240;
constexpr int kMiddleFrom = 200, kRightFrom = 440;

}  // namespace

void pcModeTakePicks(const PcModePage& page, std::array<int, 4>& chars, int& cpuSeats) {
  cpuSeats = 0;
  if (page.seats == 4) {
    // The computer flags begin at seat 2, hence seat - 1, and a computer seat with no pick is not
    // counted. Flags on seats 2 and 4, both picked, give 2 + 8 = 10.
    for (std::size_t seat = 1; seat < 4; ++seat)
      if (page.computer[seat - 1] && page.picks[seat] != 0) cpuSeats |= 1 << seat;
    chars = page.picks;
    return;
  }
  chars[0] = page.picks[0];
  chars[1] = page.picks[1];
}

bool galleryPoint(const GallerySplit& split, float x, float y, int& ux, int& uy) {
  const float s = split.scale;
  uy = static_cast<int>((y - split.top) / s);
  const struct {
    float from, width;
    int units;
  } panels[] = {{split.left, kSideWidth, 0}, {split.middle, kMiddleWidth, kMiddleFrom}, {split.right, kSideWidth, kRightFrom}};
  for (const auto& p : panels) {
    // The right edge is excluded, so panels that touch never both claim a point. With scale 2 and
    // the middle panel at 420, x 520 gives 50 + 200 = 250.
    if (x >= p.from && x < p.from + p.width * s) {
      ux = static_cast<int>((x - p.from) / s) + p.units;
      return true;
    }
  }
  ux = -1;
  return false;
}

}  // namespace vesk
