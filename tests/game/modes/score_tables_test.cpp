// Survival's and PC Mode's high-score tables read from and written to their
// text files (how every score file is saved: score_file_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/modes/pc_mode_scores.h"
#include "game/modes/survival_scores.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

// Two high-score tables are checked against real files in a temporary directory and, for
// insertion, in memory alone. A typical path fills a table from text or by hand, saves it, reads
// the raw bytes back and loads them into a second table, so that reader and writer are checked
// apart and together. The two tables differ on purpose: one keeps names whole to the line's end
// and needs a score above its tenth row, the other stores a name as one word and lets a tie with
// the tenth qualify.
TEST(SurvivalScoresFile, TheFilesRowsReplaceTheFirstRowsWithTheirWholeNames) {
  test::TempDir dir;
  SurvivalScores scores;
  EXPECT_EQ(scores.rows[2].name, "G");
  EXPECT_EQ(scores.rows[9].score, 7500);
  // Each line is score, round, arena, then the name. A line with fewer than three numbers is
  // skipped without using up a table row, so the line of 200 lands in row 1, not row 2.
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
  // Twelve lines with rising scores 0 to 11 show two rules: R10 and R11 are ignored, and loading
  // keeps the file's order. Sorted by score, row 9 would not be R9.
  for (int i = 0; i < 12; ++i)
    text.append(std::to_string(i)).append(" 1 0 R").append(std::to_string(i)).append("\n");
  SurvivalScores scores;
  ASSERT_TRUE(scores.load(dir.write("full.txt", text)));
  EXPECT_EQ(scores.rows[9].name, "R9");
  scores.rows[0].name = "KEPT";
  // Neither line gives a row, so the load reports failure and must leave the changed name in
  // place, as with a missing file.
  EXPECT_FALSE(scores.load(dir.write("bad.txt", "no numbers\n1 2\n")));
  EXPECT_FALSE(scores.load(dir.file("missing.txt")));
  EXPECT_EQ(scores.rows[0].name, "KEPT");
}

