// The camera stage: the game camera turned into the renderer's, blended
// between two game frames, the cut test, the field of view, the shake and
// the pixel mapping.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"
#include "tests/render/renderer_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::FrameSnapshot;
using vesk::game::GameView;
using Cam = std::array<float, 12>;

constexpr float kPi = 3.14159265358979f;

// A game camera turned by yaw degrees about y (row by row), with the eye at
// the given world position: t = -M^T eye.
Cam cameraAt(float yawDegrees, std::array<float, 3> eye) {
  const float a = yawDegrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  Cam m{c, 0, s, 0, 1, 0, -s, 0, c, 0, 0, 0};
  // The sum runs down column k of M, which is the transposed product. M is a rotation, so
  // multiplying the result by -M gives the eye back.
  for (int k = 0; k < 3; ++k) m[9 + k] = -(m[k] * eye[0] + m[3 + k] * eye[1] + m[6 + k] * eye[2]);
  return m;
}

struct CameraStage : ::testing::Test, vesk::test::RuntimeBoard {
  GameView view;
  FrameSnapshot snap;
  // The snapshot holds frame 9 with prev, the runtime frame 10 with cur.
  void frames(const Cam& prev, const Cam& cur, float prevFocal = 496, float curFocal = 496) {
    rt.camera = prev;
    rt.focal = prevFocal;
    rt.frameNumber = 9;
    // The snapshot has to be taken here, between the two sets of values, because rt holds one
    // camera at a time. Frame numbers 9 and 10 make it exactly one frame behind, which blending
    // requires.
    snap.take(rt);
    rt.camera = cur;
    rt.focal = curFocal;
    rt.frameNumber = 10;
  }
};

TEST_F(CameraStage, TheEyeIsMinusMTimesT) {
  // A matrix that is not symmetric: a transposed product gives another eye.
  const float cam[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3};
  float rotation[9], eye[3];
  GameView::cameraToWorld(cam, rotation, eye);
  EXPECT_EQ(eye[0], -2.0f);
  EXPECT_EQ(eye[1], 1.0f);
  EXPECT_EQ(eye[2], -3.0f);
  // The rotation is passed on as M stands: transposed, this element would be -1.
  EXPECT_EQ(rotation[1], 1.0f);
  rt.camera = cameraAt(30, {5, 6, 7});
  view.updateCamera(rt);
  EXPECT_NEAR(view.camera.pos[0], 5, 1e-4);
  EXPECT_NEAR(view.camera.pos[2], 7, 1e-4);
  EXPECT_NEAR(view.camera.yaw, 30 * kPi / 180, 1e-6);
  EXPECT_NEAR(view.camera.pitch, 0, 1e-6);
}

TEST_F(CameraStage, TheArcadeFieldOfViewAtFocal496) {
  EXPECT_EQ(view.camera.fovY, 0.8f) << "a new view";
  rt.camera = cameraAt(0, {0, 0, 0});
  // A null snapshot leaves nothing to blend with, so the current camera is drawn. The angle is 2
  // atan(192 / focal): 192 / 496 is 0.3871, which gives 0.73867.
  view.drawCamera(rt, 640, 480, nullptr, 1);
  EXPECT_NEAR(view.camera.fovY, 0.7386673f, 1e-7f);
}

TEST_F(CameraStage, WhichSnapshotsAndFractionsBlend) {
  // 10 units and 20 degrees stay below the limits of a cut, so the outcome of each case depends on
  // the snapshot and the fraction alone.
  const Cam prev = cameraAt(0, {0, 0, 0}), cur = cameraAt(20, {10, 0, 0});
  struct Case {
    const char* what;
    bool valid;
    std::uint64_t snapFrame;
    float fraction;
    bool blended;
  };
  const Case cases[] = {
      {"one frame behind", true, 9, 0.5f, true},  {"fraction 1", true, 9, 1.0f, false},
      {"fraction above 1", true, 9, 1.5f, false}, {"two frames behind", true, 8, 0.5f, false},
      {"the same frame", true, 10, 0.5f, false},  {"never filled", false, 9, 0.5f, false},
  };
  for (const Case& c : cases) {
    // The snapshot is filled anew on each pass, and its fields are overwritten afterwards; in the
    // other order take would undo the case.
    frames(prev, cur);
    snap.valid = c.valid;
    snap.frame = c.snapFrame;
    view.drawCamera(rt, 640, 480, &snap, c.fraction);
    EXPECT_EQ(view.cameraBlended, c.blended) << c.what;
    EXPECT_EQ(view.interpolating, c.blended) << c.what;
    if (!c.blended) {
      EXPECT_NEAR(view.camera.pos[0], 10, 1e-4) << c.what << ": the current camera";
    }
  }
}

