// ASCII letter case: only A to Z change, every other byte stays (names in
// files and paths compared the way the platforms' file systems do).
#pragma once

#include <string>

namespace vesk::util {

inline char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

inline std::string asciiLower(std::string s) {
  for (char& c : s) c = asciiLower(c);
  return s;
}

}  // namespace vesk::util
