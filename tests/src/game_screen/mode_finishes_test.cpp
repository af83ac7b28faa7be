// The extra modes' ends over a double of their score tables: the result
// lines byte for byte, names from the environment or the name entry, the
// cheats rule, the hour's cap, the PC Mode queue in seat order and failed
// saves.
#include "src/game_screen/mode_finishes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "port/layout.h"
#include "src/loop/game_hooks.h"
#include "src/loop/game_screen.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"
#include "util/file_io.h"

namespace {

using vesk::PcModeRow;
using vesk::SurvivalRow;

// Tables kept in memory, best first; a save writes the rows' count to the
// file, so a path in a missing folder fails as a real save does.
struct Tables : vesk::ModeTables {
  std::vector<SurvivalRow> survival;
  // Keyed by boss id. Each list runs from the shortest time up, while the two score tables run
  // from the highest score down.
  std::map<int, std::vector<std::pair<std::string, int>>> boss;
  std::vector<PcModeRow> pm;
  // survivalEnd and bossEnd hand these out whatever the runtime holds, so a test fills them in
  // before it calls the finish.
  vesk::SurvivalEnd survivalState;
  vesk::BossEnd bossState;
  // Stays at -1 until a finish calls setSurvivalTotal.
  int total = -1;
  int loads = 0;

  // The error text of replaceFile is dropped; the caller sees only false when the write fails.
  static bool write(const std::string& path, std::size_t rows) {
    std::string error;
    return vesk::replaceFile(path, std::to_string(rows), error);
  }
  // Leaves the rows alone, so those stored by an earlier finish in the same test are still there
  // after a load.
  void survivalLoad(const std::string&) override { ++loads; }
  bool survivalSave(const std::string& path) override { return write(path, survival.size()); }
  // The limit is exclusive and does not depend on the rows: 450 gets in, while 100 or an unset
  // score of 0 does not.
  bool survivalIsHigh(int score) override { return score > 100; }
  // Returns the 0-based place. The strict comparison puts an equal score behind the one already
  // stored: 450 into a table holding 450 gives index 1, which the finish prints as rank 2.
  int survivalInsert(const SurvivalRow& row) override {
    auto at = std::find_if(survival.begin(), survival.end(), [&](const SurvivalRow& r) { return r.score < row.score; });
    // Taken before the insert, which may move the vector's storage and leave the iterator invalid.
    const auto index = at - survival.begin();
    survival.insert(at, row);
    return static_cast<int>(index);
  }
  void bossLoad(const std::string&) override { ++loads; }
  // Here the count is of boss ids that have a list, not of the times in them.
  bool bossSave(const std::string& path) override { return write(path, boss.size()); }
  // Any time above 0 is high. A game over is passed on as 0 ms and so stores nothing.
  bool bossIsHigh(int, int ms) override { return ms > 0; }
  // The lookup creates the boss's list on first use, so each boss has its own place 0. Equal times
  // go behind the older one.
  int bossInsert(int bossId, const std::string& name, int ms) override {
    auto& rows = boss[bossId];
    auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.second > ms; });
    const auto index = at - rows.begin();
    rows.insert(at, {name, ms});
    return static_cast<int>(index);
  }
  void pmLoad(const std::string&) override { ++loads; }
  bool pmSave(const std::string& path) override { return write(path, pm.size()); }
  bool pmIsHigh(int score, const std::vector<int>&) override { return score >= 1000; }
  int pmInsert(const PcModeRow& row) override {
    auto at = std::find_if(pm.begin(), pm.end(), [&](const PcModeRow& r) { return r.score < row.score; });
    const auto index = at - pm.begin();
    pm.insert(at, row);
    return static_cast<int>(index);
  }
  vesk::SurvivalEnd survivalEnd(const vesk::game::Runtime&) override { return survivalState; }
  void setSurvivalTotal(int t) override { total = t; }
  vesk::BossEnd bossEnd(const vesk::game::Runtime&) override { return bossState; }
  // Plain digits instead of a clock, so a test can tell this text from BossEnd's own: 83000 ms
  // gives "83000", not "01:23:00".
  std::string timeText(int ms) override { return std::to_string(ms); }
};

