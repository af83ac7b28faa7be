// The typing mode's tunables: word lengths by difficulty and distance,
// attack timings, boss sentences, grades, sounds, practice and drill. Built
// with the defaults below; every typing.ini of the data roots overrides what
// it names. Per-difficulty fields hold one value for each difficulty 0 to 4.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vesk::game {

struct TypingConfig {
  // One grade row: its letter and the least accuracy (percent) and speed
  // (words per minute, five letters a word) that earn it.
  struct Grade {
    char letter = 0;
    float minAccuracy = 0;
    float minWpm = 0;
  };

  std::string dictionary = "default";
  bool autoSkipPunctuation = false;
  std::int32_t dropLockKeys = 1;  // 0 none, 1 Escape, 2 Escape or Backspace
  std::int32_t caseFromDifficulty = 3;
  std::int32_t comboBonus = 20;
  std::int32_t comboCap = 10;
  std::string toughList[5] = {"easy", "words", "phrases", "hard_phrases", "hard_phrases"};
  std::string itemList[5] = {"easy", "easy", "words", "words", "long"};
  std::string smallList = "short";
  std::int32_t smallLettersMin[5] = {1, 1, 1, 1, 2};
  std::int32_t smallLettersMax[5] = {1, 1, 1, 2, 2};
  std::vector<std::string> wordLists = {"short", "easy", "words", "long"};
  // By difficulty, then band: 0 near, 1 mid, 2 far.
  std::int32_t wordLettersMin[5][3] = {{3, 3, 4}, {3, 4, 4}, {3, 4, 5}, {4, 5, 6}, {4, 6, 7}};
  std::int32_t wordLettersMax[5][3] = {{3, 4, 5}, {4, 5, 6}, {4, 5, 7}, {5, 7, 9}, {6, 8, 10}};
  std::int32_t toughLettersMin[5] = {4, 5, 7, 9, 11};
  std::int32_t toughLettersMax[5] = {6, 7, 11, 15, 17};
  float nearSeconds = 2;
  float farSeconds = 5;
  float nearDepth = 30;
  float farDepth = 70;
  std::vector<std::string> bossLists = {"boss_easy", "boss", "boss_hard"};
  std::int32_t bossLettersMin[5] = {14, 16, 16, 22, 30};
  std::int32_t bossLettersMax[5] = {20, 22, 25, 34, 44};
  float projectileSpeed[5] = {0.25f, 0.28f, 0.3f, 0.4f, 0.5f};
  std::int32_t projectileLettersMin[5] = {1, 1, 1, 1, 2};
  std::int32_t projectileLettersMax[5] = {1, 1, 1, 2, 2};
  std::int32_t toughHp = 200;
  std::int32_t twoPromptsHp = 400;
  std::int32_t longerFromChapter = 5;
  std::vector<std::string> smallNames = {"bat_", "molb", "frog", "dog_", "taran"};
  std::vector<std::string> itemNames = {"frog", "gold", "coin", "life", "item_", "medic"};
  std::vector<std::string> routeNames = {"_lock", "padlock", "route_spot", "shootable_sign"};
  float attackWait[5] = {2.2f, 1.9f, 1.6f, 1.3f, 1.1f};
  float attackPerLetter[5] = {0.5f, 0.4f, 0.3f, 0.2f, 0.16f};
  float smallWait[5] = {1.6f, 1.4f, 1.0f, 0.75f, 0.6f};
  float smallQueue[5] = {0.6f, 0.45f, 0.35f, 0.3f, 0.25f};
  float attackGap[5] = {1.5f, 1.2f, 0.8f, 0.5f, 0.3f};
  float offscreenHold = 3;
  float strikeSeen[5] = {0.8f, 0.7f, 0.6f, 0.5f, 0.4f};
  float attackQueue[5] = {0.5f, 0.45f, 0.4f, 0.3f, 0.2f};
  float hitReset[5] = {3, 2.5f, 2, 1.5f, 1};
  std::int32_t attackHold = 2;
  float gameSpeed[5] = {0.85f, 0.92f, 1, 1, 1};
  std::int32_t bossSentences[5] = {5, 6, 7, 8, 9};
  std::vector<std::string> autoNames = {"ebitb", "hanging"};
  float autoDelay = 0.4f;
  float idleSeconds = 4;
  float bossRest[5] = {6, 5.5f, 5, 4.5f, 4};
  std::int32_t barrageWords[5] = {2, 2, 3, 3, 4};
  float ballSpeed[5] = {0.1f, 0.12f, 0.15f, 0.2f, 0.25f};
  float rescueWait[5] = {6, 5, 4, 3, 2.5f};
  std::int32_t bossShots = 3;
  std::int32_t bossShotGap = 6;
  std::int32_t bossDamageX = 3;
  float bossStrikeSeconds = 6;
  float bossStrikeGap[5] = {9, 8, 7, 6, 5};
  std::int32_t bossBlockLetters[5] = {1, 2, 2, 3, 3};
  float bossBlockWarn[5] = {1.5f, 1.2f, 0.8f, 0.6f, 0.4f};
  float boxAnchor = 0.53f;
  float bossFinalX = 1.7f;
  bool fireballWords = true;
  // Sentence multiplier of a boss whose routine name contains the name.
  std::map<std::string, float> bossX = {{"chariot", 1.15f}};
  float bossWindowSeconds[5] = {5, 4, 3, 3, 2};
  float bossWindowPerLetter[5] = {0.6f, 0.5f, 0.4f, 0.3f, 0.25f};
  // Searched in order, the first row met wins; below every row a game's
  // grade is 'E' and a kill's 'F'.
  std::vector<Grade> grades = {{'S', 98, 70}, {'A', 95, 55}, {'B', 90, 40}, {'C', 80, 28}, {'D', 65, 15}};
  std::vector<Grade> killGrades = {
      {'S', 100, 50}, {'A', 100, 36}, {'B', 85, 27}, {'C', 70, 19}, {'D', 50, 11}};
  bool sounds = true;
  std::int32_t keyCue = 28;  // rows of the PC edition's sound cue table; negative: none
  std::int32_t missCue = 48;
  std::int32_t dingCue = 140;
  float keyVolume = 4;
  float missVolume = 4;
  float soundPeak = 0.95f;
  float dingVolume = 2;
  std::uint32_t shotSound = 0xA01208;  // 0: none
  bool quickKeys = true;
  char quickLeft = 'g';  // 0: no key
  char quickRight = 'h';
  float groupDx = 34, groupDy = 44, groupDz = 10;
  float propGroupDx = 70, propGroupDy = 40, propGroupDz = 16;
  std::int32_t groupMax = 4;
  float pickupDelay = 0.25f;
  bool boxShadow = true;
  std::int32_t recentWords = 16;
  bool shiftGrace = true;
  std::int32_t wordLevelHit = 1;
  std::int32_t wordLevelMin = -2;
  std::int32_t wordLevelWords = 8;
  bool keyCostGrade = true;
  // Points for a kill by its kill grade, S, A, B, C, D, F in order.
  std::vector<std::int32_t> rankPoints = {35, 20, 15, 10, 5, 0};
  float practiceShare = 0.35f;
  std::int32_t practiceWords = 30;
  std::int32_t practiceKeys = 3;
  std::int32_t drillWords = 30;
  std::int32_t drillOnScreen = 4;
  float drillGap[5] = {2.6f, 2.2f, 1.8f, 1.4f, 1.1f};
  float drillSeconds[5] = {14, 12, 10, 8, 7};
  float drillPerLetter[5] = {0.5f, 0.35f, 0.25f, 0.2f, 0.16f};

  TypingConfig() = default;
};

// Reads <root>/data/typing/typing.ini of every root in order over the
// record: a later line or root overrides an earlier value, a key no file
// names keeps its value. Files that cannot be opened, unknown keys, lines
// without '=' and dictionary or list names that are not each one file name
// are passed over without a message.
void readTypingIni(TypingConfig& config, const std::vector<std::string>& dataRoots);

}  // namespace vesk::game
