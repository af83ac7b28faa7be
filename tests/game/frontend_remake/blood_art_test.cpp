// The blood splashes: decoded from synthetic arcade region files (tile
// lists, palettes and maps built to known pictures), the PC sprites in their
// place whenever one arcade picture fails, the drawing's geometry and
// colours, and the blood colour of the settings or of the rainbow blood mod.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend_remake/rainbow_menus.h"
#include "tests/support/fresh_process.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

using game::Frontend;

// Texel values of one 8 x 8 tile, rows top to bottom.
using Tile = std::array<std::array<std::uint8_t, 8>, 8>;

Tile solid(std::uint8_t v) {
  Tile t;
  for (auto& row : t) row.fill(v);
  return t;
}

// The region files of an arcade set as far as the splashes need them: the
// program of 1 MiB with its picture table, the data ROM grown to what is
// put in it. Everything goes in through arcade addresses.
struct ArcadeRegions {
  std::vector<std::uint8_t> program = std::vector<std::uint8_t>(0x100000, 0);
  std::vector<std::uint8_t> data;

  std::uint8_t* at(std::uint32_t a, std::size_t n) {
    if (a < 0x200000) {
      if (program.size() < a + n) program.resize(a + n);
      return program.data() + a;
    }
    const std::uint32_t offset = a >= 0x6000000 ? a - 0x5000000 : a - 0x2000000;
    if (data.size() < offset + n) data.resize(offset + n);
    return data.data() + offset;
  }
  void put16(std::uint32_t a, std::uint32_t v) {
    std::uint8_t* p = at(a, 2);
    p[0] = v & 0xFF, p[1] = (v >> 8) & 0xFF;
  }
  void put32(std::uint32_t a, std::uint32_t v) {
    put16(a, v & 0xFFFF);
    put16(a + 2, v >> 16);
  }
  void entry(int i, std::uint32_t list, std::uint32_t palettes, std::uint32_t map) {
    const std::uint32_t e = 0xA6770 + 12 * static_cast<std::uint32_t>(i);
    put32(e, list), put32(e + 4, palettes), put32(e + 8, map);
  }
  // A block of tiles at a, its count first; the address after it.
  std::uint32_t block(std::uint32_t a, const std::vector<Tile>& tiles) {
    put32(a, static_cast<std::uint32_t>(tiles.size()));
    std::uint32_t p = a + 4;
    for (const Tile& t : tiles) {
      for (int r = 0; r < 8; ++r)
        for (int half = 0; half < 2; ++half) {
          const auto& v = t[std::size_t(r)];
          const int c = 4 * half;
          put16(p + 4 * std::uint32_t(r) + 2 * std::uint32_t(half),
                unsigned(v[c]) << 12 | unsigned(v[c + 1]) << 8 | unsigned(v[c + 2]) << 4 | v[c + 3]);
        }
      p += 32;
    }
    return p;
  }
  void palette(std::uint32_t a, const std::vector<std::uint16_t>& colours) {
    for (std::size_t i = 0; i < colours.size(); ++i) put16(a + 2 * std::uint32_t(i), colours[i]);
  }
  void map(std::uint32_t a, std::uint32_t w, std::uint32_t h, const std::vector<std::uint16_t>& entries) {
    put16(a, w), put16(a + 2, h);
    for (std::size_t i = 0; i < entries.size(); ++i) put16(a + 4 + 2 * std::uint32_t(i), entries[i]);
  }
  // Picture i: one solid tile of colour 1 (white) under a map of w x h
  // copies, all in the program, at addresses of its own.
  void plain(int i, std::uint32_t w = 1, std::uint32_t h = 1) {
    const std::uint32_t base = 0xB0000 + 0x8000 * static_cast<std::uint32_t>(i);
    block(base, {solid(1)});
    palette(base + 0x100, {0, 0x7FFF});
    map(base + 0x200, w, h, std::vector<std::uint16_t>(w * h, 0));
    put32(base + 36, 0);  // the list ends
    entry(i, base, base + 0x100, base + 0x200);
  }
  void write(const test::TempDir& dir) const {
    dir.write("maincpu.bin", std::string(program.begin(), program.end()));
    if (!data.empty()) dir.write("main_data.bin", std::string(data.begin(), data.end()));
  }
};

