// The typing state's starting values, the hold hooks it leaves behind, and
// giving a held target its life back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "port/game.h"

namespace vesk::game {
namespace {

TEST(TypingState, ANewStateStartsEmptyWithItsDefaults) {
  const Typing t;
  EXPECT_EQ(t.difficulty, 4);
  EXPECT_EQ(t.drillLength, 30);
  EXPECT_EQ(t.chapter, -1);
  EXPECT_EQ(t.shortestHitGap, UINT32_MAX);
  EXPECT_TRUE(t.beforeFirstSentence);
  EXPECT_EQ(t.peopleBase, INT_MIN);
  EXPECT_TRUE(t.targets.empty());
  EXPECT_EQ(t.locked, 0u);
  EXPECT_EQ(t.runtime, nullptr);
  EXPECT_EQ(t.config.dictionary, "default");
  Typing::Target target;
  EXPECT_EQ(target.firstKeyTime, -1);
  EXPECT_EQ(target.band, 1);
  EXPECT_EQ(target.lifeLeft, -1);
}

TEST(TypingState, TraceSwitchesAreReadAtConstruction) {
  ::setenv("VESK_QWEL_TRACE", "", 1);
  ::unsetenv("VESK_QWEL_NOLATCH");
  const Typing traced;
  ::unsetenv("VESK_QWEL_TRACE");
  ::setenv("VESK_QWEL_NOLATCH", "1", 1);
  const Typing unlatched;
  ::unsetenv("VESK_QWEL_NOLATCH");
  EXPECT_TRUE(traced.trace);
  EXPECT_FALSE(traced.noLatch);
  EXPECT_FALSE(unlatched.trace);
  EXPECT_TRUE(unlatched.noLatch);
}

bool holdAll(std::uint32_t) { return true; }

TEST(TypingState, AStateThatNeverInstalledTheHooksLeavesThemAlone) {
  port::gAttackHold = holdAll;
  { Typing t; }
  EXPECT_EQ(port::gAttackHold.load(), &holdAll);
  port::gAttackHold = nullptr;
}

struct Held : ::testing::Test {
  static constexpr std::uint32_t kTask = 0x600000;
  port::Mem mem;
  std::vector<std::uint32_t> copro = std::vector<std::uint32_t>(256);
  port::Gxu gxu{copro.data(), copro.size()};
  Runtime rt{mem, gxu};
  Typing t;
  Typing::Target target;

  Held() {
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

TEST_F(Held, ReleaseGivesTheSavedLifeBack) {
  t.release(rt, target);
  EXPECT_EQ(life(), 120);
  EXPECT_FALSE(target.holding);
  // Not holding: nothing changes.
  mem.set16(kTask + 0x70, 500);
  t.release(rt, target);
  EXPECT_EQ(life(), 500);
}

TEST_F(Held, ASavedLifeBelowTwoComesBackAsOne) {
  for (std::int16_t saved : {0, 1, -5}) {
    target.holding = true;
    target.savedLife = saved;
    mem.set16(kTask + 0x70, 30000);
    t.release(rt, target);
    EXPECT_EQ(life(), 1) << saved;
  }
}

TEST_F(Held, ReleaseLeavesAnObjectThatIsGoneOrDead) {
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
    mem.set16(kTask + 0x70, std::uint16_t(k.life));
    target.holding = true;
    t.release(rt, target);
    EXPECT_EQ(life(), k.life) << k.what;
    EXPECT_FALSE(target.holding) << k.what;
  }
}

}  // namespace
}  // namespace vesk::game
