// The arcade 2D layers composed from a synthetic 2D memory.
#include "assets/arcade_2d.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "render/png.h"
#include "util/black_level.h"

#include "tests/support/temp_dir.h"

namespace {

using vesk::assets::Arcade2D;
using Rgba = std::array<std::uint8_t, 4>;

// The board's 2D memory: video memory, 64 patterns, 256 palettes. Every
// layer starts on, unscrolled, with empty entries and cell selects of 0.
struct Board {
  std::vector<std::uint8_t> vram = std::vector<std::uint8_t>(Arcade2D::kVideoBytes);
  // Room for 0x4000 patterns of 32 bytes, four bits a pixel, since an entry can name a high number
  // such as 130.
  std::vector<std::uint8_t> patterns = std::vector<std::uint8_t>(0x4000 * 32);
  std::vector<std::uint8_t> palette = std::vector<std::uint8_t>(256 * 32);
  // One owner byte an entry, 64 x 64 entries a layer, the layers one after another.
  std::vector<std::uint8_t> owners = std::vector<std::uint8_t>(4 * 0x1000);
  // Member initialisers run before the constructor's body, so this takes the level from before the
  // Board; the destructor puts it back for the tests that follow.
  int savedLevel = vesk::blackLevel();

  Board() { vesk::setBlackLevel(0); }
  ~Board() { vesk::setBlackLevel(savedLevel); }

