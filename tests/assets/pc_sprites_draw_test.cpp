// Drawing the PC sprites into pictures: lookups, clipping, added pictures,
// shades and tints, and the blood texel masks.
#include <gtest/gtest.h>

#include <cstring>

#include "assets/pc_sprites.h"
#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::assets::PcSprites;
using Piece = PcSprites::Piece;
namespace t = vesk::test;

using Rgba = std::array<std::uint8_t, 4>;

std::uint32_t texel(Rgba c) {
  std::uint32_t v;
  std::memcpy(&v, c.data(), 4);
  return v;
}

Rgba at(const std::vector<std::uint8_t>& picture, int stride, int x, int y) {
  const std::uint8_t* p = picture.data() + 4 * (std::size_t(y) * std::size_t(stride) + std::size_t(x));
  return {p[0], p[1], p[2], p[3]};
}

// Sprites over two pages whose texel (x, y) is (x, y, page, 255); texel
// (0, 0) of page 1 is transparent.
struct Fixture {
  PcSprites s;
  Fixture() {
    for (int page : {1, 2}) {
      PcSprites::Page& p = s.pages[page];
      p.resize(65536);
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
          p[std::size_t(y * 256 + x)] = texel({std::uint8_t(x), std::uint8_t(y), std::uint8_t(page), 255});
    }
    s.pages[1][0] = 0;
    s.sprites.resize(8);
    sprite(0, {{0, 0, 4, 4, 8, 8, 1}});
    sprite(1, {{0, 0, 4, 2, 10, 20, 1}, {0, 2, 4, 4, 10, 20, 2}});
    sprite(2, {{0, 0, 4, 2, 10, 20, 1}, {0, 2, 4, 4, 10, 20, 7}});  // page 7 is missing
    sprite(3, {{0, 0, 10, 1, 250, 0, 2}});  // runs off the page's right edge
    sprite(4, {{2, 3, 6, 5, 0, 0, 1}});
    s.sprites[5].shade = 150;
    sprite(5, {{0, 0, 1, 1, 255, 255, 2}});
  }
  void sprite(int n, std::vector<Piece> parts) {
    PcSprites::Sprite& sp = s.sprites[std::size_t(n)];
    sp.width = 4;
    sp.height = 4;
    sp.parts = std::move(parts);
  }
  std::vector<std::uint8_t> picture(int w, int h, std::uint8_t fill = 0) const {
    return std::vector<std::uint8_t>(std::size_t(w * h * 4), fill);
  }
};

