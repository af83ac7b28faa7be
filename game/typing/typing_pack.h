// One word pack: word lists, and perhaps a text served in order, that a
// player adds below data/typing/packs of a data root.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vesk::game {

struct TypingPack {
  std::string id;  // the folder name, or the file's stem
  std::string name;
  std::string language;
  std::string path;
  bool inOrder = false;  // its text files are one text served in order
  std::map<std::string, std::vector<std::string>> lists;
  std::vector<std::string> text;  // the pieces of that text, in order
  std::uint64_t lines = 0;
  std::uint64_t skipped = 0;
  std::string lacks;
};

}  // namespace vesk::game
