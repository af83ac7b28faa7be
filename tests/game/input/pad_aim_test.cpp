// Gamepad aiming on SDL virtual pads: sticks with dead zone, curve and edge
// turbo, the gyro in its spaces with hold and calibration, the shake that
// reloads, and the touchpad's taps.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/input/pads.h"
#include "game/input/virtual_pad.h"
#include "game/settings/launch_config.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_tool.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

constexpr int kW = 1280, kH = 720;
constexpr std::uint64_t kFrameNs = 16'666'667;
// Presses are stamped seconds after their pad's connection, the process's
// age aside: one within the first moments counts as held from before.
constexpr std::uint64_t kSecond = 1'000'000'000;

class PadAim : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
    config.p1input = 2;
  }
  void TearDown() override {
    pads.stop();
    pad.detach();
    SDL_Quit();
  }
  // One pad on seat 0 in an aim style, its point at the window's centre.
  Pads::Pad& begin(VPad::Kind kind, int style) {
    EXPECT_TRUE(pad.attach(kind)) << SDL_GetError();
    config.pads[0].style = style;
    pads.configure(config);
    EXPECT_TRUE(pads.start());
    pads.refresh();  // two refreshes on, the pad's presses count
    pads.refresh();
    pads.reset(guns.data(), kW, kH);
    return *pads.find(pad.id);
  }
  // One reading, `step` after the previous one.
  void gyro(float x, float y, float z, std::uint64_t step = kFrameNs) {
    pad.sensorTime += step;
    pads.event(test::padSensor(SDL_SENSOR_GYRO, pad.sensorTime, x, y, z, pad.id));
  }
  void accel(float x, float y, float z, std::uint64_t step = kFrameNs) {
    pad.sensorTime += step;
    pads.event(test::padSensor(SDL_SENSOR_ACCEL, pad.sensorTime, x, y, z, pad.id));
  }
  // The point's motion in one frame of `dt` seconds.
  std::array<float, 2> moved(float dt = 1.0f / 60) {
    const GunState before = guns[0];
    pads.aim(guns.data(), kW, kH, dt);
    return {guns[0].x - before.x, guns[0].y - before.y};
  }

  LaunchConfig config;
  Pads pads;
  VPad pad;
  std::array<GunState, 4> guns{};
  test::LogCapture log;
};

TEST_F(PadAim, AGyroTurnOf36DegreesCrossesTheWindow) {
  Pads::Pad& p = begin(VPad::kDualSense, Pads::kMotion);
  ASSERT_TRUE(p.sensorsOn);
  guns[0].x = kW;  // from the right edge
  // 36 degrees to the left (a positive turn about the pad's up axis) over one second.
  for (int i = 0; i < 60; ++i) gyro(0, 0.62831855f, 0);
  const auto m = moved();
  EXPECT_NEAR(m[0], -kW, 1.0f);
  EXPECT_NEAR(m[1], 0, 1e-3f);
  // Tilting up moves the point up.
  for (int i = 0; i < 6; ++i) gyro(0.1f, 0, 0);
  EXPECT_LT(moved()[1], 0);
}

TEST_F(PadAim, OneLongGyroStepMovesAsFourShortOnes) {
  begin(VPad::kDualSense, Pads::kMotion);
  gyro(0, 0, 0);
  moved();
  gyro(0, 0.5f, 0);
  const float one = moved()[0];
  for (int i = 0; i < 4; ++i) gyro(0, 0.5f, 0, 4'166'666);
  const float four = moved()[0];
  EXPECT_NEAR(one, four, 0.01f);
  EXPECT_NEAR(one, -0.5f / 60 * kW / 0.62831855f, 0.05f);
}