TEST_F(CameraStage, FractionZeroDrawsThePreviousCameraAndFocal) {
  frames(cameraAt(15, {1, 2, 3}), cameraAt(25, {4, 2, 3}), 300, 496);
  view.drawCamera(rt, 640, 480, &snap, 0);
  EXPECT_TRUE(view.cameraBlended);
  EXPECT_FLOAT_EQ(view.camera.pos[0], 1);
  EXPECT_NEAR(view.camera.yaw, 15 * kPi / 180, 1e-5);
  EXPECT_NEAR(view.camera.fovY, 2 * std::atan(192.0f / 300), 1e-6);
  // Half way the focal length is blended too.
  view.drawCamera(rt, 640, 480, &snap, 0.5f);
  // Halves of each pair: (300 + 496) / 2 = 398 for the focal length, (1 + 4) / 2 = 2.5 for x and
  // 20 degrees for the yaw.
  EXPECT_NEAR(view.frameFocal, 398, 1e-3);
  EXPECT_NEAR(view.camera.pos[0], 2.5, 1e-5);
  EXPECT_NEAR(view.camera.yaw, 20 * kPi / 180, 1e-5);
}

TEST_F(CameraStage, CutsAtFortyUnitsAndThirtyDegrees) {
  struct Case {
    const char* what;
    Cam b;
    bool cut;
  };
  // Both limits are inclusive: exactly 40 units or 30 degrees still blends, and the smallest step
  // beyond is a cut.
  const Case cases[] = {
      {"40 units", cameraAt(0, {40, 0, 0}), false},     {"40.01 units", cameraAt(0, {40.01f, 0, 0}), true},
      {"a 30 degree turn", cameraAt(30, {0, 0, 0}), false}, {"30.05 degrees", cameraAt(30.05f, {0, 0, 0}), true},
  };
  const Cam a = cameraAt(0, {0, 0, 0});
  for (const Case& c : cases) {
    EXPECT_EQ(GameView::cameraCut(a.data(), c.b.data()), c.cut) << c.what;
    // The cut test is checked on its own above and then through drawCamera, which must reach the
    // same answer.
    frames(a, c.b);
    view.drawCamera(rt, 640, 480, &snap, 0.5f);
    EXPECT_EQ(view.cameraWasCut, c.cut) << c.what;
    EXPECT_EQ(view.cameraBlended, !c.cut) << c.what;
    EXPECT_EQ(view.interpolating, !c.cut) << c.what << ": the models follow the camera";
  }
}

TEST_F(CameraStage, ACutIsLoggedOncePerFrame) {
  vesk::test::inFreshProcess("VESK_INTERP_LIST", "1", [&](vesk::test::FreshProcessChecks& check) {
    vesk::test::LogCapture log;
    // The eye moves 100 units along x, well beyond the 40 allowed. The frame is drawn twice at
    // different fractions, yet the log must hold one line.
    frames(cameraAt(0, {1, 2, 3}), cameraAt(0, {101, 2, 3}));
    view.drawCamera(rt, 640, 480, &snap, 0.25f);
    view.drawCamera(rt, 640, 480, &snap, 0.75f);
    check.expect(log.lines() == std::vector<std::string>{"interp: frame 10 camera cut: 1.0 2.0 3.0 -> 101.0 2.0 3.0"},
                 "one line for frame 10");
    check.expect(std::fabs(view.camera.pos[0] - 101) < 1e-4f, "the current camera is drawn");
  });
}

TEST_F(CameraStage, BlendsTakeTheShortArcAndNearlyEqualTurnsBlendLinearly) {
  // The turns are 20 degrees apart by way of 180 and 340 by way of 0, so taking the short arc also
  // keeps this pair from being a cut. The yaw may come out as plus or minus pi, hence the absolute
  // value.
  frames(cameraAt(170, {0, 0, 0}), cameraAt(-170, {0, 0, 0}));
  view.drawCamera(rt, 640, 480, &snap, 0.5f);
  ASSERT_TRUE(view.cameraBlended);
  EXPECT_NEAR(std::fabs(view.camera.yaw), kPi, 1e-5) << "half way through 180 degrees, not through 0";
  // Half a degree apart, a spherical blend would divide by a sine close to zero. The middle is
  // still expected at 10.25 degrees.
  frames(cameraAt(10, {0, 0, 0}), cameraAt(10.5f, {0, 0, 0}));
  view.drawCamera(rt, 640, 480, &snap, 0.5f);
  EXPECT_NEAR(view.camera.yaw, 10.25f * kPi / 180, 1e-5);
}