// Drives ModeFinishes directly, without a game screen. Its output goes to a memory stream that
// printed() reads, and its score files lie in a temporary folder. The tables come before the
// finishes, which are constructed with them.
struct ModeFinishesTest : ::testing::Test {
  vesk::test::RuntimeBoard board;
  vesk::test::TempDir dir;
  Tables tables;
  vesk::ModeFinishes finishes{tables};
  char* buffer = nullptr;
  std::size_t size = 0;

  // The name variables are cleared first because a value inherited from the shell would store a
  // row at once where a test expects the name entry.
  ModeFinishesTest() {
    finishes.out = open_memstream(&buffer, &size);
    finishes.survivalFile = dir.file("survival_scores.txt");
    finishes.bossFile = dir.file("bosstimes.cfg");
    finishes.pmFile = dir.file("pcmode_scores.txt");
    for (const char* name : {"VESK_SURVIVAL_NAME", "VESK_BOSS_NAME", "VESK_PM_NAME"}) unsetenv(name);
  }
  ~ModeFinishesTest() override {
    // The stream has to be closed before the buffer is freed, since closing flushes into it. The
    // buffer was allocated by open_memstream and belongs to the caller.
    std::fclose(finishes.out);
    std::free(buffer);
    for (const char* name : {"VESK_SURVIVAL_NAME", "VESK_BOSS_NAME", "VESK_PM_NAME"}) unsetenv(name);
  }
  // What was printed since the last call.
  std::string printed() {
    // buffer and size are only brought up to date by a flush or a close, so they are read after
    // this one.
    std::fflush(finishes.out);
    std::string text(buffer, size);
    // Moves the stream back to its start, and the flush after it sets size to that position. The
    // next output then overwrites the old text, and a shorter one does not show the old tail.
    std::rewind(finishes.out);
    std::fflush(finishes.out);
    return text;
  }
  // Writes the two fields of a seat's record that the PC Mode tests vary: the score at offset 8
  // and the lives at offset 12.
  void seat(int s, int score, int lives) {
    const std::uint32_t record = board.rt.seat_record(s);
    board.mem.set32(record + 8, static_cast<std::uint32_t>(score));
    board.mem.set32(record + 12, static_cast<std::uint32_t>(lives));
  }
};

TEST(ModeNames, BossNamesAreUpperCaseLettersDigitsAndSpacesOfTenAndTableNamesLoseControlBytes) {
  const struct {
    const char* given;
    const char* stored;
  } kBoss[] = {{"al-ex the g!", "ALEX THE G"}, {"abcdefghijklmnopqrst", "ABCDEFGHIJ"}, {"r2 d2", "R2 D2"}, {"-!", ""}};
  // Characters are dropped before the cut to ten: "al-ex the g!" loses the dash and the
  // exclamation mark and then fits exactly. "-!" ends up empty, which the finish treats as no
  // name.
  for (const auto& c : kBoss) EXPECT_EQ(vesk::bossNameOf(c.given), c.stored) << c.given;
  // Control bytes, 0x7f among them, each become one space and are not removed, so the length stays
  // the same.
  EXPECT_EQ(vesk::tableName("A\nB\tC\x7f"), "A B C ");
  EXPECT_EQ(vesk::tableName("ABCDEFGHIJKLMNOPQRST", 15), "ABCDEFGHIJKLMNO");
  // The limit counts bytes. After 14 letters the two-byte character would take bytes 15 and 16, so
  // it is left out whole and the name ends at 14 bytes.
  EXPECT_EQ(vesk::tableName("ABCDEFGHIJKLMN\xC3\xA9Z", 15), "ABCDEFGHIJKLMN") << "no letter cut in two";
  EXPECT_EQ(vesk::bossName(2), std::string("Chariot"));
  EXPECT_EQ(vesk::bossName(6), std::string("All Bosses"));
  // The result is a bit mask with bit n for seat n: 15 is all four seats, and seats 1 and 3 give 2
  // | 8 = 10.
  EXPECT_EQ(vesk::pmOwnSeats(false, 1, -1), 15);
  EXPECT_EQ(vesk::pmOwnSeats(true, 0, -1), 1);
  EXPECT_EQ(vesk::pmOwnSeats(true, 1, 3), 2 | 8);
}

