// The coverage of one line of TrueType text added into a float buffer: the
// glyphs of each code point from the first font of the stack that has it,
// at the pen position, each texel's coverage summed and held at 1.
#pragma once

#include <string>
#include <vector>

#include "render/text/ttf_text.h"

namespace vesk::game {

// The pixels the text covered, x1 < 0 when none.
struct CoverBox {
  int x0, y0, x1, y1;
};

// The text (already in display order) from pen x on the baseline at pixel
// size px, into a w x h buffer; texels outside it are skipped.
CoverBox addTextCoverage(std::vector<float>& cover, int w, int h, const render::TtfText& font,
                         const std::string& text, float x, int baseline, float px);

}  // namespace vesk::game
