#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/vr_fake_backend.h"
#include "vr/vr_scene.h"
#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

// A scene on the fake back end with both hands tracked, the gun ray at the
// screen's middle and the off hand's ray lost.
class VrGunInput : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = std::make_unique<test::FakeVrBackend>();
    fake = made.get();
    scene.backend = std::move(made);
    for (Hand& h : fake->next.hands) {
      h.active = true;
      h.grip.valid = h.aim.valid = true;
    }
    aimAt(1, 0, 0, 1);
    scene.controlRun = 2;
  }
  void TearDown() override { scene.backend.reset(); }
  void aimAt(int ray, float x, float y, float z) {
    HandRayRef r = scene.rays[ray];
    r.valid = true;
    r.dir[0] = x;
    r.dir[1] = y;
    r.dir[2] = z;
    r.distance = 80;
  }
  // One VR frame with these gun-hand controls.
  void frame(float trigger = 0, std::uint64_t n = 0) {
    fake->next.hands[scene.leftHanded ? 0 : 1].trigger = trigger;
    scene.takeHands();
    scene.gunInput(camera, false, 248, n);
  }
  Hand& gunHand() { return fake->next.hands[scene.leftHanded ? 0 : 1]; }
  Hand& offHand() { return fake->next.hands[scene.leftHanded ? 1 : 0]; }

  using HandRayRef = Scene::HandRay&;
  const float origin[3] = {0, 0, 0};
  GameCamera camera = gameCameraFrom(origin, 0, 0, 496);
  Scene scene;
  test::FakeVrBackend* fake = nullptr;
};

TEST_F(VrGunInput, TriggerHysteresisAndPulls) {
  for (const float v : {0.2f, 0.5f, 0.3f, 0.0f}) frame(v);
  EXPECT_EQ(scene.takeAim().pulls, 0);
  EXPECT_TRUE(fake->buzzes.empty());
  for (const float v : {0.7f, 0.45f, 0.7f}) frame(v);
  Scene::Aim a = scene.takeAim();
  EXPECT_EQ(a.pulls, 1);
  EXPECT_TRUE(a.valid);
  EXPECT_TRUE(a.onScreen);
  EXPECT_TRUE(a.triggerHeld);
  EXPECT_EQ(scene.pullsShot, 1);
  ASSERT_EQ(fake->buzzes.size(), 1u);
  EXPECT_EQ(fake->buzzes[0].hand, 1);
  EXPECT_FLOAT_EQ(fake->buzzes[0].amplitude, 0.7f);
  EXPECT_FLOAT_EQ(fake->buzzes[0].seconds, 0.06f);
  // Let go past 0.4 and pull again: a second pull. A take without a frame
  // between hands out nothing new.
  frame(0.3f);
  frame(0.9f);
  EXPECT_EQ(scene.takeAim().pulls, 1);
  EXPECT_EQ(scene.takeAim().pulls, 0);
  EXPECT_TRUE(scene.takeAim().triggerHeld);  // state, not a one-shot
}

TEST_F(VrGunInput, PullsThatDoNothingAndReloads) {
  // Behind the camera: the pull action is "nothing".
  aimAt(1, 0.1f, 0, -1);
  frame(1);
  Scene::Aim a = scene.takeAim();
  EXPECT_EQ(a.pulls, 0);
  EXPECT_TRUE(a.pullIgnored);
  EXPECT_FALSE(a.triggerHeld);
  EXPECT_EQ(a.x, 4000);
  EXPECT_EQ(scene.pullsIgnored, 1);
  EXPECT_TRUE(fake->buzzes.empty());
  frame(0);
  // Pointing down: a reload once, and a pull there counts as a reload pull.
  aimAt(1, 0, -1, 0.3f);
  frame(0.8f);
  a = scene.takeAim();
  EXPECT_TRUE(a.reload);
  EXPECT_TRUE(a.reloadGun);
  EXPECT_EQ(a.pulls, 1);
  EXPECT_EQ(scene.pullsReload, 1);
  frame(0.8f);
  EXPECT_FALSE(scene.takeAim().reload);
  scene.settings.reloadDown = false;
  aimAt(1, 0, 0, 1);
  frame();
  aimAt(1, 0, -1, 0.3f);
  frame();
  EXPECT_FALSE(scene.takeAim().reload);

  // The grip and the face buttons reload on their first frame.
  aimAt(1, 0, 0, 1);
  gunHand().squeeze = 0.7f;
  frame();
  EXPECT_TRUE(scene.takeAim().reloadGun);
  gunHand().squeeze = 0.5f;  // still held
  frame();
  EXPECT_FALSE(scene.takeAim().reload);
  gunHand().squeeze = 0;
  frame();
  gunHand().buttonB = true;
  frame();
  EXPECT_TRUE(scene.takeAim().reloadGun);
  offHand().squeeze = 1;
  frame();
  a = scene.takeAim();
  EXPECT_TRUE(a.reloadOff);
  EXPECT_FALSE(a.reloadGun);
}

