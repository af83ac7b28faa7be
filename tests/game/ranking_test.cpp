// The ranking on a synthetic board: its file read, checked and written
// (files made by xxd from hex, the written file compared by cmp), the
// places and grades at the end of a game, the four-player table, and the
// ranking screen's table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "port/layout.h"
#include "tests/support/board2d.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::port::A;
using vesk::test::kLayer2;
using vesk::test::readAll;
using vesk::test::runTool;

// Both addresses hold ten rows of 12 bytes: three letters, a zero byte, the grade word at +4 and
// the score word at +8. Board fills kDefaults; the expectations read kTable, the rows the runtime
// ranks on.
constexpr std::uint32_t kDefaults = 0xAA4A0;
constexpr std::uint32_t kTable = 0x1D00104;
// Signed bytes, one for each of the first two seats: the table row taken, 0 to 9, or -1 for no
// place. They must be read with s8, since a plain byte read gives 255 for -1.
constexpr std::uint32_t kPlace1 = 0x520AF9, kPlace2 = 0x520B05;

struct Row {
  const char* name;
  std::uint32_t grade, score;
};

// A row as the file holds it, in hex: the letters, a zero, the grade and
// the score as little-endian words.
std::string rowHex(const Row& r) {
  // A row always comes to 24 hex digits, so callers can find row r of a file at digit 24 * r.
  std::string hex;
  char byte[3];
  // The mask keeps only the low byte, because the shifted words below still carry their higher
  // bytes and byte has room for two digits and the terminator. The score 87000 is 0x153D8 and
  // comes out as d8530100.
  const auto put = [&](unsigned v) {
    std::snprintf(byte, sizeof byte, "%02x", v & 0xFF);
    hex += byte;
  };
  for (int i = 0; i < 3; ++i) put(static_cast<unsigned char>(r.name[i]));
  put(0);
  for (const auto word : {r.grade, r.score})
    for (int i = 0; i < 4; ++i) put(word >> (8 * i));
  return hex;
}

// Ten rows of a file: "ZZZ" ... with scores from 90000 down.
std::string fileHex() {
  // Letters and scores differ from the defaults in every row, so one look at the table tells which
  // of the two was loaded. Row 3 is "WWW" with 87000, row 9 "QQQ" with 81000 and grade 1, since
  // grades wrap after 7.
  std::string hex;
  for (std::uint32_t r = 0; r < 10; ++r) {
    const char c = static_cast<char>('Z' - r);
    const char name[4] = {c, c, c, 0};
    hex += rowHex({name, r % 8, 90000 - 1000 * r});
  }
  return hex;
}

// A 2D board ready for ranking calls: default rows in place, the ranking file inside the test's
// folder and no seat in play. The constructor reads no file, so a test can still change
// rankingPath or the flags before ranking_backup_ensure. The folder is held by reference and must
// outlive the board.
struct Board : vesk::test::Board2d {
  vesk::test::TempDir& dir;
  explicit Board(vesk::test::TempDir& d) : dir(d) {
    // The defaults: "AAA" to "JJJ", scores 10000 down to 1000.
    for (std::uint32_t r = 0; r < 10; ++r) {
      for (std::uint32_t k = 0; k < 3; ++k)
        mem.set8(kDefaults + 12 * r + k, static_cast<std::uint8_t>('A' + r));
      mem.set32(kDefaults + 12 * r + 4, r % 8);
      mem.set32(kDefaults + 12 * r + 8, (10 - r) * 1000);
    }
    rt.rankingPath = dir.file("ranking.bin");
    // State 9 is a seat that does not play; it gets no place until seat() puts it in play.
    for (int seat = 0; seat < 4; ++seat) mem.set32(rt.seat_record(seat), 9);
  }
  std::string name(int row) {
    std::string s;
    for (std::uint32_t k = 0; k < 3; ++k)
      s += static_cast<char>(mem.u8(kTable + 12 * static_cast<std::uint32_t>(row) + k));
    return s;
  }
  std::uint32_t score(int row) {
    return mem.u32(kTable + 12 * static_cast<std::uint32_t>(row) + 8);
  }
  // Puts a seat in play (state 5) with its score at +8. The grade at +0x14 is not set here: a test
  // writes it by hand or lets game_ending_rank work it out.
  void seat(int s, std::uint32_t score) {
    mem.set32(rt.seat_record(s), 5);
    mem.set32(rt.seat_record(s) + 8, score);
  }
};

