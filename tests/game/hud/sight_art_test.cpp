// The sights' pictures: the pixel-art sizes, the built-in arcade sight, the
// seats' colours and ramps, and custom pictures written with libpng.
#include "game/hud/sight_art.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

// A w x h PNG of one RGBA colour, written with libpng.
void writePng(const std::string& path, int w, int h, const std::uint8_t rgba[4]) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a failure by jumping back to this setjmp, so it has to be armed before the
  // write calls below. Coming back with a non-zero value fails the assertion, which ends only this
  // helper and not the calling test.
  ASSERT_FALSE(setjmp(png_jmpbuf(png)));
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(std::size_t(w) * 4);
  // The picture has one colour, so one row of w pixels is built and written h times.
  for (int x = 0; x < w; ++x) std::copy(rgba, rgba + 4, row.begin() + 4 * x);
  for (int y = 0; y < h; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the stream, so the whole picture is on disk before a test reads it back.
  std::fclose(f);
}

// Pixels lie row by row, four bytes each, so (12, 1) of a 25-wide picture starts at byte (25 + 12)
// * 4 = 148. Nothing checks the range: x and y must lie inside a picture that is not empty.
const std::uint8_t* px(const SightArt& art, int x, int y) {
  return art.pixels.data() + (std::size_t(y) * std::size_t(art.width) + std::size_t(x)) * 4;
}
// Packs a pixel as 0xRRGGBB. Alpha is dropped, so tests that care about coverage read byte 3
// through px as well.
std::uint32_t rgbAt(const SightArt& art, int x, int y) {
  const std::uint8_t* p = px(art, x, y);
  return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

// Makes a seat's art without any custom sets. Success is expected for every style passed,
// kSightOff included, whose picture is simply empty; a style that may fail needs a direct call
// instead.
SightArt art(int style, int size, int thickness, int height, int colourSeat = 0, int colour = 0) {
  SeatSight s;
  s.style = style;
  s.size = size;
  s.thickness = thickness;
  s.colour = colour;
  SightArt a;
  EXPECT_TRUE(seatSightArt(s, false, nullptr, {}, colourSeat, height, a, nullptr));
  return a;
}

TEST(SightArt, SimpleCrossSizes) {
  struct Case {
    int size, thickness, height;
    int R, n, w;
  };
  // The side n is 2R + 1, which leaves one centre pixel with R on either side: 12 gives 25, 43
  // gives 87 and 7 gives 15. The hot spot is that centre.
  const Case cases[] = {{2, 1, 480, 12, 25, 2}, {4, 3, 1080, 43, 87, 4}, {0, 0, 480, 7, 15, 1}};
  for (const Case& c : cases) {
    const SightArt a = art(kSightCross, c.size, c.thickness, c.height);
    EXPECT_EQ(a.width, c.n);
    EXPECT_EQ(a.drawWidth, c.n);
    EXPECT_EQ(a.hotX, c.R);
    EXPECT_FALSE(a.smooth);
    // Row 1, the vertical bar's first row: w shape pixels, one outline each side.
    int shape = 0, outline = 0;
    for (int x = 0; x < a.width; ++x) {
      // Each comparison adds 0 or 1, so a pixel counts only with exactly this colour at full
      // alpha. A half-transparent edge would fall out of both counts.
      shape += rgbAt(a, x, 1) == 0xFF3C3C && px(a, x, 1)[3] == 255;
      outline += rgbAt(a, x, 1) == 0x140008 && px(a, x, 1)[3] == 255;
    }
    EXPECT_EQ(shape, c.w) << c.height;
    EXPECT_EQ(outline, 2) << c.height;
    // The bars' ends are open: row 0 is empty.
    for (int x = 0; x < a.width; ++x) EXPECT_EQ(px(a, x, 0)[3], 0);
  }
}

// Steps 0 and 1 give the same bytes because the step below 1 is already the thinnest; step 2 is
// the first that shows a change.
TEST(SightArt, TheCappedCrossIsOneThicknessStepThinner) {
  EXPECT_EQ(art(10, 2, 1, 480).pixels, art(10, 2, 0, 480).pixels);
  EXPECT_NE(art(10, 2, 2, 480).pixels, art(10, 2, 1, 480).pixels);
  // The other drawn styles do change with the step.
  EXPECT_NE(art(kSightRing, 2, 1, 480).pixels, art(kSightRing, 2, 0, 480).pixels);
  // The stored-only styles draw as their siblings.
  EXPECT_EQ(art(kSightDottedRing, 2, 1, 480).pixels, art(kSightRing, 2, 1, 480).pixels);
  EXPECT_EQ(art(kSightPointer, 2, 1, 480).pixels, art(kSightCross, 2, 1, 480).pixels);
  EXPECT_TRUE(art(kSightOff, 2, 1, 480).pixels.empty());
}

TEST(SightArt, BuiltInArcadeSightWithoutSprites) {
  const SightArt a = art(kSightPc, 2, 1, 960, 1);
  ASSERT_EQ(a.width, 36);
  ASSERT_EQ(a.height, 36);
  // The picture keeps its 36 pixels and only the drawn size grows: a height of 960 is twice 480,
  // so 72. The hot spot is in drawn pixels too, hence 36 and not 18.
  EXPECT_EQ(a.drawWidth, 72);
  EXPECT_EQ(a.hotX, 36);
  EXPECT_TRUE(a.smooth);
  // The left wedge's broad end, its outline and the empty corner and centre.
  EXPECT_EQ(rgbAt(a, 2, 17), 0x286EFFu);
  EXPECT_EQ(rgbAt(a, 1, 17), 0x280014u);
  EXPECT_EQ(px(a, 0, 17)[3], 0);
  EXPECT_EQ(px(a, 17, 17)[3], 0);
  // The other arcade style reaches the same built-in picture, here in the first seat's colour.
  // Rows 17 and 18 are the two middle rows of 36.
  EXPECT_EQ(rgbAt(art(kSightArcade, 2, 1, 480, 0), 2, 18), 0xFF281Eu);
}

TEST(SightArt, ColourSeatsAndColours) {
  // The blue art of the fourth seat through its ramp: yellow.
  const SightArt ramp = art(kSightCross, 2, 1, 480, 3, 0);
  // Column 12 is the hot spot's column and row 1 the first drawn row, so this pixel lies on the
  // vertical bar. The ramp is checked by ranges, not by an exact colour.
  const std::uint8_t* p = px(ramp, 12, 1);
  EXPECT_EQ(p[0], 255);
  EXPECT_GT(p[1], 220);
  EXPECT_LT(p[2], p[1] / 2);
  // A chosen colour by brightness, no ramp: the brightest pixels take it whole.
  const SightArt yellow = art(kSightCross, 2, 1, 480, 3, 5);
  EXPECT_EQ(rgbAt(yellow, 12, 1), 0xFFE128u);
  // Another seat's art ends at the same value, so a chosen colour does not depend on the seat it
  // started from.
  EXPECT_EQ(rgbAt(art(kSightCross, 2, 1, 480, 2, 5), 12, 1), 0xFFE128u);
}

class CustomSightArt : public ::testing::Test {
 protected:
  test::TempDir dir;
  SightArt a;
  std::string error;
  // Calls sightPixelArt directly so that a test can see it return false. Colour 0 becomes
  // 0x000000, which means no chosen colour and leaves a shared picture to the seat's own. The art
  // and error are members and carry over from one call to the next.
  bool make(const CustomSight* set, int colourSeat, int height = 1080, int colour = 0) {
    return sightPixelArt(kSightCustom, 2, 1, set, height, colourSeat, a, &error,
                         sightColourRgb(colour));
  }
};

TEST_F(CustomSightArt, SharedPictureInTheSeatColour) {
  const std::uint8_t grey[4] = {200, 200, 200, 255};
  writePng(dir.file("c.png"), 20, 10, grey);
  const CustomSight set{"c", dir.file("c.png"), "", true};
  ASSERT_TRUE(make(&set, 1)) << error;
  // A shared picture is multiplied by the seat's colour, channel by channel, rounding down: grey
  // 200 with (90, 170, 255) gives (70, 133, 200).
  EXPECT_EQ(rgbAt(a, 3, 3), (200u * 90 / 255) << 16 | (200u * 170 / 255) << 8 | 200u);
  EXPECT_EQ(a.drawWidth, 20);
  EXPECT_FALSE(a.smooth);
  ASSERT_TRUE(make(&set, 2)) << error;
  EXPECT_NE(rgbAt(a, 3, 3), (200u * 90 / 255) << 16 | (200u * 170 / 255) << 8 | 200u);
  // Custom pictures have their own size at a height of 1080. Half that height draws 20 pixels as
  // 10, and the shrunken picture asks for smoothing.
  ASSERT_TRUE(make(&set, 0, 540)) << error;
  EXPECT_EQ(a.drawWidth, 10);
  EXPECT_TRUE(a.smooth);
}

TEST_F(CustomSightArt, SecondPictureAtTheFirstOnesSize) {
  const std::uint8_t red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
  writePng(dir.file("p1.png"), 64, 64, red);
  writePng(dir.file("p2.png"), 32, 32, blue);
  const CustomSight set{"pair", dir.file("p1.png"), dir.file("p2.png"), false};
  // Colour 2 is passed on purpose: the pure blue read below shows that it has no effect on a set
  // that is not shared.
  ASSERT_TRUE(make(&set, 1, 1080, 2)) << error;
  EXPECT_EQ(a.width, 32);
  // The second seat's 32 pixels are stretched to the first picture's 64, so both seats' sights
  // cover the same area. This exact doubling stays unsmoothed.
  EXPECT_EQ(a.drawWidth, 64);
  EXPECT_EQ(a.drawHeight, 64);
  EXPECT_FALSE(a.smooth);
  // Per-seat pictures keep their own colours.
  EXPECT_EQ(rgbAt(a, 0, 0), 0x0000FFu);
}

TEST_F(CustomSightArt, UnusableSetsDrawTheSimpleCross) {
  // The reference cross uses the same size, thickness, height and seat as the make calls below, so
  // the bytes can be compared whole.
  const SightArt cross = [] {
    SightArt c;
    sightPixelArt(kSightCross, 2, 1, nullptr, 1080, 0, c, nullptr, 0);
    return c;
  }();
  // A false result still fills the art with the cross, so a caller has something to draw while it
  // reports the error.
  EXPECT_FALSE(make(nullptr, 0));
  EXPECT_EQ(error, "not found");
  EXPECT_EQ(a.pixels, cross.pixels);

  dir.write("bad.png", "not a picture");
  const CustomSight broken{"bad", dir.file("bad.png"), "", true};
  EXPECT_FALSE(make(&broken, 0));
  EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
  EXPECT_EQ(a.pixels, cross.pixels);

  // Pictures past 1024 on a side are refused.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // One side past the limit is enough to refuse a picture, even at 4 rows. The limit itself is
  // allowed, as the 1024-wide picture below shows.
  writePng(dir.file("big.png"), 1025, 4, white);
  const CustomSight big{"big", dir.file("big.png"), "", true};
  EXPECT_FALSE(make(&big, 0));
  EXPECT_EQ(error, dir.file("big.png") + ": larger than 1024 x 1024");
  writePng(dir.file("edge.png"), 1024, 4, white);
  const CustomSight edge{"edge", dir.file("edge.png"), "", true};
  EXPECT_TRUE(make(&edge, 0)) << error;
}

}  // namespace
}  // namespace vesk::game
