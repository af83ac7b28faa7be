// Texture RAM, colour translation and texture sets from synthetic regions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "assets/arcade_source.h"
#include "render/png.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::ArcadeConfig;
using vesk::ArcadeSource;
using vesk::test::ArcadeRegions;
using vesk::test::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Texture RAM consists of four quarters of this size, and an area in the main data, at block *
// kQuarter, fills one quarter's worth.
constexpr std::size_t kQuarter = 1024 * 1024;

// A source over regions written to a fresh folder, with its regions loaded.
struct Loaded {
  // The regions are written to disk and read back during construction, so a test that changes its
  // ArcadeRegions afterwards must make another Loaded to see the change. dir is declared before
  // src and therefore outlives it.
  TempDir dir;
  std::unique_ptr<ArcadeSource> src;
  explicit Loaded(const ArcadeRegions& regions, ArcadeConfig cfg = {}) {
    regions.write(dir.path().string());
    cfg.regionDir = dir.path().string();
    // A test may bring its own dump folder; otherwise the path lies inside the temporary folder,
    // where nothing exists until a test writes it.
    if (cfg.dumpDir.empty()) cfg.dumpDir = dir.file("dumps");
    src = std::make_unique<ArcadeSource>(cfg);
    std::string error;
    // ASSERT_TRUE returns from the function on failure, which a constructor does not allow, so
    // this check is an EXPECT.
    EXPECT_TRUE(src->loadRegions(error)) << error;
  }
};

TEST(ArcadeTextureRam, AreasFillBothQuartersOnceAndTilesLandInQuarterZero) {
  ArcadeRegions regions;
  // Area 0 tells its row, the block's area its column, so every cell shows
  // where it came from.
  const int block = 7;
  for (std::size_t i = 0; i < kQuarter; ++i) {
    // The top two bits name the area, 0x80 for area 0 and 0x40 for the block's, and the low six
    // bits hold the row or column modulo 64. The two areas can therefore never give equal bytes.
    regions.data[i] = static_cast<std::uint8_t>(0x80 | ((i / 1024) & 0x3F));
    regions.data[block * kQuarter + i] = static_cast<std::uint8_t>(0x40 | (i % 1024 & 0x3F));
  }
  Loaded l(regions);
  // The two nines would reveal a refused call that had cleared or resized the output.
  Bytes ram = {9, 9};
  std::string error;
  // 0 and 13 are the nearest values outside the range 1 to 12.
  for (int bad : {0, 13}) {
    EXPECT_FALSE(l.src->buildTextureRam(bad, ram, error));
    EXPECT_EQ(error, "texture area block must be 1-12");
    EXPECT_EQ(ram, (Bytes{9, 9})) << "left as it was";
  }
  ASSERT_TRUE(l.src->buildTextureRam(block, ram, error)) << error;
  ASSERT_EQ(ram.size(), 4 * kQuarter);
  std::size_t fromArea0InQ0 = 0;
  for (std::size_t i = 0; i < kQuarter; ++i) {
    // Data lands in quarters 0 and 2, and 1 and 3 stay zero. At any one index these two quarters
    // hold the two different areas, at the same row and column as in the source.
    const std::uint8_t q0 = ram[i], q2 = ram[2 * kQuarter + i];
    const std::uint8_t row = static_cast<std::uint8_t>(0x80 | ((i / 1024) & 0x3F));
    const std::uint8_t col = static_cast<std::uint8_t>(0x40 | (i % 1024 & 0x3F));
    // a means area 0 is in quarter 0 and the block's area in quarter 2; b is the reverse.
    // Requiring exactly one rules out gaps as well as a cell filled from one area twice.
    const bool a = q0 == row && q2 == col, b = q0 == col && q2 == row;
    ASSERT_TRUE(a != b) << "cell " << i << " is mapped exactly once";
    // a counts as 0 or 1, so the sum is the number of cells area 0 takes in quarter 0: 838656 of
    // 1048576.
    fromArea0InQ0 += a;
    ASSERT_EQ(ram[kQuarter + i], 0);
    ASSERT_EQ(ram[3 * kQuarter + i], 0);
  }
  // The primary rectangles of an area add up to 768 x 1024 + 64 x 512 +
  // 64 x 256 + 16 x 128 + 16 x 64 cells.
  EXPECT_EQ(fromArea0InQ0, 768u * 1024 + 64 * 512 + 64 * 256 + 16 * 128 + 16 * 64);
  EXPECT_EQ(ram[1008 * 1024 + 960], 0x40 | (960 & 0x3F)) << "the last rectangle is alternate";
  // Column 959 is the last before the block's rectangle, so area 0 shows its row: 1008 modulo 64
  // is 48.
  EXPECT_EQ(ram[1008 * 1024 + 959], 0x80 | (1008 & 0x3F));

  // Tiles: the last one that fits is taken, one byte further is refused.
  const std::uint32_t last = static_cast<std::uint32_t>(regions.data.size() - 8192);
  // A tile has 8192 bytes in rows of 128, so a byte's value is its source row, 0 to 63.
  for (std::size_t i = 0; i < 8192; ++i) regions.data[last + i] = static_cast<std::uint8_t>(i / 128);
  // The address table has 32 bytes per block, counted from block 1, with four bytes per tile;
  // addresses start at 0x2000000. For block 7 and tile 3 the entry is 6 * 32 + 12 bytes into the
  // table.
  ArcadeRegions::put32(regions.program, 0xC1610 + (block - 1) * 32 + 4 * 3, 0x2000000 + last);
  Loaded tiled(regions);
  ASSERT_TRUE(tiled.src->buildTextureRam(block, ram, error)) << error;
  // Tile 3: rows 64-127, columns 128-255; source row i gives two rows.
  EXPECT_EQ(ram[64 * 1024 + 128], 0);
  // RAM row 64 + r shows source row r: row 65 reads 1 and row 127 reads 63. The tile replaces what
  // the areas put there.
  EXPECT_EQ(ram[65 * 1024 + 255], 1);
  EXPECT_EQ(ram[127 * 1024 + 200], 63);
  EXPECT_EQ(ram[64 * 1024 + 127], 0x80 | (64 & 0x3F)) << "left of the tile the area stays";
  // From this address 8191 bytes are left, one less than a tile needs.
  ArcadeRegions::put32(regions.program, 0xC1610 + (block - 1) * 32 + 4 * 3, 0x2000000 + last + 1);
  Loaded bad(regions);
  EXPECT_FALSE(bad.src->buildTextureRam(block, ram, error));
  EXPECT_EQ(error, "bad texture tile address");
}

