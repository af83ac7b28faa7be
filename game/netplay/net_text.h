// Texts of the online game put together from words and numbers; appending
// piece by piece also keeps GCC's optimiser from false overlap warnings.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace vesk::net {

inline void catOne(std::string& s, std::string_view v) { s.append(v); }
template <class T>
  requires std::is_arithmetic_v<T>
void catOne(std::string& s, T v) {
  s.append(std::to_string(v));
}

template <class... P>
std::string cat(const P&... parts) {
  std::string s;
  (catOne(s, parts), ...);
  return s;
}

}  // namespace vesk::net
