// Boss Mode's times as shown and its best-time tables read from
// bosstimes.cfg.
#include "game/modes/boss_times.h"

#include <gtest/gtest.h>

#include <string>

#include "game/modes/boss_mode.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

TEST(BossTimeText, MinutesSecondsAndHundredthsWithinAnHour) {
  const struct {
    int ms;
    const char* text;
  } cases[] = {{-5, "00:00:00"},        {0, "00:00:00"},         {61'234, "01:01:23"},
               {3'599'999, "59:59:99"}, {3'600'000, "60:00:00"}, {5'000'000, "60:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(BossMode::timeText(c.ms), c.text) << c.ms;
}

TEST(BossTimesTables, TheDefaultsRiseByTheirStepFromEachTablesFirstTime) {
  const BossTimes times;
  const int first[] = {24'000, 74'000, 40'000, 70'000, 225'000};
  const int step[] = {2'000, 2'000, 2'000, 2'000, 5'000};
  for (int t = 0; t < BossTimes::kTables; ++t) {
    EXPECT_EQ(times.tables[t][0].name, "VELM");
    EXPECT_EQ(times.tables[t][9].name, "GILVE");
    for (int r = 0; r < BossTimes::kRows; ++r)
      EXPECT_EQ(times.tables[t][r].ms, first[t] + r * step[t]) << t << " " << r;
  }
}

TEST(BossTimesTables, TheFilesRowsOverTheDefaultsInFileOrder) {
  test::TempDir dir;
  std::string text =
      "2 SLOW 90000\n"
      "7 Nobody 1000\n"     // no such table
      "2 NOTIME\n"          // no time
      "x 2 ANN 1000\n"      // no id
      "2 _ -50\n"           // an empty name; a time below 0
      "2 JO_ANN 9999999\n"  // a space; a time past the hour
      "6 ABCDEFGHIJKLMNOPQRST 1000\n"
      "5 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 5\n";
  for (int i = 0; i < 10; ++i)
    text.append("3 H").append(std::to_string(i)).append(" ").append(std::to_string(i)).append("\n");
  text += "3 ELEVENTH 1\n";
  BossTimes times;
  ASSERT_TRUE(times.load(dir.write("bosstimes.cfg", text)));
  const auto& chariot = times.tables[0];
  EXPECT_EQ(chariot[0].name, "SLOW");
  EXPECT_EQ(chariot[0].ms, 90'000) << "the file's order, not sorted";
  EXPECT_EQ(chariot[1].name, "");
  EXPECT_EQ(chariot[1].ms, 0);
  EXPECT_EQ(chariot[2].name, "JO ANN");
  EXPECT_EQ(chariot[2].ms, BossMode::kLongestMs);
  EXPECT_EQ(chariot[3].name, "QUENN") << "the rows the file lacks keep their defaults";
  EXPECT_EQ(chariot[3].ms, 30'000);
  EXPECT_EQ(times.tables[1][9].name, "H9");
  EXPECT_EQ(times.tables[1][9].ms, 9) << "an eleventh row of a table is left out";
  EXPECT_EQ(times.tables[4][0].name, "ABCDEFGHIJKLMNO");
  // Eight two-byte letters: the eighth would be split at 15 bytes.
  EXPECT_EQ(times.tables[3][0].name, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  EXPECT_EQ(times.tables[2][0].name, "VELM") << "a table the file does not name";
}

TEST(BossTimesTables, AFileThatCannotBeReadLeavesTheTables) {
  test::TempDir dir;
  BossTimes times;
  times.tables[0][0].name = "KEPT";
  EXPECT_FALSE(times.load(dir.file("missing.cfg")));
  EXPECT_FALSE(times.load(dir.path().string())) << "a folder";
  EXPECT_EQ(times.tables[0][0].name, "KEPT");
  EXPECT_TRUE(times.load(dir.write("empty.cfg", "")));
  EXPECT_EQ(times.tables[0][0].name, "VELM") << "a file read starts from the defaults";
}

}  // namespace
}  // namespace vesk::game
