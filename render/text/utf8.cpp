/*
 * Decodes, cuts and encodes UTF-8 with no state beyond the arguments: a caller repeats utf8Next
 * with one byte position until it reaches the text's size.
 */
#include "render/text/utf8.h"

namespace vesk::render {

uint32_t utf8Next(const std::string& text, size_t& pos) {
  const uint8_t b = static_cast<uint8_t>(text[pos]);
  int length;
  uint32_t value;
  if (b < 0x80) {
    ++pos;
    return b;
  } else if (b >= 0xC0 && b <= 0xDF) {
    length = 2, value = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, value = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF7) {
    length = 4, value = b & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text stops here, before the loop can read past it: a text
  // ending in E2 82 gives U+FFFD twice.
  if (pos + length > text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i < length; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[pos + i]);
    if ((c & 0xC0) != 0x80) {
      // Steps over the lead byte alone, so the byte that broke the sequence is decoded next: C3 41
      // gives U+FFFD, then A.
      ++pos;
      return 0xFFFD;
    }
    value = value << 6 | (c & 0x3F);
  }
  pos += length;
  return value;
}

bool isCjk(uint32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

void utf8Append(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18 & 0x07));
    out += char(0x80 | (c >> 12 & 0x3F));
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string utf8Cut(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[n] is the first byte left out. For 61 C3 A9 cut to 2 it is A9, so n drops to 1.
  size_t n = maxBytes;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

}  // namespace vesk::render
