/*
 * Fits and applies the projective transform that turns raw remote aims into screen fractions. Fit
 * first has the four points vetted by usableShape, then solves a linear system for eight
 * coefficients and stores them with the ninth fixed at 1. Apply divides two linear forms by a
 * third and works with whatever matrix is stored, so the caller has to look at valid.
 */
#include "game/input/wii_calibration.h"

#include <cmath>
#include <utility>

namespace vesk::game::wii {
namespace {

double cross(const AimPoint& a, const AimPoint& b) { return a.x * b.y - a.y * b.x; }
AimPoint minus(const AimPoint& a, const AimPoint& b) { return {a.x - b.x, a.y - b.y}; }

// A convex quadrilateral walked one way round, no corner nearly straight,
// no two consecutive points nearly equal.
bool usableShape(const std::array<AimPoint, 4>& p) {
  const AimPoint d[4] = {minus(p[1], p[0]), minus(p[2], p[1]), minus(p[3], p[2]), minus(p[0], p[3])};
  // Each value is the cross product of two consecutive edges; its sign is the turning direction
  // and its size shrinks with short edges. A square of side 0.04 gives 0.0016 and is refused, one
  // of side 0.05 gives 0.0025 and passes.
  const double c[4] = {cross(d[0], d[1]), cross(d[1], d[2]), cross(d[2], d[3]), cross(d[3], d[0])};
  for (double v : c)
    if (!std::isfinite(v) || std::fabs(v) < 0.002) return false;
  return c[0] * c[1] >= 0 && c[1] * c[2] >= 0 && c[2] * c[3] >= 0;
}

}  // namespace

bool AimCalibration::Fit(const std::array<AimPoint, 4>& raw) {
  if (!usableShape(raw)) return false;
  // Two rows a point of the 8 x 9 augmented system in h0 to h7.
  double a[8][9];
  for (int i = 0; i < 4; ++i) {
    const double x = raw[std::size_t(i)].x, y = raw[std::size_t(i)].y;
    const double u = kCalibrationTargets[std::size_t(i)].x, v = kCalibrationTargets[std::size_t(i)].y;
    // From u = (h0 x + h1 y + h2) / (h6 x + h7 y + 1), multiplied out so that the unknowns stand
    // on the left and u in column 8.
    const double r0[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
    const double r1[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
    for (int k = 0; k < 9; ++k) {
      a[2 * i][k] = r0[k];
      a[2 * i + 1][k] = r1[k];
    }
  }
  // Gauss-Jordan elimination with partial pivoting (the first row on ties).
  for (int c = 0; c < 8; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 8; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    // Without the row swaps the second column would already divide by zero, as r1 starts with
    // three zeros. A pivot this small even after the search means there is no unique solution.
    if (std::fabs(a[pivot][c]) < 1e-9) return false;
    for (int k = 0; k < 9; ++k) std::swap(a[c][k], a[pivot][k]);
    const double p = a[c][c];
    for (int k = 0; k < 9; ++k) a[c][k] /= p;
    for (int r = 0; r < 8; ++r) {
      if (r == c) continue;
      // Copied first, because the loop overwrites a[r][c] when k reaches c.
      const double f = a[r][c];
      for (int k = 0; k < 9; ++k) a[r][k] -= f * a[c][k];
    }
  }
  std::array<double, 9> h{};
  for (int i = 0; i < 8; ++i) {
    h[std::size_t(i)] = a[i][8];
    if (!std::isfinite(h[std::size_t(i)]) || std::fabs(h[std::size_t(i)]) > 1000) return false;
  }
  h[8] = 1;
  // Stored after every coefficient has passed, so that a refused fit leaves the earlier matrix in
  // use.
  m = h;
  valid = true;
  return true;
}

bool AimCalibration::Apply(const AimPoint& raw, AimPoint& out) const {
  const double w = m[6] * raw.x + m[7] * raw.y + m[8];
  if (!std::isfinite(w) || std::fabs(w) < 1e-8) return false;
  out.x = (m[0] * raw.x + m[1] * raw.y + m[2]) / w;
  out.y = (m[3] * raw.x + m[4] * raw.y + m[5]) / w;
  // On false here out has already been overwritten, so a caller that wants a fallback must restore
  // it.
  return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace vesk::game::wii
