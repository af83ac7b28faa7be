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
  std::uint64_t lines = 0;    // entries taken from all its files
  std::uint64_t skipped = 0;  // lines dropped: outside printable ASCII or the letter bounds
  std::string lacks;          // the characters outside ASCII of those lines, each once, blank-separated

  // One line for the menus: "Animals (English): 120 lines, 3 skipped".
  std::string describe() const;
};

// Every pack below data/typing/packs of the data roots that gives at least
// one entry, sorted by id; of packs with one id the last root's serves.
std::vector<TypingPack> typingPacksScan(const std::vector<std::string>& dataRoots);
// Reads the pack folder or single list file at the path into the fresh
// record (the id, when not set, from the path); true when an entry came.
bool typingPackRead(const std::string& path, TypingPack& pack);
// The chosen ids of the settings' comma-separated text, each once in its
// first place; "builtin" (the typing mode's own lists) when there are none.
std::vector<std::string> typingPackIds(const std::string& setting);
// The ids as the settings keep them: joined by ",".
std::string typingPackCsv(const std::vector<std::string>& ids);

}  // namespace vesk::game
