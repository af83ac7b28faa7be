// The host computation of a shot ray and of the test whether a point lies on
// it, as PC Mode and boss mode make them without the coprocessor.
#pragma once

#include <cstdint>

#include "port/pm.h"

namespace vesk::port::pm {

// Sine and cosine of an angle word: entry (w & 0xFFFF) >> 4 of the table.
inline SinCos ray_trig(std::uint32_t w) { return trig_table().t[(w & 0xFFFF) >> 4]; }

// Pitch and heading of a unit direction as the shot ray keeps them: a pitch
// past a quarter turn is folded back and the heading turned by half.
inline void ray_angles(float dx, float dy, float dz, std::int32_t& pitch, std::int32_t& heading) {
  const auto a = static_cast<std::uint32_t>(atan2(-dy, fast_sqrt(dx * dx + dz * dz)));
  const auto b = static_cast<std::uint32_t>(atan2(dx, dz));
  const std::uint32_t f = ((0u - 16 * a) ^ (0u - 32 * a)) & 0x8000;
  pitch = static_cast<std::int32_t>(0u - (f != 0 ? 16 * a + 0x8000 : 0u - 16 * a));
  heading = static_cast<std::int32_t>(16 * b - f);
}

// The ray of the screen point (x, y) at screen distance z for the
// camera-to-world matrix m.
template <class Ray>
void shot_ray(float x, float y, float z, const Matrix& m, Ray& ray) {
  const float k = 1.0f / fast_sqrt(x * x + y * y + z * z);
  ray.viewDir = {x * k, y * k, z * k};
  ray.viewOrigin = {0, 0, 0};
  const auto& d = ray.viewDir;
  ray_angles(d[0], d[1], d[2], ray.viewPitch, ray.viewHeading);
  ray.origin = {m.m[9], m.m[10], m.m[11]};
  for (int r = 0; r < 3; ++r) ray.dir[r] = (m.m[3 * r] * d[0] + m.m[3 * r + 1] * d[1]) + m.m[3 * r + 2] * d[2];
  ray_angles(ray.dir[0], ray.dir[1], ray.dir[2], ray.pitch, ray.heading);
  ray.screenX = x;
  ray.screenY = y;
  const auto trig = [](std::int32_t w, float& s, float& c) {
    const SinCos sc = ray_trig(static_cast<std::uint32_t>(w));
    s = sc.sin;
    c = sc.cos;
  };
  trig(ray.viewPitch, ray.sinViewPitch, ray.cosViewPitch);
  trig(ray.viewHeading, ray.sinViewHeading, ray.cosViewHeading);
  trig(ray.pitch, ray.sinPitch, ray.cosPitch);
  trig(ray.heading, ray.sinHeading, ray.cosHeading);
}

// The distance of a view-space point from the ray, across and up.
template <class Ray>
void ray_offsets(const Ray& ray, float x, float y, float z, float& lateral, float& vertical) {
  lateral = x * ray.cosViewHeading - z * ray.sinViewHeading;
  vertical = y * ray.cosViewPitch + ray.sinViewPitch * (x * ray.sinViewHeading + z * ray.cosViewHeading);
}

// 1 when the view-space point lies within radius of the ray (a point at the
// radius counts), else -1.
template <class Ray>
std::int32_t ray_sign(const Ray& ray, float x, float y, float z, float radius) {
  float lateral, vertical;
  ray_offsets(ray, x, y, z, lateral, vertical);
  return radius < fast_sqrt(lateral * lateral + vertical * vertical) ? -1 : 1;
}

}  // namespace vesk::port::pm
