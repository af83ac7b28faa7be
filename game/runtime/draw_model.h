// One model drawn by the game logic in the current game frame.
#pragma once

#include <array>
#include <cstdint>

namespace vesk::game {

struct DrawModel {
  std::uint32_t model = 0;
  // The 3x3 part row by row, then the translation: a model point p lands at
  // M^T p + t in camera space, as with the game camera.
  std::array<float, 12> matrix{};
  std::array<float, 3> light{};
  std::uint8_t sky = 0;
  std::uint8_t shadow = 0;
  float shadowValue = 0;
  std::array<float, 12> shadowRows{};
  std::uint32_t body = 0;
  std::uint8_t fade = 255;
  std::int8_t coopSeat = -1;
  std::int16_t set = -1;
  std::uint32_t task = 0;
  std::uint32_t part = 0;
  std::int16_t partId = -1;
  std::uint32_t bossPart = 0;
  bool operator==(const DrawModel&) const = default;
};

}  // namespace vesk::game