// The six plain pictures, picture i i + 1 tiles wide.
ArcadeRegions sixPlain() {
  ArcadeRegions r;
  for (int i = 0; i < 6; ++i) r.plain(i, std::uint32_t(i) + 1, 1);
  return r;
}

// The PC splashes: sprite 1150 + i a (3 + i) x 2 picture of grey 200.
void pcSplashes(Frontend& f) {
  for (int i = 0; i < 6; ++i) {
    const int w = 3 + i, h = 2;
    std::vector<std::uint8_t> rgba(std::size_t(w * h * 4), 200);
    f.menuSprites.addImage(1150 + i, w, h, std::move(rgba));
  }
}

// A front end whose splashes were loaded from the region files r (with the
// PC splashes beside them when pc is set).
struct Loaded {
  test::TempDir dir;
  Frontend f;
  explicit Loaded(const ArcadeRegions& r, bool pc = false) {
    r.write(dir);
    if (pc) pcSplashes(f);
    f.setArcadeRegions(dir.path().string());
    f.loadBloodArt();
  }
};

bool fromPc(const Frontend& f) {
  for (int i = 0; i < 6; ++i)
    if (f.bloodArt[i].width != 3 + i || f.bloodArt[i].height != 2) return false;
  return !f.bloodArtArcade;
}

TEST(RemakeBloodArt, TilesPalettesAndMapsDecodeToTheirPicture) {
  ArcadeRegions r = sixPlain();
  // Picture 0: its tiles in the data ROM, its palettes through the data
  // ROM's second window, a 2 x 1 map whose second entry carries high bits.
  Tile pattern;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern[std::size_t(y)][std::size_t(x)] = std::uint8_t((x + y) % 4);
  const std::uint32_t end = r.block(0x2001000, {pattern, solid(2)});
  r.put32(end, 0);
  // 1 white, 2 pure red, 3 transparent for all its bits but the top.
  r.palette(0x6000100, {0x1234, 0x7FFF, 0x001F, 0x8000});
  r.map(0x0F0000, 2, 1, {0, 0xC001});
  r.entry(0, 0x2001000, 0x6000100, 0x0F0000);
  Loaded l(r);
  const Frontend& f = l.f;
  ASSERT_TRUE(f.bloodArtArcade);
  const Frontend::BloodArt& art = f.bloodArt[0];
  ASSERT_EQ(art.width, 16);
  ASSERT_EQ(art.height, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int v = x < 8 ? (x + y) % 4 : 2;
      const std::size_t i = std::size_t(y * 16 + x);
      const int cover = v == 1 || v == 2 ? 255 : 0;
      const int shade = v == 1 ? 255 : v == 2 ? 76 : 0;  // red's luminance against white's
      EXPECT_EQ(art.cover[i], cover) << x << "," << y;
      EXPECT_EQ(art.shade[i], shade) << x << "," << y;
    }
  }
  for (int i = 1; i < 6; ++i) {
    EXPECT_EQ(f.bloodArt[i].width, 8 * (i + 1));
    EXPECT_EQ(f.bloodArt[i].height, 8);
  }
}

