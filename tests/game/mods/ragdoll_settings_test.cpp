// The rag-doll mod's settings from the pack's chosen texts, and the moving
// props that may be walls.
#include <gtest/gtest.h>

#include "tests/game/mods/ragdoll_fixture.h"

namespace {

using vesk::game::ragdollConfigure;
using vesk::game::ragdollSettings;

// The settings are global, so each test switches the mod off and clears its choices when it ends.
struct SettingsGuard : ::testing::Test {
  void TearDown() override { ragdollConfigure(false, {}); }
};
using RagdollSettings = SettingsGuard;

TEST_F(RagdollSettings, AnEmptyMapGivesTheDefaults) {
  ragdollConfigure(true, {});
  const auto& s = *ragdollSettings();
  EXPECT_TRUE(s.enabled);
  EXPECT_EQ(s.push, 1.0f);
  EXPECT_EQ(s.friction, 0.12f);
  EXPECT_EQ(s.stayFrames, 480);
  EXPECT_EQ(s.gravity, 1.0f);
  EXPECT_TRUE(s.gore);
}

TEST_F(RagdollSettings, StayTextsBecomeFrames) {
  // The leading number counts seconds of 60 frames, held between 60 and 7200: "  +2x" gives 120,
  // "-5 s" is raised to 60 and "999" is cut to 7200. Text without a number gives 60 too. Only the
  // exact word "Arcade" gives 0.
  const struct {
    const char* text;
    int frames;
  } cases[] = {{"Arcade", 0}, {"4 s", 240}, {"15 s", 900}, {"30 s", 1800}, {"0 s", 60},   {"1 s", 60},
               {"999", 7200}, {"  +2x", 120}, {"-5 s", 60}, {"s", 60},    {"arcade", 60}, {"99999999999999999999", 7200}};
  for (const auto& c : cases) {
    ragdollConfigure(true, {{"stay", c.text}});
    EXPECT_EQ(ragdollSettings()->stayFrames, c.frames) << c.text;
  }
}

TEST_F(RagdollSettings, ChoicesAreExactAndCaseSensitive) {
  // The choices are read even while the mod is off.
  ragdollConfigure(false, {{"friction", "Rough"}, {"gravity", "Heavy"}, {"gore", "Off"}});
  EXPECT_FALSE(ragdollSettings()->enabled);
  EXPECT_EQ(ragdollSettings()->friction, 0.3f);
  EXPECT_EQ(ragdollSettings()->gravity, 1.7f);
  EXPECT_FALSE(ragdollSettings()->gore);
  ragdollConfigure(true, {{"friction", "Smooth"}, {"gravity", "Low"}, {"gore", "off"}});
  EXPECT_EQ(ragdollSettings()->friction, 0.05f);
  EXPECT_EQ(ragdollSettings()->gravity, 0.5f);
  EXPECT_TRUE(ragdollSettings()->gore);
  // An unknown text gives the default and not the value from the call before: friction goes from
  // 0.05 back to 0.12.
  ragdollConfigure(true, {{"friction", "rough"}, {"gravity", "heavy"}});
  EXPECT_EQ(ragdollSettings()->friction, 0.12f);
  EXPECT_EQ(ragdollSettings()->gravity, 1.0f);
}

TEST(RagdollProps, EffectsAndHeldObjectsAreNoWalls) {
  vesk::test::RuntimeBoard b;
  constexpr std::uint32_t kTask = 0x560000;
  // A prop with no task may be a wall.
  EXPECT_TRUE(vesk::game::ragdollPropTask(b.rt, 0));
  // The listed routines are the exceptions; an unknown routine, or 0, still makes a wall.
  const struct {
    std::uint32_t routine;
    bool wall;
  } cases[] = {{0x42C20, false}, {0x44EF0, false}, {0x95140, false}, {0x3D260, false},
               {0x39A0, false},  {0x12340, true},  {0, true}};
  for (const auto& c : cases) {
    b.mem.set32(kTask, c.routine);
    EXPECT_EQ(vesk::game::ragdollPropTask(b.rt, kTask), c.wall) << std::hex << c.routine;
  }
}

}  // namespace
