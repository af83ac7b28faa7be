#include "assets/stage_replacements.h"

namespace vesk {

namespace {

// 0 for 32 or less, 1 up to 64, ... 6 up to 2048, 7 above.
std::uint32_t sizeClass(std::uint32_t s) {
  std::uint32_t c = 0;
  for (std::uint32_t limit = 32; c < 7 && s > limit; limit *= 2) ++c;
  return c;
}

}  // namespace

std::uint32_t arcadeTextureKey(const Vertex& v) {
  return (((v.rect[0] >> 5) & 63u) << 11) | ((v.layer & 1u) << 17) | (((v.rect[1] >> 5) & 31u) << 6) |
         (sizeClass(v.rect[2]) << 3) | sizeClass(v.rect[3]);
}

}  // namespace vesk
