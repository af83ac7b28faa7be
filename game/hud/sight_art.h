// A seat's sight as a picture: the PC edition's sight sprites (recoloured
// for the arcade's look), the built-in arcade sight, pixel art drawn by rule
// and the custom crosshair pictures, with the size it is drawn at and the
// point that lies on the aim.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/pc_sprites.h"
#include "game/hud/sight_catalogue.h"

namespace vesk::game {

struct SightArt {
  std::vector<std::uint8_t> pixels;  // RGBA, rows top first
  int width = 0, height = 0;
  // The drawn rectangle at the height the art was made for (pixel art and
  // custom pictures; sprite sights are sized when drawn), and the point of
  // it on the aim.
  int drawWidth = 0, drawHeight = 0;
  int hotX = 0, hotY = 0;
  bool smooth = false;  // linear filtering: the picture is scaled
};

// The third and fourth seats' ramps, dark to light, that recolour the
// second seat's blue art.
inline constexpr std::uint8_t kPlayerRamp[2][5][3] = {
    {{4, 24, 8}, {14, 88, 30}, {40, 176, 56}, {140, 242, 112}, {236, 255, 226}},
    {{44, 26, 0}, {146, 92, 0}, {236, 180, 16}, {255, 230, 84}, {255, 252, 216}}};

// Custom pictures larger than this on either side are refused.
inline constexpr int kMostCustomSide = 1024;

// The art of a seat's settings for a window `height` pixels high, coloured
// for the colour seat (0-3); false (with the simple cross in art and the
// reason in error) when a custom set cannot be used.
bool seatSightArt(const SeatSight& sight, bool pcModels, const assets::PcSprites* sprites,
                  const std::vector<CustomSight>& sets, int colourSeat, int height, SightArt& art,
                  std::string* error);
// The sprite sight: the PC one (pcStyle 1) or the arcade one (0), the
// built-in arcade sight without sprites.
bool sightSpriteArt(const assets::PcSprites* sprites, int pcStyle, int colourSeat, int height,
                    SightArt& art, std::uint32_t rgb);
// The pixel-art styles and the custom pictures (style 9 with its set).
bool sightPixelArt(int style, int size, int thickness, const CustomSight* set, int height,
                   int colourSeat, SightArt& art, std::string* error, std::uint32_t rgb);

}  // namespace vesk::game
