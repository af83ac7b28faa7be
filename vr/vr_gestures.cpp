/*
 * Turns a stream of timed poses into single reload events. Consecutive poses are differenced into
 * speeds, and small state machines follow each candidate movement from its start to its stop or
 * turn back. Two poses too far apart in time, or too far apart to be real motion, restart a
 * detector with the newer pose as its baseline. The combined update feeds one pose to both
 * detectors, lets a flick outrank a shake on the same sample, and then silences both, so one
 * movement gives one event. Quiet times survive a reset, because only the motion state is cleared.
 */
#include "vr/vr_gestures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vr/vr_math.h"
#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

constexpr double kRepeat = 0.002;  // samples closer than this are one sample
constexpr double kGap = 0.1;       // a longer gap restarts a detector
constexpr float kMaxSpeed = 6;     // m/s; faster is a tracking jump
constexpr float kMaxTurn = 2500;   // degrees per second; likewise
constexpr double kQuiet = 0.7;     // silence after a gesture
constexpr float kDegrees = 180.0f / kPi;

void copy3(const float* from, float* to) { std::memcpy(to, from, 3 * sizeof(float)); }
void copy4(const float* from, float* to) { std::memcpy(to, from, 4 * sizeof(float)); }

}  // namespace

void ShakeDetector::reset() {
  hasLast = jolting = false;
  samples = 0;
  twistState = 0;
}