// Readings of a pad held still in a pose and then turned right about the
// room's vertical, made by SciPy's rotations (tests/data/pad_motions.py).
struct Reading {
  float accel[3], gyro[3];
};
std::map<std::string, std::vector<Reading>> padMotions() {
  test::TempDir dir;
  const std::string out = dir.file("motions.txt");
  EXPECT_EQ(test::runTool({"/usr/bin/python3", test::dataPath("pad_motions.py")}, out), 0);
  std::map<std::string, std::vector<Reading>> motions;
  std::ifstream in(out);
  std::string line, name;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    if (tag == "motion") words >> name;
    if (tag != "r") continue;
    Reading r{};
    words >> r.accel[0] >> r.accel[1] >> r.accel[2] >> r.gyro[0] >> r.gyro[1] >> r.gyro[2];
    motions[name].push_back(r);
  }
  return motions;
}

TEST_F(PadAim, KnownMotionsInTheThreeGyroSpaces) {
  const auto motions = padMotions();
  ASSERT_EQ(motions.size(), 3u);
  const float r = kW / 0.62831855f;     // pixels a radian
  const float turn = 0.083333336f * r;  // 10 readings at 0.5 rad/s
  struct Case {
    const char* pose;
    int space;  // 0 Player, 1 World, 2 Local (recentred while flat)
    float dx, dy, tolerance;
  };
  const Case cases[] = {
      {"flat", 0, turn, 0, 1},
      {"tilted", 0, turn, 0, 1.5f},  // the turn about the vertical is all yaw
      {"rolled", 1, turn, 0, 0.04f * turn},
      {"rolled", 2, 0, -turn, 1},  // the pad's own pitch, as it was when recentred
  };
  for (const Case& c : cases) {
    config.pads[0].kinds[1].space = c.space;
    Pads::Pad& p = begin(VPad::kDualSense, Pads::kMotion);
    const auto feed = [&](const Reading& reading) {
      accel(reading.accel[0], reading.accel[1], reading.accel[2], 0);
      gyro(reading.gyro[0], reading.gyro[1], reading.gyro[2]);
    };
    if (c.space == 2) {
      for (int i = 0; i < 30; ++i) feed(motions.at("flat")[static_cast<std::size_t>(i)]);
      pads.recentre(p, guns[0], kW, kH);
    }
    const auto& readings = motions.at(c.pose);
    ASSERT_EQ(readings.size(), 40u);
    for (int i = 0; i < 30; ++i) feed(readings[static_cast<std::size_t>(i)]);
    moved();
    for (int i = 30; i < 40; ++i) feed(readings[static_cast<std::size_t>(i)]);
    const auto m = moved();
    EXPECT_NEAR(m[0], c.dx, c.tolerance) << c.pose << " " << c.space;
    EXPECT_NEAR(m[1], c.dy, c.tolerance) << c.pose << " " << c.space;
    pads.stop();
    pad.detach();
  }
}

TEST_F(PadAim, GyroHoldLosesTheTurn) {
  const std::uint64_t connected = begin(VPad::kDualSense, Pads::kMotion).connected;
  pads.event(test::padButton(SDL_GAMEPAD_BUTTON_NORTH, true, pad.id, connected + 5 * kSecond));
  for (int i = 0; i < 10; ++i) gyro(0, 1.0f, 0);
  pads.event(test::padButton(SDL_GAMEPAD_BUTTON_NORTH, false, pad.id, connected + 6 * kSecond));
  EXPECT_EQ(moved()[0], 0);
}

TEST_F(PadAim, GyroSpaces) {
  // Lying flat: gravity up the pad's y axis. A turn about y is yaw in every
  // space; Local space has no reference before a recentre.
  struct Case {
    int space;
    bool recentred;
    bool movesX;
  };
  for (const Case c :
       {Case{0, false, true}, Case{1, false, true}, Case{2, false, false}, Case{2, true, true}}) {
    config.pads[0].kinds[1].space = c.space;
    Pads::Pad& p = begin(VPad::kDualSense, Pads::kMotion);
    for (int i = 0; i < 30; ++i) accel(0, 9.80665f, 0);
    if (c.recentred) pads.recentre(p, guns[0], kW, kH);
    for (int i = 0; i < 10; ++i) gyro(0, 0.5f, 0);
    const auto yaw = moved();
    EXPECT_EQ(std::fabs(yaw[0]) > 10, c.movesX) << c.space << " " << c.recentred;
    for (int i = 0; i < 10; ++i) gyro(0.5f, 0, 0);
    EXPECT_LT(moved()[1], -10) << c.space;  // pitch moves in every space
    pads.stop();
    pad.detach();
  }
}

