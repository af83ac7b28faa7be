// Loading font files: the container, the tables this reader needs, the
// character map choice, metrics and the capital height.
#include <filesystem>

#include "render/text/cff_dict.h"
#include "tests/render/text/font_test_util.h"
#include "tests/support/font_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk::test;
using vesk::render::TtfFont;
using namespace std::string_literals;

// Its top edge at 700 is the height that the capital height cases expect when the letter H is
// measured.
const TtContour kSquare = {{0, 0}, {0, 700}, {600, 700}, {600, 0}};

// Builds a font of three glyphs: 0 is empty, 1 and 2 are the square. Without a character map in
// the spec, 'H' maps to 1 and 'A' to 2, which the tests below rely on.
std::string plainFont(FontSpec spec = {}) {
  if (spec.cmap.empty()) spec.cmap = {{'H', 1}, {'A', 2}};
  return trueTypeFont({{}, {{kSquare}}, {{kSquare}}}, spec);
}

// Hides a table by renaming its directory entry. The file keeps its size, so the offsets of the
// other tables stay right. The tag has to be present, because replace throws when find returns
// npos.
std::string withoutTable(const std::string& font, const std::string& tag) {
  std::string f = font;
  // The table directory starts after the 12-byte header, so the search begins there.
  const size_t at = f.find(tag, 12);
  f.replace(at, 4, "zzzz");
  return f;
}

TEST(TtfFontLoad, RefusesBadFilesWithTheirReason) {
  const std::string good = plainFont();
  std::string badVersion = good;
  badVersion[0] = 'x';
  // The collection's single face offset points far behind these 16 bytes.
  std::string collectionPastEnd = Be().raw("ttcf").u32(0x00010000).u32(1).u32(0xFFFF0000).s;
  // Exactly 12 bytes, one more than the case that is too short: a valid version followed by a
  // table count of zero.
  std::string noTables = good.substr(0, 4) + std::string(8, '\0');
  FontSpec symbolOnly;
  // The format 6 subtable is well formed but empty: five 16-bit fields make up its stated length
  // of 10. The refusal therefore comes from the kind of map, not from damage.
  symbolOnly.cmapOverride = cmapTable({{1, 0, Be().u16(6).u16(10).u16(0).u16(0).u16(0).s}});
  std::string cffNoTop = cffFont({{"\x0e"}}, {});
  {
    // An empty Top DICT INDEX: count 0 after the Name INDEX.
    const size_t cff = cffNoTop.find(std::string("\x01\x00\x04\x04", 4), 12);
    // The Top DICT INDEX follows the 4-byte CFF header and the Name INDEX. The name given here has
    // to be as long as the one cffFont writes, or the wrong bytes are cleared below.
    const size_t top = cff + 4 + cffIndex({"Test"}).size();
    cffNoTop[top] = 0, cffNoTop[top + 1] = 0;
  }
  const std::string misses =
      "the font misses a table this reader needs (cmap / head / maxp / hhea / hmtx / glyf or CFF)";
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"11 bytes", good.substr(0, 11), "not a font file"},
      {"bad sfnt version", badVersion, "not a TrueType / OpenType font"},
      {"collection past the end", collectionPastEnd, "not a TrueType / OpenType font"},
      {"no tables", noTables, misses},
      {"glyf without loca", withoutTable(good, "loca"), misses},
      {"no cmap", withoutTable(good, "cmap"), misses},
      {"no hmtx", withoutTable(good, "hmtx"), misses},
      {"format 6 on (1, 0) only", plainFont(symbolOnly),
       "the font has no Unicode cmap (format 4 / 12)"},
      {"empty top DICT INDEX", cffNoTop, "bad CFF table"},
      {"empty CharStrings", cffFont({}, {}), "bad CFF table (no charstrings)"},
  };
  for (const auto& c : cases) {
    TtfFont font;
    // Each case starts from a loaded font, so the checks after the failed load can show that
    // nothing of the old font remains.
    loadOrFail(font, good);
    std::string err;
    EXPECT_FALSE(font.loadMemory(toBytes(c.bytes), err)) << c.name;
    EXPECT_EQ(err, c.error) << c.name;
    // The font that was loaded before is gone.
    EXPECT_TRUE(font.data.empty()) << c.name;
    EXPECT_EQ(font.glyphIndex('H'), 0) << c.name;
  }
}

