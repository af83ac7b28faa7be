/*
 * Measures text over a stack of fonts and breaks it into lines. wrap cuts the text into tokens and
 * gives them to fillLines, which packs them greedily and asks a callback for widths; that callback
 * is width, which adds up the advances of the glyphs that pick finds.
 */
#include "render/text/ttf_text.h"

#include <algorithm>

#include "render/text/bidi.h"
#include "render/text/utf8.h"

namespace vesk::render {

namespace {

// Code points that never begin a line.
constexpr uint32_t kNoBreakBefore[] = {
    0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0x30FC, 0x300D, 0x300F, 0xFF09, 0xFF01, 0xFF1F,
    0x2026, 0x3009, 0x300B, 0x3011, 0xFF3D, 0x3063, 0x30C3, 0x3083, 0x3085, 0x3087, 0x30E3,
    0x30E5, 0x30E7, '.',    ',',    '!',    '?',    ')',    ':',    ';',    '%',
};

bool noBreakBefore(uint32_t cp) {
  return std::find(std::begin(kNoBreakBefore), std::end(kNoBreakBefore), cp) !=
         std::end(kNoBreakBefore);
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::vector<std::string> fillLines(const std::vector<std::string>& pieces, float maxWidth,
                                   const std::function<float(const std::string&)>& measure) {
  std::vector<std::string> lines;
  std::string line;
  auto fits = [&](const std::string& s) { return measure(s) <= maxWidth; };
  for (const std::string& piece : pieces) {
    // A newline always closes the line, even an empty one, so two in a row give a blank line; one
    // at the very end adds no further line.
    if (piece == "\n") {
      lines.push_back(trimmed(line));
      line.clear();
      continue;
    }
    // The joined text is measured without its trailing spaces: at one unit per character and
    // maxWidth 5, "ab " and "cd " share a line.
    if (!line.empty() && !fits(trimmed(line + piece))) {
      lines.push_back(trimmed(line));
      line.clear();
    }
    if (!line.empty()) {
      line += piece;
    } else if (fits(trimmed(piece))) {
      line = piece;
    } else {
      // A piece wider than the line on its own is split between code points.
      for (size_t pos = 0; pos < piece.size();) {
        const size_t from = pos;
        utf8Next(piece, pos);
        const std::string t = piece.substr(from, pos - from);
        // The test for an empty line lets a code point wider than maxWidth still take a line of
        // its own.
        if (!line.empty() && !fits(line + t)) {
          lines.push_back(line);
          line.clear();
        }
        line += t;
      }
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(trimmed(line));
  return lines;
}

std::pair<const TtfFont*, int> TtfText::pick(uint32_t cp) const {
  for (const TtfFont* f : fonts)
    if (int g = f->glyphIndex(cp)) return {f, g};
  return {fonts.front(), 0};
}

float TtfText::width(const std::string& text, float px) const {
  const std::string shown = hasRtl(text) ? visual(text) : text;
  float w = 0;
  for (size_t pos = 0; pos < shown.size();) {
    const auto [font, glyph] = pick(utf8Next(shown, pos));
    // Each font scales by its own em: an advance of 500 in 1000 units adds 10 at 20 px.
    w += float(font->advance(glyph)) * px / float(font->unitsPerEm);
  }
  return w;
}

std::vector<std::string> TtfText::wrap(const std::string& text, float px, float maxWidth) const {
  // Tokens: a word with its one following space, a CJK character, or "\n";
  // no-break-before punctuation sticks to what precedes it.
  std::vector<std::string> tokens;
  std::string cur;
  bool afterCjk = false;
  auto endToken = [&] {
    if (!cur.empty()) tokens.push_back(std::move(cur));
    // A moved-from string has no specified content, so it is cleared explicitly.
    cur.clear();
  };
  for (size_t pos = 0; pos < text.size();) {
    const size_t from = pos;
    const uint32_t c = utf8Next(text, pos);
    const std::string s = text.substr(from, pos - from);
    if (c == '\n') {
      endToken();
      tokens.emplace_back("\n");
      afterCjk = false;
      continue;
    }
    if (noBreakBefore(c) && !(cur.empty() && tokens.empty())) {
      // After a newline the mark starts a new token, because fillLines recognises only a token
      // that is exactly "\n".
      if (!cur.empty() || tokens.back() == "\n") {
        cur += s;
      } else {
        tokens.back() += s;
      }
      continue;
    }
    if (isCjk(c)) {
      endToken();
      // Held back rather than stored at once, so that punctuation after it can still join.
      cur = s;
      afterCjk = true;
      continue;
    }
    // Other text after a CJK character starts its own token, which allows a break between them.
    if (afterCjk) endToken();
    cur += s;
    if (c == ' ') endToken();
    afterCjk = false;
  }
  endToken();

  return fillLines(tokens, maxWidth, [&](const std::string& s) { return width(s, px); });
}

}  // namespace vesk::render
