// Reloading without a button: a sharp shake of the gun hand (a jolt, a
// short thrust that stops hard, or a twist, a quick wrist turn and back) or
// an upward flick of the muzzle, found in the stream of a controller's grip
// poses. Positions in metres, times in nanoseconds on the way in and seconds
// inside, angles in degrees.
#pragma once

#include <cstdint>

#include "vr/vr_backend.h"

namespace vesk::vr {

class ShakeDetector {
 public:
  // True on the sample where a jolt or a twist completes; the sensitivity
  // is the jolt threshold in g (the twist threshold follows from it).
  bool update(const Pose& pose, std::int64_t time, float sensitivity);
  // Forgets the motion so far (a tracking loss, the gesture switched off).
  void reset();

  const char* kind = "";  // "jolt" or "twist": the shake that fired last
  bool hasLast = false;
  bool jolting = false;
  int samples = 0;  // velocity samples, 0 .. 2 (2: the acceleration means something)
  float lastPosition[3] = {0, 0, 0};
  float lastOrientation[4] = {0, 0, 0, 1};
  float lastVelocity[3] = {0, 0, 0};
  float acceleration[3] = {0, 0, 0};
  double lastTime = 0;
  double lastMidTime = 0;
  float joltDirection[3] = {0, 0, 0};
  float joltStartPosition[3] = {0, 0, 0};
  float joltStartOrientation[4] = {0, 0, 0, 1};
  double joltStart = 0;
  int joltCount = 0;
  int twistState = 0;  // 0 idle, 1 turning, 2 turning back
  float twistAxis[3] = {0, 0, 0};
  float turnAngle = 0, backAngle = 0;
  int turnCount = 0, backCount = 0;
  float turnPeak = 0, backPeak = 0;
  double backStart = 0;
  double quietUntil = 0;
};

class FlickDetector {
 public:
  // True on the sample where a flick completes; the sensitivity is the
  // upward pitch speed in degrees per second.
  bool update(const Pose& pose, std::int64_t time, float sensitivity);
  void reset();

  static constexpr int kRing = 64;
  float forwards[kRing][3] = {};  // the controller's -z axis in world coordinates
  double times[kRing] = {};
  int count = 0;
  int head = 0;  // the newest sample
  float lastOrientation[4] = {0, 0, 0, 1};
  int fastCount = 0;
  double fastTime = -1;
  double armTime = 0;
  double quietUntil = 0;
  bool armed = false;

 private:
  void push(const float* forward, double t);
};

// Both detectors of one hand, with the events spaced 0.7 s apart.
class ReloadGestures {
 public:
  bool update(const Pose& pose, std::int64_t time, bool shakeOn, float shakeSensitivity,
              bool flickOn, float flickSensitivity);

  const char* last = "";  // "flick", "shake (twist)" or "shake (jolt)"
  ShakeDetector shake;
  FlickDetector flick;
  double nextAllowed = 0;
};

}  // namespace vesk::vr
