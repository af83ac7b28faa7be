// The input test's light-gun aid checks: the white picture of a shot flash
// and the white border drawn offscreen, and which aids each combination of
// the gun settings turns on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"

namespace vesk {

// One probed pixel of an RGB picture (3 bytes a pixel, rows top first) as
// 0xRRGGBB; 0xDEAD for a point outside the picture.
std::uint32_t aidPixel(const std::vector<std::uint8_t>& rgb, int width, int height, int x, int y);

struct AidCheck {
  bool ok = false;
  std::string text;
};

// A Sinden gun's border for player 1's light gun with Shot Flash and Gun
// Border on Auto, over the live settings.
game::LaunchConfig sindenAuto(const game::LaunchConfig& live);
int sindenAutoBorder(const game::LaunchConfig& live, int height);

// The picture checks, drawn in a framebuffer of their own so that the
// window's picture is untouched: the flash over the whole window (bars
// included), then a Sinden gun's Auto border of the live settings.
std::vector<AidCheck> aidPictureChecks(const game::LaunchConfig& live, int width, int height);

// The aids by settings alone, changed step by step on a copy of the live
// settings: a CRT gun flashes, an IR gun has neither aid, a Sinden gun gets
// a border, no gun in play has neither, On and the thick border force both
// (wider than `sindenBorder`), Off and Off give neither.
AidCheck aidsByType(const game::LaunchConfig& live, int height, int sindenBorder);

}  // namespace vesk
