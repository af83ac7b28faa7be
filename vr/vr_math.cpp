/*
 * Turns controller rays into points on the game's screen and finds what they strike among placed
 * models. aimFromRay projects a ray's end point through the camera of gameCameraFrom, pullAction
 * judges that result, and arcadeToWorld goes back from screen to world. The placed tests first
 * carry the ray into model space with rayToLocal. Only HudDistance and AwayClock keep state from
 * call to call.
 */
#include "vr/vr_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vr/vr_vec.h"

namespace vesk::vr {

// The third column, (sy cp, sp, cy cp), is forward, so a positive pitch looks up and a yaw of pi/2
// looks along +x with right at -z.
GameCamera gameCameraFrom(const float* position, float yaw, float pitch, float focal) {
  const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  GameCamera c;
  const float rows[9] = {cy, -sy * sp, sy * cp, 0, cp, sp, -sy, -cy * sp, cy * cp};
  std::memcpy(c.rotation, rows, sizeof rows);
  std::memcpy(c.position, position, sizeof c.position);
  c.focal = focal;
  c.halfWidth = 248;
  c.halfHeight = 192;
  return c;
}

AimResult aimFromRay(const GameCamera& camera, const float* origin, const float* direction,
                     float distance, const float* up, float downDegrees) {
  AimResult r;
  float d[3] = {direction[0], direction[1], direction[2]};
  normalise(d, 1e-12f);
  for (int i = 0; i < 3; ++i) r.point[i] = origin[i] + d[i] * distance;
  // Compares the sine of the angle below the horizon, which needs up to be a unit vector; 30
  // degrees gives a threshold of 0.5.
  r.pointingDown = -dot(up, d) > std::sin(downDegrees * kPi / 180.0f);
  float q[3];
  sub(r.point, camera.position, q);
  const float* m = camera.rotation;
  const float cx = m[0] * q[0] + m[3] * q[1] + m[6] * q[2];
  const float cyv = m[1] * q[0] + m[4] * q[1] + m[7] * q[2];
  const float cz = m[2] * q[0] + m[5] * q[1] + m[8] * q[2];
  // Dividing by a depth near or below zero would blow up or mirror the point, so only its side is
  // kept and y stays 0.
  if (cz <= 0.001f) {
    r.behind = true;
    r.x = cx >= 0 ? 4000.0f : -4000.0f;
    return r;
  }
  r.x = camera.focal * cx / cz;
  r.y = camera.focal * cyv / cz;
  r.onScreen = !r.pointingDown && std::fabs(r.x) < camera.halfWidth - 0.001f &&
               std::fabs(r.y) < camera.halfHeight;
  return r;
}

std::int32_t pullAction(const AimResult& aim, float halfWidth, float halfHeight, int offscreenReload) {
  if (aim.onScreen) return kPullShoot;
  // Tested before behind, so either condition reloads even when the point lies behind the camera.
  if (offscreenReload == 1 || aim.pointingDown) return kPullReload;
  if (aim.behind) return kPullNothing;
  // Below the screen the reload zone starts a quarter of the width beyond
  // each side and widens by one unit sideways per unit downward.
  const float e = -aim.y - halfHeight;
  if (e < 0) return kPullNothing;
  // With half sizes 248 and 192, a point at y = -200 has e = 8 and reloads while |x| is at most
  // 310 + 8 = 318.
  return std::fabs(aim.x) <= 1.25f * halfWidth + e ? kPullReload : kPullNothing;
}

// The inverse of the projection in aimFromRay; distance runs along the sight line from the camera,
// not along its forward axis.
void arcadeToWorld(const GameCamera& camera, float x, float y, float distance, float* out) {
  float v[3] = {x, y, camera.focal};
  normalise(v, 1e-12f);
  const float* m = camera.rotation;
  for (int i = 0; i < 3; ++i)
    out[i] = camera.position[i] +
             (m[3 * i] * v[0] + m[3 * i + 1] * v[1] + m[3 * i + 2] * v[2]) * distance;
}

// The full inverse also undoes scale in the matrix. The direction stays unnormalised so that t
// names the same point in both spaces.
bool rayToLocal(const float* origin, const float* direction, const float* rotation,
                const float* position, float* localOrigin, float* localDirection) {
  float inv[9];
  if (!invert3(rotation, inv)) return false;
  float rel[3];
  sub(origin, position, rel);
  mul3(inv, rel, localOrigin);
  mul3(inv, direction, localDirection);
  return true;
}

// Narrows the caller's interval to the part inside all three slabs: from origin 0 with direction
// 2, a slab from 4 to 6 gives t from 2 to 3. A false answer may leave it partly narrowed.
bool rayBox(const float* origin, const float* direction, const float* boxMin, const float* boxMax,
            float& tNear, float& tFar) {
  if (tFar < tNear) return false;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(direction[a]) < 1e-12f) {
      if (origin[a] < boxMin[a] || origin[a] > boxMax[a]) return false;
      continue;
    }
    const float t1 = (boxMin[a] - origin[a]) / direction[a];
    const float t2 = (boxMax[a] - origin[a]) / direction[a];
    tNear = std::max(tNear, std::min(t1, t2));
    tFar = std::min(tFar, std::max(t1, t2));
    if (tFar < tNear) return false;
  }
  return true;
}

bool rayPlacedBox(const float* origin, const float* direction, const float* rotation,
                  const float* position, const float* boxMin, const float* boxMax, float tMin,
                  float tMax, float& tHit, float* tExit) {
  float o[3], d[3];
  if (!rayToLocal(origin, direction, rotation, position, o, d)) return false;
  float tNear = tMin, tFar = tMax;
  if (!rayBox(o, d, boxMin, boxMax, tNear, tFar)) return false;
  tHit = tNear;
  if (tExit) *tExit = tFar;
  return true;
}

