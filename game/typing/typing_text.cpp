/*
 * Cuts comma-separated text into items, running each piece through the same trimming that is
 * offered on its own.
 */
#include "game/typing/typing_text.h"

namespace vesk::game::typing {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> items;
  std::size_t from = 0;
  // With <=, a trailing comma leads to one last empty piece, which is dropped; from then passes
  // the size and ends the loop.
  while (from <= text.size()) {
    std::size_t comma = text.find(',', from);
    if (comma == std::string::npos) comma = text.size();
    std::string item = trimmed(text.substr(from, comma - from));
    if (!item.empty()) items.push_back(std::move(item));
    from = comma + 1;
  }
  return items;
}

}  // namespace vesk::game::typing
