// The transforms of the cut-scene bodies: 12 floats, a 3x3 rotation row by
// row and a translation, mapping a row point p to p R + t (the layout of
// DrawModel::matrix).
#pragma once

#include <array>
#include <cstdint>

namespace vesk::game {

using PartXform = std::array<float, 12>;

// b first, then a.
PartXform cMul(const PartXform& a, const PartXform& b);
// The joint transform of a position and three 16-bit angles (x and y turn
// the other way round from z).
PartXform apJoint(const std::array<float, 3>& pos, const std::array<std::uint16_t, 3>& angles);
// The inverse of a rotation with a translation.
PartXform rigidInverse(const PartXform& x);
// The local transform that puts a part of the given role class right when
// an actor of another type is dressed as Dr. Morthane (60, 78): his head
// (class 1) and his cane hand (class 7).
bool actorPartFix(int from, int to, int roleClass, PartXform& out);

}  // namespace vesk::game
