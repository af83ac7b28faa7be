#include "vr/vr_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/sdl_events.h"
#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

// A preview on a clock the test moves, with no scripts unless given.
class VrPreview : public test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
  }
  // The backend is null in a test that never calls make(), such as the one for the names.
  void TearDown() override {
    if (backend) backend->shutdown();
  }
  // An empty string leaves that input as PreviewInputs sets it. The lambdas hold this, so the
  // backend must not run frames after the fixture is gone.
  void make(std::string buttons = "", std::string lifecycle = "") {
    PreviewInputs in;
    in.now = [this] { return clock; };
    in.sleep = [this](std::uint32_t ms) { sleeps.push_back(ms); };
    if (!buttons.empty()) in.buttons = buttons;
    if (!lifecycle.empty()) in.lifecycle = lifecycle;
    backend = makePreview(in);
    std::string error;
    ASSERT_TRUE(backend->init(Settings{}, error)) << error;
  }
  // The clock moves before beginFrame, so the frame sees the full step and its displayTime equals
  // clock. The default step is 16,666,666 ns, the fraction being cut off.
  FrameState frame(double seconds = 1.0 / 60) {
    clock += std::uint64_t(seconds * 1e9);
    FrameState s;
    backend->beginFrame(s);
    return s;
  }

  std::uint64_t clock = 1'000'000'000;
  std::vector<std::uint32_t> sleeps;
  std::unique_ptr<Backend> backend;
};

// Where the unit quaternion sends (0, 0, -1).
std::vector<float> ahead(const Pose& p) {
  const float z[3] = {0, 0, -1};
  float out[3];
  rotate(p.orientation, z, out);
  return {out[0], out[1], out[2]};
}

TEST_F(VrPreview, MakeByNameAndTheMissingOpenXr) {
  // The vr:: is needed: inside the fixture a plain make finds the member function.
  EXPECT_EQ(vr::make("preview")->name(), "preview");
  EXPECT_EQ(vr::make("openxr"), nullptr);
  EXPECT_EQ(vr::make("Preview"), nullptr);
  EXPECT_EQ(makeOpenXr(), nullptr);
  test::LogCapture log;
  EXPECT_EQ(checkOpenXr(), 1);
  EXPECT_TRUE(log.has(
      "vr-check: this build has no OpenXR support (built without the OpenXR SDK: docs/vr.md)"));
}

