/*
 * Computes the flat geometry of the VR seat view: ray hits, vertex strips, an eye's view matrix
 * and letter-box sizes. The functions are independent of one another and keep no state; only
 * pictureTexture calls GL, so it needs a current context.
 */
#include "vr/vr_panel.h"

#include <algorithm>

#include "vr/vr_vec.h"

namespace vesk::vr {

PanelHit panelHit(const float* o, const float* d, float distance, float hw, float hh) {
  PanelHit hit;
  // The negated comparison also turns away a NaN direction, and the bound keeps the division below
  // from running away.
  if (!(d[2] > 0.001f)) return hit;
  const float t = (distance - o[2]) / d[2];
  if (!(t > 0)) return hit;
  hit.crosses = true;
  for (int i = 0; i < 3; ++i) hit.point[i] = o[i] + t * d[i];
  hit.u = (hit.point[0] + hw) / (2 * hw);
  hit.v = (hh - hit.point[1]) / (2 * hh);
  hit.onPanel = hit.u >= 0 && hit.u <= 1 && hit.v >= 0 && hit.v <= 1;
  return hit;
}

void facingRibbon(const float* start, const float* end, float half, const float* eye, float* v) {
  float along[3], sight[3], side[3];
  sub(end, start, along);
  sub(start, eye, sight);
  // Perpendicular to both the beam and the line of sight, so the ribbon shows its full width to
  // the eye.
  cross(along, sight, side);
  const float n = length(side);
  // A beam seen end-on keeps its unnormalised (near zero) side.
  if (n >= 1e-12f)
    for (float& s : side) s /= n;
  const float* ends[2] = {start, end};
  for (int k = 0; k < 4; ++k) {
    const float* p = ends[k / 2];
    const float sign = (k % 2) ? 1.0f : -1.0f;
    for (int i = 0; i < 3; ++i) v[5 * k + i] = p[i] + sign * half * side[i];
    v[5 * k + 3] = float(k % 2);
    v[5 * k + 4] = float(k / 2);
  }
}

void flatQuad(float x, float y, float z, float hw, float hh, float* v) {
  for (int k = 0; k < 4; ++k) {
    const float u = float(k % 2), t = float(k / 2);
    v[5 * k + 0] = x + (2 * u - 1) * hw;
    v[5 * k + 1] = y + (2 * t - 1) * hh;
    v[5 * k + 2] = z;
    v[5 * k + 3] = u;
    v[5 * k + 4] = t;
  }
}

void eyeViewMatrix(const Rigid& pose, const float* position, float* m) {
  const float* r = pose.rotation;
  for (int i = 0; i < 3; ++i) {
    float t = 0;
    for (int j = 0; j < 3; ++j) {
      m[4 * j + i] = r[3 * j + i];  // row i of the transpose
      t += r[3 * j + i] * position[j];
    }
    m[12 + i] = -t;
    m[4 * i + 3] = 0;
  }
  m[15] = 1;
}

GLuint pictureTexture(int width, int height) {
  GLuint texture = 0;
  gl::GenTextures(1, &texture);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 is allocated here, so the other levels must be made before this filter can sample
  // the texture.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

Letterbox letterbox(int ww, int wh, int pw, int ph) {
  Letterbox box;
  // A size of zero or less gives an empty box.
  if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return box;
  // A 496 x 384 picture in a 1920 x 1080 window scales by 2.8125 to 1395 x 1080 and starts at x =
  // 262.
  const double s = std::min(double(ww) / pw, double(wh) / ph);
  box.width = int(pw * s);
  box.height = int(ph * s);
  box.x = (ww - box.width) / 2;
  box.y = (wh - box.height) / 2;
  return box;
}

}  // namespace vesk::vr
