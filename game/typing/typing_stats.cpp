// The typing statistics' accuracy and speed, the grades of a record and of
// one typed kill, the key effort of a word, and a record's one-line summary.
#include "game/typing/typing_stats.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/typing/typing.h"

namespace vesk::game {

float TypingStats::accuracy() const {
  // The sum is made in 64 bits so that two large 32-bit counts cannot wrap. 45 letters and 5
  // misses give 90%.
  const std::uint64_t keys = std::uint64_t(letters) + misses;
  return keys == 0 ? 100.0f : 100.0f * float(letters) / float(keys);
}

float TypingStats::wpm() const {
  // Written as a negation so that a NaN time also gives 0. 150 letters in 60000 ms are 30 words in
  // one minute, so 30.
  if (!(typingMs > 0)) return 0;
  const float minutes = float(typingMs / 60000.0);
  return (float(letters) / 5.0f) / minutes;
}

// The first row whose two minimums are both met wins, so config.grades must run from the strictest
// row to the loosest.
char Typing::grade(const TypingStats& s) const {
  const float accuracy = s.accuracy(), wpm = s.wpm();
  for (const auto& row : config.grades)
    if (accuracy >= row.minAccuracy && wpm >= row.minWpm) return row.letter;
  return 'E';
}

// Also first match wins. The 0.001 lets an accuracy that float rounding left just under a minimum
// still reach it.
char Typing::killGrade(float accuracy, float speed) const {
  for (const auto& row : config.killGrades)
    if (accuracy + 0.001f >= row.minAccuracy && speed >= row.minWpm) return row.letter;
  return 'F';
}

// Sums the effort in quarter-letters and returns letters; factor comes from the same sum. "cat" is
// 5 + 3 + 3 = 11, so 2.75 with the short factor; "Cat" with capitalsCount is 15, so 3.75.
float Typing::keyEffort(const std::string& word, bool capitalsCount, float& factor) {
  constexpr float kShort = 0.9090909f;
  int total = 0;
  for (const char ch : word) {
    const auto b = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up skip tolower and cost 13 each, so a two-byte UTF-8 letter costs 26.
    const int lower = b < 0x80 ? std::tolower(b) : b;
    if (b == ' ') {
      total += 2;
    } else if (b >= '0' && b <= '9') {
      total += 10;
    } else if (lower < 'a' || lower > 'z') {
      total += 13;
    } else {
      // Quarter-letters by how far the key lies from the home row.
      switch (lower) {
        case 'a': case 's': case 't': case 'h': total += 3; break;
        case 'c': case 'm': case 'n': case 'x': case 'z': total += 5; break;
        case 'p': case 'q': total += 6; break;
        case 'v': total += 8; break;
        default: total += 4; break;
      }
      if (capitalsCount && b >= 'A' && b <= 'Z') total += 4;
    }
  }
  // 19 is still short, 20 to 60 are neutral, and 61 is already long.
  factor = total < 20 ? kShort : total <= 60 ? 1.0f : 1.25f;
  return float(total) * 0.25f;
}

std::string Typing::summary(const TypingStats& s) const {
  std::string line(256, '\0');
  const int n = std::snprintf(line.data(), line.size(),
                              "letters %u misses %u accuracy %.1f%% words %u boss %u windows_missed %u wpm %.1f "
                              "max_combo %u fastest %.2fs \"%s\" grade %c",
                              s.letters, s.misses, double(s.accuracy()), s.words, s.bossWords, s.windowsMissed,
                              double(s.wpm()), s.maxCombo, s.fastestMs / 1000.0, s.fastestWord.c_str(), grade(s));
  // snprintf returns the length it wanted, which may exceed the buffer, or a negative number on
  // failure; the clamp keeps 255 characters at most, or none.
  line.resize(std::size_t(std::clamp(n, 0, 255)));
  return line;
}

}  // namespace vesk::game
