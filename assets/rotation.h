// The rotation matrix Rz * Ry * Rx of three angles in radians, row-major:
// the order both the arcade's motion angles and the model entries' angles
// turn in.
#pragma once

#include <cmath>

namespace vesk {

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

}  // namespace vesk
