// Gamepad aiming: sticks, the gyro (bias calibration, gravity, gyro spaces,
// tightening, smoothing, acceleration), the touchpad, and the shake that
// reloads.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "game/input/pads.h"

namespace vesk::game {
namespace {

using Vec3 = std::array<float, 3>;

constexpr float kGravity = 9.80665f;
constexpr float kDeg = 0.017453292f;  // radians in a degree
constexpr std::uint64_t kMs = 1'000'000;
// This is 36 degrees, the figure probe() divides by the speed for degPerScreen.
constexpr float kGyroTurn = 0.62831855f;  // radians of turn across the window at 100 %
// A deflection of 0.92 already counts as full, so a stick that stops short of 1 still reaches top
// speed.
constexpr float kStickEdge = 0.92f;
constexpr float kPrecise = 0.35f;
constexpr float kDeadZones[7] = {0, 0.04f, 0.08f, 0.12f, 0.16f, 0.20f, 0.25f};
constexpr float kCurves[4] = {1, 1.5f, 2, 2.5f};
constexpr float kTurbo[3] = {1, 1.5f, 2};
constexpr float kSmooth[4] = {0, 3, 6, 10};  // degrees a second
constexpr float kTouchDeadBand = 0.0015f;
constexpr float kTapMoves = 0.03f;
constexpr std::uint64_t kTapNs = 199'999'999;

float length(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// A zero vector comes back unchanged, so an unset gravity stays recognisable by its length.
Vec3 normalised(const Vec3& v) {
  const float n = length(v);
  return n > 0 ? Vec3{v[0] / n, v[1] / n, v[2] / n} : v;
}
float speed(int percent) { return static_cast<float>(std::clamp(percent, 10, 500)) / 100; }

bool motionStyle(int style) { return style == Pads::kMotion || style == Pads::kMotionStick; }

// A stick's deflection after its dead zone and response curve.
std::array<float, 2> shaped(Sint16 x, Sint16 y, const PadStyle& r, float* magnitude = nullptr) {
  // The raw range reaches -32768, which would come out just below -1.
  const float rx = std::max(static_cast<float>(x) / 32767.0f, -1.0f);
  const float ry = std::max(static_cast<float>(y) / 32767.0f, -1.0f);
  const float m = std::hypot(rx, ry);
  if (magnitude) *magnitude = m;
  const float dead = kDeadZones[std::clamp(r.dead, 0, 6)];
  if (m == 0 || m <= dead) return {0, 0};
  // The range from dead zone to edge is stretched to 0 to 1, so motion starts without a step. Half
  // deflection with dead zone 2 gives (0.5 - 0.08) / 0.84 = 0.5, and curve 2 makes that 0.25.
  float w = std::min(1.0f, (m - dead) / (kStickEdge - dead));
  const int curve = std::clamp(r.curve, 0, 3);
  if (curve > 0) w = std::pow(w, kCurves[curve]);
  return {rx * w / m, ry * w / m};
}

std::array<float, 2> inverted(std::array<float, 2> v, int invert) {
  if (invert & 1) v[0] = -v[0];
  if (invert & 2) v[1] = -v[1];
  return v;
}

}  // namespace

// Finds a swing followed by a swing back in the acceleration without gravity. Phase 0 waits for a
// push stronger than the level's threshold and phase 1 for the answer; true is returned once per
// shake, then 400 ms of cooldown follow.
bool ShakeDetector::accel(const float* linear, float dt, std::uint64_t time, int level) {
  // The low-pass has a time constant of 15 ms, whatever the sample rate. It also runs during the
  // cooldown, so m is current when detection resumes.
  const float k = 1 - std::exp(-std::max(dt, 0.0f) / 0.015f);
  for (int i = 0; i < 3; ++i) m[i] += (linear[i] - m[i]) * k;
  if (level < 1 || time < cooldown) {
    phase = 0;
    return false;
  }
  const float r = kAcc[static_cast<std::size_t>(std::min(level, 3))];
  if (phase == 1) {
    // The swing back must come between 30 and 300 ms after the first and reach 70 % of the
    // threshold along the opposite direction. After 300 ms the phase falls back, and this same
    // sample may start a new swing.
    if (time - swingTime <= 300 * kMs) {
      // The swing back, the other way and not at once.
      if (dot(m, direction) < -0.7f * r && time - swingTime > 30 * kMs) {
        phase = 0;
        cooldown = time + 400 * kMs;
        return true;
      }
      return false;
    }
    phase = 0;
  }
  const float n = length(m);
  if (n > r) {
    phase = 1;
    swingTime = time;
    direction = {m[0] / n, m[1] / n, m[2] / n};
  }
  return false;
}

// Forgets the motion gathered so far but leaves bias and mean alone, so a finished calibration
// stays in force.
void Pads::clearMotion(Pad& p) {
  p.gyroAngle = {};
  p.gyroTime = p.accelTime = 0;
  p.gravity = {};
  p.smoothed = {};
  p.shake = ShakeDetector{};
  p.gyroWindow = 0;
  p.gyroArmed = false;
  // A calibration cut short has not been made.
  if (p.calibrating) p.calibProgress = -1;
  p.calibrating = false;
}

// The clamp also keeps the level inside the threshold table that gyro() indexes with it.
int Pads::shakeLevel(const Pad& p) const {
  return motionStyle(styleOfPad(p)) ? std::clamp(record(p).shake, 0, 3) : 0;
}

void Pads::shakeReload(Pad& p) {
  p.shook = true;
  ++p.shakes;
  SDL_Log("pads: %s: shake = reload", p.name.c_str());
}

// Seconds since the last sample. A first sample, a clock that went back or a gap of 50 ms or more
// gives the nominal step instead, so a pause is not integrated as one long turn. At 250 Hz that is
// 4 ms; with no known rate it is 5 ms.
float Pads::sampleStep(const Pad& p, std::uint64_t last, std::uint64_t time) const {
  if (last != 0 && time > last && time - last <= 49'999'999)
    return static_cast<float>(time - last) * 1e-9f;
  return std::min(p.gyroRate > 0 ? 1.0f / p.gyroRate : 0.005f, 0.05f);
}

// Takes one sample in rad/s: removes the bias, turns gravity along, watches for stillness, and
// then either calibrates or adds to gyroAngle, which aim() uses up. The return value is the
// calibration progress.
std::int32_t Pads::gyro(Pad& p, const float* sample, std::uint64_t time) {
  const float dt = sampleStep(p, p.gyroTime, time);
  p.gyroTime = time;
  const Vec3 s = {sample[0], sample[1], sample[2]};
  const Vec3 w = {s[0] - p.bias[0], s[1] - p.bias[1], s[2] - p.bias[2]};
  p.rate = length(w);
  // Gravity turns with the pad.
  if (length(p.gravity) > 0.5f) {
    // The pad's own axes turn, so a direction fixed in the room moves the other way in them: its
    // change is gravity x rate. accel() corrects the drift this leaves.
    const Vec3 c = cross(p.gravity, w);
    p.gravity =
        normalised({p.gravity[0] + dt * c[0], p.gravity[1] + dt * c[1], p.gravity[2] + dt * c[2]});
  }
  // Stillness: the slow mean near the bias and little spread around it.
  const float k = 1 - std::exp(-2 * dt);
  // Mean and variance both follow with a time constant of half a second. They use the raw sample
  // s, not w, so the mean can show where the bias should be.
  Vec3 off{};
  for (int i = 0; i < 3; ++i) {
    p.mean[i] += k * (s[i] - p.mean[i]);
    off[i] = s[i] - p.mean[i];
  }
  p.variance += k * (dot(off, off) - p.variance);
  const Vec3 drift = {p.mean[0] - p.bias[0], p.mean[1] - p.bias[1], p.mean[2] - p.bias[2]};
  const bool still = length(drift) < 1.5f * kDeg && std::sqrt(p.variance) < 0.4f * kDeg &&
                     (!p.hasAccel || p.shaking < 0.4f);
  p.stillTime = still ? p.stillTime + dt : 0;

  if (p.calibrating) {
    // The bias becomes the average of two seconds at rest. A sample more than 3 degrees/s from the
    // average so far, or a shaken pad, starts the count again from this sample.
    Vec3 avg{};
    if (p.calibCount > 0) {
      for (int i = 0; i < 3; ++i) avg[i] = p.calibSum[i] / static_cast<float>(p.calibCount);
    }
    const Vec3 apart = {s[0] - avg[0], s[1] - avg[1], s[2] - avg[2]};
    const bool moved =
        (p.calibCount > 0 && length(apart) > 3 * kDeg) || (p.hasAccel && p.shaking > 0.8f);
    if (moved) {
      p.calibSum = s;
      p.calibCount = 1;
      p.calibTime = dt;
    } else {
      for (int i = 0; i < 3; ++i) p.calibSum[i] += s[i];
      ++p.calibCount;
      p.calibTime += dt;
    }
    if (p.calibTime >= 2) {
      for (int i = 0; i < 3; ++i)
        p.bias[i] = p.mean[i] = p.calibSum[i] / static_cast<float>(p.calibCount);
      p.calibrating = false;
      p.calibProgress = 100;
      SDL_Log("pads: %s: gyro calibrated, bias (%.3f, %.3f, %.3f) degrees/s", p.name.c_str(),
              static_cast<double>(p.bias[0] / kDeg), static_cast<double>(p.bias[1] / kDeg),
              static_cast<double>(p.bias[2] / kDeg));
    } else {
      // One second gives 50; 100 appears only together with the new bias.
      p.calibProgress = static_cast<std::int32_t>(std::floor(p.calibTime * 50));
    }
    // Returning here keeps the pointer and the shake detection still while the pad calibrates.
    p.smoothed = {};
    return p.calibProgress;
  }
  if (p.stillTime > 1) {
    // After a second of rest the bias creeps towards the mean, closing about 1 % of the gap in 10
    // ms, so slow drift is followed without a calibration.
    for (int i = 0; i < 3; ++i) p.bias[i] += std::min(dt, 1.0f) * (p.mean[i] - p.bias[i]);
  }
  // A pad without a seat gets this far, so its bias and gravity are kept up before it joins.
  if (p.seat < 0) return p.calibProgress;
  const PadStyle& r = record(p);

  // A shake by the gyro alone: a fast turn out of a calm moment.
  if (const int level = shakeLevel(p); level >= 1) {
    // The window's start moves along while the rate is below 40 % of the threshold. The full rate
    // must then come within 100 ms, so a turn that speeds up slowly is no shake.
    const float rate = ShakeDetector::kRate[static_cast<std::size_t>(level)];
    if (!p.gyroArmed || p.rate < 0.4f * rate) {
      p.gyroWindow = time;
      p.gyroArmed = true;
    }
    if (time > p.shake.cooldown && time - p.gyroWindow <= 100 * kMs && p.rate > rate) {
      shakeReload(p);
      // accel() tests the same cooldown, so one shake is not counted by both sensors.
      p.shake.cooldown = time + 400 * kMs;
    }
  }

  // The turn as yaw and pitch, in the chosen space.
  float yaw = 0, pitch = 0;
  const float g = length(p.gravity);
  if (r.space == 0) {
    // Only the part of the turn about gravity counts, without the pitch axis. The factor 1.41
    // makes up for holding the pad up to about 45 degrees off, and the cap keeps the yaw from
    // exceeding the real turn: upright at 1 rad/s, 1.41 is cut back to 1.
    const float turn = g > 0.5f ? w[1] * p.gravity[1] + w[2] * p.gravity[2] : w[1];
    const float most = std::hypot(w[1], w[2]);
    yaw = std::copysign(std::min(std::fabs(turn) * 1.41f, most), turn);
    pitch = w[0];
  } else {
    // Space 1 turns about gravity once that is known; otherwise the pad's stored reference
    // direction is the axis.
    const Vec3 u = r.space == 1 && g > 0.5f ? normalised(p.gravity) : p.reference;
    yaw = dot(w, u);
    const Vec3 side = cross(u, {0, 0, 1});
    const float sl = length(side);
    // When the axis lies almost along the pad's z, the side vector is too short to give a
    // direction, so the pad's own x axis is used.
    pitch = sl > 0.2f ? dot(w, side) / sl : w[0];
  }
  // Positive yaw is a turn to the left and positive pitch a tilt up, while the screen grows right
  // and down, hence the minus signs without inversion.
  std::array<float, 2> v = {(r.invert & 1) ? yaw : -yaw, (r.invert & 2) ? pitch : -pitch};
  float mag = std::hypot(v[0], v[1]);
  if (r.tighten > 0) {
    // Below the limit the speed is scaled by its share of it, which damps a trembling hand without
    // a hard dead zone: with tighten 2, 1 degree/s becomes 0.5.
    const float t = static_cast<float>(std::min(r.tighten, 3)) * kDeg;
    if (mag > 0 && mag < t) {
      v = {v[0] * mag / t, v[1] * mag / t};
      mag = mag * mag / t;
    }
  }
  if (r.smooth >= 1) {
    // Slow turns go through the 60 ms filter, fast ones pass straight, and those between are
    // split. With smooth 2, up to 3 degrees/s is all filtered, 6 and more is direct, and 4.5 is
    // half and half.
    const float half = kSmooth[std::min(r.smooth, 3)] * kDeg / 2;
    const float kk = 1 - std::exp(-dt / 0.06f);
    const float t = std::clamp((mag - half) / half, 0.0f, 1.0f);
    for (int i = 0; i < 2; ++i) {
      p.smoothed[i] += kk * ((1 - t) * v[i] - p.smoothed[i]);
      v[i] = t * v[i] + p.smoothed[i];
    }
  } else {
    p.smoothed = {};
  }
  if (r.gaccel >= 1) {
    const bool high = r.gaccel >= 2;
    const float lo = high ? 0.6f : 0.8f, hi = high ? 2.0f : 1.4f;
    // The gain climbs from lo at 5 degrees/s to hi at 60. With gaccel 1, 32.5 degrees/s lies
    // halfway and gets 1.1.
    const float a = std::clamp((mag / kDeg - 5) / 55, 0.0f, 1.0f);
    v = {v[0] * (lo + (hi - lo) * a), v[1] * (lo + (hi - lo) * a)};
  }
  // A mean over about 0.1 s, kept for probe(); the aim does not use it.
  p.rateDeg += std::min(dt / 0.1f, 1.0f) * (std::hypot(v[0], v[1]) / kDeg - p.rateDeg);
  // While held, only the angle stops; the bias and the filters above carry on, so letting go
  // causes no jump.
  if (!p.gyroHold) {
    p.gyroAngle[0] += dt * v[0];
    p.gyroAngle[1] += dt * v[1];
  }
  return p.calibProgress;
}

// Keeps the gravity direction that gyro() turns along, measures how much the pad is shaken and
// feeds the shake detector. The sample is in m/s².
void Pads::accel(Pad& p, const float* sample, std::uint64_t time) {
  const float dt = sampleStep(p, p.accelTime, time);
  p.accelTime = time;
  const Vec3 a = {sample[0], sample[1], sample[2]};
  const float n = length(a);
  // Near free fall, or with an empty sample, there is no direction to take.
  if (n < 1) return;
  const Vec3 u = {a[0] / n, a[1] / n, a[2] / n};
  const float e = std::fabs(n - kGravity);
  // The length is 1 or 0, so this asks whether gravity has been set yet.
  if (length(p.gravity) < 0.5f) {
    p.gravity = u;
  } else if (e < 1 && p.rate < 1 && dot(u, p.gravity) < 0.87f) {
    p.gravity = u;  // far off and at rest: the pad was put down another way
  }
  // Uses the gravity from before the blend below, so the sample does not partly cancel itself.
  const Vec3 linear = {a[0] - kGravity * p.gravity[0], a[1] - kGravity * p.gravity[1],
                       a[2] - kGravity * p.gravity[2]};
  p.shaking += std::min(dt / 0.2f, 1.0f) * (length(linear) - p.shaking);
  // Only a sample close to 1 g in strength may pull gravity; a swing would drag it off.
  if (e < 1.5f) {
    const float k = std::min(2 * dt, 1.0f);
    p.gravity = normalised({p.gravity[0] + k * (u[0] - p.gravity[0]),
                            p.gravity[1] + k * (u[1] - p.gravity[1]),
                            p.gravity[2] + k * (u[2] - p.gravity[2])});
  }
  if (p.seat < 0 || p.calibrating) return;
  const int level = shakeLevel(p);
  if (level < 1) {
    p.shake = ShakeDetector{};
  } else if (p.shake.accel(linear.data(), dt, time, level)) {
    shakeReload(p);
  }
}

// Follows one finger at a time. Its motion piles up in touchMotion for aim(), and its filtered
// position serves rangeApply() in pointer mode.
void Pads::touch(Pad& p, const SDL_GamepadTouchpadEvent& t, std::uint64_t time) {
  const std::array<float, 2> at = {t.x, t.y};
  if (t.type == SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN) {
    // Further fingers are ignored until the first one lifts.
    if (p.fingerId >= 0) return;
    p.fingerId = t.finger;
    p.fingerDown = true;
    p.downTime = time;
    p.touchStart = p.last = p.filtered = at;
    p.maxDist = 0;
    p.clicked = false;
    return;
  }
  if (t.finger != p.fingerId) return;
  for (int i = 0; i < 2; ++i) {
    // The filter follows with a small dead band, so a resting finger stays still.
    const float before = p.filtered[i];
    // The filtered point trails the finger by the band: from 0.5, a finger at 0.51 pulls it to
    // 0.5085, which adds 0.0085 of motion.
    if (at[i] > p.filtered[i] + kTouchDeadBand) p.filtered[i] = at[i] - kTouchDeadBand;
    if (at[i] < p.filtered[i] - kTouchDeadBand) p.filtered[i] = at[i] + kTouchDeadBand;
    p.touchMotion[i] += p.filtered[i] - before;
  }
  p.last = at;
  p.maxDist = std::max(p.maxDist, std::hypot(at[0] - p.touchStart[0], at[1] - p.touchStart[1]));
  if (t.type != SDL_EVENT_GAMEPAD_TOUCHPAD_UP) return;
  // A tap is a touch under 200 ms that never strayed 3 % of the pad from its start; maxDist keeps
  // the farthest point, so going out and back is no tap.
  if (!p.clicked && time - p.downTime <= kTapNs && p.maxDist < kTapMoves &&
      touchOf(p.seat) != kTouchOff)
    p.touchClick = true;
  p.fingerId = -1;
  p.fingerDown = false;
}

// Moves each seated pad's point by this frame's sticks, gyro turn and touch motion. Sticks give a
// speed and need dt; the other two are distances gathered since the last call and must not be
// scaled by it.
void Pads::aim(GunState* seats, int w, int h, float dt) {
  // After a long frame the stick moves for 0.1 s at most.
  const float d = std::clamp(dt, 0.0f, 0.1f);
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  for (Pad& p : pads) {
    if (p.seat < 0) continue;
    const PadStyle& r = record(p);
    const int style = styleOfPad(p);
    const float f = p.precise ? kPrecise : 1.0f;
    std::array<float, 2> n{};
    if (style == kClassic || style == kMotionStick) {
      const bool swapped = r.stick == 1;
      const auto axis = [&](SDL_GamepadAxis a) { return SDL_GetGamepadAxis(p.pad, a); };
      const Sint16 lx = axis(SDL_GAMEPAD_AXIS_LEFTX), ly = axis(SDL_GAMEPAD_AXIS_LEFTY);
      const Sint16 rx = axis(SDL_GAMEPAD_AXIS_RIGHTX), ry = axis(SDL_GAMEPAD_AXIS_RIGHTY);
      // kClassic has a main stick and a fine one, and r.stick swaps their sides. kMotionStick uses
      // only the fine one, and main stays zero.
      const auto fine = swapped ? shaped(lx, ly, r) : shaped(rx, ry, r);
      std::array<float, 2> main{};
      if (style == kClassic) {
        float m = 0;
        main = swapped ? shaped(rx, ry, r, &m) : shaped(lx, ly, r, &m);
        // Time at full push; it falls to 0 as soon as the stick eases or precise mode is on. The
        // boost starts after 0.15 s and is full at 0.55 s: with turbo 2, 0.35 s gives a factor of
        // 1.5.
        p.turboTime = m >= kStickEdge && !p.precise ? p.turboTime + d : 0;
        const float boost = kTurbo[std::clamp(r.turbo, 0, 2)] - 1;
        const float k = 1 + std::clamp((p.turboTime - 0.15f) / 0.4f, 0.0f, 1.0f) * boost;
        main = {main[0] * k, main[1] * k};
      }
      // Both axes scale with the height, so diagonals keep their angle. At 100 %, H = 1000 and 10
      // ms, a full main stick moves 24 pixels.
      for (int i = 0; i < 2; ++i)
        n[i] = f * d *
               (speed(r.aimfine) * 0.96f * H * fine[i] + speed(r.aimstick) * 2.4f * H * main[i]);
      if (style == kClassic) n = inverted(n, r.invert);
    }
    if (motionStyle(style)) {
      // The width serves both axes, so equal turns go equally far; 36 degrees cross the window at
      // 100 %.
      const float k = f * speed(r.aimgyro) * W / kGyroTurn;
      n[0] += k * p.gyroAngle[0];
      n[1] += k * p.gyroAngle[1];
    }
    // Cleared in every style, so a turn made while the gyro was not aiming does not come out after
    // a change of style.
    p.gyroAngle = {};
    if (touchOf(p.seat) == kTrackpad) {
      const float k = f * speed(r.aimtouch) * 1.2f * W;
      std::array<float, 2> t = {k * p.touchMotion[0], 0.45f * k * p.touchMotion[1]};
      if (style == kClassic || style == kTouchStyle) t = inverted(t, r.invert);
      n[0] += t[0];
      n[1] += t[1];
    }
    p.touchMotion = {};
    // The vertical factor is in tenths, held to 0.5 to 1.5; 10 leaves the motion as it is.
    n[1] *= r.vert < 5 ? 0.5f : static_cast<float>(std::min(r.vert, 15)) / 10;
    // An area without width means the whole window.
    const bool whole = area[2] < 1;
    const float ax = whole ? 0 : static_cast<float>(area[0]);
    const float ay = whole ? 0 : static_cast<float>(area[1]);
    const float aw = whole ? W : static_cast<float>(area[2]);
    const float ah = whole ? H : static_cast<float>(area[3]);
    // The point may go past the edge by 5 % of the height on every side.
    const float margin = 0.05f * H;
    GunState& g = seats[p.seat];
    g.x = std::clamp(g.x + n[0], ax - margin, ax + aw + margin);
    g.y = std::clamp(g.y + n[1], ay - margin, ay + ah + margin);
  }
}

// Puts pointer-mode touches and the gathered presses into the seats. Trigger and reload are only
// ever set here, so presses from other inputs survive.
void Pads::rangeApply(GunState* seats, int w, int h) {
  const float W = static_cast<float>(w), H = static_cast<float>(h), margin = 0.05f * H;
  for (Pad& p : pads) {
    if (p.seat < 0) continue;
    GunState& g = seats[p.seat];
    const PadStyle& r = record(p);
    if (touchOf(p.seat) == kPointer && p.fingerDown) {
      // The pad's range is stretched by 5 % at each end, so its edge reaches past the window's:
      // 0.5 stays in the middle and 0 becomes -0.05 W, then limited to the margin.
      g.x = std::clamp((p.filtered[0] * 1.1f - 0.05f) * W, -margin, W + margin);
      g.y = std::clamp((p.filtered[1] * 1.1f - 0.05f) * H, -margin, H + margin);
    }
    if (p.shot || (p.touchClick && r.touchclick == 1)) g.trigger = true;
    if (p.reloadEdge || (p.touchClick && r.touchclick == 0)) g.reload = true;
    if (p.recentre) recentre(p, g, w, h);
    // These flags last for one call. Whatever else wants start, back or the menu presses must read
    // them before this point.
    p.shot = p.reloadEdge = p.start = p.back = p.recentre = false;
    p.menuUp = p.menuDown = p.select = p.east = p.touchClick = p.shook = false;
  }
}

// Only starts the calibration; gyro() carries it out over the following samples, and the old bias
// applies until it is done.
void Pads::calibrate(int seat) {
  for (Pad& p : pads) {
    if (p.seat != seat || !p.hasGyro) continue;
    p.calibrating = true;
    p.calibTime = 0;
    p.calibSum = {};
    p.calibCount = 0;
    p.calibProgress = 0;
  }
}

bool Pads::calibrating(int seat) const {
  const Pad* p = padFor(seat);
  return p && p->calibrating;
}

void Pads::gyroBias(int seat, float out[3]) const {
  const Pad* p = padFor(seat);
  for (int i = 0; i < 3; ++i) out[i] = p ? p->bias[i] : 0;
}

// Reports a seat's motion, calibration and aiming speed without changing the pad. The stick
// formulas mirror those in aim() and must be changed together with them.
PadProbe Pads::probe(int seat, int w, int h) const {
  PadProbe out;
  const Pad* p = padFor(seat);
  if (!p) return out;
  out.found = true;
  const PadStyle& r = record(*p);
  const int style = styleOfPad(*p);
  out.motion = p->hasGyro && motionStyle(style);
  if (out.motion) {
    out.gyroDeg = p->rateDeg;
    out.degPerScreen = 36 / speed(r.aimgyro);
  }
  // Capped at 99 while running, so 100 always means finished.
  out.calibration = p->calibrating ? std::min(p->calibProgress, 99) : p->calibProgress;
  out.biasDeg = length(p->bias) / kDeg;
  out.shakes = p->shakes;
  const float f = p->precise ? kPrecise : 1.0f;
  if (style == kClassic || style == kMotionStick) {
    const bool mainStick = style == kClassic;
    // The main stick is the left one unless swapped; the fine stick is the opposite one.
    const bool left = mainStick != (r.stick == 1);
    const Sint16 x =
        SDL_GetGamepadAxis(p->pad, left ? SDL_GAMEPAD_AXIS_LEFTX : SDL_GAMEPAD_AXIS_RIGHTX);
    const Sint16 y =
        SDL_GetGamepadAxis(p->pad, left ? SDL_GAMEPAD_AXIS_LEFTY : SDL_GAMEPAD_AXIS_RIGHTY);
    float m = 0;
    const auto s = shaped(x, y, r, &m);
    // The factor 0.4 is 0.96 / 2.4, the fine stick's speed against the main one's, so the sum
    // below can use 2.4 for both.
    const float q = mainStick ? 1 + std::clamp((p->turboTime - 0.15f) / 0.4f, 0.0f, 1.0f) *
                                        (kTurbo[std::clamp(r.turbo, 0, 2)] - 1)
                              : speed(r.aimfine) * 0.4f;
    out.stick = std::min(m, 1.0f);
    out.stickOut = std::hypot(s[0], s[1]) * q;
  }
  const float pw = style == kClassic ? speed(r.aimstick) : 1.0f;
  // Keeps the division below sound when the window has no width yet.
  const float width = w < 2 ? 1.0f : static_cast<float>(w);
  const float gyroPart = out.degPerScreen > 0 ? out.gyroDeg / out.degPerScreen : 0;
  // In window widths a second: a full main stick at 100 % and no boost in 1920 x 1080 gives 1080 *
  // 2.4 / 1920 = 1.35.
  out.speed = (gyroPart + static_cast<float>(h) * out.stickOut * 2.4f * pw / width) * f;
  return out;
}

}  // namespace vesk::game