namespace {

// The Moller-Trumbore test of one triangle; both faces are hit. Accepted
// distances (tMin < t < tBest) become tBest.
bool rayTriangle(const float* o, const float* d, const float* a, const float* b, const float* c,
                 float detBound, float tMin, float& tBest) {
  float e1[3], e2[3], p[3], s[3], r[3];
  sub(b, a, e1);
  sub(c, a, e2);
  cross(d, e2, p);
  const float det = dot(e1, p);
  if (std::fabs(det) < detBound) return false;
  sub(o, a, s);
  const float u = dot(s, p) / det;
  if (u < 0 || u > 1) return false;
  cross(s, e1, r);
  const float v = dot(d, r) / det;
  if (v < 0 || u + v > 1) return false;
  const float t = dot(e2, r) / det;
  if (!(t > tMin && t < tBest)) return false;
  tBest = t;
  return true;
}

}  // namespace

bool rayTriangles(const float* origin, const float* direction, const float* triangles,
                  unsigned count, float tMin, float& tBest) {
  bool hit = false;
  for (unsigned i = 0; i < count; ++i) {
    const float* t = triangles + std::size_t(i) * 12;
    // tBest tightens with every hit, so the nearest triangle wins whatever the order; |= keeps
    // testing after a hit.
    hit |= rayTriangle(origin, direction, t, t + 3, t + 6, 1e-10f, tMin, tBest);
  }
  return hit;
}

bool rayPlacedTriangles(const float* origin, const float* direction, const float* rotation,
                        const float* position, const void* vertices, unsigned stride,
                        unsigned count, float tMin, float& tBest) {
  float o[3], d[3];
  if (count < 3 || !rayToLocal(origin, direction, rotation, position, o, d)) return false;
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  const auto corner = [&](unsigned i, float* out) {
    std::memcpy(out, bytes + std::size_t(i) * stride, 3 * sizeof(float));
  };
  bool hit = false;
  // Left-over vertices are ignored: a count of 8 tests two triangles.
  for (unsigned i = 0; i + 2 < count; i += 3) {
    float a[3], b[3], c[3];
    corner(i, a);
    corner(i + 1, b);
    corner(i + 2, c);
    hit |= rayTriangle(o, d, a, b, c, 1e-12f, tMin, tBest);
  }
  return hit;
}

float HudDistance::update(float target, float dt) {
  if (current < 0) {
    current = target;
    hold = 0;
    return target;
  }
  dt = std::clamp(dt, 0.0f, 0.1f);
  if (current > target) {
    // A step of 0.02 s closes half the gap; from 0.04 s on the target is reached at once. Every
    // approach restarts the half-second wait.
    current += std::min(25 * dt, 1.0f) * (target - current);
    hold = 0.5f;
    return current;
  }
  if (hold > 0) {
    hold -= dt;
    return current;
  }
  current += std::min(4 * dt, 1.0f) * (target - current);
  return current;
}

float chooseRefreshRate(const float* rates, std::int32_t count, std::int32_t wanted, bool preferNinety) {
  if (count <= 0) return 0;
  if (wanted <= 0 && !preferNinety) return 0;
  const float target = wanted > 0 ? float(wanted) : 90.0f;
  // When 90 is the target, the highest rate not above 90.5 is taken rather than the closest: from
  // 72 and 100 it picks 72.
  if (preferNinety && target == 90.0f) {
    float best = 0;
    for (std::int32_t i = 0; i < count; ++i)
      if (rates[i] > 0 && rates[i] <= 90.5f) best = std::max(best, rates[i]);
    if (best > 0) return best;
  }
  float best = 0;
  for (std::int32_t i = 0; i < count; ++i)
    if (best == 0 || std::fabs(rates[i] - target) < std::fabs(best - target)) best = rates[i];
  return best;
}

bool recentrePose(const Pose& head, bool recentre, bool atHead, const float* position, Pose& out) {
  if (!recentre) return false;
  const float* q = head.orientation;
  // The heading of the local z axis on the horizontal plane; pitch and roll are dropped so that
  // the new pose stays level.
  const float yaw =
      std::atan2(2 * (q[0] * q[2] + q[3] * q[1]), 1 - 2 * (q[0] * q[0] + q[1] * q[1]));
  out.orientation[0] = 0;
  out.orientation[1] = std::sin(yaw / 2);
  out.orientation[2] = 0;
  out.orientation[3] = std::cos(yaw / 2);
  std::memcpy(out.position, atHead ? head.position : position, sizeof out.position);
  out.valid = true;
  return true;
}

bool AwayClock::update(bool present, double now, double limit) {
  // The first call only records the state, so an absence at the start is timed from here.
  if (!started) {
    started = true;
    away = !present;
    since = now;
    return false;
  }
  if (present) {
    if (!away) return false;
    away = false;
    // With a limit of 60, gone at 100 and back at 170 answers true, back at 160 false; a limit of
    // 0 or less turns the report off.
    return limit > 0 && now - since > limit;
  }
  if (!away) {
    away = true;
    since = now;
  }
  return false;
}

float turnBetween(const float* from, const float* to, float* axis) {
  float inv[4], r[4];
  // The conjugate is the inverse only for unit quaternions.
  conjugate(from, inv);
  quatMul(to, inv, r);
  // q and -q are the same turn; a non-negative w picks the one of at most pi.
  if (r[3] < 0)
    for (float& c : r) c = -c;
  const float s = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  for (int i = 0; i < 3; ++i) axis[i] = s > 1e-9f ? r[i] / s : 0.0f;
  return 2 * std::atan2(s, r[3]);
}

}  // namespace vesk::vr
