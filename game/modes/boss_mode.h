// Boss Mode, the time attack against the bosses: the form in which every
// time of the mode is shown.
#pragma once

#include <string>

namespace vesk::game {

struct BossMode {
  // The longest time shown and kept in the best-time tables: 60 minutes.
  static constexpr int kLongestMs = 3'600'000;
  // "mm:ss:hh" (minutes, seconds, hundredths) of the milliseconds clamped
  // to 0 .. kLongestMs; the longest text is "60:00:00".
  static std::string timeText(int ms);
};

}  // namespace vesk::game
