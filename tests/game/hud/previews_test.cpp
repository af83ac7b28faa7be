// The settings previews: the two cuts of a game still, the blood colours,
// the splash (against an independent computation, check_splash.py) and the
// sight drawn at the aim point.
#include "game/hud/previews.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vesk::game {
namespace {

// An RGB still whose pixel (x, y) is (x, y, x + y) modulo 256.
std::vector<std::uint8_t> still(int w, int h) {
  std::vector<std::uint8_t> s(std::size_t(w) * std::size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = s.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3;
      p[0] = std::uint8_t(x * 7);
      p[1] = std::uint8_t(y * 5);
      p[2] = std::uint8_t(x + y);
    }
  return s;
}

const std::uint8_t* at(const PreviewImg& p, int x, int y) {
  return p.pixels.data() + (std::size_t(y) * std::size_t(p.w) + std::size_t(x)) * 4;
}

TEST(Previews, CropIsTheBoxAverage) {
  const auto s = still(960, 540);
  const PreviewImg p = previewCrop(s, 960, 540, 1);
  ASSERT_EQ(p.w, 480);
  ASSERT_EQ(p.h, 270);
  for (const auto& [X, Y] : {std::pair{0, 0}, {17, 33}, {479, 269}}) {
    for (int k = 0; k < 3; ++k) {
      int sum = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          sum +=
              s[((std::size_t(2 * Y + dy) * 960) + std::size_t(2 * X + dx)) * 3 + std::size_t(k)];
      EXPECT_EQ(at(p, X, Y)[k], (sum + 2) / 4) << X << "," << Y << " " << k;
    }
    EXPECT_EQ(at(p, X, Y)[3], 255);
  }
  EXPECT_TRUE(previewCrop(s, 959, 540, 1).pixels.empty());
  EXPECT_FALSE(previewCrop(s, 960, 540, 0).pixels.empty());  // the centre cut fits too
  EXPECT_TRUE(previewCrop(still(800, 480), 800, 480, 0).pixels.empty());
  EXPECT_TRUE(previewCrop(std::vector<std::uint8_t>(10), 960, 540, 1).pixels.empty());
}

TEST(Previews, CloseUpEnlargesThreeTimes) {
  const auto s = still(1280, 720);
  const PreviewImg p = previewCropFx(s, 1280, 720, 0);
  ASSERT_EQ(p.w, 480);
  for (const auto& [X, Y] : {std::pair{0, 0}, {2, 2}, {3, 1}, {479, 269}}) {
    const std::uint8_t* want =
        s.data() + (std::size_t(262 + Y / 3) * 1280 + std::size_t(350 + X / 3)) * 3;
    EXPECT_EQ(at(p, X, Y)[0], want[0]) << X << "," << Y;
    EXPECT_EQ(at(p, X, Y)[1], want[1]) << X << "," << Y;
    EXPECT_EQ(at(p, X, Y)[2], want[2]) << X << "," << Y;
  }
  EXPECT_TRUE(previewCropFx(s, 509, 720, 0).pixels.empty());
  EXPECT_FALSE(previewCropFx(s, 510, 352, 0).pixels.empty());
  // Layout 2: 1:1 from (250, 40).
  const PreviewImg q = previewCropFx(s, 1280, 720, 2);
  EXPECT_EQ(at(q, 5, 6)[0], s[(std::size_t(46) * 1280 + 255) * 3]);
}

TEST(Previews, BloodColours) {
  EXPECT_EQ(previewBloodRgb(5, 0x000005), 0x2A2626u);
  EXPECT_EQ(previewBloodRgb(5, 0x102040), 0x2C58B0u);
  EXPECT_EQ(previewBloodRgb(9, 0x123456), 0xB09A10u);
  EXPECT_EQ(previewBloodRgb(-1, 0x123456), 0xA00C08u);
  EXPECT_EQ(previewBloodRgb(2, 0), 0x1630B4u);
}

PreviewImg grey(int w, int h) {
  PreviewImg p;
  p.w = w;
  p.h = h;
  p.pixels.assign(std::size_t(w) * std::size_t(h) * 4, 128);
  for (std::size_t i = 3; i < p.pixels.size(); i += 4) p.pixels[i] = 255;
  return p;
}

TEST(Previews, TheSplashIsTheSameOnEveryCall) {
  const PreviewImg a = previewCompose(grey(480, 270), 0xA00C08, {}, 0);
  const PreviewImg b = previewCompose(grey(480, 270), 0xA00C08, {}, 0);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_NE(a.pixels, grey(480, 270).pixels);
  // No blood and no sight: unchanged.
  EXPECT_EQ(previewCompose(grey(480, 270), 0, {}, 1).pixels, grey(480, 270).pixels);
}

TEST(Previews, TheSightAtTheAimLessItsHotSpot) {
  SightArt s;
  s.width = s.height = 4;
  s.drawWidth = s.drawHeight = 8;  // drawn twice its size
  s.hotX = s.hotY = 4;
  s.pixels.assign(64, 0);
  s.pixels[0] = s.pixels[3] = 255;  // the top-left texel opaque red
  const PreviewImg p = previewCompose(grey(480, 270), 0, s, 0);
  // The aim (235.2, 118.8): the drawn rectangle from (231, 114), its
  // top-left 2 x 2 pixels from the texel.
  EXPECT_EQ(at(p, 231, 114)[0], 255);
  EXPECT_EQ(at(p, 232, 115)[0], 255);
  EXPECT_EQ(at(p, 233, 114)[0], 128);
  EXPECT_EQ(at(p, 230, 114)[0], 128);
}

// Writes the splash of a grey 480 x 270 preview for check_splash.py.
TEST(Previews, SplashListing) {
  const char* path = std::getenv("VESK_SPLASH_OUT");
  if (!path) GTEST_SKIP() << "run by check_splash.py";
  std::ofstream out(path, std::ios::binary);
  for (const int h : {270, 135}) {
    const PreviewImg p = previewCompose(grey(h * 16 / 9, h), 0x7C129E, {}, h == 270 ? 0 : 1);
    out.write(reinterpret_cast<const char*>(p.pixels.data()), std::streamsize(p.pixels.size()));
  }
  EXPECT_TRUE(out.good());
}

}  // namespace
}  // namespace vesk::game
