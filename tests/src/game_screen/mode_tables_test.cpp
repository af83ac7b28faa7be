// The extra modes' real score tables under the session's mode finishes: a
// finished Boss Mode run as the runtime leaves it, stored in bosstimes.cfg,
// and survival's and PC Mode's rows through the tables into their files.
#include "src/game_screen/mode_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/runtime_board.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::BossMode;

struct ExtraModeTablesTest : ::testing::Test {
  vesk::test::TempDir dir;
  vesk::test::RuntimeBoard board;
  vesk::ExtraModeTables tables;
  vesk::ModeFinishes finishes{tables};

  ExtraModeTablesTest() {
    finishes.out = std::tmpfile();
    finishes.bossFile = dir.file("bosstimes.cfg");
    finishes.survivalFile = dir.file("survival_scores.txt");
    setenv("VESK_BOSS_NAME", "zed", 1);
  }
  ~ExtraModeTablesTest() override {
    std::fclose(finishes.out);
    unsetenv("VESK_BOSS_NAME");
  }
  // The line of the file's row (0-based), without its line feed.
  std::string line(const std::string& path, int row) {
    std::string text = vesk::test::readAll(path);
    std::size_t at = 0;
    for (int r = 0; r < row; ++r) at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\n', at) - at);
  }
};