TEST_F(ModeFinishesTest, SurvivalLinesTheTotalCountedAgainAndTheNameEntryOrTheVariablesName) {
  tables.survivalState.state = 3;
  tables.survivalState.round = 4;
  tables.survivalState.spawned = 12;
  tables.survivalState.arena = 2;
  tables.survivalState.seatScores = {300, 150, 999, 999};  // two seats play
  tables.survivalState.summary = "arena=2 round=4";
  tables.survivalState.rounds = {{1, 10, 2, 4, 1, 500, 200, 1, 100, 900}, {2, 8, 0, 3, 0, 60, 0, 0, 901, 1500}};
  finishes.survivalFinish(board.rt);
  // 300 + 150 from the two playing seats; the two scores of 999 must not be counted.
  EXPECT_EQ(tables.total, 450);
  EXPECT_EQ(printed(),
            "SURVIVAL round 1 (runners): creatures 10 (cut 2), peak at once 4, frames 100..900, earned 500 banked 200 "
            "lives lost 1\n"
            "SURVIVAL round 2: creatures 8 (cut 0), peak at once 3, frames 901..1500, earned 60 banked 0 lives lost 0\n"
            "SURVIVAL: result=gameover arena=2 round=4 smg=0 bad_access=0 sfx:\n"
            "SURVIVAL: rank=0 (name entry)\n");
  // A high score without a name in the variable is held back: rank=0 is printed for now, and the
  // row is stored once survivalNameEntered is called.
  ASSERT_TRUE(finishes.survivalPending());
  finishes.survivalNameEntered("");
  EXPECT_EQ(printed(), "SURVIVAL: name=PLAYER rank=1\n");
  EXPECT_FALSE(finishes.survivalPending());

  // A name from the variable, its control bytes made spaces.
  setenv("VESK_SURVIVAL_NAME", "ANN\nX", 1);
  finishes.survivalFinish(board.rt);
  EXPECT_TRUE(printed().ends_with("SURVIVAL: rank=2\n")) << "after the equal score stored before";
  EXPECT_EQ(tables.survival.back().name, "ANN X");
  // The double writes its row count, so "2" shows that the file was saved again after the second
  // row went in.
  EXPECT_EQ(vesk::test::readAll(finishes.survivalFile), "2");
}

// With survivalTest at 5, a game that ends in state 3 passes at round 5 with something spawned and
// no memory fault; round 4, nothing spawned or a fault each fail it. State 4 passes even at round
// 0 with a fault, though bad_access is still printed as 1.
TEST_F(ModeFinishesTest, SurvivalTestResultsAndCheatsAndAFailedSave) {
  const struct {
    int state, round, spawned;
    bool fault;
    const char* word;
  } kCases[] = {{3, 5, 1, false, "ok"}, {3, 4, 1, false, "FAIL"}, {3, 5, 0, false, "FAIL"},
                {3, 5, 1, true, "FAIL"}, {4, 0, 0, true, "ok"}};
  finishes.survivalTest = 5;
  for (const auto& c : kCases) {
    tables.survivalState.state = c.state;
    tables.survivalState.round = c.round;
    tables.survivalState.spawned = c.spawned;
    board.mem.fault = c.fault;
    finishes.survivalFinish(board.rt);
    const std::string lines = printed();
    EXPECT_NE(lines.find(std::string("SURVIVAL TEST: result=") + c.word + " "), std::string::npos) << lines;
    EXPECT_NE(lines.find(c.fault ? "bad_access=1" : "bad_access=0"), std::string::npos);
    EXPECT_TRUE(lines.ends_with("SURVIVAL: rank=0\n")) << "a test stores nothing";
  }
  board.mem.fault = false;
  finishes.survivalTest = 0;

  tables.survivalState = {};
  // 5000 is well over the double's limit of 100, so the cheat flag alone keeps the row out.
  tables.survivalState.seatScores = {5000, 0, 0, 0};
  board.rt.cheatUsed = true;
  setenv("VESK_SURVIVAL_NAME", "ANN", 1);
  finishes.survivalFinish(board.rt);
  EXPECT_TRUE(printed().ends_with("SURVIVAL: rank=0\n")) << "no row of a game with cheats";
  EXPECT_TRUE(tables.survival.empty());

  board.rt.cheatUsed = false;
  // The folder does not exist, so the save fails. The row is already in the table in memory by
  // then, which is why the rank is still 1.
  finishes.survivalFile = dir.file("missing/survival_scores.txt");
  vesk::test::LogCapture log;
  finishes.survivalFinish(board.rt);
  EXPECT_TRUE(log.has("survival: " + finishes.survivalFile + " not written"));
  EXPECT_TRUE(printed().ends_with("SURVIVAL: rank=1\n")) << "the rank still counts the row";
}

