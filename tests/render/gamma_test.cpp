// The gamma setters, the CPU table against ImageMagick, and the GL pass on
// linear and sRGB framebuffers against the same formula.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "render/gamma.h"
#include "render/gl.h"
#include "render/png.h"
#include "tests/support/gl_context.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The gamma is one process-wide setting that setGamma100 writes and both gammaImage and gammaApply
// read, so a value left over would change later tests. The destructor puts 100 back even when a
// failed ASSERT leaves the test early. It restores 100, not the value found before, so these
// scopes are used one after another and not nested.
struct GammaAt {
  explicit GammaAt(int g) { vesk::setGamma100(g); }
  ~GammaAt() { vesk::setGamma100(100); }
};

TEST(Gamma, SetterClamps) {
  for (auto [in, stored] : {std::pair{10, 60}, {500, 200}, {135, 135}, {60, 60}}) {
    vesk::setGamma100(in);
    EXPECT_EQ(vesk::gamma100(), stored) << in;
  }
  vesk::setGamma100(100);
}

TEST(Gamma, ImageTableMatchesImageMagick) {
  Bytes ramp;
  // Red runs through all 256 byte values upwards and green downwards, while blue takes each of
  // 0..127 twice. Pixel 10 is 10, 245, 5.
  for (int i = 0; i < 256; ++i) ramp.insert(ramp.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
  vesk::test::TempDir dir;
  for (int g : {60, 130, 200}) {
    GammaAt at(g);
    // gammaImage works in place, so it gets a copy and the untouched ramp goes to the tool.
    Bytes ours = ramp;
    vesk::gammaImage(ours, 3);
    ASSERT_TRUE(vesk::writePng(dir.file("in.png"), 256, 1, ramp));
    char value[16];
    std::snprintf(value, sizeof value, "%.2f", g / 100.0);
    ASSERT_EQ(vesk::test::runTool({"convert-im6.q16", dir.file("in.png"), "-gamma", value, "-depth", "8",
                                   dir.file("out.png")}),
              0);
    int w = 0, h = 0;
    Bytes ref;
    std::string error;
    ASSERT_TRUE(vesk::readPngRgba(dir.file("out.png"), w, h, ref, error)) << error;
    ASSERT_EQ(w * h, 256);
    // Our pixels are three bytes apart and the decoded reference four, hence the two strides. One
    // step of difference is allowed for rounding.
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(ours[3 * i + c], ref[4 * i + c], 1) << "gamma " << g << " pixel " << i << " channel " << c;
  }

  GammaAt at(150);
  // Ten bytes at four channels are two whole pixels and two bytes left over.
  Bytes rgba = {64, 64, 64, 64, 128, 128, 128, 7, 10, 20};
  vesk::gammaImage(rgba, 4);
  EXPECT_NE(rgba[0], 64);
  EXPECT_EQ(rgba[3], 64) << "alpha is left";
  EXPECT_EQ(rgba[7], 7);
  EXPECT_EQ(rgba[8], 10) << "a trailing partial pixel is left";
  EXPECT_EQ(rgba[9], 20);
}

class GammaPass : public vesk::test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
  }
  // A framebuffer whose colour texture holds a ramp: texel x of row y is
  // 8 * (x + 16 * y) + 3 in each channel.
  GLuint target(GLenum format, GLuint& texture) {
    Bytes px;
    for (int i = 0; i < 32; ++i) px.insert(px.end(), {std::uint8_t(8 * i + 3), std::uint8_t(8 * i + 3), std::uint8_t(8 * i + 3), 255});
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, format, 16, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    GLuint fbo = 0;
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(gl::framebufferOk("gamma test"));
    return fbo;
  }
  Bytes read(GLuint fbo) {
    Bytes px(16 * 2 * 4);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::ReadPixels(0, 0, 16, 2, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return px;
  }
};

TEST_F(GammaPass, LinearAndSrgbTargetsGetTheToneCurve) {
  GammaAt at(130);
  for (GLenum format : {GLenum(GL_RGBA8), GLenum(GL_SRGB8_ALPHA8)}) {
    GLuint texture = 0;
    const GLuint fbo = target(format, texture);
    vesk::gammaApply(fbo, 16, 2);
    const Bytes px = read(fbo);
    for (int i = 0; i < 32; ++i) {
      // Both formats must give the same bytes, so an sRGB conversion on the way may not shift
      // them. Texel 15 starts at 123 and should end near 145.5.
      const double want = 255.0 * std::pow((8 * i + 3) / 255.0, 100.0 / 130.0);
      ASSERT_NEAR(px[4 * i], want, 1.0) << (format == GL_RGBA8 ? "linear" : "sRGB") << " texel " << i;
      ASSERT_EQ(px[4 * i + 3], 255);
    }
    gl::DeleteFramebuffers(1, &fbo);
    gl::DeleteTextures(1, &texture);
  }
  EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GammaPass, AtOneHundredItTouchesNoGl) {
  GLuint texture = 0;
  const GLuint fbo = target(GL_RGBA8, texture);
  const Bytes before = read(fbo);
  // With every entry point gone, any GL call would crash.
#define VESK_GL_FN(name, type) const auto saved##name = gl::name;
#include "render/gl_functions.inc"
#undef VESK_GL_FN
#define VESK_GL_FN(name, type) gl::name = nullptr;
#include "render/gl_functions.inc"
#undef VESK_GL_FN
  vesk::setGamma100(100);
  vesk::gammaApply(fbo, 16, 2);
  {
    GammaAt at(140);
    // Gamma 140 would do work, so here it is the empty or negative size that has to end the call
    // before GL.
    vesk::gammaApply(fbo, 0, 2);
    vesk::gammaApply(fbo, 16, -1);
  }
// The pointers must be back before read() and the deletes below use them.
#define VESK_GL_FN(name, type) gl::name = saved##name;
#include "render/gl_functions.inc"
#undef VESK_GL_FN
  EXPECT_EQ(read(fbo), before);
  gl::DeleteFramebuffers(1, &fbo);
  gl::DeleteTextures(1, &texture);
}

}  // namespace
