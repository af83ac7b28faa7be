// The page splatter: the ink of a pixel from the generator's planes, the
// picture the same for the same seed at any time and on any thread, the
// page centre left clean, the drawing into a rectangle of the draw target
// equal to the picture, and a new seed with its sound and its hook.
#include "game/frontend_remake/splatters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk {
namespace {

using game::Frontend;
using game::SplatInk;
using game::splatInk;

TEST(RemakeSplatters, ThinBloodIsBrightRedThickBloodTheDarkOfItsTone) {
  struct Case {
    float coverage, depth, tone;
    unsigned colour;
    float alpha;
  } const cases[] = {
      {1, 0, 0.3f, 0xA0180E, 0.42f},        // depth 0: fresh red, translucent
      {1, 0.95f, 1, 0x140101, 0.97f},       // thick, tone 1
      {1, 1, 0, 0x2E0302, 0.97f},           // thick, tone 0
      {0.5f, 0.12f, 0.5f, 0x8B130B, 0.5f * (0.12f / 0.35f * 0.55f + 0.42f)},
      {0.004f, 1, 1, 0, 0},                 // too little to show
  };
  for (const Case& c : cases) {
    const SplatInk ink = splatInk(c.coverage, c.depth, c.tone, 0, 0, 0, 2, 0xA00C08);
    if (c.alpha > 0) {
      EXPECT_EQ(ink.colour, c.colour) << c.depth << " " << c.tone;
    }
    EXPECT_NEAR(ink.alpha, c.alpha, 1e-5f) << c.depth << " " << c.tone;
  }
  // Another blood colour: the same blood in its hue, as opaque.
  Frontend f;
  f.accentColour = 0x1E8A12;
  for (const Case& c : cases) {
    if (c.alpha == 0) continue;
    const SplatInk ink = splatInk(c.coverage, c.depth, c.tone, 0, 0, 0, 2, 0x1E8A12);
    EXPECT_EQ(ink.colour, f.tint(c.colour)) << c.depth;
    EXPECT_GT((ink.colour >> 8) & 0xFF, ink.colour >> 16) << "green" << c.depth;
    EXPECT_NEAR(ink.alpha, c.alpha, 1e-5f);
  }
}

TEST(RemakeSplatters, WetBloodShinesWhereItsSurfaceFacesTheLight) {
  // The depth's slope per pixel that turns the surface to the light at
  // scale 2: its normal (0.27, 0.42, 0.866).
  const float gx = 0.27f / 0.866f / 4.4f, gy = 0.42f / 0.866f / 4.4f;
  const SplatInk lit = splatInk(1, 0.95f, 1, 1, gx, gy, 2, 0xA00C08);
  EXPECT_GT(lit.colour >> 16, 160u) << "toward (240, 176, 160)";
  EXPECT_GT((lit.colour >> 8) & 0xFF, 110u);
  EXPECT_GT(lit.colour & 0xFF, 100u);
  EXPECT_FLOAT_EQ(lit.alpha, 0.97f) << "the shine changes no opacity";
  EXPECT_EQ(splatInk(1, 0.95f, 1, 0, gx, gy, 2, 0xA00C08).colour, 0x140101u) << "no gloss, no shine";
  EXPECT_EQ(splatInk(1, 0.95f, 1, 1, -gx, -gy, 2, 0xA00C08).colour, 0x140101u) << "facing away";
  EXPECT_EQ(splatInk(1, 0.95f, 1, 1, 0, 0, 2, 0xA00C08).colour, 0x140101u) << "a flat surface barely shines";
}

TEST(RemakeSplatters, OneSeedOnePictureAtAnyTimeOnAnyThreadAndOnlyTheLow16BitsChoose) {
  const std::vector<std::uint8_t> a = Frontend::splatterLayer(640, 1, 12345, 0xA00C08);
  ASSERT_EQ(a.size(), 640u * 480 * 4);
  auto other = std::async(std::launch::async, [] { return Frontend::splatterLayer(640, 1, 12345, 0xA00C08); });
  EXPECT_EQ(other.get(), a);
  EXPECT_EQ(Frontend::splatterLayer(640, 1, 12345 + 7 * 65536, 0xA00C08), a);
  EXPECT_NE(Frontend::splatterLayer(640, 1, 12346, 0xA00C08), a);
  EXPECT_NE(Frontend::splatterLayer(640, 1, 0, 0xA00C08), Frontend::splatterLayer(640, 1, 65536, 0xA00C08))
      << "seed 0 has no jitter";

  const std::vector<std::uint8_t> green = Frontend::splatterLayer(640, 1, 12345, 0x1E8A12);
  ASSERT_EQ(green.size(), a.size());
  int opaque = 0;
  for (std::size_t i = 0; i < a.size(); i += 4) {
    ASSERT_EQ(green[i + 3], a[i + 3]) << "the same blood in another colour";
    if (a[i + 3] > 128 && a[i] > 60) {
      ++opaque;
      EXPECT_GT(green[i + 1], green[i]) << i / 4;
    }
  }
  EXPECT_GT(opaque, 1000);

  for (auto [width, scale] : {std::pair{0, 2.0f}, {640, 0.0f}, {-5, 2.0f}})
    EXPECT_TRUE(Frontend::splatterLayer(width, scale, 1, 0xA00C08).empty()) << width << " " << scale;
}

TEST(RemakeSplatters, SeedZeroPutsEverySplashOnItsTablePlace) {
  const std::vector<std::uint8_t> layer = Frontend::splatterLayer(640, 1, 0, 0xA00C08);
  const float table[15][2] = {{0.035f, 28.8f}, {0.13f, 16.8f}, {0.21f, 52.8f}, {0.06f, 129.6f}, {0.025f, 249.6f},
                              {0.09f, 316.8f}, {0.96f, 24},    {0.86f, 14.4f}, {0.8f, 57.6f},   {0.94f, 144},
                              {0.975f, 278.4f}, {0.9f, 384},   {0.31f, 5.76f}, {0.69f, 4.8f},   {0.04f, 422.4f}};
  for (const auto& [x, y] : table) {
    const std::size_t at = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x * 640)) * 4;
    EXPECT_EQ(layer[at + 3], 247) << "thick blood at the centre of the splash at " << x << ", " << y;
  }
}