TEST(SurvivalScoresFile, SavedRowsReadBackWithTheirNamesAsStored) {
  test::TempDir dir;
  SurvivalScores scores;
  scores.rows[0] = {"ANNA  MARIA ", 99'999, 40, 2};
  scores.rows[1] = {"", 50'000, 20, 1};
  // The literal is split because a hex escape takes in every hex digit that follows, and the "a"
  // of the name is one.
  scores.rows[5] = {"\xC5\xBB" "aneta \xE2\x82\xAC", 17'000, 7, 1};
  // The path starts with 4000 bytes of other content, longer than the table, so a save that left
  // the old tail would fail the line count and the check of the last line.
  const std::string path = dir.write("survival_scores.txt", std::string(4000, 'x'));
  ASSERT_TRUE(scores.save(path));
  const std::string text = test::readAll(path);
  // The 39 characters are two whole lines (24 and 12) and the first three digits of row 2's 25000.
  // An empty name still leaves the space after the arena.
  EXPECT_EQ(text.substr(0, 39), "99999 40 2 ANNA  MARIA \n50000 20 1 \n250") << "nothing escaped";
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
  EXPECT_EQ(text.substr(text.size() - 16), "7500 3 0 ZOMBIE\n");
  SurvivalScores back;
  // Both tables hold the same default in the tenth row, so without this mark a load that stopped
  // after nine rows would go unnoticed.
  back.rows[9].name = "STALE";
  ASSERT_TRUE(back.load(path));
  for (int r = 0; r < SurvivalScores::kRows; ++r) {
    EXPECT_EQ(back.rows[r].name, scores.rows[r].name) << r;
    EXPECT_EQ(back.rows[r].score, scores.rows[r].score) << r;
    EXPECT_EQ(back.rows[r].round, scores.rows[r].round) << r;
    EXPECT_EQ(back.rows[r].arena, scores.rows[r].arena) << r;
  }
}

TEST(SurvivalScoresTable, ANameKeepsToItsLine) {
  // Control bytes go; spaces and UTF-8 stay.
  const struct {
    const char* name;
    const char* stored;
  } cases[] = {{"AB\nCD", "ABCD"},
               {"EF\rG", "EFG"},
               {"H\tI", "HI"},
               {"J\x7FK", "JK"},
               {"\x01\x1F", ""},
               {"ANN  MARIE \xC5\xBB", "ANN  MARIE \xC5\xBB"}};
  for (const auto& c : cases) {
    SurvivalScores scores;
    // 40000 beats the default best of 30000, so the row lands at 0 whatever its name becomes.
    const int place = scores.insert({c.name, 40'000, 5, 1});
    ASSERT_EQ(place, 0) << c.name;
    EXPECT_EQ(scores.rows[0].name, c.stored);
  }

  // A hand-edited file's name with a control byte loads, and saves without
  // it; a row never becomes two.
  test::TempDir dir;
  SurvivalScores edited;
  ASSERT_TRUE(edited.load(dir.write("survival_scores.txt", "900 4 1 ZO\x01\tE\x7F\n")));
  EXPECT_EQ(edited.rows[0].name, "ZO\x01\tE\x7F");
  // Set directly, this name bypasses the stripping in insert, so save has to do it too. With the
  // newline kept, "99999 99 0 ROW" would read back as a row of its own.
  edited.rows[1].name = "FORGED\n99999 99 0 ROW";
  const std::string path = dir.file("saved.txt");
  ASSERT_TRUE(edited.save(path));
  const std::string text = test::readAll(path);
  // The nested find takes the text up to and including the second newline, that is, the first two
  // saved rows.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1), "900 4 1 ZOE\n27500 11 0 FORGED99999 99 0 ROW\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
  SurvivalScores back;
  for (auto& row : back.rows) row.name = "STALE";
  ASSERT_TRUE(back.load(path));
  for (int r = 0; r < SurvivalScores::kRows; ++r) EXPECT_NE(back.rows[r].name, "STALE") << r;
  EXPECT_EQ(back.rows[0].name, "ZOE");
}

// An equal score does not push out the tenth row: 7500 is refused while 7501 takes place 9. Among
// higher rows a tie goes below: 25000 equals row 2 and lands at 3.
TEST(SurvivalScoresTable, AScoreEntersAboveTheTenthRowBelowItsEquals) {
  // The default rows score 30000 down to 7500 in steps of 2500.
  const struct {
    int score, place;
  } cases[] = {{0, -1},    {-100, -1},     {7'500, -1}, {7'501, 9},
               {25'000, 3}, {30'000, 1},    {30'001, 0}, {2'000'000'000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    SurvivalScores scores;
    EXPECT_EQ(scores.isHigh(c.score), c.place >= 0);
    const SurvivalScores::Row row{"NEW ONE", c.score, 7, 2};
    EXPECT_EQ(scores.insert(row), c.place);
    if (c.place < 0) {
      EXPECT_EQ(scores.rows[9].name, "ZOMBIE");
      continue;
    }
    const SurvivalScores::Row& in = scores.rows[static_cast<std::size_t>(c.place)];
    EXPECT_EQ(in.name, "NEW ONE");
    EXPECT_EQ(in.score, c.score);
    EXPECT_EQ(in.round, 7);
    EXPECT_EQ(in.arena, 2);
    // Any place above 9 shifts the former ninth row, CHARIOT, into the last slot. At place 9 the
    // new row itself stands there.
    EXPECT_EQ(scores.rows[9].name, c.place == 9 ? "NEW ONE" : "CHARIOT") << "ZOMBIE dropped out";
    EXPECT_TRUE(std::is_sorted(scores.rows.begin(), scores.rows.end(),
                               [](const SurvivalScores::Row& a, const SurvivalScores::Row& b) { return a.score > b.score; }));
  }
  SurvivalScores zeros;
  for (auto& row : zeros.rows) row.score = 0;
  EXPECT_FALSE(zeros.isHigh(0)) << "a score of nothing never enters";
  EXPECT_EQ(zeros.insert({"X", 1, 1, 0}), 0);
}

// Here the fields are score, character, stage and a one-word name. Values are clamped (-5 to 0, 25
// to 19, 9 to 3), while a score that does not fit 32 bits loses its whole line. Names are cut to
// 15 bytes without splitting a letter: the last one would end inside its two-byte letter, so it
// stops at 14.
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

// Unlike Survival's table, a file that opens but holds no row counts as loaded and resets
// everything to the defaults. Only a file that cannot be read returns false and keeps the table.
TEST(PcModeScoresFile, AFileWithoutRowsGivesTheDefaultsAndAMissingOneKeepsTheTable) {
  test::TempDir dir;
  PcModeScores scores;
  scores.rows[0].name = "KEPT";
  EXPECT_FALSE(scores.load(dir.file("missing.txt")));
  EXPECT_EQ(scores.rows[0].name, "KEPT");
  EXPECT_TRUE(scores.load(dir.write("bad.txt", "no numbers here\n\n")));
  EXPECT_EQ(scores.rows[0].name, "VOSK");
}

TEST(PcModeScoresFile, SavedRowsReadBackAsTheyWereWithSpacesAsUnderscores) {
  test::TempDir dir;
  const std::string path = dir.file("pcmode_scores.txt");
  PcModeScores scores;
  ASSERT_TRUE(scores.save(path));
  const std::string defaults = test::readAll(path);
  EXPECT_EQ(defaults.substr(0, defaults.find('\n') + 1), "62000 1 3 VOSK\n");
  EXPECT_EQ(std::count(defaults.begin(), defaults.end(), '\n'), 10);

  ASSERT_TRUE(scores.load(dir.write("in.txt", "-5 25 9 _\n5000 2 1 RED_FOX and more\n")));
  scores.rows[2].name = "TAB\tAND\nLINE";  // only the session's names reach here, but never two lines
  ASSERT_TRUE(scores.save(path));
  const std::string text = test::readAll(path);
  // An empty name is written as a lone underscore, so the name field is still there to read. The
  // text is cut at row 2's score, 50000.
  EXPECT_EQ(text.substr(0, text.find("50000")), "0 19 3 _\n5000 2 1 RED_FOX\n");
  EXPECT_NE(text.find("50000 3 3 TAB_AND_LINE\n"), std::string::npos) << text;
  PcModeScores back;
  ASSERT_TRUE(back.load(path));
  // Names are left out of this loop because row 2's does not come back byte for byte: its tab and
  // newline return as spaces.
  for (int r = 0; r < PcModeScores::kRows; ++r) {
    EXPECT_EQ(back.rows[r].score, scores.rows[r].score) << r;
    EXPECT_EQ(back.rows[r].character, scores.rows[r].character) << r;
    EXPECT_EQ(back.rows[r].stage, scores.rows[r].stage) << r;
  }
  EXPECT_EQ(back.rows[0].name, "");
  EXPECT_EQ(back.rows[1].name, "RED FOX");
  EXPECT_EQ(back.rows[2].name, "TAB AND LINE");
}

// The other seats' scores compete for the ten places as well. With 5000 and 4500 beside the table
// the bar rises from 4000 to 5000, so 4999 fails although it beats the tenth row.
TEST(PcModeScoresTable, AScoreQualifiesAtLeastAtTheTenthBestWithTheOtherSeats) {
  const PcModeScores scores;  // its tenth row scores 4000
  const struct {
    int score;
    std::vector<int> others;
    bool high;
  } kCases[] = {
      {4000, {}, true},          {3999, {}, false},         {0, {}, false},
      {-10, {}, false},          {5000, {5000, 4500}, true}, {4999, {5000, 4500}, false},
      {62001, {70000, 80000}, true}, {1, {}, false},
  };
  for (const auto& c : kCases) EXPECT_EQ(scores.isHigh(c.score, c.others), c.high) << c.score;
  PcModeScores zeros;
  for (PcModeScores::Row& r : zeros.rows) r.score = 0;
  EXPECT_TRUE(zeros.isHigh(1, {}));
  // Zero ties with the tenth row here and would qualify by the tie rule, so it needs its own
  // refusal.
  EXPECT_FALSE(zeros.isHigh(0, {})) << "a score of 0 never";
}

// Insert does not ask whether the score qualifies: 1 still replaces the last row. A tie with the
// tenth, 4000, also takes place 9, as there is no row after it.
TEST(PcModeScoresTable, InsertPlacesTheRowAfterItsEqualsAndDropsTheLast) {
  const struct {
    int score;
    int place;
  } kCases[] = {{40000, 4}, {1, 9}, {99999, 0}, {62000, 1}, {4000, 9}};
  for (const auto& c : kCases) {
    PcModeScores scores;
    EXPECT_EQ(scores.insert({c.score, 7, 2, "NEW"}), c.place) << c.score;
    EXPECT_EQ(scores.rows[std::size_t(c.place)].name, "NEW") << c.score;
    EXPECT_EQ(scores.rows[std::size_t(c.place)].character, 7) << c.score;
    for (int r = 1; r < PcModeScores::kRows; ++r)
      EXPECT_GE(scores.rows[r - 1].score, scores.rows[r].score) << c.score << " row " << r;
    EXPECT_TRUE(std::none_of(scores.rows.begin(), scores.rows.end(),
                             [](const PcModeScores::Row& r) { return r.name == "MELKO"; }))
        << c.score << ": the former last row is gone";
  }
  // A table edited by hand comes out sorted.
  PcModeScores scores;
  // The scores come out as 0, 700, 400, 100, 800, 500, 200, 900, 600, 300. In descending order
  // five of them exceed 450, hence place 5.
  for (int r = 0; r < PcModeScores::kRows; ++r) scores.rows[std::size_t(r)].score = (r * 37) % 10 * 100;
  EXPECT_EQ(scores.insert({450, 1, 0, "MID"}), 5);
  for (int r = 1; r < PcModeScores::kRows; ++r) EXPECT_GE(scores.rows[r - 1].score, scores.rows[r].score) << r;
}

// With lives left the stage is clamped to 0 to 3 and stored through the third argument. With zero
// or fewer lives that argument is returned unchanged and the new stage is ignored.
TEST(PcModeScoresTable, TheStageFollowsTheGameWhileTheSeatHasLives) {
  int kept = 1;
  EXPECT_EQ(pcModeStage(5, 2, kept), 3);
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(pcModeStage(-4, 1, kept), 0);
  EXPECT_EQ(kept, 0);
  kept = 2;
  EXPECT_EQ(pcModeStage(3, 0, kept), 2) << "out: the stage it reached";
  EXPECT_EQ(pcModeStage(3, -1, kept), 2);
  EXPECT_EQ(kept, 2);
}

}  // namespace
}  // namespace vesk::game
