// The rules of rescues through the runtime: a rescued hostage's gift task
// gives its seat a life and shows its picture, a shot hostage's blood mark
// runs through the runner, a voice message runs its duration, and none is
// reported as not ported.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;

struct RescueRoutines : ::testing::Test, vesk::test::RuntimeBoard {
  U head = 0;
  void SetUp() override {
    head = rt.task_group_create(0);
    mem.set32(0x512330, head);
    mem.set32(0x5122A8, head);
    gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    mem.set8(0x51F5B0, 5);          // the most lives
    mem.set32(0x51F284, 5);         // seat 0 in play
    mem.set32(0x51F284 + 12, 2);    // with two lives
  }
  U effect(U routine) {
    const U t = rt.task_create(routine, 968);
    rt.task_clear_work(t);
    mem.setf32(t + 36, 2.0f);
    mem.setf32(t + 40, 20.0f);
    return t;
  }
  std::vector<U> frame() { return walkModels(head); }
};

TEST_F(RescueRoutines, GiftAndBloodMarkRunThroughTheRuntime) {
  const U gift = effect(0x1E200);
  effect(0x1DCD0);
  const auto first = frame();
  EXPECT_EQ(mem.s32(0x51F284 + 12), 3);
  EXPECT_EQ(mem.u32(gift), 0x1E040u);
  EXPECT_EQ(std::count(first.begin(), first.end(), 1013u), 1);  // the mark
  const auto second = frame();
  EXPECT_EQ(std::count(second.begin(), second.end(), 955u), 1);  // the gift picture
  for (int k = 0; k < 70; ++k) frame();
  EXPECT_TRUE(frame().empty());  // both ended after their 60 frames
  for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
}

TEST_F(RescueRoutines, AVoiceMessageRunsItsDurationThroughTheRuntime) {
  mem.set16(0x51F4A0, 2);         // two players: the message's third column
  mem.set8(0xCB210 + 3 * 7 + 2, 1);
  mem.set16(0xCADD0 + 12 + 2, 4);  // entry 1: four frames, no cue
  mem.set32(0xCADD0 + 12 + 8, 0xA00000);
  const U t = rt.task_create(0x9B380, 968);
  rt.task_clear_work(t);
  mem.set16(t + 112, 7);
  int frames = 0;
  for (; frames < 10 && mem.u32(t) != 0x15110; ++frames) frame();
  EXPECT_EQ(frames, 5);  // the start, then its four frames
  for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
}

}  // namespace
