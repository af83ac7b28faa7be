// Rotations as row-major 3 x 3 matrices: from three angles, from a
// quaternion and back.
#pragma once

#include <cmath>

namespace vesk {

// The rotation matrix Rz * Ry * Rx of three angles in radians: the order
// both the arcade's motion angles and the model entries' angles turn in.
inline void rotationZyx(float x, float y, float z, float out[9]) {
  const float sx = std::sin(x), cx = std::cos(x);
  const float sy = std::sin(y), cy = std::cos(y);
  const float sz = std::sin(z), cz = std::cos(z);
  out[0] = cy * cz;
  out[1] = sx * sy * cz - cx * sz;
  out[2] = cx * sy * cz + sx * sz;
  out[3] = cy * sz;
  out[4] = sx * sy * sz + cx * cz;
  out[5] = cx * sy * sz - sx * cz;
  out[6] = -sy;
  out[7] = sx * cy;
  out[8] = cx * cy;
}

// The rotation of the unit quaternion w + xi + yj + zk.
inline void quatRotation(float w, float x, float y, float z, float out[9]) {
  out[0] = 1 - 2 * (y * y + z * z);
  out[1] = 2 * (x * y - w * z);
  out[2] = 2 * (x * z + w * y);
  out[3] = 2 * (x * y + w * z);
  out[4] = 1 - 2 * (x * x + z * z);
  out[5] = 2 * (y * z - w * x);
  out[6] = 2 * (x * z - w * y);
  out[7] = 2 * (y * z + w * x);
  out[8] = 1 - 2 * (x * x + y * y);
}

// The quaternion (w, x, y, z) of a rotation matrix: by the trace while it is
// positive, otherwise by the largest diagonal term, which keeps the divisor
// away from zero. The result is unit only as far as the matrix is a rotation.
inline void rotationQuat(const float m[9], float q[4]) {
  const float tr = m[0] + m[4] + m[8];
  if (tr > 0) {
    const float s = 2 * std::sqrt(tr + 1);
    q[0] = s / 4, q[1] = (m[7] - m[5]) / s, q[2] = (m[2] - m[6]) / s, q[3] = (m[3] - m[1]) / s;
  } else if (m[0] > m[4] && m[0] > m[8]) {
    const float s = 2 * std::sqrt(1 + m[0] - m[4] - m[8]);
    q[0] = (m[7] - m[5]) / s, q[1] = s / 4, q[2] = (m[1] + m[3]) / s, q[3] = (m[2] + m[6]) / s;
  } else if (m[4] > m[8]) {
    const float s = 2 * std::sqrt(1 + m[4] - m[0] - m[8]);
    q[0] = (m[2] - m[6]) / s, q[1] = (m[1] + m[3]) / s, q[2] = s / 4, q[3] = (m[5] + m[7]) / s;
  } else {
    const float s = 2 * std::sqrt(1 + m[8] - m[0] - m[4]);
    q[0] = (m[3] - m[1]) / s, q[1] = (m[2] + m[6]) / s, q[2] = (m[5] + m[7]) / s, q[3] = s / 4;
  }
}

}  // namespace vesk
