// The CRT filter: its tables and parameters, the curvature mapping, and the
// passes on a real context checked against the output formula.
#include "render/crt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/gl.h"
#include "tests/support/gl_context.h"

namespace {

using vesk::Crt;
using vesk::CrtSettings;

TEST(CrtNames, PresetAndMaskNames) {
  EXPECT_STREQ(vesk::crtPresetName(2), "Consumer TV");
  EXPECT_STREQ(vesk::crtPresetName(9), "Off");
  EXPECT_STREQ(vesk::crtPresetName(-1), "Off");
  EXPECT_STREQ(vesk::crtMaskName(-1), "None");
  EXPECT_STREQ(vesk::crtMaskName(1), "Aperture Grille");
  EXPECT_STREQ(vesk::crtMaskName(7), "Shadow Mask");
}

CrtSettings custom(int scan, int mask, int maskType, int curve, int bloom, int bright) {
  CrtSettings s;
  s.preset = 4;
  s.scan = scan, s.mask = mask, s.maskType = maskType, s.curve = curve, s.bloom = bloom, s.bright = bright;
  return s;
}

TEST(CrtParams, PresetsAndTheCustomSteps) {
  const vesk::CrtParams zero = vesk::crtParams(custom(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(zero.scan, 0);
  EXPECT_EQ(zero.mask, 0);
  EXPECT_EQ(zero.curve, 0);
  EXPECT_EQ(zero.bloom, 0);
  EXPECT_FLOAT_EQ(zero.boost, 0.85f);
  EXPECT_FLOAT_EQ(zero.vig, 0.04f);
  EXPECT_FLOAT_EQ(zero.corner, 0.004f);
  EXPECT_FLOAT_EQ(zero.beamMin, 0.16f) << "values no step sets are the arcade monitor's";
  EXPECT_FLOAT_EQ(zero.gamma, 2.4f);

  const vesk::CrtParams curved = vesk::crtParams(custom(20, -3, 9, 10, 5, 10));
  EXPECT_FLOAT_EQ(curved.curve, 0.1f);
  EXPECT_FLOAT_EQ(curved.vig, 0.19f);
  EXPECT_FLOAT_EQ(curved.corner, 0.034f);
  EXPECT_FLOAT_EQ(curved.scan, 1.0f) << "steps clamp to 10";
  EXPECT_EQ(curved.mask, 0) << "and to 0";
  EXPECT_EQ(curved.maskType, 3);
  EXPECT_FLOAT_EQ(curved.bloom, 0.2f);
  EXPECT_FLOAT_EQ(curved.boost, 1.35f);

  CrtSettings tv;
  tv.preset = 2;
  tv.curve = 10;  // ignored outside Custom
  const vesk::CrtParams t = vesk::crtParams(tv);
  EXPECT_FLOAT_EQ(t.bleed, 1.4f);
  EXPECT_FLOAT_EQ(t.curve, 0.06f);
  EXPECT_EQ(t.maskType, 3);
  CrtSettings odd;
  odd.preset = 7;
  EXPECT_FLOAT_EQ(vesk::crtParams(odd).scan, 0.8f) << "the base column";
  EXPECT_FLOAT_EQ(vesk::crtParams(odd).gamma, 2.2f);
}

TEST(CrtSizes, GlowTargetsAndMaskPixels) {
  int gw = 0, gh = 0;
  Crt::glowSize(1, 1, gw, gh);
  EXPECT_EQ(gw, 1);
  EXPECT_EQ(gh, 1);
  Crt::glowSize(1920, 1080, gw, gh);
  EXPECT_EQ(gw, 240);
  EXPECT_EQ(gh, 135);
  EXPECT_EQ(Crt::maskPixel(720), 1);
  EXPECT_EQ(Crt::maskPixel(1440), 1);
  EXPECT_EQ(Crt::maskPixel(2160), 2);
  EXPECT_EQ(Crt::maskPixel(2880), 2);
}

class CrtFilter : public vesk::test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
  }
};

TEST_F(CrtFilter, CurvatureMapsBackAndForth) {
  Crt crt;
  crt.configure(custom(5, 5, 1, 10, 3, 5), 240, 320);
  ASSERT_TRUE(crt.active());
  for (auto [x0, y0] : {std::pair{10.f, 20.f}, {320.f, 240.f}, {630.f, 470.f}, {0.f, 479.f}}) {
    float x = x0, y = y0;
    crt.toScreen(x, y, 640, 480);
    if (x0 != 320) {
      EXPECT_NE(x, x0);
    }
    crt.toSource(x, y, 640, 480);
    EXPECT_NEAR(x, x0, 0.01) << x0 << "," << y0;
    EXPECT_NEAR(y, y0, 0.01) << x0 << "," << y0;
  }
  Crt flat;
  flat.configure(custom(5, 5, 1, 0, 3, 5), 240, 320);
  float x = 10, y = 20;
  flat.toSource(x, y, 640, 480);
  flat.toScreen(x, y, 640, 480);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

TEST_F(CrtFilter, OffDrawsStraightToTheWindow) {
  Crt crt;
  crt.configure(CrtSettings{}, 240, 320);
  EXPECT_FALSE(crt.active());
  EXPECT_FALSE(crt.begin(64, 48));
  crt.present(64, 48, 0);
  EXPECT_TRUE(crt.filterImage(std::vector<std::uint8_t>(64 * 48 * 3), 64, 48).empty());
  EXPECT_EQ(crt.benchPresent(64, 48, 10), 0);
}

TEST_F(CrtFilter, PictureThroughTheFilterMatchesTheOutputFormula) {
  // No scanline shape, no mask, no curvature, no glow: a white line shows
  // as boost^(1/gammaOut), a black one black, the rounded corner black.
  Crt crt;
  crt.configure(custom(0, 0, 0, 0, 0, 0), 240, 320);
  ASSERT_TRUE(crt.active());
  const int w = 320, h = 240;
  std::vector<std::uint8_t> rgb(w * h * 3, 0);
  std::fill(rgb.begin(), rgb.begin() + w * (h / 2) * 3, 255);  // top half white
  EXPECT_TRUE(crt.filterImage(rgb, w, h - 1).size() == static_cast<std::size_t>(w * (h - 1) * 3));
  EXPECT_TRUE(crt.filterImage(std::vector<std::uint8_t>(10), w, h).empty()) << "a short picture";
  const auto out = crt.filterImage(rgb, w, h);
  ASSERT_EQ(out.size(), 230400u);
  auto at = [&](int x, int y) { return out[3 * (y * w + x)]; };
  const double white = 255.0 * std::pow(0.85, 1 / 2.2);
  // Vignetting and the rounded corner (radius 0.004 h) as the output pass has them.
  for (auto [x, y] : {std::pair{160, 60}, {40, 100}, {280, 20}, {0, 0}, {319, 1}}) {
    const double px = (x + 0.5) / w, py = 1 - (y + 0.5) / h;
    const double vig = std::pow(std::clamp(16 * px * py * (1 - px) * (1 - py), 0.0, 1.0), 0.04);
    const double r = 0.004 * h;
    const double qx = std::fabs(px - 0.5) * w - (w / 2.0 - r), qy = std::fabs(py - 0.5) * h - (h / 2.0 - r);
    const double dist = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
    const double edge = std::clamp(0.5 - dist, 0.0, 1.0);
    EXPECT_NEAR(at(x, y), 255.0 * std::pow(0.85 * vig, 1 / 2.2) * edge, 2.0) << x << "," << y;
  }
  EXPECT_NEAR(at(160, 60), white, 2.0);
  EXPECT_EQ(at(160, 200), 0) << "the bottom half stays black: rows come top first";
  EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR));

