/*
 * Runs the Scene against a real GL context: init merges settings and takes over a backend,
 * ensurePanel keeps a render target, drawSprite draws in several blend modes, and march finds a
 * ray's hit by reading depth back. Most tests start with init, which makes the program and
 * textures the drawing relies on. Drawing and march work on whichever framebuffer is bound, so a
 * test sets up its target first. Pixels are read back and compared, which checks the shader and
 * the GL state together.
 */
#include "vr/vr_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/vr_fake_backend.h"
#include "vr/vr_preview.h"

namespace vesk::vr {
namespace {

class VrScene : public test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
  }
  void TearDown() override { scene.shutdown(); }
  // The clock stands still and sleeping does nothing; these tests need a working backend, not the
  // passing of time.
  static std::unique_ptr<Backend> preview(std::string buttons = "") {
    PreviewInputs in;
    in.now = [] { return std::uint64_t{1'000'000'000}; };
    in.sleep = [](std::uint32_t) {};
    if (!buttons.empty()) in.buttons = buttons;
    return makePreview(in);
  }

  Scene scene;
  test::TempDir dir;
};

TEST_F(VrScene, InitReadsTheFileThenTheOverrides) {
  dir.write("vr.ini", "[vr]\naim_distance = 5\nlaser = off\nmenu_panel = on\n");
  // Set before init, which applies them on top of the file: aim_distance goes from 5 to 12, while
  // laser, named only in the file, stays off. An entry is split at its first equals sign.
  scene.overrides = {"aim_distance=12", "hud_lines", "menu_panel=on=x", "ipd=0.07"};
  test::LogCapture log;
  std::string error;
  ASSERT_TRUE(scene.init(preview(), dir.path().string(), error)) << error;
  EXPECT_FLOAT_EQ(scene.settings.aimDistance, 12);
  EXPECT_FALSE(scene.settings.laser);
  EXPECT_EQ(scene.settings.hudLines, 960);  // no equals sign: skipped
  EXPECT_EQ(scene.settings.menuPanelSetting, 0);  // "on=x" is not truthy
  // loaded holds the settings with the overrides already in, not the bare contents of the file.
  EXPECT_FLOAT_EQ(scene.loaded.aimDistance, 12);
  EXPECT_FLOAT_EQ(scene.loaded.ipd, 0.07f);
  EXPECT_FLOAT_EQ(scene.rays[1].distance, 120);  // 12 m of 10 units
  EXPECT_EQ(scene.dataDir, dir.path().string());
  ASSERT_NE(scene.backend, nullptr);
  EXPECT_NE(scene.program, 0u);
  EXPECT_NE(scene.whiteTexture, 0u);
  EXPECT_TRUE(scene.depthReadback);
  EXPECT_TRUE(log.has(
      "vr: backend preview, settings from vr.ini; hands: the game's own models (gun hand 0x719, "
      "left hand 0x717)"));
  // The preview took the settings' eye distance.
  FrameState s;
  scene.backend->beginFrame(s);
  EXPECT_NEAR(s.eyes[1].pose.position[0] - s.eyes[0].pose.position[0], 0.07f, 1e-6f);
}

TEST_F(VrScene, InitWithoutTheFileOrABackEnd) {
  {
    test::LogCapture log;
    Scene s;
    s.overrides = {"quest_sim=on", "resolution_scale=0.8"};
    std::string error;
    // A folder that does not exist is no failure: init goes on with the defaults and the
    // overrides.
    ASSERT_TRUE(s.init(preview(), dir.file("nowhere"), error));
    EXPECT_FALSE(s.depthReadback);
    EXPECT_TRUE(log.has(
        "vr: quest-sim: no depth readback (the CPU aim ray), Quest 3 eye buffers 1680 x 1760 x "
        "0.80, 90 Hz budget"));
    EXPECT_EQ(log.count("vr: backend preview, settings defaults;"), 1);
    FrameState f;
    s.backend->beginFrame(f);
    // 1680 * 0.8 = 1344: the resolution scale reached the simulated headset.
    EXPECT_EQ(f.eyes[0].width, 1344);
    // This Scene is local, so TearDown, which shuts down the fixture's own, does not cover it.
    s.shutdown();
  }
  Scene s;
  std::string error;
  EXPECT_FALSE(s.init(nullptr, dir.path().string(), error));
  EXPECT_EQ(error, "vr: no backend");
  auto fake = std::make_unique<test::FakeVrBackend>();
  fake->startOk = false;
  // Converted to the base pointer by hand first: passing fake directly would create a temporary,
  // and the check that a failed init leaves the backend with the caller would see nothing.
  std::unique_ptr<Backend> none = std::move(fake);
  EXPECT_FALSE(s.init(std::move(none), dir.path().string(), error));
  EXPECT_EQ(error, "fake: no headset found");
  EXPECT_NE(none, nullptr);  // not taken
  EXPECT_EQ(s.backend, nullptr);
  EXPECT_FALSE(s.lost());
  EXPECT_FALSE(s.exitAsked());
}

TEST_F(VrScene, PanelTargetIsMadeOncePerSize) {
  std::string error;
  ASSERT_TRUE(scene.init(preview(), dir.path().string(), error));
  ASSERT_TRUE(scene.ensurePanel(32, 24));
  const GLuint fbo = scene.panelFbo, tex = scene.panelTexture;
  EXPECT_TRUE(scene.ensurePanel(32, 24));
  EXPECT_EQ(scene.panelFbo, fbo);
  EXPECT_EQ(scene.panelTexture, tex);
  ASSERT_TRUE(scene.ensurePanel(32, 40));
  // The size is compared, not the names, because GL may hand out a deleted name again.
  EXPECT_EQ(scene.panelHeight, 40);
  // The new target is bound and 40 rows high.
  gl::Viewport(0, 0, 32, 40);
  gl::ClearColor(0, 1, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  std::uint8_t px[4] = {};
  // The far corner: row 39 exists only if the target really grew from 24 to 40 rows.
  gl::ReadPixels(31, 39, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_EQ(px[1], 255);
}

// The whole target as a strip of four vertices, with identity placement.
constexpr float kQuad[20] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, -1, 1, 0, 0, 1, 1, 1, 0, 1, 1};
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST_F(VrScene, SpriteModesBlendAsTheyShould) {
  std::string error;
  ASSERT_TRUE(scene.init(preview(), dir.path().string(), error));
  // Texture 0 draws as plain white, so the tint alone decides the colour. Mode 0 mixes by alpha:
  // half red over blue is 128, 0, 127. Mode 5 adds the product to what is there: 100 + 100 * 0.5 =
  // 150. Mode 4 ignores alpha, so green with alpha 0 still covers.
  const struct {
    const char* what;
    int mode;
    float tint[4];
    int under[3];
    int centre[3];
  } cases[] = {
      {"tinted white over blue", 0, {1, 0, 0, 0.5f}, {0, 0, 255}, {128, 0, 127}},
      {"brightening multiply", 5, {0.5f, 0.5f, 0.5f, 1}, {100, 100, 100}, {150, 150, 150}},
      {"premultiplied picture", 1, {1, 1, 1, 0.5f}, {0, 0, 0}, {128, 128, 128}},
      {"opaque", 4, {0, 1, 0, 0}, {200, 10, 10}, {0, 255, 0}},
      {"vignette leaves the middle", 3, {0, 0, 0, 1}, {90, 90, 90}, {90, 90, 90}},
  };
  for (const auto& c : cases) {
    test::GlTarget out(16, 16);
    out.clear(c.under[0], c.under[1], c.under[2]);
    // The sprite must not be rejected by whatever the depth buffer holds; the test turns depth
    // testing on again at the end.
    gl::Disable(GL_DEPTH_TEST);
    scene.drawSprite(kQuad, 4, 0, c.mode, c.tint, kIdentity);
    const std::vector<std::uint8_t> pic = out.rgba();
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(test::channelAt(pic, 16, 8, 8, k), c.centre[k], 1) << c.what << " " << k;
    if (c.mode == 3) {
      EXPECT_LT(test::channelAt(pic, 16, 0, 0, 0), 60) << "the vignette darkens the corner";
    }
  }
  gl::Enable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);
}

// A GL perspective projection (column-major), looking along -z.
std::vector<float> perspective(float fovY, float aspect, float n, float f) {
  // The -1 in the third column makes w = -z. With near 0.1 and far 100 a point at z = -5 gets a
  // stored depth of about 0.981, so most of the depth range is used up close to the eye.
  const float c = 1 / std::tan(fovY / 2);
  return {c / aspect, 0, 0, 0, 0, c, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
}

TEST_F(VrScene, MarchFindsWhereTheRayGoesBehindTheDepth) {
  std::string error;
  ASSERT_TRUE(scene.init(preview(), dir.path().string(), error));
  test::GlTarget eye(64, 48);
  eye.clear(0, 0, 0);
  const std::vector<float> vp = perspective(1.2f, 64.0f / 48.0f, 0.1f, 100);
  // A wall at z = -5 across the whole view, drawn with the depth buffer.
  const float wall[20] = {-20, -20, -5, 0, 0, 20, -20, -5, 1, 0, -20, 20, -5, 0, 1, 20, 20, -5, 1, 1};
  const float tint[4] = {1, 1, 1, 1};
  // GL writes no depth while the depth test is off, whatever the mask says, and march would then
  // find no wall.
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::DepthMask(GL_TRUE);
  scene.drawSprite(wall, 4, 0, 4, tint, vp.data());
  gl::Disable(GL_BLEND);

  const float o[3] = {0, 0, 0}, ahead[3] = {0, 0, -1};
  // Straight down the middle all the samples fall on the same spot of the picture; only their
  // depth differs.
  EXPECT_NEAR(scene.march(o, ahead, vp.data(), 64, 48, 20), 5, 0.02f);
  // Oblique: the samples spread over the picture and the gaps are probed.
  const float from[3] = {-1.5f, 0.5f, 0};
  float d[3] = {0.3f, -0.1f, -1};
  const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (float& c : d) c /= len;
  // The ray goes from (-1.5, 0.5, 0) to the wall's middle at (0, 0, -5). With the direction cut to
  // length 1, five units of depth take 5 * 1.0488 = 5.244 along the ray.
  EXPECT_NEAR(scene.march(from, d, vp.data(), 64, 48, 20), 5 * len, 0.03f);
  // Too short to reach the wall.
  EXPECT_EQ(scene.march(o, ahead, vp.data(), 64, 48, 4), -1);
  // Every sample off the picture: nothing is read.
  scene.depthPixels.clear();
  const float back[3] = {0, 0, 1};
  EXPECT_EQ(scene.march(o, back, vp.data(), 64, 48, 20), -1);
  EXPECT_TRUE(scene.depthPixels.empty());
  scene.depthReadback = false;
  EXPECT_EQ(scene.march(o, ahead, vp.data(), 64, 48, 20), -1);
}

// A picture without depth: the read fails, and the scene stops reading
// depth for the rest of the run with one line of log.
TEST_F(VrScene, MarchGivesUpForGoodWhenTheDepthCannotBeRead) {
  std::string error;
  ASSERT_TRUE(scene.init(preview(), dir.path().string(), error));
  GLuint fbo = 0, colour = 0;
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::GenTextures(1, &colour);
  gl::BindTexture(GL_TEXTURE_2D, colour);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only a colour attachment: reading depth from such a framebuffer is an invalid operation in GL.
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  const std::vector<float> vp = perspective(1.2f, 1, 0.1f, 100);
  const float o[3] = {0, 0, 0}, ahead[3] = {0, 0, -1};
  test::LogCapture log;
  EXPECT_EQ(scene.march(o, ahead, vp.data(), 16, 16, 20), -1);
  EXPECT_FALSE(scene.depthReadback);
  // The second call returns early because the flag is now off, which keeps the log at one line.
  EXPECT_EQ(scene.march(o, ahead, vp.data(), 16, 16, 20), -1);
  EXPECT_EQ(log.count("vr: the eye's depth cannot be read here: the aim's depth from the CPU ray test "
                      "(aim_depth = auto; aim_depth = depth: the fixed aim_distance)"),
            1);
  // march has to take the GL error off the queue itself, or a later, unrelated check would report
  // it.
  EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::DeleteFramebuffers(1, &fbo);
  gl::DeleteTextures(1, &colour);
}

TEST_F(VrScene, ShutdownReleasesEverythingOnce) {
  std::string error;
  // The scripted right x at frame 0 makes the first frame report both a lost session and a wish to
  // exit, so the change to false after shutdown can be seen.
  ASSERT_TRUE(scene.init(preview("0:rx"), dir.path().string(), error));
  ASSERT_TRUE(scene.ensurePanel(8, 8));
  FrameState s;
  scene.backend->beginFrame(s);
  EXPECT_TRUE(scene.lost());
  EXPECT_TRUE(scene.exitAsked());
  scene.shutdown();
  EXPECT_EQ(scene.backend, nullptr);
  EXPECT_EQ(scene.program, 0u);
  EXPECT_EQ(scene.vao, 0u);
  EXPECT_EQ(scene.vbo, 0u);
  EXPECT_EQ(scene.whiteTexture, 0u);
  EXPECT_EQ(scene.panelFbo, 0u);
  EXPECT_EQ(scene.panelWidth, 8);  // sizes stay; the next use makes it again
  EXPECT_FALSE(scene.lost());
  scene.shutdown();
  // The size still matches the remembered 8 x 8, so ensurePanel must also look at whether the
  // target exists. TearDown then releases this new one, a third shutdown on the same Scene.
  EXPECT_TRUE(scene.ensurePanel(8, 8));
  EXPECT_NE(scene.panelFbo, 0u);
}

}  // namespace
}  // namespace vesk::vr
