// A stack of fonts with per-character fallback that measures and wraps text.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "render/text/ttf_font.h"

namespace vesk::render {

// Fills lines from pieces (words with their following spaces, CJK characters,
// "\n"): a piece goes on the line while the line, trailing spaces trimmed,
// measures at most maxWidth; a piece too wide for a line of its own is split
// between code points. An empty list gives one empty line.
std::vector<std::string> fillLines(const std::vector<std::string>& pieces, float maxWidth,
                                   const std::function<float(const std::string&)>& measure);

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
