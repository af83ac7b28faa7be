// The typing mode across games: text positions in qwel_text.txt, the
// statistics sync into qwel_stats.txt, the practice words and keys, a
// practice start, and a scripted run that leaves the player's files alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "lang/language.h"
#include "src/typing/typing_session.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// Checks what the typing mode keeps between games: a sync adds the current game's gains to the
// all-games and session records and queues a save, while text positions go to a file of their own.
// Tests set the globals directly, make the session calls and read the files back from a temporary
// folder, waiting first where a queued statistics save must be finished. The constructor resets
// the records, which the whole process shares; the destructor waits for saves, then clears the
// typing state and the data folders.
struct TypingSession : ::testing::Test {
  test::TempDir dir;
  TypingSession() {
    gQwelFolder = dir.path().string() + "/";
    gTyping = std::make_unique<game::Typing>();
    gTypist.reset();
    gQwelLife = {};
    gQwelSession = {};
    gQwelLifeRead = false;
    gQwelTaken = {};
  }
  ~TypingSession() override {
    qwelStatsWait();  // before the folder goes
    gTyping.reset();
    gTypist.reset();
    gQwelDrill = false;
    lang::setDataDirs({});
  }
  std::string file(const char* name) const { return test::readAll(dir.file(name)); }
};

// Splitting at the last equals sign keeps "a=b" whole as a name. The lines with no name or no
// equals sign leave no entry, and x ends at 13, the blank before the number being allowed.
TEST_F(TypingSession, TextPositionsAreReadByTheLastEqualsAndSavedWhenTheyMove) {
  dir.write("qwel_text.txt", "a=b=5\n=7\nx=12abc\n\nx= 13\nnone\n");
  const auto read = qwelTextRead();
  EXPECT_EQ(read, (std::map<std::string, std::uint64_t>{{"a=b", 5}, {"x", 13}}));

  gTyping->textKey = "tale:3";
  gTyping->textPos = 2;
  // Saving puts the current text's position in among those already in the file, so a=b and x
  // survive, and the lines come out in name order.
  qwelTextSave();
  EXPECT_EQ(file("qwel_text.txt"), "a=b=5\ntale:3=2\nx=13\n");
  // Unchanged while the file is there: not written again.
  dir.write("qwel_text.txt", "tale:3=2\n# kept\n");
  qwelTextSave();
  EXPECT_EQ(file("qwel_text.txt"), "tale:3=2\n# kept\n");
  gTyping->textPos = 0;
  qwelTextSave();
  // Moving from 2 to 0 rewrites the file from the positions alone, so the "# kept" line is gone.
  EXPECT_EQ(file("qwel_text.txt"), "tale:3=0\n");

  // A text not listed yet stands at 0: at 0 the file that is there stays.
  gTyping->textKey = "saga:9";
  qwelTextSave();
  EXPECT_EQ(file("qwel_text.txt"), "tale:3=0\n");
  std::filesystem::remove(dir.file("qwel_text.txt"));
  qwelTextSave();
  EXPECT_EQ(file("qwel_text.txt"), "saga:9=0\n") << "without the file it is written";
}

// gQwelTaken remembers how much of the current game was already added, so a sync adds only the
// difference: 10 - 0, then 10 - 10, then 15 - 10 = 5.
TEST_F(TypingSession, TheSyncAddsEachGainOnceToBothRecords) {
  gTyping->stats.letters = 10;
  gTyping->stats.words = 2;
  gTyping->stats.typingMs = 4000;
  qwelStatsSync();
  EXPECT_EQ(gQwelLife.letters, 10u);
  EXPECT_EQ(gQwelSession.letters, 10u);
  EXPECT_EQ(gQwelTaken.letters, 10u);
  // The save runs in the background; without this wait the file might not be there yet.
  qwelStatsWait();
  EXPECT_NE(file("qwel_stats.txt").find("letters=10"), std::string::npos);
  qwelStatsSync();
  EXPECT_EQ(gQwelLife.letters, 10u) << "nothing new";
  gTyping->stats.letters = 15;
  qwelStatsSync();
  EXPECT_EQ(gQwelLife.letters, 15u);
  EXPECT_EQ(gQwelSession.letters, 15u);

  // The all-games record is read from the file once a run.
  dir.write("qwel_stats.txt", "# typing\nletters=900\n");
  // The first sync already counted as that one read. Reading again would put the file's 900 in
  // place of the 15 gathered since.
  qwelStatsRead();
  EXPECT_EQ(gQwelLife.letters, 15u);
}

// The statistics page's reset, clicked twice while a sync's save waits.
void resetStatistics() {
  // The reset is taken to be the last row, so a row added below it would be clicked instead.
  game::Rows rows = game::qwelStatsRows(gQwelSession, gQwelLife, qwelStatsRead, qwelStatsSave);
  rows.back().activate();
  rows.back().activate();
}

std::uint32_t savedLetters(const std::string& path) {
  game::TypingRecord saved;
  // A value no test saves, so that a load which leaves the field untouched cannot pass for a saved
  // 0.
  saved.letters = 1234;
  EXPECT_TRUE(saved.load(path));
  return saved.letters;
}

// Two saves follow each other closely, the sync's with letters and the reset's with 0. Were the
// older one written last, the letters would be back in the file; the rounds repeat the race.
TEST_F(TypingSession, AResetAfterAQueuedSyncIsWhatTheFileKeeps) {
  dir.write("qwel_stats.txt", "# typing\nletters=900\n");
  for (int round = 0; round < 20; ++round) {
    gTyping->stats.letters += 10;
    qwelStatsSync();
    resetStatistics();
    EXPECT_EQ(gQwelLife.letters, 0u);
    qwelStatsWait();
    EXPECT_EQ(savedLetters(dir.file("qwel_stats.txt")), 0u) << round;
  }
}