TEST_F(VrGunInput, StickJoinSelectAndMenu) {
  const struct {
    float x, y;
    int step;
  } stick[] = {{0.8f, 0.9f, 0}, {0.8f, 0.1f, 1}, {0.8f, 0.1f, 0}, {0.2f, 0, 0}, {-0.9f, 0, -1}};
  for (const auto& s : stick) {
    gunHand().stick[0] = s.x;
    gunHand().stick[1] = s.y;
    frame();
    EXPECT_EQ(scene.takeAim().weaponStep, s.step) << s.x << ", " << s.y;
  }
  offHand().buttonA = true;
  frame();
  Scene::Aim a = scene.takeAim();
  EXPECT_TRUE(a.join);
  EXPECT_TRUE(a.select);
  frame();
  a = scene.takeAim();
  EXPECT_FALSE(a.join);
  EXPECT_FALSE(a.select);
  offHand().buttonA = false;
  frame(0.5f);  // not above 0.6: no select
  EXPECT_FALSE(scene.takeAim().select);
  frame(0.0f);
  EXPECT_FALSE(scene.takeMenu());
  gunHand().menu = true;
  frame();
  frame();
  EXPECT_TRUE(scene.takeMenu());
  EXPECT_FALSE(scene.takeMenu());
}

TEST_F(VrGunInput, OffHandGunAndLeavingTheMenus) {
  aimAt(0, 0.05f, 0, 1);
  scene.dual = true;
  offHand().trigger = 0.8f;
  frame();
  Scene::Aim a = scene.takeAim();
  EXPECT_TRUE(a.offValid);
  EXPECT_EQ(a.offPulls, 1);
  EXPECT_TRUE(a.offOnScreen);
  EXPECT_NEAR(a.offX, 0.05f * 496, 1e-3f);
  EXPECT_TRUE(a.dual);
  ASSERT_EQ(fake->buzzes.size(), 1u);
  EXPECT_EQ(fake->buzzes[0].hand, 0);
  // Only the off gun tracked: it aims for the seat.
  scene.rays[1].valid = false;
  frame();
  a = scene.takeAim();
  EXPECT_TRUE(a.valid);
  EXPECT_NEAR(a.x, 0.05f * 496, 1e-3f);

  // A trigger held over from the menus fires nothing.
  scene.rays[1].valid = true;
  scene.rays[0].valid = false;
  gunHand().trigger = 0.9f;
  scene.takeHands();
  scene.reseedLatches();
  scene.gunInput(camera, false, 248, 0);
  a = scene.takeAim();
  EXPECT_EQ(a.pulls, 0);
  EXPECT_FALSE(a.select);
  EXPECT_FALSE(a.offValid);
}

TEST_F(VrGunInput, ScreenAimStandsInForTheProjection) {
  scene.screenAims[0] = {true, true, false, 100, -50};
  frame();
  Scene::Aim a = scene.takeAim();
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.y, -50);
  EXPECT_TRUE(a.onScreen);
  scene.screenAims[0] = {true, true, false, -300, 20};
  frame();
  a = scene.takeAim();
  EXPECT_EQ(a.x, -4000);
  EXPECT_EQ(a.y, 0);
  EXPECT_FALSE(a.onScreen);
  // On the screen view the point stands, clamped, and a miss is behind.
  scene.screenAims[0] = {true, false, true, 9000, 30};
  scene.takeHands();
  scene.gunInput(camera, true, 248, 0);
  EXPECT_EQ(scene.gunAim.x, 4000);
  EXPECT_EQ(scene.gunAim.y, 0);
  EXPECT_TRUE(scene.gunAim.behind);
  EXPECT_TRUE(scene.gunAim.pointingDown);
}

// A twist of the gun hand: 30 degrees over three frames and back.
void twistFrame(Hand& h, int i) {
  const float steps[] = {0, 0, 10, 20, 30, 20, 10, 10, 10};
  const float z[3] = {0, 0, 1};
  axisAngle(z, steps[i] * kPi / 180, h.grip.orientation);
}

TEST_F(VrGunInput, GestureReloadsInControlOnTheTestClock) {
  for (const bool left : {false, true}) {
    for (const int control : {2, 0}) {
      scene.leftHanded = left;
      scene.controlRun = control;
      scene.testRun = true;
      scene.gunGestures = ReloadGestures{};
      fake->buzzes.clear();
      test::LogCapture log;
      bool reload = false;
      for (int i = 0; i < 9; ++i) {
        twistFrame(gunHand(), i);
        frame(0, 1000 + std::uint64_t(i) + (left ? 100 : 0) + std::uint64_t(control) * 10);
        reload |= scene.takeAim().reloadGun;
      }
      EXPECT_EQ(reload, control > 0) << left;
      if (control > 0) {
        EXPECT_TRUE(log.has(std::string("vr: shake (twist) reload (the ") + (left ? "left" : "right") +
                            " gun), frame " + std::to_string(1006 + (left ? 100 : 0) + 20)));
      } else {
        EXPECT_EQ(log.count("vr: shake (twist) ignored (a cut-scene: no skip), frame "), 1);
      }
      // Left-handed, the gun is the left controller: its pulls buzz hand 0.
      frame(1, 5000);
      frame(0, 5001);
      ASSERT_FALSE(fake->buzzes.empty());
      EXPECT_EQ(fake->buzzes.back().hand, left ? 0 : 1);
      EXPECT_EQ(fake->leftHanded, left);
    }
  }
}

}  // namespace
}  // namespace vesk::vr
