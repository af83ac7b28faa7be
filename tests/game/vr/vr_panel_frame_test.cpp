// The menus' panel in the headset: the window's picture drawn in both eyes,
// the pointer, the trigger and the buttons of the controllers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "render/gl.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/vr_fake_backend.h"
#include "vr/vr_scene.h"

namespace vesk::vr {
namespace {

constexpr int kEye = 40;

// A unit quaternion turning the tracked forward (-z) up by `degrees`.
Pose aimedUp(float degrees, float x = 0, float y = 0, float z = 0) {
  Pose p;
  const float half = degrees * 3.14159265f / 360;
  p.orientation[0] = std::sin(half);
  p.orientation[3] = std::cos(half);
  p.position[0] = x;
  p.position[1] = y;
  p.position[2] = z;
  p.valid = true;
  return p;
}

class VrPanelFrame : public test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    eyes[0] = std::make_unique<test::GlTarget>(kEye, kEye);
    eyes[1] = std::make_unique<test::GlTarget>(kEye, kEye);
    source = std::make_unique<test::GlTarget>(32, 24);
    gl::BindFramebuffer(GL_FRAMEBUFFER, source->framebuffer());
    source->clear(200, 40, 10);
    auto made = std::make_unique<test::FakeVrBackend>();
    backend = made.get();
    for (int e = 0; e < 2; ++e) {
      backend->eyes[e] = eyes[e]->framebuffer();
      Eye& eye = backend->next.eyes[e];
      eye.pose.valid = true;
      eye.width = eye.height = kEye;
    }
    std::string error;
    ASSERT_TRUE(scene.init(std::move(made), dir.path().string(), error)) << error;
  }
  void TearDown() override { scene.shutdown(); }

  Hand& gunHand() { return backend->next.hands[1]; }
  Hand& offHand() { return backend->next.hands[0]; }
  Scene::MenuPointer step() { return scene.panelFrame(source->framebuffer(), 32, 24, 640, 480, nullptr); }
  // Pixel (x, y), top row first, of an eye's picture.
  std::array<int, 3> eyePixel(int eye, int x, int y) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, eyes[eye]->framebuffer());
    const std::vector<std::uint8_t> p = eyes[eye]->rgba();
    const std::size_t at = (std::size_t(y) * kEye + std::size_t(x)) * 4;
    return {p[at], p[at + 1], p[at + 2]};
  }

  test::TempDir dir;
  std::unique_ptr<test::GlTarget> eyes[2], source;
  test::FakeVrBackend* backend = nullptr;
  Scene scene;
};

TEST_F(VrPanelFrame, TheWindowsPictureFillsThePanelInBothEyes) {
  // The window's upper half green: it stays the panel's upper half.
  gl::BindFramebuffer(GL_FRAMEBUFFER, source->framebuffer());
  gl::Enable(GL_SCISSOR_TEST);
  gl::Scissor(0, 12, 32, 12);
  gl::ClearColor(0, 1, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  gl::Disable(GL_SCISSOR_TEST);
  const Scene::MenuPointer p = step();
  EXPECT_FALSE(p.onPanel) << "no controller, no pointer";
  EXPECT_EQ(scene.menuWidth, 32);
  EXPECT_EQ(scene.menuHeight, 24);
  EXPECT_TRUE(scene.menuMode);
  EXPECT_EQ(scene.panelFrames, 1);
  EXPECT_EQ(scene.panelHandFrames, 0);
  EXPECT_EQ(backend->presents, 1);
  // The panel (3.2 m wide at 2.5 m) covers the middle of a 90 degree view;
  // the corners keep the clear colour.
  for (int eye = 0; eye < 2; ++eye) {
    SCOPED_TRACE(eye);
    const auto lower = eyePixel(eye, kEye / 2, kEye / 2 + 5);
    EXPECT_NEAR(lower[0], 200, 2);
    EXPECT_NEAR(lower[1], 40, 2);
    EXPECT_NEAR(lower[2], 10, 2);
    const auto upper = eyePixel(eye, kEye / 2, kEye / 2 - 5);
    EXPECT_NEAR(upper[0], 0, 2);
    EXPECT_NEAR(upper[1], 255, 2);
    const auto corner = eyePixel(eye, 0, 0);
    EXPECT_NEAR(corner[0], 5, 1);
    EXPECT_NEAR(corner[2], 8, 1);
  }
  // A new window size remakes the target.
  scene.panelFrame(source->framebuffer(), 30, 24, 640, 480, nullptr);
  EXPECT_EQ(scene.menuWidth, 30);
  EXPECT_NE(scene.menuTexture, 0u);
}

TEST_F(VrPanelFrame, ThePointerInWindowUnits) {
  struct Case {
    const char* what;
    Pose aim;
    bool onPanel;
    float x, y;
  } cases[] = {
      {"the centre", aimedUp(0), true, 320, 240},
      // h = 1.6 x 24 / 32 = 1.2: from 1.2 m up, straight ahead meets the top edge.
      {"the top edge", aimedUp(0, 0, 1.2f, 0), true, 320, 0},
      {"the left half", aimedUp(0, -0.8f, 0, 0), true, 160, 240},
      {"above it", aimedUp(40), false, 0, 0},
      {"backwards", aimedUp(180), false, 0, 0},
  };
  gunHand().active = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gunHand().aim = c.aim;
    const Scene::MenuPointer p = step();
    EXPECT_EQ(p.onPanel, c.onPanel);
    EXPECT_NEAR(p.x, c.x, 1e-3f);
    EXPECT_NEAR(p.y, c.y, 1e-3f);
  }
}