TEST(RemakeBloodArt, EachBlockNumbersItsTilesFromTheNextGroupAndBringsItsOwnPalette) {
  // Three blocks of one tile each, tiles 0, 128 and 256, palettes base,
  // base + 32 and base + 64; then a count of 0 or 16385 before a fourth
  // block that would be tile 384: the tiles so far still serve the picture.
  for (const std::uint32_t badCount : {0u, 16385u}) {
    ArcadeRegions r = sixPlain();
    std::uint32_t a = 0x0E0000;
    for (int b = 0; b < 3; ++b) a = r.block(a, {solid(1)});
    r.put32(a, badCount);
    r.block(a + 4, {solid(1)});
    // Colour 1 of each palette: white, pure red, pure green.
    r.palette(0x0E8000, {0, 0x7FFF});
    r.palette(0x0E8020, {0, 0x001F});
    r.palette(0x0E8040, {0, 0x03E0});
    r.map(0x0E9000, 4, 1, {0, 128, 256, 384});
    r.entry(2, 0x0E0000, 0x0E8000, 0x0E9000);
    Loaded l(r);
    ASSERT_TRUE(l.f.bloodArtArcade) << badCount;
    const Frontend::BloodArt& art = l.f.bloodArt[2];
    ASSERT_EQ(art.width, 32);
    const int shades[4] = {255, 76, 150, 0};  // tile 384 was never read: a hole
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(art.shade[std::size_t(8 * t + 3)], shades[t]) << badCount << " tile " << t;
      EXPECT_EQ(art.cover[std::size_t(8 * t + 3)], t < 3 ? 255 : 0) << badCount << " tile " << t;
    }
  }
}

TEST(RemakeBloodArt, UnreadableTilesAndColoursLeaveHolesNotFailures) {
  ArcadeRegions r = sixPlain();
  // Picture 4's palette is the last 4 bytes of the data ROM: colours 0 and
  // 1 are there, colour 2 is past its end. Its map names tile 5, which no
  // block gave.
  r.block(0x2000000, {[] {
            Tile t = solid(1);
            t[0].fill(2);
            return t;
          }()});
  r.put32(0x2000000 + 36, 0);
  r.map(0x0F8000, 2, 1, {0, 5});
  r.put16(0x2000100, 0);
  r.put16(0x2000102, 0x7FFF);
  r.entry(4, 0x2000000, 0x2000100, 0x0F8000);
  ASSERT_EQ(r.data.size(), 0x104u);
  Loaded l(r);
  ASSERT_TRUE(l.f.bloodArtArcade);
  const Frontend::BloodArt& art = l.f.bloodArt[4];
  ASSERT_EQ(art.width, 16);
  EXPECT_EQ(art.cover[3], 0) << "colour 2 could not be read";
  EXPECT_EQ(art.cover[16 + 3], 255);
  EXPECT_EQ(art.cover[16 + 11], 0) << "tile 5 is not there";
}

TEST(RemakeBloodArt, AnyArcadePictureThatFailsPutsAllSixPcSplashesInPlace) {
  struct Case {
    const char* what;
    void (*spoil)(ArcadeRegions&);
    bool arcade;
  } const cases[] = {
      {"all six decode", [](ArcadeRegions&) {}, true},
      {"a program of exactly 1 MiB is read", [](ArcadeRegions& r) { r.program.resize(0x100000); }, true},
      {"a program one byte short", [](ArcadeRegions& r) { r.program.resize(0xFFFFF); }, false},
      {"a map of 62 x 48 tiles", [](ArcadeRegions& r) { r.plain(5, 62, 48); }, true},
      {"a map 63 tiles wide", [](ArcadeRegions& r) { r.plain(5, 63, 1); }, false},
      {"a map 49 tiles high", [](ArcadeRegions& r) { r.plain(5, 1, 49); }, false},
      {"a map of width 0", [](ArcadeRegions& r) { r.plain(5, 0, 1); }, false},
      {"a tile list at an address of no file", [](ArcadeRegions& r) { r.put32(0xA6770 + 12 * 5, 0x1000000); },
       false},
      {"a tile list past the data ROM's end",
       [](ArcadeRegions& r) {
         r.put32(0x2000000, 0);
         r.put32(0xA6770 + 12 * 5, 0x2000010);
       },
       false},
      {"a tile list whose tiles pass the end of the file",
       [](ArcadeRegions& r) {
         r.put32(0x0FFFF0, 1);
         r.put32(0xA6770 + 12 * 5, 0x0FFFF0);
       },
       false},
      {"a first block of no tiles", [](ArcadeRegions& r) { r.put32(0xB0000 + 0x8000 * 5, 0); }, false},
      {"a map address past the program's end", [](ArcadeRegions& r) { r.put32(0xA6770 + 12 * 5 + 8, 0x1FFFFF); },
       false},
  };
  for (const Case& c : cases) {
    ArcadeRegions r = sixPlain();
    c.spoil(r);
    Loaded l(r, true);
    EXPECT_EQ(l.f.bloodArtArcade, c.arcade) << c.what;
    EXPECT_EQ(fromPc(l.f), !c.arcade) << c.what;
    if (c.arcade) {
      EXPECT_EQ(l.f.bloodArt[0].width, 8) << c.what;
    }
  }
  ArcadeRegions big;
  big.plain(0, 62, 48);
  Loaded l(big);
  EXPECT_EQ(l.f.bloodArt[0].width, 496);
  EXPECT_EQ(l.f.bloodArt[0].height, 384);
  EXPECT_FALSE(l.f.bloodArtArcade) << "pictures 1 to 5 are empty";
}