TEST_F(VrPreview, EyesSizesAndViews) {
  make();
  FrameState s = frame();
  // The fov values are tangents in the order left, right, up, down. Up and down are tan 50 =
  // 1.1918; h is that times the eye's aspect, 1.1918 * 640 / 720 = 1.0593. The eyes are lopsided
  // by 5 percent, each seeing further to its outer side.
  const float t = std::tan(50 * kPi / 180), h = t * 640.0f / 720.0f;
  for (int e = 0; e < 2; ++e) {
    EXPECT_EQ(s.eyes[e].width, 640);
    EXPECT_EQ(s.eyes[e].height, 720);
    EXPECT_TRUE(s.eyes[e].pose.valid);
    EXPECT_NEAR(s.eyes[e].fov[2], t, 1e-6f);
    EXPECT_NEAR(s.eyes[e].fov[3], -t, 1e-6f);
    ASSERT_NE(backend->eyeFramebuffer(e), 0u);
    gl::BindFramebuffer(GL_FRAMEBUFFER, backend->eyeFramebuffer(e));
    EXPECT_EQ(gl::CheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  }
  EXPECT_NEAR(s.eyes[0].fov[0], -1.05f * h, 1e-5f);
  EXPECT_NEAR(s.eyes[0].fov[1], 0.95f * h, 1e-5f);
  EXPECT_NEAR(s.eyes[1].fov[0], -0.95f * h, 1e-5f);
  EXPECT_NEAR(s.eyes[1].fov[1], 1.05f * h, 1e-5f);
  EXPECT_NEAR(s.eyes[1].pose.position[0] - s.eyes[0].pose.position[0], 0.064f, 1e-6f);
  EXPECT_TRUE(s.shouldRender);
  EXPECT_EQ(s.displayTime, clock);

  backend->desktopEye = 1;
  // With a single eye on the desktop an eye gets the whole output, not half of it. An output one
  // pixel wide still gives an eye of 2.
  backend->setOutputSize(1, 500);
  s = frame();
  EXPECT_EQ(s.eyes[0].width, 2);
  EXPECT_EQ(s.eyes[0].height, 500);

  // The scale is held between 0.5 and 1.5 of 1680 x 1760: 3 gives 2520 x 2640 and 0.2 gives 840 x
  // 880. The output size set above no longer matters, and the angles become 52 degrees outwards
  // and 44 inwards.
  const struct {
    float scale;
    int width, height;
  } quest[] = {{3, 2520, 2640}, {0.2f, 840, 880}, {1, 1680, 1760}};
  for (const auto& q : quest) {
    backend->setQuestSim(q.scale);
    s = frame();
    EXPECT_EQ(s.eyes[1].width, q.width) << q.scale;
    EXPECT_EQ(s.eyes[1].height, q.height) << q.scale;
    EXPECT_NEAR(s.eyes[0].fov[0], -std::tan(52 * kPi / 180), 1e-6f);
    EXPECT_NEAR(s.eyes[1].fov[1], std::tan(52 * kPi / 180), 1e-6f);
    EXPECT_NEAR(s.eyes[1].fov[0], -std::tan(44 * kPi / 180), 1e-6f);
  }
}

TEST_F(VrPreview, KeypadSteersTheHeadWithinLimits) {
  make();
  frame();
  // The return value tells whether the preview used the key up; a letter key is left for the game.
  EXPECT_TRUE(backend->event(test::keyEvent(SDL_SCANCODE_KP_8)));
  EXPECT_TRUE(backend->event(test::keyEvent(SDL_SCANCODE_KP_3)));
  EXPECT_FALSE(backend->event(test::keyEvent(SDL_SCANCODE_A)));
  FrameState s;
  // The keys count as held until their release event, so two presses are enough for all forty
  // frames.
  for (int i = 0; i < 40; ++i) s = frame(0.05);  // two seconds
  // The pitch stops at 1.4 radians, the lean at half a metre.
  EXPECT_NEAR(2 * std::asin(s.head.orientation[0]), 1.4f, 1e-5f);
  EXPECT_NEAR(s.head.position[0], 0.5f, 1e-6f);
  EXPECT_TRUE(backend->event(test::keyEvent(SDL_SCANCODE_KP_8, false)));
  EXPECT_TRUE(backend->event(test::keyEvent(SDL_SCANCODE_KP_3, false)));
  // Keypad 5 puts the head back: w = 1 is the quaternion of no turn. The held keys were released
  // first, or the next frame would move the head again.
  EXPECT_TRUE(backend->event(test::keyEvent(SDL_SCANCODE_KP_5)));
  s = frame();
  EXPECT_NEAR(s.head.orientation[3], 1, 1e-6f);
  EXPECT_EQ(s.head.position[0], 0);

  // A frame after a second's pause turns as if 0.1 s had passed; a
  // positive yaw turns left.
  backend->event(test::keyEvent(SDL_SCANCODE_KP_4));
  s = frame(1.0);
  EXPECT_NEAR(2 * std::asin(s.head.orientation[1]), kPi / 2 * 0.1f, 1e-5f);
  EXPECT_LT(ahead(s.head)[0], 0);

  // A scripted head no longer follows the keys.
  const float degrees[3] = {90, 0, 0}, at[3] = {0, 1.6f, 0};
  // Keypad 4 is still down here. Were it obeyed, 0.05 s would add 4.5 degrees and x would be
  // -0.997, outside the tolerance.
  backend->scriptHead(degrees, at);
  s = frame(0.05);
  EXPECT_NEAR(ahead(s.head)[0], -1, 1e-5f);
  EXPECT_NEAR(s.head.position[1], 1.6f, 1e-6f);
}

TEST_F(VrPreview, HandsTriggersAndTheCursorRay) {
  make();
  FrameState s = frame();
  // Before any mouse motion the gun hand (the right) points ahead.
  const std::vector<float> gun = ahead(s.hands[1].grip);
  EXPECT_NEAR(gun[2], -1, 1e-5f);
  EXPECT_NEAR(s.hands[1].grip.position[0], 0.17f, 1e-6f);
  EXPECT_NEAR(s.hands[0].grip.position[0], -0.2f, 1e-6f);
  const std::vector<float> off = ahead(s.hands[0].aim);
  EXPECT_NEAR(off[1] / off[2], 0.35f, 1e-5f);  // ahead and down
  EXPECT_LT(off[1], 0);

  // Out of range values are clamped: hand 5 lands on the gun hand, 2 becomes a full pull and -1
  // none. The scripted number means the gun hand or the other one, not right or left, so the pull
  // moves to the left controller once left-handed is set.
  backend->scriptTrigger(5, 2);
  backend->scriptTrigger(0, -1);
  s = frame();
  EXPECT_EQ(s.hands[1].trigger, 1);
  EXPECT_EQ(s.hands[0].trigger, 0);
  backend->event(test::keyEvent(SDL_SCANCODE_KP_0));
  backend->setLeftHanded(true);
  s = frame();
  // Left-handed: the gun is the left controller, on the left.
  EXPECT_EQ(s.hands[0].trigger, 1);  // the gun hand's trigger
  EXPECT_EQ(s.hands[1].trigger, 1);  // keypad 0, the other hand
  EXPECT_NEAR(s.hands[0].grip.position[0], -0.17f, 1e-6f);
  EXPECT_NEAR(s.hands[1].grip.position[0], 0.2f, 1e-6f);
  backend->setLeftHanded(false);

  // A motion at three quarters of the window's width with both eyes shown
  // puts the cursor in the right eye's middle.
  SDL_Window* window = gl()->window();
  SDL_Event motion{};
  motion.type = SDL_EVENT_MOUSE_MOTION;
  motion.motion.windowID = SDL_GetWindowID(window) + 100;
  motion.motion.x = 0.75f * float(kWidth);
  motion.motion.y = 0.5f * float(kHeight);
  float o[3], d[3];
  EXPECT_FALSE(backend->event(motion));  // no such window: ignored
  // Without a mouse motion accepted so far there is no cursor, hence no ray.
  EXPECT_FALSE(backend->desktopCursorRay(o, d));
  motion.motion.windowID = SDL_GetWindowID(window);
  EXPECT_FALSE(backend->event(motion));  // the game still sees it
  s = frame();
  ASSERT_TRUE(backend->desktopCursorRay(o, d));
  EXPECT_NEAR(o[0], 0.032f, 1e-6f);
  // The middle of the right eye's picture is not straight ahead, because its fov is lopsided:
  // (1.05h - 0.95h) / 2 = 0.05h to the right. The ray starts at that eye, half of 0.064 from the
  // centre, and has length 1.
  const float h = std::tan(50 * kPi / 180) * 640.0f / 720.0f;
  const float l = std::sqrt(0.05f * h * 0.05f * h + 1);
  EXPECT_NEAR(d[0], 0.05f * h / l, 1e-5f);
  EXPECT_NEAR(d[2], -1 / l, 1e-5f);

  // The gun points at the cursor's target, cursorRange metres along the ray.
  for (const auto& [asked, range] : {std::pair{0.1f, 0.3f}, {1000.0f, 200.0f}}) {
    backend->cursorDistance(asked);
    s = frame();
    const Pose& g = s.hands[1].grip;
    float target[3], want[3];
    for (int i = 0; i < 3; ++i) target[i] = o[i] + d[i] * range - g.position[i];
    normalise(target, 0);
    const std::vector<float> got = ahead(g);
    for (int i = 0; i < 3; ++i) want[i] = target[i];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[size_t(i)], want[i], 1e-4f) << asked;
  }
}

