/*
 * Drives the free camera with chosen inputs and time steps and compares the result with values
 * worked out by hand, then checks the photo mode built on it. A free camera works on its own copy
 * of the camera given to start, and step changes that copy until stop. Photo mode keeps the
 * untouched camera beside it, and its help lines read the free camera's zoom and slow cam. The
 * tests build their own objects, so they share no state and can run in any order.
 */
#include "game/sceneview/free_cam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "game/sceneview/photo_mode.h"

namespace {

using vesk::Camera;
using vesk::game::FreeCam;
using vesk::game::PhotoMode;

// The near plane of 0.5 differs from the 0.1 that start sets, so a test can tell the camera as
// given from the free copy.
Camera at(float fov, float pitch = 0) {
  Camera c;
  c.fovY = fov;
  c.pitch = pitch;
  c.nearPlane = 0.5f;
  c.pos[0] = 10;
  return c;
}

TEST(FreeCam, StartCopiesTheCameraAsAFreeOneAndResetsTheSmoothing) {
  FreeCam cam;
  // These fields are set first so that the checks after start show a reset and not just the
  // default values.
  cam.fast = cam.slowCam = true;
  cam.move[1] = 3;
  cam.yawRate = cam.pitchRate = 1;
  cam.start(at(0.8f));
  EXPECT_TRUE(cam.active);
  EXPECT_FALSE(cam.fast);
  EXPECT_FALSE(cam.slowCam);
  EXPECT_EQ(cam.move[1], 0);
  EXPECT_EQ(cam.yawRate, 0);
  EXPECT_EQ(cam.pitchRate, 0);
  EXPECT_EQ(cam.camera.pos[0], 10);
  EXPECT_FLOAT_EQ(cam.camera.nearPlane, 0.1f);
  EXPECT_TRUE(cam.camera.freeCam);

  cam.step({.moveForward = 1}, 0.05f);
  const float x = cam.camera.pos[2];
  cam.stop();
  EXPECT_FALSE(cam.active);
  cam.step({.moveForward = 1}, 0.05f);  // stopped: no move
  EXPECT_EQ(cam.camera.pos[2], x);
}

// The limits: zoom steps from a view, a pitch pushed past straight up.
struct Limit {
  float fov, pitch;
  FreeCam::Input in;
  int steps;
  float fovAfter, pitchAfter;
};

// A case's name in the test list: its numbers, never the padding's bytes.
void PrintTo(const Limit& c, std::ostream* os) {
  *os << "fov" << c.fov << "_pitch" << c.pitch << "_zoom" << c.in.zoom << "_turn" << c.in.pitch << "_steps"
      << c.steps;
}

class FreeCamLimits : public testing::TestWithParam<Limit> {};

TEST_P(FreeCamLimits, HoldTheViewInItsRange) {
  const Limit& c = GetParam();
  FreeCam cam;
  cam.start(at(c.fov, c.pitch));
  // Zoom counts steps and not time: two at once give 0.9 x 0.9 = 0.81. Sixty steps go well past
  // the limit, as 0.9 to the 24th is already 0.080, below 0.087. The pitch stops at 1.55, just
  // short of a quarter turn (1.571), so the view does not become exactly vertical.
  for (int i = 0; i < c.steps; ++i) cam.step(c.in, 0.1f);
  EXPECT_NEAR(cam.camera.fovY, c.fovAfter, 1e-5f);
  EXPECT_NEAR(cam.camera.pitch, c.pitchAfter, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeCamLimits,
    testing::Values(Limit{1.0f, 0, {.zoom = 1}, 1, 0.9f, 0},         // one step narrows by 0.9
                    Limit{1.0f, 0, {.zoom = 2}, 1, 0.81f, 0},        // two steps at once
                    Limit{1.0f, 0, {.zoom = 1}, 60, 0.087f, 0},      // zoom in stops
                    Limit{1.0f, 0, {.zoom = -1}, 60, 1.92f, 0},      // zoom out stops
                    Limit{1.0f, 1.5f, {.pitch = 0.5f}, 40, 1.0f, 1.55f},    // straight up
                    Limit{1.0f, -1.5f, {.pitch = -0.5f}, 40, 1.0f, -1.55f}  // straight down
                    ));

TEST(FreeCam, ALongStallMovesNoFurtherThanATenthOfASecond) {
  FreeCam a, b;
  a.start(at(1));
  b.start(at(1));
  a.step({.moveRight = 1}, 0.1f);
  b.step({.moveRight = 1}, 5.0f);
  EXPECT_FLOAT_EQ(a.camera.pos[0], b.camera.pos[0]);
  EXPECT_NEAR(a.camera.pos[0] - 10, 6.0f, 1e-4f);  // 0.1 s x 60 units, yaw 0: right is +x
  // A step of negative or NaN length has to leave the camera where it is. A NaN that got through
  // would make the position NaN, which fails the comparison below.
  b.step({.moveRight = 1}, -1.0f);
  b.step({.moveRight = 1}, NAN);
  EXPECT_FLOAT_EQ(a.camera.pos[0], b.camera.pos[0]);
}

TEST(FreeCam, SpeedModifiersAndTheMoveAlongTheForwardVector) {
  // The 0.05 s step stays under the 0.1 s cap, so plain speed gives 60 x 0.05 = 3 units. Fast
  // multiplies that by 4 and slow divides it by 4, so both together cancel out.
  const auto moved = [](FreeCam::Input in) {
    FreeCam cam;
    Camera c;
    c.yaw = 3.1415927f / 2;  // forward is +x
    cam.start(c);
    cam.step(in, 0.05f);
    return cam.camera.pos[0];
  };
  EXPECT_NEAR(moved({.moveForward = 1}), 3.0f, 1e-4f);
  EXPECT_NEAR(moved({.moveForward = 1, .fast = true}), 12.0f, 1e-4f);
  EXPECT_NEAR(moved({.moveForward = 1, .slow = true}), 0.75f, 1e-4f);
  EXPECT_NEAR(moved({.moveForward = 1, .fast = true, .slow = true}), 3.0f, 1e-4f);
}

TEST(FreeCam, SlowCamApproachesAQuarterOfTheSpeedSixtyThreePercentAfterItsTimeConstant) {
  FreeCam cam;
  cam.start(at(1));
  cam.slowCam = true;
  // Ninety steps of 0.005 s make one time constant, after which 1 - 1/e of the way is done: 0.25 x
  // 0.632 = 0.158. The 2000 steps after that add 10 s, about 22 time constants, enough to settle
  // at 0.25.
  const float dt = 0.005f;
  for (int i = 0; i < 90; ++i) cam.step({.moveForward = 1}, dt);  // 0.45 s
  EXPECT_NEAR(cam.move[2], 0.25f * (1 - std::exp(-1.0f)), 1e-3f);
  for (int i = 0; i < 2000; ++i) cam.step({.moveForward = 1}, dt);
  EXPECT_NEAR(cam.move[2], 0.25f, 1e-4f);
  // Without the slow cam the movement follows the input at once; the yaw
  // rate is smoothed over 0.06 s.
  cam.slowCam = false;
  // A single step as long as the yaw's time constant must give 0.1 x 0.632 = 0.0632. Smoothing by
  // the plain ratio of step to time constant would reach the full 0.1 here.
  cam.step({.moveForward = 1, .yaw = 0.1f}, 0.06f);
  EXPECT_EQ(cam.move[2], 1.0f);
  EXPECT_NEAR(cam.yawRate, 0.1f * (1 - std::exp(-1.0f)), 1e-5f);
}

TEST(PhotoMode, EnterSavesTheCameraAndLeaveStops) {
  PhotoMode photo;
  photo.hudHidden = true;
  photo.showNote("old", 0, 1000);
  // The note shown above would last until 1000, so the empty note at time 0 below proves that
  // entering clears it.
  photo.enter(at(0.8f), true);
  EXPECT_TRUE(photo.active);
  EXPECT_TRUE(photo.fromPause);
  EXPECT_FALSE(photo.hudHidden);
  EXPECT_TRUE(photo.freeCam.active);
  EXPECT_FLOAT_EQ(photo.saved.nearPlane, 0.5f);  // the game camera as it was
  EXPECT_EQ(photo.noteNow(0), "");
  photo.leave();
  EXPECT_FALSE(photo.active);
  EXPECT_FALSE(photo.freeCam.active);
}

TEST(PhotoMode, BlockedTextsOnlineFirst) {
  EXPECT_STREQ(PhotoMode::blocked(true, true), "Photo Mode is for offline games only");
  EXPECT_STREQ(PhotoMode::blocked(true, false), "Photo Mode is for offline games only");
  EXPECT_STREQ(PhotoMode::blocked(false, true), "Not available in VR");
  // Null, and not an empty text, stands for no objection.
  EXPECT_EQ(PhotoMode::blocked(false, false), nullptr);
}

TEST(PhotoMode, ANoteLastsUntilItsEndExclusiveAlsoOutOfPhotoMode) {
  PhotoMode photo;
  photo.showNote("Not available in VR", 1000, 2000);
  EXPECT_EQ(photo.noteNow(1000), "Not available in VR");
  EXPECT_EQ(photo.noteNow(2999), "Not available in VR");
  EXPECT_EQ(photo.noteNow(3000), "");
}

struct Help {
  float fov;
  bool slowCam;
  int padStyle;
  const char* lines[3];
};

void PrintTo(const Help& c, std::ostream* os) {
  *os << "fov" << c.fov << (c.slowCam ? "_slow" : "") << "_pad" << c.padStyle;
}

class PhotoHelp : public testing::TestWithParam<Help> {};

TEST_P(PhotoHelp, Lines) {
  const Help& c = GetParam();
  PhotoMode photo;
  photo.enter(at(c.fov), false);
  // This has to follow enter, which starts the free camera and so clears its slow cam.
  photo.freeCam.slowCam = c.slowCam;
  photo.padStyle = c.padStyle;
  const auto lines = photo.helpLines();
  ASSERT_EQ(lines.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], c.lines[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoHelp,
    testing::Values(
        Help{0.8f,
             true,
             -1,
             {"PHOTO MODE  FOV 46  SLOW CAM",
              "WASD QE move  Shift / Ctrl speed  drag look  wheel or + / - FOV  0 reset FOV",
              "R reset camera  C slow cam  H hide HUD  F12 screenshot  F8 / Esc exit"}},
        // 1.0 rad is 57.3 degrees, 0.087 rad 4.98: taken to the nearest.
        Help{1.0f,
             false,
             0,
             {"PHOTO MODE  FOV 57",
              "Sticks move / look  LB / RB down / up  D-pad up / down FOV  RS reset FOV  X reset camera",
              "View slow cam  Y hide HUD  A screenshot  B exit"}},
        Help{0.087f, false, -1, {"PHOTO MODE  FOV 5", "WASD QE move  Shift / Ctrl speed  drag look  wheel or + / - FOV  0 reset FOV",
                                 "R reset camera  C slow cam  H hide HUD  F12 screenshot  F8 / Esc exit"}}));

}  // namespace
