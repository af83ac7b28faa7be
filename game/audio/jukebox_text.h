// The jukebox's way of writing a time: minutes and seconds of the whole
// seconds, as "2:05".
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

namespace vesk::game {

inline std::string minutesSeconds(double seconds) {
  const long whole = static_cast<long>(std::max(seconds, 0.0));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace vesk::game
