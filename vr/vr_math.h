// The geometry of VR aiming: the game's camera as a projection, a
// controller ray's point on the game's screen and what a trigger pull then
// does, ray tests against boxes and triangles of placed models, the adaptive
// HUD distance and small pose functions.
//
// Vectors are float[3], quaternions float[4] (x, y, z, w), a 3 x 3 matrix
// float[9] row by row whose column j is local axis j in world coordinates
// (world = M local + position). Ray directions are not normalised: a ray
// parameter t names origin + t direction. Screen points are in arcade units,
// centre 0, x right, y up, on a 496 x 384 screen.
#pragma once

#include <cstdint>

#include "vr/vr_backend.h"

namespace vesk::vr {

struct GameCamera {
  float rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // columns: right, up, forward
  float position[3] = {0, 0, 0};
  float focal = 0;  // screen units per unit of sideways / forward
  float halfWidth = 248, halfHeight = 192;
};

struct AimResult {
  float x = 0, y = 0;  // +-4000 in x when the point is behind the camera
  bool onScreen = false;
  bool pointingDown = false;
  bool behind = false;
  float point[3] = {0, 0, 0};  // the aim point, world units
};

// What pullAction answers.
enum PullAction : std::int32_t { kPullShoot = 0, kPullReload = 1, kPullNothing = 2 };

// The adaptive HUD panel's distance: comes in fast, waits, recedes slowly.
struct HudDistance {
  float current = -1;  // below 0: not set yet
  float hold = 0;      // seconds
  float update(float target, float dt);
};

// How long the headset has been away; true once when it returns after an
// absence longer than the limit.
struct AwayClock {
  bool away = false, started = false;
  double since = 0;
  bool update(bool present, double now, double limit);
};

// Yaw and pitch in radians; yaw and pitch 0 look along +z with +y up.
GameCamera gameCameraFrom(const float* position, float yaw, float pitch, float focal);
AimResult aimFromRay(const GameCamera& camera, const float* origin, const float* direction,
                     float distance, const float* up, float downDegrees);
std::int32_t pullAction(const AimResult& aim, float halfWidth, float halfHeight, int offscreenReload);
void arcadeToWorld(const GameCamera& camera, float x, float y, float distance, float* out);
bool rayToLocal(const float* origin, const float* direction, const float* rotation,
                const float* position, float* localOrigin, float* localDirection);
bool rayBox(const float* origin, const float* direction, const float* boxMin, const float* boxMax,
            float& tNear, float& tFar);
bool rayPlacedBox(const float* origin, const float* direction, const float* rotation,
                  const float* position, const float* boxMin, const float* boxMax, float tMin,
                  float tMax, float& tHit, float* tExit);
// Triangles of 12 floats: three corners, then three floats not read.
bool rayTriangles(const float* origin, const float* direction, const float* triangles,
                  unsigned count, float tMin, float& tBest);
// Vertex records of stride bytes whose first three floats are the position;
// every three make a triangle.
bool rayPlacedTriangles(const float* origin, const float* direction, const float* rotation,
                        const float* position, const void* vertices, unsigned stride,
                        unsigned count, float tMin, float& tBest);
float chooseRefreshRate(const float* rates, std::int32_t count, std::int32_t wanted, bool preferNinety);
bool recentrePose(const Pose& head, bool recentre, bool atHead, const float* position, Pose& out);
// The rotation from orientation `from` to `to` in world axes: its angle
// (0 .. pi) and unit axis (zero when there is no turn).
float turnBetween(const float* from, const float* to, float* axis);

}  // namespace vesk::vr
