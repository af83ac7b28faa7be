// The remake backdrop: the CPU picture of a synthetic sprite 209 (its
// grading, tint, vignette and drift) or of a picture in memory, when it is
// drawn again, the classic pages over such a picture, what layered
// mode tells the GPU, the Gallery and Scenes layers, the screenshot picture,
// the shade and the pictures loaded beside it (logo, wordmark, preview base).
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/remake_layers.h"
#include "game/frontend_remake/gpu_layers.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using Rgb = std::array<int, 3>;

// A picture of w x h whose pixel (x, y) is colour(x, y), opaque.
template <class F>
std::vector<std::uint8_t> picture(int w, int h, F colour) {
  std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = colour(x, y);
      for (int i = 0; i < 3; ++i) rgba[(std::size_t(y) * w + x) * 4 + i] = std::uint8_t(c[std::size_t(i)]);
    }
  return rgba;
}

// Written by libpng, read back through the front end's own reader.
void writePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) << image.message;
}

class RemakeBackdrop : public ::testing::Test {
 protected:
  Frontend fe;
  RemakeBackdrop() {
    fe.pageId = Frontend::kOptions;  // a page with the strong tint
    fe.logicalWidth = 640;
  }
  ~RemakeBackdrop() override { Frontend::wordmarkFile.clear(); }
  void sprite209(int w, int h, std::vector<std::uint8_t> rgba) { fe.menuSprites.addImage(209, w, h, std::move(rgba)); }
  void grey209(int level) {
    sprite209(64, 48, picture(64, 48, [&](int, int) { return Rgb{level, level, level}; }));
  }
  Rgb at(int x, int y) const {
    const std::uint8_t* p = fe.backdropRgb.data() + (std::size_t(y) * fe.logicalWidth + x) * 3;
    return {p[0], p[1], p[2]};
  }
};

// Grey 90 through the grading: 90 * 0.62 = 55.8 times the tint's multiplier
// plus its addend, times the vignette (255 at the centre, 102 in the
// corners), truncated.
TEST_F(RemakeBackdrop, AUniformPictureGradesToTheTintAtTheCentreAndFallsToTheVignetteInTheCorners) {
  struct Case {
    const char* what;
    int page;
    bool quiet;
    unsigned accent;
    bool noSprite;
    Rgb centre, corner;
  };
  const Case cases[] = {
      // Strong: multipliers 1.5, 0.55, 0.55, red addend 14.
      {"strong", Frontend::kOptions, false, Frontend::kAccentRed, false, {97, 30, 30}, {39, 12, 12}},
      // Quiet (a = 0.3): 1.15, 0.865, 0.865, red addend 4.2.
      {"main menu", Frontend::kMainMenu, false, Frontend::kAccentRed, false, {68, 48, 48}, {27, 19, 19}},
      {"quit page", Frontend::kQuit, false, Frontend::kAccentRed, false, {68, 48, 48}, {27, 19, 19}},
      {"quiet page", Frontend::kOptions, true, Frontend::kAccentRed, false, {68, 48, 48}, {27, 19, 19}},
      // A green accent: the green channel takes the red's part, red and blue
      // get 0.55 and no addend.
      {"green accent", Frontend::kOptions, false, 0x00A000, false, {30, 97, 30}, {12, 39, 12}},
      // No sprite: the flat (20, 16, 16), luminance 17.2.
      {"no sprite", Frontend::kOptions, false, Frontend::kAccentRed, true, {30, 5, 5}, {12, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frontend f;
    f.pageId = c.page;
    f.quietBackdrop = c.quiet;
    f.accentColour = c.accent;
    if (!c.noSprite) f.menuSprites.addImage(209, 64, 48, picture(64, 48, [](int, int) { return Rgb{90, 90, 90}; }));
    ASSERT_TRUE(f.rBackground());
    ASSERT_EQ(f.backdropRgb.size(), 640u * 480 * 3);
    auto px = [&](int x, int y) {
      const std::uint8_t* p = f.backdropRgb.data() + (std::size_t(y) * 640 + x) * 3;
      return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(px(320, 240), c.centre);
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}}) EXPECT_EQ(px(x, y), c.corner);
  }
}

