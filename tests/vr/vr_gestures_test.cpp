#include "vr/vr_gestures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

constexpr std::int64_t kFrame = 11'111'111;  // 90 Hz
constexpr std::int64_t kStart = 1'000'000'000;

// A recorded controller motion: one grip pose a frame.
struct Motion {
  std::vector<Pose> poses;
  float at[3] = {0, 1, 0};
  float pitch = 0, yaw = 0;  // degrees: the muzzle's rise and its turn to the left
  float twist = 0;           // degrees about the muzzle's own z axis

  void still(int frames) {
    for (int i = 0; i < frames; ++i) add();
  }
  // Frames that each move by (dx, dy, dz) metres and turn by the angles.
  void move(int frames, float dx, float dy, float dz, float dPitch = 0, float dYaw = 0,
            float dTwist = 0) {
    for (int i = 0; i < frames; ++i) {
      at[0] += dx;
      at[1] += dy;
      at[2] += dz;
      pitch += dPitch;
      yaw += dYaw;
      twist += dTwist;
      add();
    }
  }
  void add() {
    Pose p;
    std::memcpy(p.position, at, sizeof at);
    const float y[3] = {0, 1, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    float qy[4], qx[4], qz[4], t[4];
    axisAngle(y, yaw * kPi / 180, qy);
    axisAngle(x, pitch * kPi / 180, qx);
    axisAngle(z, twist * kPi / 180, qz);
    quatMul(qy, qx, t);
    quatMul(t, qz, p.orientation);
    p.valid = true;
    poses.push_back(p);
  }
};

// The frames on which the detector fired.
template <typename D>
std::vector<int> fires(D& detector, const Motion& m, float sensitivity, int from = 0) {
  std::vector<int> out;
  for (std::size_t i = 0; i < m.poses.size(); ++i)
    if (detector.update(m.poses[i], kStart + (from + std::int64_t(i)) * kFrame, sensitivity))
      out.push_back(int(i));
  return out;
}

TEST(VrGestures, RepeatedSampleIsIgnored) {
  ShakeDetector shake;
  FlickDetector flick;
  Motion m;
  m.still(1);
  m.move(1, 0.01f, 0, 0);
  EXPECT_FALSE(shake.update(m.poses[0], kStart, 2));
  EXPECT_FALSE(flick.update(m.poses[0], kStart, 300));
  EXPECT_FALSE(shake.update(m.poses[1], kStart + 1'000'000, 2));
  EXPECT_FALSE(flick.update(m.poses[1], kStart + 1'000'000, 300));
  EXPECT_EQ(shake.lastTime, 1.0);
  EXPECT_EQ(shake.lastPosition[0], 0);
  EXPECT_EQ(flick.count, 1);
}

TEST(VrGestures, TwistTurnAndBack) {
  {
    // 30 degrees over three frames, then 20 back over two: fires on the
    // second frame back.
    Motion m;
    m.still(2);
    m.move(3, 0, 0, 0, 0, 0, 10);
    m.move(2, 0, 0, 0, 0, 0, -10);
    m.still(3);
    ShakeDetector d;
    EXPECT_EQ(fires(d, m, 2), std::vector<int>{6});
    EXPECT_STREQ(d.kind, "twist");
  }
  {
    // The middle frame carries 20 of the 30 degrees: no turn back is waited for.
    Motion m;
    m.still(2);
    m.move(1, 0, 0, 0, 0, 0, 5);
    m.move(1, 0, 0, 0, 0, 0, 20);
    m.move(1, 0, 0, 0, 0, 0, 5);
    m.move(2, 0, 0, 0, 0, 0, -10);
    m.still(3);
    ShakeDetector d;
    EXPECT_TRUE(fires(d, m, 2).empty());
  }
  {
    // The threshold at sensitivity 2 is 233.3 degrees per second: 2.5
    // degrees a frame (225) starts no turn, 2.6 (234) does.
    for (const auto& [step, starts] : {std::pair{2.5f, false}, {2.6f, true}}) {
      Motion m;
      m.still(2);
      m.move(1, 0, 0, 0, 0, 0, step);
      ShakeDetector d;
      fires(d, m, 2);
      EXPECT_EQ(d.twistState == 1, starts) << step;
    }
  }
}

TEST(VrGestures, JoltNeedsDistanceAndLittleTurn) {
  const struct {
    const char* what;
    int frames;
    float turn;  // degrees a frame of pitch while thrusting
    bool fires;
  } cases[] = {
      {"a 4.4 cm thrust that stops hard", 8, 0, true},
      {"a 2.2 cm thrust", 4, 0, false},
      {"a 4.4 cm thrust with an 8 degree wrist turn", 8, 1, false},
  };
  for (const auto& c : cases) {
    Motion m;
    m.still(3);
    m.move(c.frames, 0.5f / 90, 0, 0, c.turn);  // 0.5 m/s
    m.still(4);
    ShakeDetector d;
    const std::vector<int> f = fires(d, m, 2);
    EXPECT_EQ(!f.empty(), c.fires) << c.what;
    if (c.fires) {
      EXPECT_EQ(f, std::vector<int>{3 + c.frames}) << c.what;  // on the stop
      EXPECT_STREQ(d.kind, "jolt");
    }
  }
  // A tracking jump (over 6 m/s) restarts the detector instead.
  Motion jump;
  jump.still(3);
  jump.move(1, 0.2f, 0, 0);
  ShakeDetector d;
  fires(d, jump, 2);
  EXPECT_EQ(d.samples, 0);
  EXPECT_FALSE(d.jolting);
}

TEST(VrGestures, FlickUpFiresOnceWhenItStops) {
  {
    Motion m;
    m.still(3);
    m.move(4, 0, 0, 0, 6.25f);  // 25 degrees at 562 degrees per second
    m.still(3);
    FlickDetector d;
    EXPECT_EQ(fires(d, m, 300), std::vector<int>{7});
  }
  {
    // 25 up and 20 sideways: the turn is no upward flick.
    Motion m;
    m.still(3);
    m.move(4, 0, 0, 0, 6.25f, 5);
    m.still(3);
    FlickDetector d;
    EXPECT_TRUE(fires(d, m, 300).empty());
  }
  {
    // Too slow for the sensitivity: 4 degrees a frame is 360 per second.
    Motion m;
    m.still(3);
    m.move(8, 0, 0, 0, 4);
    m.still(3);
    FlickDetector slow, fast;
    EXPECT_TRUE(fires(slow, m, 400).empty());
    EXPECT_EQ(fires(fast, m, 300).size(), 1u);
  }
  {
    // Armed but still turning 0.35 s later: disarmed, no event.
    Motion m;
    m.still(3);
    m.move(60, 0, 0, 0, 3.5f);
    m.still(3);
    FlickDetector d;
    EXPECT_TRUE(fires(d, m, 300).empty());
  }
}

// A thrust of 5 m/s that pitches the muzzle up 24 degrees and stops: the jolt
// and the flick complete on the same frame.
Motion jabAndFlick() {
  Motion m;
  m.still(3);
  m.move(6, 5.0f / 90, 0, 0, 4);
  m.still(3);
  return m;
}

TEST(VrGestures, ReloadGesturesNameSpaceAndSwitch) {
  {
    const Motion m = jabAndFlick();
    ReloadGestures g;
    std::vector<int> f;
    for (std::size_t i = 0; i < m.poses.size(); ++i)
      if (g.update(m.poses[i], kStart + std::int64_t(i) * kFrame, true, 2, true, 300))
        f.push_back(int(i));
    EXPECT_EQ(f, std::vector<int>{9});
    EXPECT_STREQ(g.last, "flick");
    EXPECT_STREQ(g.shake.kind, "jolt");  // the shake fired on that frame too
  }
  {
    // Two twists 0.5 s apart: the second is swallowed; one 0.8 s later counts.
    Motion m;
    m.still(2);
    for (int twist = 0; twist < 3; ++twist) {
      m.move(3, 0, 0, 0, 0, 0, 10);
      m.move(2, 0, 0, 0, 0, 0, -10);
      m.still(twist == 0 ? 40 : 67);
    }
    ReloadGestures g;
    std::vector<int> f;
    for (std::size_t i = 0; i < m.poses.size(); ++i)
      if (g.update(m.poses[i], kStart + std::int64_t(i) * kFrame, true, 2, true, 300))
        f.push_back(int(i));
    EXPECT_EQ(f, (std::vector<int>{6, 6 + 45 + 72}));
    EXPECT_STREQ(g.last, "shake (twist)");
  }
  {
    // The shake switched off for one frame forgets the turn under way.
    Motion m;
    m.still(2);
    m.move(3, 0, 0, 0, 0, 0, 10);
    m.move(2, 0, 0, 0, 0, 0, -10);
    ReloadGestures g;
    bool fired = false;
    for (std::size_t i = 0; i < m.poses.size(); ++i) {
      const bool shakeOn = i != 4;
      fired |= g.update(m.poses[i], kStart + std::int64_t(i) * kFrame, shakeOn, 2, false, 300);
      if (i == 4) {
        EXPECT_FALSE(g.shake.hasLast);
        EXPECT_EQ(g.shake.twistState, 0);
      }
    }
    EXPECT_FALSE(fired);
  }
  {
    // A lost pose restarts both detectors without an event.
    ReloadGestures g;
    Motion m;
    m.still(3);
    for (std::size_t i = 0; i < m.poses.size(); ++i)
      g.update(m.poses[i], kStart + std::int64_t(i) * kFrame, true, 2, true, 300);
    EXPECT_FALSE(g.update(Pose{}, kStart + 3 * kFrame, true, 2, true, 300));
    EXPECT_FALSE(g.shake.hasLast);
    EXPECT_EQ(g.flick.count, 0);
  }
}

}  // namespace
}  // namespace vesk::vr
