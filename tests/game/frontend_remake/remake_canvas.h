// A front end with the synthetic menu font that draws the remake look into
// a transparent canvas of its own at scale 2 on a 640-unit page, the draw
// target at the canvas origin; and the reads the drawing tests make of it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/lang/language_fixture.h"

namespace vesk::test {

class RemakeCanvas : public LanguageTest {
 protected:
  RemakeCanvas(int w, int h) : width(w), height(h), canvas(std::size_t(w) * std::size_t(h) * 4, 0) {
    fe.scale = 2.0f;
    fe.logicalWidth = 640;
    point(canvas, w, h);
  }
  void point(std::vector<std::uint8_t>& buffer, int w, int h) {
    fe.target = &buffer;
    fe.targetOrigin[0] = fe.targetOrigin[1] = 0;
    fe.targetSize[0] = w, fe.targetSize[1] = h;
  }
  const std::uint8_t* px(int x, int y) const {
    return canvas.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  }
  std::uint32_t rgb(int x, int y) const {
    const std::uint8_t* p = px(x, y);
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
  }
  void clear() { std::fill(canvas.begin(), canvas.end(), 0); }
  bool blank() const {
    return std::all_of(canvas.begin(), canvas.end(), [](std::uint8_t b) { return b == 0; });
  }

  game::Frontend fe;
  MenuFont font{fe};
  const int width, height;
  std::vector<std::uint8_t> canvas;
};

}  // namespace vesk::test
