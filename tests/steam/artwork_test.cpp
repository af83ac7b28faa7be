// The Steam artwork: the art folder, the player's pictures of each kind
// (PNG headers, JPEG files made by cjpeg), and the default pictures
// composed from synthetic PC files, with the launcher's bitmap and the
// program's icon in programs linked by mingw from ImageMagick's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peicon/peicon.h"
#include "render/png.h"
#include "steam/artwork.h"
#include "tests/steam/art_pc.h"
#include "tests/support/jpeg_tools.h"

namespace vesk::steam {
namespace {

namespace fs = std::filesystem;

// The marker file decides. It is looked for one level above the program's own folder, so with the
// program at bin/vesk it lies beside bin, and an empty one is enough.
TEST(SteamArtFolder, APackageKeepsItsArtUnderDataElseBesideTheProgram) {
  test::TempDir root;
  const std::string exe = root.write("bin/vesk", "");
  EXPECT_EQ(artDir(exe), (root.path() / "bin" / "steam art").string());
  root.write("vesk_package.txt", "");
  EXPECT_EQ(artDir(exe), (root.path() / "data" / "steam").string());
}

// The 24 bytes of a PNG that give its size.
std::string pngHead(std::uint32_t w, std::uint32_t h) {
  // The signature's 8 bytes and 8 zero bytes fill offsets 0 to 15, so the width lands at offset 16
  // and the height at 20, where a PNG's first chunk holds them.
  std::string s = "\x89PNG\r\n\x1a\n" + std::string(8, '\0');
  // The highest byte goes first, as PNG stores numbers: 600 is 0x258 and becomes 00 00 02 58.
  for (const std::uint32_t v : {w, h})
    for (int i = 3; i >= 0; --i) s.push_back(char(v >> (8 * i)));
  return s;
}

// The shared grids folder is divided by each picture's shape, while a kind's own folder is taken
// on file names alone. Most files here exist to show one of those two rules or one reason for
// being left out.
TEST(SteamArtChoices, EachKindListsItsFoldersSortedAndNeverTheDefaults) {
  test::TempDir art;
  art.write("grids/tall.png", pngHead(600, 900));
  // Equal sides count as a banner: only a picture taller than it is wide goes to the covers.
  art.write("grids/square.png", pngHead(900, 900));
  // One byte short of the full height, so no size can be read and the file appears under no kind.
  art.write("grids/short.png", pngHead(600, 900).substr(0, 23));
  ASSERT_TRUE(test::cjpeg(test::testPicture(30, 50), {}, art.file("grids/tall.jpg")));
  ASSERT_TRUE(test::cjpeg(test::testPicture(50, 30), {}, art.file("grids/Wide.JPEG")));
  // The start of frame in the last 9 bytes: no size is found.
  art.write("grids/cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x02\xFF\xC0\x00\x11\x08\x00\x10\x00\x20", 15));
  // Far wider than tall and still expected as a cover, because shape is not checked in a kind's
  // own folder.
  art.write("covers/wide.png", pngHead(900, 100));
  // The match on "default" ignores case but holds only at the start of the name, so the next file,
  // "my default.png", stays listed.
  art.write("covers/DeFault-mine.png", pngHead(600, 900));
  art.write("covers/my default.png", pngHead(600, 900));
  art.write("covers/notes.txt", "x");
  art.write("banners/b.jpg", "not looked at");
  // An empty file is listed here too: outside grids the contents play no part.
  art.write("wide covers/a.png", "");
  // An .ico is accepted for the icon kind but not for the logo, where only l.png is expected.
  art.write("icons/game.ico", "");
  art.write("icons/Default.ico", "");
  art.write("logos/logo.ico", "");
  art.write("logos/l.png", "");
  // A folder with a picture's name must not be offered, which leaves the hero list empty.
  fs::create_directories(art.path() / "heros" / "folder.png");