// A translation holds 3 colour planes of 32 rows with 256 columns, so a plane is 8192 bytes and
// the whole 24576.
std::uint8_t xlatAt(const Bytes& x, int plane, int row, int col) { return x[plane * 8192 + row * 256 + col]; }

TEST(ArcadeColorXlat, GreyRowsBlockRampsAndColourRows) {
  ArcadeRegions regions;
  // Block 3's fourteen ramp tables: table t is grey t, with a bright end
  // for table 0 (47-50 white, then black) and table 1 all white from 47.
  const std::uint32_t list = 0x1E0000, tables = 0x1E1000;
  // The ROM gives each block a pointer to a list, and the list holds fourteen pointers to ramp
  // tables of 64 RGB entries, 192 bytes. This pointer table is indexed by the block number itself,
  // without subtracting 1.
  ArcadeRegions::put32(regions.program, 0xA99A0 + 4 * 3, list);
  // Block ramps are multiplied by this factor; a value other than 1 makes a skipped or doubled
  // scaling visible.
  ArcadeRegions::putF(regions.program, 0xA831C, 2.0f);
  for (int t = 0; t < 14; ++t) {
    ArcadeRegions::put32(regions.program, list + 4 * t, tables + 192 * t);
    for (int k = 0; k < 64; ++k)
      for (int c = 0; c < 3; ++c) {
        std::uint8_t v = static_cast<std::uint8_t>(t * 10 + c);
        if (t == 0 && k >= 47) v = k <= 50 ? 255 : 0;
        if (t == 1 && k >= 47) v = 255;
        regions.program[tables + 192 * t + 3 * k + c] = v;
      }
  }
  // Row ramp table 2 at 0xE211 + 384: entry k = (k, 2k, 3k).
  for (int k = 0; k < 64; ++k)
    for (int c = 0; c < 3; ++c)
      regions.program[0xE211 + 384 + 3 * k + c] = static_cast<std::uint8_t>(k * (c + 1));
  Loaded l(regions);

  Bytes x;
  l.src->buildColorXlat(3, {}, x);
  ASSERT_EQ(x.size(), 24576u);
  for (int p = 0; p < 3; ++p) {
    for (int c = 0; c < 256; ++c) EXPECT_EQ(xlatAt(x, p, 0, c), 0);
    EXPECT_EQ(xlatAt(x, p, 31, 63), 255);
    EXPECT_EQ(xlatAt(x, p, 31, 200), 255);
    // Columns from 64 on hold one flat grey for the row and do not continue its ramp: row 16 has
    // 120 at column 63 and 125 at 64, and row 1 has 22 at columns 64, 200 and 255.
    EXPECT_EQ(xlatAt(x, p, 16, 63), 120);
    EXPECT_EQ(xlatAt(x, p, 16, 64), 125);
    EXPECT_EQ(xlatAt(x, p, 1, 64), 22);
    EXPECT_EQ(xlatAt(x, p, 1, 255), 22);
    EXPECT_EQ(xlatAt(x, p, 1, 200), 22) << "block rows keep grey beyond 63";
  }
  // Block 4's ramp list lies outside the program: its odd rows stay grey.
  ArcadeRegions::put32(regions.program, 0xA99A0 + 4 * 4, 0xFFFFFFF0u);
  // This second source supplies the plain grey rows that the later checks compare against.
  Loaded noRamps(regions);
  Bytes g;
  noRamps.src->buildColorXlat(4, {}, g);
  EXPECT_EQ(std::vector<int>({xlatAt(g, 1, 1, 0), xlatAt(g, 1, 1, 1), xlatAt(g, 1, 1, 2),
                              xlatAt(g, 1, 1, 3), xlatAt(g, 1, 1, 63), xlatAt(g, 1, 1, 64)}),
            (std::vector<int>{0, 4, 6, 8, 39, 22}));

  // Block ramps, scaled by 2 and capped: row 2t+1.
  EXPECT_EQ(xlatAt(x, 1, 5, 10), 2 * (2 * 10 + 1));
  EXPECT_EQ(xlatAt(x, 2, 27, 0), 255) << "2 x 132 is capped";
  // Row 25 uses table 12, whose 120 doubles to 240, just below the cap; row 27 uses table 13 and
  // reaches it.
  EXPECT_EQ(xlatAt(x, 0, 25, 0), 240);
  EXPECT_EQ(xlatAt(x, 0, 1, 50), 255) << "table 0 ends at 50";
  EXPECT_EQ(xlatAt(x, 0, 1, 51), 255) << "and repeats entry 50";
  // Table 0 stores black in entries 51 to 63, so white here shows that its last white entry is
  // carried on to the end of the ramp.
  EXPECT_EQ(xlatAt(x, 0, 1, 63), 255);
  EXPECT_EQ(xlatAt(x, 0, 3, 63), 255) << "all white from 47 ends at 63";
  // Fourteen tables at row 2t + 1 fill odd rows up to 27, so 29 and 31 are not reached.
  EXPECT_EQ(xlatAt(x, 0, 29, 5), xlatAt(g, 0, 29, 5)) << "rows 29 and 31 stay grey";

  Bytes y;
  // Pairs are a row and a ramp table. Row 0 cannot be replaced, row 32 is past the end, and tables
  // 99999 and -1 lie outside the program, so these pairs are ignored.
  l.src->buildColorXlat(3, {{0, 2}, {32, 2}, {5, 1}, {5, 2}, {7, 99999}, {8, -1}}, y);
  // Row 0 is compared in all three planes, which also catches the pair for row 32: written
  // unchecked it would land at 32 * 256 = 8192, row 0 of the next plane.
  for (int row : {0, 7, 8})
    for (int p = 0; p < 3; ++p)
      for (int c = 0; c < 256; ++c) ASSERT_EQ(xlatAt(y, p, row, c), xlatAt(x, p, row, c)) << row;
  // Table 2 has 10 at this entry; with the block ramps' factor it would be 20.
  EXPECT_EQ(xlatAt(y, 0, 5, 10), 10) << "the later pair for row 5 wins, unscaled";
  EXPECT_EQ(xlatAt(y, 2, 5, 63), (3 * 63) & 0xFF);
  EXPECT_EQ(xlatAt(y, 1, 5, 64), xlatAt(x, 1, 5, 64)) << "columns beyond 63 unchanged";
}

