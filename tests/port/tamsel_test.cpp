// The heroine's cut-scene actor: its start, the row of states with their
// triggers, and its ends by the end flag, a skip or a boss time attack.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/actor_stage.h"

namespace {

using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// Steps a cut-scene actor through its states one frame at a time in simulated memory and compares
// its routine, motion, frame count and call log with fixed values. A test calls start() first,
// then writes a trigger, such as a flag byte, the path time or the skip word, and lets frame() act
// on it. Nothing here clears a flag, so the long test just adds triggers in the order the states
// wait for them.
constexpr U kFlags = 0x51E940, kPathTime = 0x51EB9C, kSkipped = 0x520948, kFloor = 0x51EA40;
constexpr U kCreatureType = 0x51FDB4;

// The keys are the numbers the tests compare with routine(), so an address changed here has to
// change in the expectations too.
const std::map<U, vesk::test::ActorStage::Routine> kStates = {
    {0x95F50, &TestHost::tamsel_wait_scene},  {0x95FB0, &TestHost::tamsel_stand_up},
    {0x96020, &TestHost::tamsel_writhe},      {0x960A0, &TestHost::tamsel_wait_struck},
    {0x96110, &TestHost::tamsel_fall},        {0x96190, &TestHost::tamsel_wait_lying},
    {0x961F0, &TestHost::tamsel_lying_b},     {0x96230, &TestHost::tamsel_wait_lying_b},
    {0x96280, &TestHost::tamsel_lying_c},     {0x962E0, &TestHost::tamsel_lying_d},
    {0x96350, &TestHost::tamsel_wait_frame37}, {0x963A0, &TestHost::tamsel_wait_end},
};

struct Tamsel : ::testing::Test, vesk::test::ActorStage {
  // This height comes back in the expected logs as "shadow -2.000000".
  Tamsel() : ActorStage(kStates) { board.mem.setf32(kFloor, -2.0f); }
  U motion() { return board.mem.u16(kObj + 208); }
  void flag(U n) { board.mem.set8(kFlags + n, 1); }
  int draws() const { return host.count("draw"); }
  void start() { host.tamsel(kObj); }
};

TEST_F(Tamsel, TheStartDrawsAtOnce) {
  start();
  EXPECT_EQ(host.log, (std::vector<std::string>{"init 34 388", "type setup", "shadow -2.000000", "draw"}));
  EXPECT_EQ(draws(), 1);
  EXPECT_EQ(board.mem.u16(kObj + 204), 34);
  EXPECT_EQ(board.mem.u32(kCreatureType), 34u);
  EXPECT_EQ(board.mem.f32(kObj + 32), 254.404f);
  EXPECT_EQ(board.mem.f32(kObj + 36), -0.5f);
  EXPECT_EQ(board.mem.f32(kObj + 40), 562.2f);
  EXPECT_EQ(board.mem.u32(kObj + 48), 0xDDBFu);
  EXPECT_EQ(routine(), 0x95F50u);
  EXPECT_EQ(count(), 1u);
}

TEST_F(Tamsel, InABossTimeAttackSheEndsWithoutDrawing) {
  host.bossMode = 1;
  // The early end leaves start() as a thrown Unwind, and the empty log shows that it comes before
  // the body is set up.
  EXPECT_THROW(start(), TestHost::Unwind);
  EXPECT_TRUE(host.log.empty()) << "nothing made, nothing drawn";
}

TEST_F(Tamsel, TheStatesInTheirOrder) {
  start();
  frame();
  EXPECT_EQ(routine(), 0x95F50u) << "waits for flag 153";
  flag(153);
  frame();
  EXPECT_EQ(routine(), 0x95FB0u);
  EXPECT_EQ(board.mem.u8(kObj + 964) & 0x80, 0x80);
  // Only the exact path times move on.
  for (float f : {89.99999f, 90.00001f, 91.0f}) {
    // 89.99999f and 90.00001f are the floats next to 90, so the trigger is an exact match: a path
    // time that steps over 90 leaves her in this state.
    board.mem.setf32(kPathTime, f);
    frame();
    EXPECT_EQ(routine(), 0x95FB0u) << f;
  }
  board.mem.setf32(kPathTime, 90.0f);
  frame();
  EXPECT_EQ(routine(), 0x96020u);
  board.mem.setf32(kPathTime, 219.99998f);
  frame();
  EXPECT_EQ(routine(), 0x96020u);
  board.mem.setf32(kPathTime, 220.0f);
  frame();
  EXPECT_EQ(routine(), 0x960A0u);
  EXPECT_EQ(board.mem.u8(kObj + 964) & 0x80, 0);
  frame();
  EXPECT_EQ(routine(), 0x960A0u);
  flag(156);
  frame();
  EXPECT_EQ(routine(), 0x96110u);
  // The fall: 60 frames, the new place in the last.
  EXPECT_EQ(until(0x96110), 60);
  EXPECT_EQ(board.mem.f32(kObj + 32), 208.6507f);
  EXPECT_EQ(board.mem.f32(kObj + 40), 579.969f);
  EXPECT_EQ(motion(), 391u);
  flag(157);
  frame();
  EXPECT_EQ(routine(), 0x961F0u);
  EXPECT_EQ(count(), 99u) << "98, then counted";
  frame();
  EXPECT_EQ(motion(), 392u);
  EXPECT_EQ(count(), 0u) << "the new motion starts the count again; lying b does not count";
  frame();
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(routine(), 0x96230u);
  flag(158);
  frame();
  EXPECT_EQ(routine(), 0x96280u);
  frame();
  EXPECT_EQ(routine(), 0x96280u) << "until the motion ends";
  // The test sets this bit itself to play the end of the motion; the frame before shows that she
  // stays without it.
  board.mem.set8(kObj + 965, 0x10);
  frame();
  EXPECT_EQ(motion(), 394u);
  EXPECT_EQ(routine(), 0x962E0u);
  // Lying d: motion 396 in its 390th frame, then frame 37 of it.
  EXPECT_EQ(until(0x962E0), 390);
  EXPECT_EQ(motion(), 396u);
  // With 1 on entry, frame n of the next state sees the count n: the 37th sees 37 and leaves 38.
  EXPECT_EQ(count(), 1u);
  EXPECT_EQ(until(0x96350), 37);
  EXPECT_EQ(count(), 38u) << "37 seen, then counted";
  const int before = draws();
  frame();
  EXPECT_EQ(draws(), before + 1) << "the wait for the end flag draws";
  EXPECT_EQ(count(), 38u) << "and does not count";
  flag(253);
  host.log.clear();
  EXPECT_FALSE(frame());
  EXPECT_EQ(host.log, (std::vector<std::string>{"free parts", "free extras"})) << "and nothing drawn";
}

TEST_F(Tamsel, ASkipEndsHerAfterOneMoreDrawWithoutFreeing) {
  start();
  flag(153);
  frame();
  board.mem.set32(kSkipped, 1);
  host.log.clear();
  const int before = draws();
  EXPECT_FALSE(frame());
  EXPECT_EQ(draws(), before + 1);
  // Unlike the end by flag 253, the last frame here logs a shadow and a draw but neither of the
  // two free calls.
  EXPECT_EQ(host.log, (std::vector<std::string>{"shadow -2.000000", "draw"}));
}

}  // namespace
