#include "game/sceneview/free_cam.h"

#include <algorithm>
#include <cmath>

namespace vesk::game {
namespace {

// The time constants of the smoothing, seconds, and the share of the input
// that the slow cam follows.
constexpr float kSmooth = 0.06f, kSlowSmooth = 0.45f;
constexpr float kSlowShare = 0.25f;
// Units a second at full movement (one per 60 Hz frame), and the speed
// modifiers.
constexpr float kSpeed = 60;
constexpr float kFastTimes = 4, kSlowTimes = 0.25f;
// The field of view shrinks by this factor per zoom step.
constexpr float kZoomStep = 0.9f;

void resetMotion(FreeCam& c) {
  c.fast = c.slowCam = false;
  c.move[0] = c.move[1] = c.move[2] = 0;
  c.yawRate = c.pitchRate = 0;
}

}  // namespace

void FreeCam::start(const Camera& from) {
  active = true;
  resetMotion(*this);
  camera = from;
  camera.nearPlane = 0.1f;
  camera.freeCam = true;
}

void FreeCam::stop() {
  active = false;
  resetMotion(*this);
}

void FreeCam::step(const Input& in, float dt) {
  if (!active) return;
  // A long stall cannot throw the camera far; a broken time step moves nothing.
  dt = std::isnan(dt) ? 0 : std::clamp(dt, 0.0f, kMaxStep);
  const float input[3] = {in.moveRight, in.moveUp, in.moveForward};
  float k = 0, pitchTarget = 0;
  if (slowCam) {
    k = 1 - std::exp(-dt / kSlowSmooth);
    for (int i = 0; i < 3; ++i) move[i] += k * (kSlowShare * input[i] - move[i]);
    yawRate += k * (kSlowShare * in.yaw - yawRate);
    pitchTarget = kSlowShare * in.pitch;
  } else {
    for (int i = 0; i < 3; ++i) move[i] = input[i];
    k = 1 - std::exp(-dt / kSmooth);
    yawRate += k * (in.yaw - yawRate);
    pitchTarget = in.pitch;
  }
  pitchRate += k * (pitchTarget - pitchRate);
  // A step of no time (the first one) has nothing to smooth over: its drag
  // turns the camera at once rather than being lost.
  const float share = slowCam ? kSlowShare : 1;
  camera.yaw += dt > 0 ? yawRate : share * in.yaw;
  camera.pitch = std::clamp(camera.pitch + (dt > 0 ? pitchRate : share * in.pitch), -kPitchLimit, kPitchLimit);
  if (in.zoom != 0) camera.fovY = std::clamp(camera.fovY * std::pow(kZoomStep, in.zoom), kFovMin, kFovMax);

  float right[3], up[3], forward[3];
  camera.basis(right, up, forward);
  const float speed = dt * kSpeed * (in.fast ? kFastTimes : 1) * (in.slow ? kSlowTimes : 1);
  for (int i = 0; i < 3; ++i)
    camera.pos[i] += speed * (move[0] * right[i] + move[1] * up[i] + move[2] * forward[i]);
}

}  // namespace vesk::game
