// The settings record: defaults, copies and the lives code.
#include "game/settings/launch_config.h"

#include <gtest/gtest.h>

namespace {

using vesk::game::LaunchConfig;

// Pins down the settings record by value: what a default-built one holds, that changing a copy
// leaves its source alone, and how a lives code maps to a start and a most count in both
// directions. The last test covers the cheats block, which belongs to the whole process and not to
// a record.
TEST(LaunchConfig, FreshRecordsHoldTheDefaultsAndCompareEqual) {
  const LaunchConfig a, b;
  EXPECT_EQ(a, b);
  // The members that have no line of their own (the file fixture checks the rest).
  EXPECT_EQ(a.baseFolder, "");
  EXPECT_EQ(a.drawdepth, 1);
  EXPECT_EQ(a.calibrateNext, 0);
  EXPECT_EQ(a.bots, (LaunchConfig::SeatInts{0, 0, 0, 0}));
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(a.keyBinds[seat], vesk::game::defaultKeys(seat));
    EXPECT_FALSE(a.padBinds[seat].custom);
    EXPECT_EQ(a.gunCal[seat], (std::array<float, 4>{0.1f, 0.1f, 0.9f, 0.9f}));
    EXPECT_EQ(a.pads[seat].trigger, 3);
    EXPECT_EQ(a.pads[seat].adaptive, 2);
    EXPECT_EQ(a.pads[seat].rumblehit, 2);
    EXPECT_EQ(a.pads[seat].rumbleenemy, 1);
    EXPECT_EQ(a.pads[seat].rumblereload, 1);
    for (const vesk::game::PadStyle& k : a.pads[seat].kinds) {
      EXPECT_EQ(k.aimstick + k.aimfine + k.aimgyro + k.aimtouch, 400);
      EXPECT_EQ(k.vert, 10);
      EXPECT_EQ(k.dead, 2);
      EXPECT_EQ(k.curve, 2);
      EXPECT_EQ(k.turbo, 1);
      EXPECT_EQ(k.smooth, 1);
      EXPECT_EQ(k.shake, 2);
      EXPECT_EQ(
          k.tighten + k.gaccel + k.invert + k.stick + k.shoot + k.space + k.touch + k.touchclick,
          0);
    }
  }
  EXPECT_EQ(a.qwel_packs, "builtin");
  // Code 9 means 3 to start and at most 5, as the table of lives codes below shows.
  EXPECT_EQ(a.lives, 9);
}

TEST(LaunchConfig, CopiesAreDeep) {
  LaunchConfig a;
  a.mods = {"ragdoll"};
  a.modSettings["ragdoll.mass"] = "1";
  a.netname = "Ana";
  LaunchConfig b = a;
  b.mods.push_back("gore");
  b.modSettings["ragdoll.mass"] = "2";
  // Written in place, so a string buffer shared with a would show up in a.netname.
  b.netname[0] = 'E';
  EXPECT_EQ(a.mods, (LaunchConfig::Names{"ragdoll"}));
  EXPECT_EQ(a.modSettings.at("ragdoll.mass"), "1");
  EXPECT_EQ(a.netname, "Ana");
  LaunchConfig c;
  c = b;
  EXPECT_EQ(c, b);
  EXPECT_NE(c, a);
}

TEST(LaunchConfig, LivesCodesTurnIntoPairsAndBack) {
  // Small codes up to 11 are list entries, such as 9 for 3 and 5. Above them the high hex digit is
  // the start and the low one the most: 0x67 gives 6 and 7. What fits neither falls back to 3 and
  // 5, as 0x10 does with a most below its start.
  struct Case {
    int code, start, most;
  } cases[] = {
      {9, 3, 5},    {0, 1, 3},  {11, 5, 5},   {0x19, 1, 9}, {0x67, 6, 7}, {0x99, 9, 9},
      {0x10, 3, 5}, {12, 3, 5}, {0x1A, 3, 5}, {-1, 3, 5},   {0xA9, 3, 5},
  };
  for (const Case& c : cases) {
    const vesk::game::LivesPair p = vesk::game::livesOf(c.code);
    EXPECT_EQ(p.start, c.start) << c.code;
    EXPECT_EQ(p.most, c.most) << c.code;
  }
  EXPECT_EQ(vesk::game::livesCode(4, 5), 10);
  EXPECT_EQ(vesk::game::livesCode(1, 4), 3);
  EXPECT_EQ(vesk::game::livesCode(6, 7), 0x67);
  EXPECT_EQ(vesk::game::livesCode(0, 0), 0x11);  // held at 1 to start and at least that most
  // The start 12 is held at 9, then the most is raised from 2 to that start.
  EXPECT_EQ(vesk::game::livesCode(12, 2), 0x99);
  EXPECT_FALSE(vesk::game::livesValid(0x10));
  EXPECT_TRUE(vesk::game::livesValid(0x14));
}

TEST(LaunchConfig, CheatsAreOneProcessWideBlockStartingClear) {
  auto& c = vesk::game::cheats();
  EXPECT_EQ(c, (std::array<std::uint8_t, 4>{}));
  c[1] = 1;
  EXPECT_EQ(vesk::game::cheats()[1], 1);
  // Cleared again because the block outlives this test.
  c[1] = 0;
}

}  // namespace
