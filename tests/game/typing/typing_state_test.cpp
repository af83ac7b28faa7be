// The typing state's starting values, the hold hooks it leaves behind, and
// giving a held target its life back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "port/game.h"
#include "tests/support/runtime_board.h"

namespace vesk::game {
namespace {

TEST(TypingState, ANewStateStartsEmptyWithItsDefaults) {
  const Typing t;
  EXPECT_EQ(t.difficulty, 4);
  EXPECT_EQ(t.config.drillWords, 30);
  EXPECT_EQ(t.chapter, -1);
  EXPECT_EQ(t.shortestHitGap, UINT32_MAX);
  EXPECT_TRUE(t.beforeFirstSentence);
  EXPECT_EQ(t.peopleBase, INT_MIN);
  EXPECT_TRUE(t.targets.empty());
  // Task address 0 means that no target is locked.
  EXPECT_EQ(t.locked, 0u);
  EXPECT_EQ(t.runtime, nullptr);
  EXPECT_EQ(t.config.dictionary, "default");
  Typing::Target target;
  // -1 marks a time not yet taken, as frame 0 would be a valid one; cancel sets it back to this.
  EXPECT_EQ(target.firstKeyTime, -1);
  EXPECT_EQ(target.band, 1);
  EXPECT_EQ(target.lifeLeft, -1);
}

TEST(TypingState, TraceSwitchesAreReadAtConstruction) {
  ::setenv("VESK_QWEL_TRACE", "", 1);
  ::unsetenv("VESK_QWEL_NOLATCH");
  // The variable is set to an empty text, which still switches the trace on: being set is what
  // counts.
  const Typing traced;
  ::unsetenv("VESK_QWEL_TRACE");
  ::setenv("VESK_QWEL_NOLATCH", "1", 1);
  // The environment has changed by now, yet the checks below find traced unchanged, as each state
  // keeps what it read when it was made.
  const Typing unlatched;
  ::unsetenv("VESK_QWEL_NOLATCH");
  EXPECT_TRUE(traced.trace);
  EXPECT_FALSE(traced.noLatch);
  EXPECT_FALSE(unlatched.trace);
  EXPECT_TRUE(unlatched.noLatch);
}

// A hook that no Typing installs, so its address tells whether the global was touched.
bool holdAll(std::uint32_t) { return true; }

// The state in the inner braces is made and destroyed at once. Its destructor may clear only hooks
// it installed itself, or one state's end would switch off those of another owner.
TEST(TypingState, AStateThatNeverInstalledTheHooksLeavesThemAlone) {
  port::gAttackHold = holdAll;
  { Typing t; }
  EXPECT_EQ(port::gAttackHold.load(), &holdAll);
  // The hook is global to the process, so it is emptied for the tests that follow.
  port::gAttackHold = nullptr;
}

struct TypingStateHeld : ::testing::Test, test::RuntimeBoard {
  static constexpr std::uint32_t kTask = 0x600000;
  Typing t;
  Typing::Target target;

