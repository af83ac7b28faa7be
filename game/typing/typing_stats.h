// How the player types in one game or one chapter: letters, misses,
// finished prompts, typing time, the fastest prompt, the grades of the
// kills, the misses per key and per word, and counters per kind of prompt.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vesk::game {

struct TypingStats {
  // Prompts served in one category and the letters in them.
  struct Lengths {
    std::uint32_t prompts = 0;
    std::uint32_t letters = 0;
  };

  std::uint32_t letters = 0;  // typed right
  std::uint32_t misses = 0;   // wrong keys
  std::uint32_t words = 0;    // prompts finished
  std::uint32_t bossWords = 0;
  std::uint32_t windowsMissed = 0;
  std::uint32_t maxCombo = 0;
  std::int32_t chapter = 0;  // a chapter's record only
  double typingMs = 0;
  double fastestMs = 0;  // 0: none yet
  std::string fastestWord;
  std::uint32_t gradeS = 0, gradeA = 0, gradeB = 0, gradeC = 0, gradeD = 0, gradeF = 0;
  std::uint32_t hitsTaken = 0;
  std::uint32_t batsShown = 0, batsTyped = 0, batsKilled = 0;
  std::uint32_t projectilesShown = 0, projectilesTyped = 0, projectilesKilled = 0;
  std::uint32_t smallShown = 0, smallTyped = 0, smallKilled = 0;
  std::uint32_t itemsShown = 0, itemsTyped = 0, itemsBroken = 0;
  std::int32_t rescueTotal = 0;
  std::int32_t rescued = 0;
  bool bossSeen = false;
  bool bossBeaten = false;
  std::map<std::string, Lengths> promptLengths;  // by prompt category
  std::uint32_t keyMisses[128] = {};             // by the expected character
  std::map<std::string, std::uint32_t> wordMisses;

  // 100 x letters / (letters + misses), 100 when nothing was typed.
  float accuracy() const;
  // Five letters a word over the typing time; 0 without typing time.
  float wpm() const;
};

}  // namespace vesk::game