TEST(RemakeBloodArt, MissingFilesUseThePcSplashesAndNamingAFolderLaterLoadsTheArcadesOnce) {
  test::TempDir dir;
  Frontend f;
  pcSplashes(f);
  f.setArcadeRegions((dir.path() / "none").string());
  f.loadBloodArt();
  EXPECT_TRUE(fromPc(f)) << "no region files";

  sixPlain().write(dir);
  f.setArcadeRegions((dir.path() / "none").string());
  f.loadBloodArt();
  EXPECT_TRUE(fromPc(f)) << "the same folder again changes nothing";
  f.setArcadeRegions("");
  f.loadBloodArt();
  EXPECT_TRUE(fromPc(f)) << "no folder: nothing to load";
  f.layerTiles["drawn with the PC splashes"] = Frontend::Tile{};
  f.baseKey = "a page drawn with them";
  f.backdropKey = 7;
  f.setArcadeRegions(dir.path().string());
  EXPECT_FALSE(f.bloodArtLoaded);
  EXPECT_TRUE(f.layerTiles.empty()) << "the layers are drawn again with the arcade's pictures";
  EXPECT_TRUE(f.baseKey.empty()) << "and the page";
  EXPECT_EQ(f.backdropKey, ~std::uint64_t{0}) << "and the backdrop";
  f.rBlood(0, 0, 0, 0, 0, 1, false, 1, 1);  // draws nothing, but loads
  EXPECT_TRUE(f.bloodArtArcade);
  EXPECT_EQ(f.bloodArt[0].width, 8);

  test::TempDir other;
  f.layerTiles["drawn with the arcade's splashes"] = Frontend::Tile{};
  f.baseKey = "a page drawn with them";
  f.setArcadeRegions(other.path().string());
  EXPECT_TRUE(f.bloodArtLoaded) << "arcade pictures stay";
  EXPECT_EQ(f.layerTiles.size(), 1u);
  EXPECT_EQ(f.baseKey, "a page drawn with them");
  f.loadBloodArt();
  EXPECT_TRUE(f.bloodArtArcade);
  EXPECT_EQ(f.arcadeRegions, other.path().string());
}

