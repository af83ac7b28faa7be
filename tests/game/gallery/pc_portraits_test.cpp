// PC Mode's portraits of the extra characters: the pictures made from a
// render (grading, edge fade, the small one's blocks), the acceptance of a
// render, the per-type views with their developer switches, the cache folder
// read back by libpng, the check sheet, a real render through the gallery
// and the PC Mode select showing the cached pictures.
#include <png.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/gallery/pc_portraits.h"
#include "render/png.h"
#include "tests/game/gallery/gallery_fixture.h"
#include "tests/support/fresh_process.h"
#include "tests/support/menu_pc_files.h"

namespace vesk::test {
namespace {

using game::kPmPortraitBig;
using game::kPmPortraitSmall;
using Rgba = std::vector<std::uint8_t>;

constexpr std::uint8_t kBlack[3] = {0, 0, 0};
constexpr std::uint8_t kGround7[3] = {24, 56, 150};  // character 7's small background

Rgba filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  Rgba out(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < out.size(); i += 4) {
    out[i] = r;
    out[i + 1] = g;
    out[i + 2] = b;
    out[i + 3] = a;
  }
  return out;
}

std::uint8_t* pixel(Rgba& p, int w, int x, int y) { return &p[(static_cast<std::size_t>(y) * w + x) * 4]; }
std::array<int, 3> rgbAt(const Rgba& p, int w, int x, int y) {
  const std::uint8_t* q = &p[(static_cast<std::size_t>(y) * w + x) * 4];
  return {q[0], q[1], q[2]};
}

// A PNG as libpng reads it, as 8-bit RGBA; empty when it cannot.
Rgba libpngRead(const std::string& path, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  Rgba out(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return out;
}

TEST(PmPortraitPixels, BigPortraitGradesTheBodyAndFadesItsEdgesIntoTheBackground) {
  // (100, 150, 200) graded: grey 140.5; a quarter towards it, times 0.9,
  // plus 2; blue 1.02 times more: 101, 134, 171.
  Rgba render = filled(kPmPortraitBig, kPmPortraitBig, 100, 150, 200, 255);
  pixel(render, kPmPortraitBig, 50, 50)[3] = 0;
  const std::uint8_t background[3] = {10, 20, 30};
  const Rgba big = game::pmBigPortrait(render, background);
  ASSERT_EQ(big.size(), 160u * 160u * 4u);
  for (std::size_t i = 3; i < big.size(); i += 4) ASSERT_EQ(big[i], 255) << "opaque everywhere";
  EXPECT_EQ(rgbAt(big, 160, 80, 80), (std::array<int, 3>{101, 134, 171}));
  EXPECT_EQ(rgbAt(big, 160, 50, 50), (std::array<int, 3>{10, 20, 30})) << "a transparent pixel is background";

  // The fade: 14 pixels at the sides, 6 at the top, 16 at the bottom.
  struct Case {
    int x, y;
    bool full;
  };
  for (const Case& c : {Case{14, 80, true}, Case{13, 80, false}, Case{145, 80, true}, Case{146, 80, false},
                        Case{80, 6, true}, Case{80, 5, false}, Case{80, 143, true}, Case{80, 144, false}}) {
    const std::array<int, 3> got = rgbAt(big, 160, c.x, c.y);
    if (c.full) EXPECT_EQ(got[0], 101) << c.x << "," << c.y;
    else EXPECT_LT(got[0], 101) << c.x << "," << c.y;
  }
  // Half a pixel's weight out of 14 at the left edge: nearly background.
  EXPECT_EQ(rgbAt(big, 160, 0, 80)[0], 13);
  EXPECT_EQ(rgbAt(big, 160, 0, 0), (std::array<int, 3>{10, 20, 30})) << "the corner's weight rounds away";
  for (int x = 1; x < 14; ++x) EXPECT_GE(rgbAt(big, 160, x, 80)[0], rgbAt(big, 160, x - 1, 80)[0]);
}

TEST(PmPortraitPixels, SmallPortraitAveragesFourByFourBlocksFromItsCrop) {
  Rgba render = filled(kPmPortraitBig, kPmPortraitBig, 0, 0, 0, 0);
  // Block (0, 0) from crop (30, 2): columns 30..33, rows 2..5, half of it
  // (200, 100, 50) and opaque: graded 165, 97, 65 at coverage one half.
  for (int y = 2; y < 6; ++y)
    for (int x = 30; x < 32; ++x) {
      std::uint8_t* p = pixel(render, 160, x, y);
      p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
    }
  // Block (1, 0) wholly opaque white; the pixel left of the crop is not read.
  for (int y = 2; y < 6; ++y)
    for (int x = 29; x < 38; ++x)
      if (x < 30 || x >= 34) {
        std::uint8_t* p = pixel(render, 160, x, y);
        p[0] = p[1] = p[2] = p[3] = 255;
      }
  const Rgba small = game::pmSmallPortrait(render, 30, 2, kGround7);
  ASSERT_EQ(small.size(), 24u * 24u * 4u);
  for (std::size_t i = 3; i < small.size(); i += 4) ASSERT_EQ(small[i], 255);
  EXPECT_EQ(rgbAt(small, 24, 0, 0), (std::array<int, 3>{94, 76, 107}));
  EXPECT_EQ(rgbAt(small, 24, 1, 0), (std::array<int, 3>{231, 231, 236})) << "white graded";
  EXPECT_EQ(rgbAt(small, 24, 5, 5), (std::array<int, 3>{24, 56, 150})) << "nothing there: the background";

  // A crop running off the render reads only what is inside it.
  Rgba edge = filled(kPmPortraitBig, kPmPortraitBig, 255, 255, 255, 255);
  const Rgba off = game::pmSmallPortrait(edge, 150, 150, kGround7);
  EXPECT_EQ(rgbAt(off, 24, 0, 0), (std::array<int, 3>{231, 231, 236}));
  EXPECT_EQ(rgbAt(off, 24, 3, 3), (std::array<int, 3>{24, 56, 150})) << "wholly outside";
  const Rgba half = game::pmSmallPortrait(edge, 158, 0, kGround7);
  EXPECT_EQ(rgbAt(half, 24, 0, 0), (std::array<int, 3>{127, 143, 193})) << "two columns of four inside";
}

TEST(PmPortraitPixels, ARenderNeedsMoreThan426OpaquePixelsInItsUpperMiddle) {
  struct Case {
    int count;
    int firstRow;
    std::uint8_t alpha;
    bool accepted;
  };
  for (const Case& c : {Case{427, 0, 255, true}, Case{426, 0, 255, false}, Case{427, 0, 129, true},
                        Case{427, 0, 128, false}, Case{3000, 80, 255, false}}) {
    Rgba render = filled(kPmPortraitBig, kPmPortraitBig, 0, 0, 0, 0);
    for (int n = 0; n < c.count; ++n) pixel(render, 160, 40 + n % 80, c.firstRow + n / 80)[3] = c.alpha;
    // Opaque columns beside the middle count for nothing.
    for (int y = 0; y < 80; ++y)
      for (int x : {0, 39, 120, 159}) pixel(render, 160, x, y)[3] = 255;
    EXPECT_EQ(game::pmRenderAccepted(render), c.accepted) << c.count << " from row " << c.firstRow;
  }
  EXPECT_FALSE(game::pmRenderAccepted(Rgba(16, 255))) << "too small a picture";
}

// The adjustment switch is read once a run, so every case sets the same one
// before the first use.
game::PmPortraitView viewFor(int type) {
  setenv("VESK_PM_PORTRAIT_ADJ", "60,1.5,0.1,0.2,10,33,13;67,1,2,3,4,5;23,2,0,0,5,20,20", 1);
  return game::camFor(type);
}

TEST(PmPortraitView, TypesTakeTheirRowAndTheHeadSwitchOverridesTheDefaults) {
  // The adjustment rows are read once a process: the checks run in a fresh
  // one.
  inFreshProcess([] {
    unsetenv("VESK_PM_PORTRAIT_HEAD");
    const game::PmPortraitView researcher = viewFor(49);
    EXPECT_FLOAT_EQ(researcher.zoom, 2.73f * 1.2f);
    EXPECT_FLOAT_EQ(researcher.panX, -0.065f);
    EXPECT_FLOAT_EQ(researcher.panY, -0.114f - 0.05f);
    EXPECT_EQ(researcher.headTurn[0], 25);
    EXPECT_EQ(researcher.cropX, 30);
    EXPECT_EQ(researcher.cropY, 2);
    EXPECT_EQ(researcher.lightYaw, 300);

    const game::PmPortraitView morthane = viewFor(60);  // the switch's row replaced the default
    EXPECT_FLOAT_EQ(morthane.zoom, 2.73f * 1.5f);
    EXPECT_FLOAT_EQ(morthane.panX, -0.065f + 0.1f);
    EXPECT_EQ(morthane.headTurn[0], 10);
    EXPECT_EQ(morthane.cropX, 33);
    const game::PmPortraitView dead = viewFor(78);
    EXPECT_FLOAT_EQ(dead.zoom, 2.73f * 1.15f);
    EXPECT_EQ(dead.cropY, 12);
    const game::PmPortraitView zombie = viewFor(67);  // the six-value entry was ignored
    EXPECT_FLOAT_EQ(zombie.zoom, 2.73f * 1.2f);
    EXPECT_FLOAT_EQ(zombie.panY, -0.114f + 0.03f);
    EXPECT_EQ(zombie.cropX, 40);
    EXPECT_EQ(zombie.cropY, 14);
    const game::PmPortraitView woman = viewFor(23);  // a row the switch added
    EXPECT_FLOAT_EQ(woman.zoom, 2.73f * 2);
    EXPECT_EQ(woman.headTurn[0], 5);
    const game::PmPortraitView plain = viewFor(26);  // no row
    EXPECT_FLOAT_EQ(plain.zoom, 2.73f);
    EXPECT_EQ(plain.headTurn[0], 25);
    EXPECT_EQ(plain.cropX, 30);

    setenv("VESK_PM_PORTRAIT_HEAD", "45", 1);
    const game::PmPortraitView wide = viewFor(26);
    EXPECT_EQ(wide.fov, 45);
    EXPECT_FLOAT_EQ(wide.zoom, 2.73f) << "only the field of view";
    setenv("VESK_PM_PORTRAIT_HEAD", "20,1,0.5,0.25,10,-5,1,2,3,4,90,0.5,7,8", 1);
    const game::PmPortraitView all = viewFor(26);
    EXPECT_EQ(all.fov, 20);
    EXPECT_EQ(all.pitch, -5);
    EXPECT_EQ(all.headTurn[2], 3);
    EXPECT_EQ(all.poseFrame, 4);
    EXPECT_EQ(all.armTurn[1], 8);
    setenv("VESK_PM_PORTRAIT_HEAD", "20,x,0.5", 1);
    const game::PmPortraitView cut = viewFor(26);
    EXPECT_EQ(cut.fov, 20);
    EXPECT_FLOAT_EQ(cut.panX, -0.065f) << "parsing stops at the first failure";
    unsetenv("VESK_PM_PORTRAIT_HEAD");
  });
}

class PmPortraitCache : public ::testing::Test {
 protected:
  std::string folder() const { return dir.file("cache/pmportraits_arcade"); }
  // All thirteen characters saved, each with its number in the red channel.
  void saveAll() {
    for (int c = 7; c <= 19; ++c)
      ASSERT_TRUE(game::pmPortraitSave(folder(), c, filled(160, 160, static_cast<std::uint8_t>(c), 1, 2, 255),
                                       filled(24, 24, static_cast<std::uint8_t>(c + 100), 3, 4, 255)));
  }
  TempDir dir;
  game::Frontend f;
};

TEST_F(PmPortraitCache, SavedPicturesReadBackAndLoadIntoTheFrontEnd) {
  ASSERT_TRUE(game::pmPortraitSave(folder(), 7, filled(160, 160, 7, 1, 2, 255), filled(24, 24, 107, 3, 4, 255)));
  EXPECT_FALSE(std::filesystem::exists(folder() + "/version.txt")) << "the stamp comes with character 19";
  EXPECT_EQ(game::bigPath(folder(), 7), folder() + "/ch7_big.png");
  EXPECT_EQ(game::smallPath(folder(), 12), folder() + "/ch12_small.png");
  int w = 0, h = 0;
  const Rgba big = libpngRead(game::bigPath(folder(), 7), w, h);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 160);
  EXPECT_EQ(big, filled(160, 160, 7, 1, 2, 255));
  EXPECT_FALSE(game::pmPortraitsLoad(f, folder())) << "no stamp yet";
  EXPECT_EQ(f.pcPortraitId(7, false), 0);

  saveAll();
  EXPECT_EQ(readAll(folder() + "/version.txt"), "pmportraits 5\n");
  ASSERT_TRUE(game::pmPortraitsLoad(f, folder()));
  for (int c = 7; c <= 19; ++c) {
    ASSERT_GT(f.pcPortraitId(c, false), 0);
    ASSERT_GT(f.pcPortraitId(c, true), 0);
    EXPECT_EQ(f.menuSprites.image(f.pcPortraitId(c, false)), filled(160, 160, static_cast<std::uint8_t>(c), 1, 2, 255));
    EXPECT_EQ(f.menuSprites.width(f.pcPortraitId(c, true)), 24);
    EXPECT_EQ(f.menuSprites.image(f.pcPortraitId(c, true))[0], c + 100);
  }
}

TEST_F(PmPortraitCache, AStampOfAnotherFormOrABadPictureFailsTheLoad) {
  saveAll();
  for (const char* stamp : {"pmportraits 5\r\n", "pmportraits 4\n", "pmportraits 5 \n", ""}) {
    dir.write("cache/pmportraits_arcade/version.txt", stamp);
    game::Frontend fresh;
    EXPECT_FALSE(game::pmPortraitsLoad(fresh, folder())) << stamp;
    EXPECT_EQ(fresh.pcPortraitId(7, false), 0) << "nothing set: " << stamp;
  }
  dir.write("cache/pmportraits_arcade/version.txt", "pmportraits 5");
  ASSERT_TRUE(writePngRgba(game::bigPath(folder(), 12), 128, 128, filled(128, 128, 9, 9, 9, 255)));
  EXPECT_FALSE(game::pmPortraitsLoad(f, folder()));
  for (int c = 7; c <= 11; ++c) EXPECT_GT(f.pcPortraitId(c, true), 0) << c;
  EXPECT_EQ(f.pcPortraitId(12, false), 0);
  EXPECT_EQ(f.pcPortraitId(13, false), 0);

  saveAll();
  dir.write("cache/pmportraits_arcade/ch19_small.png", "not a picture");
  EXPECT_FALSE(game::pmPortraitsLoad(f, folder()));
  std::filesystem::remove(game::smallPath(folder(), 19));
  EXPECT_FALSE(game::pmPortraitsLoad(f, folder()));
}

TEST_F(PmPortraitCache, AFailedPictureWriteIsNoSuccessAndLeavesNoStamp) {
  // The folder's place is taken by a file: no picture can go there.
  dir.write("cache/pmportraits_arcade", "a file");
  EXPECT_FALSE(game::pmPortraitSave(folder(), 19, filled(160, 160, 1, 1, 1, 255), filled(24, 24, 1, 1, 1, 255)));
  std::filesystem::remove(folder());
  EXPECT_FALSE(game::pmPortraitSave(folder(), 19, Rgba(10), filled(24, 24, 1, 1, 1, 255))) << "a short big picture";
  EXPECT_FALSE(std::filesystem::exists(game::smallPath(folder(), 19))) << "the small one is not tried";
  EXPECT_FALSE(game::pmPortraitSave(folder(), 19, filled(160, 160, 1, 1, 1, 255), Rgba(10)));
  EXPECT_FALSE(std::filesystem::exists(folder() + "/version.txt"));
  // The stamp's place taken by a folder: both pictures were written, so the
  // save succeeds, and the folder without its stamp is not loaded.
  std::filesystem::create_directories(folder() + "/version.txt");
  EXPECT_TRUE(game::pmPortraitSave(folder(), 19, filled(160, 160, 1, 1, 1, 255), filled(24, 24, 1, 1, 1, 255)));
  int w = 0, h = 0;
  EXPECT_EQ(libpngRead(game::smallPath(folder(), 19), w, h), filled(24, 24, 1, 1, 1, 255));
  EXPECT_FALSE(game::pmPortraitsLoad(f, folder()));
}

TEST_F(PmPortraitCache, TheSheetLaysOutTheBuiltInAndExtraPortraits) {
  // Character 1's built-in portraits, 2 x 2 and 3 x 1 with a clear pixel.
  f.menuSprites.addImage(f.pcPortraitId(1, true), 2, 2, filled(2, 2, 200, 0, 0, 255));
  Rgba builtIn = filled(3, 1, 0, 200, 0, 255);
  builtIn[7] = 0;
  f.menuSprites.addImage(f.pcPortraitId(1, false), 3, 1, std::move(builtIn));
  // Characters 7 and 14 (the second row's first) from the cache.
  f.setPcPortrait(7, false, 160, 160, filled(160, 160, 0, 0, 200, 255));
  f.setPcPortrait(7, true, 24, 24, filled(24, 24, 200, 200, 0, 255));
  f.setPcPortrait(14, true, 24, 24, filled(24, 24, 0, 200, 200, 255));
  const std::string path = dir.file("sheet.png");
  ASSERT_TRUE(game::pmPortraitSheet(f, path));
  int w = 0, h = 0;
  const Rgba sheet = libpngRead(path, w, h);
  ASSERT_EQ(w, 1176);
  ASSERT_EQ(h, 744);
  struct Case {
    int x, y;
    std::array<int, 3> rgb;
  };
  for (const Case& c : {
           Case{4, 4, {200, 0, 0}}, Case{5, 5, {200, 0, 0}}, Case{6, 6, {24, 24, 24}},   // small, k = 1
           Case{4, 168, {0, 200, 0}}, Case{6, 170, {0, 200, 0}}, Case{10, 168, {0, 200, 0}},  // big, k = 3
           Case{9, 170, {24, 24, 24}}, Case{13, 168, {24, 24, 24}}, Case{4, 171, {24, 24, 24}},  // clear pixel, end
           Case{4, 252, {0, 0, 200}}, Case{163, 411, {0, 0, 200}}, Case{164, 252, {24, 24, 24}},
           Case{4, 416, {200, 200, 0}}, Case{75, 487, {200, 200, 0}}, Case{76, 487, {24, 24, 24}},
           Case{172, 252, {24, 24, 24}},  // character 8 has none, nor 14 a big one
           Case{4, 664, {0, 200, 200}}, Case{75, 735, {0, 200, 200}}, Case{4, 500, {24, 24, 24}},
           Case{1175, 743, {24, 24, 24}}}) {
    const std::array<int, 3> got = rgbAt(sheet, w, c.x, c.y);
    EXPECT_EQ(got, c.rgb) << c.x << "," << c.y;
  }
  EXPECT_FALSE(game::pmPortraitSheet(f, dir.file("no/such/folder/sheet.png")));
}

// A real render: a researcher's body (type 17, the first extra character's)
// standing in the synthetic arcade files, framed on its head.
class PmPortraitMake : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    body(17, 0x150400);
    motion(40, 0x160400, "MO_p_l_tomari");
    bodyModels();
    // The big portraits' background colour: PC sprite 242's pixel (2, 2).
    Rgba ground = filled(5, 5, 0, 0, 0, 0);
    std::uint8_t* p = pixel(ground, 5, 2, 2);
    p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 255;
    sprites.addImage(242, 5, 5, std::move(ground));
  }
  void expectFramingPutBack() {
    EXPECT_FALSE(gallery.portraitFrame);
    EXPECT_EQ(gallery.fov, 30);
    EXPECT_EQ(gallery.portraitHeadTurn[0], 0);
    EXPECT_EQ(gallery.portraitPoseFrame, 1);
    EXPECT_EQ(gallery.lightYaw, -1);
    EXPECT_FLOAT_EQ(gallery.lightRise, 0.574f);
    EXPECT_EQ(gallery.portraitArmTurn[0], 0);
  }
  assets::PcSprites sprites;
};

