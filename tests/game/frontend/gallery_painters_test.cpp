// The portraits layout's canvas painters drawn into a 640 x 480 canvas and
// read back: the translucent panel's exact blending, border and torn edges,
// the thumbnail tile with its border and a short picture left out, the card
// picture scaled into its frame, and the page dots' places.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

using Px = std::array<int, 4>;

// Draws single widgets straight into a 640 x 480 canvas of four bytes a pixel and compares chosen
// pixels with worked values. The constructor points the front end at the canvas and resets its
// stack, which has to happen before a painter is called. A test then builds a widget, sets a
// picture hook if the painter needs one, draws and reads back through at(). Drawing adds to what
// is already there, so tests refill the canvas when an earlier result would hide the new one.
class GalleryPainters : public ::testing::Test {
 protected:
  GalleryPainters() : pixels(640 * 480 * 4, 0) {
    f.canvas = &pixels;
    f.logicalWidth = 640;
    f.stackReset();
  }
  Px at(int x, int y) const {
    const std::uint8_t* p = pixels.data() + (std::size_t(y) * 640 + std::size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  void fill(std::uint8_t grey, std::uint8_t alpha) {
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = pixels[i + 1] = pixels[i + 2] = grey;
      pixels[i + 3] = alpha;
    }
  }
  // The last two numbers mean what the painter makes of them. drawFill takes a colour as
  // 0xAARRGGBB and an edge style, 1 torn or 2 bordered; drawTile an entry and 1 for selected;
  // drawDots a count and the current dot.
  static Widget widget(int x, int y, int w, int h, int number, int second) {
    Widget wd;
    wd.x = x, wd.y = y, wd.w = w, wd.h = h;
    wd.kind = number;
    wd.id = static_cast<std::int16_t>(second);
    return wd;
  }
  Frontend f;
  std::vector<std::uint8_t> pixels;
};

TEST_F(GalleryPainters, FillBlendsExactlyAndKeepsTheLargerAlpha) {
  fill(100, 255);
  Widget w = widget(10, 10, 20, 20, static_cast<int>(0x80FF0000u), 0);
  f.drawFill(w);
  // (255 * 128 + 100 * 127) / 255 = 177 and 100 * 127 / 255 = 49, rounded down.
  EXPECT_EQ(at(15, 15), (Px{177, 49, 49, 255}));
  EXPECT_EQ(at(30, 15), (Px{100, 100, 100, 255})) << "outside the rectangle";

  fill(0, 0);
  f.drawFill(w);
  EXPECT_EQ(at(15, 15)[3], 128) << "over a transparent canvas the coverage becomes the alpha";

  fill(100, 255);
  Widget clear = widget(10, 10, 20, 20, 0x00FF0000, 0);
  f.drawFill(clear);
  EXPECT_EQ(at(15, 15), (Px{100, 100, 100, 255})) << "alpha 0 changes nothing";
}

TEST_F(GalleryPainters, FillBorderIsOpaqueAndMissingWhereTheCanvasClipsIt) {
  fill(0, 0);
  // The rectangle covers columns 630 to 649, so its right border would be at 649, off the canvas.
  // It is dropped there and not moved in to column 639.
  Widget w = widget(630, 100, 20, 10, 0x20000000, 2);
  f.drawFill(w);
  EXPECT_EQ(at(630, 105), (Px{200, 80, 80, 255})) << "left edge, opaque over a translucent fill";
  EXPECT_EQ(at(635, 100), (Px{200, 80, 80, 255})) << "top edge";
  EXPECT_EQ(at(635, 109), (Px{200, 80, 80, 255})) << "bottom edge";
  EXPECT_EQ(at(639, 105)[3], 0x20) << "the right edge lies off the canvas: the last column is plain fill";
}

TEST_F(GalleryPainters, TornEdgesFollowTheCanvasColumnEveryFrame) {
  // A column whose ragged top is the deepest, 7 rows.
  int column = -1;
  for (int c = 0; c < 640 && column < 0; ++c)
    if ((static_cast<std::uint32_t>(c) * 0x9E3779B1u) >> 29 == 7) column = c;
  ASSERT_GE(column, 0);
  Widget w = widget(0, 40, 640, 60, static_cast<int>(0xFF102030u), 1);
  f.drawFill(w);
  // The rectangle starts at 40, so a depth of 7 leaves rows 40 to 46 clear and 47 is the first one
  // filled.
  EXPECT_EQ(at(column, 46)[3], 0);
  EXPECT_EQ(at(column, 47), (Px{0x10, 0x20, 0x30, 255}));
  const std::vector<std::uint8_t> first = pixels;
  f.drawFill(w);
  EXPECT_EQ(pixels, first) << "the same pattern when drawn again";
  int ragged = 0;
  for (int c = 0; c < 640; ++c) ragged += at(c, 40)[3] == 0;
  // Seven of the eight depths start below the top, about 560 of 640 columns, so 400 is a loose
  // bound.
  EXPECT_GT(ragged, 400) << "most columns start below the top";
}

TEST_F(GalleryPainters, TileGroundThumbnailAndBorder) {
  // 50 x 70 pixels of four bytes, which is the 54 x 74 tile less 2 on each side.
  std::vector<std::uint8_t> thumb(14000, 0);
  for (std::size_t i = 0; i < thumb.size(); i += 4) {
    thumb[i] = 250;
    thumb[i + 3] = 255;
  }
  int asked = -1;
  f.galleryThumb = [&](int entry) -> const std::vector<std::uint8_t>* {
    asked = entry;
    return &thumb;
  };
  Widget w = widget(100, 100, 54, 74, 42, 0);
  f.drawTile(w);
  EXPECT_EQ(asked, 42);
  // Row 1 of the ground: t = 1 - 1/74.
  EXPECT_EQ(at(102, 101), (Px{23, 39, 71, 255}));
  EXPECT_EQ(at(127, 137), (Px{250, 0, 0, 255})) << "the thumbnail centred at (102, 102)";
  // The thumbnail ends at row 171 and the border is row 173, so the ground shows in row 172.
  EXPECT_EQ(at(101, 172), (Px{14, 18, 27, 255})) << "the ground above the bottom border";
  EXPECT_EQ(at(100, 120), (Px{90, 20, 20, 255})) << "a plain tile's 1-pixel border";

  w.flags |= Hovered;
  f.drawTile(w);
  EXPECT_EQ(at(100, 120), (Px{176, 48, 48, 255}));

  w.id = 1;  // selected, whatever the hover
  f.drawTile(w);
  EXPECT_EQ(at(100, 120), (Px{240, 138, 40, 255}));
  EXPECT_EQ(at(101, 120), (Px{240, 138, 40, 255})) << "two pixels thick";

  // One byte short of the full picture. The ground is painted afresh over the old thumbnail, so a
  // red value of 250 could come only from drawing the short one.
  thumb.resize(13999);
  w.id = 0;
  f.drawTile(w);
  EXPECT_NE(at(127, 137)[0], 250) << "a short thumbnail is left out";

  f.galleryThumb = nullptr;
  f.drawTile(w);
  EXPECT_EQ(at(100, 120), (Px{176, 48, 48, 255})) << "no hook: ground and border still";
}

TEST_F(GalleryPainters, CardScalesItsPictureIntoTheFrame) {
  // A 1 x 1 picture fills a square of min(w - 6, h - 6), centred.
  std::vector<std::uint8_t> card = {1, 0, 1, 0, 10, 200, 30, 255};
  f.galleryCard = [&]() -> const std::vector<std::uint8_t>* { return &card; };
  Widget w = widget(100, 50, 172, 96, 0, 0);
  f.drawCard(w);
  EXPECT_EQ(at(100, 50), (Px{138, 106, 80, 255}));
  EXPECT_EQ(at(271, 145), (Px{138, 106, 80, 255}));
  EXPECT_EQ(at(101, 51), (Px{28, 20, 18, 255}));
  // 90 x 90 at (100 + 41, 50 + 3).
  EXPECT_EQ(at(141, 53), (Px{10, 200, 30, 255}));
  EXPECT_EQ(at(230, 142), (Px{10, 200, 30, 255}));
  EXPECT_EQ(at(140, 53), (Px{28, 20, 18, 255}));
  EXPECT_EQ(at(231, 53), (Px{28, 20, 18, 255}));

  // A 2 x 1 picture samples its nearest pixel.
  card = {2, 0, 1, 0, 255, 0, 0, 255, 0, 0, 255, 255};
  f.drawCard(w);
  EXPECT_EQ(at(110, 98), (Px{255, 0, 0, 255}));
  EXPECT_EQ(at(260, 98), (Px{0, 0, 255, 255}));

  // In turn: no bytes, a header cut short, a width of 0, and a 2 x 2 picture with 4 of its 16
  // pixel bytes.
  const std::vector<std::vector<std::uint8_t>> broken = {
      {}, {2, 0}, {0, 0, 1, 0}, {2, 0, 2, 0, 1, 2, 3, 4}};
  for (const auto& b : broken) {
    card = b;
    // Cleared each time, or the frame from an earlier draw would still be there.
    std::fill(pixels.begin(), pixels.end(), 0);
    f.drawCard(w);
    EXPECT_EQ(at(100, 50)[3], 0) << "nothing at all for a picture of " << b.size() << " bytes";
  }
}

TEST_F(GalleryPainters, DotsAreTwelveApartAroundTheCentre) {
  // The centre is 188 / 2 = 94, so three dots stand at 82, 94 and 106. The current dot counts from
  // zero, which makes 1 the middle one.
  Widget w = widget(0, 100, 188, 8, 3, 1);
  f.drawDots(w);
  for (const int cx : {82, 94, 106}) EXPECT_EQ(at(cx, 104)[3], 255) << cx;
  EXPECT_EQ(at(94, 104), (Px{240, 232, 224, 255})) << "the current dot";
  EXPECT_EQ(at(82, 104), (Px{128, 106, 106, 255}));
  EXPECT_EQ(at(97, 104)[3], 255) << "the current dot reaches 3";
  EXPECT_EQ(at(85, 104)[3], 0) << "the others 2";
  EXPECT_EQ(at(88, 104)[3], 0);

  std::fill(pixels.begin(), pixels.end(), 0);
  // A count of 0 still draws one dot, and index 5 matches no dot, so it has the plain colour.
  Widget none = widget(0, 100, 188, 8, 0, 5);
  f.drawDots(none);
  EXPECT_EQ(at(94, 104), (Px{128, 106, 106, 255})) << "one dot, none current";
}

}  // namespace
}  // namespace vesk::game
