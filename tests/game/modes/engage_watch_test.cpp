// The engagement watch over a synthetic creature task in work memory.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/engage_watch.h"
#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;
using vesk::game::EngageWatch;

// Steps a synthetic creature through frames and checks when the watch decides that it will never
// attack. `check` keeps an entry for each task and serial with the frame of its last progress and
// its nearest distance, and returns a reason once 300 frames pass without progress, or an empty
// string before that. Engaging, a state from 2 to 9 or another routine resets the entry, while
// `forget` drops a task's entries and `retire` hands the creature to the removal routine. Entries
// outlive a single case, so a test clears the watch before it reuses the same task and serial.
constexpr U kTask = 0x540000, kEnemyMain = 0x77410, kRemove = 0x76FC0;
const std::string kNoAi = "enemy_main, not shootable: enemy_main runs no AI without flags bit 0";

struct EngageWatchTest : ::testing::Test, vesk::test::RuntimeBoard {
  EngageWatch watch;
  // A creature of the common enemy routine, its AI on, in state 1, `d`
  // units from its target along x.
  void creature(std::int16_t state, float d, std::uint8_t flags = 1) {
    // The task's first word is its routine, and the watch judges a creature while this is the
    // common enemy routine.
    mem.set32(kTask, kEnemyMain);
    mem.set8(kTask + 0x58, flags);
    // Stored as raw 16 bits: -3 becomes 0xFFFD and has to be read back as signed for the reason to
    // say -3.
    mem.set16(kTask + 0x5C, static_cast<std::uint16_t>(state));
    // Creature and target share the same second coordinate, -5, so the distance between them is
    // exactly `d`.
    mem.setf32(kTask + 0x20, 10.0f);
    mem.setf32(kTask + 0x28, -5.0f);
    mem.setf32(kTask + 0x3A0, 10.0f + d);
    mem.setf32(kTask + 0x3A8, -5.0f);
  }
  // Moves the target and leaves the creature where it is, since just the difference matters.
  void distance(float d) { mem.setf32(kTask + 0x3A0, 10.0f + d); }
  // The frame (counted from the first call at frame 0) at which the watch
  // first gives a reason while `step` moves the creature, -1 within `frames`.
  template <class Step>
  int firstReason(int frames, Step step, std::string* reason = nullptr) {
    for (int f = 0; f < frames; ++f) {
      rt.frameNumber = static_cast<std::uint64_t>(f);
      // The step runs before the check, so a change made for frame f is already seen at frame f.
      step(f);
      std::string r = watch.check(rt, kTask, 7);
      if (!r.empty()) {
        if (reason) *reason = r;
        return f;
      }
    }
    return -1;
  }
};

TEST_F(EngageWatchTest, StuckFromTheStartIsReportedFromFrame300OnAndKeepsComing) {
  struct Case {
    const char* what;
    std::int16_t state;
    std::uint8_t flags;
    std::string reason;
  };
  const Case cases[] = {
      {"no AI", 1, 0, kNoAi},
      {"state 0", 0, 1, "enemy_main in state 0: enemy_ai acts on states 1-9 only"},
      {"state 12", 12, 1, "enemy_main in state 12: enemy_ai acts on states 1-9 only"},
      {"state -3", -3, 1, "enemy_main in state -3: enemy_ai acts on states 1-9 only"},
  };
  for (const Case& c : cases) {
    // Without this the next case would find the entry of task and serial 7 from the case before,
    // with its old start frame.
    watch = {};
    creature(c.state, 100.0f, c.flags);
    std::string reason;
    // The first check, at frame 0, opens the entry, so 300 frames without progress are reached at
    // frame 300 exactly.
    EXPECT_EQ(firstReason(400, [](int) {}, &reason), 300) << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
    rt.frameNumber = 1000;
    EXPECT_EQ(watch.check(rt, kTask, 7), c.reason) << c.what << ": the entry is not reset";
    EXPECT_EQ(watch.entries.size(), 1u);
  }
}