TEST(TtfFontLoad, FilesAreOpenedWithACap) {
  TempDir dir;
  TtfFont font;
  std::string err;
  EXPECT_FALSE(font.load(dir.file("missing.ttf"), err));
  EXPECT_EQ(err, "cannot open " + dir.file("missing.ttf"));
  // A directory exists under its name but cannot be read as a font, and it has to give the same
  // message as a missing file.
  std::filesystem::create_directory(dir.file("folder.ttf"));
  EXPECT_FALSE(font.load(dir.file("folder.ttf"), err));
  EXPECT_EQ(err, "cannot open " + dir.file("folder.ttf"));

  const std::string huge = dir.file("huge.ttf");
  dir.write("huge.ttf", plainFont());
  // The file still begins with a valid font and is one byte over the limit, so its size alone
  // causes the refusal.
  std::filesystem::resize_file(huge, TtfFont::kMaxFileBytes + 1);
  EXPECT_FALSE(font.load(huge, err));
  EXPECT_EQ(err, "cannot open " + huge);
  // Three failed loads have left the path empty; it is set on success, as checked below.
  EXPECT_TRUE(font.path.empty());

  const std::string ok = dir.write("ok.ttf", plainFont());
  ASSERT_TRUE(font.load(ok, err)) << err;
  EXPECT_EQ(font.path, ok);
  EXPECT_EQ(font.glyphIndex('A'), 2);
}

TEST(TtfFontLoad, CollectionsUseTheirFirstFace) {
  FontSpec first, second;
  first.cmap = {{'A', 1}};
  second.cmap = {{'A', 2}};
  const std::string a = plainFont(first), b = plainFont(second);
  // Both faces' table offsets count from the start of the collection file.
  auto shift = [](std::string face, uint32_t by) {
    // The table count is a big-endian 16-bit number at byte 4. The casts to uint8_t matter where
    // char is signed: a byte from 0x80 up would otherwise turn negative and spoil the sum.
    const unsigned tables = uint8_t(face[4]) << 8 | uint8_t(face[5]);
    for (unsigned i = 0; i < tables; ++i) {
      // Directory records are 16 bytes long and hold the table offset at byte 8, so the first
      // offset lies at 12 + 8 = 20.
      const size_t at = 12 + 16 * i + 8;
      uint32_t off = uint32_t(uint8_t(face[at])) << 24 | uint8_t(face[at + 1]) << 16 |
                     uint8_t(face[at + 2]) << 8 | uint8_t(face[at + 3]);
      off += by;
      // Written back most significant byte first: k = 0 stores bits 24 to 31.
      for (int k = 0; k < 4; ++k) face[at + k] = char(off >> (24 - 8 * k));
    }
    return face;
  };
  // Tag, version and face count take 4 bytes each, the two face offsets 8 more.
  const uint32_t header = 20;
  // The face listed first is stored last in the file. This separates the first entry of the offset
  // list, which must win with glyph 1 for 'A', from the face that merely comes first in the bytes.
  const std::string ttc =
      Be().raw("ttcf").u32(0x00010000).u32(2).u32(header + uint32_t(b.size())).u32(header).s +
      shift(b, header) + shift(a, header + uint32_t(b.size()));
  TtfFont font;
  loadOrFail(font, ttc);
  EXPECT_EQ(font.glyphIndex('A'), 1);
}

TEST(TtfFontLoad, MetricsTakeTheirFloors) {
  const struct {
    int unitsPerEm, numHMetrics;
    // An em below 16 units counts as 16 and a metric count of 0 as 1. With one metric, glyph 2
    // takes the advance of glyph 0, which is 100; with two it takes 200.
    int wantUnits, wantMetrics;
  } cases[] = {{0, 0, 16, 1}, {15, 3, 16, 3}, {2048, 2, 2048, 2}};
  for (const auto& c : cases) {
    FontSpec spec;
    spec.unitsPerEm = c.unitsPerEm;
    spec.numHMetrics = c.numHMetrics;
    spec.advances = {100, 200, 300};
    TtfFont font;
    loadOrFail(font, plainFont(spec));
    EXPECT_EQ(font.unitsPerEm, c.wantUnits);
    EXPECT_EQ(font.numHMetrics, c.wantMetrics);
    // Glyphs past the last metric take the last advance.
    EXPECT_EQ(font.advance(2), c.wantMetrics == 1 ? 100 : c.wantMetrics == 2 ? 200 : 300);
  }
}

