/*
 * Answers questions about light guns from the launch settings alone, without looking at connected
 * devices.
 */
#include "game/input/light_gun_settings.h"

#include <algorithm>
#include <cmath>

#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

constexpr int kGunInput = 3;
// gunflash and guntype words.
constexpr int kAuto = 0, kFlashOn = 2, kBorderOff = 1, kBorderGun = 1, kFlashGun = 2;
// The border's share of the height for gunborder 2, 3 and 4 or more.
constexpr double kBorderShare[] = {0.012, 0.022, 0.035};

}  // namespace

bool lightGunInPlay(const LaunchConfig& cfg) {
  // Seats 3 and 4 count only from three players up, whatever input they have stored.
  return cfg.p1input == kGunInput || cfg.p2input == kGunInput ||
         (cfg.players >= 3 && (cfg.p3input == kGunInput || cfg.p4input == kGunInput));
}

bool gunFlashOn(const LaunchConfig& cfg) {
  if (cfg.gunflash == kFlashOn) return true;
  return cfg.gunflash == kAuto && cfg.guntype == kFlashGun && lightGunInPlay(cfg);
}

std::int32_t gunBorderPx(const LaunchConfig& cfg, int height) {
  int level = cfg.gunborder;
  if (level == kAuto) level = cfg.guntype == kBorderGun && lightGunInPlay(cfg) ? 3 : kBorderOff;
  if (level < 2) return 0;
  // Levels above 4 use the last share. Level 3 at height 1080 gives 1080 * 0.022 = 23.76, rounded
  // to 24 pixels.
  const double share = kBorderShare[std::min(level, 4) - 2];
  return std::max(2, static_cast<int>(std::lround(height * share)));
}

}  // namespace vesk::game
