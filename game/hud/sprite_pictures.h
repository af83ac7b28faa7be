// Single arcade 2D pictures as small RGBA images: the table from an arcade
// cell code to the PC edition's sprite that stands for it, a picture of one
// code from either art cropped to what it shows, and the recolouring of a
// label in the colours of another by brightness rank.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/pc_sprites.h"
#include "port/mem.h"

namespace vesk::game {

// A small RGBA picture, rows top first; empty with w = h = 0 for none.
struct SeatImg {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
};

// The PC sprite of each arcade cell code 0x000-0x275; 0 = none.
inline constexpr int kArcadeCodes = 630;
extern const std::array<std::uint16_t, kArcadeCodes> kArcadeToPcSprite;

// The smallest rectangle of a w x h picture that holds every texel whose
// alpha is not 0.
SeatImg crop(const std::vector<std::uint8_t>& rgba, int w, int h);

// The picture of one arcade code, cropped: the PC sprite that stands for it
// with `pc`, else composed from the arcade's own sprite banks.
SeatImg spriteImg(port::Mem& mem, bool pc, const assets::PcSprites& sprites, unsigned code);

// Gives the strongly red (targetBlue: blue) texels of the rectangle the
// colours of the strongly red (refBlue: blue) texels of the reference,
// matched by brightness rank; true when something changed.
bool rankRecolour(std::uint8_t* pic, int picW, int picH, int x, int y, int w, int h, int targetBlue,
                  const std::uint8_t* ref, std::size_t refCount, int refBlue);

}  // namespace vesk::game
