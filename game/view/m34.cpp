/*
 * Builds, multiplies, compares and blends transforms of twelve floats: a 3x3 part row by row in 0
 * to 8, then the translation in 9 to 11. Points are column vectors, so the columns of the 3x3 part
 * are the transformed axes and their lengths the scale. Rotations can also be blended alone, as
 * unit quaternions with the scalar first.
 */
#include "game/view/m34.h"

#include "assets/rotation.h"

#include <algorithm>
#include <cmath>

namespace vesk::game {
namespace {

constexpr float kShortColumn = 0.000001f;
constexpr float kFarSquared = 1600.0f;  // 40 world units

float columnLength(const M34& a, int k) {
  return std::sqrt(a.m[k] * a.m[k] + a.m[k + 3] * a.m[k + 3] + a.m[k + 6] * a.m[k + 6]);
}

}  // namespace

M34 fromDrawMatrix(const std::array<float, 12>& stored) {
  M34 m;
  // The stored 3x3 part runs column by column, so it is transposed: stored[1] lands in m[3].
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.m[static_cast<std::size_t>(3 * r + c)] = stored[static_cast<std::size_t>(3 * c + r)];
  std::copy(stored.begin() + 9, stored.end(), m.m.begin() + 9);
  return m;
}

// The product applies b first, then a; r must stay separate from both inputs.
M34 mul(const M34& a, const M34& b) {
  M34 r;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      float sum = 0;
      for (int k = 0; k < 3; ++k) sum += a.m[3 * row + k] * b.m[3 * k + col];
      r.m[3 * row + col] = sum;
    }
    float t = a.m[9 + row];
    for (int k = 0; k < 3; ++k) t += a.m[3 * row + k] * b.m[9 + k];
    r.m[9 + row] = t;
  }
  return r;
}

M34 blendM34(const M34& a, const M34& b, float t) {
  M34 r;
  for (int i = 0; i < 12; ++i) r.m[i] = a.m[i] + t * (b.m[i] - a.m[i]);
  // A plain blend shortens turning axes: halfway from (1,0,0) to (0,1,0) is (0.5,0.5,0), length
  // 0.707, scaled here by 1.414 back to 1. Axes that cancel out have no direction to restore and
  // stay as they are.
  for (int k = 0; k < 3; ++k) {
    const float length = columnLength(r, k);
    if (!(length > kShortColumn)) continue;
    const float la = columnLength(a, k);
    const float wanted = la + t * (columnLength(b, k) - la);
    const float scale = wanted / length;
    for (int row = 0; row < 3; ++row) r.m[3 * row + k] *= scale;
  }
  return r;
}

bool jumped(const M34& a, const M34& b, float minCos) {
  float d2 = 0;
  for (int i = 9; i < 12; ++i) d2 += (b.m[i] - a.m[i]) * (b.m[i] - a.m[i]);
  // Negated so that a NaN distance counts as a jump; exactly 40 units does not.
  if (!(d2 <= kFarSquared)) return true;
  for (int k = 0; k < 3; ++k) {
    const float la = columnLength(a, k);
    const float lb = columnLength(b, k);
    // A collapsed axis has no angle; its cosine is taken as 1, which avoids dividing by zero.
    if (la < kShortColumn || lb < kShortColumn) {
      if (!(1.0f >= minCos)) return true;
      continue;
    }
    float dot = 0;
    for (int row = 0; row < 3; ++row) dot += a.m[3 * row + k] * b.m[3 * row + k];
    if (!(dot / (la * lb) >= minCos)) return true;
  }
  return false;
}

Quat quatOf(const float* m) {
  Quat q;
  rotationQuat(m, q.data());
  const float n2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
  // Zero or NaN gives the identity.
  if (!(n2 > 0)) return {1, 0, 0, 0};
  const float n = std::sqrt(n2);
  for (float& c : q) c /= n;
  return q;
}

void rotationOf(const Quat& q, float* m) { quatRotation(q[0], q[1], q[2], q[3], m); }

Quat slerp(const Quat& q0, Quat q1, float t) {
  float d = q0[0] * q1[0] + q0[1] * q1[1] + q0[2] * q1[2] + q0[3] * q1[3];
  // q and -q are the same rotation; flipping one takes the shorter arc.
  if (d < 0) {
    for (float& c : q1) c = -c;
    d = -d;
  }
  float w0 = 1 - t, w1 = t;
  // Closer than this, the sine nears zero, so the linear weights stay and the normalising below
  // corrects the length.
  if (d < 0.9995f) {
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    w0 = std::sin((1 - t) * theta) / s;
    w1 = std::sin(t * theta) / s;
  }
  Quat q;
  float n2 = 0;
  for (int i = 0; i < 4; ++i) {
    q[i] = w0 * q0[i] + w1 * q1[i];
    n2 += q[i] * q[i];
  }
  const float n = std::sqrt(n2);
  if (n > 0)
    for (float& c : q) c /= n;
  return q;
}

}  // namespace vesk::game