TEST_F(ExtraModeTablesTest, ABossModeRunEndsAsTheRuntimeLeftIt) {
  BossMode& run = board.rt.bossMode;
  const struct {
    int id, result;
    double ms;
    int shownId;
    bool cleared;
    const char* clock;
  } cases[] = {{4, BossMode::kCleared, 39'990.7, 4, true, "00:39:99"},
               {6, BossMode::kGameOver, 12'000.0, 6, false, "00:12:00"},
               {2, BossMode::kCleared, 9'000'000.0, 2, true, "60:00:00"},
               {0, BossMode::kNone, 0.0, 2, false, "00:00:00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    run.begin(c.id);
    run.result = c.result;
    run.totalMs = c.ms;
    const vesk::BossEnd end = tables.bossEnd(board.rt);
    EXPECT_EQ(end.bossId, c.shownId);
    EXPECT_EQ(end.cleared, c.cleared);
    EXPECT_EQ(end.totalMs, c.ms);
    EXPECT_EQ(end.clock, c.clock);
  }
}

TEST_F(ExtraModeTablesTest, AClearedRunsTimeIsStoredInBossTimesAndAGameOverIsNot) {
  BossMode& run = board.rt.bossMode;
  run.begin(4);
  run.result = BossMode::kCleared;
  run.totalMs = 39'990.7;
  finishes.bossModeFinish(board.rt);
  EXPECT_EQ(finishes.bossShowRank(), 0);
  EXPECT_EQ(line(finishes.bossFile, 20), "4 ZED 39990") << "Hermit's first row, after Chariot's and Hangedman's";
  EXPECT_EQ(line(finishes.bossFile, 21), "4 VELM 40000");
  EXPECT_EQ(line(finishes.bossFile, 49), "6 GILVE 270000");

  run.begin(4);
  run.result = BossMode::kGameOver;
  run.totalMs = 1.0;
  finishes.bossModeFinish(board.rt);
  EXPECT_EQ(line(finishes.bossFile, 20), "4 ZED 39990");
  EXPECT_EQ(line(finishes.bossFile, 21), "4 VELM 40000") << "a game over keeps no time";
}

TEST_F(ExtraModeTablesTest, ASurvivalGameEndsWithItsFinishedRoundsItsSummaryAndItsWeaponFlag) {
  vesk::game::SurvivalMode& run = board.rt.survival;
  run.arena = 1;
  run.state = 4;
  run.round = 3;
  run.spawned = 31;
  run.finalScore = 560;
  run.weaponsHeld = true;
  run.waves = {{1, 10, 2, 4, 3, 500, 200, 1, 100, 900},
               {2, 8, 0, 3, 0, 560, 0, 0, 901, 1500},
               {3, 13, 1, 5, 1, 0, 0, 0, 1501, 0}};  // under way when the game ended
  const vesk::SurvivalEnd end = tables.survivalEnd(board.rt);
  ASSERT_EQ(end.rounds.size(), 2u) << "the finished rounds";
  const vesk::SurvivalRound& first = end.rounds[0];
  EXPECT_EQ(std::vector<int>({first.round, first.creatures, first.cut, first.peak, first.kind, first.earned,
                              first.banked, first.livesLost}),
            std::vector<int>({1, 10, 2, 4, 3, 500, 200, 1}));
  EXPECT_EQ(first.firstFrame, 100u);
  EXPECT_EQ(first.lastFrame, 900u);
  EXPECT_EQ(end.summary, run.summary(board.rt));
  EXPECT_TRUE(end.summary.starts_with("arena=platform round=3 ")) << end.summary;
  EXPECT_TRUE(end.smg);
  EXPECT_EQ(end.total, 560);

  // The finish prints them.
  finishes.survivalTest = 2;
  finishes.survivalFinish(board.rt);
  std::fflush(finishes.out);
  std::rewind(finishes.out);
  std::string printed;
  for (int c; (c = std::fgetc(finishes.out)) != EOF;) printed += static_cast<char>(c);
  EXPECT_TRUE(printed.starts_with(
      "SURVIVAL round 1 (dogs): creatures 10 (cut 2), peak at once 4, frames 100..900, earned 500 banked 200 "
      "lives lost 1\n"
      "SURVIVAL round 2: creatures 8 (cut 0), peak at once 3, frames 901..1500, earned 560 banked 0 lives lost 0\n"
      "SURVIVAL TEST: result=ok arena=platform round=3 "))
      << printed;
  EXPECT_NE(printed.find(" smg=1 bad_access=0 "), std::string::npos) << printed;

  // No weapon beyond the handgun was held.
  run.weaponsHeld = false;
  EXPECT_FALSE(tables.survivalEnd(board.rt).smg);
}

TEST_F(ExtraModeTablesTest, SurvivalAndPcModeRowsGoThroughTheirTables) {
  EXPECT_FALSE(tables.survivalIsHigh(7'500));
  EXPECT_EQ(tables.survivalInsert({"ANN MARIE", 25'000, 9, 2}), 3);
  ASSERT_TRUE(tables.survivalSave(finishes.survivalFile));
  EXPECT_EQ(line(finishes.survivalFile, 3), "25000 9 2 ANN MARIE");
  vesk::ExtraModeTables again;
  again.survivalLoad(finishes.survivalFile);
  EXPECT_EQ(again.survival.rows[3].name, "ANN MARIE");

  const std::string pm = dir.file("pcmode_scores.txt");
  const int place = tables.pmInsert({1'000'000, 3, 2, "BEST"});
  EXPECT_EQ(place, 0);
  ASSERT_TRUE(tables.pmSave(pm));
  again.pmLoad(pm);
  EXPECT_EQ(again.pm.rows[0].name, "BEST");
  EXPECT_EQ(again.pm.rows[0].character, 3);
  EXPECT_EQ(again.pm.rows[0].stage, 2);
  EXPECT_FALSE(tables.bossSave(dir.file("missing/bosstimes.cfg")));
}

TEST_F(ExtraModeTablesTest, APcModeGameThatCannotReadItsFileEndsOnTheDefaultTable) {
  finishes.pmFile = dir.file("pcmode_scores.txt");
  std::string best;
  for (int row = 0; row < 10; ++row) best += "90000000 2 3 HIGH\n";
  board.mem.set32(board.rt.seat_record(0) + 8, 50'000);
  const struct {
    const char* why;
    std::string after;  // the file's bytes; empty: the file is deleted
  } cases[] = {{"deleted", ""}, {"over the size limit", std::string(2 << 20, '1')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // A game ends on a file whose rows all beat its score: no name to ask.
    dir.write("pcmode_scores.txt", best);
    finishes.pcModeFinish(board.rt, 1);
    ASSERT_FALSE(finishes.pmNameEntered("NONE"));

    // The next game ends after the file went: the default rows hold, and
    // they are what is written back with the new row.
    if (c.after.empty())
      std::filesystem::remove(finishes.pmFile);
    else
      dir.write("pcmode_scores.txt", c.after);
    finishes.pcModeFinish(board.rt, 1);
    ASSERT_TRUE(finishes.pmNameEntered("ANN"));
    EXPECT_EQ(line(finishes.pmFile, 0), "62000 1 3 VOSK");
    EXPECT_TRUE(line(finishes.pmFile, 3).starts_with("50000 ")) << line(finishes.pmFile, 3);
    EXPECT_TRUE(line(finishes.pmFile, 3).ends_with(" ANN")) << line(finishes.pmFile, 3);
    EXPECT_EQ(line(finishes.pmFile, 9), "6000 3 0 EWRO");
  }
}

TEST_F(ExtraModeTablesTest, TheEndsOfScriptedGamesReplaceTheirFilesWhole) {
  vesk::test::ScopedEnvValue noBossName("VESK_BOSS_NAME", nullptr);
  finishes.pmFile = dir.file("pcmode_scores.txt");
  // Longer files of an older run, which the saves replace whole.
  for (const std::string& path : {finishes.bossFile, finishes.survivalFile, finishes.pmFile})
    dir.write(std::filesystem::path(path).filename().string(), std::string(5000, 'x'));

  // A survival game, a cleared Boss Mode run and a PC Mode game end, and
  // their players enter names.
  board.mem.set32(board.rt.seat_record(0) + 8, 40'000);
  finishes.survivalFinish(board.rt);
  ASSERT_TRUE(finishes.survivalPending());
  finishes.survivalNameEntered("ANN MARIE");
  BossMode& run = board.rt.bossMode;
  run.begin(4);
  run.result = BossMode::kCleared;
  run.totalMs = 39'990.7;
  finishes.bossModeFinish(board.rt);
  EXPECT_EQ(finishes.bossNameEntered("ZED"), 0);
  finishes.pcModeFinish(board.rt, 1);
  ASSERT_TRUE(finishes.pmNameEntered("BEST"));

  // Each file holds what its table saves, and nothing is left beside them.
  vesk::test::TempDir reference;
  const struct {
    const std::string& path;
    bool (vesk::ExtraModeTables::*save)(const std::string&);
    int row;
    const char* ends;  // the new row's line ends so
  } files[] = {{finishes.survivalFile, &vesk::ExtraModeTables::survivalSave, 0, " ANN MARIE"},
               {finishes.bossFile, &vesk::ExtraModeTables::bossSave, 20, "4 ZED 39990"},
               {finishes.pmFile, &vesk::ExtraModeTables::pmSave, 4, " BEST"}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.path);
    const std::string again = reference.file("again");
    ASSERT_TRUE((tables.*f.save)(again));
    EXPECT_EQ(vesk::test::readAll(f.path), vesk::test::readAll(again));
    EXPECT_TRUE(line(f.path, f.row).ends_with(f.ends)) << line(f.path, f.row);
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"bosstimes.cfg", "pcmode_scores.txt", "survival_scores.txt"}));

  // A save that cannot be written (a folder holds the temporary file's
  // name) is said and keeps the file, and the folder, as they were.
  const std::string before = vesk::test::readAll(finishes.survivalFile);
  std::filesystem::create_directories(finishes.survivalFile + ".new/kept");
  vesk::test::LogCapture log;
  finishes.survivalFinish(board.rt);
  finishes.survivalNameEntered("LATE");
  EXPECT_TRUE(log.has("survival: " + finishes.survivalFile + " not written"));
  EXPECT_EQ(vesk::test::readAll(finishes.survivalFile), before);
  EXPECT_TRUE(std::filesystem::is_directory(finishes.survivalFile + ".new/kept"));
}

}  // namespace