struct RankingTest : ::testing::Test {
  // Each test gets its own fixture and so its own folder; boards made one after another in a test
  // share the files in it.
  vesk::test::TempDir dir;
  // The file made by xxd from hex.
  std::string make(const std::string& name, const std::string& hex) {
    const std::string text = dir.write(name + ".hex", hex);
    const std::string out = dir.file(name);
    // xxd turns plain hex into bytes, so the input files do not depend on the runtime's own
    // writer. The tool has to be on the machine that runs the tests.
    EXPECT_EQ(runTool({"xxd", "-r", "-p", text, out}), 0);
    return out;
  }
};

TEST_F(RankingTest, TheFileReplacesTheDefaultsOnlyWhenEveryRowIsValid) {
  const std::string good = fileHex();
  // Swaps the 24 digits of row 3 in a copy, so good stays whole for the other cases. One bad row
  // in the middle must be enough to refuse the whole file.
  const auto withRow3 = [&](const Row& r) {
    return std::string(good).replace(3 * 24, 24, rowHex(r));
  };
  // The cases sit on both sides of each limit. A full file is 240 digits, so 238 digits are 119
  // bytes, one too few; 0x1f is the code just below the space; the highest score accepted is
  // 9,999,999 and the highest grade 7.
  struct Case {
    const char* what;
    std::string hex;  // empty: no file
    bool loaded, logged;
  } cases[] = {
      {"no file", "", false, false},
      {"valid", good, true, false},
      {"longer: its first 120 bytes count", good + "ffffffff", true, false},
      {"short", good.substr(0, 238), false, true},
      {"a lower-case letter", withRow3({"WaW", 3, 87000}), false, true},
      {"a letter below the space", withRow3({"W\x1fW", 3, 87000}), false, true},
      {"a score of 10,000,000", withRow3({"WWW", 3, 10000000}), false, true},
      {"a score of 9,999,999", withRow3({"WWW", 3, 9999999}), true, false},
      {"grade 8", withRow3({"WWW", 8, 87000}), false, true},
      {"byte 3 not zero", std::string(good).replace(3 * 24 + 6, 2, "01"), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.file("ranking.bin"));
    if (!c.hex.empty()) make("ranking.bin", c.hex);
    // A new board for each case, so that no table loaded by the case before can pass for this
    // one's.
    Board b(dir);
    b.rt.ranking_backup_ensure();
    // The first name and the last score together show that the table was taken as a whole, not row
    // by row.
    EXPECT_EQ(b.name(0), c.loaded ? "ZZZ" : "AAA");
    EXPECT_EQ(b.score(9), c.loaded ? 81000u : 1000u);
    EXPECT_EQ(b.said("ranking: " + dir.file("ranking.bin") + " not valid, the defaults"), c.logged);
    // A missing file is normal and logs nothing; a refused one logs exactly one line.
    EXPECT_EQ(b.logged.size(), c.logged ? 1u : 0u);
  }
  // A FIFO or a folder in the file's place is no table, and no wait.
  for (const bool fifo : {true, false}) {
    // Opening a FIFO to read normally blocks until somebody writes, so a loader that simply opened
    // the path would hang this test instead of failing it.
    SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
    std::filesystem::remove(dir.file("ranking.bin"));
    if (fifo)
      ASSERT_EQ(::mkfifo(dir.file("ranking.bin").c_str(), 0600), 0);
    else
      std::filesystem::create_directory(dir.file("ranking.bin"));
    Board b(dir);
    b.rt.ranking_backup_ensure();
    EXPECT_EQ(b.name(0), "AAA");
    EXPECT_TRUE(b.said("ranking: " + dir.file("ranking.bin") + " not valid, the defaults"));
  }
}