  // Back at the window size, the next frame goes through the scene.
  ASSERT_TRUE(crt.begin(kWidth, kHeight));
  gl::ClearColor(1, 1, 1, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  crt.present(kWidth, kHeight, 0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  const auto window = crt.readBack(kWidth, kHeight);
  EXPECT_NEAR(window[3 * (kHeight / 2 * kWidth + kWidth / 2)], white, 2.0);
  EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR));
}

// The composite signal's blur along a row as the nine taps make it: each tap
// a linear sample between two texels (clamped at the row's ends), in YIQ
// with its Gaussian weights, back to RGB. The taps come close together when
// a source pixel is one texel (the filter then reads the three texels around
// each pixel) and spread over several texels when it is more; either way a
// picture that is the same in every row shows the blurred row through the
// flat output (Custom with every step 0: one line per window row, boost
// 0.85, vignetting 0.04).
TEST_F(CrtFilter, TheSignalBlursEachRowAsItsNineTapsDo) {
  const int w = 320, h = 240;
  auto colour = [](int x, int c) -> double {
    static const int kOrange[3] = {255, 40, 0}, kSky[3] = {0, 200, 255};
    if (x == 0) return 255;
    if (x % 7 == 0) return kOrange[c];
    if (x % 11 == 3) return kSky[c];
    return (x * 3 + c * 50) % 256 / 2;
  };
  std::vector<std::uint8_t> rgb(w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) rgb[3 * (y * w + x) + c] = static_cast<std::uint8_t>(colour(x, c));
  auto linear = [&](int x, int c) { return std::pow(colour(std::clamp(x, 0, w - 1), c) / 255.0, 2.4); };
  for (int columns : {320, 160, 80}) {
    Crt crt;
    crt.configure(custom(0, 0, 0, 0, 0, 0), h, columns);
    const auto out = crt.filterImage(rgb, w, h);
    ASSERT_EQ(out.size(), rgb.size()) << columns;
    const double texels = (4.0 * h / 3.0) / columns, s = 0.35;
    double weight[9], sum = 0;
    for (int k = 0; k < 9; ++k) sum += weight[k] = std::exp(-std::pow((k - 4) * 2 * s / 4, 2) / (2 * s * s));
    const int y = h / 2;
    for (int x = 0; x < w; ++x) {
      double yiq[3] = {0, 0, 0};
      for (int k = 0; k < 9; ++k) {
        const double at = x + (k - 4) * 2 * s / 4 * texels, below = std::floor(at), f = at - below;
        double c[3];
        for (int i = 0; i < 3; ++i)
          c[i] = (1 - f) * linear(static_cast<int>(below), i) + f * linear(static_cast<int>(below) + 1, i);
        yiq[0] += weight[k] / sum * (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]);
        yiq[1] += weight[k] / sum * (0.596 * c[0] - 0.274 * c[1] - 0.322 * c[2]);
        yiq[2] += weight[k] / sum * (0.211 * c[0] - 0.523 * c[1] + 0.312 * c[2]);
      }
      const double back[3] = {yiq[0] + 0.956 * yiq[1] + 0.621 * yiq[2], yiq[0] - 0.272 * yiq[1] - 0.647 * yiq[2],
                              yiq[0] - 1.106 * yiq[1] + 1.703 * yiq[2]};
      const double px = (x + 0.5) / w, py = (y + 0.5) / h;
      const double vig = std::pow(16 * px * py * (1 - px) * (1 - py), 0.04);
      for (int i = 0; i < 3; ++i) {
        const double expected = 255 * std::pow(std::clamp(0.85 * std::max(back[i], 0.0) * vig, 0.0, 1.0), 1 / 2.2);
        ASSERT_NEAR(out[3 * (y * w + x) + i], expected, 2.0) << columns << " columns, x " << x << ", channel " << i;
      }
    }
  }
  EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR));
}

