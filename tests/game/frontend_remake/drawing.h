// A front end drawing into a transparent canvas of its own, for the tests of
// the remake look's drawing: the draw target covers the whole buffer, at a
// chosen scale, with the page 640 units wide.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::test {

using Rgba = std::array<std::uint8_t, 4>;

struct Drawing {
  game::Frontend fe;
  std::vector<std::uint8_t> px;
  int w, h;
  Drawing(int width, int height, float scale = 2.0f) : w(width), h(height) {
    px.assign(static_cast<std::size_t>(w) * h * 4, 0);
    fe.scale = scale;
    fe.logicalWidth = 640;
    fe.target = &px;
    fe.targetSize[0] = w;
    fe.targetSize[1] = h;
  }
  Rgba at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
  void set(int x, int y, Rgba v) {
    std::copy(v.begin(), v.end(), px.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * w + x) * 4));
  }
  // The pixels with anything drawn.
  int drawn() const {
    int n = 0;
    for (std::size_t i = 3; i < px.size(); i += 4) n += px[i] != 0;
    return n;
  }
  // The last row of column x with anything drawn, or -1.
  int lastRow(int x) const {
    for (int y = h - 1; y >= 0; --y)
      if (at(x, y)[3] != 0) return y;
    return -1;
  }
};

}  // namespace vesk::test
