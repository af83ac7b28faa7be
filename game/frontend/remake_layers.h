// The remake look's frame as the front end hands it to the HUD each frame:
// the backdrop, the splatter picture, the static page (the base) with the
// part that changed, still and moving parts and the hand, with the keys
// that say what changed since the last frame. The pictures belong to the
// front end and stay valid until its next frame.
#pragma once

#include <cstdint>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::game {

struct Frontend::RemakeLayers {
  // One layer over the base: RGBA straight alpha, w x h, at (x, y) of the
  // base's pixels; moving parts also take their opacity and a horizontal
  // shift.
  struct Part {
    std::vector<std::uint8_t> pixels;
    int x = 0, y = 0, w = 0, h = 0;
    float alpha = 1;
    float shift = 0;
  };

  // The backdrop: a picture in memory (RGBA, or one grey byte a pixel) or
  // a ready texture; the corners of the menu area on it; its colour
  // multiply and add (0-255); the picture it fades from (0 the dark fill).
  const std::uint8_t* backdropPixels = nullptr;
  unsigned backdropTexture = 0;
  int backdropW = 0, backdropH = 0;
  std::uint8_t backdropGrey = 0;
  std::uintptr_t backdropStamp = 0;
  float backdropUv[4] = {0, 0, 1, 1};
  float backdropMul[3] = {1, 1, 1};
  float backdropAdd[3] = {0, 0, 0};
  unsigned fromTexture = 0;
  float fromUv[4] = {0, 0, 1, 1};
  float backdropAlpha = 1;
  std::uint8_t fromPicture = 0;
  // The static page: RGBA straight alpha, baseW x baseH; its version (one
  // more a redraw) and the rectangle x0, y0, x1, y1 that changed.
  const std::vector<std::uint8_t>* base = nullptr;
  int baseW = 0, baseH = 0;
  std::uint64_t baseVersion = 0;
  int baseDirty[4] = {0, 0, 0, 0};
  const std::vector<Part>* parts = nullptr;
  std::uint64_t partsVersion = 0;
  std::uint8_t noBackdrop = 0;
  const std::vector<Part>* animParts = nullptr;
  std::uint64_t animVersion = 0;
  // The hand cursor: RGBA, its sprite number (a new one uploads again),
  // top-left in logical units and opacity.
  const std::vector<std::uint8_t>* hand = nullptr;
  int handW = 0, handH = 0;
  int handSprite = 0;
  float handPos[2] = {0, 0};
  float handAlpha = 1;
  // The page's width in logical units of a 480-unit height; the main
  // menu's idle fade (0-1).
  int logicalWidth = 640;
  float idleFade = 0;
  // The splatter picture, cross-faded when its version changes.
  const std::vector<std::uint8_t>* splatter = nullptr;
  int splatterW = 0, splatterH = 0;
  std::uint64_t splatterVersion = 0;
  // Reds of every layer recoloured to the tint (0-255).
  std::uint8_t tintOn = 0;
  float tint[3] = {0, 0, 0};
};

}  // namespace vesk::game