// 4,000,000 ms is over an hour, so ms is stored and printed as 3,600,000 while the clock text is
// printed as the table gave it. The printed rank counts from 1, but bossShowRank counts from 0.
TEST_F(ModeFinishesTest, BossModeTimesCappedAtAnHourNamedFromTheVariableAndStoredWithCheats) {
  tables.bossState = {3, true, 4'000'000.0, "66:40:00"};
  board.rt.frameNumber = 777;
  board.rt.cheatUsed = true;
  setenv("VESK_BOSS_NAME", "al-ex!", 1);
  finishes.bossModeFinish(board.rt);
  EXPECT_EQ(printed(), "BOSS MODE: result=cleared mode=Hangedman time=66:40:00 ms=3600000 rank=1 frame=777\n");
  ASSERT_EQ(tables.boss[3].size(), 1u) << "Boss Mode times are stored with cheats too";
  EXPECT_EQ(tables.boss[3][0], (std::pair<std::string, int>{"ALEX", 3'600'000}));
  EXPECT_EQ(finishes.bossShowRank(), 0);

  // Nothing left of the name: the name entry.
  setenv("VESK_BOSS_NAME", "-!", 1);
  tables.bossState = {6, true, 65'432.1, "01:05:43"};
  finishes.bossModeFinish(board.rt);
  // The filtered name is empty, so the time waits for the name entry with rank=0. 65432.1 ms is
  // kept as the whole number 65432.
  EXPECT_EQ(printed(), "BOSS MODE: result=cleared mode=All Bosses time=01:05:43 ms=65432 rank=0 frame=777\n");
  EXPECT_EQ(finishes.bossEntryMs(), 65432);
  // Boss 6 has a list of its own, so the new time is first there although boss 3 already has a
  // row.
  EXPECT_EQ(finishes.bossNameEntered("ZED"), 0);
  EXPECT_EQ(printed(), "BOSS MODE: name=ZED rank=1\n");
  // -1 says that no time is waiting for a name.
  EXPECT_EQ(finishes.bossEntryMs(), -1);

  tables.bossState = {2, false, 1000.0, "00:01:00"};
  finishes.bossModeFinish(board.rt);
  // A run that was not cleared reports ms=0 whatever its totalMs, here 1000, and so gets no rank.
  EXPECT_EQ(printed(), "BOSS MODE: result=gameover mode=Chariot time=00:01:00 ms=0 rank=0 frame=777\n");
}

TEST_F(ModeFinishesTest, PcModeSeatsQueuedInSeatOrderAndAskedOneAfterTheOther) {
  board.mem.set8(vesk::port::A::kChapter, 2);
  board.rt.seatCharacters = {7, 25, 0, 0};  // 25 is past the last character
  seat(0, 1500, 2);
  seat(1, 2500, 0);  // out of lives: the stage kept from before
  finishes.pcModeFinish(board.rt, 15);
  // The chapter is 2 and the printed stage is one more, 3. Seat 1 has no lives, so it does not
  // take the current chapter and prints stage 1. Its character 25 is brought down to 19.
  EXPECT_EQ(printed(),
            "PC MODE: P1 score=1500 char=7 stage=3 high=1\n"
            "PC MODE: P2 score=2500 char=19 stage=1 high=1\n");
  EXPECT_EQ(finishes.pmQueueSeats(), (std::vector<int>{0, 1}));

  std::vector<std::pair<std::string, bool>> asked;
  std::function<void(const std::string&)> answer;
  // Only keeps the callback, as a real page would until the player is done. This lets the test see
  // that one seat at a time is asked.
  const auto nameEntry = [&](const std::string& text, bool side, std::function<void(const std::string&)> done) {
    asked.emplace_back(text, side);
    answer = std::move(done);
  };
  int shown = 0;
  finishes.pcModeNameEntry(nameEntry, [&] { ++shown; });
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (std::pair<std::string, bool>{"1500", false}));
  answer("ABCDEFGHIJKLMNOPQRST");
  // The typed name is cut to 15 bytes before it is stored and printed.
  EXPECT_EQ(printed(), "PC MODE RANK: P1 name=ABCDEFGHIJKLMNO score=1500 char=7 stage=3 place=1\n");
  ASSERT_EQ(asked.size(), 2u);
  // The flag is false for the first seat and true for the second.
  EXPECT_EQ(asked[1], (std::pair<std::string, bool>{"2500", true}));
  answer("BO");
  // Both seats print place=1 because a place is worked out at the moment of storing: 1500 went
  // into an empty table, then 2500 went in above it.
  EXPECT_EQ(printed(), "PC MODE RANK: P2 name=BO score=2500 char=19 stage=1 place=1\n");
  EXPECT_EQ(shown, 1) << "the table once no seat waits";
  // With the queue empty there is no seat to give the name to, and the call reports that.
  EXPECT_FALSE(finishes.pmNameEntered("X"));
}

