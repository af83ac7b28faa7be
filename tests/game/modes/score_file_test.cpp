// The player's score and statistics files as their tables save them: the
// bytes of each format, and a save that is whole or leaves the old file,
// whether it is killed part-way or the disk is full.
#include "game/modes/score_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/modes/boss_times.h"
#include "game/modes/pc_mode_scores.h"
#include "game/modes/survival_scores.h"
#include "game/typing/typing_record.h"
#include "tests/support/child_process.h"
#include "tests/support/kill_rounds.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

namespace fs = std::filesystem;

// Tables of each file with rows of every kind (names with inner and leading
// spaces, empty names, UTF-8); `round` changes a row's numbers, so that each
// round of a loop of saves writes other bytes. Round 0 is the golden's.
BossTimes bossTimes(unsigned round) {
  BossTimes t;
  t.tables[2][0] = {"ZED", 39'990 + int(round)};
  t.tables[0][3] = {"  ANN", 30'000};
  t.tables[4][9] = {"", 3'600'000};
  t.tables[3][5] = {"\xC5\xBB" "aneta", 80'000};
  return t;
}

PcModeScores pcModeScores(unsigned round) {
  PcModeScores t;
  t.rows[0] = {1'000'000 + int(round), 3, 2, "BEST ONE"};
  t.rows[7] = {8'000, 19, 0, "\xC5\xBB" "aneta"};
  t.rows[9] = {4'000, 0, 0, ""};
  return t;
}

SurvivalScores survivalScores(unsigned round) {
  SurvivalScores t;
  t.rows[0] = {"\xC5\xBB" "aneta  K", 50'000 + int(round), 20, 1};
  t.rows[4] = {"ANN MARIE", 20'000, 8, 2};
  t.rows[9] = {"", 7'500, 3, 0};
  return t;
}

TypingRecord typingRecord(unsigned round) {
  TypingRecord r;
  r.games = 3 + round;
  r.letters = 1200;
  r.misses = 40;
  r.words = 210;
  r.typingMs = 12345.9;
  r.keyMisses[' '] = 7;
  r.keyMisses['#'] = 2;
  r.keyMisses['k'] = 5;
  r.keyMisses['E'] = 1;
  r.wordMisses = {{"ghost", 2}, {"abyss", 2}, {"crypt", 9}, {"tab\there", 50}, {"a=b", 1}};
  return r;
}

struct File {
  const char* name;  // the file, and its golden in tests/data/scores
  std::function<bool(const std::string& path, unsigned round)> save;
};
const File kFiles[] = {
    {"bosstimes.cfg", [](const std::string& path, unsigned n) { return bossTimes(n).save(path); }},
    {"pcmode_scores.txt", [](const std::string& path, unsigned n) { return pcModeScores(n).save(path); }},
    {"survival_scores.txt", [](const std::string& path, unsigned n) { return survivalScores(n).save(path); }},
    {"qwel_stats.txt", [](const std::string& path, unsigned n) { return typingRecord(n).save(path); }},
};

// The names in the folder, sorted.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ScoreFiles, EachFileHoldsTheBytesOfItsFormat) {
  for (const File& f : kFiles) {
    SCOPED_TRACE(f.name);
    test::TempDir dir;
    const std::string path = dir.write(f.name, std::string(5000, 'x'));  // replaced whole
    ASSERT_TRUE(f.save(path, 0));
    EXPECT_EQ(test::readAll(path), test::readAll(test::dataPath(std::string("scores/") + f.name)));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{f.name}) << "no temporary file is left";
  }
}

TEST(ScoreFiles, KilledAtRandomPointsOfSavingEachFileIsTheOldOrTheNew) {
  for (const File& f : kFiles) {
    SCOPED_TRACE(f.name);
    // The bytes of the three tables that the loop's saves take turns with.
    test::TempDir reference;
    std::string texts[3];
    for (unsigned n = 0; n < 3; ++n) {
      ASSERT_TRUE(f.save(reference.file("t"), n));
      texts[n] = test::readAll(reference.file("t"));
    }
    test::TempDir dir;
    const std::string path = dir.file(f.name);
    ASSERT_TRUE(f.save(path, 0));
    int damaged = 0;
    ASSERT_TRUE(test::killSavesAtRandom(
        20, 108, [&](unsigned n) { f.save(path, n % 3); },
        [&] {
          const std::string now = test::readAll(path);
          damaged += std::find(std::begin(texts), std::end(texts), now) == std::end(texts);
        }));
    EXPECT_EQ(damaged, 0);
    ASSERT_TRUE(f.save(path, 1));
    EXPECT_EQ(test::readAll(path), texts[1]);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{f.name}) << "a finished save leaves no .new";
  }
}

// A FIFO, a folder or a file past the size cap in a table's place is no
// table: the load fails at once, never waiting for a writer.
TEST(ScoreFiles, AFifoAFolderOrAHugeFileInATablesPlaceIsRefusedWithoutWaiting) {
  const std::function<bool(const std::string&)> loads[] = {
      [](const std::string& path) { return BossTimes().load(path); },
      [](const std::string& path) { return PcModeScores().load(path); },
      [](const std::string& path) { return SurvivalScores().load(path); },
      [](const std::string& path) { return TypingRecord().load(path); },
  };
  for (std::size_t i = 0; i < std::size(loads); ++i) {
    SCOPED_TRACE(kFiles[i].name);
    test::TempDir dir;
    const std::string fifo = dir.file("fifo"), folder = dir.file("folder");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(folder);
    const std::string huge = dir.file("huge");
    ASSERT_TRUE(kFiles[i].save(huge, 0));
    EXPECT_TRUE(loads[i](huge)) << "the table as saved";
    fs::resize_file(huge, kMostScoreFileBytes + 1);
    for (const std::string& path : {fifo, folder, huge}) EXPECT_FALSE(loads[i](path)) << path;
  }
}

TEST(ScoreFiles, ASaveThatCannotBeWrittenIsNoSuccessAndKeepsTheOldFile) {
  for (const File& f : kFiles) {
    SCOPED_TRACE(f.name);
    test::TempDir dir;
    EXPECT_FALSE(f.save(dir.file(std::string("missing/") + f.name), 1)) << "no folder";
    const std::string folder = dir.file("folder");
    fs::create_directories(folder + "/kept");
    EXPECT_FALSE(f.save(folder, 1)) << "a folder in the file's place";
    EXPECT_TRUE(fs::is_directory(folder + "/kept"));
    // A full disk: a file size limit of no byte stands for it.
    const std::string path = dir.write(f.name, "old");
    const int status = test::runInChild([&] {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{0, 0};
      setrlimit(RLIMIT_FSIZE, &limit);
      return f.save(path, 1) ? 1 : 0;
    });
    EXPECT_EQ(status, test::exitedWith(0)) << "a write that fails is no success";
    EXPECT_EQ(test::readAll(path), "old");
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".new")));
    std::vector<std::string> left{f.name, "folder"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(namesIn(dir.path()), left);
  }
}

}  // namespace
}  // namespace vesk::game