TEST_F(EngageWatchTest, StateOneProgressIsMoreThanTwoUnitsNearerOrWithin70) {
  struct Case {
    const char* what;
    float (*at)(int frame);
    int first;  // frame of the first reason, -1 none
  };
  // The wobble goes 100, 99.1, 98.2 and is never more than 2 nearer than 100. In the last case
  // progress is noted at 97, 94 and so on down to 82 at frame 18; 80 is exactly 2 nearer, which is
  // not enough, so the reason comes at 18 + 300 = 318.
  const Case cases[] = {
      {"stays 100 away", [](int) { return 100.0f; }, 300},
      {"wobbles by less than 2", [](int f) { return 100.0f - static_cast<float>(f % 3) * 0.9f; }, 300},
      {"approaches 1 a frame", [](int f) { return f < 60 ? 100.0f - static_cast<float>(f) : 40.0f; }, -1},
      {"approaches then stops at 80", [](int f) { return std::max(80.0f, 100.0f - static_cast<float>(f)); }, 318},
  };
  for (const Case& c : cases) {
    watch = {};
    creature(1, c.at(0));
    EXPECT_EQ(firstReason(700, [&](int f) { distance(c.at(f)); }), c.first) << c.what;
  }
  // The reason gives the distance in whole units.
  watch = {};
  creature(1, 123.4f);
  std::string reason;
  EXPECT_EQ(firstReason(400, [](int) {}, &reason), 300);
  EXPECT_EQ(reason,
            "enemy_main state 1, 123 units from its target, no nearer for 300 frames (state 1 moves on within 70)");
  // The entry keeps the fraction; it is cut just for the text.
  EXPECT_FLOAT_EQ(watch.entries[0].nearest, 123.4f);
}

TEST_F(EngageWatchTest, EngagingOrOtherStatesAndOtherRoutinesResetTheEntry) {
  creature(1, 100.0f);
  mem.set32(kTask + 0x2EC, 1);  // engaging
  EXPECT_EQ(firstReason(400, [](int) {}), -1);
  EXPECT_EQ(watch.entries[0].nearest, 1.0e9f);
  // Each call moves the start to its own frame, so after frames 0 to 399 it stands at 399.
  EXPECT_EQ(watch.entries[0].sinceFrame, 399u);

  for (std::int16_t state : {2, 5, 9}) {
    watch = {};
    creature(state, 100.0f);
    EXPECT_EQ(firstReason(400, [](int) {}), -1) << "state " << state;
  }

  // Stuck for 299 frames, then it dies: every call resets it.
  watch = {};
  creature(0, 100.0f);
  // The routine changes at frame 299, the last one run and one short of the frame that would give
  // a reason.
  EXPECT_EQ(firstReason(300, [&](int f) {
              if (f == 299) mem.set32(kTask, 0x76B80);
            }),
            -1);
  EXPECT_EQ(watch.entries[0].sinceFrame, 299u);
  mem.set32(kTask, kEnemyMain);
  // 101 frames after the reset at 299, still well short of 300.
  rt.frameNumber = 400;
  EXPECT_EQ(watch.check(rt, kTask, 7), "") << "counted again from the reset";
}

TEST_F(EngageWatchTest, SerialsKeepEntriesApartAndForgetDropsEveryOneOfATask) {
  creature(0, 100.0f);
  rt.frameNumber = 0;
  EXPECT_EQ(watch.check(rt, kTask, 1), "");
  rt.frameNumber = 200;
  EXPECT_EQ(watch.check(rt, kTask, 2), "") << "a reused slot is a new creature";
  EXPECT_EQ(watch.check(rt, kTask + 0x400, 1), "");
  rt.frameNumber = 300;
  // Serial 1 has been watched since frame 0, but serial 2 just since 200, so the same task gives a
  // reason for one and none for the other.
  EXPECT_FALSE(watch.check(rt, kTask, 1).empty());
  EXPECT_EQ(watch.check(rt, kTask, 2), "");
  ASSERT_EQ(watch.entries.size(), 3u);

  // Takes the task without a serial, so both of its entries go and the other task's stays.
  watch.forget(kTask);
  ASSERT_EQ(watch.entries.size(), 1u);
  EXPECT_EQ(watch.entries[0].task, kTask + 0x400);
  EXPECT_EQ(watch.sentAway, 0) << "the owners count the creatures sent away";
}

TEST_F(EngageWatchTest, RetireHandsTheCreatureToTheRemovalRoutine) {
  creature(1, 100.0f);
  // All bits are set so that any bit cleared would show. 0xFF becomes 0xDF, so bit 0x20 alone is
  // cleared.
  mem.set8(kTask + 0x5A, 0xFF);
  EngageWatch::retire(rt, kTask);
  EXPECT_EQ(mem.u32(kTask), kRemove);
  EXPECT_EQ(mem.u8(kTask + 0x5A), 0xDF);
  EXPECT_EQ(mem.u8(kTask + 0x58), 1) << "nothing else changes";
}

}  // namespace
