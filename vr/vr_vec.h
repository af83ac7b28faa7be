// Small vector, matrix and quaternion helpers of the VR code on plain float
// arrays (3 x 3 matrices row by row, quaternions x, y, z, w).
#pragma once

#include <cmath>

#include "assets/rotation.h"

namespace vesk::vr {

inline constexpr float kPi = 3.14159265358979323846f;

inline float dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float length(const float* a) { return std::sqrt(dot(a, a)); }
inline void sub(const float* a, const float* b, float* out) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}
inline void cross(const float* a, const float* b, float* out) {
  const float x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2],
              z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}
// Scales v to length 1 when its length is above the bound; else leaves it.
inline void normalise(float* v, float bound) {
  const float l = length(v);
  if (l > bound)
    for (int i = 0; i < 3; ++i) v[i] /= l;
}
inline void mul3(const float* m, const float* v, float* out) {
  const float x = m[0] * v[0] + m[1] * v[1] + m[2] * v[2];
  const float y = m[3] * v[0] + m[4] * v[1] + m[5] * v[2];
  const float z = m[6] * v[0] + m[7] * v[1] + m[8] * v[2];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}
// The full inverse by cofactors; false when the determinant's magnitude is
// below 1e-12.
inline bool invert3(const float* m, float* inv) {
  const float c0 = m[4] * m[8] - m[5] * m[7], c1 = m[5] * m[6] - m[3] * m[8],
              c2 = m[3] * m[7] - m[4] * m[6];
  const float det = m[0] * c0 + m[1] * c1 + m[2] * c2;
  if (std::fabs(det) < 1e-12f) return false;
  const float k = 1.0f / det;
  inv[0] = c0 * k;
  inv[1] = (m[2] * m[7] - m[1] * m[8]) * k;
  inv[2] = (m[1] * m[5] - m[2] * m[4]) * k;
  inv[3] = c1 * k;
  inv[4] = (m[0] * m[8] - m[2] * m[6]) * k;
  inv[5] = (m[2] * m[3] - m[0] * m[5]) * k;
  inv[6] = c2 * k;
  inv[7] = (m[1] * m[6] - m[0] * m[7]) * k;
  inv[8] = (m[0] * m[4] - m[1] * m[3]) * k;
  return true;
}

inline void conjugate(const float* q, float* out) {
  out[0] = -q[0];
  out[1] = -q[1];
  out[2] = -q[2];
  out[3] = q[3];
}
// a x b (b applied first).
inline void quatMul(const float* a, const float* b, float* out) {
  const float x = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
  const float y = a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0];
  const float z = a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3];
  const float w = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
  out[0] = x;
  out[1] = y;
  out[2] = z;
  out[3] = w;
}
// v turned by the unit quaternion q.
inline void rotate(const float* q, const float* v, float* out) {
  const float p[4] = {v[0], v[1], v[2], 0};
  float t[4], c[4], r[4];
  quatMul(q, p, t);
  conjugate(q, c);
  quatMul(t, c, r);
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}
// The unit quaternion of a turn by angle (radians) about a unit axis.
inline void axisAngle(const float* axis, float angle, float* out) {
  const float s = std::sin(angle / 2);
  out[0] = axis[0] * s;
  out[1] = axis[1] * s;
  out[2] = axis[2] * s;
  out[3] = std::cos(angle / 2);
}

// The unit quaternion (x, y, z, w) of a rotation whose columns are the axes
// x, y, z.
inline void quatFromAxes(const float* x, const float* y, const float* z, float* q) {
  const float m[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
  float wxyz[4];
  rotationQuat(m, wxyz);
  q[0] = wxyz[1], q[1] = wxyz[2], q[2] = wxyz[3], q[3] = wxyz[0];
}

// The rotation of a unit quaternion (x, y, z, w) as a 3 x 3 matrix, row by
// row.
inline void quatToMatrix(const float* q, float* m) { quatRotation(q[3], q[0], q[1], q[2], m); }

}  // namespace vesk::vr
