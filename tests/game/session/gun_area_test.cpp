// What the guns see of the game: the picture's part of the visible area by
// aspect, its half width in game units, the white flash's frames, and the
// white aids drawn on Mesa and read back.
#include "game/session/gun_area.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/settings/launch_config.h"
#include "render/gl.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"

namespace {

using vesk::util::Area;

TEST(GunArea, ThePictureAreaByAspect) {
  const struct {
    int aspect, w, h;
    Area visible, picture;
  } kCases[] = {
      {1, 1280, 720, {}, {175, 0, 930, 720}},
      {2, 1280, 720, {}, {64, 0, 1152, 720}},
      {0, 1280, 720, {}, {0, 0, 1280, 720}},
      {1, 800, 720, {}, {0, 0, 800, 720}},  // the picture (930) is wider than the window
      {1, 1280, 720, {300, 0, 980, 720}, {300, 0, 805, 720}},  // hanging off the display's left
      {1, 1280, 720, {0, 0, 100, 720}, {0, 0, 100, 720}},      // no overlap: unchanged
      {7, 1280, 720, {}, {0, 0, 1280, 720}},
  };
  for (const auto& c : kCases) {
    vesk::game::gGunArea = c.visible;
    EXPECT_EQ(vesk::game::gunPictureArea(c.aspect, c.w, c.h), c.picture) << c.aspect << " " << c.w;
  }
  vesk::game::gGunArea = {};
}

TEST(GunArea, HalfWidthInGameUnits) {
  const struct {
    int aspect, w, h;
    float half;
  } kCases[] = {
      {1, 1920, 1080, 248},       {0, 1920, 1080, 341.3333f}, {2, 1280, 800, 307.2f},
      {2, 1920, 1080, 307.2f},    {1, 800, 720, 213.3333f},   {0, 640, 0, 122880},
      {0, 640, 1, 122880},        {0, 640, 2, 61440},
  };
  for (const auto& c : kCases)
    EXPECT_FLOAT_EQ(vesk::game::gameHalfW(c.aspect, c.w, c.h), c.half) << c.aspect << " " << c.w << "x" << c.h;
}

TEST(GunArea, AFlashWhitensThreeFramesAfterThePullAndASecondPullInsideStartsNone) {
  vesk::game::GunFlash flash;
  const bool kPull[] = {false, true, true, false, false, false, true, false};
  const bool kOn[] = {false, true, true, true, true, false, true, true};
  for (std::size_t i = 0; i < std::size(kPull); ++i) {
    flash.frame(kPull[i]);
    EXPECT_EQ(flash.on, kOn[i]) << "frame " << i;
  }
}

// The aids on a 320 x 720 frame buffer painted black first, and the GL
// state they must leave as they found it, looked up beside the loader's.
struct GunAids : vesk::test::GlTest {
  static constexpr int kW = 320, kH = 720;
  PFNGLISENABLEDPROC isEnabled = nullptr;
  PFNGLGETINTEGERVPROC getIntegerv = nullptr;
  PFNGLGETFLOATVPROC getFloatv = nullptr;
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    ASSERT_TRUE(gl::lookUp("glIsEnabled", isEnabled) && gl::lookUp("glGetIntegerv", getIntegerv) &&
                gl::lookUp("glGetFloatv", getFloatv));
  }
  std::vector<std::uint8_t> draw(const vesk::test::GlTarget& target, int gunborder, bool full) {
    target.clear(0, 0, 0);
    vesk::game::LaunchConfig cfg;
    cfg.gunborder = gunborder;
    vesk::game::drawGunAids(cfg, kW, kH, full);
    return target.rgba();
  }
  static bool white(const std::vector<std::uint8_t>& rgba, int x, int y) {
    return rgba[static_cast<std::size_t>(y * kW + x) * 4] == 255;
  }
  // The white run's length from (x, y) in steps of (dx, dy).
  static int run(const std::vector<std::uint8_t>& rgba, int x, int y, int dx, int dy) {
    int n = 0;
    while (x >= 0 && x < kW && y >= 0 && y < kH && white(rgba, x, y)) x += dx, y += dy, ++n;
    return n;
  }
};

TEST_F(GunAids, BorderStripsAFlashAndNothingAtAll) {
  vesk::test::GlTarget target(kW, kH);
  ASSERT_TRUE(target.complete());
  const struct {
    int gunborder, strip;
  } kBorders[] = {{2, 9}, {3, 16}, {4, 25}};  // round(720 x 0.012, 0.022, 0.035)
  for (const auto& c : kBorders) {
    const auto rgba = draw(target, c.gunborder, false);
    EXPECT_EQ(run(rgba, 0, kH / 2, 1, 0), c.strip) << "left, gunborder " << c.gunborder;
    EXPECT_EQ(run(rgba, kW - 1, kH / 2, -1, 0), c.strip) << "right";
    EXPECT_EQ(run(rgba, kW / 2, 0, 0, 1), c.strip) << "top";
    EXPECT_EQ(run(rgba, kW / 2, kH - 1, 0, -1), c.strip) << "bottom";
    EXPECT_FALSE(white(rgba, kW / 2, kH / 2));
    EXPECT_EQ(isEnabled(GL_SCISSOR_TEST), GL_FALSE) << "the scissor test is off afterwards";
  }
  const auto flash = draw(target, 1, true);
  EXPECT_EQ(run(flash, 0, kH / 2, 1, 0), kW) << "a flash whitens the frame with the border off";

  target.clear(0, 0, 0);
  gl::ClearColor(0.25f, 0.5f, 0.75f, 1);
  gl::Enable(GL_SCISSOR_TEST);
  gl::Scissor(1, 2, 3, 4);
  vesk::game::LaunchConfig off;
  off.gunborder = 1;
  vesk::game::drawGunAids(off, kW, kH, false);
  EXPECT_EQ(isEnabled(GL_SCISSOR_TEST), GL_TRUE) << "nothing touched without a border or a flash";
  GLint box[4] = {};
  getIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(box[0], 1);
  EXPECT_EQ(box[3], 4);
  GLfloat colour[4] = {};
  getFloatv(GL_COLOR_CLEAR_VALUE, colour);
  EXPECT_EQ(colour[1], 0.5f);
  gl::Disable(GL_SCISSOR_TEST);
  EXPECT_EQ(run(target.rgba(), 0, kH / 2, 1, 0), 0);
}

}  // namespace
