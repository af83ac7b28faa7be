// A synthetic MENU sprite set in the PC edition's files: every glyph of the
// six sprite-font variants and the four hand frames, cut from one texture
// page, loaded as a front end's menu sprites. A glyph is a block of its
// variant's colour with a darker first column (so that a mirrored glyph
// shows) and a transparent top-right texel; its width depends on the
// variant and the character. Also the canvases the tests draw on.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

// A w x h RGBA canvas of one grey at one opacity.
using Canvas = std::vector<std::uint8_t>;
inline Canvas filled(int w, int h, std::uint8_t grey, std::uint8_t alpha = 255) {
  Canvas c(std::size_t(w) * std::size_t(h) * 4, grey);
  for (std::size_t i = 3; i < c.size(); i += 4) c[i] = alpha;
  return c;
}

struct MenuFont {
  // First glyph sprite and height of each variant: 1, 2, 3, 3 lit, 4, small.
  static constexpr int kFirst[6] = {2, 254, 413, 572, 731, 890};
  static constexpr int kHeight[6] = {20, 22, 24, 24, 26, 12};
  static constexpr std::uint16_t kColour[6] = {
      0x8000 | 31 << 10,           0x8000 | 31 << 5,      0x8000 | 31,
      0x8000 | 31 << 10 | 31 << 5, 0x8000 | 31 << 5 | 31, 0x8000 | 31 << 10 | 31 << 5 | 31};
  static constexpr int kHand = 249, kHandW = 10, kHandH = 14;

  // The drawn width of character c (a byte with a glyph) in variant v.
  static int glyphWidth(int v, unsigned char c) { return 3 + c % 5 + v; }

  // The glyph sprite of a byte that has one (32 to 126, 191 to 254).
  static int glyphOf(int v, unsigned char c) { return kFirst[v] + (c <= 126 ? c - 32 : c - 96); }

  // The bytes that have glyphs, in glyph order.
  static std::vector<unsigned char> glyphBytes() {
    std::vector<unsigned char> bytes;
    for (int c = 32; c <= 126; ++c) bytes.push_back(static_cast<unsigned char>(c));
    for (int c = 191; c <= 254; ++c) bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
  }

  explicit MenuFont(game::Frontend& fe) {
    std::vector<std::uint16_t> page(65536, 0);
    std::vector<SprSprite> list(1640);
    // Cell (column, row) of a 32-texel grid: a picture of w x h texels.
    auto picture = [&](int cell, int w, int h, std::uint16_t colour) {
      const int u = (cell % 8) * 32, v = (cell / 8) * 32;
      const std::uint16_t dark =
          static_cast<std::uint16_t>(0x8000 | ((colour & 0x7FFF) >> 1 & 0x3DEF));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          page[std::size_t((v + y) * 256 + u + x)] = x == w - 1 && y == 0 ? 0
                                                     : x == 0             ? dark
                                                                          : colour;
      SprSprite s;
      s.width = static_cast<std::uint16_t>(w);
      s.height = static_cast<std::uint16_t>(h);
      s.parts.push_back(SprPart{0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h),
                                static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(v), 1});
      return s;
    };
    int cell = 0;
    for (int v = 0; v < 6; ++v) {
      std::array<SprSprite, 5> byWidth;
      for (int k = 0; k < 5; ++k)
        byWidth[std::size_t(k)] = picture(cell++, 3 + k + v, kHeight[v], kColour[v]);
      for (const unsigned char c : glyphBytes()) list[std::size_t(glyphOf(v, c))] = byWidth[c % 5];
    }
    for (int f = 0; f < 4; ++f)
      list[std::size_t(kHand + f)] =
          picture(cell++, kHandW, kHandH,
                  static_cast<std::uint16_t>(0x8000 | (31 - 4 * f) << 10 | 20 << 5 | 8 * f));
    pc.write("SPRITE/SPR.RBH", sprFile(list));
    pc.write("ART/STAGE1/CREATURE/BIGGER.VMC", vmcFile({{1, page}}, false));
    std::string error;
    EXPECT_TRUE(fe.menuSprites.load(pc.path().string(), error, 1, 0)) << error;
  }

  TempDir pc;
};

}  // namespace vesk::test