TEST_F(VrPreview, ScriptedButtonsAndExit) {
  test::LogCapture log;
  // Entries need not be in frame order, but reading stops at the first one that cannot be parsed,
  // so 30:la is dropped.
  make("10:lt 20:rx 5:ra junk 30:la");
  for (int n = 0; n < 25; ++n) {
    const FrameState s = frame();
    // A scripted press lasts four frames, 10 to 13 for 10:lt, with frames counted from 0. The
    // right x is different: from frame 20 on the session stays lost and the exit stays asked for.
    EXPECT_EQ(s.hands[0].trigger == 1, n >= 10 && n <= 13) << n;
    EXPECT_EQ(s.hands[1].buttonA, n >= 5 && n <= 8) << n;
    EXPECT_EQ(backend->lost(), n >= 20) << n;
    EXPECT_EQ(backend->exitAsked(), n >= 20) << n;
  }
  EXPECT_TRUE(log.has("vr preview: scripted left t at frame 10"));
  EXPECT_TRUE(log.has("vr preview: scripted right x at frame 20"));
  EXPECT_EQ(log.count("vr preview: scripted"), 3);
  for (int n = 25; n < 35; ++n) EXPECT_FALSE(frame().hands[0].buttonA);  // after "junk"
}

TEST_F(VrPreview, ImitatedHeadsetFocusChanges) {
  test::LogCapture log;
  // The number is the frame of the first change; the others follow 300 frames apart, at 400, 700,
  // 1000 and 1300.
  make("", "100");
  backend->setQuestSim(1);
  backend->scriptTrigger(1, 1);
  for (int m = 0; m < 1400; ++m) {
    const FrameState s = frame();
    // In the menu the picture is still drawn but the hands are inactive; in the second gap drawing
    // stops as well. The pause at 1300 gives no unfocused frame, only the recorded sleep and the
    // resume line one frame later.
    const bool away = m >= 100 && m < 400;
    const bool off = m >= 700 && m < 1000;
    EXPECT_EQ(backend->focused(), !away && !off) << m;
    EXPECT_EQ(s.shouldRender, !off) << m;
    EXPECT_EQ(s.hands[1].active, !away && !off) << m;
    if (m == 99) {
      EXPECT_EQ(s.hands[1].trigger, 1);
    }
  }
  EXPECT_TRUE(log.has("quest-sim lifecycle: preview frame 100: VISIBLE (the Meta menu)"));
  EXPECT_TRUE(log.has("quest-sim lifecycle: preview frame 1300: the app paused 2 s"));
  EXPECT_TRUE(log.has("quest-sim lifecycle: preview frame 1301: resumed, FOCUSED"));
  EXPECT_EQ(log.count("quest-sim lifecycle:"), 6);
  EXPECT_EQ(sleeps, std::vector<std::uint32_t>{2000});
  // The triggers were let go in the menu.
  EXPECT_EQ(frame().hands[1].trigger, 0);
}

