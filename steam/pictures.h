// The picture operations the Steam artwork is composed with: a tent-filter
// resampler, scaling that covers or fits a size, pasting, and a darkening
// blur for backgrounds. Whole RGBA pictures in memory; they never fail on
// pictures of positive size.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk::steam {

// width x height pixels of R, G, B, A bytes, rows top first.
struct Img {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The picture resampled to exactly width x height: linear between the two
// nearest pixels when enlarging, a tent as wide as the reduction when
// reducing; alpha like any channel.
Img resize(const Img& in, int width, int height);
// Scaled to fill W x H completely, cropped at the centre.
Img cover(const Img& in, int width, int height);
// Scaled whole into W x H, centred on an opaque dark background.
Img fit(const Img& in, int width, int height);
// Copies `src` into `dst` with its top left at (x, y), unblended; what falls
// outside `dst` is dropped.
void paste(Img& dst, const Img& src, int x, int y);
// Three horizontal and vertical box blurs of the given radius over R, G and
// B, then those times `factor`; alpha untouched.
Img blurDark(Img in, int radius, double factor);

}  // namespace vesk::steam
