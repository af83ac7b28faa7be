/*
 * Works out where the game's gun and empty-hand models sit in a controller's hand. The player's
 * tuning becomes one rotation and one offset, which is applied in front of the model's fixed
 * placement, and the result is mirrored last for the left hand. All of it is plain arithmetic on
 * row-major arrays with no state kept.
 */
#include "vr/vr_rigid.h"

#include <cmath>

#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

// a x b of row-major 3 x 3 matrices.
void mul33(const float* a, const float* b, float* out) {
  // Summed in a local array because tuneOf passes the same matrix as a and out; writing straight
  // to out would spoil entries still to be read.
  float r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
  for (int i = 0; i < 9; ++i) out[i] = r[i];
}

void rotationX(float degrees, float* m) {
  const float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
  const float r[9] = {1, 0, 0, 0, c, -s, 0, s, c};
  for (int i = 0; i < 9; ++i) m[i] = r[i];
}
void rotationY(float degrees, float* m) {
  const float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
  const float r[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
  for (int i = 0; i < 9; ++i) m[i] = r[i];
}
void rotationZ(float degrees, float* m) {
  const float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
  const float r[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) m[i] = r[i];
}

// T followed by the model's own placement, mirrored in x when asked.
Rigid place(const Rigid& tune, const Rigid& model, bool mirrored) {
  Rigid out;
  mul33(tune.rotation, model.rotation, out.rotation);
  mul3(tune.rotation, model.position, out.position);
  for (int i = 0; i < 3; ++i) out.position[i] += tune.position[i];
  if (mirrored) {
    // Negating the first row reflects the tuned result, so x = 0.05 becomes -0.05. The matrix then
    // has determinant -1, which reverses the winding of triangles.
    for (int j = 0; j < 3; ++j) out.rotation[j] = -out.rotation[j];
    out.position[0] = -out.position[0];
  }
  return out;
}

// The gun's grip: Rx(-90 degrees), in game units.
const Rigid kGunGrip = {{1, 0, 0, 0, 0, 1, 0, -1, 0}, {0.375f, -0.65f, -0.408f}};
// The empty hand: Ry(-90 degrees).
const Rigid kEmptyHand = {{0, 0, -1, 0, 1, 0, 1, 0, 0}, {0.05f, 0.1f, -0.45f}};

}  // namespace

Rigid tuneOf(const float* offset, const float* angles, float scale) {
  Rigid r;
  float x[9], y[9], z[9];
  rotationX(-angles[0], x);
  rotationY(-angles[1], y);
  rotationZ(-angles[2], z);
  // The product is Ry Rx Rz: a vector turns about z first, then x, then y.
  mul33(y, x, r.rotation);
  mul33(r.rotation, z, r.rotation);
  r.position[0] = offset[0] * scale;
  r.position[1] = offset[1] * scale;
  r.position[2] = -offset[2] * scale;
  return r;
}

Rigid gunLocal(const Settings& settings, float scale, bool mirrored) {
  return place(tuneOf(settings.gunOffset, settings.gunRotate, scale), kGunGrip, mirrored);
}

Rigid emptyLocal(const Settings& settings, float scale, bool mirrored) {
  return place(tuneOf(settings.leftHandOffset, settings.leftHandRotate, scale), kEmptyHand, mirrored);
}

}  // namespace vesk::vr