// The eyes the size of their part of the window are copied; those of the
// simulated headset's own size (quest-sim) are drawn scaled.
TEST_F(VrPreview, PresentShowsTheChosenEyes) {
  make();
  backend->setOutputSize(kWidth, kHeight);
  const struct {
    int eye;
    int left, right;  // 0 red, 1 green: the colour of each half
    bool headsetSize;
  } cases[] = {{0, 0, 0, false}, {1, 1, 1, false}, {2, 0, 1, false},
               {0, 0, 0, true},  {1, 1, 1, true},  {2, 0, 1, true}};
  // Nothing turns the simulated headset off again, so the scaled cases have to come last.
  for (const auto& c : cases) {
    backend->desktopEye = c.eye;
    if (c.headsetSize) backend->setQuestSim(0.5f);
    // The frame comes before the painting, so that the eyes already have the size for this case.
    frame();
    for (int e = 0; e < 2; ++e) {
      gl::BindFramebuffer(GL_FRAMEBUFFER, backend->eyeFramebuffer(e));
      gl::ClearColor(e ? 0.0f : 1.0f, e ? 1.0f : 0.0f, 0, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    test::GlTarget out(kWidth, kHeight);
    out.clear(0, 0, 255);
    backend->present(out.framebuffer(), kWidth, kHeight);
    const std::vector<std::uint8_t> pic = out.rgba();
    // Columns near both borders and on both sides of the seam: a gap or a shifted half would show
    // the blue of the clear or the wrong eye's colour.
    for (const int x : {2, kWidth / 2 - 2, kWidth / 2 + 2, kWidth - 2}) {
      const int want = x < kWidth / 2 ? c.left : c.right;
      const std::string at = std::to_string(c.eye) + (c.headsetSize ? " scaled " : " ") + std::to_string(x);
      EXPECT_EQ(test::channelAt(pic, kWidth, x, kHeight / 2, 0), want ? 0 : 255) << at;
      EXPECT_EQ(test::channelAt(pic, kWidth, x, kHeight / 2, 1), want ? 255 : 0) << at;
      EXPECT_EQ(test::channelAt(pic, kWidth, x, kHeight / 2, 2), 0) << at;
    }
  }
  backend->shutdown();
  EXPECT_EQ(backend->eyeFramebuffer(0), 0u);
  backend->shutdown();  // twice does nothing
}

}  // namespace
}  // namespace vesk::vr