TEST(PcSpritesDraw, SpriteZeroAndUnknownNumbersAreNothing) {
  Fixture f;
  EXPECT_FALSE(f.s.drawable(0));
  EXPECT_EQ(f.s.width(0), 0);
  EXPECT_EQ(f.s.height(0), 0);
  EXPECT_TRUE(f.s.image(0).empty());
  EXPECT_FALSE(f.s.drawable(8));
  EXPECT_EQ(f.s.width(8), 0);
  EXPECT_FALSE(f.s.drawable(6));  // no parts
  auto pic = f.picture(640, 480);
  const auto before = pic;
  for (int n : {-1, 0, 6, 8}) f.s.draw(pic, n, 0, 0);
  EXPECT_EQ(pic, before);
  int x = 9, y = 9;
  f.s.origin(0, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(PcSpritesDraw, PartsOnAMissingPageAreSkipped) {
  Fixture f;
  EXPECT_TRUE(f.s.drawable(1));
  EXPECT_FALSE(f.s.drawable(2));
  auto pic = f.picture(16, 16);
  f.s.draw(pic, 2, 3, 3, 0, 0, 16, 16, 16);
  EXPECT_EQ(at(pic, 16, 3, 3), (Rgba{10, 20, 1, 255}));
  EXPECT_EQ(at(pic, 16, 6, 4), (Rgba{13, 21, 1, 255}));
  EXPECT_EQ(at(pic, 16, 3, 5), (Rgba{0, 0, 0, 0}));
  // The picture of its own leaves the missing part transparent.
  const auto image = f.s.image(2);
  ASSERT_EQ(image.size(), 64u);
  EXPECT_EQ(at(image, 4, 1, 1), (Rgba{11, 21, 1, 255}));
  EXPECT_EQ(at(image, 4, 1, 2), (Rgba{0, 0, 0, 0}));
  // With brown pages in use, a part draws only when the brown map has it.
  f.s.brownPages[2] = f.s.pages[2];
  f.s.useBrown = true;
  pic = f.picture(16, 16);
  f.s.draw(pic, 1, 0, 0, 0, 0, 16, 16, 16);
  EXPECT_EQ(at(pic, 16, 0, 0), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(at(pic, 16, 0, 2), (Rgba{10, 20, 2, 255}));
  EXPECT_TRUE(f.s.drawable(1));  // drawable asks the stage pages
}

TEST(PcSpritesDraw, DrawingClipsToThePictureTheClipAndThePage) {
  Fixture f;
  struct Case {
    const char* name;
    int n, x, y, left, top, right, bottom, stride;
    int firstX, lastX;  // the columns drawn on row y, -1 for none
  };
  const Case cases[] = {
      {"left edge", 1, -5, 0, 0, 0, 16, 16, 16, -1, -1},
      {"partly left", 1, -2, 0, 0, 0, 16, 16, 16, 0, 1},
      {"clip box", 1, 0, 0, 2, 0, 3, 16, 16, 2, 2},
      {"stride bounds the clip", 1, 14, 0, 0, 0, 100, 16, 16, 14, 15},
      {"page edge", 3, 0, 0, 0, 0, 16, 16, 16, 0, 5},
      {"stride 0", 1, 0, 0, 0, 0, 16, 16, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pic = f.picture(16, 16);
    f.s.draw(pic, c.n, c.x, c.y, c.left, c.top, c.right, c.bottom, c.stride);
    for (int x = 0; x < 16; ++x) {
      const bool drawn = at(pic, 16, x, 0)[3] != 0;
      EXPECT_EQ(drawn, c.firstX >= 0 && x >= c.firstX && x <= c.lastX) << x;
    }
  }
  // A part with x0 0 drawn at x = -5 shows its columns from the sixth on.
  f.sprite(7, {{0, 0, 10, 1, 0, 0, 2}});
  auto pic = f.picture(16, 16);
  f.s.draw(pic, 7, -5, 0, 0, 0, 16, 16, 16);
  EXPECT_EQ(at(pic, 16, 0, 0), (Rgba{5, 0, 2, 255}));
  EXPECT_EQ(at(pic, 16, 4, 0), (Rgba{9, 0, 2, 255}));
  EXPECT_EQ(at(pic, 16, 5, 0)[3], 0);
  // Rows past the picture's end are not written.
  pic = f.picture(16, 2);
  f.s.draw(pic, 1, 0, 1, 0, 0, 16, 16, 16);
  EXPECT_EQ(pic.size(), 16u * 2 * 4);
  EXPECT_EQ(at(pic, 16, 0, 1), (Rgba{10, 20, 1, 255}));
}

TEST(PcSpritesDraw, TheDefaultDrawIsIntoA640By480Picture) {
  Fixture f;
  auto pic = f.picture(640, 480);
  f.s.draw(pic, 1, 638, 479);
  EXPECT_EQ(at(pic, 640, 639, 479), (Rgba{11, 20, 1, 255}));
  EXPECT_EQ(at(pic, 640, 638, 479), (Rgba{10, 20, 1, 255}));
}

TEST(PcSpritesDraw, OriginAndPagesOfASprite) {
  Fixture f;
  int x = 0, y = 0;
  f.s.origin(4, x, y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
  EXPECT_TRUE(f.s.onPage(1, [](int p) { return p == 2; }));
  EXPECT_FALSE(f.s.onPage(1, [](int p) { return p == 7; }));
  std::vector<int> tried;
  EXPECT_TRUE(f.s.onPage(2, [&](int p) {
    tried.push_back(p);
    return p == 1;
  }));
  EXPECT_EQ(tried, (std::vector<int>{1}));
}

TEST(PcSpritesDraw, AddedPicturesTakeTheSpritesPlace) {
  Fixture f;
  std::vector<std::uint8_t> rgba = {200, 100, 0, 128, 9, 9, 9, 0};
  f.s.addImage(1, 2, 1, std::move(rgba), 1, 1);
  EXPECT_EQ(f.s.width(1), 2);
  EXPECT_EQ(f.s.height(1), 1);
  EXPECT_EQ(f.s.image(1), (std::vector<std::uint8_t>{200, 100, 0, 128, 9, 9, 9, 0}));
  EXPECT_TRUE(f.s.drawable(1));
  f.s.addImage(2, 1, 1, {1, 1, 1, 255});
  EXPECT_TRUE(f.s.drawable(2));
  // Origin and pages stay the sprite's.
  int x = 0, y = 0;
  f.s.origin(1, x, y);
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(f.s.onPage(1, [](int p) { return p == 2; }));
  // Drawn at its offset, blended over the picture; alpha 0 leaves it.
  auto pic = f.picture(8, 8, 255);
  f.s.draw(pic, 1, 2, 3, 0, 0, 8, 8, 8);
  const auto blend = [](int v) { return std::uint8_t((v * 128 + 127 * 255) / 255); };
  EXPECT_EQ(at(pic, 8, 3, 4), (Rgba{blend(200), blend(100), blend(0), 255}));
  EXPECT_EQ(at(pic, 8, 4, 4), (Rgba{255, 255, 255, 255}));
  // A short picture stores nothing and stays with the caller.
  std::vector<std::uint8_t> shortOne(15, 1);
  f.s.addImage(3, 2, 2, std::move(shortOne));
  EXPECT_EQ(shortOne.size(), 15u);
  EXPECT_EQ(f.s.images.count(3), 0u);
  f.s.addImage(3, 0, 2, std::vector<std::uint8_t>(16, 1));
  EXPECT_EQ(f.s.images.count(3), 0u);
  // A new picture replaces the one before.
  f.s.addImage(1, 1, 1, {5, 5, 5, 255});
  EXPECT_EQ(f.s.width(1), 1);
}

TEST(PcSpritesDraw, ShadeDarkensBeforeAnyTint) {
  Fixture f;
  f.s.pages[2][255 * 256 + 255] = texel({255, 255, 255, 255});
  auto pic = f.picture(4, 4);
  f.s.draw(pic, 5, 0, 0, 0, 0, 4, 4, 4);
  EXPECT_EQ(at(pic, 4, 0, 0), (Rgba{150, 150, 150, 255}));
  EXPECT_EQ(at(f.s.image(5), 4, 0, 0), (Rgba{150, 150, 150, 255}));
  // The image of a sprite is never tinted; the draw is.
  const float blue[3] = {0, 0, 1};
  f.s.setTint(1, blue);
  f.s.pages[2][255 * 256 + 255] = texel({200, 50, 40, 255});
  f.s.sprites[5].shade = 0;
  f.s.draw(pic, 5, 0, 0, 0, 0, 4, 4, 4);
  EXPECT_EQ(at(pic, 4, 0, 0), (Rgba{50, 50, 190, 255}));
  EXPECT_EQ(at(f.s.image(5), 4, 0, 0), (Rgba{200, 50, 40, 255}));
  f.s.setTint(1, nullptr);
  EXPECT_EQ(f.s.tintMode, 0);
}

TEST(PcSpritesDraw, TintTexel) {
  struct Case {
    int mode;
    std::array<float, 3> tint;
    Rgba in, out;
  };
  const Case cases[] = {
      {1, {0, 0, 1}, {200, 50, 40, 7}, {50, 50, 190, 7}},
      {1, {0, 0, 1}, {50, 50, 40, 7}, {50, 50, 40, 7}},      // not redder than the rest
      {1, {2, 0, 0}, {200, 0, 0, 255}, {255, 0, 0, 255}},    // clamped
      {2, {1, 0, 0}, {60, 10, 10, 255}, {75, 0, 0, 255}},    // dark red: a dark shade of the tint
      {2, {1, 0, 0}, {128, 128, 128, 255}, {128, 128, 128, 255}},  // grey stays
      {2, {0, 1, 0}, {255, 0, 0, 255}, {69, 255, 69, 255}},        // bright: towards white
      {2, {0, 1, 0}, {10, 10, 60, 255}, {0, 69, 0, 255}},          // bluish counts too
      {2, {0, 1, 0}, {100, 60, 10, 255}, {100, 60, 10, 255}},      // too much green
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]));
    Rgba px = c.in;
    PcSprites::tintTexel(px.data(), c.mode, c.tint.data());
    EXPECT_EQ(px, c.out);
  }
}

TEST(PcSpritesDraw, BloodTexelsTakeTheBloodTint) {
  vesk::test::TempDir pc;
  Fixture f;
  f.s.pcDir = pc.path().string();
  // Green and blue blood differ at texels 0 and 1 of page 2 only; texel 1
  // is transparent in the green file.
  std::vector<std::uint16_t> green(65536, 0x8000 | 5 << 10), blue = green;
  green[1] = 0;
  blue[0] = blue[1] = 0x8000 | 7;
  pc.write("ART/STAGE1/CREATURE/B_RED.VMC", t::vmcFile({{1, std::vector<std::uint16_t>(65536, 0x8000 | 9 << 10)},
                                                        {2, std::vector<std::uint16_t>(65536, 0x8000 | 9 << 10)}},
                                                       false));
  pc.write("ART/STAGE1/CREATURE/B_GREEN.VMC", t::vmcFile({{1, green}, {2, green}}, false));
  pc.write("ART/STAGE1/CREATURE/B_BLUE.VMC", t::vmcFile({{1, std::vector<std::uint16_t>(green)}, {2, blue}}, false));
  f.s.pages[2][0] = texel({60, 10, 10, 255});
  f.s.pages[2][1] = texel({60, 10, 10, 255});
  f.s.pages[2][2] = texel({60, 10, 10, 255});
  f.sprite(7, {{0, 0, 3, 1, 0, 0, 2}});
  const float red[3] = {1, 0, 0};
  testing::internal::CaptureStderr();
  f.s.setBloodTexelTint(red);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("PC sprites: 1 blood texels for Ruvarad Ezavo\n"), std::string::npos) << err;
  EXPECT_EQ(f.s.bloodMasks.size(), 1u);  // page 1 has no blood
  auto pic = f.picture(4, 1);
  f.s.draw(pic, 7, 0, 0, 0, 0, 4, 1, 4);
  EXPECT_EQ(at(pic, 4, 0, 0), (Rgba{75, 0, 0, 255}));
  EXPECT_EQ(at(pic, 4, 1, 0), (Rgba{60, 10, 10, 255}));
  // Off, or with brown pages: the texels as they are.
  f.s.setBloodTexelTint(nullptr);
  f.s.draw(pic, 7, 0, 0, 0, 0, 4, 1, 4);
  EXPECT_EQ(at(pic, 4, 0, 0), (Rgba{60, 10, 10, 255}));
  // The masks are built once a load, also after a failure.
  f.s.bloodMasks.clear();
  f.s.setBloodTexelTint(red);
  EXPECT_TRUE(f.s.bloodMasks.empty());
  PcSprites fresh;
  fresh.pages = f.s.pages;
  fresh.pcDir = "/nowhere";
  fresh.setBloodTexelTint(red);
  EXPECT_TRUE(fresh.masksBuilt);
  EXPECT_TRUE(fresh.bloodTintOn);
  fresh.pcDir = f.s.pcDir;
  fresh.setBloodTexelTint(red);
  EXPECT_TRUE(fresh.bloodMasks.empty());
}

}  // namespace