TEST_F(RankingTest, ZeroScoresKeepNamesAndGrades) {
  make("ranking.bin", fileHex());
  Board b(dir);
  // Has to be set before ranking_backup_ensure, which applies it while it fills the table.
  b.rt.rankingZeroScores = true;
  b.rt.ranking_backup_ensure();
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(b.score(r), 0u);
    EXPECT_EQ(b.mem.u32(kTable + 12 * static_cast<std::uint32_t>(r) + 4),
              static_cast<std::uint32_t>(r % 8));
  }
  EXPECT_EQ(b.name(4), "VVV");
}

TEST_F(RankingTest, ASaveWritesTheTableInTheFilesFormat) {
  Board b(dir);
  // 9500 falls between the defaults' 10000 and 9000, so the new row takes place 1, the rows below
  // move down by one and "JJJ" drops off the end.
  b.seat(0, 9500);
  // No grading runs in this test; rank_insert copies whatever grade the seat's record holds into
  // the new row.
  b.mem.set32(b.rt.seat_record(0) + 0x14, 6);
  b.rt.rank_insert();
  b.rt.ranking_backup_save();
  // The expected image: AAA, the new row, then BBB to III.
  std::string hex = rowHex({"AAA", 0, 10000}) + rowHex({"   ", 6, 9500});
  for (std::uint32_t r = 1; r < 9; ++r) {
    const char c = static_cast<char>('A' + r);
    const char name[4] = {c, c, c, 0};
    hex += rowHex({name, r % 8, (10 - r) * 1000});
  }
  const std::string expected = make("expected.bin", hex);
  // cmp returns 0 only for files equal byte for byte, so this also covers the zero after the
  // letters and the byte order.
  EXPECT_EQ(runTool({"cmp", expected, dir.file("ranking.bin")}), 0);
  // The save writes beside the file under this name and then renames it, so a finished save leaves
  // none behind.
  EXPECT_FALSE(std::filesystem::exists(dir.file("ranking.bin.new")));
  EXPECT_TRUE(b.logged.size() == 1 && b.logged[0] == "ranking: rank_insert P1 1 P2 -1");

  // A new runtime reads what was saved.
  Board again(dir);
  again.rt.ranking_backup_ensure();
  // This board wrote fresh defaults in its constructor, so the blank name can only come from the
  // file. It also shows that spaces, the lowest code accepted, pass the check on loading.
  EXPECT_EQ(again.name(1), "   ");
  EXPECT_EQ(again.score(1), 9500u);
  EXPECT_TRUE(again.logged.empty());
}

