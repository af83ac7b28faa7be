// Boss Mode's time attack over a runtime on a synthetic board: the choice's
// words, the clock's text, the start just before a boss, and the run driven
// by the boss events that the boss routines raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/modes/boss_mode.h"
#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::BossMode;
using vesk::port::A;
using U = std::uint32_t;
using Lines = std::vector<std::string>;

// Drives a timed boss run by raising event bits on the board's logic and then ticking the run, and
// compares its state, clock, log lines and cues with what each step should give. `begin` picks the
// mode and first boss, `startGame` writes the chapter and event into work memory, and each later
// tick takes the events raised since the one before. The clock adds a tick's step while a fight is
// on and stops at the defeat, at a game over or when play ends. Runtime, logic and memory are
// shared through the board, so events must be raised before the tick that is to see them.
constexpr int kEntrance = 1, kFight = 2, kBeaten = 4, kDone = 8;

// `run` refers to the runtime's own BossMode, so a tick made through `rt.frame()` and one made
// directly here act on the same run.
struct BossTimeAttack : ::testing::Test, vesk::test::RuntimeBoard {
  BossMode& run = rt.bossMode;
  std::vector<U> cues;

  // The runtime appends its cues through this pointer. The list is not cleared between ticks, so a
  // test compares the cues of its whole run.
  BossTimeAttack() { rt.cueLog = &cues; }

  // Begins and starts a run as the session's boot does.
  void start(int mode) {
    // `begin` has to come first: it sets the id and index from which `startGame` finds the chapter
    // and event. It leaves `players` alone, so the value passed on is the one set before.
    run.begin(mode);
    run.startGame(rt, run.players);
  }
  // One tick after a frame in which the boss routines raised the events.
  bool tick(int events, double step = 10.0) {
    // Raises the bits one by one in the order of a fight. `tick(kBeaten | kDone)` carries 12 and
    // so calls `boss_event` with 4 and then 8 before the run looks at either.
    for (int bit : {kEntrance, kFight, kBeaten, kDone})
      if (events & bit) logic.boss_event(bit);
    return run.tick(rt, step);
  }
  // A whole fight of the current boss: its entrance, the fight's start,
  // `ticks` ticks of fighting, then beaten and done in one frame.
  bool fight(int ticks, double step) {
    // The entrance and the fight's start add no time, while the tick of the defeat does, so a
    // fight costs (ticks + 1) * step: `fight(2, 10.0)` adds 30 ms.
    tick(kEntrance, step);
    tick(kFight, step);
    for (int k = 0; k < ticks; ++k) tick(0, step);
    // True means either that the run ended or that the next boss was started; callers tell them
    // apart by `finished` and `restarted`.
    return tick(kBeaten | kDone, step);
  }
  // `from` is a size of `logged` taken earlier, so it can't pass the end as long as the log just
  // grows.
  Lines logSince(std::size_t from) const { return Lines(logged.begin() + static_cast<long>(from), logged.end()); }
};

TEST_F(BossTimeAttack, ChoicesAreExactWordsOrNumbers) {
  // Ids 2 to 5 are single bosses and 6 is all of them, which the empty text also gives. 0 means no
  // match: case and spaces count, and "02" fails although its number is 2.
  const struct {
    const char* text;
    int id;
  } cases[] = {{"chariot", 2}, {"2", 2},   {"hangedman", 3}, {"3", 3},        {"hermit", 4}, {"4", 4},
               {"magician", 5}, {"5", 5}, {"all", 6},       {"6", 6},        {"", 6},       {"Chariot", 0},
               {"ALL", 0},      {"7", 0}, {"1", 0},         {" hermit", 0},  {"all ", 0},   {"02", 0}};
  for (const auto& c : cases) EXPECT_EQ(vesk::game::bossModeParse(c.text), c.id) << '"' << c.text << '"';
}

