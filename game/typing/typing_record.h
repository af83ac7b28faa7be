// The player's typing over many games: totals of letters, misses, finished
// prompts and typing time, misses per key and per word. The all-games
// record lives in qwel_stats.txt of the settings folder, a text the player
// can read.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/typing/typing_stats.h"

namespace vesk::game {

struct TypingRecord {
  std::uint32_t games = 0;
  std::uint32_t letters = 0;
  std::uint32_t misses = 0;
  std::uint32_t words = 0;
  double typingMs = 0;
  std::uint32_t keyMisses[128] = {};  // by the expected character
  std::map<std::string, std::uint32_t> wordMisses;

  // Adds what `now` gained over `last`, then makes `last` a copy of `now`.
  // A game that started over since `last` (fewer letters or words, or less
  // typing time) counts whole. `games` is left alone.
  void add(const TypingStats& now, TypingStats& last);
  // Reads the file over the record: totals and key counts are set, word
  // counts added. False, the record unchanged, when it cannot be opened.
  bool load(const std::string& path);
  // The file's text: the totals, the missed keys and the most missed words.
  std::string text() const;
  // Replaces the file whole with text() (as the score files are written);
  // true only when all of it reached the disk, else the old file stays.
  bool save(const std::string& path) const;
  // The n most missed keys ("K 12, E 7") and prompt texts ("ghost 3").
  std::string topKeys(int n) const;
  std::string topWords(int n) const;
};

}  // namespace vesk::game
