// The Chapter 3 boss fight through the runtime, on both calculation paths:
// the Hermit enters, spits, is shot off the wall, drops, returns on the
// floor and is shot to death, every routine of it reached through the
// routine table.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/hermit_rom.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using vesk::test::HermitRom;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kEntry = 0x85430, kFrame = 0x85700, kDeath = 0x879E0, kBall = 0x86CB0;
constexpr U kFloorFight = 0x51E9BC, kFreeDead = 0x51EA3D;

struct HermitFight : ::testing::TestWithParam<bool>, vesk::test::RuntimeBoard {
  HermitRom rom{mem};
  U head = 0, boss = 0;

  void SetUp() override {
    rt.pcMode = GetParam() ? 1 : 0;
    mem.set32(A::kDrawKinds, A::kDrawBody);  // draw kind 0: a body
    const std::array<float, 12> one = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int slot : {1, 5, 6}) vesk::test::loadMatrix(rt, one, slot);
    for (auto& m : rt.pmStored) std::copy(one.begin(), one.end(), m.m.begin());
    for (int n : {0, 6, 28, 29, 30, 31}) rom.script(n, {{20, 0, 0, 0}, {1, 30, 0, 0}});
    head = rt.task_group_create(0);
    mem.set32(A::kCurrentGroup, head);
    mem.set32(A::kCurrentTask, head);
    mem.set8(A::kChapter, 2);
    mem.set16(A::kPlayersInPlay, 1);
    mem.set32(rt.seat_record(0), 5);  // seat 0 in play
    mem.set32(A::kCameraMode, 2);
    boss = rt.task_create(kEntry, 968);
    mem.set32(boss + 860, HermitRom::kSpawn);
    mem.set16(boss + 112, 150);
  }
  U rec() { return mem.u32(boss + 892); }
  // The body part of class 27, shot by seat 0 this frame.
  void shoot() {
    const U part = mem.u32(mem.u32(mem.u32(boss + 200) + 36) + 4);
    mem.set32(part + 60, mem.u32(part + 60) | 2);
    mem.set32(boss + 88, mem.u32(boss + 88) | 2);
  }
  bool alive(U task) {
    for (U t = mem.u32(head + 20); t != head && t != 0; t = mem.u32(t + 20))
      if (t == task && mem.u32(t) != A::kTaskUnlink) return true;
    return false;
  }
};

TEST_P(HermitFight, TheChapterThreeBossCanBeBeaten) {
  std::vector<U> routines{kEntry};
  const I beaten = rt.bossEvent4Count;
  const U scoreAt = rt.seat_record(0) + 8;
  U killPoints = 0;
  bool spat = false, dropped = false, gone = false;
  for (int frame = 0; frame < 20000 && !gone; ++frame) {
    mem.set32(A::kSpriteFrame, mem.u32(A::kSpriteFrame) + 1);
    if (mem.u32(boss) == kFrame && (mem.u32(boss + 88) & 1) != 0 && frame % 150 == 0) shoot();
    if (mem.s16(boss + 96) == 31 && mem.s16(boss + 102) >= 4) {
      mem.setf32(boss + 40, 2500.0f);  // it has walked off; the event lets it back
      mem.set8(kFloorFight, 1);
    }
    if (mem.u32(boss) == kDeath && mem.s16(boss + 102) == 2) mem.set8(kFreeDead, 1);
    const U score = mem.u32(scoreAt);
    const bool living = mem.u32(boss) != kDeath;
    rt.task_group_run(head);
    if (living && mem.u32(boss) == kDeath) killPoints = mem.u32(scoreAt) - score;
    for (U t = mem.u32(head + 20); t != head && t != 0; t = mem.u32(t + 20)) spat |= mem.u32(t) == kBall;
    if (!alive(boss)) {
      gone = true;
      break;
    }
    dropped |= mem.u8(rec() + 5) != 0;
    if (mem.u32(boss) != routines.back()) routines.push_back(mem.u32(boss));
    // Outside PC Mode and boss mode the dead boss stays in its last pose.
    if (!GetParam() && mem.u32(boss) == kDeath && mem.s16(boss + 102) == 2 && frame % 100 == 0) break;
  }
  EXPECT_TRUE(spat);
  EXPECT_TRUE(dropped) << "it dropped to the floor";
  EXPECT_EQ(gone, GetParam()) << "PC Mode frees the dead boss";
  EXPECT_EQ(routines, (std::vector<U>{kEntry, 0x85550, kFrame, kDeath}));
  EXPECT_EQ(rt.bossEvent4Count, beaten + 1);
  EXPECT_EQ(killPoints, 1500u);
  for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
}

INSTANTIATE_TEST_SUITE_P(BothPaths, HermitFight, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Host" : "Arcade"; });

}  // namespace
