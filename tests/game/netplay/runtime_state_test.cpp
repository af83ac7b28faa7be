#include "game/netplay/runtime_state.h"

#include <gtest/gtest.h>

#include <string>

#include "game/netplay/state_hash.h"
#include "tests/support/runtime_board.h"
#include "tests/support/scoped_env.h"

namespace {

using vesk::net::bootHash;
using vesk::net::gameHash;
using vesk::net::RuntimeState;
using vesk::net::stateHash;

struct Board : vesk::test::RuntimeBoard {};

TEST(GameHash, PlainPlayIsTheWorkMemoryHashAndTheSoundQueueIsLeftOut) {
  Board a, b;
  EXPECT_EQ(gameHash(a.rt), stateHash(a.mem));
  a.mem.set8(0x512350, 7);
  EXPECT_EQ(gameHash(a.rt), gameHash(b.rt));
  a.mem.set8(0x512330, 7);
  EXPECT_NE(gameHash(a.rt), gameHash(b.rt));
}

TEST(GameHash, FourSeatCoopCountsTheSeatsTriggerPulls) {
  Board a, b;
  a.logic.coop4 = b.logic.coop4 = 1;
  a.rt.shotsOnScreen[2] = 5;
  EXPECT_EQ(stateHash(a.mem), stateHash(b.mem));
  EXPECT_NE(gameHash(a.rt), gameHash(b.rt));
  // Outside 4-seat co-op the counters are not part of it.
  a.logic.coop4 = b.logic.coop4 = 0;
  EXPECT_EQ(gameHash(a.rt), gameHash(b.rt));
}

TEST(BootHash, IsStableNeverZeroAndSeesRegionsOutsideWorkMemory) {
  Board a, b;
  const auto h = bootHash(a.rt);
  EXPECT_NE(h, 0u);
  EXPECT_EQ(h, bootHash(a.rt));
  EXPECT_EQ(h, bootHash(b.rt));
  b.mem.set8(0x1000, 1);  // the program region
  EXPECT_NE(bootHash(b.rt), h);
  b.mem.set8(0x1000, 0);
  b.rt.cutScenes = !b.rt.cutScenes;
  EXPECT_NE(bootHash(b.rt), h);
}

TEST(BootHash, ThePartsLineIsPrintedOnlyWhenAsked) {
  Board a;
  testing::internal::CaptureStdout();
  bootHash(a.rt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  vesk::test::ScopedEnvValue on("VESK_BOOT_HASH_PARTS", "1");
  testing::internal::CaptureStdout();
  bootHash(a.rt);
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(line.rfind("boothash parts: ram ", 0), 0u) << line;
  EXPECT_NE(line.find(" ev 0\n"), std::string::npos) << line;
}

TEST(RuntimeState, ARestoreGivesBackMemoryAndTheRuntimesOwnState) {
  Board b;
  for (int i = 0; i < 3; ++i) b.rt.frame();
  RuntimeState saved;
  EXPECT_FALSE(saved.valid);
  saved.restore(b.rt);  // never saved: nothing happens
  saved.save(b.rt);
  const auto hash = gameHash(b.rt);
  const auto frame = b.rt.frameNumber;
  const int clock = b.logic.msClock;
  for (int i = 0; i < 10; ++i) b.rt.frame();
  b.mem.set32(0x540000, 0xDEADBEEF);
  b.rt.gunInput[1].x = 55;
  ASSERT_NE(gameHash(b.rt), hash);
  saved.restore(b.rt);
  EXPECT_EQ(gameHash(b.rt), hash);
  EXPECT_EQ(b.rt.frameNumber, frame);
  EXPECT_EQ(b.logic.msClock, clock);
  EXPECT_EQ(b.rt.gunInput[1].x, 0.0f);
  // A moved record carries the state; the one it came from is empty.
  RuntimeState moved(std::move(saved));
  EXPECT_TRUE(moved.valid);
  EXPECT_FALSE(saved.valid);
  b.rt.frame();
  moved.restore(b.rt);
  EXPECT_EQ(gameHash(b.rt), hash);
}

TEST(RuntimeState, TheRollbackProbeFindsTheSameFramesAfterARestore) {
  Board b;
  for (int i = 0; i < 5; ++i) b.rt.frame();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(vesk::net::rollbackProbe(b.rt, 20));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ROLLBACK probe at frame 5: the same after the restore\n");
  EXPECT_EQ(b.rt.frameNumber, 25u);
}

}  // namespace