TEST(RemakeSplatters, ThePageCentreBelowTheTopBandStaysClean) {
  const std::vector<std::uint8_t> layer = Frontend::splatterLayer(640, 2, 99, 0xA00C08);
  ASSERT_EQ(layer.size(), 1280u * 960 * 4);
  int left = 0, right = 0, band = 0, centre = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x) {
      if (layer[(std::size_t(y) * 1280 + x) * 4 + 3] == 0) continue;
      (x < 460 ? left : x >= 820 ? right : y < 288 ? band : centre) += 1;
    }
  EXPECT_EQ(centre, 0);
  EXPECT_GT(left, 20000);
  EXPECT_GT(right, 20000);
  EXPECT_GT(band, 1000);
}

TEST(RemakeSplatters, DrawingARectangleBlendsWhatThePictureHoldsThereAndNothingElse) {
  Frontend f;
  f.logicalWidth = 640;
  f.scale = 1;
  f.splatterSeed = 4242;
  std::vector<std::uint8_t> canvas(640 * 480 * 4, 0);
  f.target = &canvas;
  f.targetSize[0] = 640, f.targetSize[1] = 480;
  f.rSplatter(2000, 0, 3000, 480);
  f.rSplatter(-100, -100, 0, 480);
  EXPECT_EQ(canvas, std::vector<std::uint8_t>(canvas.size(), 0)) << "rectangles off the canvas";

  // The left strip of the picture, 230 units wide.
  f.rSplatter(-50, -50, 230, 480);
  const std::vector<std::uint8_t> layer = Frontend::splatterLayer(640, 1, 4242, Frontend::kAccentRed);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::size_t i = (std::size_t(y) * 640 + x) * 4;
      for (int c = 0; c < 4; ++c)
        ASSERT_EQ(canvas[i + c], x < 230 ? layer[i + c] : 0) << x << "," << y << " channel " << c;
    }

  // Over an opaque grey the blood blends: nothing of the grey is lost
  // where there is none.
  std::vector<std::uint8_t> grey(640 * 480 * 4, 90);
  for (std::size_t i = 3; i < grey.size(); i += 4) grey[i] = 255;
  f.target = &grey;
  f.rSplatter(0, 0, 230, 480);
  for (std::size_t i = 0; i < grey.size(); i += 4) {
    ASSERT_EQ(grey[i + 3], 255);
    if (layer[i + 3] == 0 || (i / 4) % 640 >= 230) {
      ASSERT_EQ(grey[i], 90) << i / 4;
    }
  }
}

TEST(RemakeSplatters, ANewSplatterIsANewSeedWithItsSoundAndItsHook) {
  Frontend f;
  std::vector<int> cues;
  std::vector<unsigned> told;
  f.menuSound = [&cues](int cue) { cues.push_back(cue); };
  f.seedChanged = [&told](unsigned seed) { told.push_back(seed); };
  f.splatterSeed = 1;
  f.clockMs = 1000;
  f.newSplatter();
  EXPECT_EQ(f.splatterSeed, 0xC0D8628Eu);
  f.newSplatter();  // the same millisecond: another seed still
  EXPECT_EQ(f.splatterSeed, 0xF3E86A68u);
  EXPECT_EQ(cues, (std::vector<int>{32, 32}));
  EXPECT_EQ(told, (std::vector<unsigned>{0xC0D8628Eu, 0xF3E86A68u}));

  Frontend quiet;  // no sound, no hook
  quiet.newSplatter();
  EXPECT_EQ(quiet.splatterSeed, 0xF8B7962Du);
}

}  // namespace
}  // namespace vesk
