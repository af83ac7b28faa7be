// Small vector, matrix and quaternion helpers of the VR code on plain float
// arrays (3 x 3 matrices row by row, quaternions x, y, z, w).
#pragma once

#include <cmath>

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

// The unit quaternion of a rotation whose columns are the axes x, y, z
// (the trace method).
inline void quatFromAxes(const float* x, const float* y, const float* z, float* q) {
  const float m00 = x[0], m01 = y[0], m02 = z[0], m10 = x[1], m11 = y[1], m12 = z[1], m20 = x[2],
              m21 = y[2], m22 = z[2];
  const float trace = m00 + m11 + m22;
  if (trace > 0) {
    const float s = 0.5f / std::sqrt(trace + 1);
    q[3] = 0.25f / s;
    q[0] = (m21 - m12) * s;
    q[1] = (m02 - m20) * s;
    q[2] = (m10 - m01) * s;
  } else if (m00 > m11 && m00 > m22) {
    const float s = 2 * std::sqrt(1 + m00 - m11 - m22);
    q[3] = (m21 - m12) / s;
    q[0] = 0.25f * s;
    q[1] = (m01 + m10) / s;
    q[2] = (m02 + m20) / s;
  } else if (m11 > m22) {
    const float s = 2 * std::sqrt(1 + m11 - m00 - m22);
    q[3] = (m02 - m20) / s;
    q[0] = (m01 + m10) / s;
    q[1] = 0.25f * s;
    q[2] = (m12 + m21) / s;
  } else {
    const float s = 2 * std::sqrt(1 + m22 - m00 - m11);
    q[3] = (m10 - m01) / s;
    q[0] = (m02 + m20) / s;
    q[1] = (m12 + m21) / s;
    q[2] = 0.25f * s;
  }
}

// The rotation of a unit quaternion as a 3 x 3 matrix, row by row.
inline void quatToMatrix(const float* q, float* m) {
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  m[0] = 1 - 2 * (y * y + z * z);
  m[1] = 2 * (x * y - z * w);
  m[2] = 2 * (x * z + y * w);
  m[3] = 2 * (x * y + z * w);
  m[4] = 1 - 2 * (x * x + z * z);
  m[5] = 2 * (y * z - x * w);
  m[6] = 2 * (x * z - y * w);
  m[7] = 2 * (y * z + x * w);
  m[8] = 1 - 2 * (x * x + y * y);
}

}  // namespace vesk::vr