TEST(TtfFontLoad, CapitalHeightFromOs2OrTheLetterH) {
  // The top of this contour is at -10. A measured height that is not above the baseline is no use,
  // so the default has to apply.
  const TtContour below = {{0, -100}, {0, -10}, {50, -10}};
  const struct {
    const char* name;
    int os2Version, os2CapHeight, unitsPerEm;
    bool hasH;
    std::vector<TtContour> glyph0;
    // Where nothing can be measured the height is 0.7 of the em: 700 for 1000 units, and for 2048
    // units 1433.6 with the fraction dropped.
    int want;
  } cases[] = {
      {"OS/2 version 2", 2, 650, 1000, true, {}, 650},
      {"OS/2 version 1: measured", 1, 650, 1000, true, {}, 700},
      {"OS/2 version 2, zero: measured", 2, 0, 1000, true, {}, 700},
      {"no OS/2: measured", -1, 0, 1000, true, {}, 700},
      {"no H: glyph 0's top", -1, 0, 1000, false, {{{0, 0}, {0, 321}, {10, 0}}}, 321},
      {"no H, empty glyph 0, 1000 units", -1, 0, 1000, false, {}, 700},
      {"no H, empty glyph 0, 2048 units", -1, 0, 2048, false, {}, 1433},
      {"no H, glyph 0 below the baseline", -1, 0, 1000, false, {below}, 700},
  };
  for (const auto& c : cases) {
    FontSpec spec;
    spec.os2Version = c.os2Version;
    spec.os2CapHeight = c.os2CapHeight;
    spec.unitsPerEm = c.unitsPerEm;
    // Without an 'H' entry the lookup gives glyph 0, and that glyph's outline is measured instead.
    spec.cmap = c.hasH ? std::vector<std::pair<uint32_t, int>>{{'H', 1}}
                       : std::vector<std::pair<uint32_t, int>>{{'A', 1}};
    TtfFont font;
    loadOrFail(font, trueTypeFont({{c.glyph0}, {{kSquare}}}, spec));
    EXPECT_EQ(font.capHeight, c.want) << c.name;
  }
}

TEST(TtfCmap, PrefersFullUnicodeThenTheFirstOfEqualScore) {
  // The two maps give 'A' different glyphs, so the result tells which subtable was chosen. The
  // emoji tells format 12 from format 4.
  const std::vector<std::pair<uint32_t, int>> a = {{'A', 1}, {0x1F600, 2}}, b = {{'A', 2}};
  const struct {
    const char* name;
    std::vector<CmapRecord> records;
    int wantA;
    int wantEmoji;
  } cases[] = {
      {"format 4 then 12", {{3, 1, cmapFormat4(b)}, {3, 10, cmapFormat12(a)}}, 1, 2},
      {"format 12 then 4", {{3, 10, cmapFormat12(a)}, {3, 1, cmapFormat4(b)}}, 1, 2},
      {"two format 4", {{3, 1, cmapFormat4(a)}, {3, 1, cmapFormat4(b)}}, 1, 0},
      {"Unicode platform", {{1, 0, cmapFormat4(b)}, {0, 3, cmapFormat4(a)}}, 1, 0},
      {"symbol encoding is never used", {{3, 0, cmapFormat4(b)}, {3, 1, cmapFormat4(a)}}, 1, 0},
  };
  for (const auto& c : cases) {
    FontSpec spec;
    spec.cmapOverride = cmapTable(c.records);
    TtfFont font;
    loadOrFail(font, plainFont(spec));
    EXPECT_EQ(font.glyphIndex('A'), c.wantA) << c.name;
    // Format 4 has nothing above U+FFFF.
    EXPECT_EQ(font.glyphIndex(0x1F600), c.wantEmoji) << c.name;
    // 'B' is in neither map and has to give glyph 0, whichever subtable was chosen.
    EXPECT_EQ(font.glyphIndex('B'), 0) << c.name;
  }
}

