// The UTF-8 decoder and the CJK test that every text user shares.
#pragma once

#include <cstdint>
#include <string>

namespace vesk::render {

// The code point at byte `pos`, advancing `pos` past it (pos must be below the
// text's length). A bad byte gives U+FFFD and advances one byte. Overlong forms
// and surrogates are accepted as decoded: stored texts rely on that.
uint32_t utf8Next(const std::string& text, size_t& pos);

bool isCjk(uint32_t codePoint);

// The text cut to at most `maxBytes` bytes, never inside a character: the
// cut moves back past continuation bytes.
std::string utf8Cut(const std::string& text, size_t maxBytes);

// Appends a code point in UTF-8 (1 to 4 bytes, by value).
void utf8Append(std::string& out, uint32_t codePoint);

}  // namespace vesk::render
