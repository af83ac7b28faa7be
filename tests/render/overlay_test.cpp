// Overlay pictures placed on a real context, the text-fit notes, and the
// skip ring's arcs read back.
#include "render/overlay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/gl.h"
#include "tests/support/gl_context.h"

namespace {

using vesk::Overlay;
using Bytes = std::vector<std::uint8_t>;

class OverlayDraw : public vesk::test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    std::string error;
    ASSERT_TRUE(overlay.init(error)) << error;
    ASSERT_TRUE(ring.init(error)) << error;
  }
  void TearDown() override {
    overlay.shutdown();
    ring.shutdown();
    vesk::gTextFit = false;
    vesk::textFitMisses().clear();
    EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR));
  }
  // The window, cleared to black, as RGBA with the top row first.
  Bytes frame(const std::function<void()>& draw) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    draw();
    Bytes px(4 * kWidth * kHeight), out(px.size());
    gl::ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(px.begin() + 4 * kWidth * (kHeight - 1 - y), 4 * kWidth, out.begin() + 4 * kWidth * y);
    return out;
  }
  static int red(const Bytes& f, int x, int y) { return f[4 * (y * kWidth + x)]; }
  Overlay overlay;
  vesk::SkipRing ring;
};

TEST_F(OverlayDraw, PicturesLandWhereAsked) {
  Bytes pic(6 * 4 * 4, 255);  // 6 x 4, opaque white
  overlay.setImage(pic, 6, 4);
  ASSERT_EQ(overlay.width, 6);
  const Bytes top = frame([&] { overlay.draw(kWidth, kHeight); });
  EXPECT_EQ(red(top, 8, 8), 255) << "top-left corner at window pixel (8, 8)";
  EXPECT_EQ(red(top, 13, 11), 255);
  EXPECT_EQ(red(top, 7, 8), 0);
  EXPECT_EQ(red(top, 8, 7), 0);
  EXPECT_EQ(red(top, 14, 8), 0);
  EXPECT_EQ(red(top, 8, 12), 0);

  const Bytes at = frame([&] { overlay.drawAt(kWidth, kHeight, 20, 30); });
  EXPECT_EQ(at, frame([&] { overlay.drawAnchored(kWidth, kHeight, 20, 30, 0.5f, 0.5f); }));
  EXPECT_EQ(red(at, 17, 28), 255);
  EXPECT_EQ(red(at, 16, 28), 0);
  const Bytes corner = frame([&] { overlay.drawAnchored(kWidth, kHeight, 20, 30, 1, 1); });
  EXPECT_EQ(red(corner, 19, 29), 255) << "the bottom-right corner on the point";
  EXPECT_EQ(red(corner, 20, 29), 0);
  EXPECT_EQ(red(corner, 14, 26), 255);

  overlay.setImage(Bytes(10), 6, 4);
  EXPECT_EQ(overlay.width, 0) << "a short picture hides the layer";
  EXPECT_EQ(frame([&] { overlay.draw(kWidth, kHeight); }), frame([] {}));
}

TEST_F(OverlayDraw, TextFitNotesBoxesPastTheEdge) {
  vesk::gTextFit = true;
  const auto checked = vesk::gTextFitChecked;
  vesk::textFitNote("one pixel", 60, 10, 5, 5, 64, 48);  // 1 past: ignored
  vesk::textFitNote("two pixels", 61, 10, 5, 5, 64, 48);
  vesk::textFitNote("two pixels", -7.4f, 10, 5, 5, 64, 48);
  vesk::textFitNote("two pixels", 62, 10, 5, 5, 64, 48);
  vesk::textFitNote("", 100, 100, 5, 5, 64, 48);  // no text: not checked
  EXPECT_EQ(vesk::gTextFitChecked, checked + 4);
  auto& misses = vesk::textFitMisses();
  ASSERT_EQ(misses.size(), 1u);
  EXPECT_EQ(misses[0].text, "two pixels");
  EXPECT_EQ(misses[0].overflow, 7) << "the larger overflow, rounded";
  EXPECT_EQ(misses[0].screenW, 64);

  overlay.setImage(Bytes(64 * 32 * 4, 255), 64, 32);
  frame([&] { overlay.draw(kWidth, kHeight); });
  ASSERT_EQ(misses.size(), 2u);
  EXPECT_EQ(misses[1].text, "[picture 64x32]");
  EXPECT_EQ(misses[1].overflow, 8 + 64 - kWidth);
}

TEST_F(OverlayDraw, SkipRingFillsClockwiseFromTwelve) {
  // Samples on the ring (radius 0.82 of the half size) in each quadrant.
  const float cx = 32, cy = 24, size = 40;
  auto sample = [&](const Bytes& f, float degrees) {
    const float a = degrees * 3.14159265f / 180, r = 0.82f * size / 2;
    return red(f, static_cast<int>(cx + r * std::sin(a)), static_cast<int>(cy - r * std::cos(a)));
  };
  const int strong = static_cast<int>(255 * 0.86 * 0.95), faint = static_cast<int>(255 * 0.86 * 0.22);
  struct Case {
    float fill;
    int upperRight, lowerRight, lowerLeft, upperLeft;
  } cases[] = {{0, faint, faint, faint, faint},
               {0.25f, strong, faint, faint, faint},
               {1, strong, strong, strong, strong}};
  for (const Case& c : cases) {
    const Bytes f = frame([&] { ring.draw(kWidth, kHeight, cx, cy, size, c.fill); });
    EXPECT_NEAR(sample(f, 45), c.upperRight, 3) << c.fill;
    EXPECT_NEAR(sample(f, 135), c.lowerRight, 3) << c.fill;
    EXPECT_NEAR(sample(f, 225), c.lowerLeft, 3) << c.fill;
    EXPECT_NEAR(sample(f, 315), c.upperLeft, 3) << c.fill;
    EXPECT_EQ(red(f, static_cast<int>(cx), static_cast<int>(cy)), 0) << "the middle stays clear";
  }
}

}  // namespace