TEST_F(CameraStage, ShakeWordsAreClampedAndWidthZeroDividesByOne) {
  rt.camera = cameraAt(0, {0, 0, 0});
  struct Case {
    std::int32_t x, y;
    int width, height;
    float sx, sy;
  };
  // The words are clamped to 96 either way. At 800 by 400 the x word 500 gives 96 * 400 / (192 *
  // 800) = 0.25, and the y word -500 gives 96 / 192 = 0.5 because y changes sign. Widths 0 and 1
  // both give 48 * 480 / 192 = 120.
  const Case cases[] = {
      {500, -500, 800, 400, 96.0f * 400 / (192 * 800), 0.5f},
      {-40, 20, 640, 480, -40.0f * 480 / (192 * 640), -20.0f / 192},
      {48, 0, 0, 480, 48.0f * 480 / 192, 0},
      {48, 0, 1, 480, 48.0f * 480 / 192, 0},
  };
  for (const Case& c : cases) {
    // The word is signed; the cast keeps its bits, so -40 is read back as -40.
    mem.set32(0x51F610, static_cast<std::uint32_t>(c.x));
    mem.set32(0x51F614, static_cast<std::uint32_t>(c.y));
    view.drawCamera(rt, c.width, c.height, nullptr, 1);
    EXPECT_FLOAT_EQ(view.camera.shift[0], c.sx) << c.x << " at width " << c.width;
    EXPECT_FLOAT_EQ(view.camera.shift[1], c.sy) << c.y;
  }
}

TEST_F(CameraStage, TheChapterSixCentringHoldsWithoutTheShake) {
  vesk::test::inFreshProcess("VESK_NO_SHAKE", "1", [&](vesk::test::FreshProcessChecks& check) {
    rt.camera = cameraAt(0, {0, 0, 0});
    mem.set32(0x51F610, 50);
    mem.set32(0x51F614, 50);
    // In a square window the factor height / (192 * width) is 1 / 192 whatever the size, which
    // keeps the expected shifts simple.
    view.drawCamera(rt, 384, 384, nullptr, 1);
    check.expect(view.camera.shift[0] == 0 && view.camera.shift[1] == 0, "no shake");
    // These words are set after the first draw, which therefore shows the shake words having no
    // effect by themselves.
    mem.set16(0x51F494, 4);
    mem.set32(0x51F4C8, 8);
    mem.set8(0x51F9D1, 6);
    mem.set32(0x53E394, 100);
    mem.set32(0x53E398, 200);
    view.drawCamera(rt, 384, 384, nullptr, 1);
    // (100 + 200) / 2 - 256 = -106 units; 192 units are one shift unit here.
    check.expect(view.camera.shift[0] == -106.0f / 192, "the span is centred");
    // Centring this span would give (100 + 600) / 2 - 256 = 94 units. The shift of 0 shows that an
    // end beyond 512 turns the centring off.
    mem.set32(0x53E398, 600);
    view.drawCamera(rt, 384, 384, nullptr, 1);
    check.expect(view.camera.shift[0] == 0, "a span beyond 512 is not");
  });
}

TEST_F(CameraStage, PixelsRoundTripThroughArcadeUnits) {
  struct Window {
    int width, height;
  };
  // The degenerate windows are here on purpose: a width of 0 must not divide by zero in either
  // direction.
  for (const Window w : {Window{640, 480}, Window{1920, 1080}, Window{1, 1}, Window{0, 7}, Window{333, 999}}) {
    float ax, ay;
    view.toArcade(static_cast<float>(w.width) / 2, 0, w.width, w.height, ax, ay);
    EXPECT_FLOAT_EQ(ax, 0);
    EXPECT_FLOAT_EQ(ay, 192) << "the top edge is 192 units up";
    // Many of these points lie outside the small windows. They have to come back unchanged, so
    // neither mapping may clamp to the window.
    for (float px : {0.0f, 17.0f, 321.5f})
      for (float py : {0.0f, 5.0f, 998.0f}) {
        float x, y;
        view.toArcade(px, py, w.width, w.height, ax, ay);
        view.fromArcade(ax, ay, w.width, w.height, x, y);
        EXPECT_NEAR(x, px, 1e-3f) << w.width << "x" << w.height;
        EXPECT_NEAR(y, py, 1e-3f) << w.width << "x" << w.height;
      }
  }
}

}  // namespace