TEST_F(RemakeBackdrop, TheVignetteIsSymmetricAndDarkensTowardsTheEdges) {
  fe.logicalWidth = 1000;
  grey209(200);
  ASSERT_TRUE(fe.rBackground());
  ASSERT_EQ(fe.vignetteWidth, 1000);
  ASSERT_EQ(fe.vignette.size(), 1000u * 480);
  auto v = [&](int x, int y) { return int(fe.vignette[std::size_t(y) * 1000 + x]); };
  EXPECT_EQ(v(500, 240), 255);
  EXPECT_EQ(v(0, 0), 102);
  for (int y = 0; y < 480; y += 37)
    for (int x = 1; x < 500; x += 23) {
      EXPECT_EQ(v(x, y), v(1000 - x, y));
      EXPECT_LE(v(x - 1, y), v(x, y));  // brighter towards the centre
    }
}

// At clock 0 a 200 x 100 picture is scaled by K = max(640 / 200, 480 / 100)
// x 1.08 = 5.184 and viewed from (198.4, 36.48): the canvas centre samples
// the picture at (99.5, 52.83). A gradient along x (or y) shows where.
TEST_F(RemakeBackdrop, TheCentreSamplesThePictureWhereTheDriftPutsIt) {
  struct Case {
    const char* what;
    bool alongX;
    Rgb centre;
  };
  // 99.5 x 0.93 + 14 and 99.5 x 0.341; 52.83 x 0.93 + 14 and 52.83 x 0.341.
  const Case cases[] = {{"x", true, {106, 33, 33}}, {"y", false, {63, 18, 18}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frontend f;
    f.pageId = Frontend::kOptions;
    f.menuSprites.addImage(209, 200, 100, picture(200, 100, [&](int x, int y) {
                             const int v = c.alongX ? x : y;
                             return Rgb{v, v, v};
                           }));
    ASSERT_TRUE(f.rBackground());
    const std::uint8_t* p = f.backdropRgb.data() + (240 * 640 + 320) * 3;
    EXPECT_EQ((Rgb{p[0], p[1], p[2]}), c.centre);
  }
}

TEST_F(RemakeBackdrop, ThePictureDriftsOverTime) {
  sprite209(200, 100, picture(200, 100, [](int x, int y) { return Rgb{x, y, (x * y) % 256}; }));
  fe.clockMs = 0;
  ASSERT_TRUE(fe.rBackground());
  const std::vector<std::uint8_t> first = fe.backdropRgb;
  fe.clockMs = 20000;
  ASSERT_TRUE(fe.rBackground());
  EXPECT_NE(fe.backdropRgb, first);
}

TEST_F(RemakeBackdrop, RedrawsAtMostEvery50MsAndAtOnceWhenWidthStrengthOrAccentChange) {
  grey209(120);
  fe.clockMs = 1000;
  EXPECT_TRUE(fe.rBackground());
  EXPECT_FALSE(fe.rBackground());
  fe.clockMs = 1049;
  EXPECT_FALSE(fe.rBackground());
  fe.clockMs = 1050;
  EXPECT_TRUE(fe.rBackground());
  fe.accentColour = 0x2050C0;
  EXPECT_TRUE(fe.rBackground());
  EXPECT_FALSE(fe.rBackground());
  fe.pageId = Frontend::kMainMenu;
  EXPECT_TRUE(fe.rBackground());
  fe.logicalWidth = 854;
  EXPECT_TRUE(fe.rBackground());
  EXPECT_EQ(fe.backdropRgb.size(), 854u * 480 * 3);
  EXPECT_EQ(fe.vignetteWidth, 854);
  // A picture that lost its size is drawn again.
  fe.backdropRgb.clear();
  EXPECT_TRUE(fe.rBackground());
  EXPECT_EQ(fe.backdropRgb.size(), 854u * 480 * 3);
  fe.backdropKey = ~std::uint64_t{0};
  EXPECT_TRUE(fe.rBackground());
}

// A picture in memory (the paused game's, 2:1, rows bottom first): light
// grey on top, dark grey below, black in its four leftmost columns. CPU
// mode covers the 4:3 menu with it, centred (K = 30, the view from picture
// column 5.33 on, so the black columns stay out), the right way up, and
// draws it once: a still picture takes no step of the clock.
TEST_F(RemakeBackdrop, APictureInMemoryIsStillCentredAndCutToTheMenuTheRightWayUp) {
  grey209(120);
  constexpr int kW = 32, kH = 16;
  std::vector<std::uint8_t> bottomFirst = picture(kW, kH, [](int x, int y) {
    const int v = x < 4 ? 0 : y < kH / 2 ? 40 : 200;  // y counts from the bottom row
    return Rgb{v, v, v};
  });
  fe.livePixels = bottomFirst.data();
  fe.liveW = kW;
  fe.liveH = kH;
  fe.clockMs = 0;
  ASSERT_TRUE(fe.rBackground());
  EXPECT_GT(at(320, 120)[0], 2 * at(320, 360)[0]) << "the light half on top";
  // Grey 200 graded at the left edge is above 100; the black columns'
  // would be 14 (the red addend) times the vignette.
  EXPECT_GT(at(0, 120)[0], 60) << "the picture's black left columns are cut off";
  fe.clockMs = 20000;
  EXPECT_FALSE(fe.rBackground()) << "no drift";

  // The pixels gone: the drifting sprite again.
  fe.livePixels = nullptr;
  EXPECT_TRUE(fe.rBackground());
  EXPECT_EQ(at(320, 240), (Rgb{125, 40, 40})) << "sprite 209's grey 120";
}

// A classic page over a picture in memory: its backdrop picture gives way
// to that picture, greyed with the quiet tint as under the classic pages
// that show the view through, opaque; without the pixels the page's own
// picture shows.
TEST_F(RemakeBackdrop, AClassicPageOverAPictureInMemoryShowsItWithTheQuietTint) {
  fe.menuSprites.addImage(167, 640, 480, picture(640, 480, [](int, int) { return Rgb{1, 2, 3}; }));
  const std::vector<std::uint8_t> grey = picture(64, 48, [](int, int) { return Rgb{90, 90, 90}; });
  fe.screenOptions();
  ASSERT_EQ(fe.pageLook, 1);
  std::vector<std::uint8_t> canvas;
  fe.frame(canvas);
  ASSERT_EQ(canvas.size(), 640u * 480 * 4);
  const auto shown = [&](int x, int y) {
    const std::uint8_t* p = canvas.data() + (std::size_t(y) * 640 + x) * 4;
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(shown(0, 0), (std::array<int, 4>{1, 2, 3, 255})) << "the page's own picture";

  fe.livePixels = grey.data();
  fe.liveW = 64;
  fe.liveH = 48;
  fe.frame(canvas);
  EXPECT_EQ(at(320, 240), (Rgb{68, 48, 48})) << "the quiet tint, on the Options page too";
  for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}})
    EXPECT_EQ(shown(x, y), (std::array<int, 4>{27, 19, 19, 255}));
  // The page without fonts draws nothing over it.
  std::size_t unlike = 0;
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) {
      const Rgb b = at(x, y);
      unlike += shown(x, y) != std::array<int, 4>{b[0], b[1], b[2], 255};
    }
  EXPECT_EQ(unlike, 0u) << "the whole canvas is the picture";
}

