// The 3x4 affine transform of the view's interpolation: the 3x3 part row by
// row (row r is elements 3r..3r+2), then the translation. A point p maps to
// (row r . p + translation r); column k (elements k, k+3, k+6) is the image
// of the model's axis k and its length the scale along it.
#pragma once

#include <array>

namespace vesk::game {

struct M34 {
  std::array<float, 12> m{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};

// A unit quaternion (w, x, y, z).
using Quat = std::array<float, 4>;

// A matrix of the game's draw lists (the 3x3 part stored transposed, then
// the translation) as an M34.
M34 fromDrawMatrix(const std::array<float, 12>& stored);
// b applied first, then a.
M34 mul(const M34& a, const M34& b);
// a (t = 0) towards b (t = 1), element by element, with each column of the
// 3x3 part rescaled to the blend of the two column lengths, so that a turning
// model does not shrink half way through the turn.
M34 blendM34(const M34& a, const M34& b, float t);
// True when b is too far from a to be blended: the translations more than 40
// units apart, or a column turned to a cosine below minCos. NaN counts as far.
bool jumped(const M34& a, const M34& b, float minCos);
// The unit quaternion of a row-major 3x3 matrix, by its largest diagonal
// term; (1, 0, 0, 0) for a degenerate matrix.
Quat quatOf(const float* m);
// The rotation of a unit quaternion, row by row into m[0..8].
void rotationOf(const Quat& q, float* m);
// q0 (t = 0) towards q1 (t = 1) along the short arc, linearly when the two
// are nearly equal; the result has unit length.
Quat slerp(const Quat& q0, Quat q1, float t);

}  // namespace vesk::game
