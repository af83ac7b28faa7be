// TrueType coverage of a line of text, shared by the HUD's texts.
#include "game/hud/glyph_cover.h"

#include <algorithm>
#include <cmath>

#include "render/text/utf8.h"

namespace vesk::game {

// Takes the text one code point at a time, lets the font stack pick the font, and adds the glyph's
// coverage into the buffer while growing the box. The buffer is not cleared, so several calls can
// build one picture; it must hold w * h floats.
CoverBox addTextCoverage(std::vector<float>& cover, int w, int h, const render::TtfText& font,
                         const std::string& text, float x, int baseline, float px) {
  CoverBox box{w, h, -1, -1};
  float pen = x;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [f, index] = font.pick(render::utf8Next(text, pos));
    const float perUnit = px / static_cast<float>(f->unitsPerEm);
    const render::TtfFont::Bitmap& bm = f->glyph(index, perUnit);
    // Only the drawing position is floored. The pen keeps its fraction, so rounding does not add
    // up along the line.
    const int left = static_cast<int>(std::floor(pen)) + bm.left;
    for (int j = 0; j < bm.h; ++j)
      for (int i = 0; i < bm.w; ++i) {
        const std::uint8_t c = bm.pixels[std::size_t(j) * std::size_t(bm.w) + std::size_t(i)];
        const int tx = left + i, ty = baseline + bm.top + j;
        if (!c || tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
        float& a = cover[std::size_t(ty) * std::size_t(w) + std::size_t(tx)];
        a = std::min(1.0f, a + c / 255.0f);
        box = {std::min(box.x0, tx), std::min(box.y0, ty), std::max(box.x1, tx), std::max(box.y1, ty)};
      }
    pen += perUnit * static_cast<float>(f->advance(index));
  }
  return box;
}

}  // namespace vesk::game
