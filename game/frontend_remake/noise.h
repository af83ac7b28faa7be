// The deterministic hash, value noise and fractal noise from which every procedural texture
// of the remake look (paper, text wear, blood, hand prints) is made.
#pragma once

#include <cmath>
#include <cstdint>

namespace vesk::game {

// A float in [0, 1) from three integers, all arithmetic modulo 2^32.
inline float noiseHash(std::int32_t x, std::int32_t y, std::int32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h ^= h >> 13;
  h *= 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

// Smoothly interpolated noiseHash over the integer grid. At a whole-number y
// it is the one-dimensional noise along x of row y, so rows serve as
// independent channels.
inline float valueNoise(float x, float y, std::int32_t seed) {
  const float fx0 = std::floor(x), fy0 = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx0), iy = static_cast<std::int32_t>(fy0);
  const float fx = x - fx0, fy = y - fy0;
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = noiseHash(ix, iy, seed), b = noiseHash(ix + 1, iy, seed);
  const float c = noiseHash(ix, iy + 1, seed), d = noiseHash(ix + 1, iy + 1, seed);
  const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
  return top * (1 - sy) + bottom * sy;
}

// Fractal value noise: three octaves at frequencies 1, 2.1 and 4.3, weights
// 0.55, 0.3 and 0.15, in [0, 1). Fixed y lines serve as independent
// channels of one seed.
inline float fbm(float x, float y, std::int32_t seed) {
  return 0.55f * valueNoise(x, y, seed) + 0.3f * valueNoise(2.1f * x, 2.1f * y, seed + 17) +
         0.15f * valueNoise(4.3f * x, 4.3f * y, seed + 31);
}

}  // namespace vesk::game
