// The host-side math of the game logic: the arcade program's sine, cosine and
// arctangent tables, its 3x4 matrices and its atan2. Results follow the table
// values, not the host's own trigonometry, so that turns and aim land on the
// same steps as on the board.
#pragma once

#include <array>
#include <bit>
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
  // R * p + t, component r summed as ((R[r][0] x + R[r][1] y) + R[r][2] z) + t[r].
  std::array<float, 3> apply(float x, float y, float z) const;
  // Post-multiply by a translation: t becomes R * p + t.
  void translate(float x, float y, float z) {
    const auto t = apply(x, y, z);
    m[9] = t[0], m[10] = t[1], m[11] = t[2];
  }
  // this = this o b (b applied first).
  void mul(const float* b);
  // this = b o this (this applied first).
  void mul_stored(const float* b);

  friend bool operator==(const Matrix&, const Matrix&) = default;
};

// A matrix given in the coprocessor's layout (basis rows: the 3x3 part
// transposed, the translation last): (w0, w3, w6, w1, w4, w7, w2, w5, w8,
// w9, w10, w11).
Matrix from_copro(const std::array<float, 12>& w);

// The angle of (x, y) in 4096ths of a turn, -2048..2048, from the table.
std::int32_t atan2(float y, float x);

// The table of fast_sqrt: entry k is the bit pattern of the float nearest to
// sqrt(g * (1 + (k & 127) / 128)) less that of 1.0, g = 2 for k >= 128, else
// 1. Built once, on the first use from any thread.
std::array<std::uint32_t, 256> make_fast_sqrt_table();
inline const std::array<std::uint32_t, 256>& fast_sqrt_table() {
  static const std::array<std::uint32_t, 256> table = make_fast_sqrt_table();
  return table;
}

// The PC edition's square root: the exponent halved and the top seven bits of
// the mantissa looked up in a 256-entry table, without interpolation. Exact
// for powers of four and squares such as 9; 0 gives 7.666467e-20, not 0;
// negative inputs give meaningless values. Inline and without a division or
// a library call: every distance of PC Mode goes through it.
inline float fast_sqrt(float x) {
  const auto i = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t e = i - 0x3F800000u;
  // The exponent's lowest bit chooses the half of the table, the mantissa's
  // top seven bits the entry; the exponent itself is halved with its sign.
  const std::uint32_t k = ((e & 0x800000u) | (i & 0x7F0000u)) >> 16;
  const auto half = static_cast<std::uint32_t>(static_cast<std::int32_t>(e) >> 1);
  return std::bit_cast<float>(fast_sqrt_table()[k] + (half & 0xFF800000u) + 0x3F800000u);
}

// A pitch past a quarter turn (bits 14 and 15 differ) folded back, the
// heading turned by half.
inline void fold(std::uint32_t& heading, std::uint32_t& pitch) {
  if (((pitch >> 15) ^ (pitch >> 14)) & 1) {
    pitch = 0x8000u - pitch;
    heading += 0x8000u;
  }
}

// The inverse of an affine matrix (R by its cofactors, then -R^-1 t).
Matrix inverse(const Matrix& a);

// A camera's matrix (camera to world: the eye, then rotations about y, x
// and z) and its view matrix (world to camera), as the coprocessor builds
// them from an eye and three angles.
Matrix camera_matrix(const std::array<float, 3>& eye, std::uint32_t ax, std::uint32_t ay, std::uint32_t az);
Matrix view_matrix(const std::array<float, 3>& eye, std::uint32_t ax, std::uint32_t ay, std::uint32_t az);

// The angles of a rotation m as a view base takes them: about y (of the
// two solutions, the one within a quarter turn of the hint h), about z and
// about x; by the table square root and arctangent.
void camera_heading(const Matrix& m, std::uint32_t h, std::uint32_t& ay, std::uint32_t& az, std::uint32_t& ax);

// Heading and pitch of the direction (x, y, z), in 65,536ths of a turn: a
// pitch past a quarter turn is folded back and the heading turned by half.
void vec_angles(float x, float y, float z, std::uint32_t& heading, std::uint32_t& pitch);

// The host form of walking toward a target: the unit direction (y 0) and
// the heading toward it, and whether the target lies nearer than reach.
bool walk_to(float ox, float oz, float tx, float tz, float reach, float (&direction)[3], std::uint32_t& heading);

// The cosine of the angle between a and b, by the table square root.
inline float vec_cos(float ax, float ay, float az, float bx, float by, float bz) {
  const float dot = (ax * bx + ay * by) + az * bz;
  return dot / (fast_sqrt((bx * bx + by * by) + bz * bz) * fast_sqrt((ax * ax + ay * ay) + az * az));
}