TEST(TtfCmap, Format4RangeOffsetsAndDeltas) {
  // One segment 'a'..'c' through the glyph id array, one by delta, the end.
  Be sub;
  // The field holds twice the segment count, here for three segments.
  const unsigned segX2 = 6;
  // The length and the three search fields stay zero, so the lookup has to work without them.
  sub.u16(4).u16(0).u16(0).u16(segX2).u16(0).u16(0).u16(0);
  sub.u16('c').u16('z').u16(0xFFFF).u16(0);   // end codes, pad
  sub.u16('a').u16('x').u16(0xFFFF);          // start codes
  // Deltas are added modulo 65536: 'x' is 120 and the stored value stands for -110, so 'x' gives
  // 10 and 'z' gives 12.
  sub.u16(0).u16(uint16_t(10 - 'x')).u16(1);  // deltas
  // A range offset counts bytes from its own position. Three entries of two bytes lie between the
  // first one and the array, which makes 6.
  sub.u16(6).u16(0).u16(0);                   // range offsets: 'a' reads the array right after
  sub.u16(7).u16(0).u16(9);                   // glyph ids of 'a', 'b', 'c' (0: missing)
  FontSpec spec;
  spec.cmapOverride = cmapTable({{3, 1, sub.s}});
  TtfFont font;
  loadOrFail(font, plainFont(spec));
  const std::pair<uint32_t, int> cases[] = {{'a', 7},  {'b', 0},  {'c', 9}, {'d', 0},
                                            {'x', 10}, {'z', 12}, {'w', 0}};
  // The font has three glyphs, yet 'z' has to give 12: the lookup returns the mapped number
  // without holding it against the glyph count.
  for (auto [cp, g] : cases) EXPECT_EQ(font.glyphIndex(cp), g) << char(cp);
}

TEST(TtfCffDict, ReadsEveryOperandForm) {
  const struct {
    const char* name;
    // The s suffix keeps zero bytes inside the literals, where a plain C string would end at the
    // first one.
    std::string bytes;
    // In the one-byte form the value is the byte minus 139, so 0xef, which is 239, gives 100.
    std::vector<double> operands;
  } cases[] = {
      {"one byte", "\x8b\xef\x20"s, {0, 100, -107}},
      {"two bytes", "\xf7\x00\xfe\xff\xfb\x00"s, {108, -1131, -108}},
      {"int16 and int32", "\x1c\x80\x00\x1d\x00\x01\x00\x00"s, {-32768, 65536}},
      {"real -2.25", "\x1e\xe2\xa2\x5f"s, {-2.25}},
      {"real 1.5E-3", "\x1e\x1a\x5c\x3f"s, {0.0015}},
      {"real 0.5 then 3", "\x1e\x0a\x5f\x8e"s, {0.5, 3}},
      {"real ends in the high nibble", "\x1e\x12\xf9\x8c"s, {12, 1}},
      {"real 2E3", "\x1e\x2b\x3f"s, {2000}},
      {"reserved bytes skipped", "\x16\x8c\xff\x8d"s, {1, 2}},
  };
  for (const auto& c : cases) {
    const std::string dict =
        c.bytes + "\x11" + "\x8b\x0c\x07";  // operands, CharStrings, 0 FontMatrix
    const std::vector<uint8_t> data(dict.begin(), dict.end());
    std::vector<std::pair<int, std::vector<double>>> seen;
    vesk::render::walkCffDict(data, 0, data.size(), [&](int op, const std::vector<double>& v) {
      seen.emplace_back(op, v);
    });
    // These size checks are ASSERTs because the lines after them index into the vectors.
    ASSERT_EQ(seen.size(), 2u) << c.name;
    EXPECT_EQ(seen[0].first, 17) << c.name;
    ASSERT_EQ(seen[0].second.size(), c.operands.size()) << c.name;
    for (size_t i = 0; i < c.operands.size(); ++i)
      EXPECT_DOUBLE_EQ(seen[0].second[i], c.operands[i]) << c.name;
    EXPECT_EQ(seen[1].first, vesk::render::cffEscape(7)) << c.name;
    // The second operator must see its own operand alone, which shows that the list is emptied
    // after each operator.
    EXPECT_EQ(seen[1].second, std::vector<double>{0}) << c.name;
  }
}

TEST(TtfCffDict, StopsAtTheEndOfTheFile) {
  // An int16 cut by the end reads zeros; nothing past the file is walked.
  const std::vector<uint8_t> data = {0x8c, 0x11, 0x1c, 0x01};
  std::vector<int> ops;
  // The stated end lies far beyond the four bytes, so the walk has to stop at the size of the
  // data. The cut number has no operator after it, and the callback runs once.
  vesk::render::walkCffDict(data, 0, uint64_t(1) << 40,
                            [&](int op, const std::vector<double>&) { ops.push_back(op); });
  EXPECT_EQ(ops, std::vector<int>{17});
}

}  // namespace
