// A name as the score files keep it: one word, an underscore for each
// space and "_" alone for an empty name.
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

}  // namespace vesk::game