// The key search of a camera path channel: the block at word b has a header
// (low 16 bits n, signed: the search start n / 2; high 16 bits the search
// depth), then four words a key: time, value, slope in, slope out. The key
// that ends the segment holding t; word(k) reads the data's word k.
template <class Word>
std::int32_t path_key(const Word& word, std::uint32_t b, float t) {
  const std::uint32_t h = word(b);
  const std::int32_t n = static_cast<std::int16_t>(h & 0xFFFF);
  const std::int32_t depth = static_cast<std::int32_t>(h) >> 16;
  const auto time = [&](std::int32_t k) { return std::bit_cast<float>(word(b + 1 + 4 * static_cast<std::uint32_t>(k))); };
  std::int32_t k = n / 2;
  if (depth >= 2) {
    std::int32_t step = n / 4;
    for (std::int32_t r = 1; r < depth; ++r) {
      k = t > time(k) ? k + step : k - step;
      step /= 2;
    }
  }
  return t > time(k) ? k + 1 : k;
}

// One channel of a camera path at t frames: the cubic Hermite segment
// between the key before path_key's and that key, with slopes per frame,
// summed in single precision in the program's order of terms.
template <class Word>
float path_curve(const Word& word, std::uint32_t b, float t) {
  const std::uint32_t i = b + 4 * static_cast<std::uint32_t>(path_key(word, b, t));
  const auto f = [&](std::uint32_t k) { return std::bit_cast<float>(word(k)); };
  const float ta = f(i - 3), va = f(i - 2), sa = f(i), tb = f(i + 1), vb = f(i + 2), sb = f(i + 3);
  const float s = t - ta, l = tb - ta;
  const float s2 = s * s, s3 = s2 * s, l2 = l * l, l3 = l2 * l;
  return (s3 / l2 - s2 / l) * sb + (s3 / l2 - 2.0f * s2 / l + s) * sa + (3.0f * s2 / l2 - 2.0f * s3 / l3) * vb +
         (2.0f * s3 / l3 - 3.0f * s2 / l2 + 1.0f) * va;
}

// An enemy's turning step toward a target (enemy_ai.cpp): the new heading,
// not wrapped. enemy_turn_step takes the wanted heading and the cosine
// between the forward axis and the direction.
std::int32_t enemy_turn(std::int32_t heading, const std::array<float, 3>& position,
                        const std::array<float, 3>& target, bool backwards, bool steady);
std::int32_t enemy_turn_step(std::int32_t heading, std::int32_t want, float c, bool backwards, bool steady);

// The heading of point seen from an object at pos with the angles ax, ay, az,
// relative to the object's facing, as a 16-bit angle (enemy_targets.cpp).
std::int32_t angle_to_point(const std::array<float, 3>& pos, std::uint32_t ax, std::uint32_t ay, std::uint32_t az,
                            const std::array<float, 3>& point);

// The tumbling box record, its 18 words as they lie in emulated memory.
struct TumbleBox {
  float extent[6];        // x0, x1, y0, y1, z0, z1 in the object's frame
  std::int32_t accel;     // angular acceleration, 16-bit angle units a frame squared
  std::int32_t speed;     // angular speed, the angle rolled in a frame
  std::int32_t sidesLeft; // side changes before the box rests
  std::uint32_t unused;
  float axis[3];          // the tumble axis, a unit vector in the world
  std::uint32_t state;    // 0 falling, 1 landed, 2 tumbling, 3 or more at rest
  std::int32_t side;      // the side of the last step, 0 or 1
  float up[3];            // the object's axis that pointed most upward on landing
};
static_assert(sizeof(TumbleBox) == 72);

// The start of a tumble from the object's angles: the up axis, the tumble
// axis and the first acceleration, speed and side.
void tumble_start(std::uint32_t ax, std::uint32_t ay, std::uint32_t az, TumbleBox& box);
// One rolling step about the lowest of the corners (24 floats), lifted onto
// the floor when below it; the pivot taken is written to pivot.
void tumble_bounce(float (&pos)[3], std::uint32_t (&ang)[3], TumbleBox& box, const float (&corners)[24],
                   float (&pivot)[3], float floor);
// On which side of the plane through axis a and the direction p the point q lies.
bool tumble_side(const float (&p)[3], const float (&q)[3], const float (&a)[3]);
// The rotation by angle about the axis (normalised here), from the sine table.
void axis_matrix(float ax, float ay, float az, std::uint32_t angle, std::array<float, 12>& out);

// Look-at: a goal angle held within 0x2000 of rest; one step of 0xC0 from o
// toward g the shorter way across the 16-bit wrap (the goal within a step),
// masked to 16 bits.
std::uint32_t look_limit(std::uint32_t goal);
std::uint32_t look_ease(std::uint32_t o, std::uint32_t g);
// The yaw and pitch (16-bit) of a world point seen from the head matrix m
// turned a quarter about y, s taking view space to the world.
struct LookAngles {
  std::uint32_t yaw, pitch;
};
LookAngles look_angles(const Matrix& m, const Matrix& s, float x, float y, float z);
// Eases yaw and pitch toward the point's limited angles and turns m by them:
// about y by the yaw, about z by minus the pitch.
void look_turn(Matrix& m, const Matrix& s, float x, float y, float z, std::uint32_t& yaw, std::uint32_t& pitch);

}  // namespace vesk::port::pm