TEST_F(RemakeBackdrop, LayeredModeDescribesTheSpriteForTheGpuAndDrawsNothing) {
  sprite209(200, 100, picture(200, 100, [](int x, int) { return Rgb{x, x, x}; }));
  fe.layered = true;
  EXPECT_FALSE(fe.rBackground());
  EXPECT_TRUE(fe.backdropRgb.empty());
  const Frontend::RemakeLayers& l = *fe.layers;
  EXPECT_EQ(l.backdropPixels, fe.backdropArt.data());
  EXPECT_EQ(fe.backdropArt.size(), 200u * 100 * 4);
  EXPECT_EQ(l.backdropTexture, 0u);
  EXPECT_EQ(l.backdropW, 200);
  EXPECT_EQ(l.backdropH, 100);
  EXPECT_EQ(l.backdropGrey, 0);
  EXPECT_EQ(l.backdropStamp, 1u);
  EXPECT_FLOAT_EQ(l.backdropAlpha, 1.0f);
  EXPECT_EQ(l.fromPicture, 0);
  const float mul[3] = {1.5f, 0.55f, 0.55f}, add[3] = {14, 0, 0};
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(l.backdropMul[c], mul[c]);
    EXPECT_FLOAT_EQ(l.backdropAdd[c], add[c]);
  }
  // The view of the drift example: from (198.4, 36.48) over 640 x 480 units
  // of the picture scaled by 5.184.
  const float uv[4] = {198.4f / 5.184f / 200, 36.48f / 5.184f / 100, 838.4f / 5.184f / 200,
                       516.48f / 5.184f / 100};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(l.backdropUv[i], uv[i], 1e-5) << i;

  // Without a sprite there is no picture: the GPU shows its dark fill.
  Frontend bare;
  bare.layered = true;
  EXPECT_FALSE(bare.rBackground());
  EXPECT_EQ(bare.layers->backdropPixels, nullptr);
  EXPECT_EQ(bare.layers->backdropW, 0);
  EXPECT_EQ(bare.layers->backdropH, 0);
  EXPECT_EQ(bare.layers->backdropStamp, 0u);
}

