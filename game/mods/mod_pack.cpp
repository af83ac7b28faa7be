/*
 * Byte-wise tests on mod pack ids, free of any pack state.
 */
#include "game/mods/mod_pack.h"

#include <algorithm>
#include <cctype>

namespace vesk {

bool sameModId(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Without the casts a byte above 0x7F could reach tolower as a negative value, which it
           // does not accept.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool listSafeModId(std::string_view id) {
  return std::none_of(id.begin(), id.end(), [](char c) {
    return c == ',' || c == '=' || static_cast<unsigned char>(c) < 0x20;
  });
}

}  // namespace vesk