  // The expected order is by bytes over the whole relative path, so "grids/Wide.JPEG" comes before
  // "grids/square.png". An unknown kind such as "poster" gives an empty list.
  const struct {
    const char* kind;
    std::vector<std::string> listed;
  } cases[] = {
      {"cover", {"covers/my default.png", "covers/wide.png", "grids/tall.jpg", "grids/tall.png"}},
      {"banner", {"banners/b.jpg", "grids/Wide.JPEG", "grids/square.png", "wide covers/a.png"}},
      {"hero", {}},
      {"logo", {"logos/l.png"}},
      {"icon", {"icons/game.ico"}},
      {"poster", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(artChoices(art.path().string(), c.kind), c.listed) << c.kind;
  EXPECT_TRUE(artChoices((art.path() / "absent").string(), "cover").empty());
}

// addPrograms is not called, so there is neither a launcher bitmap nor a program icon, and the
// banner and icon must fall back to the title sprite.
TEST_F(SteamArtwork, WithoutTheProgramsTheArtworkIsMadeOfTheSprites) {
  const Art art = composeArt(files.dir, lines);
  ASSERT_TRUE(art.ok);
  EXPECT_TRUE(lines.empty());
  const Img title = sprite(170, true), mansion = sprite(209, true);

  // The cover: the title 600 wide (450 high) as a band from row 225, over
  // its blurred, darkened copy.
  ASSERT_EQ(art.coverImg.width, 600);
  ASSERT_EQ(art.coverImg.height, 900);
  EXPECT_EQ(window(art.coverImg, 0, 225, 600, 450).pixels, resize(title, 600, 450).pixels);
  // Only the rows above the band are compared. The backdrop is the title scaled to fill 600 x 900,
  // then blurred with radius 10 and dimmed to 0.45.
  EXPECT_EQ(window(art.coverImg, 0, 0, 600, 225).pixels, window(blurDark(cover(title, 600, 900), 10, 0.45), 0, 0, 600, 225).pixels);

  EXPECT_EQ(art.bannerImg.pixels, fit(title, 920, 430).pixels) << "the title fitted on the dark colour";
  // A 4:3 title at 430 rows is about 573 wide, which leaves some 173 columns of the dark colour on
  // each side, so the corner shows that colour.
  EXPECT_EQ(at(art.bannerImg, 0, 0), (Bytes{8, 8, 10, 255}));
  EXPECT_EQ(art.heroImg.pixels, cover(mansion, 1920, 620).pixels);
  EXPECT_EQ(art.iconImg.pixels, fit(title, 256, 256).pixels);
  EXPECT_FALSE(art.iconFromProgram);
  EXPECT_TRUE(art.ico.empty());

  // The logo: the specks gone, cropped to the block and 4 pixels around it.
  ASSERT_EQ(art.logoImg.width, 28);
  // 28 is the block's 20 pixels plus a margin of 4 on both sides.
  ASSERT_EQ(art.logoImg.height, 28);
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 28; ++x) {
      const bool block = x >= 4 && x < 24 && y >= 4 && y < 24;
      EXPECT_EQ(at(art.logoImg, x, y)[3], block ? 255 : 0) << x << "," << y;
    }
}

TEST_F(SteamArtwork, TheLaunchersBitmapMakesTheBannerAndTheProgramsIconTheIcon) {
  addPrograms();
  const Art art = composeArt(files.dir, lines);
  ASSERT_TRUE(art.ok);
  // The expected picture is read straight from the launcher file, so the banner is checked against
  // the source and not against another result of composeArt.
  peicon::Rgba bitmap;
  ASSERT_TRUE(peicon::firstBitmap(fileBytes(files.pc.file("QARNERUN.EXE")), bitmap));
  const Img launcher{bitmap.width, bitmap.height, bitmap.pixels};
  ASSERT_EQ(launcher.width, 100);

  // The launcher's picture 335 high (670 wide) at row 47, over its blurred
  // and darkened copy.
  EXPECT_EQ(window(art.bannerImg, 125, 47, 670, 335).pixels, resize(launcher, 670, 335).pixels);
  const Img back = blurDark(cover(launcher, 920, 430), 12, 0.4);
  EXPECT_EQ(window(art.bannerImg, 0, 0, 920, 47).pixels, window(back, 0, 0, 920, 47).pixels);

  // The icon: the 32 x 32 image (the 256 one is PNG) at 256 by nearest pixel.
  EXPECT_TRUE(art.iconFromProgram);
  peicon::Rgba icon;
  ASSERT_TRUE(peicon::largestImage(fileBytes(files.pc.file("QARNE.EXE")), icon));
  ASSERT_EQ(icon.width, 32);
  const Img small{32, 32, icon.pixels};
  ASSERT_EQ(art.iconImg.width, 256);
  // 256 / 32 = 8, so each source pixel fills an 8 x 8 square. Column 31 still belongs to source
  // column 3 and column 32 begins column 4, which would show any blending at the edge.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {31, 0}, {32, 9}, {255, 255}})
    EXPECT_EQ(at(art.iconImg, x, y), at(small, x / 8, y / 8)) << x << "," << y;
  EXPECT_EQ(at(art.iconImg, 31, 0)[3], 0) << "its transparency is kept";
  EXPECT_EQ(art.ico, fileBytes(files.pc.file("icon.ico"))) << "the whole group";
}

// The two icon results are independent: the .ico bytes are copied as a group without decoding,
// while iconImg needs an image that can be decoded and otherwise uses the title.
TEST_F(SteamArtwork, AnIconGroupOfPngImagesGivesTheIcoButNotTheIcon) {
  addPrograms(false);
  const Art art = composeArt(files.dir, lines);
  ASSERT_TRUE(art.ok);
  EXPECT_FALSE(art.iconFromProgram);
  EXPECT_EQ(art.iconImg.pixels, fit(sprite(170, true), 256, 256).pixels);
  EXPECT_EQ(art.ico, fileBytes(files.pc.file("icon.ico")));
}

// The three failing calls share one list of lines, so the count of 3 also proves that each failure
// adds exactly one line.
TEST_F(SteamArtwork, WhatIsMissingIsSaidAndNothingIsComposed) {
  EXPECT_FALSE(composeArt("", lines).ok);
  test::TempDir empty;
  EXPECT_FALSE(composeArt(empty.path().string(), lines).ok);
  // Emptying one needed sprite and writing the files again keeps them loadable, so the failure
  // comes from the picture check and not from the loader.
  files.sprites[212] = {};
  files.write();
  EXPECT_FALSE(composeArt(files.dir, lines).ok);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "no artwork: the PC files are not set");
  EXPECT_EQ(lines[1].rfind("no artwork: ", 0), 0u);
  EXPECT_GT(lines[1].size(), std::string("no artwork: ").size()) << "the loader's reason";
  EXPECT_EQ(lines[2], "no artwork: the PC files have no title / mansion / logo pictures");
  Options o;
  o.pcFolder = files.dir;
  o.artFolder = empty.file("art");
  // The same PC files still lack the sprite. Composing has to fail before any folder is made,
  // hence the check that the art folder does not exist.
  EXPECT_FALSE(writeDefaultPictures(o, lines));
  EXPECT_FALSE(fs::exists(o.artFolder)) << "nothing written";
}

TEST_F(SteamArtwork, TheDefaultPicturesAreWrittenIntoTheArtFolder) {
  addPrograms();
  test::TempDir out;
  Options o;
  o.pcFolder = files.dir;
  o.artFolder = out.file("art");
  ASSERT_TRUE(writeDefaultPictures(o, lines));
  const Art art = composeArt(files.dir, lines);
  // composeArt ran after the write with the same list, so this also shows that a successful
  // composition adds no line of its own.
  ASSERT_EQ(lines.back(), "the default pictures (from your PC files): " + o.artFolder + "\\*\\Default.png");
  // The alpha flag tells which files keep their transparency. The images are references into art,
  // which must outlive this table.
  const struct {
    const char* file;
    const Img& img;
    bool alpha;
  } written[] = {{"covers/Default.png", art.coverImg, false}, {"wide covers/Default.png", art.bannerImg, false},
                 {"heros/Default.png", art.heroImg, false},   {"logos/Default.png", art.logoImg, true},
                 {"icons/Default.png", art.iconImg, true}};
  for (const auto& w : written) {
    int width = 0, height = 0;
    Bytes rgba;
    std::string error;
    ASSERT_TRUE(readPngRgba(o.artFolder + "/" + w.file, width, height, rgba, error)) << error;
    EXPECT_EQ(width, w.img.width) << w.file;
    Bytes expected = w.img.pixels;
    // Cover, banner and hero are stored without alpha and read back as opaque, so the expected
    // alpha bytes are set to 255 before comparing.
    if (!w.alpha)
      for (std::size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
    EXPECT_EQ(rgba, expected) << w.file;
  }
  EXPECT_EQ(fileBytes(o.artFolder + "/icons/Default.ico"), art.ico);
  EXPECT_TRUE(artChoices(o.artFolder, "cover").empty()) << "the defaults are never listed";

  // Into a folder that cannot be made: false, the line all the same.
  o.artFolder = out.write("a file", "");
  lines.clear();
  EXPECT_FALSE(writeDefaultPictures(o, lines));
  ASSERT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace vesk::steam