TEST_F(ModeFinishesTest, PcModeAnEmptyVariableStoresAnonymousAndCheatsStoreNothing) {
  board.rt.seatCharacters = {0, 0, 0, 0};
  seat(0, 1500, 1);
  seat(1, 1200, 1);
  // Set but empty differs from unset: it counts as an answer and stores the default name, whereas
  // an unset variable leads to the name entry.
  setenv("VESK_PM_NAME", "", 1);
  finishes.pcModeFinish(board.rt, 15);
  const std::string lines = printed();
  EXPECT_NE(lines.find("PC MODE RANK: P1 name=ANONYMOUS score=1500"), std::string::npos) << lines;
  EXPECT_NE(lines.find("PC MODE RANK: P2 name=ANONYMOUS score=1200"), std::string::npos) << lines;
  EXPECT_TRUE(finishes.pmQueue().empty()) << "no name entry";
  EXPECT_EQ(tables.pm.size(), 2u);

  board.rt.cheatUsed = true;
  finishes.pcModeFinish(board.rt, 15);
  // Both scores are above the limit of 1000, yet high=0 is printed, no rank line follows and the
  // table keeps its two rows.
  EXPECT_EQ(printed(),
            "PC MODE: P1 score=1500 char=0 stage=1 high=0\n"
            "PC MODE: P2 score=1200 char=0 stage=1 high=0\n");
  EXPECT_EQ(tables.pm.size(), 2u);

  // Only the seats of the mask.
  board.rt.cheatUsed = false;
  unsetenv("VESK_PM_NAME");
  // Mask 2 is bit 1, seat 1 alone, which is printed as P2. With the variable unset it only queues,
  // so no rank line appears.
  finishes.pcModeFinish(board.rt, 2);
  EXPECT_EQ(printed(), "PC MODE: P2 score=1200 char=0 stage=1 high=1\n");
}

// The finishes bound into the game screen's hooks, as a run's are: a
// finished mode's result through the game screen's end checks to the
// front end's name entry, the name stored and the table shown.
struct ModeFinishHooks : vesk::test::GameScreenFixture {
  Tables tables;
  vesk::ModeFinishes finishes{tables};
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, bool>> asked;
  std::function<void(const std::string&)> answer;

  // The base fixture has to be set up before start(), and the streams are cleared after it so that
  // start-up output does not get into the exact comparisons. The recording hooks are assigned
  // after bindModeFinishes, so they are the ones in force.
  void SetUp() override {
    GameScreenFixture::SetUp();
    for (const char* name : {"VESK_SURVIVAL_NAME", "VESK_BOSS_NAME", "VESK_PM_NAME"}) unsetenv(name);
    start({"--no-launcher"});
    clearStreams();
    vesk::GameHooks& h = hooks.game;
    vesk::bindModeFinishes(h, finishes, tables, *s);
    hooks.leaveGame = [this](vesk::MainLoop&) { calls.push_back("leave"); };
    h.backToMenu = [](vesk::MainLoop&) { return vesk::kMenuScreen; };
    h.screenNameEntry = [this](const std::string& text, bool side, std::function<void(const std::string&)> done) {
      asked.emplace_back(text, side);
      answer = std::move(done);
    };
    h.screenSurvivalRanking = [this] { calls.push_back("survival ranking"); };
    h.screenBossTimes = [this] { calls.push_back("boss times"); };
    h.screenPcModeRanking = [this] { calls.push_back("pc ranking"); };
    loop->setupEnabled = loop->frontendBuilt = true;
  }
  // Uses the same record offsets as seat() of ModeFinishesTest; the two have to agree.
  void seat(int n, int score, int lives) {
    const std::uint32_t record = board.rt.seat_record(n);
    board.mem.set32(record + 8, static_cast<std::uint32_t>(score));
    board.mem.set32(record + 12, static_cast<std::uint32_t>(lives));
  }
};

