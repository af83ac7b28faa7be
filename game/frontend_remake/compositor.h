// The remake look's hint line laid out: which lines, at which heights.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vesk::game {

struct HintLayout {
  std::vector<std::string> lines;
  int size = 11;   // text size: 10 for a hint at the top of the page
  int firstY = 0;  // top of the first line, logical units
  int step = 15;   // from one line's top to the next
  int tooMany = 0;  // a wrap into this many lines or more overflows (0: never checked)
};

// A hint at the top (y 39 or above) wraps to `width`; one at the bottom
// wraps only when translated, else goes into two lines split at the space
// nearest its middle once it is wider than `width`, as `widthOf` measures.
HintLayout hintLayout(const std::string& text, int hintY, int width, bool translated,
                      const std::function<float(const std::string&)>& widthOf);

}  // namespace vesk::game