// A 16:9 live picture on the 4:3 menu keeps its middle three quarters; a
// 5:4 one fades out under it, cut top and bottom; v runs upwards.
TEST_F(RemakeBackdrop, LayeredModeShowsTheLivePictureCutToTheMenusAspect) {
  grey209(80);
  fe.layered = true;
  fe.liveTexture = 7;
  fe.liveW = 1920;
  fe.liveH = 1080;
  fe.liveFromTexture = 5;
  fe.liveFromW = 1280;
  fe.liveFromH = 1024;
  fe.liveFade = 0.4f;
  EXPECT_FALSE(fe.rBackground());
  const Frontend::RemakeLayers& l = *fe.layers;
  EXPECT_EQ(l.backdropTexture, 7u);
  EXPECT_EQ(l.backdropPixels, nullptr);
  EXPECT_EQ(l.backdropW, 1920);
  EXPECT_EQ(l.backdropH, 1080);
  EXPECT_EQ(l.backdropStamp, 0u);
  EXPECT_FLOAT_EQ(l.backdropAlpha, 0.4f);
  EXPECT_EQ(l.fromTexture, 5u);
  const float uv[4] = {0.125f, 1, 0.875f, 0}, fromUv[4] = {0, 0.96875f, 1, 0.03125f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(l.backdropUv[i], uv[i]) << i;
    EXPECT_FLOAT_EQ(l.fromUv[i], fromUv[i]) << i;
  }
  fe.liveFade = 3;
  fe.rBackground();
  EXPECT_FLOAT_EQ(l.backdropAlpha, 1);
  fe.liveFade = -1;
  fe.rBackground();
  EXPECT_FLOAT_EQ(l.backdropAlpha, 0);

  // While the live picture is coming: the dark fill, from which it fades in.
  fe.liveTexture = 0;
  fe.liveFromTexture = 0;
  fe.liveWaiting = true;
  fe.rBackground();
  EXPECT_EQ(l.backdropTexture, 0u);
  EXPECT_EQ(l.backdropPixels, nullptr);
  EXPECT_EQ(l.backdropW, 0);
  EXPECT_EQ(l.fromPicture, 1);
  EXPECT_FLOAT_EQ(l.backdropAlpha, 1);

  // Once the live background stops, the sprite again.
  fe.liveWaiting = false;
  fe.rBackground();
  EXPECT_EQ(l.backdropPixels, fe.backdropArt.data());
  EXPECT_EQ(l.fromPicture, 0);
  EXPECT_EQ(l.fromTexture, 0u);
}

