// What the remake look's text drawing decides about letters apart from any
// font: which bytes stand at full capital height.
#pragma once

#include <string>
#include <vector>

namespace vesk::game {

// One entry per byte of the text: true where the byte is drawn at full
// capital height. The first byte of every word (a run of bytes other than
// the space) is tall; a word of at least two ASCII letters or digits and no
// ASCII lower-case letter is tall throughout; elsewhere only digits are.
std::vector<bool> tallLetters(const std::string& text);

}  // namespace vesk::game