TEST_F(BossTimeAttack, TheClockIsCutTowardZeroAndCappedAtAnHour) {
  // 61,239.99 ms is 1 minute, 1 second and 239.99 ms, which cuts to 23 hundredths where rounding
  // would give 24.
  const struct {
    double ms;
    const char* text;
  } clocks[] = {{61'239.99, "01:01:23"}, {9'999'999.0, "60:00:00"}, {0.5, "00:00:00"}};
  for (const auto& c : clocks) {
    run.totalMs = c.ms;
    EXPECT_EQ(run.clockText(), c.text) << c.ms;
  }
}

TEST_F(BossTimeAttack, BeginPicksTheFirstBossAndKeepsPlayersAndStep) {
  const struct {
    int mode, index;
  } cases[] = {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each field gets a value that `begin` would not give it, so one that it forgets to reset
    // shows up below.
    run.players = 2;
    run.stepMs = 12.5;
    run.state = BossMode::kOver;
    run.result = BossMode::kGameOver;
    run.totalMs = 99;
    run.running = run.clockShown = run.finished = run.restarted = true;
    run.begin(c.mode);
    EXPECT_EQ(run.id, c.mode);
    EXPECT_EQ(run.index, c.index);
    EXPECT_EQ(run.state, BossMode::kWaiting);
    EXPECT_EQ(run.result, BossMode::kNone);
    EXPECT_EQ(run.totalMs, 0.0);
    EXPECT_FALSE(run.running || run.clockShown || run.finished || run.restarted);
    // Both are settings made before a run, so they must survive `begin`; `start` relies on this
    // for the player count.
    EXPECT_EQ(run.players, 2);
    EXPECT_EQ(run.stepMs, 12.5);
  }
}

TEST_F(BossTimeAttack, StartPlaysFromJustBeforeTheBoss) {
  const struct {
    int mode, chapter, event;
  } cases[] = {{2, 0, 19}, {3, 1, 15}, {4, 2, 7}, {5, 3, 4}, {6, 0, 19}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // 5 is the entrance and beaten bits left from an earlier run. If `startGame` kept them, the
    // first tick would act on a fight that has not begun.
    logic.bossEvents = 5;
    logic.entryZeroRequest = 0;
    run.begin(c.mode);
    run.startGame(rt, 2);
    EXPECT_EQ(logic.bossMode, c.mode);
    EXPECT_EQ(logic.bossNextOn, 1) << "the lead-in runs to the boss";
    EXPECT_EQ(logic.bossEvents, 0);
    EXPECT_EQ(logic.entryZeroRequest, 1) << "the chapter starts from its first event list";
    EXPECT_EQ(mem.u8(A::kChapter), c.chapter);
    EXPECT_EQ(mem.u8(A::kArea), c.event);
    EXPECT_EQ(mem.u16(A::kMode), 4) << "straight into play";
    EXPECT_EQ(mem.u32(rt.seat_record(1)), 5u) << "both players in play";
  }
}

TEST_F(BossTimeAttack, OneBossIsTimedFromTheFightToItsDefeat) {
  start(2);
  // Taken after `start`, so lines logged while starting stay out of the comparison.
  const std::size_t from = logged.size();
  rt.frameNumber = 100;
  EXPECT_FALSE(tick(0)) << "before the entrance";
  EXPECT_FALSE(tick(kEntrance));
  EXPECT_EQ(run.state, BossMode::kEntrance);
  EXPECT_TRUE(run.clockShown);
  EXPECT_FALSE(run.running);
  EXPECT_EQ(cues, std::vector<U>{0xA01004}) << "the entrance's fanfare";
  EXPECT_EQ(logic.bossNextOn, 0) << "the entrance ends the lead-in";
  EXPECT_FALSE(tick(0));
  rt.frameNumber = 130;
  EXPECT_FALSE(tick(kFight));
  EXPECT_EQ(run.state, BossMode::kFight);
  EXPECT_TRUE(run.running);
  EXPECT_EQ(run.totalMs, 0.0) << "the tick that starts the fight adds nothing";
  // Three ticks of 10 ms make 30, and the defeat's tick below brings the total to 40 ms, which the
  // log shows as 4 hundredths.
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(tick(0));
  EXPECT_EQ(run.totalMs, 30.0);
  rt.frameNumber = 200;
  EXPECT_TRUE(tick(kBeaten | kDone)) << "beaten and done in one frame end the run";
  EXPECT_EQ(run.totalMs, 40.0) << "the tick that brings the defeat still counts";
  EXPECT_EQ(run.state, BossMode::kOver);
  EXPECT_EQ(run.result, BossMode::kCleared);
  EXPECT_TRUE(run.finished);
  EXPECT_FALSE(run.running || run.clockShown || run.restarted);
  EXPECT_EQ(logSince(from), (Lines{"boss mode: Chariot: the entrance (frame 100)",
                                   "boss mode: Chariot: the fight starts (frame 130)",
                                   "boss mode: Chariot beaten at 00:00:04 (frame 200)",
                                   "boss mode: Chariot cleared in 00:00:04"}));

  // An ended run only clears its one-tick flags.
  EXPECT_FALSE(tick(kEntrance | kFight));
  // `finished` holds for the one tick that ended the run, so a caller has to read it before
  // ticking again.
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(run.state, BossMode::kOver);
  EXPECT_EQ(run.totalMs, 40.0);
  EXPECT_EQ(logged.size(), from + 4);
}

TEST_F(BossTimeAttack, TheDeathSequenceDoesNotCount) {
  start(5);
  tick(kEntrance);
  EXPECT_EQ(cues, std::vector<U>{0xA0100B}) << "the last boss's own fanfare";
  tick(kFight);
  tick(0);
  // Beaten without done stops the clock but leaves the run open; it ends when the done event
  // arrives.
  EXPECT_FALSE(tick(kBeaten));
  EXPECT_EQ(run.state, BossMode::kBeaten);
  EXPECT_FALSE(run.running);
  EXPECT_TRUE(run.clockShown) << "the stopped clock stays up";
  // These five ticks would add 50 ms if the clock still ran. The total stays at 20: one tick of
  // fighting and the tick of the defeat.
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(tick(0));
  EXPECT_TRUE(tick(kDone));
  EXPECT_EQ(run.totalMs, 20.0);
  EXPECT_EQ(run.result, BossMode::kCleared);
  EXPECT_EQ(logged.back(), "boss mode: Magician cleared in 00:00:02");
}

TEST_F(BossTimeAttack, AllBossesRunTheFourFightsOnOneClock) {
  start(6);
  // Leftovers of a finished chapter, set by hand. Moving on to the next boss has to clear both, as
  // checked below.
  rt.clearState.active = 1;
  rt.gameEnded = 1;
  rt.frameNumber = 50;
  const std::size_t from = logged.size();
  EXPECT_TRUE(fight(2, 10.0)) << "the next boss is started";
  EXPECT_EQ(run.index, 1);
  EXPECT_EQ(run.state, BossMode::kWaiting);
  EXPECT_TRUE(run.restarted);
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(run.result, BossMode::kNone);
  EXPECT_EQ(run.totalMs, 30.0);
  EXPECT_FALSE(run.clockShown || run.running);
  EXPECT_EQ(mem.u8(A::kChapter), 1);
  EXPECT_EQ(mem.u8(A::kArea), 15);
  EXPECT_EQ(rt.startedChapter, 1);
  EXPECT_EQ(rt.clearState.active, 0);
  EXPECT_EQ(rt.gameEnded, 0);
  EXPECT_EQ(logic.bossNextOn, 1) << "the lead-in runs to the next boss";
  EXPECT_EQ(logic.entryZeroRequest, 1);
  EXPECT_EQ(logged.back(), "boss mode: next: Hangedman");
  EXPECT_FALSE(tick(0));
  EXPECT_FALSE(run.restarted) << "for one tick only";
  EXPECT_EQ(run.totalMs, 30.0) << "the clock waits for the next fight";

  // Five counted ticks add 50 ms to the 30 so far. The next two fights add 20 and 10, for 110 ms
  // or 11 hundredths.
  EXPECT_TRUE(fight(4, 10.0));
  EXPECT_EQ(mem.u8(A::kChapter), 2);
  EXPECT_EQ(mem.u8(A::kArea), 7);
  EXPECT_TRUE(fight(1, 10.0));
  EXPECT_EQ(mem.u8(A::kChapter), 3);
  EXPECT_EQ(mem.u8(A::kArea), 4);
  EXPECT_EQ(logged.back(), "boss mode: next: Magician");
  // Even with no tick between start and defeat the fight costs one step, because the defeat's tick
  // counts.
  EXPECT_TRUE(fight(0, 10.0));
  EXPECT_TRUE(run.finished);
  EXPECT_FALSE(run.restarted);
  EXPECT_EQ(run.result, BossMode::kCleared);
  EXPECT_EQ(run.index, 3);
  EXPECT_EQ(run.totalMs, 30.0 + 50.0 + 20.0 + 10.0);
  EXPECT_EQ(logged.back(), "boss mode: All Bosses cleared in 00:00:11");
  EXPECT_EQ(cues, (std::vector<U>{0xA01004, 0xA01004, 0xA01004, 0xA0100B}));
  EXPECT_EQ(logSince(from).size(), 4u * 3u + 3u + 1u) << "three lines a boss, three next lines, a clear line";
}

TEST_F(BossTimeAttack, AGameOverEndsTheRunWhateverTheEvents) {
  start(3);
  tick(kEntrance);
  // The flag is set before the fight event is raised, so one tick sees both and has to choose
  // between them.
  rt.menuReturn = true;
  EXPECT_TRUE(tick(kFight)) << "the game over comes first";
  EXPECT_EQ(run.state, BossMode::kOver);
  EXPECT_EQ(run.result, BossMode::kGameOver);
  EXPECT_TRUE(run.finished);
  EXPECT_FALSE(run.running || run.clockShown);
  EXPECT_EQ(run.totalMs, 0.0) << "the clock never started";
  EXPECT_EQ(logic.bossEvents, 0) << "the events are taken and dropped";
  EXPECT_EQ(logged.back(), "boss mode: Hangedman: game over");
  EXPECT_FALSE(tick(0));
  EXPECT_FALSE(run.finished);
}

TEST_F(BossTimeAttack, TheClockStopsAndHidesWhenTheGameEnds) {
  start(4);
  tick(kEntrance);
  tick(kFight);
  tick(0);
  // `startGame` leaves 4 here for play, so another value means play has ended. The clock stops,
  // yet the run has no result until the game over flag is seen.
  mem.set16(A::kMode, 5);
  EXPECT_FALSE(tick(0));
  EXPECT_EQ(run.totalMs, 20.0) << "the tick's step is added before the end is seen";
  EXPECT_FALSE(run.running || run.clockShown);
  EXPECT_EQ(run.result, BossMode::kNone) << "the game over flag ends the run";
  tick(0);
  EXPECT_EQ(run.totalMs, 20.0);
}

TEST_F(BossTimeAttack, WithoutAModeOrALogNothingIsTakenOrSaid) {
  // 1 and 7 lie just outside the valid ids 2 to 6. With such an id a tick clears the one-tick
  // flags but leaves the raised events where they are.
  for (int id : {0, 1, 7, -2}) {
    SCOPED_TRACE(id);
    run.begin(id);
    logic.bossEvents = kEntrance | kFight;
    run.restarted = run.finished = true;
    EXPECT_FALSE(run.tick(rt, 10.0));
    EXPECT_EQ(logic.bossEvents, kEntrance | kFight);
    EXPECT_FALSE(run.restarted || run.finished);
    EXPECT_EQ(run.state, BossMode::kWaiting);
  }
  // The log is optional: a run must get through its entrance, fight and defeat with nowhere to
  // write lines.
  rt.logLine = nullptr;
  start(2);
  EXPECT_TRUE(fight(1, 10.0));
  EXPECT_EQ(run.result, BossMode::kCleared);
}

TEST_F(BossTimeAttack, TheRuntimesFrameTicksTheRunWithItsStep) {
  // Play mode and the logic's boss mode are set by hand here, since this test doesn't call
  // `startGame`.
  mem.set16(A::kMode, 4);
  run.begin(2);
  logic.bossMode = 2;
  run.stepMs = 25.0;
  logic.boss_event(kFight);
  rt.frame();
  EXPECT_EQ(run.state, BossMode::kFight);
  rt.frame();
  rt.frame();
  // The first frame takes the fight event and adds nothing; the two after it add 25 ms each.
  EXPECT_EQ(run.totalMs, 50.0);
}

}  // namespace