  // Builds an object under hold: its routine at offset 0, its generation at 8 and its 16-bit life
  // at 0x70. The life in memory is the high 30000 of the hold, while the target keeps the real 120
  // and the matching generation 42.
  TypingStateHeld() {
    mem.map(0x600000, 0x1000);
    mem.set32(kTask, 0x77410);
    mem.set32(kTask + 8, 42);
    mem.set16(kTask + 0x70, 30000);
    target.task = kTask;
    target.generation = 42;
    target.holding = true;
    target.savedLife = 120;
  }
  std::int16_t life() { return mem.s16(kTask + 0x70); }
};

TEST_F(TypingStateHeld, ReleaseGivesTheSavedLifeBack) {
  t.release(rt, target);
  EXPECT_EQ(life(), 120);
  EXPECT_FALSE(target.holding);
  // Not holding: nothing changes.
  mem.set16(kTask + 0x70, 500);
  // The first release cleared holding, so this one must not write 120 over the 500.
  t.release(rt, target);
  EXPECT_EQ(life(), 500);
}

TEST_F(TypingStateHeld, ASavedLifeBelowTwoComesBackAsOne) {
  // Release treats a life of 0 or less as dead, so a held object comes back with at least 1.
  for (std::int16_t saved : {0, 1, -5}) {
    target.holding = true;
    target.savedLife = saved;
    mem.set16(kTask + 0x70, 30000);
    t.release(rt, target);
    EXPECT_EQ(life(), 1) << saved;
  }
}

// Release writes the life only to the same object, still alive. In each row a wrong write would
// show as 120, but holding is cleared all the same, so the target doesn't stay held for an object
// it lost.
TEST_F(TypingStateHeld, ReleaseLeavesAnObjectThatIsGoneOrDead) {
  struct Case {
    const char* what;
    std::uint32_t routine, generation;
    std::int16_t life;
  } cases[] = {
      {"ended", 0, 42, 30000},
      {"another object", 0x77410, 43, 30000},
      {"dead", 0x77410, 42, 0},
      {"dying", 0x77410, 42, -3},
  };
  for (const auto& k : cases) {
    mem.set32(kTask, k.routine);
    mem.set32(kTask + 8, k.generation);
    // The cast keeps the bits: -3 is stored as 0xFFFD and life() reads it back as -3.
    mem.set16(kTask + 0x70, std::uint16_t(k.life));
    target.holding = true;
    t.release(rt, target);
    EXPECT_EQ(life(), k.life) << k.what;
    EXPECT_FALSE(target.holding) << k.what;
  }
}

TEST_F(TypingStateHeld, LeavingPlayReleasesEveryTargetAndEmptiesTheTick) {
  target.savedLife = 80;
  // The map holds a copy, so the fixture's own target doesn't change; the result is read from the
  // object's memory.
  t.targets[kTask] = target;
  t.targets[0x600400].task = 0x600400;  // not held
  t.locked = kTask;
  t.labels.resize(2);
  t.keys = {'a', 'b'};
  t.shots.resize(1);
  t.bossHp.resize(1);
  t.shown[kTask].text = "ghost";
  t.emptySince = 9;
  t.chapterStats.words = 4;
  // The lives must go back before the targets are emptied, because the saved life is kept only in
  // the target.
  t.leavePlay(rt);
  EXPECT_EQ(life(), 80);
  EXPECT_TRUE(t.targets.empty());
  EXPECT_TRUE(t.labels.empty());
  EXPECT_TRUE(t.keys.empty());
  EXPECT_TRUE(t.shots.empty());
  EXPECT_TRUE(t.bossHp.empty());
  EXPECT_TRUE(t.shown.empty());
  EXPECT_EQ(t.locked, 0u);
  EXPECT_EQ(t.emptySince, 0u);
  EXPECT_EQ(t.chapterStats.words, 4u);  // the statistics stay
}

TEST_F(TypingStateHeld, AnObjectIsItsTaskWithTheSameGeneration) {
  EXPECT_TRUE(Typing::isObject(rt, target));
  mem.set32(kTask + 8, 43);
  EXPECT_FALSE(Typing::isObject(rt, target));
  // The generation matches again, so the routine of 0 alone makes the next check fail.
  mem.set32(kTask + 8, 42);
  mem.set32(kTask, 0);
  EXPECT_FALSE(Typing::isObject(rt, target));
}

TEST(TypingState, DroppingTheLockedTargetDropsTheLock) {
  Typing t;
  // Indexing creates the entry, with the default values of a target.
  t.targets[0x600000];
  t.targets[0x600400];
  t.locked = 0x600400;
  t.drop(0x600000);
  EXPECT_EQ(t.locked, 0x600400u);
  t.drop(0x600400);
  EXPECT_EQ(t.locked, 0u);
  EXPECT_TRUE(t.targets.empty());
}

// With the latch, a target seen within the last 60 frames can be locked unless noLockUntil is
// still ahead. Without it, only seen counts and noLockUntil is ignored. At frame 1000, last seen
// at 940 is just in time and 939 is too late; a noLockUntil of 1000 has run out, 1001 has not.
TEST(TypingState, LatchedTargetsStayLockableForSixtyFrames) {
  Typing t;
  t.noLatch = false;
  t.now = 1000;
  Typing::Target target;
  struct Case {
    bool seen;
    std::uint64_t lastSeen, noLockUntil;
    bool latched, unlatched;
  } cases[] = {
      {true, 1000, 0, true, true},
      {false, 940, 0, true, false},
      {false, 939, 0, false, false},
      {false, 0, 0, false, false},       // never seen
      {true, 1000, 1001, false, true},   // kept from the lock a while
      {false, 990, 1000, true, false},
  };
  for (const auto& k : cases) {
    target.seen = k.seen;
    target.lastSeen = k.lastSeen;
    target.noLockUntil = k.noLockUntil;
    t.noLatch = false;
    EXPECT_EQ(t.lockable(target), k.latched) << k.lastSeen << " " << k.noLockUntil;
    t.noLatch = true;
    EXPECT_EQ(t.lockable(target), k.unlatched) << k.lastSeen << " " << k.noLockUntil;
  }
}

// Seconds count 60 frames each and the fraction is cut: 0.016 s is 0.96 frames, so 0. Negative
// times give 0 and don't wrap around. dueAfter is the same number but at least 1, so something due
// always lies in a later frame.
TEST(TypingState, SecondsBecomeFrames) {
  struct Case {
    float seconds;
    std::uint64_t frames, due;
  } cases[] = {
      {2.2f, 132, 132}, {0.016f, 0, 1}, {0, 0, 1}, {-3, 0, 1}, {1.0f / 60, 1, 1}, {0.25f, 15, 15},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Typing::framesOf(k.seconds), k.frames) << k.seconds;
    EXPECT_EQ(Typing::dueAfter(k.seconds), k.due) << k.seconds;
  }
  // This many frames is beyond 64 bits, and converting such a float to an integer is undefined in
  // C++, so framesOf has to limit it and still return a huge number.
  EXPECT_GT(Typing::framesOf(3e38f), 1000000000000000000u);
}

}  // namespace
}  // namespace vesk::game
