// The ranking pages' rows: each table read anew from its score file, the
// arcade-format tables from their 120-byte ranking files or, without one,
// from the booted game's default table.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/runtime/ranking_layout.h"
#include "port/mem.h"
#include "tests/src/frontend_fixture.h"

namespace vesk {
namespace {

using Row = game::Frontend::RankRow;

// A ranking table of ten rows: the given initials and score in the first,
// "R" and the row number with score 1000 less a row in the others.
std::string rankingBytes(const std::string& initials, std::int32_t score) {
  std::string bytes(game::ranking::kTableBytes, '\0');
  for (std::size_t r = 0; r < game::ranking::kRows; ++r) {
    char* entry = bytes.data() + game::ranking::kRowBytes * r;
    std::string name = initials;
    // Row numbers stop at 9, so "R", one digit and a space always make exactly the three bytes
    // copied below. The caller's initials have to supply three bytes as well.
    if (r != 0) name = std::string("R").append(std::to_string(r)).append(" ");
    for (std::size_t i = 0; i < 3; ++i) entry[i] = name[i];
    // Row 3 gets 9000 - 3000 = 6000 and row 9 gets 0. The cast to unsigned keeps a negative
    // score's bit pattern, so the shifts below work on plain bits.
    const auto value = static_cast<std::uint32_t>(r == 0 ? score : 9000 - 1000 * int(r));
    // The score is stored lowest byte first: 55555 is 0xD903 and becomes 03 D9 00 00.
    for (int i = 0; i < 4; ++i) entry[game::ranking::kScore + i] = char(value >> (8 * i) & 0xFF);
  }
  return bytes;
}

// The front end is built with no game booted, so a table has only its score file to read until a
// test puts game memory in place.
struct RankingRows : test::FrontendFixture {
  void SetUp() override {
    FrontendFixture::SetUp();
    begin();
    ASSERT_TRUE(wiring.build(*loop));
  }
  void write(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the bytes untranslated. The temporary stream closes at the end of the
    // statement, so the file is complete before a table is read, and a second write replaces the
    // first.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void writeSetting(const std::string& name, const std::string& bytes) {
    write(s->settingsFolder + name, bytes);
  }
  std::vector<Row> table(int n) { return f().rankRowsFor(n); }
};

TEST_F(RankingRows, EachArcadeFormatTableReadsItsOwnFile) {
  const struct {
    int table;
    const char* file;
  } cases[] = {{0, "ranking.bin"},
               {3, "ranking_nightmare.bin"},
               {4, "ranking.bin4p"},
               {5, "ranking_frenzy.bin4p"},
               {14, "ranking_qwel.bin"},
               {15, "ranking_qwel_frenzy.bin"},
               {17, "ranking_qwel_nightmare.bin"},
               {19, "ranking_horde.bin"}};
  // Every file is written before the first table is read, so a table that opened another's file
  // would show the wrong middle letter and score. The third case, for example, must give "ACZ" and
  // 102.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string initials = {'A', char('A' + i), 'Z'};
    writeSetting(cases[i].file, rankingBytes(initials, 100 + int(i)));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::vector<Row> rows = table(cases[i].table);
    ASSERT_EQ(rows.size(), 10u) << cases[i].file;
    EXPECT_EQ(rows[0].name, std::string({'A', char('A' + i), 'Z'})) << cases[i].file;
    EXPECT_EQ(rows[0].value, 100 + int(i)) << cases[i].file;
    EXPECT_EQ(rows[3].name, "R3 ");
    EXPECT_EQ(rows[3].value, 6000);
    EXPECT_EQ(rows[3].detail, "-");
    EXPECT_EQ(rows[3].character, -1);
    EXPECT_FALSE(rows[3].twoColumns);
  }
}

TEST_F(RankingRows, InitialsOutsideThePrintableBytesShowAsSpaces) {
  // The explicit length 3 keeps the zero byte, which would otherwise end the literal after "A".
  writeSetting("ranking.bin", rankingBytes(std::string("A\0\x80", 3), -7) + "past the table");
  const std::vector<Row> rows = table(0);
  ASSERT_EQ(rows.size(), 10u) << "a longer file gives its first 120 bytes";
  EXPECT_EQ(rows[0].name, "A  ");
  EXPECT_EQ(rows[0].value, -7) << "a signed score";
}

TEST_F(RankingRows, WithoutAWholeFileTheBootedGamesDefaultTableShows) {
  // Sixty bytes are half a table. The rows they do hold must not show: a short file counts as no
  // file.
  writeSetting("ranking_overkill.bin", rankingBytes("SHO", 1).substr(0, 60));
  EXPECT_TRUE(table(2).empty()) << "no file and no game: no rows";
  EXPECT_TRUE(table(1).empty());

  auto& mem = s->boot.host.mem;
  mem = std::make_unique<port::Mem>();
  // The default table is read from this address in the game's memory, so mapping and filling it is
  // enough to stand for a booted game.
  std::uint8_t* block = mem->map(game::ranking::kDefaultTable, game::ranking::kTableBytes);
  ASSERT_NE(block, nullptr);
  const std::string defaults = rankingBytes("DEF", 55555);
  std::copy(defaults.begin(), defaults.end(), block);
  // Table 1 has no file and table 2 still has its short one; both fall back to the same defaults.
  for (int t : {1, 2}) {
    const std::vector<Row> rows = table(t);
    ASSERT_EQ(rows.size(), 10u) << t;
    EXPECT_EQ(rows[0].name, "DEF") << t;
    EXPECT_EQ(rows[0].value, 55555) << t;
  }
  writeSetting("ranking_overkill.bin", rankingBytes("OWN", 2));
  EXPECT_EQ(table(2)[0].name, "OWN") << "read anew on every call";
}

TEST_F(RankingRows, PcModeAndSurvivalShowTheirFilesOrTheirDefaults) {
  const std::vector<Row> survival = table(18);
  ASSERT_EQ(survival.size(), 10u);
  EXPECT_EQ(survival[0].name, "MERSYL");
  EXPECT_EQ(survival[0].detail, "Round 12");
  EXPECT_EQ(survival[0].value, 30000);
  const std::vector<Row> pcDefaults = table(8);
  ASSERT_EQ(pcDefaults.size(), 10u);
  EXPECT_EQ(pcDefaults[0].name, "VOSK");

  write(s->survivalScoresFile, "4200 7 1 TWO WORDS\n");
  // The numbers are score, character and a stage value: 7 shows as "Stage 4", and the negative -2
  // as "Stage 1".
  write(s->pmScoresFile, "900 12 7 HIGH\n800 3 -2 LOW\n");
  const std::vector<Row> rows = table(18);
  EXPECT_EQ(rows[0].name, "TWO WORDS");
  EXPECT_EQ(rows[0].detail, "Round 7");
  EXPECT_EQ(rows[0].value, 4200);
  EXPECT_EQ(rows[0].character, -1);
  EXPECT_FALSE(rows[0].twoColumns);
  // The file's row stands first although its 4200 is below the 30000 of the default seen there
  // before, so file and default rows are not merged by score. Defaults only fill the places after
  // the file's rows.
  EXPECT_EQ(rows[1].name, "VARDELL");
  const std::vector<Row> pc = table(8);
  ASSERT_EQ(pc.size(), 10u);
  EXPECT_EQ(pc[0].detail, "Stage 4");
  EXPECT_EQ(pc[0].value, 900);
  EXPECT_EQ(pc[0].character, 12);
  EXPECT_EQ(pc[1].detail, "Stage 1");
  EXPECT_EQ(pc[1].name, "LOW");
  EXPECT_EQ(pc[2].name, "TARQ");
}

TEST_F(RankingRows, ABossTableShowsItsTimesInTheScoreColumnOfTheRankingPageOnly) {
  // Each line holds a boss number, a name and a time in milliseconds. 61234 is 1 minute, 1 second
  // and 234 thousandths, shown as 01:01:23 with the last digit cut off.
  write(s->bossTimesFile, "2 FAST 61234\n6 ALL 300000\n");
  const std::vector<Row> ranked = table(9);
  ASSERT_EQ(ranked.size(), 10u);
  EXPECT_EQ(ranked[0].name, "FAST");
  EXPECT_EQ(ranked[0].detail, "01:01:23");
  EXPECT_EQ(ranked[0].value, 61234);
  EXPECT_TRUE(ranked[0].twoColumns);
  EXPECT_EQ(ranked[1].name, "UDRA");
  EXPECT_EQ(table(13)[0].name, "ALL");
  EXPECT_EQ(table(10)[0].detail, "01:14:00") << "the Hangedman's first default time";

  // Boss 0 gives the rows of boss 2, and boss 9 below gives those of boss 6: a number outside the
  // range is taken to its nearest end.
  for (int boss : {0, 2}) {
    const std::vector<Row> rows = f().bossTimeRows(boss);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].name, "FAST") << boss;
    EXPECT_FALSE(rows[0].twoColumns) << boss;
  }
  EXPECT_EQ(f().bossTimeRows(9)[0].name, "ALL");
  // Table numbers are not clamped like the boss numbers: one outside the range gives no rows.
  EXPECT_TRUE(table(20).empty());
  EXPECT_TRUE(table(-1).empty());
}

}  // namespace
}  // namespace vesk
