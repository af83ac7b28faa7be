// Cutting UTF-8 text to a byte budget without splitting a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk::util {

// The longest head of at most n bytes that does not end inside a character.
std::string utf8Head(std::string_view text, std::size_t n);

// The longest tail of at most n bytes that does not begin inside a character.
std::string utf8Tail(std::string_view text, std::size_t n);

}  // namespace vesk::util