TEST_F(PmPortraitMake, AResearcherIsRenderedIntoBothOpaquePortraits) {
  Rgba big{1}, small{2};
  EXPECT_FALSE(game::pmPortraitMake(gallery, sprites, 7, false, big, small)) << "the gallery is closed";
  openGallery();
  for (const int c : {6, 20})
    EXPECT_FALSE(game::pmPortraitMake(gallery, sprites, c, false, big, small)) << c;
  EXPECT_EQ(big, Rgba{1});
  EXPECT_EQ(small, Rgba{2});
  gallery.select(20);
  const int current = gallery.current;

  ASSERT_TRUE(game::pmPortraitMake(gallery, sprites, 7, true, big, small)) << "arcade data: no PC models to try";
  ASSERT_EQ(big.size(), 160u * 160u * 4u);
  ASSERT_EQ(small.size(), 24u * 24u * 4u);
  for (std::size_t i = 3; i < big.size(); i += 4) ASSERT_EQ(big[i], 255);
  for (std::size_t i = 3; i < small.size(); i += 4) ASSERT_EQ(small[i], 255);
  // The synthetic body fills the upper left; the lower right stays clear.
  EXPECT_EQ(rgbAt(big, 160, 150, 120), (std::array<int, 3>{10, 20, 30})) << "the sprite's background";
  EXPECT_EQ(rgbAt(small, 24, 23, 23), (std::array<int, 3>{24, 56, 150})) << "character 7's background";
  EXPECT_EQ(rgbAt(big, 160, 0, 0), (std::array<int, 3>{9, 19, 29})) << "the dark body faded at the corner";
  // The body shows in the middle, over neither background.
  int body = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 40; x < 120; ++x) body += rgbAt(big, 160, x, y) != (std::array<int, 3>{10, 20, 30});
  EXPECT_GT(body, 426);
  int bodySmall = 0;
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 24; ++i) bodySmall += rgbAt(small, 24, i, j) != (std::array<int, 3>{24, 56, 150});
  EXPECT_GT(bodySmall, 0);
  expectFramingPutBack();
  EXPECT_EQ(gallery.current, current) << "the page's entry is put back";
  EXPECT_FALSE(gallery.useCustom);
}

