// The flat presentation of a VR frame: the flat picture (world, fades and
// HUD panel), the cinema screen in both eyes and the spectator picture in
// the desktop window; and the weapons' models in the eyes; drawn for real
// and read back.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/view/game_view.h"
#include "port/layout.h"
#include "render/gl.h"
#include "tests/game/view/view_gl_fixture.h"
#include "tests/render/renderer_fixture.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"
#include "tests/support/temp_dir.h"
#include "tests/support/vr_fake_backend.h"
#include "vr/vr_scene.h"

namespace vesk::vr {
namespace {

constexpr int kEye = 40;
using Rgb = std::array<int, 3>;

Rgb pixel(const test::GlTarget& t, int w, int x, int y) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer());
  const std::vector<std::uint8_t> p = t.rgba();
  const std::size_t at = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
  return {p[at], p[at + 1], p[at + 2]};
}

void expectNear(const Rgb& got, const Rgb& want, const char* what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 2) << what << " channel " << k;
}

class VrFlatPicture : public test::ViewGlTest {
 protected:
  void SetUp() override {
    ViewGlTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    auto made = std::make_unique<test::FakeVrBackend>();
    backend = made.get();
    for (int e = 0; e < 2; ++e) {
      eyes[e] = std::make_unique<test::GlTarget>(kEye, kEye);
      backend->eyes[e] = eyes[e]->framebuffer();
    }
    ASSERT_TRUE(scene.init(std::move(made), dir.path().string(), error)) << error;
    for (Eye& eye : scene.state.eyes) {
      eye.pose.valid = true;
      eye.width = eye.height = kEye;
    }
    scene.settings.hudLines = 48;
    // The world is the clear colour, red; the HUD panel's left half opaque
    // blue, its right half see-through.
    view.options.clearColor[0] = 1;
    view.options.clearColor[1] = view.options.clearColor[2] = 0;
    view.options.clearColorBuffer = 1;
    scene.ensurePanel(64, 48);
    gl::BindFramebuffer(GL_FRAMEBUFFER, scene.panelFbo);
    gl::Viewport(0, 0, 64, 48);
    gl::ClearColor(0, 0, 0, 0);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(0, 0, 32, 48);
    gl::ClearColor(0, 0, 1, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindTexture(GL_TEXTURE_2D, scene.panelTexture);
    gl::GenerateMipmap(GL_TEXTURE_2D);
  }
  void TearDown() override {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    scene.shutdown();
    ViewGlTest::TearDown();
  }
  // The flat picture's pixel, top row first.
  Rgb picture(int x, int y) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, scene.cinemaFbo);
    std::uint8_t p[4] = {};
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(x, scene.cinemaHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }

  test::TempDir dir;
  Camera camera;
  test::FakeVrBackend* backend = nullptr;
  std::unique_ptr<test::GlTarget> eyes[2];
  Scene scene;
};