bool ShakeDetector::update(const Pose& pose, std::int64_t time, float sensitivity) {
  if (!pose.valid) {
    reset();
    return false;
  }
  const double t = double(time) * 1e-9;
  // A repeated sample leaves all state alone, so the next interval is still measured from the pose
  // that was kept.
  if (hasLast && std::fabs(t - lastTime) < kRepeat) return false;
  const double dt = t - lastTime;
  float v[3] = {0, 0, 0}, n[3] = {0, 0, 0};
  float a = 0, w = 0;
  if (hasLast && dt > 0) {
    for (int i = 0; i < 3; ++i) v[i] = float((pose.position[i] - lastPosition[i]) / dt);
    a = turnBetween(lastOrientation, pose.orientation, n) * kDegrees;
    w = float(a / dt);
  }
  // The rejected pose becomes the new baseline. The next sample yields a velocity again, and the
  // one after it an acceleration.
  if (!hasLast || dt < 0 || dt > kGap || length(v) > kMaxSpeed || w > kMaxTurn) {
    samples = 0;
    jolting = false;
    twistState = 0;
    copy3(pose.position, lastPosition);
    copy4(pose.orientation, lastOrientation);
    lastTime = t;
    hasLast = true;
    return false;
  }

  // The acceleration between the middles of two velocity intervals,
  // smoothed over about 12 ms.
  const double tm = t - dt / 2;
  // Each velocity is an average over its interval and so belongs to the interval's middle. With
  // steady 10 ms samples dtv is 0.010 and k is about 0.57, so the filter moves a little over
  // halfway to the new value. The 2 ms floor keeps the division from blowing up.
  if (samples > 0) {
    const double dtv = std::max(0.002, tm - lastMidTime);
    const float k = float(1 - std::exp(-dtv / 0.012));
    for (int i = 0; i < 3; ++i)
      acceleration[i] += k * (float((v[i] - lastVelocity[i]) / dtv) - acceleration[i]);
  } else {
    acceleration[0] = acceleration[1] = acceleration[2] = 0;
  }
  const bool hadVelocity = samples > 0;
  float previousPosition[3], previousOrientation[4];
  // The older pose is kept because a jolt that starts on this sample began during the interval
  // just ended; its travel is measured from there.
  copy3(lastPosition, previousPosition);
  copy4(lastOrientation, previousOrientation);
  copy3(pose.position, lastPosition);
  copy4(pose.orientation, lastOrientation);
  copy3(v, lastVelocity);
  lastTime = t;
  lastMidTime = tm;
  samples = std::min(samples, 1) + 1;

  // Tested only after the bookkeeping above, so velocity and acceleration are current when the
  // quiet time ends.
  if (quietUntil > t) {
    jolting = false;
    twistState = 0;
    return false;
  }

  bool fired = false;
  // Jolt: a thrust whose acceleration turns hard against it.
  const float J = 9.81f * sensitivity;
  if (jolting) {
    if (t - joltStart > 0.25) {
      jolting = false;
    } else {
      if (dot(v, joltDirection) >= 0.4f) ++joltCount;
      // With a sensitivity of 2, J is 19.62 m/s², and the stop needs 9.81 m/s² or more against the
      // thrust. The first such stop settles the jolt either way; if the checks below fail, this
      // same sample may still open a new one.
      if (t - joltStart >= 0.035 && dot(acceleration, joltDirection) <= -0.5f * J) {
        jolting = false;
        float moved[3], axis[3];
        sub(pose.position, joltStartPosition, moved);
        const float distance = length(moved);
        const float turned = turnBetween(joltStartOrientation, pose.orientation, axis);
        // The turn is in radians here: a turn of 0.2 needs at least 0.14 m of travel. This keeps a
        // mere rotation of the hand from passing as a thrust.
        if (joltCount >= 2 && distance >= 0.03f && distance >= 0.7f * turned) {
          kind = "jolt";
          fired = true;
        }
      }
    }
  }
  if (!jolting && !fired && hadVelocity) {
    const float size = length(acceleration);
    if (size >= J) {
      jolting = true;
      joltStart = t;
      for (int i = 0; i < 3; ++i) joltDirection[i] = acceleration[i] / size;
      // Equivalent to a speed of 0.4 m/s along the new direction, the test used for later samples,
      // without normalizing first.
      joltCount = dot(v, acceleration) >= 0.4f * size ? 1 : 0;
      copy3(previousPosition, joltStartPosition);
      copy4(previousOrientation, joltStartOrientation);
    }
  }

  // Twist: a quick turn about one axis and a turn back about the opposite.
  const float W = sensitivity * 350.0f / 3.0f;
  // A sensitivity of 3 makes W 350 degrees per second. Starting takes the full W, but going on
  // takes only half, so an uneven turn is not cut short.
  if (twistState == 1) {
    if (w >= 0.5f * W && dot(n, twistAxis) > 0.5f) {
      turnAngle += a;
      ++turnCount;
      turnPeak = std::max(turnPeak, a);
    } else {
      // No single interval may supply 65% or more of the turn, which rejects tracking glitches.
      // Steps of 12 and 12 degrees pass (15.6 > 12); 18 and 4 fail (14.3 < 18). The next block
      // runs on this same sample, so a turn back that has already begun is counted.
      twistState = turnAngle >= 20 && turnCount >= 2 && 0.65f * turnAngle > turnPeak ? 2 : 0;
      backStart = t - dt;
      backAngle = backPeak = 0;
      backCount = 0;
    }
  }
  if (twistState == 2) {
    // The hand may pause for up to 0.15 s before turning back. Once it has started back, one slow
    // or off-axis sample ends the attempt.
    if (t - backStart > 0.150001 && backAngle == 0) {
      twistState = 0;
    } else if (w >= 0.75f * W && dot(n, twistAxis) < -0.5f) {
      backAngle += a;
      ++backCount;
      backPeak = std::max(backPeak, a);
      if (backAngle >= 15 && backCount >= 2 && 0.65f * backAngle > backPeak) {
        kind = "twist";
        fired = true;
      }
    } else if (backAngle > 0) {
      twistState = 0;
    }
  }
  // Comes last so that a sample which just ended a failed twist can start another.
  if (twistState == 0 && !fired && w >= W) {
    twistState = 1;
    copy3(n, twistAxis);
    turnAngle = turnPeak = a;
    turnCount = 1;
  }

  if (!fired) return false;
  jolting = false;
  twistState = 0;
  quietUntil = t + kQuiet;
  return true;
}

// A count of zero makes the next valid pose take the restart path, so the old ring entries need no
// clearing.
void FlickDetector::reset() {
  count = 0;
  fastCount = 0;
  armed = false;
}

void FlickDetector::push(const float* forward, double t) {
  head = (head + 1) % kRing;
  copy3(forward, forwards[head]);
  times[head] = t;
}

