// A printf format filled into a string of any length.
#pragma once

#include <cstdio>
#include <string>

namespace vesk::util {

template <class... Args>
std::string printfText(const char* fmt, Args... args) {
  const int n = std::snprintf(nullptr, 0, fmt, args...);
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), fmt, args...);
  text.pop_back();
  return text;
}

}  // namespace vesk::util