TEST_F(RemakeBackdrop, GalleryLayersAreTheQuietBackdropAtTheViewWidth) {
  grey209(90);
  fe.remakeWidth = 1000;
  fe.scale = 2.5f;
  EXPECT_EQ(fe.backdropLayers(), fe.layers.get());
  const Frontend::RemakeLayers& l = *fe.layers;
  EXPECT_EQ(fe.logicalWidth, 640);
  EXPECT_FALSE(fe.layered);
  EXPECT_FALSE(fe.quietBackdrop);
  EXPECT_TRUE(fe.backdropRgb.empty());
  EXPECT_EQ(l.logicalWidth, 1000);
  EXPECT_EQ(l.baseW, 2500);
  EXPECT_EQ(l.baseH, 1200);
  EXPECT_EQ(l.base, nullptr);
  EXPECT_EQ(l.parts, nullptr);
  EXPECT_EQ(l.animParts, nullptr);
  EXPECT_EQ(l.hand, nullptr);
  EXPECT_EQ(l.noBackdrop, 0);
  EXPECT_FLOAT_EQ(l.idleFade, 0);
  EXPECT_EQ(l.backdropPixels, fe.backdropArt.data());
  EXPECT_NEAR(l.backdropMul[0], 1.15f, 1e-6);
  EXPECT_NEAR(l.backdropAdd[0], 4.2f, 1e-6);
  // The view is 1000 units wide: K = max(1000 / 64, 480 / 48) x 1.08.
  EXPECT_NEAR(l.backdropUv[2] - l.backdropUv[0], 1000 / (1000.0 / 64 * 1.08) / 64, 1e-5);
  EXPECT_EQ(fe.vignetteWidth, 1000);

  // The tint follows the blood colour chosen for the menus (green here:
  // 0x1E8A12, whose green 138 gives g = 0.8625).
  fe.bloodColour = 1;
  fe.backdropLayers();
  EXPECT_EQ(fe.accentColour, 0x1E8A12u);
  EXPECT_NEAR(l.backdropMul[1], (0.95 * 0.8625 + 0.55 - 1) * 0.3 + 1, 1e-5);
  EXPECT_NEAR(l.backdropAdd[1], 14 * 0.8625 * 0.3, 1e-5);

  // The rainbow blood mod's menu colour in its step of the moment, drawn
  // on the CPU: the GPU's tint of a layered frame before it is off.
  fe.menuRainbow = [](double, float* rgb, bool smooth) {
    EXPECT_FALSE(smooth);
    rgb[0] = rgb[2] = 0, rgb[1] = 1;
    return true;
  };
  fe.layers->tintOn = 1;
  fe.backdropLayers();
  EXPECT_EQ(fe.accentColour, 0x00B000u);
  EXPECT_EQ(l.tintOn, 0);
}

TEST_F(RemakeBackdrop, GalleryLayersCarryThePageSplatterOnceItsJobIsDone) {
  grey209(90);
  fe.remakeWidth = 320;
  fe.scale = 0.5f;
  fe.splatterSeed = 99;
  const Frontend::RemakeLayers& l = *fe.backdropLayers();
  Frontend::GpuLayers& g = fe.layerState();
  EXPECT_EQ(l.splatter, nullptr) << "nothing until the job is done";
  ASSERT_TRUE(g.splatterJob.valid());
  EXPECT_EQ(g.splatterJobKey, "320,240,99," + std::to_string(fe.accentColour));
  g.splatterJob.wait();
  fe.backdropLayers();
  ASSERT_NE(l.splatter, nullptr);
  EXPECT_EQ(*l.splatter, Frontend::splatterLayer(320, 0.5f, 99, fe.accentColour));
  EXPECT_EQ(l.splatterW, 160);
  EXPECT_EQ(l.splatterH, 240);
  EXPECT_EQ(l.splatterVersion, 1u);
  EXPECT_FALSE(g.splatterJob.valid()) << "the same key starts no second job";
}

