// The Hangedman through the runtime, on both calculation paths: the
// Chapter 1 fly-by from its entry to its end, the Chapter 2 fight shot to
// death and the Chapter 4 rematch's opening, every routine of them reached
// through the routine table.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/body_rom.h"
#include "tests/support/game_host.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kEntry = 0x4EE70, kFlybyFrame = 0x4F000, kFightFrame = 0x4FAA0;
constexpr U kStates = 0xC1150, kSetups = 0xC1190, kSpawn = 0x180000;
constexpr U kStateRoutines[15] = {0,       0x4F080, 0x4F0C0, 0x503E0, 0x50700, 0x50930, 0x509F0, 0x50C10,
                                  0x51020, 0x51290, 0x515B0, 0x51B40, 0x51FA0, 0x50110, 0x528D0};

struct HangedmanFight : ::testing::TestWithParam<bool>, vesk::test::RuntimeBoard {
  vesk::test::BodyRom bodies{mem};
  U head = 0, boss = 0;

  void SetUp() override {
    rt.pcMode = GetParam() ? 1 : 0;
    mem.set32(A::kDrawKinds, A::kDrawBody);  // draw kind 0: a body
    for (U s = 0; s < 15; ++s) mem.set32(kStates + 4 * s, kStateRoutines[s]);
    mem.set32(kSetups, 0x4EEB0);
    mem.set32(kSetups + 4, 0x4F960);
    mem.set32(kSetups + 8, 0x527A0);
    bodies.body(50, 0, {{.model = 5001, .joint = 1}}, 2);
    mem.set8(A::kPartTable + 248 * 50 + 8 + 1, 40);  // a shot on the part costs 40
    mem.set16(kSpawn, 800);
    mem.set8(kSpawn + 4, 50);
    head = rt.task_group_create(0);
    mem.set32(A::kCurrentGroup, head);
    mem.set32(A::kCurrentTask, head);
    mem.set16(A::kPlayersInPlay, 1);
    mem.set32(rt.seat_record(0), 5);  // seat 0 in play
    mem.set32(A::kCameraMode, 2);
    // The camera matrix (stored matrix 1) the identity, as the camera leaves
    // it looking from the origin.
    vesk::test::loadMatrix(rt, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1);
  }
  void enter(I setup, I chapter) {
    mem.set8(A::kChapter, static_cast<std::uint8_t>(chapter));
    boss = rt.task_create(kEntry, 968);
    mem.set32(boss + 860, kSpawn);
    mem.set16(boss + 112, static_cast<std::uint16_t>(setup));
    mem.set16(boss + 204, 50);
  }
  bool live() {
    for (U t = mem.u32(head + 20); t != head && t != 0; t = mem.u32(t + 20))
      if (t == boss) return true;
    return false;
  }
  // Runs frames until the boss is gone or `until` holds; the routine words
  // it ran under, in order.
  template <class P>
  std::vector<U> frames(int most, P until) {
    std::vector<U> routines{mem.u32(boss)};
    for (int frame = 0; frame < most; ++frame) {
      rt.task_group_run(head);
      if (!live() || until()) break;
      if (mem.u32(boss) != routines.back() && mem.u32(boss) != A::kTaskUnlink) routines.push_back(mem.u32(boss));
    }
    return routines;
  }
  void expectAllPorted() {
    EXPECT_TRUE(rt.boundary.unportedCounts().empty());
    for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
  }
};

TEST_P(HangedmanFight, TheFlyByFliesOffWithTamsel) {
  enter(0, 0);
  const auto routines = frames(3000, [] { return false; });
  EXPECT_FALSE(live());
  EXPECT_EQ(routines, (std::vector<U>{kEntry, kFlybyFrame}));
  EXPECT_EQ(mem.u8(0x51E9F4), 1) << "gone";
  expectAllPorted();
}

TEST_P(HangedmanFight, TheChapterTwoBossCanBeShotToDeath) {
  enter(1, 1);
  const I beaten = rt.bossEvent4Count;
  const U scoreAt = rt.seat_record(0) + 8;
  const U score = mem.u32(scoreAt);
  // Through the intro's first frames, then a last shot.
  frames(10, [] { return false; });
  ASSERT_EQ(mem.u32(boss), kFightFrame);
  mem.set16(boss + 112, 40);
  const U part = mem.u32(mem.u32(mem.u32(boss + 200) + 36));
  mem.set32(part + 60, mem.u32(part + 60) | 2);
  mem.set32(boss + 88, mem.u32(boss + 88) | 0x101);
  frames(1, [] { return false; });
  EXPECT_EQ(mem.s16(boss + 92), 13) << "the death fall";
  frames(2000, [] { return false; });
  EXPECT_FALSE(live());
  EXPECT_EQ(rt.bossEvent4Count, beaten + 1);
  EXPECT_EQ(mem.u32(scoreAt), score + 1500);
  expectAllPorted();
}

TEST_P(HangedmanFight, TheRematchOpensIntoTheFlap) {
  mem.set16(kSpawn, 560);
  enter(2, 3);
  const auto routines = frames(400, [&] { return mem.s16(boss + 92) == 4; });
  EXPECT_EQ(routines, (std::vector<U>{kEntry, kFightFrame}));
  EXPECT_EQ(mem.s16(boss + 92), 4);
  EXPECT_EQ(mem.s16(boss + 112), 560);
  expectAllPorted();
}

INSTANTIATE_TEST_SUITE_P(BothPaths, HangedmanFight, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Host" : "Arcade"; });

}  // namespace
