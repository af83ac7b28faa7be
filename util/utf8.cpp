#include "util/utf8.h"

namespace vesk::util {
namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string utf8Head(std::string_view text, std::size_t n) {
  if (n >= text.size()) return std::string(text);
  // Step back from the cut while it would leave a character's tail behind;
  // at most n steps, which end at 0.
  std::size_t cut = n;
  while (cut > 0 && continuation(text[cut])) --cut;
  return std::string(text.substr(0, cut));
}

std::string utf8Tail(std::string_view text, std::size_t n) {
  if (n >= text.size()) return std::string(text);
  std::size_t start = text.size() - n;
  while (start < text.size() && continuation(text[start])) ++start;
  return std::string(text.substr(start));
}

}  // namespace vesk::util
