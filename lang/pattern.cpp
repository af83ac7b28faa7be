/*
 * Splits templates into parts, recovers the values from a text built with one, and fills
 * placeholders in. Parts alternate literal, name, literal, so literals have even indexes and the
 * count is odd. Matcher first settles whether the whole text can match, remembering each answer,
 * and then walks the literals again to collect the captures.
 */
#include "lang/pattern.h"

#include <cstdint>
#include <string_view>

namespace vesk::lang {
namespace {

// "n" and "n2" name numbers; "name" does not and may capture any characters.
bool numberName(const std::string& name) {
  if (name.empty() || name[0] != 'n') return false;
  for (size_t i = 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

bool numberChar(char c) { return std::string_view("0123456789.,:/-").find(c) != std::string_view::npos; }

// Feasibility of matching from literal `lit` at byte `pos`, memoised: the
// captures that the shortest-first search picks depend only on that pair.
class Matcher {
 public:
  // Five parts hold three literals; each has text size + 1 memo slots, because a literal may also
  // start at the very end.
  Matcher(const Pattern& p, const std::string& text)
      : p_(p), text_(text), lits_(p.parts.size() / 2 + 1), memo_(lits_ * (text.size() + 1), kUnknown) {}

  bool run(std::vector<std::string>& captures) {
    // Once this holds, firstLength below finds a length for each placeholder. "{a} of {b}" on "1
    // of 2 of 3" captures "1" and "2 of 3".
    if (!feasible(0, 0)) return false;
    captures.clear();
    size_t pos = 0;
    for (size_t lit = 0; lit + 1 < lits_; ++lit) {
      pos += p_.parts[lit * 2].size();
      const size_t len = firstLength(lit, pos);
      captures.push_back(text_.substr(pos, len));
      pos += len;
    }
    return true;
  }

 private:
  static constexpr int8_t kUnknown = -1;

  bool feasible(size_t lit, size_t pos) {
    // The reference stays valid through the recursion because the memo is not resized after
    // construction.
    int8_t& m = memo_[lit * (text_.size() + 1) + pos];
    if (m == kUnknown) m = compute(lit, pos) ? 1 : 0;
    return m == 1;
  }

  bool compute(size_t lit, size_t pos) {
    const std::string& literal = p_.parts[lit * 2];
    if (text_.compare(pos, literal.size(), literal) != 0) return false;
    pos += literal.size();
    if (lit + 1 == lits_) return pos == text_.size();
    return firstLength(lit, pos) != 0;
  }

  // The shortest capture of placeholder `lit` at `pos` that lets the rest
  // match; 0 for none.
  size_t firstLength(size_t lit, size_t pos) {
    const bool number = numberName(p_.parts[lit * 2 + 1]);
    // Captures hold at least one byte, which leaves 0 free to mean no match.
    for (size_t len = 1; pos + len <= text_.size(); ++len) {
      if (number && !numberChar(text_[pos + len - 1])) return 0;
      if (feasible(lit + 1, pos + len)) return len;
    }
    return 0;
  }

  const Pattern& p_;
  const std::string& text_;
  size_t lits_;
  std::vector<int8_t> memo_;
};

}  // namespace

bool parsePattern(const std::string& text, Pattern& into) {
  std::vector<std::string> parts;
  std::string literal;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '{') {
      literal += text[i++];
      continue;
    }
    const size_t close = text.find('}', i + 1);
    // An unclosed brace or an empty name rejects the whole text, not just that placeholder.
    if (close == std::string::npos || close == i + 1) return false;
    std::string name = text.substr(i + 1, close - i - 1);
    if (name.find_first_of(" {") != std::string::npos) return false;
    parts.push_back(std::move(literal));
    literal.clear();
    parts.push_back(std::move(name));
    i = close + 1;
  }
  if (parts.empty()) return false;
  // The last literal is added even when empty, which keeps the count odd; the output is written
  // only after parsing has succeeded.
  parts.push_back(std::move(literal));
  into.parts = std::move(parts);
  into.key = text;
  return true;
}

bool matchPattern(const Pattern& p, const std::string& text, std::vector<std::string>& captures) {
  if (p.parts.size() < 3 || p.parts.size() % 2 == 0) return false;
  return Matcher(p, text).run(captures);
}

void replaceToken(std::string& out, const std::string& name, const std::string& value) {
  const std::string token = "{" + name + "}";
  // The search resumes behind the inserted value, so a value that contains the token is not
  // replaced again and the loop ends.
  for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + value.size())) {
    out.replace(at, token.size(), value);
  }
}

}  // namespace vesk::lang
