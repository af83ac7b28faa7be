// Overlay pictures and text placed on a real context, the text-fit notes,
// and the skip ring's arcs read back.
#include "render/overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl3/debug_font.h"
#include "render/gl.h"
#include "render/text/ttf_font.h"
#include "render/text/ttf_text.h"
#include "tests/support/font_builder.h"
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

namespace {

struct Rgba {
  int r, g, b, a;
};

// Counts texture uploads while it lives.
PFNGLTEXIMAGE2DPROC gRealTexImage2D = nullptr;
int gUploads = 0;
void APIENTRY countingTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                                 GLenum format, GLenum type, const void* data) {
  ++gUploads;
  gRealTexImage2D(target, level, internal, w, h, border, format, type, data);
}
struct CountUploads {
  CountUploads() {
    gUploads = 0;
    gRealTexImage2D = gl::TexImage2D;
    gl::TexImage2D = countingTexImage2D;
  }
  ~CountUploads() { gl::TexImage2D = gRealTexImage2D; }
};

class OverlayGl : public vesk::test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    vesk::gTextFit = false;
    vesk::gTextFitChecked = 0;
    vesk::textFitMisses().clear();
  }
  void TearDown() override {
    vesk::gTextFit = false;
    vesk::textFitMisses().clear();
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
    if (target_) gl::DeleteTextures(1, &target_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // A w x h colour target, bound and cleared to `clear`.
  void target(int w, int h, Rgba clear) {
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
    if (target_) gl::DeleteTextures(1, &target_);
    w_ = w;
    h_ = h;
    gl::GenTextures(1, &target_);
    gl::BindTexture(GL_TEXTURE_2D, target_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::GenFramebuffers(1, &fbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
    ASSERT_TRUE(gl::framebufferOk("overlay test"));
    gl::ClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
  }
  // The target's pixels, top row first.
  Bytes read() const {
    Bytes up(static_cast<size_t>(w_) * h_ * 4), down(up.size());
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::ReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    for (int y = 0; y < h_; ++y)
      std::copy_n(&up[static_cast<size_t>(h_ - 1 - y) * w_ * 4], w_ * 4, &down[static_cast<size_t>(y) * w_ * 4]);
    return down;
  }
  Rgba pixel(const Bytes& px, int x, int y) const {
    const std::uint8_t* p = &px[(static_cast<size_t>(y) * w_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // An overlay's own texture, top row first, read through a framebuffer.
  static Bytes textureOf(const Overlay& o) {
    GLuint fbo = 0;
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o.texture, 0);
    Bytes px(static_cast<size_t>(o.width) * o.height * 4);
    gl::ReadPixels(0, 0, o.width, o.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    gl::DeleteFramebuffers(1, &fbo);
    return px;  // texture rows are stored top row first
  }
  void initOverlay(Overlay& o) {
    std::string error;
    ASSERT_TRUE(o.init(error)) << error;
  }

  GLuint fbo_ = 0, target_ = 0;
  int w_ = 0, h_ = 0;
};

// The box's background over a backdrop: black at 170/255.
int underBox(int backdrop) { return static_cast<int>(std::lround(backdrop * 85 / 255.0)); }

bool debugFontLit(char c, int x, int y) { return vesk::sdl3::kDebugFont[c - ' '][y] & (0x80 >> x); }

TEST_F(OverlayGl, UnchangedTextUploadsOnceAndScaleCountsAtLeastOne) {
  Overlay o;
  initOverlay(o);
  CountUploads count;
  struct Step {
    std::vector<std::string> lines;
    int scale;
    int uploadsAfter;
    int scaleAfter;
  };
  const Step steps[] = {
      {{"HELLO"}, 0, 1, 1},  {{"HELLO"}, 0, 1, 1},  {{"HELLO"}, 1, 1, 1}, {{"HELLO"}, -4, 1, 1},
      {{"HELLO"}, 2, 2, 2},  {{"HELLO"}, 2, 2, 2},  {{"HELLO", "x"}, 2, 3, 2}, {{"HELLO"}, 2, 4, 2},
  };
  for (const Step& s : steps) {
    o.setText(s.lines, s.scale);
    EXPECT_EQ(gUploads, s.uploadsAfter) << s.lines.size() << " lines at scale " << s.scale;
    EXPECT_EQ(o.scale, s.scaleAfter);
  }
  // Text rendered for another language generation is stale.
  o.langGen += 1;
  o.setText({"HELLO"}, 2);
  EXPECT_EQ(gUploads, 5);
  // A hidden layer (failed rebuild) is rebuilt.
  o.width = 0;
  o.setText({"HELLO"}, 2);
  EXPECT_EQ(gUploads, 6);
  EXPECT_EQ(o.width, 8 * 5 + 12);
  EXPECT_EQ(o.height, 11 + 9);
  EXPECT_FALSE(o.unscaled);
}

TEST_F(OverlayGl, ColourChangesOnlyWithTheNextRebuild) {
  Overlay o;
  initOverlay(o);
  o.setText({"I"}, 1);
  const Bytes before = textureOf(o);
  o.color[0] = 10;
  o.color[1] = 200;
  o.color[2] = 30;
  o.setText({"I"}, 1);
  EXPECT_EQ(textureOf(o), before);
  o.setText({"I "}, 1);
  const Bytes after = textureOf(o);
  // The I's stem: column 3 of its glyph, rows 0 to 6, drawn at (6, 6).
  const std::uint8_t* p = &after[(static_cast<size_t>(6 + 3) * o.width + 6 + 3) * 4];
  EXPECT_EQ(p[0], 10);
  EXPECT_EQ(p[1], 200);
  EXPECT_EQ(p[2], 30);
  EXPECT_EQ(p[3], 255);
}

// An empty list is a 12 x 9 box; draw puts any box's top-left corner on
// window pixel (8, 8), and debug-font text is magnified by its scale.
TEST_F(OverlayGl, DebugFontBoxLandsAtEightEightWithItsTextMagnified) {
  Overlay o;
  initOverlay(o);
  struct Case {
    std::vector<std::string> lines;
    int scale, winW, winH;
  };
  const Case cases[] = {{{}, 1, 40, 30}, {{}, 3, 64, 48}, {{"Hi"}, 1, 50, 40}, {{"Hi", "g!"}, 2, 96, 64}};
  const Rgba backdrop{40, 80, 120, 255};
  for (const Case& c : cases) {
    o.setText(c.lines, c.scale);
    const int boxW = c.lines.empty() ? 12 : 8 * 2 + 12, boxH = 11 * int(c.lines.size()) + 9;
    ASSERT_EQ(o.width, boxW);
    ASSERT_EQ(o.height, boxH);
    target(c.winW, c.winH, backdrop);
    o.draw(c.winW, c.winH);
    const Bytes px = read();
    int textPixels = 0;
    for (int y = 0; y < c.winH; ++y)
      for (int x = 0; x < c.winW; ++x) {
        const Rgba got = pixel(px, x, y);
        const int bx = (x - 8) / c.scale, by = (y - 8) / c.scale;
        const bool inBox = x >= 8 && y >= 8 && bx < boxW && by < boxH;
        bool lit = false;
        if (inBox) {
          const int line = (by - 6) / 11, gy = (by - 6) % 11, col = (bx - 6) / 8, gx = (bx - 6) % 8;
          lit = by >= 6 && bx >= 6 && line < int(c.lines.size()) && gy < 8 &&
                col < int(c.lines[line].size()) && debugFontLit(c.lines[line][col], gx, gy);
        }
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " pixel " << x << "," << y);
        if (lit) {
          ++textPixels;
          ASSERT_EQ(got.r, 235);
          ASSERT_EQ(got.g, 235);
          ASSERT_EQ(got.b, 220);
        } else if (inBox) {
          ASSERT_NEAR(got.r, underBox(backdrop.r), 1);
          ASSERT_NEAR(got.g, underBox(backdrop.g), 1);
          ASSERT_NEAR(got.b, underBox(backdrop.b), 1);
        } else {
          ASSERT_EQ(got.r, backdrop.r);
          ASSERT_EQ(got.g, backdrop.g);
          ASSERT_EQ(got.b, backdrop.b);
        }
      }
    EXPECT_EQ(textPixels > 0, !c.lines.empty());
  }
}

// A picture shows pixel for pixel at 1:1 whatever the scale given before.
TEST_F(OverlayGl, PictureIsShownPixelExactAndABadOneHidesTheLayer) {
  Overlay o;
  initOverlay(o);
  o.setText({"x"}, 3);
  Bytes pic;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      pic.insert(pic.end(), {std::uint8_t(40 * x + 7), std::uint8_t(80 * y + 3), std::uint8_t(x * y * 9), 255});
  o.setImage(pic, 5, 3);
  EXPECT_TRUE(o.lines.empty());
  EXPECT_TRUE(o.unscaled);
  EXPECT_EQ(o.scale, 1);
  target(21, 11, {0, 0, 0, 255});
  o.drawAt(21, 11, 10.5f, 5.5f);  // centred: top-left at (8, 4)
  const Bytes px = read();
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 21; ++x) {
      const bool in = x >= 8 && x < 13 && y >= 4 && y < 7;
      const Rgba got = pixel(px, x, y);
      const std::uint8_t* want = in ? &pic[((y - 4) * 5 + (x - 8)) * 4] : nullptr;
      EXPECT_EQ(got.r, in ? want[0] : 0) << x << "," << y;
      EXPECT_EQ(got.g, in ? want[1] : 0) << x << "," << y;
      EXPECT_EQ(got.b, in ? want[2] : 0) << x << "," << y;
    }

  struct Bad {
    size_t bytes;
    int w, h;
  };
  for (const Bad& b : {Bad{59, 5, 3}, Bad{60, 0, 3}, Bad{60, 5, -3}, Bad{0, -1, -1}}) {
    o.setImage(pic, 5, 3);
    o.setImage(Bytes(b.bytes, 9), b.w, b.h);
    EXPECT_EQ(o.width, 0) << b.bytes << " bytes for " << b.w << "x" << b.h;
    target(21, 11, {0, 0, 0, 255});
    o.draw(21, 11);
    o.drawAt(21, 11, 10, 5);
    const Bytes empty = [] { Bytes b(21 * 11 * 4, 0); for (size_t i = 3; i < b.size(); i += 4) b[i] = 255; return b; }();
    EXPECT_EQ(read(), empty) << "nothing drawn";
  }
}

// A layer made with another's program draws its own picture through it; a
// layer to share with that has no program yet makes one.
TEST_F(OverlayGl, ALayerSharingAProgramDrawsItsOwnPicture) {
  Overlay first, second, unmade, third;
  initOverlay(first);
  std::string error;
  ASSERT_TRUE(second.init(error, &first)) << error;
  EXPECT_EQ(second.shaderProgram, first.shaderProgram);
  EXPECT_NE(second.texture, first.texture);
  EXPECT_NE(second.vao, first.vao);
  ASSERT_TRUE(third.init(error, &unmade)) << error;
  EXPECT_NE(third.shaderProgram, 0u);
  EXPECT_NE(third.shaderProgram, first.shaderProgram);

  const Bytes red = {255, 0, 0, 255, 255, 0, 0, 255}, blue = {0, 0, 255, 255, 0, 0, 255, 255};
  first.setImage(red, 2, 1);
  second.setImage(blue, 1, 2);
  target(6, 3, {0, 0, 0, 255});
  first.drawAnchored(6, 3, 0, 0, 0, 0);
  second.drawAnchored(6, 3, 4, 1, 0, 0);
  const Bytes px = read();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool isRed = y == 0 && x < 2, isBlue = x == 4 && y >= 1;
      const Rgba got = pixel(px, x, y);
      EXPECT_EQ(got.r, isRed ? 255 : 0) << x << "," << y;
      EXPECT_EQ(got.b, isBlue ? 255 : 0) << x << "," << y;
    }
  for (Overlay* o : {&first, &second, &third}) o->shutdown();
}

TEST_F(OverlayGl, AnchorsPlaceTheGivenPointOfTheBox) {
  Overlay o;
  initOverlay(o);
  Bytes pic(6 * 4 * 4, 255);
  o.setImage(pic, 6, 4);
  auto bounds = [&](const Bytes& px) {
    int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (pixel(px, x, y).r) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    return std::vector<int>{x0, y0, x1, y1};
  };
  target(30, 20, {0, 0, 0, 255});
  o.drawAt(30, 20, 13, 9);
  const Bytes at = read();
  EXPECT_EQ(bounds(at), (std::vector<int>{10, 7, 15, 10}));
  target(30, 20, {0, 0, 0, 255});
  o.drawAnchored(30, 20, 13, 9, 0.5f, 0.5f);
  EXPECT_EQ(read(), at);
  target(30, 20, {0, 0, 0, 255});
  o.drawAnchored(30, 20, 13, 9, 1, 1);  // bottom-right corner on the point
  EXPECT_EQ(bounds(read()), (std::vector<int>{7, 5, 12, 8}));
  target(30, 20, {0, 0, 0, 255});
  o.drawAnchored(30, 20, 13, 9, 0, 0);
  EXPECT_EQ(bounds(read()), (std::vector<int>{13, 9, 18, 12}));
  // No window, nothing drawn.
  target(30, 20, {0, 0, 0, 255});
  o.drawAnchored(0, 20, 13, 9, 0, 0);
  o.draw(30, -1);
  EXPECT_EQ(bounds(read()), (std::vector<int>{30, 20, -1, -1}));
}

TEST(TextFit, NotesBoxesPastTheEdgeOnceEachWithTheLargestOverflow) {
  vesk::textFitMisses().clear();
  vesk::gTextFitChecked = 0;
  vesk::gTextFit = false;
  vesk::textFitNote("off", -50, 0, 10, 10, 100, 100);
  EXPECT_EQ(vesk::gTextFitChecked, 0u);
  vesk::gTextFit = true;
  struct Note {
    const char* text;
    float x, y, w, h;
    int sw, sh;
  };
  const Note notes[] = {
      {"one", 1, 0, 100, 10, 100, 100},      // 1 px past the right edge: ignored
      {"two", 2, 0, 100, 10, 100, 100},      // 2 px: recorded
      {"top", 10, -2.6f, 5, 5, 100, 100},    // 2.6 px past the top: 3
      {"two", 0, 95, 10, 10, 640, 100},      // 5 px past the bottom, larger
      {"two", -3, 0, 10, 10, 100, 100},      // 3 px past the left, smaller
      {"", -50, 0, 10, 10, 100, 100},        // no text
      {"none", -50, 0, 10, 10, 0, 100},      // no window
      {"fits", 0, 0, 100, 100, 100, 100},
  };
  for (const Note& n : notes) vesk::textFitNote(n.text, n.x, n.y, n.w, n.h, n.sw, n.sh);
  EXPECT_EQ(vesk::gTextFitChecked, 6u);
  const auto& misses = vesk::textFitMisses();
  ASSERT_EQ(misses.size(), 2u);
  EXPECT_EQ(misses[0].text, "two");
  EXPECT_EQ(misses[0].overflow, 5);
  EXPECT_EQ(misses[0].screenW, 100) << "the first sighting's window";
  EXPECT_EQ(misses[0].screenH, 100);
  EXPECT_EQ(misses[1].text, "top");
  EXPECT_EQ(misses[1].overflow, 3);
  vesk::gTextFit = false;
  vesk::textFitMisses().clear();
}

// Drawn boxes note themselves under their lines or their picture size.
TEST_F(OverlayGl, DrawnBoxesOutsideTheWindowAreNoted) {
  Overlay o;
  initOverlay(o);
  vesk::gTextFit = true;
  target(100, 60, {0, 0, 0, 255});
  o.setImage(Bytes(64 * 32 * 4, 200), 64, 32);
  o.drawAt(100, 60, 0, 30);  // 32 px past the left edge
  o.draw(100, 60);           // fits
  o.setText({"a", "b"}, 4);  // 13 x 31 at scale 4: 52 x 124 from (8, 8)
  o.draw(100, 60);
  ASSERT_EQ(vesk::textFitMisses().size(), 2u);
  EXPECT_EQ(vesk::textFitMisses()[0].text, "[picture 64x32]");
  EXPECT_EQ(vesk::textFitMisses()[0].overflow, 32);
  EXPECT_EQ(vesk::textFitMisses()[1].text, "a | b");
  EXPECT_EQ(vesk::textFitMisses()[1].overflow, 8 + 4 * 31 - 60);
  EXPECT_EQ(vesk::gTextFitChecked, 3u);

  // Every two lines are parted, empty ones too.
  const struct {
    std::vector<std::string> lines;
    const char* note;
  } cases[] = {{{"", "b"}, " | b"}, {{"a", "", "c"}, "a |  | c"}, {{"", ""}, " | "}};
  for (const auto& c : cases) {
    vesk::textFitMisses().clear();
    o.setText(c.lines, 4);
    o.draw(100, 60);
    ASSERT_EQ(vesk::textFitMisses().size(), 1u) << c.note;
    EXPECT_EQ(vesk::textFitMisses()[0].text, c.note);
  }
}

// A synthetic font: 'A' and U+4E00 are boxes of 600 x 700 units with an
// advance of 600; the Hebrew alef is a box of 3000 x 700 with an advance of
// 3000. 1000 units per em, capitals 700 high.
struct BoxFont {
  vesk::render::TtfFont font;
  vesk::render::TtfText chain;
  BoxFont() {
    using vesk::test::TtContour;
    vesk::test::FontSpec spec;
    spec.os2Version = 2;
    spec.os2CapHeight = 700;
    spec.advances = {500, 600, 3000};
    spec.cmap = {{'A', 1}, {0x05D0, 2}, {0x4E00, 1}};
    const TtContour narrow = {{0, 0}, {0, 700}, {600, 700}, {600, 0}};
    const TtContour wide = {{0, 0}, {0, 700}, {3000, 700}, {3000, 0}};
    const std::string bytes = vesk::test::trueTypeFont({{}, {{narrow}}, {{wide}}}, spec);
    std::string error;
    EXPECT_TRUE(font.loadMemory(Bytes(bytes.begin(), bytes.end()), error)) << error;
    chain.fonts = {&font};
  }
};

// Columns of the texture that hold ink in rows y0..y1.
std::vector<int> inkColumns(const Bytes& px, int w, int y0, int y1) {
  std::vector<int> out;
  for (int x = 0; x < w; ++x)
    for (int y = y0; y <= y1; ++y)
      if (px[(static_cast<size_t>(y) * w + x) * 4] > 0) {
        out.push_back(x);
        break;
      }
  return out;
}

std::vector<int> span(int a, int b) {
  std::vector<int> v;
  for (int i = a; i <= b; ++i) v.push_back(i);
  return v;
}

// TrueType text sits on the debug font's grid: 8s a column (16s for CJK),
// each code point centred in its cell, right-to-left lines right-aligned and
// widening the box when they need more columns.
TEST_F(OverlayGl, TrueTypeTextKeepsTheDebugFontGrid) {
  BoxFont f;
  Overlay o;
  initOverlay(o);
  struct Case {
    std::vector<std::string> lines;
    int scale, w, h;
  };
  // px = 6s x 1000 / 700 x 0.9: a narrow box is 4.63s wide, an alef 23.1s.
  const Case cases[] = {
      {{"AA"}, 1, 2 * 8 + 12, 20},
      {{"\xE4\xB8\x80" "A", "A"}, 1, 3 * 8 + 12, 2 * 11 + 9},
      {{"\xD7\x90\xD7\x90"}, 1, 6 * 8 + 12, 20},  // 46.3 px of alefs: 6 columns
      {{"AA"}, 2, 2 * 16 + 24, 40},
      {{}, 2, 24, 18},
      {{"A"}, 200'000'000, 0, 0},  // 4 x 10^9 pixels wide: no box, nothing allocated
  };
  for (const Case& c : cases) {
    o.scale = c.scale;
    o.setTextTtf(c.lines, f.chain);
    EXPECT_TRUE(o.unscaled);
    ASSERT_EQ(o.width, c.w) << c.lines.size() << " lines at scale " << c.scale;
    if (c.w) {
      ASSERT_EQ(o.height, c.h);
    }
  }

  // Ink columns and rows at scale 1: the baseline of line 0 is row 13; the
  // boxes are 5.4 px high.
  o.scale = 1;
  o.setTextTtf({"AA"}, f.chain);
  Bytes px = textureOf(o);
  EXPECT_EQ(inkColumns(px, o.width, 0, o.height - 1), [] {
    auto v = span(7, 11);  // pen at (8 - 4.63) / 2 + 6 = 7.69, bitmap from its floor
    auto w = span(15, 19);
    v.insert(v.end(), w.begin(), w.end());
    return v;
  }());
  for (int y = 0; y < o.height; ++y)
    EXPECT_EQ(px[(static_cast<size_t>(y) * o.width + 9) * 4] > 0, y >= 7 && y <= 12) << "row " << y;
  // A fully covered pixel takes the colour; the box keeps its background.
  const std::uint8_t* inside = &px[(static_cast<size_t>(10) * o.width + 9) * 4];
  EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2], inside[3]}), (std::vector<int>{235, 235, 220, 255}));
  const std::uint8_t* bg = &px[(static_cast<size_t>(2) * o.width + 2) * 4];
  EXPECT_EQ((std::vector<int>{bg[0], bg[1], bg[2], bg[3]}), (std::vector<int>{0, 0, 0, 170}));

  // CJK takes two columns: its box is centred in 16 px, the next cell is col 2.
  o.setTextTtf({"\xE4\xB8\x80" "A"}, f.chain);
  px = textureOf(o);
  EXPECT_EQ(inkColumns(px, o.width, 0, 16), [] {
    auto v = span(11, 15);  // (16 - 4.63) / 2 + 6 = 11.69
    auto w = span(23, 27);  // 7.69 + 16
    v.insert(v.end(), w.begin(), w.end());
    return v;
  }());

  // Right to left: the run ends 6 px from the right edge.
  o.setTextTtf({"\xD7\x90\xD7\x90"}, f.chain);
  px = textureOf(o);
  const auto cols = inkColumns(px, o.width, 0, o.height - 1);
  ASSERT_FALSE(cols.empty());
  // The pen starts at 60 - 6 - 46.3 = 7.7 and ends at 53.7, the bitmaps
  // from the floor of the pen.
  EXPECT_EQ(cols, span(7, 53));
}