TEST_F(PadAim, CalibrationEndsOnlyWhenThePadIsStill) {
  Pads::Pad& p = begin(VPad::kSwitchPro, Pads::kMotion);
  pads.calibrate(0);
  EXPECT_TRUE(pads.calibrating(0));
  for (int i = 0; i < 400; ++i) gyro(i % 2 ? 0.1f : 0.0f, 0, 0);  // moving: it starts over
  EXPECT_TRUE(pads.calibrating(0));
  EXPECT_LT(p.calibProgress, 5);
  EXPECT_EQ(moved()[0], 0);  // the samples move nothing
  // Still: two seconds of samples, 60 a second.
  for (int i = 0; i < 118; ++i) gyro(0.01f, -0.02f, 0);
  EXPECT_TRUE(pads.calibrating(0));
  EXPECT_GE(pads.probe(0, kW, kH).calibration, 97);
  EXPECT_LE(pads.probe(0, kW, kH).calibration, 99);
  int more = 0;
  while (pads.calibrating(0) && more < 4) {
    gyro(0.01f, -0.02f, 0);
    ++more;
  }
  EXPECT_FALSE(pads.calibrating(0));
  EXPECT_GE(more, 1);
  EXPECT_LE(more, 3);
  float bias[3];
  pads.gyroBias(0, bias);
  EXPECT_NEAR(bias[0], 0.01f, 1e-6f);
  EXPECT_TRUE(
      log.has("pads: Test Switch Pro: gyro calibrated, bias (0.573, -1.146, 0.000) degrees/s"));
  // The bias is taken off what follows.
  for (int i = 0; i < 10; ++i) gyro(0.01f, -0.02f, 0);
  EXPECT_NEAR(moved()[1], 0, 1e-3f);
}

TEST_F(PadAim, ACalibrationNotStartedOrCutShortReadsAsNotMade) {
  begin(VPad::kSwitchPro, Pads::kMotion);
  EXPECT_EQ(pads.probe(0, kW, kH).calibration, -1) << "none before the first";
  pads.calibrate(0);
  for (int i = 0; i < 30; ++i) gyro(0.01f, -0.02f, 0);
  EXPECT_GE(pads.probe(0, kW, kH).calibration, 0);
  // The gyro goes off with a style without it: the calibration is cut short.
  config.pads[0].style = Pads::kClassic;
  pads.configure(config);
  EXPECT_FALSE(pads.calibrating(0));
  EXPECT_EQ(pads.probe(0, kW, kH).calibration, -1);
}

TEST_F(PadAim, AShakeBackReloadsOnce) {
  Pads::Pad& p = begin(VPad::kDualSense, Pads::kMotion);
  constexpr std::uint64_t kStep = 4'166'666;  // 240 Hz
  for (int i = 0; i < 60; ++i) accel(0, 9.80665f, 0, kStep);
  const auto swing = [&](float x, int samples) {
    for (int i = 0; i < samples; ++i) accel(x, 9.80665f, 0, kStep);
  };
  swing(12, 6);    // 25 ms one way
  swing(-12, 12);  // and back
  EXPECT_TRUE(p.shook);
  EXPECT_EQ(p.shakes, 1);
  EXPECT_EQ(log.count("pads: Test DualSense: shake = reload"), 1);
  swing(12, 6);  // again within 400 ms: nothing
  swing(-12, 12);
  EXPECT_EQ(p.shakes, 1);
  for (int i = 0; i < 96; ++i) accel(0, 9.80665f, 0, kStep);  // 400 ms of rest
  swing(12, 6);
  swing(-12, 12);
  EXPECT_EQ(p.shakes, 2);
  // A swing that never comes back is no shake.
  for (int i = 0; i < 120; ++i) accel(0, 9.80665f, 0, kStep);
  swing(12, 30);
  swing(0, 60);
  EXPECT_EQ(p.shakes, 2);
}