bool FlickDetector::update(const Pose& pose, std::int64_t time, float sensitivity) {
  if (!pose.valid) {
    reset();
    return false;
  }
  const double t = double(time) * 1e-9;
  if (count > 0 && std::fabs(t - times[head]) < kRepeat) return false;
  const double dt = count > 0 ? t - times[head] : 0;

  // The turn since the last sample in the controller's own axes.
  float inv[4], r[4];
  conjugate(lastOrientation, inv);
  quatMul(inv, pose.orientation, r);
  // A quaternion and its negative are the same rotation; a non-negative w picks the shorter way
  // round.
  if (r[3] < 0)
    for (float& c : r) c = -c;
  const float s = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const float a = 2 * std::atan2(s, r[3]) * kDegrees;
  const float w = dt > 0 ? float(a / dt) : 0.0f;
  const float wx = s > 1e-9f ? r[0] / s * w : 0.0f;
  const float wy = s > 1e-9f ? r[1] / s * w : 0.0f;
  const float ahead[3] = {0, 0, -1};
  float f[3];
  rotate(pose.orientation, ahead, f);

  // Saved before the new sample is counted, so the search below looks only at older ones.
  const int before = count;
  if (count == 0 || dt < 0 || dt > kGap || w > kMaxTurn) {
    fastCount = 0;
    armed = false;
    fastTime = -1;
    push(f, t);
    count = 1;
    copy4(pose.orientation, lastOrientation);
    return false;
  }
  push(f, t);
  count = std::min(count, kRing - 1) + 1;
  copy4(pose.orientation, lastOrientation);

  if (quietUntil > t) {
    fastCount = 0;
    armed = false;
    fastTime = -1;
    return false;
  }
  // The muzzle turning up, not sideways.
  if (wx >= sensitivity && wx >= 2 * std::fabs(wy)) {
    if (++fastCount >= 2) fastTime = t;
  } else {
    fastCount = 0;
  }

  if (!armed) {
    if (!(fastTime >= 0 && t - fastTime <= 0.2)) return false;
    // Armed once the muzzle rose 20 degrees or more within 0.2 s, mostly
    // straight up.
    const float p = std::asin(std::clamp(f[1], -1.0f, 1.0f)) * kDegrees;
    // Walks from the newest older sample backwards and stops at the 0.2 s limit.
    for (int k = 1; k <= std::min(before, kRing - 1); ++k) {
      const int i = (head - k + kRing) % kRing;
      if (t - times[i] > 0.200001) break;
      const float* g = forwards[i];
      const float rise = p - std::asin(std::clamp(g[1], -1.0f, 1.0f)) * kDegrees;
      if (rise < 20) continue;
      const float c = std::acos(std::clamp(dot(g, f), -1.0f, 1.0f)) * kDegrees;
      // The sideways part of the swing may be at most half the rise. A rise of 24 degrees within a
      // swing of 26 leaves 10 and arms; within a swing of 30 it leaves 18 and does not. The max
      // guards the root against rounding.
      if (std::sqrt(std::max(c * c - rise * rise, 0.0f)) <= rise / 2) {
        armed = true;
        armTime = t;
        break;
      }
    }
    if (!armed) return false;
  }
  // Armed: it fires when the upward turn has stopped.
  if (wx < 0.25f * sensitivity) {
    armed = false;
    fastCount = 0;
    fastTime = -1;
    quietUntil = t + kQuiet;
    return true;
  }
  if (t - armTime > 0.35) {
    armed = false;
    fastTime = -1;
  }
  return false;
}

bool ReloadGestures::update(const Pose& pose, std::int64_t time, bool shakeOn,
                            float shakeSensitivity, bool flickOn, float flickSensitivity) {
  bool s = false, f = false;
  if (shakeOn) s = shake.update(pose, time, shakeSensitivity);
  else shake.reset();
  if (flickOn) f = flick.update(pose, time, flickSensitivity);
  else flick.reset();
  if (!s && !f) return false;
  const double t = double(time) * 1e-9;
  if (nextAllowed > t) return false;
  last = f ? "flick" : std::strcmp(shake.kind, "twist") == 0 ? "shake (twist)" : "shake (jolt)";
  nextAllowed = t + kQuiet;
  shake.jolting = false;
  shake.twistState = 0;
  // Both detectors are silenced, whichever fired, so the hand's return movement is not taken for
  // the other gesture.
  shake.quietUntil = std::max(shake.quietUntil, t + kQuiet);
  flick.armed = false;
  flick.fastCount = 0;
  flick.quietUntil = std::max(flick.quietUntil, t + kQuiet);
  return true;
}

}  // namespace vesk::vr