// The child shares the parent's folder (fork), and its exit runs the save
// worker's end as the program's does.
using TypingSessionDeathTest = TypingSession;

// GoogleTest runs suites whose names end in DeathTest before the others, which keeps the fork
// ahead of threads that other tests start.
TEST_F(TypingSessionDeathTest, AResetStillWaitingIsWrittenAsTheProgramEnds) {
  dir.write("qwel_stats.txt", "# typing\nletters=900\n");
  // std::exit in the child skips the fixture's destructor, so neither its wait nor the folder's
  // removal happens there. Only the program's own ending can finish the queued save.
  EXPECT_EXIT(
      {
        gTyping->stats.letters = 25;
        qwelStatsSync();
        resetStatistics();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(savedLetters(dir.file("qwel_stats.txt")), 0u);
}

TEST_F(TypingSession, AScriptedRunLeavesThePlayersFilesAlone) {
  gTypist = std::make_unique<game::Typist>(1, 70, 0.95f);
  gTyping->textKey = "tale:3";
  gTyping->stats.letters = 5;
  qwelStatsSync();
  qwelTextSave();
  qwelStatsWait();
  EXPECT_FALSE(std::filesystem::exists(dir.file("qwel_stats.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("qwel_text.txt")));
  // With the variable set, the sync writes although a typist is present. It is the only save
  // called from here on, so the text position file must come from it too.
  test::ScopedEnvValue keep("VESK_QWEL_STATS", "");
  qwelStatsSync();
  qwelStatsWait();
  EXPECT_TRUE(std::filesystem::exists(dir.file("qwel_stats.txt")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("qwel_text.txt")));
}

TEST_F(TypingSession, MissedWordsAndKeysMostMissedFirst) {
  // Marks the record as read, so that the file is not read over the counts filled in below.
  gQwelLifeRead = true;
  gQwelLife.keyMisses[std::uint8_t('a')] = 3;
  gQwelLife.keyMisses[std::uint8_t('s')] = 7;
  gQwelLife.keyMisses[std::uint8_t('e')] = 3;
  // The highest count of all, yet "!" is missing from the expected keys. The others go by count, s
  // with 7 first, and the tie of a and e at 3 goes by alphabet, as it does for apple and pear.
  gQwelLife.keyMisses[std::uint8_t('!')] = 9;
  gQwelLife.wordMisses = {{"pear", 2}, {"fig", 5}, {"apple", 2}};
  std::vector<std::string> words{"old"};
  std::string keys = "old";
  qwelMisses(words, keys);
  EXPECT_EQ(words, (std::vector<std::string>{"fig", "apple", "pear"}));
  EXPECT_EQ(keys, "sae");
}

struct TypingPractice : TypingSession {
  TypingPractice() {
    dir.write("root/data/typing/default/words.txt", "amber\nbasil\ncedar\n");
    lang::setDataDirs({dir.file("root")});
  }
};

// Difficulty is held to 0 through 4: 7 starts at 4 and -1 at 0.
TEST_F(TypingPractice, APracticeStartsTheDrillAtTheClampedDifficulty) {
  struct Case {
    int difficulty, started;
  } cases[] = {{7, 4}, {-1, 0}, {2, 2}};
  for (const auto& c : cases) {
    game::LaunchConfig settings;
    settings.difficulty = c.difficulty;
    ASSERT_TRUE(qwelPracticeBegin(settings, "", false, 5));
    EXPECT_EQ(gTyping->difficulty, c.started);
  }
  EXPECT_TRUE(gQwelDrill);
  EXPECT_TRUE(gTyping->drillOn);
  EXPECT_FALSE(gTyping->drillFromMisses);
  EXPECT_FALSE(gQwelTts);
}

TEST_F(TypingPractice, PracticeWordsComeFromTheMissesOrTheTestHook) {
  game::LaunchConfig settings;
  {
    test::LogCapture log;
    ASSERT_TRUE(qwelPracticeBegin(settings, "", true, 5));
    EXPECT_TRUE(log.has("Keyfright 0 Practice: the word packs, 30 words (no misses yet: the word packs)"));
  }
  {
    // The empty item between the two commas is skipped, and what follows the semicolon is not
    // taken as a word.
    test::ScopedEnvValue words("VESK_QWEL_PRACTICE", "apple,,pear;xyz");
    test::LogCapture log;
    ASSERT_TRUE(qwelPracticeBegin(settings, "", true, 5));
    EXPECT_EQ(gTyping->practiceList, (std::vector<std::string>{"apple", "pear"}));
    EXPECT_TRUE(gTyping->drillFromMisses);
    EXPECT_TRUE(log.has("Keyfright 0 Practice: your misses, 30 words"));
    ASSERT_TRUE(qwelPracticeBegin(settings, "", false, 5));
    EXPECT_TRUE(gTyping->practiceList.empty()) << "only a drill of the misses takes them";
  }
  // No word lists anywhere: the start fails with the loader's message.
  lang::setDataDirs({dir.file("nowhere")});
  test::LogCapture log;
  EXPECT_FALSE(qwelPracticeBegin(settings, "", false, 5));
  EXPECT_EQ(log.count("Keyfright 0 Practice: no prompts"), 1);
}

}  // namespace
}  // namespace vesk
