// The settings' answers about light guns: in play, the shot's flash and the
// border's width.
#include "game/input/light_gun_settings.h"

#include <gtest/gtest.h>

#include "game/settings/launch_config.h"

namespace {

using vesk::game::LaunchConfig;

// Inputs are written even for seats past the player count, so a row can show that those are
// ignored: two players with inputs 0, 0, 3, 3 have no gun in play.
LaunchConfig withInputs(int players, int p1, int p2, int p3, int p4) {
  LaunchConfig cfg;
  cfg.players = players;
  cfg.p1input = p1;
  cfg.p2input = p2;
  cfg.p3input = p3;
  cfg.p4input = p4;
  return cfg;
}

// With gunflash 0 the flash needs both a gun in play and guntype 2. The other two values override
// that: 2 flashes with no gun at all, 1 keeps the flash off even with a flash gun.
TEST(LightGunSettings, InPlayAndFlash) {
  const struct {
    const char* what;
    LaunchConfig cfg;
    int guntype, gunflash;
    bool inPlay, flash;
  } kCases[] = {
      {"no gun, flash Auto", withInputs(2, 0, 0, 3, 3), 2, 0, false, false},
      {"player 1's gun, Auto, a flash gun", withInputs(1, 3, 0, 2, 2), 2, 0, true, true},
      {"player 2's gun, Auto, a border gun", withInputs(2, 0, 3, 2, 2), 1, 0, true, false},
      {"player 3's gun counts with three players", withInputs(3, 0, 0, 3, 2), 2, 0, true, true},
      {"player 4's gun, four players", withInputs(4, 0, 0, 2, 3), 2, 0, true, true},
      {"flash On without a gun", withInputs(2, 0, 0, 2, 2), 0, 2, false, true},
      {"flash Off with a gun", withInputs(2, 3, 0, 2, 2), 2, 1, true, false},
  };
  // Rows are taken by copy because the gun type and the flash choice are written into the row's
  // config, and kCases is const.
  for (auto c : kCases) {
    c.cfg.guntype = c.guntype;
    c.cfg.gunflash = c.gunflash;
    EXPECT_EQ(vesk::game::lightGunInPlay(c.cfg), c.inPlay) << c.what;
    EXPECT_EQ(vesk::game::gunFlashOn(c.cfg), c.flash) << c.what;
  }
}

// Choices 2, 3 and 4 are 1.2, 2.2 and 3.5 percent of the height, rounded to whole pixels: 720 x
// 0.022 = 15.84 gives 16.
TEST(LightGunSettings, BorderWidth) {
  const struct {
    int gunborder, guntype, height;
    bool gun;
    int px;
  } kCases[] = {
      {1, 1, 720, true, 0},     // Off
      {2, 0, 720, false, 9},    // 8.64
      {3, 0, 720, false, 16},   // 15.84
      {4, 0, 720, false, 25},   // 25.2
      {2, 0, 100, false, 2},    // 1.2, at least 2
      {4, 0, 1000, false, 35},  // 35
      {2, 0, 625, false, 8},    // 7.5 rounds away from zero
      {0, 1, 720, true, 16},    // Auto, a border gun in play: as 3
      {0, 1, 720, false, 0},    // Auto without a gun
      {0, 2, 720, true, 0},     // Auto with a flash gun
  };
  for (const auto& c : kCases) {
    // The fixed widths are asked for without a gun, so they must not depend on one being in play.
    LaunchConfig cfg = withInputs(2, c.gun ? 3 : 0, 0, 2, 2);
    cfg.gunborder = c.gunborder;
    cfg.guntype = c.guntype;
    EXPECT_EQ(vesk::game::gunBorderPx(cfg, c.height), c.px) << c.gunborder << " at " << c.height;
  }
}

}  // namespace
