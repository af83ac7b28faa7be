// The splash screens' pictures: a splash mod's folder read into the two
// slots, a custom picture fitted into the remake canvas, and the TITLE
// picture scaled into it with its side bars.
#include "game/frontend/splash.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/png.h"
#include "tests/support/jpeg_tools.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using Pixels = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

// The cast comes before the multiplication, so the byte count is worked out in size_t and not in
// int.
Pixels solid(int w, int h, Rgba colour) {
  Pixels p(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < p.size(); i += 4) std::copy(colour.begin(), colour.end(), p.begin() + i);
  return p;
}

// Width is that of the canvas in its current size, and nothing checks the range. A test that
// changes the scale must pass the new width, or it reads a pixel of another row.
Rgba pixelAt(const Pixels& p, int width, int x, int y) {
  const std::size_t i = 4 * (static_cast<std::size_t>(y) * width + x);
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

// A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
// without the file.
void writeJpeg(const test::TempDir& dir, const std::string& name, int w, int h) {
  ASSERT_TRUE(test::cjpeg(test::testPicture(w, h), {"-quality", "90"}, dir.file(name)));
}

void writePng(const test::TempDir& dir, const std::string& name, int w, int h) {
  ASSERT_TRUE(writePngRgba(dir.file(name), w, h, solid(w, h, {200, 100, 50, 255})));
}

TEST(SplashFolder, EachSlotTakesTheFirstFileThatOpensAndTheReportSaysWhat) {
  {
    test::TempDir dir;
    // The ending in capitals must be found too, and the report gives the name as it is on disk.
    writePng(dir, "logo.PNG", 40, 30);
    writeJpeg(dir, "splash.jpeg", 64, 48);
    Frontend fe;
    std::string report;
    // The result counts the slots that were filled. Slot 0 takes the logo and slot 1 the splash,
    // and the report lists them in that order.
    EXPECT_EQ(loadSplashFolder(fe, dir.path().string(), report), 2);
    EXPECT_EQ(report, "logo.PNG 40 x 30; splash.jpeg 64 x 48");
    EXPECT_EQ(fe.splashSlot[0].width, 40);
    EXPECT_EQ(fe.splashSlot[1].height, 48);
  }
  {
    // .png comes before .jpg.
    test::TempDir dir;
    writePng(dir, "splash.png", 20, 10);
    writeJpeg(dir, "splash.jpg", 64, 48);
    Frontend fe;
    std::string report;
    EXPECT_EQ(loadSplashFolder(fe, dir.path().string(), report), 1);
    EXPECT_EQ(report, "splash.png 20 x 10");
    EXPECT_TRUE(fe.splashSlot[0].pixels.empty());
    EXPECT_EQ(fe.splashSlot[1].width, 20);
  }
  {
    // A file that opens but does not read ends the slot's search.
    test::TempDir dir;
    dir.write("logo.png", "not a picture at all");
    writeJpeg(dir, "logo.jpg", 64, 48);
    Frontend fe;
    // Fills the slot beforehand. Otherwise an empty slot after the failed load would not show that
    // it was cleared.
    fe.setCustomSplash(0, solid(2, 2, {1, 2, 3, 255}), 2, 2);
    std::string report;
    EXPECT_EQ(loadSplashFolder(fe, dir.path().string(), report), 0);
    EXPECT_TRUE(fe.splashSlot[0].pixels.empty()) << "a load clears the slot first";
    EXPECT_NE(report.find("logo.png"), std::string::npos) << report;
    EXPECT_EQ(report.find("logo.jpg"), std::string::npos) << report;
  }
  {
    test::TempDir dir;
    Frontend fe;
    // The old text must be gone afterwards: the report is replaced, not added to.
    std::string report = "old";
    EXPECT_EQ(loadSplashFolder(fe, dir.file("missing"), report), 0);
    EXPECT_EQ(report, "no splash.png / splash.jpg or logo.png / logo.jpg in " + dir.file("missing"));
  }
}

TEST(SplashSlots, BadSizesAndSlotsLeaveThemEmpty) {
  struct Case {
    int slot, w, h;
    std::size_t bytes;
    bool set;
  };
  // A picture of 2 x 2 needs 2 x 2 x 4 = 16 bytes. More is accepted, as with 20, but 15 is
  // refused, and so are a side of 0 or less and any slot other than 0 and 1.
  const Case cases[] = {
      {0, 2, 2, 16, true}, {1, 2, 2, 20, true}, {0, 2, 2, 15, false},
      {0, 0, 2, 16, false}, {1, 2, -1, 16, false}, {2, 2, 2, 16, false}, {-1, 2, 2, 16, false},
  };
  for (const Case& c : cases) {
    Frontend fe;
    fe.setCustomSplash(c.slot, Pixels(c.bytes, 7), c.w, c.h);
    // Looks at both slots, so a picture with a bad slot number cannot pass by landing in the other
    // one.
    const bool set = !fe.splashSlot[0].pixels.empty() || !fe.splashSlot[1].pixels.empty();
    EXPECT_EQ(set, c.set) << c.slot << " " << c.w << "x" << c.h << " " << c.bytes;
  }
}

// A front end on the remake canvas of 854 x 480 units at scale 2: 1708 x 960.
struct CustomSplash : ::testing::Test {
  Frontend fe;
  // Filled with 9, which is neither black nor a picture colour here, so bars that were never drawn
  // would show up.
  Pixels canvas = Pixels(1708u * 960 * 4, 9);
  // Stage 1 makes splashCustomDraw show slot 1, which is why the fixture's tests put their
  // pictures there.
  CustomSplash() {
    fe.remakeWidth = 854;
    fe.scale = 2.0f;
    fe.splashStage = 1;
  }
};

TEST_F(CustomSplash, APictureIsFittedWithBlackBars) {
  // The height limits the fit: 1920 x 960 / 1080 is 1706.67, rounded to 1707. The one column left
  // over is too little to share between two sides.
  fe.setCustomSplash(1, solid(1920, 1080, {200, 100, 50, 255}), 1920, 1080);
  fe.splashCustomDraw(canvas);
  // 1707 x 960 from x 0: one black column at the right.
  EXPECT_EQ(pixelAt(canvas, 1708, 0, 0), (Rgba{200, 100, 50, 255}));
  EXPECT_EQ(pixelAt(canvas, 1708, 1706, 959), (Rgba{200, 100, 50, 255}));
  EXPECT_EQ(pixelAt(canvas, 1708, 1707, 500), (Rgba{0, 0, 0, 255}));

  fe.setCustomSplash(1, solid(320, 240, {10, 20, 30, 255}), 320, 240);
  fe.splashCustomDraw(canvas);
  // Enlarged to 1280 x 960, bars of 214 at each side.
  EXPECT_EQ(pixelAt(canvas, 1708, 213, 100), (Rgba{0, 0, 0, 255}));
  // The factor is 960 / 240 = 4, and (1708 - 1280) / 2 = 214. The picture's last column is 214 +
  // 1280 - 1 = 1493.
  EXPECT_EQ(pixelAt(canvas, 1708, 214, 100), (Rgba{10, 20, 30, 255}));
  EXPECT_EQ(pixelAt(canvas, 1708, 1493, 100), (Rgba{10, 20, 30, 255}));
  EXPECT_EQ(pixelAt(canvas, 1708, 1494, 100), (Rgba{0, 0, 0, 255}));

  fe.setCustomSplash(1, solid(100, 100, {255, 255, 255, 0}), 100, 100);
  fe.splashCustomDraw(canvas);
  EXPECT_EQ(pixelAt(canvas, 1708, 854, 480), (Rgba{0, 0, 0, 255})) << "transparent draws as black";
}

TEST_F(CustomSplash, TheFittedCopyIsMadeOncePerCanvasSize) {
  fe.setCustomSplash(1, solid(320, 240, {10, 20, 30, 255}), 320, 240);
  fe.splashCustomDraw(canvas);
  // Changed pixels are not seen while the canvas keeps its size ...
  std::fill(fe.splashSlot[1].pixels.begin(), fe.splashSlot[1].pixels.end(), 255);
  fe.splashCustomDraw(canvas);
  // Still the old colour, since the pixels were changed directly and not through setCustomSplash.
  EXPECT_EQ(pixelAt(canvas, 1708, 854, 480), (Rgba{10, 20, 30, 255}));
  // ... and are once the size changes.
  fe.scale = 1.0f;
  fe.splashCustomDraw(canvas);
  // The buffer keeps its larger size, but the rows are now 854 pixels wide.
  EXPECT_EQ(pixelAt(canvas, 854, 427, 240), (Rgba{255, 255, 255, 255}));
  // This holds the width of the canvas, not that of the picture, which is 640 at this scale.
  EXPECT_EQ(fe.splashSlot[1].scaledWidth, 854);

  // A canvas smaller than the output is left alone.
  Pixels small(100, 9);
  fe.splashCustomDraw(small);
  EXPECT_EQ(small, Pixels(100, 9));
}

TEST_F(CustomSplash, ShrinkingAveragesPremultipliedBoxesAndEnlargingIsBilinear) {
  // 640 x 480 units at 1/80 is an 8 x 6 canvas.
  fe.remakeWidth = 640;
  fe.scale = 0.0125f;
  Pixels out(8 * 6 * 4, 9);
  // 16 x 12 shrinks by half: each output pixel is a 2 x 2 box.
  Pixels big = solid(16, 12, {0, 0, 0, 255});
  // The fourth pixel shows that colour is weighted by alpha: an average that ignored it would give
  // 288 / 4 = 72 instead of 40.
  const std::array<Rgba, 4> box = {Rgba{10, 0, 0, 255}, Rgba{11, 0, 0, 255}, Rgba{12, 0, 0, 255},
                                   Rgba{255, 0, 0, 128}};
  const int at[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i)
    std::copy(box[i].begin(), box[i].end(), big.begin() + 4 * (at[i][1] * 16 + at[i][0]));
  fe.setCustomSplash(1, big, 16, 12);
  fe.splashCustomDraw(out);
  // (10 + 11 + 12 + 255 x 128 / 255) / 4, each term and the mean truncated.
  EXPECT_EQ(pixelAt(out, 8, 0, 0), (Rgba{40, 0, 0, 255}));

  // 2 x 1 enlarges four times into 8 x 4 rows 1 to 4.
  fe.setCustomSplash(1, Pixels{0, 0, 0, 255, 255, 0, 0, 255}, 2, 1);
  fe.splashCustomDraw(out);
  // Output pixel n lies at (n + 0.5) / 4 - 0.5 in the source, held within its two pixels. For n =
  // 2 that is 0.125, and 0.125 x 255 = 31.9, rounded to 32. Pixels 0 and 1 fall before the first
  // centre and stay at 0.
  const int reds[8] = {0, 0, 32, 96, 159, 223, 255, 255};
  for (int n = 0; n < 8; ++n) EXPECT_EQ(pixelAt(out, 8, n, 2)[0], reds[n]) << n;
  EXPECT_EQ(pixelAt(out, 8, 3, 0), (Rgba{0, 0, 0, 255})) << "a bar above";
}

TEST(SplashRemake, TheTitlePictureIsCentredWithBarsOfItsLeftEdge) {
  Pixels title = solid(640, 480, {50, 60, 70, 255});
  // Marks the single pixel at x 8, y 240, from which sprite 161 takes the colour of its bars.
  std::copy_n(std::array<std::uint8_t, 4>{90, 80, 70, 255}.begin(), 4, title.begin() + 4 * (240 * 640 + 8));
  // Both sprites get the same picture, so the difference in the bars can come only from the sprite
  // number: 170 keeps them black.
  for (int sprite : {161, 170}) {
    Frontend fe;
    fe.titleSprites.addImage(sprite, 640, 480, Pixels(title));
    fe.splashSprite = sprite;
    fe.logicalWidth = 854;
    fe.scale = 2.0f;
    Pixels canvas(1708u * 960 * 4, 9);
    fe.splashRemake(canvas);
    const Rgba bar = sprite == 161 ? Rgba{90, 80, 70, 255} : Rgba{0, 0, 0, 255};
    EXPECT_EQ(pixelAt(canvas, 1708, 0, 10), bar) << sprite;
    // Checked far from the middle row, so the one marked pixel has to colour the bar over its
    // whole height.
    EXPECT_EQ(pixelAt(canvas, 1708, 213, 900), bar) << sprite;
    EXPECT_EQ(pixelAt(canvas, 1708, 214, 10), (Rgba{50, 60, 70, 255})) << sprite;
    EXPECT_EQ(pixelAt(canvas, 1708, 1493, 10), (Rgba{50, 60, 70, 255})) << sprite;
    EXPECT_EQ(pixelAt(canvas, 1708, 1494, 10), bar) << sprite;
    EXPECT_EQ(fe.splashCache.count(sprite), 1u);
  }
}

TEST(SplashRender, AStageShowsItsCustomPictureElseItsTitlePictureForTheLook) {
  Frontend fe;
  fe.remakeWidth = 854;
  fe.scale = 2.0f;
  fe.titleSprites.addImage(161, 640, 480, solid(640, 480, {50, 60, 70, 255}));
  fe.setCustomSplash(0, solid(320, 240, {10, 20, 30, 255}), 320, 240);
  fe.splashStart(0, false, false);
  Pixels picture;
  fe.render(picture);
  // ASSERT, because pixelAt below would read out of bounds in a smaller picture. The vector starts
  // empty, so render gives it its size.
  ASSERT_EQ(picture.size(), 1708u * 960 * 4) << "a custom picture takes the remake canvas";
  EXPECT_EQ(pixelAt(picture, 1708, 213, 100), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(picture, 1708, 214, 100), (Rgba{10, 20, 30, 255}));

  // Without one, a remake page scales the TITLE picture.
  fe.setCustomSplash(0, {}, 0, 0);
  // The stage was not started again: emptying its slot is enough for the next render to fall back
  // to sprite 161.
  fe.pageLook = 2;
  fe.logicalWidth = 854;
  fe.render(picture);
  ASSERT_EQ(picture.size(), 1708u * 960 * 4);
  EXPECT_EQ(pixelAt(picture, 1708, 214, 100), (Rgba{50, 60, 70, 255}));
  // The cache entry shows that the picture came by way of the scaled TITLE copy, as in
  // splashRemake above.
  EXPECT_EQ(fe.splashCache.count(161), 1u);
}

}  // namespace
}  // namespace vesk::game
