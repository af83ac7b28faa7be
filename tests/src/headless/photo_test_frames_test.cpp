// The photo test's pictures in an offscreen run: the real runner freezes the
// game and the photo camera flies through the frozen frames, drawn into a
// real GL context over a view whose picture is the colour of the camera it
// is drawn with; the pictures are read back with libpng.
#include "src/headless/photo_test_frames.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/hud/hud.h"
#include "game/hud/sight_catalogue.h"
#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "render/gl.h"
#include "src/headless/render_run.h"
#include "tests/src/headless_fixture.h"
#include "tests/support/gl_context.h"

namespace vesk {
namespace {

using port::A;

constexpr int kW = 320, kH = 240;

// An RGB picture as libpng reads it; empty when it does not read.
std::vector<std::uint8_t> readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (image.width != kW || image.height != kH || !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    return {};
  return rgb;
}

std::array<int, 3> pixel(const std::vector<std::uint8_t>& rgb, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

// The colour a camera is pictured in: its position and turn in red and
// green, its field of view in blue.
std::array<float, 3> colourOf(const Camera& c) {
  const auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  return {unit(0.5f + c.pos[0] * 0.05f + c.pos[2] * 0.02f), unit(0.5f + c.yaw * 4.0f + c.pos[1] * 0.05f),
          unit(c.fovY / 2.0f)};
}

struct PhotoTestFramesTest : test::RunnerFixture {
  test::TempDir shots;
  static void SetUpTestSuite() { test::pinMesa(); }

  PhotoTestFramesTest() {
    headless.photoRender = PhotoTestFrames();
    // A view that is never loaded: its camera is the game's, its picture
    // the colour of the camera drawn with. The game's frames put player 1
    // in play with the gun at the middle, so the HUD shows the sight there.
    headless.prepareView = [](RenderRun& rr, Startup& st, int, std::string&) {
      rr.view = std::make_unique<game::GameView>();
      rr.view->camera.pos[2] = -2.0f;
      game::Runtime* game = st.boot.host.runtime.get();
      rr.draw = [&rr, game](const game::Runtime&, int, int) {
        const game::GameView& view = *rr.view;
        if (!view.cameraOverride) {  // a game frame, not a frozen one
          game->mem.set16(A::kMode, 4);
          game->mem.set32(A::kSubMode, 0);
          game->mem.set32(A::kSeats, 5);
          game->gunInput[0].x = game->gunInput[0].y = 0;
          rr.hud->seatSights[0].style = game::kSightCross;
          rr.hud->cutsceneCrosshairs = 2;  // the synthetic game's play counts as a cut-scene
        }
        const std::array<float, 3> c = colourOf(view.cameraOverride ? *view.cameraOverride : view.camera);
        gl::ClearColor(c[0], c[1], c[2], 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
        return DrawnFrame{};
      };
      return true;
    };
  }
  std::string picture(int k) const {
    return shots.path().string() + "/photo_f" + std::to_string(frozenAt) + "_" + std::to_string(k) + ".png";
  }
  unsigned long long frozenAt = 0;
};

TEST_F(PhotoTestFramesTest, TheCameraFliesThroughTheFrozenFramesAndComesBack) {
  ASSERT_EQ(run({"--frames", "4", "--render", "--size", "320x240", "--shot-dir", shots.path().string(),
                 "--photo-test", "2:8"}),
            0)
      << text(err);
  std::vector<std::string> frame;
  for (const std::string& line : frameLines())
    if (line.find(": photo mode ") != std::string::npos) frame.push_back(line);
  ASSERT_EQ(frame.size(), 2u) << text(out);
  frozenAt = std::stoull(frame[0].substr(6, frame[0].find(':') - 6));
  EXPECT_NE(frame[1].find("PHOTO TEST: frozen, state unchanged"), std::string::npos) << frame[1];

  const std::vector<std::string> lines = test::linesWith(text(out), "photo test: ");
  ASSERT_EQ(lines.size(), 5u) << text(out);
  // Frames 0, 2, 4 and 7 of 8: the game's camera, then moved and turned,
  // zoomed in at half-way, the HUD hidden from a quarter on.
  const struct {
    int k;
    const char* camera;
  } shown[] = {
      {0, "camera 0.0 0.0 -2.0 yaw 0.000 pitch 0.000, FOV 46, HUD shown"},
      {2, "HUD hidden"},
      {4, "HUD hidden"},
      {7, "HUD hidden"},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(lines[i].starts_with("photo test: " + picture(shown[i].k) + ": camera ")) << lines[i];
    EXPECT_TRUE(lines[i].ends_with(shown[i].camera)) << lines[i];
  }
  EXPECT_EQ(lines[4], "photo test: reset: field of view back, camera back at the game's");

  std::vector<std::vector<std::uint8_t>> pictures;
  for (const auto& s : shown) {
    pictures.push_back(readPng(picture(s.k)));
    ASSERT_FALSE(pictures.back().empty()) << picture(s.k);
  }
  // The corner shows the camera each picture was taken with: every one a
  // camera of its own, the first the game's.
  const Camera game = [] {
    Camera c;
    c.fovY = 0.8f;
    c.pos[2] = -2.0f;
    return c;
  }();
  const std::array<float, 3> expected = colourOf(game);
  const std::array<int, 3> corner = pixel(pictures[0], 0, 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(corner[i], std::lround(expected[i] * 255), 1) << i;
  for (std::size_t a = 0; a < pictures.size(); ++a)
    for (std::size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_NE(pixel(pictures[a], 0, 0), pixel(pictures[b], 0, 0)) << shown[a].k << " and " << shown[b].k;
  // The sight at the middle while the HUD is shown; the world alone there
  // once it is hidden.
  EXPECT_NE(pixel(pictures[0], kW / 2, kH / 2), pixel(pictures[0], 0, 0));
  for (std::size_t i = 1; i < pictures.size(); ++i)
    EXPECT_EQ(pixel(pictures[i], kW / 2, kH / 2), pixel(pictures[i], 0, 0)) << shown[i].k;
}

TEST_F(PhotoTestFramesTest, APictureThatCannotBeWrittenSaysSo) {
  shots.write("taken", "a file where the folder would be");
  const std::string folder = (shots.path() / "taken").string();
  ASSERT_EQ(run({"--frames", "2", "--render", "--size", "64x48", "--shot-dir", folder, "--photo-test", "0:4"}), 0)
      << text(err);
  const std::vector<std::string> lines = test::linesWith(text(out), "photo test: ");
  ASSERT_EQ(lines.size(), 5u) << text(out);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(lines[k].starts_with("photo test: " + folder + "/photo_f")) << lines[k];
    EXPECT_TRUE(lines[k].ends_with("_" + std::to_string(k) + ".png could not be written")) << lines[k];
  }
  EXPECT_EQ(lines[4], "photo test: reset: field of view back, camera back at the game's");
}

}  // namespace
}  // namespace vesk