// pcMode together with menuReturn makes the end checks leave the game, run the finish and ask the
// first seat. Each answer stores a row and brings up the next seat, and the ranking is shown after
// the last one, so "leave" comes before "pc ranking".
TEST_F(ModeFinishHooks, APcModeGameOverAsksEachHighSeatsNameThenShowsTheTable) {
  EXPECT_FALSE(s->pmScoresFile.empty());
  board.rt.seatCharacters = {3, 4, 0, 0};
  seat(0, 1500, 1);
  seat(1, 2500, 1);
  board.rt.pcMode = true;
  board.rt.menuReturn = true;
  loop->screen.endChecks(*loop);
  EXPECT_EQ(finishes.pmFile, s->pmScoresFile) << "the finish takes the run's score file";
  ASSERT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"1500", false}}));
  answer("ANNA");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], (std::pair<std::string, bool>{"2500", true}));
  answer("BO");
  EXPECT_EQ(text(out),
            "PC MODE: P1 score=1500 char=3 stage=1 high=1\n"
            "PC MODE: P2 score=2500 char=4 stage=1 high=1\n"
            "PC MODE RANK: P1 name=ANNA score=1500 char=3 stage=1 place=1\n"
            "PC MODE RANK: P2 name=BO score=2500 char=4 stage=1 place=1\n");
  EXPECT_EQ(calls, (std::vector<std::string>{"leave", "pc ranking"}));
  EXPECT_EQ(tables.pm.size(), 2u);
}

// Survival and Boss Mode finish in two steps: the finish hook holds the result, then the end
// checks see the due flag, leave the game, ask for the name and show that mode's table. The flags
// are set by hand here because no tick runs.
TEST_F(ModeFinishHooks, SurvivalAndBossModeResultsWaitingForANameAreStoredThenTheirTableShows) {
  tables.survivalState.state = 3;
  tables.survivalState.round = 4;
  tables.survivalState.seatScores = {300, 150, 0, 0};
  hooks.game.survivalFinish(board.rt);  // the tick's finish as survival ends
  loop->screen.survivalDue = true;
  loop->screen.endChecks(*loop);
  // The text is built from the held result: round 4 and the total 300 + 150 = 450.
  ASSERT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"ROUND 4  450 PTS", false}}));
  answer("ZED");
  EXPECT_NE(text(out).find("SURVIVAL: name=ZED rank=1\n"), std::string::npos) << text(out);
  EXPECT_EQ(calls, (std::vector<std::string>{"leave", "survival ranking"}));
  ASSERT_EQ(tables.survival.size(), 1u);
  EXPECT_EQ(tables.survival[0].score, 450);

  calls.clear();
  asked.clear();
  tables.bossState = {3, true, 83'000, "01:23:00"};
  hooks.game.bossModeFinish(board.rt);
  loop->screen.bossDue = true;
  loop->screen.endChecks(*loop);
  ASSERT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"83000", false}})) << "the time's text of the tables";
  answer("al");
  // A name from the name entry is kept in the case it was typed, while one from the variable is
  // turned to upper case.
  EXPECT_NE(text(out).find("BOSS MODE: name=al rank=1\n"), std::string::npos) << text(out);
  EXPECT_EQ(calls, (std::vector<std::string>{"leave", "boss times"}));
  EXPECT_EQ(finishes.bossEntryMs(), -1);
}

