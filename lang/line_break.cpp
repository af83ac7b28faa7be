/*
 * Breaks text into lines in two ways. wrapColumns gathers words and single CJK characters as units
 * and fills the lines itself by column count, while wrapBy cuts the text into pieces and leaves
 * the filling to render::fillLines with the caller's measure. Both step by code point, so a
 * multi-byte character is not split.
 */
#include "lang/line_break.h"

#include <algorithm>

#include "render/text/ttf_text.h"
#include "render/text/utf8.h"

namespace vesk::lang {

using render::isCjk;
using render::utf8Next;

namespace {

// Characters after a CJK character that stay with it.
bool closesCjk(uint32_t c) {
  return c == ' ' || c == '!' || c == ')' || c == ',' || c == '.' || c == '?';
}

}  // namespace

bool plain(const std::string& text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

int columns(const std::string& text) {
  int n = 0;
  for (size_t pos = 0; pos < text.size();) n += isCjk(utf8Next(text, pos)) ? 2 : 1;
  return n;
}

std::vector<std::string> wrapColumns(const std::string& text, int maxColumns) {
  struct Unit {
    std::string text;
    bool spaceBefore;
  };
  std::vector<Unit> units;
  std::string word;
  bool space = false;
  auto endWord = [&] {
    if (!word.empty()) units.push_back({std::move(word), space});
    // A moved-from string has an unspecified value, so it is cleared before reuse.
    word.clear();
  };
  for (size_t pos = 0; pos < text.size();) {
    const size_t from = pos;
    const uint32_t c = utf8Next(text, pos);
    if (c == '\t' || c == '\n' || c == ' ') {
      endWord();
      space = true;
    } else if (isCjk(c)) {
      // A CJK character directly after a word must not inherit the space before that word, or a
      // gap would appear between the two.
      if (!word.empty()) {
        endWord();
        space = false;
      }
      units.push_back({text.substr(from, pos - from), space});
      space = false;
    } else {
      word += text.substr(from, pos - from);
    }
  }
  endWord();

  std::vector<std::string> lines;
  std::string line;
  int width = 0;
  for (const Unit& u : units) {
    const int w = columns(u.text);
    const int s = !line.empty() && u.spaceBefore ? 1 : 0;
    // "ab cde" at 5 columns needs 2 + 1 + 3 = 6 and breaks. A unit wider than the limit is not cut
    // but stands on a line of its own.
    if (!line.empty() && width + s + w > maxColumns) {
      lines.push_back(std::move(line));
      line.clear();
      width = 0;
    }
    // After a break the line is empty, so the space at the break is dropped.
    if (!line.empty() && u.spaceBefore) {
      line += ' ';
      ++width;
    }
    line += u.text;
    width += w;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> wrapBy(const std::string& text, float maxWidth,
                                const std::function<float(const std::string&)>& measure) {
  if (!measure) throw std::bad_function_call();  // also for a text that needs no measuring
  std::vector<std::string> pieces;
  std::string cur;
  bool afterCjk = false;
  auto endPiece = [&] {
    if (!cur.empty()) pieces.push_back(std::move(cur));
    cur.clear();
  };
  for (size_t pos = 0; pos < text.size();) {
    const size_t from = pos;
    const uint32_t c = utf8Next(text, pos);
    const std::string s = text.substr(from, pos - from);
    if (c == '\n') {
      endPiece();
      // A line feed travels as a piece of its own, and consecutive ones stay separate.
      pieces.emplace_back("\n");
      afterCjk = false;
    } else if (isCjk(c)) {
      endPiece();
      cur = s;
      afterCjk = true;
    } else {
      // Closing punctuation stays on the CJK character before it, so it cannot start a line; other
      // characters begin a new piece.
      if (afterCjk && !closesCjk(c)) {
        endPiece();
        afterCjk = false;
      }
      cur += s;
      // The space stays at the end of its piece: "go on" becomes "go " and "on".
      if (c == ' ') {
        endPiece();
        afterCjk = false;
      }
    }
  }
  endPiece();

  return render::fillLines(pieces, maxWidth, measure);
}

}  // namespace vesk::lang
