// Boss Mode's times as shown and its best-time tables read from
// bosstimes.cfg.
#include "game/modes/boss_times.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/modes/boss_mode.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

// Checks how a time is shown and how the best-time tables are filled, read, written and extended.
// Mode ids 2 to 6 map to tables 0 to 4, each with ten rows ordered by time in the defaults. `load`
// starts again from the defaults and lays the file's rows over them in file order, while `insert`
// finds a time's place, pushes the rows below it down and returns the place or -1. `save` writes a
// line for each row, with "_" for a space or an empty name, so `load` gives the same tables back.
TEST(BossTimeText, MinutesSecondsAndHundredthsWithinAnHour) {
  // 61,234 ms gives 1 minute, 1 second and 23 hundredths. 3,599,999 is the last time below the
  // cap, and a negative time shows as zero.
  const struct {
    int ms;
    const char* text;
  } cases[] = {{-5, "00:00:00"},        {0, "00:00:00"},         {61'234, "01:01:23"},
               {3'599'999, "59:59:99"}, {3'600'000, "60:00:00"}, {5'000'000, "60:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(BossMode::timeText(c.ms), c.text) << c.ms;
}

TEST(BossTimesTables, TheDefaultsRiseByTheirStepFromEachTablesFirstTime) {
  const BossTimes times;
  // Row r of table t is first[t] + r * step[t], so table 0 ends at 24,000 + 9 * 2,000 = 42,000 ms.
  // The insertion cases below depend on these values.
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
  // A line that doesn't parse or names no table is skipped without using up a row, so the three
  // good lines for id 2 land in rows 0, 1 and 2.
  std::string text =
      "2 SLOW 90000\n"
      "7 Nobody 1000\n"     // no such table
      "2 NOTIME\n"          // no time
      "x 2 ANN 1000\n"      // no id
      "2 _ -50\n"           // an empty name; a time below 0
      "2 JO_ANN 9999999\n"  // a space; a time past the hour
      "6 ABCDEFGHIJKLMNOPQRST 1000\n"
      "5 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 5\n";
  // H0 to H9 fill the ten rows of table 1, which leaves no row for the line added after them.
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
  // The default of row 3: 24,000 + 3 * 2,000.
  EXPECT_EQ(chariot[3].ms, 30'000);
  EXPECT_EQ(times.tables[1][9].name, "H9");
  EXPECT_EQ(times.tables[1][9].ms, 9) << "an eleventh row of a table is left out";
  // Twenty letters are cut to the 15 bytes a name may hold.
  EXPECT_EQ(times.tables[4][0].name, "ABCDEFGHIJKLMNO");
  // Eight two-byte letters: the eighth would be split at 15 bytes.
  EXPECT_EQ(times.tables[3][0].name, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  EXPECT_EQ(times.tables[2][0].name, "VELM") << "a table the file does not name";
}

TEST(BossTimesTables, AFileThatCannotBeReadLeavesTheTables) {
  test::TempDir dir;
  BossTimes times;
  // A marker that is in no default, to tell untouched tables from reset ones.
  times.tables[0][0].name = "KEPT";
  EXPECT_FALSE(times.load(dir.file("missing.cfg")));
  EXPECT_FALSE(times.load(dir.path().string())) << "a folder";
  EXPECT_EQ(times.tables[0][0].name, "KEPT");
  // An empty file is still a successful read, so the marker gives way to the defaults; the two
  // failed reads above must not touch it.
  EXPECT_TRUE(times.load(dir.write("empty.cfg", "")));
  EXPECT_EQ(times.tables[0][0].name, "VELM") << "a file read starts from the defaults";
}

TEST(BossTimesTables, SavedTablesReadBackAsTheyWere) {
  test::TempDir dir;
  BossTimes times;
  // The rows cover what the file has to encode: an empty name, a name with a space, and letters of
  // two bytes in the very last row.
  times.tables[0][0] = {"", 1'000};
  times.tables[0][1] = {"JO ANN", 2'000};
  times.tables[4][9] = {"\xC3\xA9T\xC3\xA9", 3'600'000};
  const std::string path = dir.file("bosstimes.cfg");
  dir.write("bosstimes.cfg", std::string(5000, 'x'));  // a longer old file is cut
  ASSERT_TRUE(times.save(path));
  const std::string text = test::readAll(path);
  EXPECT_EQ(text.substr(0, 28), "2 _ 1000\n2 JO_ANN 2000\n2 TRI") << "ids, names and times as the file keeps them";
  // Five tables of ten rows, one line each.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 50);
  EXPECT_EQ(text.substr(text.size() - 16), "6 \xC3\xA9T\xC3\xA9 3600000\n");
  BossTimes back;
  // Dirties the tables being read into, so a row that `load` left alone would differ from the
  // saved one.
  back.tables[2][5].name = "STALE";
  ASSERT_TRUE(back.load(path));
  for (int t = 0; t < BossTimes::kTables; ++t)
    for (int r = 0; r < BossTimes::kRows; ++r) {
      EXPECT_EQ(back.tables[t][r].name, times.tables[t][r].name) << t << " " << r;
      EXPECT_EQ(back.tables[t][r].ms, times.tables[t][r].ms) << t << " " << r;
    }
}

TEST(BossTimesTables, ATimeTakesThePlaceBelowItsEquals) {
  // Chariot's default rows run from 24.000 to 42.000 s in steps of 2 s.
  const struct {
    // 28,000 equals default row 2 and so goes to row 3. 42,000 equals the last row, its place
    // would be a tenth index, and it is refused. Ids 1 and 7 have no table.
    int id, ms, place;
    bool high;
  } cases[] = {{2, 0, 0, true},        {2, 23'999, 0, true},  {2, 28'000, 3, true},     {2, 41'999, 9, true},
               {2, 42'000, -1, false}, {2, 99'000, -1, false}, {6, 230'000, 2, true},   {1, 0, -1, false},
               {7, 0, -1, false},      {5, 70'000, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << ", " << c.ms << " ms");
    BossTimes times;
    // Asked before `insert`, which changes the table the answer depends on.
    EXPECT_EQ(times.isHigh(c.id, c.ms), c.high);
    EXPECT_EQ(times.insert(c.id, "NEW", c.ms), c.place);
    if (c.place < 0) continue;
    const auto& table = times.tables[static_cast<std::size_t>(c.id - BossTimes::kFirstId)];
    EXPECT_EQ(table[c.place].name, "NEW");
    EXPECT_EQ(table[c.place].ms, c.ms);
    // PELK is default row 8. An insertion at 0 to 8 pushes it to row 9 and GILVE out; an insertion
    // at 9 takes GILVE's row itself.
    EXPECT_EQ(table[9].name, c.place == 9 ? "NEW" : "PELK") << "the last row dropped out";
    if (c.place > 0) {
      EXPECT_EQ(table[c.place - 1].name, BossTimes().tables[std::size_t(c.id - 2)][c.place - 1].name);
    }
    // The comparison is strict, so equal times side by side still count as sorted.
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                               [](const BossTimes::Row& a, const BossTimes::Row& b) { return a.ms < b.ms; }));
  }
}

TEST(BossTimesTables, AnInsertedNameKeepsOneLineAndOneWordOfTheFile) {
  // Trailing spaces go but leading ones stay. Underscores, tabs and line breaks are dropped, since
  // a row is one line and "_" already stands for a space. After fourteen letters a two-byte letter
  // would end at byte 16, so it is left out whole along with what follows.
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {{"  ANN  ", "  ANN"},
               {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
               {"A_B\tC\nD\rE", "ABCDE"},
               {"ABCDEFGHIJKLMN\xC3\xA9Z", "ABCDEFGHIJKLMN"},
               {"   ", ""},
               {"_", ""}};
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    BossTimes times;
    // 1 ms beats the table's first default of 74,000, so the name lands in row 0.
    ASSERT_EQ(times.insert(3, c.given, 1), 0);
    EXPECT_EQ(times.tables[1][0].name, c.kept);
    // The file gives the row back whole, and every row after it.
    const std::string path = dir.file("names.cfg");
    ASSERT_TRUE(times.save(path));
    BossTimes back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.tables[1][0].name, c.kept);
    // The default in row 9 is GILVE, so PELK there proves that all ten lines were read; one bad
    // line would have left the default standing.
    EXPECT_EQ(back.tables[1][9].name, "PELK");
  }
}

}  // namespace
}  // namespace vesk::game
