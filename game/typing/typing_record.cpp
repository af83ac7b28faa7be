/*
 * Adds up typing counts over many games and keeps them as text, with key=value rows for counters
 * and tab-separated rows for missed words. Running totals enter through add, which takes only
 * their growth since a baseline held by the caller. The text that save writes is the form load
 * parses, and both the saved word rows and the rankings for display put the most missed first.
 * Loading replaces the plain counters but adds to the word counts, so words already held are
 * summed with those read.
 */
#include "game/typing/typing_record.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "game/modes/score_file.h"
#include "game/typing/typing_text.h"
#include "util/file_io.h"

namespace vesk::game {
namespace {

constexpr const char* kHeading =
    "# Keyfright 0: your typing over all games (Options > Gameplay > Keyfright 0 > Statistics)\n";
// Word misses written at most; the rest are dropped at the next load.
constexpr std::size_t kWordsKept = 200;

// What a counter gained since its base; a counter that went down counts whole.
std::uint32_t gain(std::uint32_t now, std::uint32_t base) { return now < base ? now : now - base; }

// A decimal unsigned number kept to 32 bits; 0 when there is none.
std::uint32_t number(const std::string& s) { return std::uint32_t(std::strtoull(s.c_str(), nullptr, 10)); }

// The word misses, most missed first, equal counts by text.
std::vector<std::pair<std::uint32_t, std::string>> byCount(const std::map<std::string, std::uint32_t>& misses) {
  std::vector<std::pair<std::uint32_t, std::string>> rows;
  for (const auto& [text, n] : misses) rows.emplace_back(n, text);
  // The map yields its texts in ascending order and the sort is stable, which is what settles
  // equal counts.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  return rows;
}

}  // namespace

void TypingRecord::add(const TypingStats& now, TypingStats& last) {
  static const TypingStats kZero;
  // One total going down means the counters began again, so all of them are then measured from
  // zero. Without this, misses that went from 3 to 5 across a restart would add 2 instead of 5.
  const bool restarted = now.letters < last.letters || now.words < last.words || last.typingMs > now.typingMs;
  const TypingStats& base = restarted ? kZero : last;
  letters += gain(now.letters, base.letters);
  misses += gain(now.misses, base.misses);
  words += gain(now.words, base.words);
  for (int k = 0; k < 128; ++k) keyMisses[k] += gain(now.keyMisses[k], base.keyMisses[k]);
  if (now.typingMs - base.typingMs > 0) typingMs += now.typingMs - base.typingMs;
  for (const auto& [text, n] : now.wordMisses) {
    const auto b = base.wordMisses.find(text);
    // A word absent from the base counts from 0. Zero gains are not stored, so unchanged words
    // create no empty entries.
    const std::uint32_t g = gain(n, b == base.wordMisses.end() ? 0 : b->second);
    if (g != 0) wordMisses[text] += g;
  }
  // Moves the baseline forward, so a second call with the same totals adds nothing. The caller
  // must pass the same baseline each time.
  last = now;
}

bool TypingRecord::load(const std::string& path) {
  std::string text;
  if (!readScoreFile(path, text)) return false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line.starts_with("word\t")) {
      // In "word", tab, "abc", tab, "7" the last tab is at 8, so the text is the 3 characters from
      // 5. A last tab before 6 means an empty word or a missing count, and the row is ignored.
      const auto tab = line.rfind('\t');
      if (tab >= 6) wordMisses[line.substr(5, tab - 5)] += number(line.substr(tab + 1));
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = typing::trimmed(line.substr(0, eq)), value = typing::trimmed(line.substr(eq + 1));
    // The prefix "key_miss_" has nine characters, so the tenth is the key itself. The mask keeps
    // the index within the 128 counters whatever byte the file holds.
    if (key == "games") games = number(value);
    else if (key == "letters") letters = number(value);
    else if (key == "misses") misses = number(value);
    else if (key == "words") words = number(value);
    else if (key == "typing_ms") typingMs = std::strtod(value.c_str(), nullptr);
    else if (key.size() == 10 && key.starts_with("key_miss_")) keyMisses[key.back() & 0x7F] = number(value);
  }
  return true;
}

std::string TypingRecord::text() const {
  std::string out = kHeading;
  const auto line = [&out](const char* key, std::uint64_t value) {
    out.append(key).append("=").append(std::to_string(value));
  };
  line("games", games);
  out.append("\n");
  line("letters", letters);
  out.append("\n");
  line("misses", misses);
  out.append("\n");
  line("words", words);
  out.append("\n");
  // Whole milliseconds; a value no 64-bit count holds is written as 0.
  const double ms = typingMs >= 0 && typingMs < 18446744073709551615.0 ? typingMs : 0;
  // The range test comes first because converting a double that does not fit is undefined. NaN
  // fails the test too and is written as 0.
  line("typing_ms", std::uint64_t(ms));
  out.append("\n");
  for (int c = 33; c <= 126; ++c) {
    // A row for '=' would be split at the wrong place by load, leaving a key of nine characters
    // that it ignores.
    if (c == '#' || c == '=' || keyMisses[c] == 0) continue;
    out.append("key_miss_").append(1, char(c)).append("=").append(std::to_string(keyMisses[c])).append("\n");
  }
  const auto rows = byCount(wordMisses);
  // The limit counts rows looked at, so a text passed over for its tab or newline still uses up
  // one of the 200.
  for (std::size_t i = 0; i < rows.size() && i < kWordsKept; ++i) {
    const auto& [n, text] = rows[i];
    if (text.find_first_of("\t\n") != std::string::npos) continue;
    out.append("word\t").append(text).append("\t").append(std::to_string(n)).append("\n");
  }
  return out;
}

bool TypingRecord::save(const std::string& path) const { return writeScoreFile(path, text()); }

std::string TypingRecord::topKeys(int n) const {
  std::vector<std::pair<std::uint32_t, int>> keys;
  for (int c = 33; c <= 126; ++c)
    if (keyMisses[c] != 0) keys.emplace_back(keyMisses[c], c);
  // Keys were gathered in ascending character code, and the stable sort keeps that order among
  // equal counts.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string text;
  // Testing n first matters, since a negative n converted to an unsigned size would let every key
  // through. The result reads like "E 12, A 7", and is empty when there are no misses.
  for (std::size_t i = 0; n > 0 && i < keys.size() && i < std::size_t(n); ++i) {
    if (i != 0) text += ", ";
    text.append(1, char(std::toupper(keys[i].second))).append(" ").append(std::to_string(keys[i].first));
  }
  return text;
}

std::string TypingRecord::topWords(int n) const {
  // Uses the same ranking as the saved rows, but without their limit or the check for tabs and
  // newlines.
  const auto rows = byCount(wordMisses);
  std::string text;
  for (std::size_t i = 0; n > 0 && i < rows.size() && i < std::size_t(n); ++i) {
    if (i != 0) text += ", ";
    text.append(rows[i].second).append(" ").append(std::to_string(rows[i].first));
  }
  return text;
}

}  // namespace vesk::game