TEST(ArcadeTextureSet, RomSetPagesNamesAndColourWords) {
  ArcadeRegions regions;
  ArcadeRegions::put16(regions.data, 0, 0xABCD);                // row 0, column 0 of area 0
  ArcadeRegions::put16(regions.data, 512 * 1024, 0x1234);       // row 512
  for (std::size_t i = 0; i < 16384; ++i) regions.data[0xE9AAC0 + i] = static_cast<std::uint8_t>(i);
  // The lengths differ on purpose. The palettes of blocks 2, 1 and 5 are laid from entry 4596 in
  // that order, so the first entry goes from 0x200 to 0x111 to 0x500, the second from 0x201 to
  // 0x112, and the third is 0x113 from block 1 alone.
  regions.blockPalette(0, 0x1D0000, {0x100, 0x101, 0x102});
  regions.blockPalette(2, 0x1D0100, {0x200, 0x201});
  regions.blockPalette(5, 0x1D0200, {0x500});
  regions.blockPalette(1, 0x1D0300, {0x111, 0x112, 0x113});
  // The 2 is followed by two values, which go in from entry 5119 downwards: 0x7001 at 5119 and
  // 0x7002 at 5118.
  ArcadeRegions::put16(regions.program, 0xA35C8, 2);
  ArcadeRegions::put16(regions.program, 0xA35CA, 0x7001);
  ArcadeRegions::put16(regions.program, 0xA35CC, 0x7002);
  ArcadeRegions::put16(regions.program, 0x24F1C, 0x4307);
  for (int k = 0; k < 64; ++k) regions.program[0xE211 + 192 * 2 + 3 * k] = static_cast<std::uint8_t>(k);
  ArcadeConfig cfg;
  cfg.romColors = true;
  Loaded l(regions, cfg);
  // The order matters: loading set 2 also lays down the palettes of the ROM sets before it, here
  // block 1. The dump name between them adds nothing.
  l.src->texSets[0] = {"rom:1", "t00300", "rom:5"};
  l.src->colorRows[0][2] = {{5, 2}};  // as a "rows 0 2 5:2" line gives them

  vesk::TextureSet set;
  std::vector<std::uint16_t> words;
  std::string error;
  ASSERT_TRUE(l.src->loadTextureSet(0, 2, "rom:5", set, words, error)) << error;
  EXPECT_TRUE(set.arcade);
  EXPECT_EQ(set.tag, 5u);
  EXPECT_EQ(set.name, "arcade, texture RAM rom:5, colors from the ROM");
  EXPECT_EQ(set.width, 2048);
  EXPECT_EQ(set.height, 1024);
  ASSERT_EQ(set.pages.size(), 2u);
  const Bytes& page = set.pages[0];
  ASSERT_EQ(page.size(), 2048u * 1024);
  // A 16-bit word gives a 2 x 2 square of 4-bit texels, highest first: 0xABCD is A and B on one
  // line, C and D on the next.
  EXPECT_EQ(std::vector<int>({page[0], page[1], page[2048], page[2049]}), (std::vector<int>{10, 11, 12, 13}));
  // An area is 1024 texels wide and 2048 high, while a page is 2048 by 1024, so rows from 512 on
  // continue in the right half: row 512 starts at x = 1024, y = 0.
  EXPECT_EQ(std::vector<int>({page[1024], page[1025], page[2048 + 1024], page[2049 + 1024]}),
            (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(set.luma.size(), 16384u);
  EXPECT_EQ(set.luma[300], 300 & 0xFF);
  EXPECT_EQ(set.xlat.size(), 24576u);
  EXPECT_EQ(set.xlat[16 * 256 + 64], 125) << "the ROM translation";
  EXPECT_EQ(set.xlat[5 * 256 + 10], 10) << "with the set's colour rows";

  ASSERT_EQ(words.size(), 8192u);
  // Block 0's palette from 4096; block 2, then earlier ROM sets (block 1),
  // then this block from 4596, each over the previous.
  EXPECT_EQ(words[4096], 0x100);
  EXPECT_EQ(words[4098], 0x102);
  EXPECT_EQ(words[4596], 0x500);
  EXPECT_EQ(words[4597], 0x112) << "block 1 (an earlier ROM set) over block 2";
  EXPECT_EQ(words[4598], 0x113);
  EXPECT_EQ(words[5119], 0x7001);
  EXPECT_EQ(words[5118], 0x7002);
  EXPECT_EQ(words[4307], 0x4307);
  // The base palette is a copy of colour words 4096 to 5119, so its last entry is the 0x7001
  // checked above.
  ASSERT_EQ(set.basePalette.size(), 1024u);
  EXPECT_EQ(set.basePalette[0], 0x100);
  EXPECT_EQ(set.basePalette[1023], 0x7001);

  // The same name without ROM colours wants the dump files of the whole name.
  cfg.romColors = false;
  Loaded dumps(regions, cfg);
  // The name is a marker: a failed load must leave the caller's set as it was.
  vesk::TextureSet untouched;
  untouched.name = "kept";
  EXPECT_FALSE(dumps.src->loadTextureSet(0, 0, "rom:5", untouched, words, error));
  EXPECT_EQ(error, "can't open " + dumps.src->config.dumpDir + "/rom:5_palette.bin");
  EXPECT_EQ(untouched.name, "kept");
  // The block number is checked before a dump is opened, so the error is about the block and not
  // about a file.
  EXPECT_FALSE(dumps.src->loadTextureSet(0, 0, "rom:13", untouched, words, error));
  EXPECT_EQ(error, "texture area block must be 1-12");
}

TEST(ArcadeTextureSet, MameDumpsTheirSizesAndMixedNames) {
  ArcadeRegions regions;
  ArcadeConfig cfg;
  cfg.romColors = true;
  Loaded l(regions, cfg);
  const TempDir& d = l.dir;
  Bytes palette(10241);
  // Words are stored low byte first, and word n has the value n: at i = 1000 the bytes are 244 and
  // 1, which make 500. The 10241st byte has no partner.
  for (std::size_t i = 0; i + 1 < palette.size(); i += 2) {
    palette[i] = static_cast<std::uint8_t>(i / 2);
    palette[i + 1] = static_cast<std::uint8_t>(i / 512);
  }
  Bytes xlat(49152, 0);
  // Entries are 16 bits wide in the dump, but only the low byte is wanted; 0xEE in the high byte
  // would show up if the wrong half were read.
  for (std::size_t i = 0; i < 3 * 8192; ++i) {
    xlat[2 * i] = static_cast<std::uint8_t>(i * 3);
    xlat[2 * i + 1] = 0xEE;
  }
  d.write("dumps/t00300_palette.bin", std::string(palette.begin(), palette.end()));
  d.write("dumps/t00300_colorxlat.bin", std::string(xlat.begin(), xlat.end()));
  // One byte short of three quarters is refused and exactly three are accepted below; quarter 3 is
  // not required.
  d.write("dumps/t00300_texram.bin", std::string(3 * kQuarter - 1, '\0'));

  vesk::TextureSet set;
  std::vector<std::uint16_t> words;
  std::string error;
  EXPECT_FALSE(l.src->loadTextureSet(1, 0, "t00300", set, words, error));
  EXPECT_EQ(error, "MAME dump " + l.src->config.dumpDir + "/t00300 is too small");
  d.write("dumps/t00300_texram.bin", std::string(3 * kQuarter, '\x5A'));
  ASSERT_TRUE(l.src->loadTextureSet(1, 0, "t00300", set, words, error)) << error;
  EXPECT_EQ(set.tag, 0u);
  EXPECT_EQ(set.name, "arcade, texture RAM t00300, colors from MAME dump t00300");
  EXPECT_EQ(words.size(), 5120u) << "an odd last byte is dropped";
  for (int i : {0, 500, 1023}) EXPECT_EQ(set.basePalette[i], words[4096 + i]);
  EXPECT_EQ(set.xlat[0], 0);
  EXPECT_EQ(set.xlat[8192 + 1], static_cast<std::uint8_t>((8192 + 1) * 3)) << "low bytes of each table";
  // 0x5A splits into texels 5 and 10, high half first.
  EXPECT_EQ(set.pages[1][0], 5);
  EXPECT_EQ(set.pages[1][1], 10);

  // ROM texture and colours, with the last 100 base words from a dump.
  ASSERT_TRUE(l.src->loadTextureSet(0, 0, "rom:1/t00300", set, words, error)) << error;
  EXPECT_EQ(set.name, "arcade, texture RAM rom:1, colors from the ROM");
  EXPECT_EQ(words.size(), 8192u);
  // Here too the value equals the index. The dump covers entries 5020 to 5119, the last 100 of the
  // 1024 base words, so 5019 keeps the zero from the ROM.
  EXPECT_EQ(words[5020], static_cast<std::uint16_t>(5020 | (5020 / 256) << 8));
  EXPECT_EQ(words[5119], static_cast<std::uint16_t>((5119 & 0xFF) | (5119 / 256) << 8));
  EXPECT_EQ(words[5019], 0);
  ASSERT_TRUE(l.src->loadTextureSet(0, 0, "rom:1/missing", set, words, error)) << "a missing dump is silent";
  // words still held the dump's value from the previous load, so zero shows that it is rebuilt on
  // each call.
  EXPECT_EQ(words[5020], 0);
}

TEST(ArcadeTextureSet, DumpsEachTextureRamWhenAsked) {
  ArcadeRegions regions;
  ArcadeConfig cfg;
  cfg.romColors = true;
  Loaded l(regions, cfg);
  const std::string prefix = l.dir.file("dump") + "/";
  std::filesystem::create_directories(prefix);
  setenv("VESK_DUMP_TEXSETS", prefix.c_str(), 1);
  vesk::TextureSet set;
  std::vector<std::uint16_t> words;
  std::string error;
  const bool ok = l.src->loadTextureSet(2, 1, "rom:4", set, words, error);
  // The result was kept in ok so that the variable can be cleared before a failing ASSERT leaves
  // the test.
  unsetenv("VESK_DUMP_TEXSETS");
  ASSERT_TRUE(ok) << error;
  // The file name is made of the stage and the set index, 2 and 1, and the dump covers all four
  // quarters.
  EXPECT_EQ(std::filesystem::file_size(prefix + "2_1_texram.bin"), 4 * kQuarter);
}

// Page 0 of a synthetic set, written as a picture a person can look at:
// texels 0-15 stretched to grey levels, area 0 a diagonal pattern, the
// block's area a checkerboard.
TEST(ArcadeTextureSet, PageZeroAsAPicture) {
  ArcadeRegions regions;
  for (std::size_t i = 0; i < kQuarter; ++i) {
    const std::size_t r = i / 1024, c = i % 1024;
    // Multiplying by 17 puts the same value in both halves of the byte, for example 5 * 17 = 0x55,
    // so the texels from one byte share one grey.
    regions.data[i] = static_cast<std::uint8_t>(((r + c) / 32 % 16) * 17);
    regions.data[4 * kQuarter + i] = ((r / 64 + c / 64) % 2) ? 0xFF : 0x00;
  }
  ArcadeConfig cfg;
  cfg.romColors = true;
  Loaded l(regions, cfg);
  vesk::TextureSet set;
  std::vector<std::uint16_t> words;
  std::string error;
  ASSERT_TRUE(l.src->loadTextureSet(0, 0, "rom:4", set, words, error)) << error;
  Bytes rgb;
  // 17 spreads texels 0 to 15 over the whole range, 15 * 17 = 255, and three equal channels make
  // grey.
  for (std::uint8_t t : set.pages[0]) rgb.insert(rgb.end(), 3, static_cast<std::uint8_t>(t * 17));
  // With the variable set, the picture is written to that folder instead of the test's temporary
  // one.
  const char* out = std::getenv("VESK_TEST_PICTURES");
  const std::string path = (out ? std::string(out) : l.dir.path().string()) + "/arcade_page0.png";
  ASSERT_TRUE(vesk::writePng(path, 2048, 1024, rgb));
  int w = 0, h = 0;
  Bytes back;
  ASSERT_TRUE(vesk::readPngRgba(path, w, h, back, error)) << error;
  EXPECT_EQ(w, 2048);
  // The file is written with 3 bytes per pixel and read back with 4, so the same pixel, x = 7 and
  // y = 5, has a different offset in each buffer.
  EXPECT_EQ(back[4 * (5 * 2048 + 7)], rgb[3 * (5 * 2048 + 7)]);
}

}  // namespace
