#pragma once

// Stand-ins for the PC edition's MENU pictures in front-end tests: solid
// rectangles of one colour added as images, so that pages can be built,
// measured, hit and drawn without the player's files.

#include <cstdint>
#include <vector>

#include "assets/pc_sprites.h"

namespace vesk::test {

inline void addSolid(assets::PcSprites& s, int n, int w, int h, std::uint32_t rgb) {
  std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = std::uint8_t(rgb >> 16);
    rgba[i + 1] = std::uint8_t(rgb >> 8);
    rgba[i + 2] = std::uint8_t(rgb);
    rgba[i + 3] = 255;
  }
  s.addImage(n, w, h, std::move(rgba));
}

// A sprite-font variant: its 159 glyphs from `first`, each w x h.
inline void addFont(assets::PcSprites& s, int first, int w, int h, std::uint32_t rgb) {
  for (int g = 0; g < 159; ++g) addSolid(s, first + g, w, h, rgb);
}

// The colours of the menu font in tests, plain and lit.
constexpr std::uint32_t kItemRgb = 0xC02020, kLitRgb = 0x20C020;

// The fonts of the classic pages: the title font, the menu font plain and
// lit, the grey and the small font; glyphs 10 wide (11 with their gap).
inline void addMenuFonts(assets::PcSprites& s) {
  addFont(s, 2, 10, 24, 0x808080);
  addFont(s, 254, 10, 32, 0xE0E0E0);
  addFont(s, 413, 10, 24, kItemRgb);
  addFont(s, 572, 10, 24, kLitRgb);
  addFont(s, 890, 6, 10, 0xA0A0A0);
}

}  // namespace vesk::test