TEST_F(RankingTest, AFailedSaveKeepsTheOldFileAndTheTableInMemory) {
  const std::string old = make("ranking.bin", fileHex());
  struct Case {
    const char* what;
    std::string path;
    // A plain function pointer: the lambdas below capture nothing and get the case's path as their
    // argument.
    void (*prepare)(const std::string& path);
  } cases[] = {
      // The new file cannot be made: a folder has its name.
      {"a folder named like the new file", old,
       [](const std::string& p) { std::filesystem::create_directory(p + ".new"); }},
      // The rename fails: a folder (with a file in it) is where the file goes.
      {"a folder in the file's place", dir.file("taken"),
       [](const std::string& p) {
         std::filesystem::create_directory(p);
         std::FILE* f = std::fopen((p + "/keep").c_str(), "w");
         std::fclose(f);
       }},
      {"a missing folder", dir.file("none/ranking.bin"), [](const std::string&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = readAll(old);
    c.prepare(c.path);
    Board b(dir);
    // Replaces the path set by Board, and must come before the ensure so that load and save use
    // the same one.
    b.rt.rankingPath = c.path;
    b.rt.ranking_backup_ensure();
    // Above the top of either table that may be loaded here, 90000 in the old file or 10000 in the
    // defaults, so the new row is at place 0 in every case.
    b.seat(1, 95000);
    b.rt.rank_insert();
    // Drops the lines of the load and of rank_insert, so the message found next comes from the
    // save.
    b.logged.clear();
    b.rt.ranking_backup_save();
    EXPECT_TRUE(b.said("ranking: cannot write " + c.path));
    EXPECT_EQ(b.score(0), 95000u) << "the table stays in memory";
    EXPECT_EQ(readAll(old), before) << "the old file is whole";
    // Compared as a std::string, since two char pointers would be compared by address.
    if (std::string(c.what) == "a folder in the file's place") {
      EXPECT_FALSE(std::filesystem::exists(c.path + ".new"));
      EXPECT_TRUE(std::filesystem::exists(c.path + "/keep"));
    }
    std::filesystem::remove_all(old + ".new");
  }
}

TEST_F(RankingTest, AnEmptyPathKeepsTheRankingInMemoryOnly) {
  Board b(dir);
  b.rt.rankingPath.clear();
  b.rt.ranking_backup_ensure();
  b.seat(0, 20000);
  b.rt.rank_insert();
  // rank_insert logs its places even without a path; clearing the log leaves only what the save
  // would say, which must be nothing.
  b.logged.clear();
  b.rt.ranking_backup_save();
  EXPECT_TRUE(b.logged.empty());
  EXPECT_EQ(b.score(0), 20000u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(RankingTest, PlacesOfPlayersOneAndTwo) {
  constexpr std::uint32_t kOut = ~0u;  // not playing
  // Default row r scores (10 - r) * 1000, and a new score goes above an equal one. Player 2 is
  // inserted first: with 8000 and 4000, player 2 takes row 6, then player 1 takes row 2 and pushes
  // player 2 down to 7.
  struct Case {
    std::uint32_t score1, score2;
    int place1, place2;
  } cases[] = {
      {1000, kOut, 9, -1},                       // equal to row 9's: row 9
      {999, kOut, -1, -1},                       // below row 9's
      {10000, kOut, 0, -1},                      // equal to row 0's: row 0
      {kOut, 5000, -1, 5},  {5000, 5000, 5, 6},  // equal: player 2 first, player 1 above it
      {8000, 4000, 2, 7},   {500, 10000, -1, 0},
      {1000, 1000, 9, -1},  // player 2 placed at row 9 is pushed out
      {kOut, kOut, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.score1 << ' ' << c.score2);
    Board b(dir);
    b.rt.rankingPath.clear();
    if (c.score1 != kOut) b.seat(0, c.score1);
    if (c.score2 != kOut) b.seat(1, c.score2);
    // Different grades for the two seats, so that the grade check below can tell whose row it is
    // even when both scores are equal.
    b.mem.set32(b.rt.seat_record(0) + 0x14, 2);
    b.mem.set32(b.rt.seat_record(1) + 0x14, 5);
    b.rt.rank_insert();
    EXPECT_EQ(b.mem.s8(kPlace1), c.place1);
    EXPECT_EQ(b.mem.s8(kPlace2), c.place2);
    EXPECT_TRUE(b.said("ranking: rank_insert P1 " + std::to_string(c.place1) + " P2 " +
                       std::to_string(c.place2)));
    for (const auto& [place, seat, score] :
         {std::tuple{c.place1, 0, c.score1}, std::tuple{c.place2, 1, c.score2}}) {
      if (place < 0) continue;
      EXPECT_EQ(b.name(place), "   ");
      EXPECT_EQ(b.score(place), score);
      EXPECT_EQ(b.mem.u8(kTable + 12 * static_cast<std::uint32_t>(place) + 4), seat == 0 ? 2 : 5);
    }
    EXPECT_EQ(b.score(9) <= b.score(8), true) << "the table stays in order";
  }
}

TEST_F(RankingTest, NoPlaceWithoutHighScoresOrAfterACheat) {
  for (const bool cheat : {false, true}) {
    Board b(dir);
    b.rt.rankingPath.clear();
    // Exactly one of the two flags is on in each pass, so each must block the places by itself;
    // 50000 would otherwise top the defaults.
    b.rt.noRanking = !cheat;
    b.rt.cheatUsed = cheat;
    b.seat(0, 50000);
    b.seat(1, 50000);
    b.rt.rank_insert();
    EXPECT_EQ(b.mem.s8(kPlace1), -1);
    EXPECT_EQ(b.mem.s8(kPlace2), -1);
    EXPECT_EQ(b.said("ranking: a cheat was on, no place"), cheat);
    EXPECT_EQ(b.name(0), "AAA");
  }
}

TEST_F(RankingTest, ScoreGradesByThePlayerCount) {
  // The scores come in pairs around a limit, which itself belongs to the better grade: 62000 is
  // grade 0 and 61999 grade 1. The limits depend on the player count, so 48000 is already grade 1
  // with two players, where one player needs 55000.
  struct Case {
    std::uint32_t score;
    int players, grade;
  } cases[] = {{62000, 1, 0}, {61999, 1, 1}, {55000, 1, 1}, {54999, 1, 2},
               {25000, 1, 6}, {24999, 1, 7}, {62000, 2, 0}, {48000, 2, 1},
               {47999, 2, 2}, {13000, 2, 6}, {12999, 2, 7}, {0, 2, 7}};
  vesk::test::RuntimeBoard b;
  for (const auto& c : cases)
    EXPECT_EQ(b.rt.score_rank(c.score, c.players), c.grade) << c.score << ' ' << c.players;
}

TEST_F(RankingTest, TheEndOfAGameGradesPlacesAndStartsTheNameEntry) {
  Board b(dir);
  b.rt.rankingPath.clear();
  // One seat in play: 56000 lies between the one-player limits 55000 and 62000, hence grade 1, and
  // beats the default 10000, hence place 0.
  b.seat(1, 56000);
  b.mem.set32(A::kCharacterSet, 7);
  b.mem.set16(A::kMode, 4);
  b.rt.game_ending_rank();
  EXPECT_EQ(b.mem.u32(b.rt.seat_record(1) + 0x14), 1u) << "the one-player limits";
  EXPECT_EQ(b.mem.u32(A::kCharacterSet), 0u);
  EXPECT_EQ(b.mem.s8(kPlace2), 0);
  // Sub-mode 9 is the name entry. While it waits, gameEnded must stay 0.
  EXPECT_EQ(b.mem.u32(A::kSubMode), 9u);
  EXPECT_EQ(b.rt.gameEnded, 0);

  // Two players grade by the two-player limits.
  Board two(dir);
  two.rt.rankingPath.clear();
  two.seat(0, 50000);
  two.seat(1, 100);
  two.rt.game_ending_rank();
  EXPECT_EQ(two.mem.u32(two.rt.seat_record(0) + 0x14), 1u) << "one player's 50000 is grade 2";
  EXPECT_EQ(two.mem.u32(two.rt.seat_record(1) + 0x14), 7u);
}

TEST_F(RankingTest, WithoutAPlaceTheGameEndsAtOnce) {
  for (const bool attract : {false, true}) {
    SCOPED_TRACE(attract);
    Board b(dir);
    b.rt.rankingPath.clear();
    b.rt.attractBegun = attract;
    b.mem.set16(A::kMode, 4);
    b.mem.set16(A::kSubMode, 2);
    // Starts at 1 so that the zero below shows the count was cleared; no seat is in play, so
    // nobody can place.
    b.mem.set16(A::kPlayersInPlay, 1);
    b.rt.game_ending_rank();
    EXPECT_TRUE(b.said("ranking: rank_insert P1 -1 P2 -1"));
    EXPECT_EQ(b.mem.u16(A::kPlayersInPlay), 0);
    EXPECT_EQ(b.rt.gameEnded, attract ? 0 : 1);
    EXPECT_EQ(b.rt.inAttract, attract);
    EXPECT_EQ(b.mem.u32(A::kSubMode), attract ? 0u : 2u) << "the attract goes on with next_mode";
  }
}

TEST_F(RankingTest, PcModeLeavesTheScoresToTheMenusTable) {
  Board b(dir);
  b.rt.pcMode = 1;
  // This score would take place 0 of the defaults if PC Mode did not skip the insert.
  b.seat(0, 99999);
  b.rt.game_ending_rank();
  EXPECT_TRUE(b.said("ranking: PC Mode, the menus' table"));
  EXPECT_EQ(b.rt.gameEnded, 1);
  EXPECT_EQ(b.mem.host(0x1D00000), nullptr) << "the table is not touched";
}

TEST_F(RankingTest, AFourPlayerGameRanksOnItsOwnTableAndRestoresTheTwoPlayerOne) {
  const std::string two = make("ranking.bin", fileHex());
  const std::string before = readAll(two);
  for (const bool backSeatsPlace : {true, false}) {
    SCOPED_TRACE(backSeatsPlace);
    // Removes the four-player file saved by the pass before, so both passes start from the
    // defaults.
    std::filesystem::remove(two + "4p");
    Board b(dir);
    b.rt.coop4 = 1;
    b.rt.ranking_backup_ensure();
    EXPECT_EQ(b.name(0), "ZZZ");
    b.seat(0, 7000);
    b.seat(1, 3000);
    b.seat(2, backSeatsPlace ? 9000 : 10);
    b.seat(3, backSeatsPlace ? 4000 : 20);
    b.rt.game_ending_rank();
    EXPECT_EQ(b.rt.rank4State, 1);
    EXPECT_EQ(b.rt.rankingPath, two + "4p");
    EXPECT_EQ(b.rt.savedPath, two);
    // 7000 ties with default row 3. On the two-player table, whose lowest score is 81000, it would
    // get no place at all.
    EXPECT_EQ(b.mem.s8(kPlace1), 3) << "on the four-player table (the defaults)";
    EXPECT_EQ(b.mem.u32(A::kSubMode), 9u);
    EXPECT_EQ(b.mem.u32(b.rt.seat_record(2) + 0x14), 7u);

    // The first pass ends: players 3 and 4 take seats 0 and 1.
    b.mem.set32(A::kSubMode, 10);
    // Ends the pass of players 1 and 2. If player 3 or 4 has a place a second pass starts;
    // otherwise this one call saves and restores everything.
    b.rt.name_entry_finish();
    if (backSeatsPlace) {
      EXPECT_EQ(b.rt.rank4State, 2);
      EXPECT_TRUE(b.said("ranking: players 3 / 4's names"));
      EXPECT_EQ(b.mem.u32(A::kSubMode), 9u);
      EXPECT_EQ(b.mem.u32(b.rt.seat_record(0) + 8), 9000u);
      // The first pass left 4000 at row 7 and player 2's 3000 at row 8. Seat 3's 4000 goes in at
      // row 7, then seat 2's 9000 at row 1 moves it to 8.
      EXPECT_EQ(b.mem.s8(kPlace1), 1);
      EXPECT_EQ(b.mem.s8(kPlace2), 8);
      b.rt.name_entry_finish();
    }
    EXPECT_EQ(b.rt.rank4State, 0);
    EXPECT_EQ(b.rt.rankingPath, two);
    EXPECT_EQ(b.name(0), "ZZZ") << "the two-player table is back";
    EXPECT_EQ(b.mem.u32(b.rt.seat_record(0) + 8), 7000u) << "the seats are back";
    EXPECT_EQ(b.mem.u32(b.rt.seat_record(2) + 8), backSeatsPlace ? 9000u : 10u);
    EXPECT_EQ(b.rt.gameEnded, 1);
    EXPECT_EQ(readAll(two), before) << "the two-player file is untouched";
    const std::string four = readAll(two + "4p");
    ASSERT_EQ(four.size(), 120u);
    EXPECT_EQ(four.substr(0, 3), "AAA");
    // Offset 12 is row 1: the unnamed 9000 of player 3, or still the default "BBB" when only the
    // front seats placed.
    EXPECT_EQ(four.substr(12, 3), backSeatsPlace ? "   " : "BBB");
  }
}

// With nobody to type, both passes of a four-player game keep blank names,
// one after the other, and the frames after the end repeat neither.
TEST_F(RankingTest, WithoutANameEntryAFourPlayerGameEndsBothPassesOnce) {
  const std::string two = make("ranking.bin", fileHex());
  const std::string before = readAll(two);
  Board b(dir);
  b.rt.coop4 = 1;
  b.rt.nameEntryAllowed = false;
  b.rt.ranking_backup_ensure();
  b.seat(0, 7000);
  b.seat(1, 3000);
  b.seat(2, 9000);
  b.seat(3, 4000);
  b.mem.set16(A::kMode, 4);
  b.rt.game_ending_rank();
  ASSERT_EQ(b.mem.u32(A::kSubMode), 9u);
  // Runs on past the end of the game on purpose: a pass that repeated would raise the counts
  // below.
  for (int frame = 0; frame < 4; ++frame) b.rt.game_mode_frame();
  EXPECT_EQ(b.rt.gameEnded, 1);
  EXPECT_EQ(b.rt.rank4State, 0);
  int skips = 0, places = 0;
  for (const std::string& line : b.logged) {
    skips += line == "ranking: no name entry";
    // Counts only lines that begin with "ranking: P"; the capital keeps out "ranking: players 3 /
    // 4's names", and the start keeps out the rank_insert lines.
    places += line.rfind("ranking: P", 0) == 0 && line.find(" place ") != std::string::npos;
  }
  EXPECT_EQ(skips, 2) << "one a pass";
  EXPECT_EQ(places, 4) << "players 1 and 2, then 3 and 4";
  EXPECT_EQ(b.name(0), "ZZZ") << "the two-player table is back";
  EXPECT_EQ(readAll(two), before) << "the two-player file is untouched";
}

TEST_F(RankingTest, AFourPlayerGameGradesPlayers3And4ByTheSeatsInPlay) {
  // Seat 2 scores 40000: grade 4 on the one-player limits, 2 on the
  // two-player ones. Seat 0 plays and places, so the name entry waits.
  constexpr std::int32_t kInPlay = 5, kCountdown = 4, kOver = 6;
  // Only seats in state 5 count as players. Seat 2 is in its countdown in every case and is still
  // graded, but adds nothing to the count; seat 1 in play beside seat 0 makes it two.
  struct Case {
    const char* what;
    std::int32_t seat1, seat3;
    std::uint32_t grade;
  } cases[] = {
      {"one seat in play, one in its countdown", 9, kCountdown, 4},
      {"one seat in play, one in its game over", kOver, 9, 4},
      {"two seats in play", kInPlay, 9, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Board b(dir);
    b.rt.rankingPath.clear();
    b.rt.coop4 = 1;
    b.seat(0, 5000);
    // The states are written directly because seat() would put the seat in play.
    b.mem.set32(b.rt.seat_record(1), static_cast<std::uint32_t>(c.seat1));
    b.mem.set32(b.rt.seat_record(2), kCountdown);
    b.mem.set32(b.rt.seat_record(2) + 8, 40000);
    b.mem.set32(b.rt.seat_record(3), static_cast<std::uint32_t>(c.seat3));
    b.rt.game_ending_rank();
    EXPECT_EQ(b.mem.u32(A::kSubMode), 9u);
    EXPECT_EQ(b.mem.u32(b.rt.seat_record(2) + 0x14), c.grade);
  }
}

struct RankingScreenTest : ::testing::Test, vesk::test::Board2d {
  static constexpr std::uint32_t kGlyphs = 600;  // the font's sprites: 600 + code
  RankingScreenTest() {
    rt.ranking_backup_ensure();
    // Only the codes from '!' to 'Z' get a glyph, so the space, 'a' and '~' have none. The range
    // includes '0' + 12, which the score test needs.
    for (std::uint32_t c = 33; c <= 90; ++c) {
      mem.set32(0x22330 + 4 * c, kGlyphs + c);
      sprite(kGlyphs + c, 1, 1);
    }
    for (std::uint32_t g = 0; g < 8; ++g) {
      sprite(561 + g, 2, 2);
      // How many rows lower a grade's icon is drawn: 0 for even grades, 1 for odd ones.
      mem.set8(0xAA518 + g, static_cast<std::uint8_t>(g % 2));
    }
  }
  std::uint32_t at(int x, int y) { return rt.cellSprite[index(kLayer2, x, y)]; }
  // The value a cell holds once a character is drawn there; an empty cell reads 0. '6' is code 54,
  // so its cell holds 654 with bit 16 set.
  std::uint32_t glyph(char c) { return (kGlyphs + static_cast<std::uint32_t>(c)) | 0x10000; }
};

TEST_F(RankingScreenTest, ThePageDrawsPlacesGradesNamesAndScores) {
  // The tenth place's label, and row 9's name, with characters the font
  // does not draw; row 9 scores past 99,999.
  const char label[] = "1~0 H";
  // sizeof counts the closing zero too, which ends the label in memory.
  for (std::uint32_t k = 0; k < sizeof label; ++k)
    mem.set8(0x22038 + k, static_cast<std::uint8_t>(label[k]));
  const std::uint32_t row9 = kTable + 12 * 9, row5 = kTable + 12 * 5;
  mem.set8(row9, 'a');
  mem.set8(row9 + 1, ' ');
  mem.set8(row9 + 2, 'Z');
  mem.set32(row9 + 4, 3);
  mem.set32(row9 + 8, 123456);
  mem.set32(row5 + 8, 7);
  for (std::uint32_t k = 0; k < 3; ++k) mem.set8(row5 + k, 'F');
  mem.set8(A::kRankingPage, 5);
  // A page starts at 240, so 237 is its fourth frame: the first run draws nothing and the second
  // draws the page.
  mem.set32(A::kRankingPageTimer, 237);
  const std::uint32_t task = rt.task_create(0x22040, 88);
  rt.run(0x22040, task);
  EXPECT_EQ(at(2, 12), 0u) << "nothing before the page's fifth frame";
  rt.run(0x22040, task);
  // Row 5 (the page's first line, y 12): place '6', one digit.
  EXPECT_EQ(at(2, 12), glyph('6'));
  // Scores are set from the right, the last digit at x 57 and each one before it 3 cells to the
  // left, without leading zeros.
  EXPECT_EQ(at(57, 12), glyph('7'));
  EXPECT_EQ(at(54, 12), 0u);
  EXPECT_EQ(at(34, 12), glyph('F'));
  // Row 9 (y 40): the label "1~0 H" at 0, (skip), 6, (space), 11.
  EXPECT_EQ(at(0, 40), glyph('1'));
  // The undrawn '~' still advances 3 cells like a glyph, and the space only 2: 0, 3, 6, 9, 11.
  EXPECT_EQ(at(3, 40), 0u);
  EXPECT_EQ(at(6, 40), glyph('0'));
  EXPECT_EQ(at(9, 40), 0u);
  EXPECT_EQ(at(11, 40), glyph('H'));
  // The grade icon, one row lower for grade 3.
  EXPECT_EQ(at(5, 41), (561u + 3) | 0x10000);
  // The name "a Z": 'a' skipped but advancing 3, the space 2.
  EXPECT_EQ(at(34, 40), 0u);
  EXPECT_EQ(at(39, 40), glyph('Z'));
  // 123456: the arcade's ten-thousands "digit" is '0' + 12, then 3, 4, 5, 6.
  EXPECT_EQ(at(45, 40), glyph('0' + 12));
  EXPECT_EQ(at(48, 40), glyph('3'));
  EXPECT_EQ(at(51, 40), glyph('4'));
  EXPECT_EQ(at(54, 40), glyph('5'));
  EXPECT_EQ(at(57, 40), glyph('6'));

  // The page's last frame clears it; the second page ends the task.
  mem.set32(A::kRankingPageTimer, 1);
  // The routine is run directly here, not by the task loop, so the current task is set by hand
  // before the routine ends it. Ending the running task leaves by throwing Unwind.
  mem.set32(A::kCurrentTask, task);
  EXPECT_THROW(rt.run(0x22040, task), vesk::game::Runtime::Unwind);
  // A page shows five rows, so the next would start at row 10, past the table.
  EXPECT_EQ(mem.u8(A::kRankingPage), 10);
  EXPECT_EQ(mem.u32(A::kRankingPageTimer), 240u);
  EXPECT_EQ(cellAt(kLayer2, 57, 40), 0);
}

TEST_F(RankingScreenTest, TheRunnerReachesTheScreensRoutines) {
  rt.run(0x222F0, 0);
  EXPECT_NE(mem.s32(A::kSpriteBanks + 16 * 51), -1) << "bank 51 loaded";
  rt.run(0x222B0, 0);
  EXPECT_EQ(mem.f32(A::kCameraEye + 4), -175.0f);
  rt.run(0x22760, 0);
  // One frame moves the camera by 0.4 from the -175 set just before, so the two runs must stay in
  // this order. The sum is rounded, hence the float comparison.
  EXPECT_FLOAT_EQ(mem.f32(A::kCameraEye + 4), -174.6f);
  EXPECT_EQ(rt.drawModels.size(), 1u);
  const auto before = rt.unportedTotal();
  // An unknown address must be counted as not ported and return, not stop the run.
  rt.run(0x123450, 0);
  EXPECT_EQ(rt.unportedTotal(), before + 1) << "an address no family knows";
}

}  // namespace
