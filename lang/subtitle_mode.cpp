/*
 * Turns a settings text into a mode number by its place in a fixed word list.
 */
#include "lang/subtitle_mode.h"

#include <array>
#include <cctype>

namespace vesk::subs {
namespace {

// The index is the returned mode, so the order matters.
constexpr std::array<std::string_view, 3> kWords = {"off", "original", "custom"};

// Only a is lowered; b must already be lower case.
bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

}  // namespace

int modeParse(std::string_view text) {
  for (int i = 0; i < static_cast<int>(kWords.size()); ++i) {
    if (sameWord(text, kWords[i]) || (text.size() == 1 && text[0] == '0' + i)) return i;
  }
  return -1;
}

}  // namespace vesk::subs