// Plain lines never need a font: with no language loaded every text goes
// to the debug font, bytes without a glyph shown as '?'.
TEST_F(OverlayGl, WithoutAFontEveryTextUsesTheDebugFont) {
  Overlay o;
  initOverlay(o);
  o.setText({"\xD0\x9F\xD1\x80"}, 1);  // two Cyrillic letters, four bytes
  EXPECT_FALSE(o.unscaled);
  EXPECT_EQ(o.width, 8 * 4 + 12);
}

// The skip ring: faint (0.22) where it is not filled, strong (0.95) where it
// is, the fill growing clockwise from twelve o'clock.
TEST_F(OverlayGl, SkipRingFillsClockwiseFromTwelve) {
  vesk::SkipRing ring;
  std::string error;
  ASSERT_TRUE(ring.init(error)) << error;
  // Alpha at an angle (degrees clockwise from up) on the ring's mid radius.
  auto alphaAt = [&](const Bytes& px, double degrees, double radius) {
    const double t = degrees * M_PI / 180;
    const int x = static_cast<int>(std::floor(50 + std::sin(t) * radius * 40));
    const int y = static_cast<int>(std::floor(50 - std::cos(t) * radius * 40));
    return pixel(px, x, y).r / (0.86 * 255);
  };
  struct Case {
    float fill;
    double topRight, bottomRight, bottomLeft, topLeft, at80, at100;
  };
  const Case cases[] = {
      {0.0f, 0.22, 0.22, 0.22, 0.22, 0.22, 0.22},
      {0.25f, 0.95, 0.22, 0.22, 0.22, 0.95, 0.22},
      {0.6f, 0.95, 0.95, 0.22, 0.22, 0.95, 0.95},
      {1.0f, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95},
  };
  for (const Case& c : cases) {
    target(100, 100, {0, 0, 0, 0});
    ring.draw(100, 100, 50, 50, 80, c.fill);
    const Bytes px = read();
    SCOPED_TRACE(testing::Message() << "fill " << c.fill);
    EXPECT_NEAR(alphaAt(px, 45, 0.82), c.topRight, 0.01);
    EXPECT_NEAR(alphaAt(px, 135, 0.82), c.bottomRight, 0.01);
    EXPECT_NEAR(alphaAt(px, 225, 0.82), c.bottomLeft, 0.01);
    EXPECT_NEAR(alphaAt(px, 315, 0.82), c.topLeft, 0.01);
    EXPECT_NEAR(alphaAt(px, 80, 0.82), c.at80, 0.01);
    EXPECT_NEAR(alphaAt(px, 100, 0.82), c.at100, 0.01);
    // Inside the ring, outside it and beyond the square: nothing.
    EXPECT_EQ(pixel(px, 50, 50).r, 0);
    EXPECT_EQ(alphaAt(px, 30, 0.5), 0);
    EXPECT_EQ(pixel(px, 11, 11).r, 0);
    EXPECT_EQ(pixel(px, 95, 50).r, 0);
    // Green and blue follow the ring's colour.
    const Rgba p = pixel(px, 50 + 23, 50 - 23);
    EXPECT_NEAR(p.g, p.r * 0.06 / 0.86, 1.5);
  }
  // No window or no program: nothing drawn.
  target(100, 100, {0, 0, 0, 0});
  ring.draw(0, 100, 50, 50, 80, 1);
  vesk::SkipRing never;
  never.draw(100, 100, 50, 50, 80, 1);
  EXPECT_EQ(read(), Bytes(100 * 100 * 4, 0));
  ring.shutdown();
  EXPECT_EQ(ring.vao, 0u);
}

