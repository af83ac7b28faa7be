// A Wii Remote's aim calibration: a plane projective transform fitted from
// the raw aims captured at four targets near the screen's corners onto those
// targets, and applied to every raw aim afterwards.
#pragma once

#include <array>

namespace vesk::game::wii {

struct AimPoint {
  double x = 0, y = 0;
};

// The four targets, in capture order, as fractions of the screen (0 the
// left or top edge).
inline constexpr std::array<AimPoint, 4> kCalibrationTargets = {{
    {0.15, 0.15},  // top left
    {0.85, 0.15},  // top right
    {0.85, 0.85},  // bottom right
    {0.15, 0.85},  // bottom left
}};
inline constexpr std::array<const char*, 4> kCalibrationTargetNames = {"top left", "top right",
                                                                       "bottom right", "bottom left"};

struct AimCalibration {
  std::array<double, 9> m = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // the 3 x 3 matrix, rows in order
  bool valid = false;  // a fit succeeded or a stored matrix was accepted

  // Fits the matrix to the raw aims captured at targets 0 to 3. A convex
  // quadrilateral walked in either direction, with no corner nearly
  // straight, is needed; on false the calibration is left as it was.
  bool Fit(const std::array<AimPoint, 4>& raw);
  // Maps a raw aim; false when it is not usable. Nothing is written when the
  // point lies on the transform's line at infinity.
  bool Apply(const AimPoint& raw, AimPoint& out) const;
};

}  // namespace vesk::game::wii