TEST(RemakeBloodArt, APictureBecomesCoverAndAShadeAgainstItsBrightest) {
  Frontend f;
  // 1150: transparent, black, (100, 50, 10), (200, 100, 20) as the brightest.
  f.menuSprites.addImage(1150, 4, 1, {9, 9, 9, 0, 0, 0, 0, 255, 100, 50, 10, 255, 200, 100, 20, 128});
  // 1151: all black; 1152 absent; 1153: the brightest below 1.
  f.menuSprites.addImage(1151, 2, 1, {0, 0, 0, 255, 0, 0, 0, 1});
  f.menuSprites.addImage(1153, 2, 1, {0, 0, 1, 255, 0, 0, 3, 255});
  f.loadBloodArt();
  const Frontend::BloodArt& a = f.bloodArt[0];
  ASSERT_EQ(a.width, 4);
  EXPECT_EQ(a.cover, (std::vector<std::uint8_t>{0, 255, 255, 255}));
  EXPECT_EQ(a.shade, (std::vector<std::uint8_t>{0, 0, 127, 255}));
  EXPECT_EQ(f.bloodArt[1].cover, (std::vector<std::uint8_t>{255, 255}));
  EXPECT_EQ(f.bloodArt[1].shade, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(f.bloodArt[2].width, 0);
  EXPECT_TRUE(f.bloodArt[2].cover.empty());
  // Blue 1 and 3 give luminances 0.11 and 0.33, both measured against 1.
  EXPECT_EQ(f.bloodArt[3].shade, (std::vector<std::uint8_t>{28, 84}));
}

// A canvas of w x h transparent pixels as the draw target, at scale s.
struct Drawing {
  Frontend f;
  std::vector<std::uint8_t> pixels;
  int w, h;
  Drawing(int logicalW, float s) {
    f.scale = s;
    f.logicalWidth = logicalW;
    w = static_cast<int>(std::lround(logicalW * s));
    h = static_cast<int>(std::lround(480 * s));
    pixels.assign(std::size_t(w * h * 4), 0);
    f.target = &pixels;
    f.targetSize[0] = w, f.targetSize[1] = h;
  }
  const std::uint8_t* at(int x, int y) const { return &pixels[std::size_t((y * w + x) * 4)]; }
  unsigned rgb(int x, int y) const {
    const std::uint8_t* p = at(x, y);
    return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
  }
  int alpha(int x, int y) const { return at(x, y)[3]; }
  // The box of the pixels drawn: left, top, right, bottom (exclusive).
  std::array<int, 4> box() const {
    std::array<int, 4> b = {w, h, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (alpha(x, y) != 0) b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
    return b;
  }
};

// Sprite 1150 as a w x h picture: the left column bright, the top row
// dark, the rest mid-grey; rows top to bottom.
void markedSplash(Frontend& f, int w, int h) {
  std::vector<std::uint8_t> rgba(std::size_t(w * h * 4), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[std::size_t((y * w + x) * 4)];
      const std::uint8_t g = x == 0 ? 255 : y == 0 ? 10 : 120;
      p[0] = p[1] = p[2] = g, p[3] = 255;
    }
  f.menuSprites.addImage(1150, w, h, std::move(rgba));
}

TEST(RemakeBloodArt, ASplashIsDrawnAtItsSizeAndCentreInTheLooksReds) {
  Drawing d(640, 2);
  std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  d.f.menuSprites.addImage(1150, 4, 4, std::move(white));
  d.f.rBlood(0, 100, 50, 20, 0, 1, false, 1, 1);
  // 20 units high at scale 2: 40 pixels, 10 a texel, centred on (200, 100);
  // drawn over the picture's box, one pixel more before it and two after.
  const std::array<int, 4> box = d.box();
  EXPECT_EQ(box, (std::array<int, 4>{179, 79, 222, 122}));
  EXPECT_EQ(d.rgb(200, 100), 0xA00C08u) << "the light of a splash is the look's red";
  EXPECT_EQ(d.alpha(200, 100), 255);

  Drawing wide(640, 2);
  std::vector<std::uint8_t> white2(4 * 4 * 4, 255);
  wide.f.menuSprites.addImage(1150, 4, 4, std::move(white2));
  wide.f.rBlood(0, 100, 50, 20, 0, 0.5f, false, 2, 1.5f);
  const std::array<int, 4> wbox = wide.box();
  EXPECT_EQ(wbox, (std::array<int, 4>{159, 79, 242, 122})) << "twice as wide, as high";
  EXPECT_EQ(wide.rgb(200, 100), 0xF0120Cu) << "brightness 1.5";
  EXPECT_NEAR(wide.alpha(200, 100), 128, 1);
}

TEST(RemakeBloodArt, ShadowsAreDarkRedBrightnessClampsAndOtherAccentsTakeTheirHue) {
  struct Case {
    std::uint8_t grey;
    float bright;
    unsigned accent, colour;
  } const cases[] = {
      {0, 1, 0xA00C08, 0x3A0302},    // a shadow: (58, 3, 2)
      {0, 2, 0xA00C08, 0x740604},    // twice as bright
      {255, 2, 0xA00C08, 0xFF1810},  // red clamps at 255
      {255, 1, 0x1E8A12, 0},         // the accent's hue (filled in below)
  };
  for (const Case& c : cases) {
    Drawing d(640, 2);
    // One black pixel gives shade 0 whatever else; grey 255 alone is the
    // brightest.
    std::vector<std::uint8_t> rgba(3 * 3 * 4, c.grey);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    d.f.menuSprites.addImage(1150, 3, 3, std::move(rgba));
    d.f.accentColour = c.accent;
    d.f.rBlood(0, 100, 100, 30, 0, 1, false, 1, c.bright);
    const unsigned want = c.colour != 0 ? c.colour : d.f.tint(0xA00C08);
    EXPECT_EQ(d.rgb(200, 200), want) << int(c.grey) << " " << c.bright << " " << std::hex << c.accent;
  }
}

TEST(RemakeBloodArt, AFlipMirrorsAndAQuarterTurnPutsTheTopAtTheRight) {
  Drawing plain(640, 2), flipped(640, 2), turned(640, 2);
  for (Drawing* d : {&plain, &flipped, &turned}) markedSplash(d->f, 6, 4);
  plain.f.rBlood(0, 100, 100, 40, 0, 1, false, 1, 1);
  flipped.f.rBlood(0, 100, 100, 40, 0, 1, true, 1, 1);
  turned.f.rBlood(0, 100, 100, 40, 1.5707963f, 1, false, 1, 1);
  // The picture's box is 120 x 80 pixels round (200, 200).
  for (int y = 150; y < 250; ++y)
    for (int x = 140; x < 260; ++x)
      ASSERT_EQ(std::memcmp(flipped.at(x, y), plain.at(399 - x, y), 4), 0) << x << "," << y;
  // Unturned: the bright column at the left, the dark row at the top.
  EXPECT_GT(plain.rgb(200 - 50, 200) >> 16, plain.rgb(200 + 50, 200) >> 16);
  EXPECT_LT(plain.rgb(200, 200 - 35) >> 16, plain.rgb(200, 200 + 15) >> 16);
  // A quarter turn clockwise: the top row at the right, the left column at
  // the top; the picture now 60 pixels wide (4 texels) and 90 high.
  const std::array<int, 4> box = turned.box();
  EXPECT_LT(box[2] - box[0], box[3] - box[1]);
  EXPECT_LT(turned.rgb(200 + 35, 200) >> 16, turned.rgb(200 - 15, 200) >> 16);
  EXPECT_GT(turned.rgb(200, 200 - 50) >> 16, turned.rgb(200, 200 + 50) >> 16);
}

TEST(RemakeBloodArt, NothingIsDrawnOutsideTheCanvasOrForAMissingPicture) {
  Drawing d(640, 2);
  std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  d.f.menuSprites.addImage(1150, 4, 4, std::move(white));
  // Through an off-screen tile at (1000, 800) of 100 x 100 pixels: a splash
  // over the canvas's bottom-right corner lands in it but stops at the
  // canvas's edge.
  std::vector<std::uint8_t> tile(100 * 100 * 4, 0);
  d.f.target = &tile;
  d.f.targetOrigin[0] = 1240, d.f.targetOrigin[1] = 900;
  d.f.targetSize[0] = d.f.targetSize[1] = 100;
  d.f.rBlood(0, 640, 480, 40, 0.3f, 1, false, 1, 1);
  int inside = 0, beyond = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      (x + 1240 < 1280 && y + 900 < 960 ? inside : beyond) += tile[std::size_t((y * 100 + x) * 4 + 3)] != 0;
  EXPECT_GT(inside, 1000);
  EXPECT_EQ(beyond, 0);

  Drawing none(640, 2);
  for (int art : {1, 6, -1}) none.f.rBlood(art, 100, 100, 40, 0, 1, false, 1, 1);  // no sprite 1151
  none.f.rBlood(0, 100, 100, 0, 0, 1, false, 1, 1);                                 // no size
  EXPECT_EQ(none.box()[2], 0) << "nothing drawn";
}

TEST(RemakeBloodArt, TheBloodColourIsTheChoicesOrTheOverrideScaledToABrightestOf176) {
  struct Case {
    int hue;
    std::uint32_t override;
    unsigned colour;
  } const cases[] = {
      {0, 0xFFFFFFFFu, 0xA00C08}, {1, 0xFFFFFFFFu, 0x1E8A12}, {2, 0xFFFFFFFFu, 0x1630B4},
      {3, 0xFFFFFFFFu, 0x7C129E}, {4, 0xFFFFFFFFu, 0xB09A10}, {7, 0xFFFFFFFFu, 0xB09A10},
      {-2, 0xFFFFFFFFu, 0xA00C08}, {3, 0x000005, 0x2A2626},  {0, 0x102030, 0x3A75B0},
      {4, 0xFF0000, 0xB00000},    {0, 0x000008, 0x0000B0},   {0, 0xFFFFFF, 0xB0B0B0},
  };
  // Without the rainbow's menu colour: no hook, or one that answers no.
  const std::function<bool(double, float*, bool)> noRainbow[] = {
      nullptr, [](double, float* rgb, bool) {
        rgb[0] = 1;
        return false;
      }};
  for (const auto& hook : noRainbow)
    for (const Case& c : cases) {
      Frontend f;
      f.menuRainbow = hook;
      f.bloodColour = c.hue;
      f.customBlood = c.override;
      EXPECT_EQ(f.remakeBloodColour(false), c.colour) << c.hue << " " << std::hex << c.override;
      EXPECT_EQ(f.remakeBloodColour(true), c.colour);
    }
}

TEST(RemakeBloodArt, TheRainbowModsMenuColourInItsStepsOrSmoothlyWithTheClock) {
  test::inFreshProcess([] {
    Frontend f;
    const test::RainbowMenus rainbow(f);
    f.bloodColour = 2;  // the rainbow goes before the choice
    const struct {
      unsigned ms;
      bool smooth;
      unsigned colour;
    } cases[] = {
        {0, false, 0xB00000},    {2999, false, 0xB00000}, {3000, false, 0xB05800},
        {1500, false, 0xB00000}, {1500, true, 0xB02C00},  {36000, false, 0xB00000},
    };
    for (const auto& c : cases) {
      f.clockMs = c.ms;
      EXPECT_EQ(f.remakeBloodColour(c.smooth), c.colour) << c.ms << " ms, smooth " << c.smooth;
    }
  });
}

TEST(RemakeBloodArt, TheRainbowIsAskedAtTheClocksSecondsAndADarkAnswerHasAFloor) {
  Frontend f;
  std::vector<std::pair<double, bool>> asked;
  f.menuRainbow = [&asked](double seconds, float* rgb, bool smooth) {
    asked.emplace_back(seconds, smooth);
    rgb[0] = rgb[1] = rgb[2] = 0.001f;
    return true;
  };
  f.clockMs = 2500;
  EXPECT_EQ(f.remakeBloodColour(true), 0x111111u) << "176 over a hundredth";
  f.clockMs = 40;
  f.remakeBloodColour(false);
  EXPECT_EQ(asked, (std::vector<std::pair<double, bool>>{{2.5, true}, {0.04, false}}));
}

}  // namespace
}  // namespace vesk
