// The aim's depth from the eye's own depth picture: the ray is sampled on a
// logarithmic scale, the smallest rectangle of the picture that holds the
// samples is read once, and the crossing behind the picture is found by a
// walk and a bisection on that copy.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "vr/vr_scene.h"

namespace vesk::vr {
namespace {

constexpr int kSamples = 64;

struct Sample {
  float t = 0, x = 0, y = 0, depth = 0;
  bool valid = false;
};

Sample sampleAt(const float* o, const float* d, const float* m, int width, int height, float t) {
  Sample s;
  s.t = t;
  const float p[3] = {o[0] + t * d[0], o[1] + t * d[1], o[2] + t * d[2]};
  float clip[4];
  for (int i = 0; i < 4; ++i) clip[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2] + m[12 + i];
  if (clip[3] <= 0.0001f) return s;
  s.x = (clip[0] / clip[3] * 0.5f + 0.5f) * float(width);
  s.y = (clip[1] / clip[3] * 0.5f + 0.5f) * float(height);
  s.depth = std::clamp(clip[2] / clip[3] * 0.5f + 0.5f, 0.0f, 1.0f);
  s.valid = s.x >= 0 && s.x < float(width) && s.y >= 0 && s.y < float(height);
  return s;
}

}  // namespace

float Scene::march(const float* o, const float* d, const float* viewProj, int width, int height,
                   float maxDistance) {
  if (!depthReadback) return -1;
  const float s0 = std::min(0.5f * maxDistance, 3.0f);
  Sample coarse[kSamples];
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int j = 0; j < kSamples; ++j) {
    const float t = s0 * std::pow(maxDistance / s0, float(j) / float(kSamples - 1));
    coarse[j] = sampleAt(o, d, viewProj, width, height, t);
    if (!coarse[j].valid) continue;
    x0 = std::min(x0, int(coarse[j].x));
    y0 = std::min(y0, int(coarse[j].y));
    x1 = std::max(x1, int(coarse[j].x));
    y1 = std::max(y1, int(coarse[j].y));
  }
  if (x1 < 0) return -1;
  const int rw = x1 - x0 + 1, rh = y1 - y0 + 1;
  depthPixels.assign(std::size_t(rw) * std::size_t(rh), 0.0f);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
  for (int i = 0; i < 32 && gl::GetError() != GL_NO_ERROR; ++i) {
  }
  gl::ReadPixels(x0, y0, rw, rh, GL_DEPTH_COMPONENT, GL_FLOAT, depthPixels.data());
  if (gl::GetError() != GL_NO_ERROR) {
    depthReadback = false;
    SDL_Log(
        "vr: the eye's depth cannot be read here: the aim's depth from the CPU ray test (aim_depth "
        "= auto; aim_depth = depth: the fixed aim_distance)");
    return -1;
  }
  const auto behind = [&](const Sample& s) {
    if (!s.valid) return false;
    const int px = std::clamp(int(s.x), x0, x1) - x0, py = std::clamp(int(s.y), y0, y1) - y0;
    return s.depth > depthPixels[std::size_t(py) * std::size_t(rw) + std::size_t(px)] + 2e-6f;
  };
  const auto at = [&](float t) { return sampleAt(o, d, viewProj, width, height, t); };

  // The walk: the first sample behind the picture, with the stretch before
  // it probed pixel by pixel where the samples lie apart on the picture.
  float nearT = 0, farT = -1;
  for (int j = 0; j < kSamples && farT < 0; ++j) {
    const Sample& s = coarse[j];
    if (j > 0 && coarse[j - 1].valid && s.valid) {
      const Sample& p = coarse[j - 1];
      const int m = std::min(int(std::max(std::fabs(s.x - p.x), std::fabs(s.y - p.y))), 64);
      if (m >= 2) {
        for (int k = 2; k <= m; ++k) {
          const float t = p.t + float(k - 1) * (s.t - p.t) / float(m);
          if (behind(at(t))) {
            farT = t;
            break;
          }
          nearT = t;
        }
        if (farT >= 0) break;
      }
    }
    if (behind(s)) farT = s.t;
    else nearT = s.t;
  }
  if (farT < 0) return -1;
  for (int i = 0; i < 7; ++i) {
    const float mid = 0.5f * (nearT + farT);
    if (behind(at(mid))) farT = mid;
    else nearT = mid;
  }
  const float mid = 0.5f * (nearT + farT);
  return behind(at(mid)) ? mid : farT;
}

}  // namespace vesk::vr
