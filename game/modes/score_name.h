// A name as the score files keep it: one word, an underscore for each
// space and "_" alone for an empty name; or, in survival's file, the rest of
// the line, with no byte that could end it.
#pragma once

#include <algorithm>
#include <string>

#include "util/utf8.h"

namespace vesk::game {

// The name a score file's word stands for, cut to `most` bytes on a whole
// character.
inline std::string scoreFileName(std::string word, std::size_t most) {
  if (word == "_") word.clear();
  std::replace(word.begin(), word.end(), '_', ' ');
  return util::utf8Head(word, most);
}

// The name without its control bytes (0x00 to 0x1F and 0x7F), so that it
// stays on its line of the file; every other byte, UTF-8 included, is kept.
inline std::string printableName(std::string name) {
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  return name;
}

}  // namespace vesk::game
