// One HUD made on a real OpenGL 3.3 context for a suite, copied for each
// test over a runtime on a synthetic board, and frames read back.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/hud/hud.h"
#include "render/gl.h"
#include "render/png.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"
#include "tests/support/hud_board.h"
#include "tests/support/output_folder.h"

namespace vesk::test {

class HudGlTest : public GlTest, public HudBoard {
 protected:
  static void SetUpTestSuite() {
    GlTest::SetUpTestSuite();
    if (!gl()) return;
    EXPECT_EQ(gl::load(), nullptr);
    base = std::make_unique<game::Hud>();
    std::string error;
    EXPECT_TRUE(base->init(error)) << error;
  }
  static void TearDownTestSuite() {
    base.reset();
    GlTest::TearDownTestSuite();
  }
  void SetUp() override {
    GlTest::SetUp();
    hud = *base;
  }
  void TearDown() override { EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR)); }

  // The PC look with a loaded but empty set of sprites, to which the tests
  // add pictures of their own.
  void pcLookWithEmptySprites() {
    hud.pcSprites = assets::PcSprites();
    hud.pcSprites.sprites.resize(assets::PcSprites::kUsCount);
    rt.pcModels = true;
  }

  // The frame drawn over a grey (100) window, read back.
  std::vector<std::uint8_t> frame(GlTarget& target) {
    target.clear(100, 100, 100);
    hud.draw(rt, target.width(), target.height(), {}, false, {});
    return target.rgba();
  }

  static inline std::unique_ptr<game::Hud> base;
  game::Hud hud;
};

// The colour of a read-back pixel as a letter: r, g, b, w (white), k
// (black), e (the grey of an empty window), ? otherwise.
inline char colourAt(const std::vector<std::uint8_t>& pic, int w, int x, int y) {
  const int r = channelAt(pic, w, x, y, 0), g = channelAt(pic, w, x, y, 1),
            b = channelAt(pic, w, x, y, 2);
  if (r > 200 && g < 50 && b < 50) return 'r';
  if (g > 200 && r < 50 && b < 50) return 'g';
  if (b > 200 && r < 50 && g < 50) return 'b';
  if (r > 200 && g > 200 && b > 200) return 'w';
  if (r < 5 && g < 5 && b < 5) return 'k';
  if (r == 100 && g == 100 && b == 100) return 'e';
  return '?';
}

// The colour letters of n pixels of row y, from x on by dx a pixel.
inline std::string colourRun(const std::vector<std::uint8_t>& pic, int w, int x, int dx, int y,
                             int n) {
  std::string run;
  for (int k = 0; k < n; ++k) run += colourAt(pic, w, x + k * dx, y);
  return run;
}

// A sprite's own colour, so that a picture shows which sprite drew a pixel.
inline std::array<std::uint8_t, 4> spriteColour(int sprite) {
  return {std::uint8_t(sprite & 0xFF), std::uint8_t(sprite >> 8), 77, 255};
}
// A w x h sprite of its own colour in the set.
inline void addSolidSprite(assets::PcSprites& sprites, int sprite, int w, int h) {
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
  const auto c = spriteColour(sprite);
  for (std::size_t i = 0; i < px.size(); i += 4) std::copy(c.begin(), c.end(), px.begin() + std::ptrdiff_t(i));
  sprites.addImage(sprite, w, h, std::move(px));
}
// The bounding box and count of the pixels of exactly one colour in a
// 640 x 480 picture.
struct PixelBox {
  int x0 = 640, y0 = 480, x1 = -1, y1 = -1, count = 0;
  bool operator==(const PixelBox&) const = default;
};
inline PixelBox boxOf(const std::vector<std::uint8_t>& pic, const std::array<std::uint8_t, 4>& c) {
  PixelBox b;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t* p = pic.data() + (std::size_t(y) * 640 + std::size_t(x)) * 4;
      if (!std::equal(c.begin(), c.end(), p)) continue;
      b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y), b.count + 1};
    }
  return b;
}
inline std::array<std::uint8_t, 4> pixelOf(const std::vector<std::uint8_t>& pic, int x, int y) {
  std::array<std::uint8_t, 4> p;
  std::copy_n(pic.data() + (std::size_t(y) * 640 + std::size_t(x)) * 4, 4, p.begin());
  return p;
}

// The file of a read-back frame kept for review.
inline std::string reviewPath(const std::string& name) { return outputFolder("hud_frames") + "/" + name + ".png"; }

// Writes a read-back frame with libpng into the tests' hud_frames output
// folder, for review; true when the file was written whole.
inline bool writeReviewPng(const std::string& name, const std::vector<std::uint8_t>& rgba, int w,
                           int h) {
  const std::string path = reviewPath(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && !setjmp(png_jmpbuf(png));
  if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
      png_write_row(png, rgba.data() + std::size_t(y) * std::size_t(w) * 4);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0 && ok;
}

// The frame written for review, then read back by the program's own PNG
// reader: the file holds what was drawn.
inline void review(const std::string& name, const std::vector<std::uint8_t>& rgba, int w, int h) {
  ASSERT_TRUE(writeReviewPng(name, rgba, w, h)) << name;
  int rw = 0, rh = 0;
  std::vector<std::uint8_t> back;
  std::string error;
  ASSERT_TRUE(readPngRgba(reviewPath(name), rw, rh, back, error)) << error;
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  EXPECT_TRUE(back == rgba) << name;
}

}  // namespace vesk::test
