// A stack of fonts with per-character fallback that measures and wraps text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "render/ttf_font.h"

namespace vesk::render {

class TtfText {
 public:
  // Fallback order, primary first; not owned, never empty.
  std::vector<const TtfFont*> fonts;

  // The font and glyph that draw a code point: the first font that has it,
  // else the first font's missing glyph.
  std::pair<const TtfFont*, int> pick(uint32_t codePoint) const;

  // Width in pixels at pixel size px (right-to-left text in its visual form).
  float width(const std::string& text, float px) const;
  // Lines, in logical order, that fit maxWidth pixels at pixel size px.
  std::vector<std::string> wrap(const std::string& text, float px, float maxWidth) const;
};

}  // namespace vesk::render
