// The letterbox bars of the cut scenes on a synthetic board: their heights a
// run, the states they end in and the done flag.
#include <gtest/gtest.h>

#include <vector>

#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using U = std::uint32_t;

constexpr U kWord = 0x51F5F0;
// Set by the run that finishes the bars' leaving, and cleared at the start of the next run, so it
// can be seen for one run only.
constexpr U kDone = 0x512080;

struct LetterboxTest : ::testing::Test, vesk::test::RuntimeBoard {
  // The base classes are built before this member, so rt is ready to allocate from.
  U task = rt.mem_alloc(96);
  // The heights of n runs.
  std::vector<int> heights(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      rt.letterbox_task(task);
      out.push_back(rt.letterbox);
    }
    return out;
  }
  // Both ends are included and the count may go either way: range(39, 0) gives 40 values.
  std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int h = from; h != to; h += from < to ? 1 : -1) out.push_back(h);
    out.push_back(to);
    return out;
  }
  int state() { return mem.u8(A::kLetterboxState); }
};

TEST_F(LetterboxTest, BarsComeInFortyFramesAndLeaveInForty) {
  mem.set8(A::kLetterboxTarget, 3);
  EXPECT_EQ(heights(40), range(1, 40));
  // Further runs neither move the bars nor leave the end state.
  EXPECT_EQ(heights(3), std::vector<int>(3, 40)) << "held";
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(mem.u32(kWord), 0u);

  mem.set8(A::kLetterboxTarget, 1);
  // The fortieth run reaches height 0, but state 2 and the done flag come one run later.
  EXPECT_EQ(heights(40), range(39, 0));
  EXPECT_EQ(mem.u8(kDone), 0) << "not gone yet at height 0";
  EXPECT_EQ(mem.u32(kWord), 1u);
  rt.letterbox_task(task);
  EXPECT_EQ(rt.letterbox, 0);
  EXPECT_EQ(state(), 2);
  EXPECT_EQ(mem.u8(A::kLetterboxTarget), 2);
  EXPECT_EQ(mem.u8(kDone), 1);
  rt.letterbox_task(task);
  EXPECT_EQ(mem.u8(kDone), 0) << "each run clears the flag first";
}

TEST_F(LetterboxTest, StatesThatSetTheBarsAtOnce) {
  struct Case {
    int target;
    int height, endState;
    U word;
    int done;
  } cases[] = {
      {0, 40, 4, 1, 0},
      {5, 40, 4, 0, 0},
      {6, 0, 2, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // The word 7 and the height 17 are results of no case, so the values checked below must come
    // from this run.
    mem.set8(A::kLetterboxState, 2);
    mem.set8(A::kLetterboxTarget, static_cast<std::uint8_t>(c.target));
    mem.set32(kWord, 7);
    rt.letterbox = 17;
    rt.letterbox_task(task);
    EXPECT_EQ(rt.letterbox, c.height);
    EXPECT_EQ(state(), c.endState);
    EXPECT_EQ(mem.u8(A::kLetterboxTarget), c.endState);
    EXPECT_EQ(mem.u32(kWord), c.word);
    EXPECT_EQ(mem.u8(kDone), c.done);
  }
  // 7 and 8 are refused: the bars stay in their state.
  for (int refused : {7, 8}) {
    // A refused target is overwritten with the current state, so it is not tried again on the next
    // run.
    mem.set8(A::kLetterboxState, 4);
    mem.set8(A::kLetterboxTarget, static_cast<std::uint8_t>(refused));
    rt.letterbox_task(task);
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(mem.u8(A::kLetterboxTarget), 4);
  }
}

TEST_F(LetterboxTest, TheRoutineRunnerRunsTheTask) {
  mem.set8(A::kLetterboxTarget, 3);
  // One run through the routine's address moves the bars by one step, just as the direct call
  // does.
  rt.run(0x44840, task);
  EXPECT_EQ(rt.letterbox, 1);
}

}  // namespace