  static void put16(std::vector<std::uint8_t>& m, std::size_t at, std::uint16_t v) {
    m[at] = std::uint8_t(v);
    m[at + 1] = std::uint8_t(v >> 8);
  }
  // A layer's map is 64 x 64 words, 0x2000 bytes. Layer 1, row 2, column 3 is word 2 * 64 + 3 =
  // 131, at 0x2000 + 262 = 0x2106.
  void entry(int layer, int r, int c, std::uint16_t word) { put16(vram, 0x2000 * std::size_t(layer) + 2 * std::size_t(r * 64 + c), word); }
  // Every row of the pattern gets these eight pixel values, left to right.
  void pattern(int n, const std::array<int, 8>& px) {
    for (int row = 0; row < 8; ++row) patternRow(n, row, px);
  }
  // Two pixels a byte, the left one in the high half, and the bytes of each pair swapped: pixels 1
  // to 8 are stored as 34 12 78 56.
  void patternRow(int n, int row, const std::array<int, 8>& px) {
    std::uint8_t* b = patterns.data() + 32 * n + 4 * row;
    b[1] = std::uint8_t(px[0] << 4 | px[1]);
    b[0] = std::uint8_t(px[2] << 4 | px[3]);
    b[3] = std::uint8_t(px[4] << 4 | px[5]);
    b[2] = std::uint8_t(px[6] << 4 | px[7]);
  }
  // Five bits a component with red lowest, so 31, 31, 31 is 0x7FFF. A value above 31 would run
  // into the next component.
  void colour(int pal, int index, int r, int g, int b) { put16(palette, 32 * std::size_t(pal) + 2 * std::size_t(index), std::uint16_t(r | g << 5 | b << 10)); }
  void scroll(int layer, int sx, int sy) {
    put16(vram, Arcade2D::kHScroll + 2 * std::size_t(layer), std::uint16_t(sx));
    put16(vram, Arcade2D::kVScroll + 2 * std::size_t(layer), std::uint16_t(sy));
  }
  // The switch is bit 15 of the layer's vertical scroll word. scroll() writes that word whole, so
  // an off() before it is lost unless `sy` carries the bit.
  void off(int layer) { vram[Arcade2D::kVScroll + 2 * std::size_t(layer) + 1] |= 0x80; }
  // The four cell select words of a line for a pair of layers (0: layers 0-1).
  void select(int pair, int line, std::array<std::uint16_t, 4> words) {
    for (int k = 0; k < 4; ++k) put16(vram, Arcade2D::kCellSelect[pair] + 8 * std::size_t(line) + 2 * std::size_t(k), words[std::size_t(k)]);
  }
  void selectAll(int pair, std::uint16_t word) {
    for (int y = 0; y < Arcade2D::kHeight; ++y) select(pair, y, {word, word, word, word});
  }
  std::vector<std::uint8_t> compose(bool priority = false) const {
    std::vector<std::uint8_t> out;
    Arcade2D::compose(vram.data(), patterns.data(), palette.data(), priority, out);
    return out;
  }
};

Rgba at(const std::vector<std::uint8_t>& pic, int x, int y) {
  const std::uint8_t* p = pic.data() + 4 * (std::size_t(y) * Arcade2D::kWidth + std::size_t(x));
  return {p[0], p[1], p[2], p[3]};
}

constexpr Rgba kNone{0, 0, 0, 0};

TEST(Arcade2DCompose, AllLayersOffDrawNothing) {
  Board b;
  b.pattern(0, {1, 1, 1, 1, 1, 1, 1, 1});
  b.colour(0, 1, 31, 31, 31);
  b.selectAll(1, 0xFFFF);
  for (int l = 0; l < 4; ++l) b.off(l);
  // Starts with the wrong size and non-zero bytes, so the comparison shows that compose resizes
  // and clears the picture even when it draws nothing.
  std::vector<std::uint8_t> out(5, 9);
  EXPECT_FALSE(Arcade2D::compose(b.vram.data(), b.patterns.data(), b.palette.data(), false, out));
  EXPECT_EQ(out, std::vector<std::uint8_t>(Arcade2D::kPictureBytes, 0));
  // Layer 3 back on draws everywhere: entries of pattern 0 cover the screen.
  b.vram[Arcade2D::kVScroll + 7] = 0;
  EXPECT_TRUE(Arcade2D::compose(b.vram.data(), b.patterns.data(), b.palette.data(), false, out));
  EXPECT_EQ(at(out, 495, 383), (Rgba{255, 255, 255, 255}));
}

TEST(Arcade2DCompose, LayerZeroIsOnTopButItsZeroPixelsShowThrough) {
  Board b;
  b.pattern(1, {1, 0, 1, 0, 1, 0, 1, 0});
  b.pattern(2, {2, 2, 2, 2, 2, 2, 2, 2});
  b.colour(0, 1, 31, 0, 0);
  b.colour(1, 2, 0, 0, 31);
  b.entry(0, 0, 0, 1);
  b.entry(3, 0, 0, 2 | 1 << 7);  // pattern 2 + 128... of palette 1: bits 7-13 are shared
  // The entry above is 0x82, which names pattern 130 as well as palette 1, so the pixels have to
  // be under that number.
  b.pattern(2 | 1 << 7, {2, 2, 2, 2, 2, 2, 2, 2});
  b.selectAll(1, 0xFFFF);  // layer 3 draws, layer 2 not
  const auto pic = b.compose();
  EXPECT_EQ(at(pic, 0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(at(pic, 1, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(at(pic, 7, 7), (Rgba{0, 0, 255, 255}));
  // Column 1 holds empty entries on the layers. They name pattern 0, whose pixels are all 0 here,
  // and so nothing is drawn.
  EXPECT_EQ(at(pic, 8, 0), kNone);
}

TEST(Arcade2DCompose, PixelsOfAPatternRowComeInTheBoardsOrder) {
  Board b;
  b.pattern(1, {1, 2, 3, 4, 5, 6, 7, 8});
  // Each pixel value gets its own red, so the red found at x tells which pixel landed there: value
  // 1 gives 8 and value 8 gives 65, both rounded down.
  for (int v = 1; v <= 8; ++v) b.colour(0, v, v, 0, 0);
  b.entry(0, 0, 0, 1);
  const auto pic = b.compose();
  for (int x = 0; x < 8; ++x) EXPECT_EQ(at(pic, x, 0)[0], std::uint8_t((x + 1) * 255 / 31)) << x;
}

TEST(Arcade2DCompose, CellSelectChoosesTheLayerOfEachCell) {
  Board b;
  b.pattern(1, {1, 1, 1, 1, 1, 1, 1, 1});
  b.pattern(2, {2, 2, 2, 2, 2, 2, 2, 2});
  b.colour(0, 1, 31, 0, 0);
  b.colour(0, 2, 0, 31, 0);
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) {
      b.entry(0, r, c, 1);
      b.entry(1, r, c, 2);
    }
  // A set bit picks layer 1, a clear one layer 0. The first word covers 16 cells of 8 pixels, so
  // the change comes between x 127 and 128.
  b.select(0, 5, {0xFFFF, 0, 0, 0});
  // The top bit is the leftmost cell of a word. Bit 2 of the fourth word is therefore cell 3 * 16
  // + 13 = 61, which starts at x 488.
  b.select(0, 6, {0x8000, 0, 0, 0x0004});  // cells 0 and 61
  const auto pic = b.compose();
  EXPECT_EQ(at(pic, 0, 5), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(at(pic, 127, 5), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(at(pic, 128, 5), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(at(pic, 7, 6), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(at(pic, 8, 6), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(at(pic, 488, 6), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(at(pic, 0, 4), (Rgba{255, 0, 0, 255}));
}

TEST(Arcade2DCompose, ScrollsMoveThePatternsUnderTheScreen) {
  Board b;
  b.pattern(1, {1, 2, 3, 4, 5, 6, 7, 8});
  b.pattern(2, {9, 9, 9, 9, 9, 9, 9, 9});
  b.patternRow(3, 1, {10, 10, 10, 10, 10, 10, 10, 10});
  for (int v = 1; v <= 10; ++v) b.colour(0, v, v, 0, 0);
  b.entry(0, 0, 0, 1);
  b.entry(0, 0, 1, 2);
  // Screen x shows map pixel x + 4, so a single screen cell takes its pixels from two tile
  // columns: x 3 is the last pixel of column 0, x 4 the first of column 1.
  b.scroll(0, 4, 0);
  auto pic = b.compose();
  EXPECT_EQ(at(pic, 0, 0)[0], 5 * 255 / 31);  // pattern pixel 4 of column 0
  EXPECT_EQ(at(pic, 3, 0)[0], 8 * 255 / 31);
  EXPECT_EQ(at(pic, 4, 0)[0], 9 * 255 / 31);  // pixel 0 of column 1
  // A cell whose first tile column has nothing still draws its second.
  b.entry(0, 0, 0, 0);
  pic = b.compose();
  EXPECT_EQ(at(pic, 3, 0), kNone);
  EXPECT_EQ(at(pic, 4, 0)[0], 9 * 255 / 31);
  b.entry(0, 0, 0, 1);
  // The 9-bit scroll wraps the 512-pixel map: 508 puts column 63 at 0.
  b.entry(0, 0, 63, 2);
  // 0xFE00 fills the bits above the nine of the scroll, which must make no difference. Screen x 4
  // is then map pixel 512, which wraps to 0.
  b.scroll(0, 508 | 0xFE00, 0);
  pic = b.compose();
  EXPECT_EQ(at(pic, 0, 0)[0], 9 * 255 / 31);
  EXPECT_EQ(at(pic, 4, 0)[0], 1 * 255 / 31);
  // Vertical scroll 9: line 0 shows pattern row 1 of tile row 1.
  b.entry(0, 1, 0, 3);
  b.scroll(0, 0, 9);
  pic = b.compose();
  EXPECT_EQ(at(pic, 0, 0)[0], 10 * 255 / 31);
  EXPECT_EQ(at(pic, 0, 1), kNone);
}

TEST(Arcade2DCompose, BlackLevelStretchesTheColours) {
  struct Case {
    int level, value, expected;
  };
  // In eight bits the value 8 is 65 and 7 is 57, so level 64 falls between them: the first comes
  // out just above black as 1, the second as 0. Full white stays 255 at either level it is tried
  // with, and at level 0 the value 16 is plainly 16 * 255 / 31 = 131.
  for (const Case& c : {Case{0, 31, 255}, Case{0, 16, 131}, Case{0, 0, 0}, Case{64, 8, 1}, Case{64, 7, 0},
                        Case{64, 31, 255}, Case{99, 7, 0}}) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.value);
    Board b;
    // Has to come after the Board, whose constructor sets the level to 0.
    vesk::setBlackLevel(c.level);
    b.pattern(1, {1, 1, 1, 1, 1, 1, 1, 1});
    b.colour(0, 1, c.value, c.value, c.value);
    b.entry(0, 0, 0, 1);
    EXPECT_EQ(at(b.compose(), 0, 0), (Rgba{std::uint8_t(c.expected), std::uint8_t(c.expected), std::uint8_t(c.expected), 255}));
  }
}

TEST(Arcade2DCompose, EntriesDrawOnlyInTheirPriorityPass) {
  Board b;
  b.pattern(1, {1, 1, 1, 1, 1, 1, 1, 1});
  b.colour(0, 1, 31, 31, 31);
  // Bit 15 of an entry is its priority: column 0 has it set and column 1 clear, both with pattern
  // 1, so each pass must draw exactly one of the two.
  b.entry(0, 0, 0, 0x8001);
  b.entry(0, 0, 1, 0x0001);
  auto low = b.compose(false), high = b.compose(true);
  EXPECT_EQ(at(low, 0, 0), kNone);
  EXPECT_EQ(at(low, 8, 0)[3], 255);
  EXPECT_EQ(at(high, 0, 0)[3], 255);
  EXPECT_EQ(at(high, 8, 0), kNone);
}

TEST(Arcade2DCompose, OwnerMapsSortTheEntries) {
  Board b;
  b.pattern(1, {1, 1, 1, 1, 1, 1, 1, 1});
  b.colour(0, 1, 31, 31, 31);
  // Four owners for three pictures: column 3 belongs to owner 3 and must appear in none of them.
  for (int c = 0; c < 4; ++c) {
    b.entry(0, 0, c, 1);
    b.owners[std::size_t(c)] = std::uint8_t(c);  // layer 0, row 0, column c
  }
  std::array<std::vector<std::uint8_t>, 3> outs;
  std::array<bool, 3> drawn{};
  Arcade2D::composeSides(b.vram.data(), b.patterns.data(), b.palette.data(), false, b.owners.data(), outs, drawn);
  EXPECT_EQ(drawn, (std::array<bool, 3>{true, true, true}));
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(at(outs[std::size_t(i)], 8 * c, 0)[3], c == i ? 255 : 0) << i << " " << c;
  // Without an owner map everything goes to picture 0.
  Arcade2D::composeSides(b.vram.data(), b.patterns.data(), b.palette.data(), false, nullptr, outs, drawn);
  EXPECT_EQ(drawn, (std::array<bool, 3>{true, false, false}));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(at(outs[0], 8 * c, 0)[3], 255) << c;
  // The pictures are used again from the call before, so this also shows that one with nothing
  // drawn is cleared.
  EXPECT_EQ(outs[1], std::vector<std::uint8_t>(Arcade2D::kPictureBytes, 0));
  // compose with an owner draws only that owner's entries.
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(Arcade2D::compose(b.vram.data(), b.patterns.data(), b.palette.data(), false, out, b.owners.data(), 2));
  EXPECT_EQ(at(out, 16, 0)[3], 255);
  EXPECT_EQ(at(out, 0, 0)[3], 0);
  // No entry has owner 7, so nothing is drawn and the result is false.
  EXPECT_FALSE(Arcade2D::compose(b.vram.data(), b.patterns.data(), b.palette.data(), false, out, b.owners.data(), 7));
}

// A title-like screen of all four layers for a look by eye
// (VESK_TEST_PICTURES keeps it); nothing is compared.
TEST(Arcade2DCompose, ASyntheticScreenAsAPicture) {
  Board b;
  for (int n = 1; n < 16; ++n)
    for (int row = 0; row < 8; ++row) {
      std::array<int, 8> px{};
      // Every third pixel is 0, shifted by one from row to row, which makes diagonal gaps where
      // lower layers can show. In row 0 of pattern 1 the gaps are at x 2 and 5.
      for (int x = 0; x < 8; ++x) px[std::size_t(x)] = (x + row + n) % 3 ? n : 0;
      b.patternRow(n, row, px);
    }
  for (int p = 0; p < 4; ++p)
    for (int v = 1; v < 16; ++v) b.colour(p, v, p == 0 ? 2 * v : v, p == 1 ? 2 * v : 4, p == 2 ? 2 * v : 8);
  // The pattern numbers run from 1 to 15, so the entries avoid the blank pattern 0 and leave the
  // priority bit clear for the default pass of compose.
  for (int l = 0; l < 4; ++l)
    for (int r = 0; r < 64; ++r)
      for (int c = 0; c < 64; ++c)
        if ((r * 7 + c * 3 + l) % (l + 2) == 0) b.entry(l, r, c, std::uint16_t(1 + (r + c + l) % 15));
  for (int y = 0; y < Arcade2D::kHeight; ++y) b.select(0, y, {std::uint16_t(y < 192 ? 0xF0F0 : 0x0F0F), 0xAAAA, 0, 0xFFFF});
  b.scroll(1, 13, 21);
  const auto pic = b.compose();
  vesk::test::TempDir dir;
  // Null when the variable is not set, and a std::string must not be built from null; the picture
  // then goes to the temporary folder.
  const char* keep = std::getenv("VESK_TEST_PICTURES");
  ASSERT_TRUE(vesk::writePngRgba((keep ? std::string(keep) : dir.path().string()) + "/arcade_2d.png", Arcade2D::kWidth,
                                 Arcade2D::kHeight, pic));
}

}  // namespace
