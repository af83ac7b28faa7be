// The in-game settings' backdrop: the paused game's picture, read back from
// the drawable, as the texture the menus draw behind them.
#pragma once

#include <cstdint>
#include <vector>

#include "src/loop/game_hooks.h"

namespace vesk {

// RGB pixels with the top row first as RGBA with alpha 255 and the bottom
// row first, as a GL texture takes them; empty when the picture is short.
std::vector<std::uint8_t> backdropPixels(const std::vector<std::uint8_t>& rgb, int width, int height);
// The "pause backdrop" texture of RGBA pixels, bottom row first: RGBA8,
// linear filtering; the record keeps the pixels.
PauseBackdrop backdropTexture(std::vector<std::uint8_t> rgba, int width, int height);

}  // namespace vesk
