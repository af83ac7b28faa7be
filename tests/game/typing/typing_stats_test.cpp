// Typing statistics: accuracy, speed, the grade of a record and of a kill,
// the key effort of a word and the summary line.
#include <gtest/gtest.h>

#include <string>

#include "game/typing/typing.h"

namespace vesk::game {
namespace {

TypingStats record(std::uint32_t letters, std::uint32_t misses, double ms) {
  TypingStats s;
  s.letters = letters;
  s.misses = misses;
  s.typingMs = ms;
  return s;
}

TEST(TypingStats, AccuracySpeedAndGrade) {
  const Typing t;
  struct Case {
    TypingStats s;
    float accuracy, wpm;
    char grade;
  } cases[] = {
      {record(0, 0, 0), 100, 0, 'E'},            // no row fits without speed
      {record(100, 0, 60000), 100, 20, 'D'},     // C needs 28 words a minute
      {record(480, 20, 60000), 96, 96, 'A'},     // S needs 98 %
      {record(500, 0, 0), 100, 0, 'E'},          // no typing time counts as no speed
      {record(500, 0, -5), 100, 0, 'E'},
      {record(1000, 10, 60000), 99.00990f, 200, 'S'},
      {record(300, 200, 60000), 60, 60, 'E'},    // below every accuracy
  };
  for (const auto& k : cases) {
    EXPECT_FLOAT_EQ(k.s.accuracy(), k.accuracy) << k.s.letters;
    EXPECT_FLOAT_EQ(k.s.wpm(), k.wpm) << k.s.letters;
    EXPECT_EQ(t.grade(k.s), k.grade) << k.s.letters;
  }
}

TEST(TypingStats, GradesFollowTheConfiguredRows) {
  Typing t;
  t.config.grades.push_back({'Q', 0, 0});
  EXPECT_EQ(t.grade(record(0, 0, 0)), 'Q');
  t.config.grades.clear();
  EXPECT_EQ(t.grade(record(1000, 0, 60000)), 'E');
}

TEST(TypingStats, KillGrades) {
  Typing t;
  EXPECT_EQ(t.killGrade(100, 50), 'S');
  EXPECT_EQ(t.killGrade(99.9995f, 50), 'S');  // within the rounding allowance
  EXPECT_EQ(t.killGrade(99.5f, 50), 'B');     // S and A both need every key right
  EXPECT_EQ(t.killGrade(100, 40), 'A');
  EXPECT_EQ(t.killGrade(40, 90), 'F');
  t.config.killGrades.clear();
  EXPECT_EQ(t.killGrade(100, 100), 'F');
}

TEST(TypingStats, KeyEffort) {
  struct Case {
    const char* word;
    bool capitals;
    float effort, factor;
  } cases[] = {
      {"hat", false, 2.25f, 0.9090909f},
      {"Hat", true, 3.25f, 0.9090909f},
      {"Hat", false, 2.25f, 0.9090909f},
      {"vvvvvvvv", false, 16, 1.25f},
      {"2024", false, 10, 1.0f},
      {"", false, 0, 0.9090909f},
      {"caf\xC3\xA9", false, 9.5f, 1.0f},  // 5 + 3 + 4, then 13 for each byte of the é
      {"go on", false, 4.75f, 0.9090909f},
      {"bed", false, 3, 0.9090909f},  // letters of cost 4: the effort is the length
      {"pqx!", false, 7.5f, 1.0f},
  };
  for (const auto& k : cases) {
    float factor = -1;
    EXPECT_FLOAT_EQ(Typing::keyEffort(k.word, k.capitals, factor), k.effort) << k.word;
    EXPECT_FLOAT_EQ(factor, k.factor) << k.word;
  }
}

TEST(TypingStats, SummaryLine) {
  const Typing t;
  TypingStats s = record(480, 20, 60000);
  s.words = 90;
  s.bossWords = 3;
  s.windowsMissed = 1;
  s.maxCombo = 12;
  s.fastestMs = 1234;
  s.fastestWord = "ghost";
  EXPECT_EQ(t.summary(s),
            "letters 480 misses 20 accuracy 96.0% words 90 boss 3 windows_missed 1 wpm 96.0 max_combo 12 "
            "fastest 1.23s \"ghost\" grade A");
  s.fastestWord = std::string(400, 'w');
  const std::string cut = t.summary(s);
  EXPECT_EQ(cut.size(), 255u);
  EXPECT_EQ(cut.back(), 'w');
}

TEST(TypingStats, RecordsCopyDeeply) {
  TypingStats a;
  a.fastestWord = "x";
  a.wordMisses["cat"] = 2;
  a.keyMisses['c'] = 3;
  a.promptLengths["bat"] = {1, 4};
  TypingStats b = a;
  a.wordMisses["cat"] = 9;
  a.keyMisses['c'] = 0;
  EXPECT_EQ(b.wordMisses.at("cat"), 2u);
  EXPECT_EQ(b.keyMisses['c'], 3u);
  EXPECT_EQ(b.promptLengths.at("bat").letters, 4u);
}

}  // namespace
}  // namespace vesk::game