// A stage that does not compile or a program that does not link fails init
// with the layer's message.
PFNGLCOMPILESHADERPROC gRealCompile = nullptr;
PFNGLLINKPROGRAMPROC gRealLink = nullptr;
void APIENTRY noCompile(GLuint) {}
void APIENTRY noLink(GLuint) {}

TEST_F(OverlayGl, FailedShadersGiveTheirMessages) {
  struct Case {
    bool breakCompile;
    std::string overlayError, ringError;
  };
  const Case cases[] = {{true, "overlay shader: ", "overlay shader: "},
                        {false, "overlay shader link failed", "skip ring shader link failed"}};
  gRealCompile = gl::CompileShader;
  gRealLink = gl::LinkProgram;
  for (const Case& c : cases) {
    if (c.breakCompile) {
      gl::CompileShader = noCompile;
    } else {
      gl::LinkProgram = noLink;
    }
    Overlay o;
    vesk::SkipRing ring;
    std::string oe, re;
    const bool overlayOk = o.init(oe), ringOk = ring.init(re);
    gl::CompileShader = gRealCompile;
    gl::LinkProgram = gRealLink;
    EXPECT_FALSE(overlayOk);
    EXPECT_FALSE(ringOk);
    EXPECT_EQ(oe.substr(0, c.overlayError.size()), c.overlayError);
    EXPECT_EQ(re.substr(0, c.ringError.size()), c.ringError);
    if (!c.breakCompile) {
      EXPECT_EQ(oe, c.overlayError);
    }
    EXPECT_EQ(o.shaderProgram, 0u);
    EXPECT_EQ(ring.shaderProgram, 0u);
    EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR));
  }
  Overlay o;
  initOverlay(o);
  o.shutdown();
  EXPECT_EQ(o.texture, 0u);
  EXPECT_EQ(o.vao, 0u);
}

}  // namespace