TEST_F(VrFlatPicture, TheFlatPictureIsTheWorldUnderTheFadesAndThePanel) {
  struct Case {
    const char* what;
    float white, pc;
    int cover;
    Rgb left, right;
  } cases[] = {
      {"no fade", 0, 1, 0, {0, 0, 255}, {255, 0, 0}},
      {"half white under the panel", 0.5f, 1, 0, {0, 0, 255}, {255, 128, 128}},
      {"a black cover", 0, 1, 1, {0, 0, 255}, {0, 0, 0}},
      {"the PC fade over all", 0, 0.5f, 0, {0, 0, 127}, {127, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene.whiteFade = c.white;
    scene.pcFade = c.pc;
    scene.cover = c.cover;
    scene.flatMade = false;
    scene.flatPicture(view, {}, camera, 256);
    EXPECT_TRUE(scene.flatMade);
    EXPECT_EQ(scene.cinemaWidth, 64) << "as wide as 256 of 192 units over 48 lines";
    EXPECT_EQ(scene.cinemaHeight, 48);
    expectNear(picture(10, 24), c.left, "left");
    expectNear(picture(50, 24), c.right, "right");
  }
  // The same size keeps the target; another one makes it anew.
  const GLuint fbo = scene.cinemaFbo;
  scene.flatPicture(view, {}, camera, 256);
  EXPECT_EQ(scene.cinemaFbo, fbo);
  scene.flatPicture(view, {}, camera, 192);
  EXPECT_EQ(scene.cinemaWidth, 48);
  EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VrFlatPicture, TheCinemaScreenStandsAheadInBothEyes) {
  scene.drawCinema(view, {}, camera, 256);
  EXPECT_TRUE(scene.flatMade);
  // 4 m wide at 3 m: the picture spans tangents -0.67 to 0.67 across and
  // -0.5 to 0.5 up, of a 90 degree eye.
  for (int e = 0; e < 2; ++e) {
    SCOPED_TRACE(e);
    expectNear(pixel(*eyes[e], kEye, kEye / 2 - 6, kEye / 2), {0, 0, 255}, "the picture's left");
    expectNear(pixel(*eyes[e], kEye, kEye / 2 + 6, kEye / 2), {255, 0, 0}, "the picture's right");
    expectNear(pixel(*eyes[e], kEye, 1, 1), {5, 5, 8}, "around the screen");
    expectNear(pixel(*eyes[e], kEye, kEye / 2, 3), {5, 5, 8}, "above the screen");
  }
}

TEST_F(VrFlatPicture, TheSpectatorPictureIsLetterboxedInTheWindow) {
  test::GlTarget window(128, 48);
  window.clear(0, 255, 0);
  Scene::Frame f;
  f.outputFbo = window.framebuffer();
  f.outputWidth = 128;
  f.outputHeight = 48;
  // Not asked for, or no picture this frame: the window is left alone.
  scene.flatPicture(view, {}, camera, 256);
  scene.presentSpectator(f);
  expectNear(pixel(window, 128, 5, 24), {0, 255, 0}, "one eye's view asked for");
  scene.settings.desktopView = 2;
  scene.flatMade = false;
  scene.presentSpectator(f);
  expectNear(pixel(window, 128, 5, 24), {0, 255, 0}, "no flat picture");

  scene.flatMade = true;
  scene.presentSpectator(f);
  // 64 x 48 in 128 x 48: at (32, 0), black bars either side.
  expectNear(pixel(window, 128, 5, 24), {0, 0, 0}, "the left bar");
  expectNear(pixel(window, 128, 40, 24), {0, 0, 255}, "the picture's left");
  expectNear(pixel(window, 128, 85, 24), {255, 0, 0}, "the picture's right");
  expectNear(pixel(window, 128, 120, 24), {0, 0, 0}, "the right bar");
}

TEST_F(VrFlatPicture, AFrameWithoutItsPartsDrawsNothing) {
  test::GlTarget window(16, 16);
  window.clear(0, 255, 0);
  Scene::Frame f;
  f.outputFbo = window.framebuffer();
  f.outputWidth = f.outputHeight = 16;
  scene.frame(f);  // no view, no runtime
  EXPECT_EQ(scene.fadeFrames + scene.handsShownFrames, 0);
  EXPECT_EQ(backend->presents, 0);
  expectNear(pixel(window, 16, 8, 8), {0, 255, 0}, "the window");
}

// A headset frame of survival's shop: the shop sign's weapon, one model of
// the weapons' overlay, stands ahead of the camera in both eyes.
class VrShopFrame : public VrFlatPicture {
 protected:
  static constexpr std::uint32_t kItem = 0x10;
  void SetUp() override {
    VrFlatPicture::SetUp();
    if (HasFatalFailure()) return;
    // The item: a green square across the camera's axis, seen from both
    // sides.
    auto pc = std::make_unique<StageData>();
    pc->source = Source::Pc;
    pc->textureSets.push_back(test::onePcPage());
    Mesh square;
    for (const auto& [x, y] : {std::pair{-15, -15}, {15, -15}, {15, 15}, {-15, -15}, {15, 15}, {-15, 15}}) {
      Vertex v = test::pcFlat(40, 200, 40);
      v.pos[0] = float(x);
      v.pos[1] = float(y);
      v.nrm[2] = -1;
      v.flags |= vflag::DOUBLESIDED;
      square.vertices.push_back(v);
    }
    Model item;
    item.id = kItem;
    item.meshes.push_back(std::move(square));
    item.computeBounds();
    pc->models[kItem] = std::move(item);
    view.pcStage = std::move(pc);
    view.renderer.upload(*view.pcStage);
    view.mixed = true;
    view.pcCategories = 0x1F;
    view.options.lighting = 0;

    // In play, the shop open with its one sign in the middle of the screen,
    // the camera at the world's origin.
    mem.set16(port::A::kMode, 4);
    rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    rt.frameNumber = 0;  // no spin, no bob
    rt.weapons.active = true;
    rt.weapons.shopItems = {{kItem, 0, 0, 1.0f}};
    for (int e = 0; e < 2; ++e) {
      backend->next.eyes[e].pose.valid = true;
      backend->next.eyes[e].width = backend->next.eyes[e].height = kEye;
    }
  }
  void frame() {
    test::GlTarget window(16, 16);
    Scene::Frame f;
    f.view = &view;
    f.runtime = &rt;
    f.outputFbo = window.framebuffer();
    f.outputWidth = f.outputHeight = 16;
    scene.frame(f);
  }
};

TEST_F(VrShopFrame, TheShopsItemStandsAheadInBothEyes) {
  frame();
  for (int e = 0; e < 2; ++e) {
    SCOPED_TRACE(e);
    expectNear(pixel(*eyes[e], kEye, kEye / 2, kEye / 2), {40, 200, 40}, "the item");
    EXPECT_NE(pixel(*eyes[e], kEye, 1, 1), (Rgb{40, 200, 40})) << "the world around it";
  }
  // The trailer mode shows the world alone.
  rt.trailerMode = true;
  frame();
  EXPECT_NE(pixel(*eyes[1], kEye, kEye / 2, kEye / 2), (Rgb{40, 200, 40}));
  EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace vesk::vr
