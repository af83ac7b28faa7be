// Survival's and PC Mode's high-score tables read from their text files.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/pc_mode_scores.h"
#include "game/modes/survival_scores.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

TEST(SurvivalScoresFile, TheFilesRowsReplaceTheFirstRowsWithTheirWholeNames) {
  test::TempDir dir;
  SurvivalScores scores;
  EXPECT_EQ(scores.rows[2].name, "G");
  EXPECT_EQ(scores.rows[9].score, 7500);
  const std::string text =
      "100 2 1 ANNA MARIA  B\n"
      "1500 3\n"   // two numbers only
      "200 4 0\n"  // no name
      "300 5 2     LEAD\r\n";
  ASSERT_TRUE(scores.load(dir.write("survival_scores.txt", text)));
  EXPECT_EQ(scores.rows[0].name, "ANNA MARIA  B");
  EXPECT_EQ(scores.rows[0].score, 100);
  EXPECT_EQ(scores.rows[0].round, 2);
  EXPECT_EQ(scores.rows[0].arena, 1);
  EXPECT_EQ(scores.rows[1].name, "");
  EXPECT_EQ(scores.rows[1].score, 200);
  EXPECT_EQ(scores.rows[2].name, "LEAD") << "no white space before the name, no line end";
  EXPECT_EQ(scores.rows[3].name, "CORWIN") << "the rest keep what they held";
  EXPECT_EQ(scores.rows[3].score, 22500);
}

TEST(SurvivalScoresFile, TenRowsAtMostAndNoneLeavesTheTable) {
  test::TempDir dir;
  std::string text;
  for (int i = 0; i < 12; ++i)
    text.append(std::to_string(i)).append(" 1 0 R").append(std::to_string(i)).append("\n");
  SurvivalScores scores;
  ASSERT_TRUE(scores.load(dir.write("full.txt", text)));
  EXPECT_EQ(scores.rows[9].name, "R9");
  scores.rows[0].name = "KEPT";
  EXPECT_FALSE(scores.load(dir.write("bad.txt", "no numbers\n1 2\n")));
  EXPECT_FALSE(scores.load(dir.file("missing.txt")));
  EXPECT_EQ(scores.rows[0].name, "KEPT");
}

TEST(PcModeScoresFile, TheFilesRowsClampedOverAFreshDefaultTable) {
  test::TempDir dir;
  PcModeScores scores;
  EXPECT_EQ(scores.rows[0].score, 62000);
  EXPECT_EQ(scores.rows[0].name, "VOSK");
  EXPECT_EQ(scores.rows[9].character, 4);
  const std::string text =
      "-5 25 9 _\n"
      "5000 2 1 RED_FOX and more words\n"
      "7 7\n"                   // too few fields
      "99999999999 1 1 HUGE\n"  // a score past 32 bits
      "123456789 3 -2 ABCDEFGHIJKLMNOPQRST\n"
      "1 1 1 ABCDEFGHIJKLMN\xC3\xA9Z\n";  // a two-byte letter at bytes 14 and 15
  ASSERT_TRUE(scores.load(dir.write("pcmode_scores.txt", text)));
  const struct {
    int score, character, stage;
    const char* name;
  } want[] = {{0, 19, 3, ""},
              {5000, 2, 1, "RED FOX"},
              {99'999'999, 3, 0, "ABCDEFGHIJKLMNO"},
              {1, 1, 1, "ABCDEFGHIJKLMN"},
              {30000, 5, 2, "GOLRANE"}};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(scores.rows[r].score, want[r].score) << r;
    EXPECT_EQ(scores.rows[r].character, want[r].character) << r;
    EXPECT_EQ(scores.rows[r].stage, want[r].stage) << r;
    EXPECT_EQ(scores.rows[r].name, want[r].name) << r;
  }
}

TEST(PcModeScoresFile, AFileWithoutRowsGivesTheDefaultsAndAMissingOneKeepsTheTable) {
  test::TempDir dir;
  PcModeScores scores;
  scores.rows[0].name = "KEPT";
  EXPECT_FALSE(scores.load(dir.file("missing.txt")));
  EXPECT_EQ(scores.rows[0].name, "KEPT");
  EXPECT_TRUE(scores.load(dir.write("bad.txt", "no numbers here\n\n")));
  EXPECT_EQ(scores.rows[0].name, "VOSK");
}

}  // namespace
}  // namespace vesk::game