TEST_F(VrPanelFrame, TheTriggerPressesAndReleasesOnce) {
  gunHand().active = true;
  gunHand().aim = aimedUp(0);
  // Held while the menus open: nothing until it is let go and pulled again.
  gunHand().trigger = 0.9f;
  Scene::MenuPointer p = step();
  EXPECT_FALSE(p.press);
  EXPECT_FALSE(p.release);
  gunHand().trigger = 0.5f;  // within the hysteresis
  p = step();
  EXPECT_FALSE(p.release);
  gunHand().trigger = 0.1f;
  p = step();
  EXPECT_TRUE(p.release) << "the seeded pull ends";
  EXPECT_TRUE(backend->buzzes.empty());
  gunHand().trigger = 0.5f;
  EXPECT_FALSE(step().press) << "0.6 is needed to press";
  gunHand().trigger = 0.7f;
  p = step();
  EXPECT_TRUE(p.press);
  EXPECT_FALSE(step().press);
  ASSERT_EQ(backend->buzzes.size(), 1u);
  EXPECT_EQ(backend->buzzes[0].hand, 1);
  EXPECT_FLOAT_EQ(backend->buzzes[0].amplitude, 0.3f);
  EXPECT_FLOAT_EQ(backend->buzzes[0].seconds, 0.02f);
  gunHand().trigger = 0;
  EXPECT_TRUE(step().release);
}

TEST_F(VrPanelFrame, TheOffHandPointsWithoutTheGunHand) {
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left);
    scene.leftHanded = left;
    scene.menuMode = false;
    backend->buzzes.clear();
    offHand() = Hand{};
    gunHand() = Hand{};
    // The scene swaps the hands when left-handed: set the controller that
    // ends up as the off hand.
    Hand& off = left ? gunHand() : offHand();
    off.active = true;
    off.aim = aimedUp(0);
    step();
    off.trigger = 1;
    const Scene::MenuPointer p = step();
    EXPECT_TRUE(p.onPanel);
    EXPECT_TRUE(p.press);
    ASSERT_EQ(backend->buzzes.size(), 1u);
    EXPECT_EQ(backend->buzzes[0].hand, left ? 1 : 0);
  }
}

TEST_F(VrPanelFrame, BackAndOkFireOnTheirEdges) {
  offHand().buttonB = true;  // held as the menus open
  Scene::MenuPointer p = step();
  EXPECT_FALSE(p.back);
  offHand().buttonB = false;
  EXPECT_FALSE(step().back);
  gunHand().menu = true;
  p = step();
  EXPECT_TRUE(p.back);
  EXPECT_FALSE(p.ok);
  EXPECT_FALSE(step().back) << "held";
  gunHand().menu = false;
  offHand().buttonA = true;
  p = step();
  EXPECT_TRUE(p.ok);
  EXPECT_FALSE(p.back);
  EXPECT_FALSE(step().ok);
}

TEST_F(VrPanelFrame, NothingWithoutABackEndOrAPicture) {
  EXPECT_FALSE(scene.panelFrame(source->framebuffer(), 0, 24, 640, 480, nullptr).onPanel);
  EXPECT_EQ(scene.panelFrames, 0);
  EXPECT_EQ(scene.menuFbo, 0u);
  Scene bare;
  gunHand().active = true;
  const Scene::MenuPointer p = bare.panelFrame(source->framebuffer(), 32, 24, 640, 480, nullptr);
  EXPECT_FALSE(p.onPanel || p.press || p.release || p.back || p.ok);
  EXPECT_EQ(bare.menuFbo, 0u);
}

}  // namespace
}  // namespace vesk::vr
