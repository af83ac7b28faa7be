// The settings' answers about light guns: whether one plays, whether a
// shot flashes the screen white, and how wide the white border round the
// picture is.
#pragma once

#include <cstdint>

namespace vesk::game {

class LaunchConfig;

// A seat in play has the light gun as its input.
bool lightGunInPlay(const LaunchConfig& cfg);
// On, or Auto with a gun of the flash type in play.
bool gunFlashOn(const LaunchConfig& cfg);
// The border's width in pixels for a picture `height` pixels high: 0 off,
// else at least 2.
std::int32_t gunBorderPx(const LaunchConfig& cfg, int height);

}  // namespace vesk::game
