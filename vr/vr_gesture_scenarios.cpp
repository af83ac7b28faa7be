// The reload-gesture half of the VR self-test: motions a player makes in VR,
// from shakes that must reload exactly once to aiming sweeps, snaps, recoil,
// tremble, walking and tracking faults that must never reload, run on the
// shake detector alone, on the full reload decision at 90 Hz, and replayed at
// 72 and 90 Hz with lost frames, timing jitter and sensor noise.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "vr/vr_gestures.h"
#include "vr/vr_self_test.h"
#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

constexpr double kPiD = 3.14159265358979323846;
// An offset well above zero keeps timestamps positive even when jitter puts the first sample up to
// 1 ms before script time 0.
constexpr std::int64_t kStartNs = 5'000'000'000;

using Script = std::function<void(double t, Pose& pose)>;

double ss(double x) {
  // Outside 0 to 1 the motion rests at its start or end. The speed is zero at both ends and peaks
  // at 1.5 times the average in the middle, so a 45 degree turn in 0.08 s reaches about 844
  // degrees a second.
  const double c = x < 0 ? 0 : x > 1 ? 1 : x;
  return c * c * (3 - 2 * c);
}
double s(double t, double t0, double d) { return ss((t - t0) / d); }

// yaw about +y, then pitch about the turned x, then roll about the turned z.
void orient(Pose& p, double yaw, double pitch, double roll = 0) {
  const float y[3] = {0, 1, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
  float qy[4], qx[4], qz[4], t[4];
  axisAngle(y, float(yaw * kPiD / 180), qy);
  axisAngle(x, float(pitch * kPiD / 180), qx);
  axisAngle(z, float(roll * kPiD / 180), qz);
  quatMul(qy, qx, t);
  quatMul(t, qz, p.orientation);
}

Pose origin() {
  Pose p;
  p.valid = true;
  return p;
}
Pose hand() {
  Pose p = origin();
  p.position[1] = -0.25f;
  p.position[2] = -0.3f;
  return p;
}

// Computed from the index each time, so rounding does not add up over a run. Frame 90 falls at 6
// s.
std::int64_t frameNs(int i) { return std::int64_t(double(i) / 90 * 1e9) + kStartNs; }

// A straight arm swinging from the shoulder at (0, 0.2, 0.15).
void arm(Pose& p, double yaw, double pitch, float length) {
  // Both the orientation and the position are replaced, so the hand's usual place has no effect.
  // With no turn and a length of 0.6 the hand is at (0, 0.2, -0.45).
  orient(p, yaw, pitch);
  const float reach[3] = {0, 0, -length};
  float out[3];
  rotate(p.orientation, reach, out);
  p.position[0] = out[0];
  p.position[1] = 0.2f + out[1];
  p.position[2] = 0.15f + out[2];
}

// Whole periods P into t (toward zero) and the time into the current one.
void period(double t, double P, long& k, double& u) {
  // Jitter can make t slightly negative. Truncation then still gives period 0 with a small
  // negative u, which ss holds at the start pose; rounding down would pick period -1 and with it
  // the opposite sweep.
  k = long(std::trunc(t / P));
  u = t - double(k) * P;
}

// The script receives a pose already set to the hand's resting place and changes only what moves.
// The expected value is an exact number of reloads, so firing twice fails as much as not firing.
struct GestureCase {
  const char* label;
  Script script;
  double seconds;
  int expected;
};

// The motions of the noisy group, some of them used at exact 90 Hz too.
std::vector<GestureCase> noisyCases() {
  // Even periods go from -y0 to y0 and odd ones back, so each starts where the last ended: with P
  // 0.35 and D 0.1 the gun moves for 0.1 s and rests for 0.25 s. The parameters are captured by
  // value because the returned script outlives this call.
  const auto sweep = [](double P, double D, double y0, double p0) {
    return [=](double t, Pose& p) {
      long k;
      double u;
      period(t, P, k, u);
      const double e = ss(u / D), g = k % 2 == 0 ? 1 : -1;
      orient(p, g * (-y0 + 2 * y0 * e), g * (-p0 + 2 * p0 * e));
    };
  };
  const auto armSweep = [](float length) {
    return [=](double t, Pose& p) {
      long k;
      double u;
      period(t, 0.4, k, u);
      const double e = ss(u / 0.15), g = k % 2 == 0 ? 1 : -1;
      arm(p, g * (-25 + 50 * e), g * (-8 + 16 * e), length);
    };
  };
  // Aim snaps every 0.12 s, each within one frame, or within two (80 % of
  // the way in the first 12 ms).
  const auto snap = [](double t, bool twoFrames, Pose& p) {
    const auto target = [](long k, double& yaw, double& pitch) {
      // The yaw steps through -15, 0 and 15 while the pitch alternates between -5 and 5. Period -1
      // is asked for as the pose before the first snap and needs its own values, since -1 % 3 is
      // -1 and would give a yaw of -30.
      yaw = k < 0 ? 15 : 15.0 * double(k % 3 - 1);
      pitch = k < 0 || k % 2 != 0 ? 5 : -5;
    };
    long k;
    double u, yaw, pitch;
    period(t, 0.12, k, u);
    target(k, yaw, pitch);
    if (twoFrames && u < 0.012) {
      double y0, p0;
      target(k - 1, y0, p0);
      // Going from a yaw of 15 to -15, the first frame shows -9 and the next one the target.
      yaw = y0 + 0.8 * (yaw - y0);
      pitch = p0 + 0.8 * (pitch - p0);
    }
    orient(p, yaw, pitch);
  };
  // Moves from 0 to 1 between 1.0 and 1.1 s and stays there. Over 10 cm that means 60 m/s² at
  // either end, about 6 g, with no return stroke.
  const auto jolt = [](double t, double& e) { e = ss((t - 1) / 0.1); };
  return {
      {"Q still", [](double, Pose&) {}, 3, 0},
      {"Q fast yaw sweeps",
       [](double t, Pose& p) {
         long k;
         double u;
         period(t, 0.4, k, u);
         const double e = ss(u / 0.15);
         orient(p, k % 2 == 0 ? -60 + 120 * e : 60 - 120 * e, -8 + 4 * std::sin(9 * t));
       },
       4, 0},
      {"Q fast diagonal aim moves", sweep(0.35, 0.1, 25, 15), 4, 0},
      {"Q steep diagonal aim moves", sweep(0.35, 0.08, 15, 20), 4, 0},
      {"Q arm sweeps (0.45 m)", armSweep(0.45f), 4, 0},
      {"Q arm sweeps (0.6 m)", armSweep(0.6f), 4, 0},
      {"Q arm snaps (12 deg in 80 ms, 0.6 m)",
       [](double t, Pose& p) {
         long k;
         double u;
         period(t, 0.3, k, u);
         const double e = ss(u / 0.08);
         arm(p, k % 2 == 0 ? -6 + 12 * e : 6 - 12 * e, -5, 0.6f);
       },
       4, 0},
      {"Q aim snaps with overshoot",
       [](double t, Pose& p) {
         long k;
         double u;
         period(t, 0.5, k, u);
         const double g = k % 2 == 0 ? 1 : -1;
         // The first part runs 46 degrees, from -20 to 26, in 0.12 s, and the second takes 6 back
         // in the next 0.08 s. The rest at 20 is where the mirrored odd period begins.
         orient(p, g * (-20 + 46 * ss(u / 0.12) - 6 * ss((u - 0.12) / 0.08)), -5);
       },
       4, 0},
      {"Q aim snaps in one frame (preview gun)", [=](double t, Pose& p) { snap(t, false, p); }, 4, 0},
      {"Q aim snaps in two frames (preview gun)", [=](double t, Pose& p) { snap(t, true, p); }, 4, 0},
      {"Q recoil kicks",
       [](double t, Pose& p) {
         const double u = std::fmod(t, 0.25);
         // Climbs 15 degrees in 1/45 s, two frames at 90 Hz, then falls at 150 degrees a second
         // for 0.1 s and rests until the next kick.
         orient(p, 0, u < 1.0 / 45 ? 675 * u : std::fmax(0.0, 15 - 150 * (u - 1.0 / 45)));
       },
       3, 0},
      {"Q 15 Hz tremble", [](double t, Pose& p) { orient(p, 0, 8 * std::sin(30 * kPiD * t)); }, 3, 0},
      {"Q tracking jumps",
       [](double t, Pose& p) {
         long k;
         double u;
         period(t, 0.5, k, u);
         // Every half second the pose changes by 45 degrees and 15 cm with nothing in between, as
         // a tracking fault would show it.
         if (k % 2 == 0) {
           orient(p, 0, -5);
         } else {
           p.position[1] = -0.1f;
           orient(p, 0, 40);
         }
       },
       3, 0},
      {"Q small tracking jumps (2 cm)",
       [](double t, Pose& p) { p.position[0] = std::fmod(t, 0.2) >= 0.1 ? 0.02f : 0.0f; }, 3, 0},
      {"Q slow wobble (+-5 cm, 1.5 Hz)",
       [](double t, Pose& p) { p.position[0] = float(0.05 * std::sin(3 * kPiD * t)); }, 3, 0},
      {"Q walking (+-2 cm bob, 2 Hz)",
       [](double t, Pose& p) {
         p.position[0] = float(0.03 * std::sin(2 * kPiD * t));
         p.position[1] = float(-0.25 + 0.02 * std::sin(4 * kPiD * t));
         orient(p, 5 * std::sin(kPiD * t), -5);
       },
       3, 0},
      {"Q gentle shake (+-4 cm, 5 Hz)",
       [](double t, Pose& p) {
         // Three whole periods fit into the 0.6 s, so the hand is back at its resting height when
         // the window closes and no extra jump follows.
         if (t >= 1 && t < 1.6) p.position[1] = float(-0.25 + 0.04 * std::sin(10 * kPiD * (t - 1)));
       },
       3, 1},
      {"Q gentle wrist shake (+-20 deg, 4 Hz)",
       [](double t, Pose& p) {
         // Here 0.6 s holds 2.4 periods, so the motion stops in mid-swing and the pitch drops back
         // to rest within one frame. That too must not add a second reload.
         if (t >= 1 && t < 1.6) orient(p, 0, 20 * std::sin(8 * kPiD * (t - 1)));
       },
       3, 1},
      {"Q short flick (25 deg in 70 ms)",
       [](double t, Pose& p) { orient(p, 0, -5 + 25 * ss((t - 1) / 0.07)); }, 3, 1},
      {"Q jolt down (10 cm in 0.1 s)",
       [=](double t, Pose& p) {
         double e;
         jolt(t, e);
         p.position[1] = float(-0.25 - 0.1 * e);
         // The 3 degree turn peaks at 45 degrees a second, far below the flick setting of 300, so
         // this reload has to come from the shake side.
         orient(p, 0, -3 * e);
       },
       3, 1},
      {"Q jolt up (10 cm in 0.1 s)",
       [=](double t, Pose& p) {
         double e;
         jolt(t, e);
         p.position[1] = float(-0.25 + 0.1 * e);
         orient(p, 0, 3 * e);
       },
       3, 1},
      {"Q jolt sideways (10 cm in 0.1 s)",
       [=](double t, Pose& p) {
         double e;
         jolt(t, e);
         p.position[0] = float(0.1 * e);
         orient(p, 3 * e, 0);
       },
       3, 1},
      {"Q jolt forward (10 cm in 0.1 s)",
       [=](double t, Pose& p) {
         double e;
         jolt(t, e);
         p.position[2] = float(-0.3 - 0.1 * e);
       },
       3, 1},
  };
}

const Script& scriptOf(const std::vector<GestureCase>& cases, const char* label) {
  for (const GestureCase& c : cases)
    if (std::string(c.label) == label) return c.script;
  // An unmatched label yields the first script, the motionless one, so labels passed here must
  // match the table exactly. The result refers into the given vector, which must outlive its use.
  return cases.front().script;
}

// The shake setting is in g and the flick setting in degrees a second, as the margin report prints
// them. The defaults equal the values the full decision group uses.
struct Sensitivities {
  bool shakeOn = true;
  float shake = 2.0f;
  bool flickOn = true;
  float flick = 300.0f;
};

// One run with lost frames, jitter and noise.
int noisyRun(const GestureCase& c, double rate, std::uint32_t seed, const Sensitivities& g) {
  ReloadGestures gestures;
  // The seed fixes the whole run. Every draw advances the same sequence, so adding, removing or
  // reordering one changes all later losses, jitter and noise.
  TestRandom r{seed};
  const int n = int(c.seconds * rate);
  int count = 0;
  // The loop header does not advance j; each path through the body has to.
  for (int j = 0; j < n;) {
    const float f = r.next();
    // One draw decides both kinds of loss. If draws are spread evenly from 0 to 1, 2 % of them
    // lose this frame and the next, and a further 8 % lose this one alone.
    if (f < 0.02f) {
      j += 2;
      continue;
    }
    if (f < 0.1f) {
      j += 1;
      continue;
    }
    // Up to 1 ms either way. The same t drives the script and the timestamp, so the samples are
    // uneven in time but each pose matches its time.
    const double t = double(j) / rate + (0.002 * double(r.next()) - 0.001);
    Pose p = hand();
    c.script(t, p);
    for (int k = 0; k < 3; ++k) p.position[k] += 0.0012f * r.next() - 0.0006f;
    float turn[4];
    // For so small a turn the vector part is half the angle: 0.0013 here is a turn of about 0.15
    // degrees around each axis, either way. With a w of 1 the product is slightly too long, which
    // the division by l corrects.
    for (int k = 0; k < 3; ++k) turn[k] = 0.0026179939f * r.next() - 0.0013089969f;
    turn[3] = 1;
    float q[4];
    quatMul(turn, p.orientation, q);
    const float l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (int k = 0; k < 4; ++k) p.orientation[k] = q[k] / l;
    count += gestures.update(p, std::int64_t(std::trunc(t * 1e9)) + kStartNs, g.shakeOn, g.shake,
                             g.flickOn, g.flick);
    j += 1;
  }
  return count;
}

// The six runs of a case: 72 Hz with three seeds, then 90 Hz with three.
void sixRuns(const GestureCase& c, const Sensitivities& g, int (&counts)[6]) {
  int i = 0;
  // Adding the rate to the seed gives the two rates different sequences: the first run at 72 Hz
  // has seed 7991, the first at 90 Hz seed 8009.
  for (const int rate : {72, 90})
    for (std::uint32_t k = 1; k <= 3; ++k) counts[i++] = noisyRun(c, rate, k * 7919 + std::uint32_t(rate), g);
}

// Checks go straight into the caller's counter, while failures gather here until gestureScenarios
// returns them.
struct Runner {
  int& checks;
  std::FILE* out;
  int failed = 0;
  void result(const char* label, bool ok, bool line, int count, double a = 0) {
    ++checks;
    if (!ok) {
      ++failed;
      std::fprintf(out, "vr aim test FAILED: %s (%g, %g)\n", label, a, 0.0);
    }
    if (line) std::fprintf(out, "vr gesture: %-40s %d\n", label, count);
  }
};

// Group 1: the shake detector alone, from the origin.
void shakeAlone(Runner& run) {
  const auto count = [](int frames, const std::function<void(double, Pose&)>& motion) {
    // A new detector for each motion, so no history carries over from the one before.
    ShakeDetector d;
    int n = 0;
    for (int i = 0; i < frames; ++i) {
      const double t = double(i) / 90;
      Pose p = origin();
      motion(t, p);
      n += d.update(p, frameNs(i), 2.0f);
    }
    return n;
  };
  const auto window = [](double t, double from, double amplitude) {
    // Three whole periods at 6 Hz, so the value is back at zero when the window closes.
    return t >= from && t < from + 0.5 ? amplitude * std::sin(12 * kPiD * (t - from)) : 0.0;
  };
  // The shaking never pauses here, so the number of reloads depends on how the detector spaces
  // them; only a lower bound is asked for.
  int n = count(270, [](double t, Pose& p) { p.position[0] = float(0.08 * std::sin(6 * kPiD * t)); });
  run.result("3 Hz shake (+-8 cm), 3 s", n >= 3, true, n);
  n = count(270, [](double t, Pose& p) { p.position[0] = float(0.05 * std::sin(3 * kPiD * t)); });
  run.result("slow wobble (+-5 cm, 1.5 Hz)", n == 0, true, n);
  // A hand on a 0.5 m circle, turning with it for 0.3 s. At 7 rad/s the inward acceleration is
  // 24.5 m/s², about 2.5 g and above the setting of 2, yet a steady turn must not count as a
  // shake.
  for (const double w : {4.0, 7.0}) {
    n = count(27, [w](double t, Pose& p) {
      const double a = w * t;
      p.position[0] = float(0.5 * std::sin(a));
      p.position[2] = float(-0.5 * std::cos(a));
      orient(p, -a * 180 / kPiD, 0);
    });
    run.result("steady turn", n == 0, true, n, w);
  }
  // Moves at 4 m/s from the very first sample. The next case makes the same push after a second of
  // rest and must fire once, so the rest beforehand is what separates the two.
  n = count(270, [](double t, Pose& p) { p.position[2] = float(t < 0.1 ? -4 * t : -0.4); });
  run.result("a push from the start, no return", n == 0, true, n);
  n = count(270, [](double t, Pose& p) {
    p.position[2] = float(t < 1 ? 0 : t < 1.1 ? -4 * (t - 1) : -0.4);
  });
  run.result("one jolt out and stop", n == 1, true, n);
  n = count(270, [&](double t, Pose& p) { p.position[1] = float(window(t, 1, 0.06)); });
  run.result("gentle shake", n == 1, true, n);
  n = count(270, [&](double t, Pose& p) { p.position[1] = float(window(t, 1, 0.12)); });
  run.result("one shake = one reload", n == 1, true, n);
  n = count(270, [&](double t, Pose& p) { orient(p, 0, window(t, 1, 0.6) * 180 / kPiD); });
  run.result("wrist shake", n == 1, true, n);
  // The first shake ends at 1.5 s and the second starts at 2 s; the half second of stillness must
  // be enough for the detector to fire again.
  n = count(360, [&](double t, Pose& p) {
    p.position[1] = float(window(t, 1, 0.12) + window(t, 2, 0.12));
  });
  run.result("two shakes", n == 2, true, n);

  // Untracked poses never fire, however they jump; nor does a jump across
  // a gap in tracking.
  ShakeDetector d;
  bool fired = false;
  for (int k = 0; k < 90; ++k) {
    Pose p = origin();
    p.valid = false;
    p.position[1] = k % 2 == 0 ? -0.2f : 0.2f;
    fired |= d.update(p, std::int64_t(k) * 11'111'111, 2.0f);
  }
  run.result("invalid pose", !fired, false, 0);
  // The same detector goes on, its last untracked sample lying just before 1 s. Two valid poses 3
  // m and 0.2 s apart follow, and the step between them must not count as motion.
  Pose p = origin();
  p.position[1] = 0.2f;
  d.update(p, 1'000'000'000, 2.0f);
  p.position[0] = 3;
  run.result("hitch", !d.update(p, 1'200'000'000, 2.0f), false, 0);

  n = count(270, [](double t, Pose& q) {
    // From frame 90 on, every sixth frame alone is 10 cm off, on alternating sides: frame 90 at
    // +0.1, frame 96 at -0.1. Rounding recovers the index from t.
    const int i = int(std::lround(t * 90));
    q.position[0] = i >= 90 && i % 6 == 0 ? ((i / 6) % 2 == 0 ? -0.1f : 0.1f) : 0.0f;
  });
  run.result("one-frame jumps", n == 0, true, n);
}

// Group 2: the full reload decision at an exact 90 Hz, from the hand.
void fullDecision(Runner& run, const std::vector<GestureCase>& q) {
  // A null motion is allowed only for the two labels the loop below handles itself; calling an
  // empty std::function throws. Those two also print no count line.
  struct Case {
    const char* label;
    int frames;
    Script motion;
    int expected;
    bool shakeOn = true, flickOn = true, line = true;
  };
  const auto wristFlick = [](double t, Pose& p) { orient(p, 0, -5 + 45 * s(t, 1, 0.08)); };
  const auto shakeY = [](double t, double from, double a) {
    return t >= from && t < from + 0.5 ? a * std::sin(12 * kPiD * (t - from)) : 0.0;
  };
  const std::vector<Case> cases = {
      {"wrist flick", 270, wristFlick, 1},
      {"wrist flick and back", 270,
       [](double t, Pose& p) { orient(p, 10, -5 + 40 * s(t, 1, 0.07) - 40 * s(t, 1.1, 0.25)); }, 1},
      {"arm flick", 270,
       [](double t, Pose& p) {
         const double e = s(t, 1, 0.1);
         // The turn comes with a 25 cm rise and a 10 cm pull back, so the motion may look like a
         // flick and a shake at once and must still give one reload.
         orient(p, -15, -10 + 50 * e);
         p.position[1] = float(-0.25 + 0.25 * e);
         p.position[2] = float(-0.3 + 0.1 * e);
       },
       1},
      {"flick, shake off", 270, wristFlick, 1, false, true},
      {"flick, flick off", 270, wristFlick, 0, true, false},
      {"fast yaw sweeps", 360, scriptOf(q, "Q fast yaw sweeps"), 0},
      {"fast diagonal aim moves", 360, scriptOf(q, "Q fast diagonal aim moves"), 0},
      {"steep diagonal aim moves", 360, scriptOf(q, "Q steep diagonal aim moves"), 0},
      {"downward snap", 270, [](double t, Pose& p) { orient(p, 0, 10 - 50 * s(t, 1, 0.08)); }, 0},
      {"down, slowly back", 270,
       [](double t, Pose& p) { orient(p, 0, -60 * s(t, 1, 0.08) + 60 * s(t, 1.5, 0.6)); }, 0},
      {"slow raise", 270, [](double t, Pose& p) { orient(p, 20 * s(t, 1, 0.3), -10 + 60 * s(t, 1, 0.6)); }, 0},
      {"brisk raise (40 in 0.3 s)", 270, [](double t, Pose& p) { orient(p, 0, -10 + 40 * s(t, 1, 0.3)); }, 0},
      {"sideways snap, roll", 270,
       [](double t, Pose& p) { orient(p, 60 * s(t, 1, 0.07), 0, -70 * s(t, 1.5, 0.07)); }, 0},
      {"recoil kicks", 270, scriptOf(q, "Q recoil kicks"), 0},
      {"15 Hz tremble", 270, scriptOf(q, "Q 15 Hz tremble"), 0},
      {"flick, untracked", 270, nullptr, 0, true, true, false},
      {"tracking jump", 270, [](double t, Pose& p) { orient(p, 0, t < 1 ? -5 : 45); }, 0},
      {"tracking hitch", 270, nullptr, 0, true, true, false},
      {"two flicks", 270,
       [](double t, Pose& p) {
         // The lowering between the flicks takes 0.5 s and peaks at 135 degrees a second, under
         // the flick setting, and the second flick has to be counted anew.
         orient(p, 0, -5 + 45 * s(t, 1, 0.08) - 45 * s(t, 1.3, 0.5) + 45 * s(t, 2, 0.08));
       },
       2},
      {"flick then shake", 270,
       [=](double t, Pose& p) {
         // The shake begins 0.07 s after the flick ends, and the two together must count as one
         // reload.
         orient(p, 0, -5 + 45 * s(t, 1, 0.08));
         p.position[1] = float(-0.25 + shakeY(t, 1.15, 0.12));
       },
       1},
      {"wrist shake, flick on", 270,
       [=](double t, Pose& p) { orient(p, 0, shakeY(t, 1, 0.6) * 180 / kPiD); }, 1},
      {"gentle shake, flick on", 270,
       [=](double t, Pose& p) { p.position[1] = float(-0.25 + shakeY(t, 1, 0.06)); }, 1},
      {"one shake, flick on", 270,
       [=](double t, Pose& p) { p.position[1] = float(-0.25 + shakeY(t, 1, 0.12)); }, 1},
      {"two shakes, flick on", 360,
       [=](double t, Pose& p) {
         p.position[1] = float(-0.25 + shakeY(t, 1, 0.12) + shakeY(t, 2, 0.12));
       },
       2},
  };
  for (const Case& c : cases) {
    ReloadGestures g;
    int n = 0;
    for (int i = 0; i < c.frames; ++i) {
      const double t = double(i) / 90;
      Pose p = hand();
      std::int64_t ns = frameNs(i);
      // Chosen by label, so renaming either case here or in the table alone would send it to its
      // null motion.
      if (std::string(c.label) == "flick, untracked") {
        p = origin();
        p.valid = false;
        // Repeats the wrist flick halfway through each second, a motion that fires when tracked,
        // to show that an invalid pose blocks it.
        orient(p, 0, -5 + 45 * ss((t - std::floor(t) - 0.5) / 0.08));
        ns = std::int64_t(t * 1e9);
      } else if (std::string(c.label) == "tracking hitch") {
        // The flick from 1.05 to 1.15 s falls wholly inside the dropped frames, so the detector
        // sees only a 45 degree difference across a 0.2 s gap.
        if (t > 1 && t < 1.2) continue;
        p = origin();
        orient(p, 0, -5 + 45 * s(t, 1.05, 0.1));
        ns = std::int64_t(t * 1e9) + 10'000'000'000;
      } else {
        c.motion(t, p);
      }
      n += g.update(p, ns, c.shakeOn, 2.0f, c.flickOn, 300.0f);
    }
    run.result(c.label, n == c.expected, c.line, n);
  }
}

// How far each noisy case is from changing its outcome.
void margins(std::FILE* out, const std::vector<GestureCase>& cases) {
  for (const GestureCase& c : cases) {
    const bool fires = c.expected != 0;
    const auto search = [&](bool shake, float start, float high, float low) {
      float g = start;
      // Cases that should fire have their setting raised until a run loses the reload; the others
      // have it lowered until one fires. Steps are 2 %, so raising 2 g to 12 tries about 90
      // settings.
      while (fires ? g <= high : g >= low) {
        Sensitivities sens;
        // Only one gesture is on at a time, so a firing case that only the other one catches
        // returns its start value at once.
        sens.shakeOn = shake;
        sens.flickOn = !shake;
        (shake ? sens.shake : sens.flick) = g;
        int counts[6];
        sixRuns(c, sens, counts);
        for (const int n : counts)
          if (n != c.expected) return g;
        g = fires ? g * 1.02f : g * 0.9803922f;
      }
      return -1.0f;
    };
    const float shake = search(true, 2.0f, 12, 0.5f);
    const float flick = search(false, 300.0f, 1500, 100);
    std::fprintf(out, "vr gesture margin: %-40s shake %s at %.2f g, flick at %.0f deg/s (-1: never)\n",
                 c.label, fires ? "lost" : "fires", double(shake), double(flick));
  }
}

}  // namespace

int gestureScenarios(int& checks, std::FILE* out) {
  Runner run{checks, out};
  const std::vector<GestureCase> q = noisyCases();
  shakeAlone(run);
  fullDecision(run, q);
  for (const GestureCase& c : q) {
    int counts[6];
    // All six runs must give the expected number, but together they count as one check. This loop
    // keeps both counters itself instead of going through Runner::result.
    sixRuns(c, Sensitivities{}, counts);
    std::string shown;
    bool ok = true;
    for (const int n : counts) {
      shown += std::to_string(n) + " ";
      ok = ok && n == c.expected;
    }
    ++checks;
    if (!ok) {
      ++run.failed;
      std::fprintf(out, "vr aim test FAILED: %s (%g, %g)\n", c.label, 0.0, 0.0);
    }
    std::fprintf(out, "vr gesture: %-40s %s(72 Hz x3, 90 Hz x3)\n", c.label, shown.c_str());
  }
  // The margins are only printed; they change neither the checks nor the returned number of
  // failures.
  if (std::getenv("VESK_VR_GESTURE_MARGINS")) margins(out, q);
  return run.failed;
}

}  // namespace vesk::vr