TEST_F(PmPortraitMake, ABodyOutOfTheUpperMiddleIsRefusedInEveryEntry) {
  openGallery();
  // The view panned far to the side: each render shows no body there.
  setenv("VESK_PM_PORTRAIT_HEAD", "30,2.73,40,0", 1);
  Rgba big{1}, small{2};
  const bool made = game::pmPortraitMake(gallery, sprites, 7, false, big, small);
  unsetenv("VESK_PM_PORTRAIT_HEAD");
  EXPECT_FALSE(made);
  EXPECT_EQ(big, Rgba{1});
  EXPECT_EQ(small, Rgba{2});
  expectFramingPutBack();
  EXPECT_TRUE(game::pmPortraitMake(gallery, sprites, 7, false, big, small)) << "the view put back";
}

TEST_F(PmPortraitMake, ACharacterWithoutABodyIsNotMadeAndTheFramingIsPutBack) {
  openGallery();
  Rgba big{1}, small{2};
  // Character 8 is type 19, which the synthetic files do not hold.
  EXPECT_FALSE(game::pmPortraitMake(gallery, sprites, 8, false, big, small));
  EXPECT_EQ(big, Rgba{1});
  EXPECT_EQ(small, Rgba{2});
  expectFramingPutBack();
}

// The PC Mode select shows an extra character's portrait from the cache once
// the pictures are handed on.
TEST_F(PmPortraitCache, ThePcModeSelectShowsTheCachedPortraits) {
  MenuPcFiles files;
  for (int n = 237; n <= 248; ++n) files.sprite(n, 64, 48, 1);
  files.write();
  std::string error;
  ASSERT_TRUE(f.load(files.dir, error)) << error;
  saveAll();
  for (int c = 7; c <= 19; ++c) EXPECT_EQ(f.pcPortraitId(c, false), 0);
  f.pcPick[0] = 4;
  f.pcPick[1] = 12;
  f.pcModeOpen(2, nullptr, 0);
  const auto shows = [this](int id) {
    bool found = false;
    const auto walk = [&](const auto& self, game::Widget* w) -> void {
      for (; w; w = w->next) {
        if (w->draw == &game::Frontend::drawImage && w->id == id) found = true;
        self(self, w->firstChild);
      }
    };
    walk(walk, f.root);
    return found;
  };
  ASSERT_TRUE(game::pmPortraitsLoad(f, folder()));
  const int id = f.pcPortraitId(12, false);
  ASSERT_GT(id, 0);
  EXPECT_FALSE(shows(id)) << "not before the page is told";
  f.pcPortraitsChanged();
  EXPECT_TRUE(shows(id));
}

}  // namespace
}  // namespace vesk::test
