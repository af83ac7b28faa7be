/*
 * Builds, chains and inverts the row-point transforms used to re-pose dressed actors. apJoint
 * makes one joint's local transform, cMul hangs it on its parent's world, and rigidInverse takes a
 * world out again, so that actor_pose can express a new pose relative to the drawn one.
 * actorPartFix supplies fixed local turns for two parts of one target character.
 */
#include "game/runtime/actor_xform.h"

#include <cmath>
#include <numbers>

#include "game/runtime/morthane_fix.h"

namespace vesk::game {

PartXform cMul(const PartXform& a, const PartXform& b) {
  PartXform out{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float s = 0;
      for (int k = 0; k < 3; ++k) s += b[3 * i + k] * a[3 * k + j];
      out[3 * i + j] = s;
    }
  for (int j = 0; j < 3; ++j) {
    float s = 0;
    for (int k = 0; k < 3; ++k) s += b[9 + k] * a[3 * k + j];
    // The translation of b is turned by a before a's own is added, as b acts first.
    out[9 + j] = s + a[9 + j];
  }
  return out;
}

PartXform apJoint(const std::array<float, 3>& pos, const std::array<std::uint16_t, 3>& angles) {
  constexpr float kUnit = 2 * std::numbers::pi_v<float> / 65536;
  // The signed cast keeps angles within half a turn either way: 49152 becomes -16384, a quarter
  // turn backwards.
  const auto angle = [&](int k) { return static_cast<float>(static_cast<std::int16_t>(angles[k])) * kUnit; };
  const float x = -angle(0), y = -angle(1), z = angle(2);
  const float cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y);
  const float cz = std::cos(z), sz = std::sin(z);
  // For row points this turns about x, then y, then z.
  return {cy * cz,
          cy * sz,
          -sy,
          sx * sy * cz - cx * sz,
          cx * cz + sx * sy * sz,
          sx * cy,
          cx * sy * cz + sx * sz,
          cx * sy * sz - sx * cz,
          cx * cy,
          pos[0],
          pos[1],
          pos[2]};
}

// The transpose undoes a pure rotation only, so x must carry no scaling.
PartXform rigidInverse(const PartXform& x) {
  PartXform out{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[3 * i + j] = x[3 * j + i];
  for (int i = 0; i < 3; ++i) out[9 + i] = -(x[9] * x[3 * i] + x[10] * x[3 * i + 1] + x[11] * x[3 * i + 2]);
  return out;
}

// Writes out only when it returns true.
bool actorPartFix(int from, int to, int roleClass, PartXform& out) {
  const auto morthane = [](int type) { return type == 60 || type == 78; };
  if (!morthane(to) || morthane(from)) return false;
  // The cane hand: two turns, the second applied first.
  static constexpr PartXform kHandP{0.860053182f,  0.474419504f, -0.18770875f, -0.509685278f, 0.815507948f,
                                -0.274167269f, 0.0230076816f, 0.331470847f, 0.943184912f, 0, 0, 0};
  static constexpr PartXform kHandQ{0.641486824f, -0.404667795f, 0.651719749f, 0.606082261f, 0.788146675f,
                                -0.107187562f, -0.470275402f, 0.46375519f, 0.750847638f, 0, 0, 0};
  if (roleClass == 1) {
    out = kMorthaneHead;
    return true;
  }
  if (roleClass == 7) {
    out = cMul(kHandP, kHandQ);
    return true;
  }
  return false;
}

}  // namespace vesk::game
