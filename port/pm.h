// The host-side math of the game logic: the arcade program's sine, cosine and
// arctangent tables, its 3x4 matrices and its atan2. Results follow the table
// values, not the host's own trigonometry, so that turns and aim land on the
// same steps as on the board.
#pragma once

#include <array>
#include <cstdint>

namespace vesk::port::pm {

// Angles: 65,536 units a turn; only the low 16 bits count. The table index is
// the low 16 bits read as signed, divided by 16 toward zero, low 12 bits.
constexpr int trigIndex(std::uint32_t angle) {
  return (static_cast<std::int16_t>(angle & 0xFFFF) / 16) & 0xFFF;
}

struct SinCos {
  float sin;
  float cos;
};

struct TrigTable {
  std::array<SinCos, 4096> t;  // entry i: the angle 2*pi*i/4096
};

struct AtanTable {
  std::array<std::int32_t, 1025> t;  // entry i: atan(i/1024) in 4096ths of a turn
};

const TrigTable& trig_table();
const AtanTable& atan_table();

// Elements 0..8 are R row by row (R[r][c] = m[3r + c]), 9..11 the translation:
// a point v maps to R*v + t. Matrices in emulated memory use the same layout.
struct Matrix {
  std::array<float, 12> m{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

  static Matrix identity() { return {}; }

  // Post-multiply R by a rotation about one axis; t is kept.
  void rotate_x(std::uint32_t angle);
  void rotate_y(std::uint32_t angle);
  void rotate_z(std::uint32_t angle);
  // this = this o b (b applied first).
  void mul(const float* b);
  // this = b o this (this applied first).
  void mul_stored(const float* b);

  friend bool operator==(const Matrix&, const Matrix&) = default;
};

// The angle of (x, y) in 4096ths of a turn, -2048..2048, from the table.
std::int32_t atan2(float y, float x);

}  // namespace vesk::port::pm