// The lines as the lines pass makes them: four samples of the scene per
// line, each a linear mix of two rows, raised to the gamma 2.4 and averaged;
// then the flat output (Custom with every step 0) mixes each window row's
// line with its neighbour by their distance. A scene with a row per line
// (the filter then reads the three rows around each line) and scenes with
// more rows than lines; a picture the same along every row, so that the blur
// along the rows keeps it.
TEST_F(CrtFilter, EachLineAveragesFourSamplesOfTheScene) {
  const int w = 64, h = 240;
  auto grey = [](int rowFromTop) { return rowFromTop % 9 == 0 ? 255 : (rowFromTop * 37) % 256 / 3; };
  std::vector<std::uint8_t> rgb(w * h * 3);
  for (int y = 0; y < h; ++y) std::fill_n(rgb.begin() + 3 * w * y, 3 * w, static_cast<std::uint8_t>(grey(y)));
  // Rows and lines count from the bottom, as the passes do.
  auto scene = [&](int row) { return grey(h - 1 - std::clamp(row, 0, h - 1)) / 255.0; };
  for (int lines : {240, 120, 90}) {
    Crt crt;
    crt.configure(custom(0, 0, 0, 0, 0, 0), lines, 80);
    const auto out = crt.filterImage(rgb, w, h);
    ASSERT_EQ(out.size(), rgb.size()) << lines;
    auto line = [&](int n) {
      n = std::clamp(n, 0, lines - 1);
      double sum = 0;
      for (int i = 0; i < 4; ++i) {
        const double at = (n + (i + 0.5) / 4) * h / lines - 0.5, below = std::floor(at), f = at - below;
        const int r = static_cast<int>(below);
        sum += std::pow((1 - f) * scene(r) + f * scene(r + 1), 2.4);
      }
      return sum / 4;
    };
    const int x = w / 2;
    for (int row = 1; row < h - 1; ++row) {
      const double py = (row + 0.5) / h, ly = py * lines, n = std::floor(ly), f = ly - n - 0.5;
      const int at = static_cast<int>(n);
      const double flat = (1 - std::fabs(f)) * line(at) + std::fabs(f) * line(f < 0 ? at - 1 : at + 1);
      const double px = (x + 0.5) / w, vig = std::pow(16 * px * py * (1 - px) * (1 - py), 0.04);
      const double expected = 255 * std::pow(std::min(0.85 * flat * vig, 1.0), 1 / 2.2);
      ASSERT_NEAR(out[3 * ((h - 1 - row) * w + x)], expected, 2.0) << lines << " lines, row " << row;
    }
  }
  EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR));
}

TEST_F(CrtFilter, EveryPresetRunsAllItsPasses) {
  const int w = 96, h = 72;
  std::vector<std::uint8_t> rgb(w * h * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
  for (int preset : {1, 2, 3}) {
    Crt crt;
    CrtSettings s;
    s.preset = preset;
    crt.configure(s, 36, 48);
    const auto out = crt.filterImage(rgb, w, h);
    ASSERT_EQ(out.size(), rgb.size()) << preset;
    long sum = 0;
    for (std::uint8_t v : out) sum += v;
    EXPECT_GT(sum, 0) << preset;
    EXPECT_EQ(crt.filterImage(rgb, w, h), out) << preset << ": what a frame leaves set changes the next";
    EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR)) << preset;
  }
}

}  // namespace