TEST_F(RemakeBackdrop, TheScreenshotPictureLetterboxesTheQuietBackdropUnderThePageSplatter) {
  grey209(90);
  fe.remakeWidth = 640;
  fe.layered = true;
  fe.splatterSeed = 4321;
  // 1280 x 720 holds the 640 x 480 view at 1.5: bars of 160 at each side.
  const std::vector<std::uint8_t> shot = fe.backdropPicture(1280, 720);
  ASSERT_EQ(shot.size(), 1280u * 720 * 3);
  auto px = [&](int x, int y) {
    const std::uint8_t* p = shot.data() + (std::size_t(y) * 1280 + x) * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  for (const int y : {0, 359, 719}) {
    EXPECT_EQ(px(0, y), (Rgb{0, 0, 0}));
    EXPECT_EQ(px(159, y), (Rgb{0, 0, 0}));
    EXPECT_EQ(px(1120, y), (Rgb{0, 0, 0}));
    EXPECT_EQ(px(1279, y), (Rgb{0, 0, 0}));
    EXPECT_NE(px(160, y), (Rgb{0, 0, 0}));
    EXPECT_NE(px(1119, y), (Rgb{0, 0, 0}));
  }
  EXPECT_EQ(px(640, 360), (Rgb{68, 48, 48}));  // the quiet centre

  // The page splatter lies over it: the splatter picture (1280 x 960 at
  // scale 2) blended over the backdrop, each at the unit under the pixel.
  const std::vector<std::uint8_t> splat = Frontend::splatterLayer(640, 2.0f, 4321, Frontend::kAccentRed);
  ASSERT_EQ(splat.size(), 1280u * 960 * 4);
  int covered = 0, changed = 0, clear = 0;
  for (int y = 0; y < 720; y += 3)
    for (int x = 160; x < 1120; x += 3) {
      const double ux = (x + 0.5 - 160) / 1.5, uy = (y + 0.5) / 1.5;
      const std::uint8_t* s = splat.data() + (std::size_t(uy * 2) * 1280 + std::size_t(ux * 2)) * 4;
      const Rgb back = at(int(ux), int(uy));
      if (s[3] == 0) {
        ++clear;
        ASSERT_EQ(px(x, y), back) << x << "," << y;
        continue;
      }
      ++covered;
      Rgb blended;
      for (int i = 0; i < 3; ++i) blended[std::size_t(i)] = (s[i] * s[3] + (255 - s[3]) * back[std::size_t(i)] + 127) / 255;
      ASSERT_EQ(px(x, y), blended) << x << "," << y;
      changed += blended != back;
    }
  EXPECT_GT(covered, 100);
  EXPECT_GT(changed, 100);
  EXPECT_GT(clear, 100);
  EXPECT_TRUE(fe.layered);
  EXPECT_FALSE(fe.quietBackdrop);
  EXPECT_EQ(fe.logicalWidth, 640);

  // In the menus' blood colour, blue here.
  fe.bloodColour = 2;
  const std::vector<std::uint8_t> blue = fe.backdropPicture(1280, 720);
  const std::uint8_t* centre = blue.data() + (360 * 1280 + 640) * 3;
  EXPECT_GT(centre[2], centre[0]);
  EXPECT_EQ(fe.accentColour, 0x1630B4u);

  EXPECT_TRUE(fe.backdropPicture(0, 0).empty());
  EXPECT_TRUE(fe.backdropPicture(-3, 10).empty());
  EXPECT_EQ(fe.backdropPicture(1, 1).size(), 3u);
}

TEST_F(RemakeBackdrop, TheShadeSetsOnlyAlphaFadingOutAtTheSides) {
  std::vector<std::uint8_t> canvas(640u * 480 * 4, 77);
  fe.canvas = &canvas;
  Widget w;
  fe.drawBackdropShade(w);
  auto alpha = [&](int x, int y) { return int(canvas[(std::size_t(y) * 640 + x) * 4 + 3]); };
  for (const int y : {0, 240, 479}) {
    EXPECT_EQ(alpha(0, y), 0);
    EXPECT_EQ(alpha(639, y), 0);
    EXPECT_EQ(alpha(24, y), 75);  // halfway: (3 - 1) x 150 / 4
    EXPECT_EQ(alpha(615, y), 75);
    EXPECT_EQ(alpha(48, y), 150);
    EXPECT_EQ(alpha(320, y), 150);
  }
  std::size_t changed = 0;
  for (std::size_t i = 0; i < canvas.size(); ++i) changed += i % 4 != 3 && canvas[i] != 77;
  EXPECT_EQ(changed, 0u);

  // A canvas too small for the page is left alone.
  std::vector<std::uint8_t> small(100 * 4, 9);
  fe.canvas = &small;
  fe.drawBackdropShade(w);
  EXPECT_EQ(small, std::vector<std::uint8_t>(100 * 4, 9));
  fe.canvas = nullptr;
  fe.drawBackdropShade(w);
}

TEST_F(RemakeBackdrop, TheFirstRefreshLoadsTheLogoAndTheWordmarkOnce) {
  test::TempDir dir;
  const std::vector<std::uint8_t> mark = picture(3, 2, [](int x, int y) { return Rgb{10 * x, 20 * y, 200}; });
  writePng(dir.file("mark.png"), 3, 2, mark);
  Frontend::wordmarkFile = dir.file("mark.png");
  fe.menuSprites.addImage(212, 5, 4, picture(5, 4, [](int x, int y) { return Rgb{x, y, 1}; }));
  fe.rBackground();
  EXPECT_EQ(fe.logoW, 5);
  EXPECT_EQ(fe.logoH, 4);
  EXPECT_EQ(fe.logoPixels.size(), 5u * 4 * 4);
  EXPECT_EQ(fe.wordmarkW, 3);
  EXPECT_EQ(fe.wordmarkH, 2);
  EXPECT_EQ(fe.wordmarkPixels, mark);

  // Without sprite 209 the art is looked for again on the next refresh.
  EXPECT_TRUE(fe.backdropArt.empty());
  grey209(50);
  fe.rBackground();
  EXPECT_EQ(fe.backdropArt.size(), 64u * 48 * 4);
  // Once it is there, nothing is read again.
  std::filesystem::remove(dir.file("mark.png"));
  fe.backdropKey = ~std::uint64_t{0};
  fe.rBackground();
  EXPECT_EQ(fe.wordmarkW, 3);

  struct Case {
    const char* what;
    std::string file;
  };
  writePng(dir.file("other.png"), 2, 2, picture(2, 2, [](int, int) { return Rgb{1, 2, 3}; }));
  dir.write("broken.png", "not a picture");
  for (const Case& c : {Case{"no name", ""}, Case{"missing", dir.file("gone.png")},
                        Case{"broken", dir.file("broken.png")}}) {
    SCOPED_TRACE(c.what);
    Frontend f;
    Frontend::wordmarkFile = c.file;
    f.rBackground();
    EXPECT_EQ(f.wordmarkW, 0);
    EXPECT_EQ(f.logoW, 0);  // no sprite 212
  }
}

TEST_F(RemakeBackdrop, ThePreviewBaseIsTheFirstFileThatReadsElseTheSprite) {
  test::TempDir dir;
  dir.write("broken.png", "\x89PNG but no more");
  const std::vector<std::uint8_t> good = picture(4, 3, [](int x, int y) { return Rgb{x, y, 9}; });
  writePng(dir.file("good.png"), 4, 3, good);
  writePng(dir.file("later.png"), 2, 2, picture(2, 2, [](int, int) { return Rgb{1, 1, 1}; }));
  grey209(60);
  fe.previewBgFiles = {"", dir.file("gone.png"), dir.file("broken.png"), dir.file("good.png"), dir.file("later.png")};
  fe.loadPreviewBg();
  EXPECT_TRUE(fe.previewBgTried);
  EXPECT_EQ(fe.previewBgW, 4);
  EXPECT_EQ(fe.previewBgH, 3);
  EXPECT_EQ(fe.previewBg, good);
  // Loaded once.
  fe.previewBgFiles = {dir.file("later.png")};
  fe.loadPreviewBg();
  EXPECT_EQ(fe.previewBgW, 4);

  Frontend sprite;
  sprite.menuSprites.addImage(209, 6, 5, picture(6, 5, [](int, int) { return Rgb{60, 60, 60}; }));
  sprite.previewBgFiles = {dir.file("broken.png")};
  sprite.loadPreviewBg();
  EXPECT_EQ(sprite.previewBgW, 6);
  EXPECT_EQ(sprite.previewBgH, 5);
  EXPECT_EQ(sprite.previewBg.size(), 6u * 5 * 4);

  Frontend none;
  none.loadPreviewBg();
  EXPECT_TRUE(none.previewBgTried);
  EXPECT_TRUE(none.previewBg.empty());
  EXPECT_EQ(none.previewBgW, 0);
  EXPECT_EQ(none.previewBgH, 0);
}

}  // namespace
}  // namespace vesk::game