TEST_F(PadAim, TouchpadTapsClickAndSlidesDoNot) {
  Pads::Pad& p = begin(VPad::kDualSense, Pads::kClassic);
  ASSERT_EQ(pads.touchOf(0), Pads::kTrackpad);  // a DualSense on Auto
  const std::uint64_t t0 = 9'000'000'000;
  const auto touch = [&](Uint32 type, float x, std::uint64_t at) {
    SDL_Event e = test::padTouch(type, 0, x, 0.5f, pad.id);
    e.common.timestamp = at;
    pads.event(e);
  };
  touch(SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN, 0.5f, t0);
  touch(SDL_EVENT_GAMEPAD_TOUCHPAD_UP, 0.5f, t0 + 150'000'000);
  EXPECT_TRUE(p.touchClick);
  p.touchClick = false;
  touch(SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN, 0.5f, t0);
  touch(SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION, 0.55f, t0 + 50'000'000);
  touch(SDL_EVENT_GAMEPAD_TOUCHPAD_UP, 0.55f, t0 + 100'000'000);
  EXPECT_FALSE(p.touchClick);
  // The slide moved the point as a trackpad: 1.2 window widths for the
  // pad's width, less the filter's dead band.
  EXPECT_NEAR(moved()[0], (0.05f - 0.0015f) * 1.2f * kW, 0.5f);
  touch(SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN, 0.5f, t0);
  touch(SDL_EVENT_GAMEPAD_TOUCHPAD_UP, 0.5f, t0 + 200'000'000);  // too long
  EXPECT_FALSE(p.touchClick);
}

TEST_F(PadAim, SticksWithDeadZoneCurveAndTurbo) {
  config.pads[0].kinds[0].dead = 3;   // 0.12
  config.pads[0].kinds[0].curve = 0;  // linear
  config.pads[0].kinds[0].turbo = 2;  // x2.0
  const std::uint64_t connected = begin(VPad::kXbox, Pads::kClassic).connected;
  const float full = 2.4f * kH / 60;  // a frame at full deflection
  pad.axis(SDL_GAMEPAD_AXIS_LEFTX, 16384);
  EXPECT_NEAR(moved()[0], full * 0.475f, 0.01f);
  pad.axis(SDL_GAMEPAD_AXIS_LEFTX, 3900);  // inside the dead zone
  EXPECT_EQ(moved()[0], 0);
  // At the edge: full speed, after 0.15 s growing to twice that over 0.4 s.
  pad.axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);
  guns[0].x = 0;
  std::vector<float> steps;
  for (int i = 0; i < 40; ++i) {
    steps.push_back(moved(0.025f)[0]);
    if (guns[0].x > kW / 2) guns[0].x = 0;
  }
  const float edge = 2.4f * kH * 0.025f;
  EXPECT_NEAR(steps[0], edge, 0.01f);
  EXPECT_NEAR(steps[5], edge, 0.01f);          // 0.15 s
  EXPECT_NEAR(steps[13], edge * 1.5f, 0.01f);  // 0.35 s: half way
  EXPECT_NEAR(steps[30], edge * 2, 0.01f);
  // Precise aim: a third of the speed and no turbo.
  pads.event(test::padButton(SDL_GAMEPAD_BUTTON_LEFT_STICK, true, pad.id, connected + 9 * kSecond));
  EXPECT_NEAR(moved(0.025f)[0], edge * 0.35f, 0.01f);
}

TEST_F(PadAim, MotionOnlyNeverReadsAStick) {
  begin(VPad::kDualSense, Pads::kMotion);
  pad.axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);
  pad.axis(SDL_GAMEPAD_AXIS_RIGHTX, 32767);
  EXPECT_EQ(moved()[0], 0);
  // A pad without a gyro falls back to the sticks.
  pads.stop();
  pad.detach();
  begin(VPad::kXbox, Pads::kMotion);
  EXPECT_EQ(pads.styleOf(0), Pads::kClassic);
  pad.axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);
  EXPECT_GT(moved()[0], 0);
}

}  // namespace
}  // namespace vesk::game