// A result is never dropped: a name entry given no name, or no page to
// ask on, stores the mode's default name.
TEST_F(ModeFinishHooks, AnEmptyNameOrNoNameEntryStoresTheDefaultName) {
  tables.bossState = {3, true, 83'000, "01:23:00"};
  hooks.game.bossModeFinish(board.rt);
  EXPECT_EQ(finishes.bossNameEntered(""), 0);
  EXPECT_EQ(tables.boss[3].front().first, "ANONYMOUS");

  // Without this hook the end checks cannot ask, so the queued seat is stored under the default
  // name at once and the ranking still follows.
  hooks.game.screenNameEntry = nullptr;
  seat(0, 1500, 1);
  board.rt.pcMode = true;
  board.rt.menuReturn = true;
  loop->screen.endChecks(*loop);
  ASSERT_EQ(tables.pm.size(), 1u);
  EXPECT_EQ(tables.pm[0].name, "ANONYMOUS");
  EXPECT_TRUE(finishes.pmQueue().empty());
  EXPECT_EQ(calls, (std::vector<std::string>{"leave", "pc ranking"}));

  calls.clear();
  tables.survivalState.state = 4;
  tables.survivalState.round = 5;
  // The row is stored only if the score passes the double's limit of 100, and this is the score
  // given here; the earlier tests gave seat scores instead.
  tables.survivalState.total = 700;
  hooks.game.survivalFinish(board.rt);
  loop->screen.survivalDue = true;
  loop->screen.endChecks(*loop);
  ASSERT_EQ(tables.survival.size(), 1u);
  EXPECT_EQ(tables.survival[0].name, "PLAYER");
  EXPECT_EQ(calls, (std::vector<std::string>{"leave", "survival ranking"})) << "stored, not asked";
}

TEST_F(ModeFinishHooks, ThePcModeSeatsOfThisComputerOfflineAndOnline) {
  EXPECT_EQ(hooks.game.pmOwnSeats(), 15);
  // The hook was bound before going online, so it has to look at the session at each call and not
  // keep the answer from the binding.
  goOnline();
  EXPECT_EQ(hooks.game.pmOwnSeats(), 1) << "the host's own seat";
}

}  // namespace

// A tick's end of a mode: offline the finish runs in the tick that ends it
// and the end checks are told; a flag of another mode, or an over state
// without the tick's end, finishes nothing.
TEST_F(ModeFinishHooks, AnOfflineModesEndRunsItsFinishInTheTickAndNotesItForTheEndChecks) {
  // One state of the runtime at the end of a tick, with the finishes expected to run for it.
  struct Case {
    int boss;
    bool bossFinished;
    int survival;
    bool survivalEnded;
    std::vector<std::string> finishes;
  };
  const Case cases[] = {
      {3, true, 0, false, {"boss"}},
      {6, true, 0, false, {"boss"}},
      {1, true, 0, false, {}},  // no time attack runs
      {3, false, 0, false, {}},
      {0, false, 4, true, {"survival"}},
      {0, false, 4, false, {}},  // over, but not ended in this tick
      {0, false, 0, true, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ran;
    // Recorders take the place of the bound finishes, so just the choice of hook is tested. They
    // are assigned again in each pass because they refer to that pass's ran.
    hooks.game.bossModeFinish = [&](vesk::game::Runtime&) { ran.push_back("boss"); };
    hooks.game.survivalFinish = [&](vesk::game::Runtime&) { ran.push_back("survival"); };
    // Cleared for each case, or a flag raised by an earlier one would still be set where none is
    // expected.
    loop->screen.bossDue = loop->screen.survivalDue = false;
    board.rt.bossMode.id = c.boss;
    board.rt.bossMode.finished = c.bossFinished;
    board.rt.survival.state = c.survival;
    // Both survival fields count: state 4 without endedNow, or endedNow with state 0, runs
    // nothing.
    board.rt.survival.endedNow = c.survivalEnded;
    loop->noteModeFinishes(board.rt);
    EXPECT_EQ(ran, c.finishes) << "boss " << c.boss << " survival " << c.survival;
    EXPECT_EQ(loop->screen.bossDue, c.finishes == std::vector<std::string>{"boss"});
    EXPECT_EQ(loop->screen.survivalDue, c.finishes == std::vector<std::string>{"survival"});
  }
}
