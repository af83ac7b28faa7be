/*
 * Checks the reading of VMC texture files, from the packed number form up to whole pages in RGBA.
 * The helpers write chunks and files in memory or in a temporary folder, and unpackVmcChunk or
 * readVmcPages decodes them. Pages are 256 x 256 texels of 16 bits, and they come back in the
 * order asked for, not in file order. Further tests cover page numbering, the Spanish and blood
 * textures, and damaged input. The Spanish texture setting is shared by later reads, so the test
 * that sets it also ends it.
 */
#include "assets/vmc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "render/png.h"

#include "tests/support/fuzz_budget.h"
#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

using vesk::test::TempDir;
namespace t = vesk::test;

std::vector<std::uint16_t> filled(std::uint16_t texel) { return std::vector<std::uint16_t>(65536, texel); }

// Four bytes per texel in rows of 256. The pointer is into page, so it is valid only while that
// vector is unchanged.
const std::uint8_t* texel(const std::vector<std::uint8_t>& page, int x, int y) { return page.data() + 4 * (256 * y + x); }

// Joins the four channels into text, so a failed comparison shows the whole colour at once.
std::string rgba(const std::uint8_t* p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]);
}

// The size given is exactly the chunk's own, and limit is the number of blocks to unpack at most.
bool unpack(const std::string& chunk, std::vector<std::uint8_t>& out, std::uint32_t limit = 1048576) {
  std::istringstream in(chunk);
  return vesk::unpackVmcChunk(in, std::uint32_t(chunk.size()), out, limit);
}

// A block starts with two 16-bit little-endian counts, the bytes it produces and the bytes its
// operations take. A chunk ends with two zero bytes, which the callers add themselves.
std::string block(std::uint32_t produce, const std::string& ops) {
  std::string s;
  t::putLe16(s, produce);
  t::putLe16(s, std::uint32_t(ops.size()));
  return s + ops;
}

TEST(VmcNumbers, PackedNumberForm) {
  struct Case {
    std::int64_t value;
    std::string bytes;
  };
  // The first byte holds six value bits, the sign in bit 6 and a continuation mark in bit 7; later
  // bytes add seven bits each. So 64 is 80 01, its low six bits being 0 and the next byte counting
  // 1 * 64.
  const Case cases[] = {
      {0, std::string("\x00", 1)},
      {63, "\x3F"},
      {64, "\x80\x01"},
      {-1, "\x41"},
      {-64, "\xC0\x01"},
      {8191, "\xBF\x7F"},
      {8192, "\x80\x80\x01"},
      {(std::int64_t(1) << 27) - 1, "\xBF\xFF\xFF\x7F"},
      {std::int64_t(1) << 27, std::string("\x80\x80\x80\x80\x01", 5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t::packNumber(c.value), c.bytes) << c.value;
    // As a literal run's length inside a block, when small enough to test.
    if (c.value > 0 && c.value <= 0xFFFF) {
      const std::string payload(std::size_t(c.value), 'p');
      std::vector<std::uint8_t> out;
      EXPECT_TRUE(unpack(block(std::uint32_t(c.value), c.bytes + payload) + std::string(2, '\0'), out)) << c.value;
      EXPECT_EQ(out.size(), std::size_t(c.value));
    }
  }
  // A fifth byte with its continuation bit set is refused.
  std::vector<std::uint8_t> out;
  EXPECT_FALSE(unpack(block(1, "\x81\x80\x80\x80\x80x"), out));
}

TEST(VmcUnpack, LiteralsCopiesAndTheirLimits) {
  std::vector<std::uint8_t> out;
  // "abc", then 5 bytes copied from the last byte: the copy overlaps itself.
  ASSERT_TRUE(unpack(block(8, t::packNumber(3) + "abc" + t::packNumber(-5) + t::packNumber(2)) + std::string(2, '\0'), out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "abcccccc");
  // Distances count from the block's own start.
  ASSERT_TRUE(unpack(block(2, t::packNumber(2) + "xy") + block(4, t::packNumber(1) + "z" + t::packNumber(-3) +
                                                                 t::packNumber(0)) + std::string(2, '\0'),
                     out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "xyzzzz");
  struct Case {
    const char* what;
    std::string chunk;
  };
  // In the three copy cases the block holds one byte so far, so 0 is the only offset with data
  // behind it. The cut chunk promises three operation bytes and has one.
  const Case bad[] = {
      {"copy from the current end", block(4, t::packNumber(1) + "a" + t::packNumber(-3) + t::packNumber(1))},
      {"copy past the end", block(4, t::packNumber(1) + "a" + t::packNumber(-3) + t::packNumber(9))},
      {"negative distance", block(4, t::packNumber(1) + "a" + t::packNumber(-3) + t::packNumber(-1))},
      {"literal past the operations", block(4, t::packNumber(4) + "ab")},
      {"more than the block makes", block(2, t::packNumber(3) + "abc")},
      {"operations left over", block(2, t::packNumber(2) + "ab" + t::packNumber(0))},
      {"operations past the chunk", block(2, t::packNumber(2) + "ab").substr(0, 5)},
      {"no end mark", block(2, t::packNumber(2) + "ab")},
      {"one byte", "\x01"},
  };
  for (const Case& c : bad) EXPECT_FALSE(unpack(c.chunk, out)) << c.what;
  // The block limit stops before the end mark.
  EXPECT_TRUE(unpack(block(2, t::packNumber(2) + "ab"), out, 1));
  // An end mark alone is a valid chunk, and the output left from the call before must be emptied.
  EXPECT_TRUE(unpack(std::string(2, '\0'), out, 1));
  EXPECT_TRUE(out.empty());
}

TEST(VmcPages, TexelRulesAndBleeding) {
  TempDir dir;
  std::vector<std::uint16_t> texels = filled(0x0000);
  // Texels hold an opaque bit on top, then five bits each of red, green and blue.
  texels[0] = 0xFC1F;               // magenta with the opaque bit: transparent
  texels[1] = 0x8000;               // opaque black
  texels[2] = 0x7FFF;               // no opaque bit
  texels[3] = 0x8000 | 31 << 10;    // opaque red
  texels[256 * 5 + 0] = 0x801F;     // opaque blue in column 0 of row 5
  texels[256 * 9 + 100] = 0x83E0;   // green, above a transparent texel
  // The same page is stored packed and raw, and both forms must decode to the same texels.
  for (bool packed : {false, true}) {
    const std::string path = dir.write(packed ? "p.vmc" : "b.vmc", t::vmcFile({{7, texels}}, packed));
    std::vector<std::vector<std::uint8_t>> out;
    std::string error;
    ASSERT_TRUE(vesk::readVmcPages(path, {7}, out, error)) << error;
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), vesk::kRgbaPageBytes);
    const auto& p = out[0];
    EXPECT_EQ(rgba(texel(p, 0, 0)), "0,0,0,0") << "its right neighbour is opaque black";
    EXPECT_EQ(rgba(texel(p, 1, 0)), "0,0,0,255");
    // The left neighbour is opaque black, so the red shows that the right one is preferred.
    EXPECT_EQ(rgba(texel(p, 2, 0)), "255,0,0,0") << "takes its right neighbour";
    EXPECT_EQ(rgba(texel(p, 3, 0)), "255,0,0,255");
    // The neighbour search goes round the page edge within the same row.
    EXPECT_EQ(rgba(texel(p, 255, 5)), "0,0,255,0") << "wraps to column 0";
    EXPECT_EQ(rgba(texel(p, 100, 8)), "0,255,0,0") << "takes the texel below";
    EXPECT_EQ(rgba(texel(p, 100, 10)), "0,255,0,0") << "takes the texel above";
    // No opaque texel is next to this one, so it has no colour to take and stays black.
    EXPECT_EQ(rgba(texel(p, 50, 50)), "0,0,0,0");
  }
}

TEST(VmcPages, PaletteReductionAndGaps) {
  TempDir dir;
  // table turns a 16-bit texel into a palette index, and palette has four bytes per entry. Index 3
  // thus starts at byte 12.
  std::vector<std::uint8_t> table(65536, 0), palette(1024, 0);
  table[0x8001] = 3;
  palette[12] = 200, palette[13] = 40, palette[14] = 41;
  const std::string path = dir.write("a.vmc", t::vmcFile({{5, filled(0x8001)}, {9, filled(0x8002)}}, false));
  std::vector<std::vector<std::uint8_t>> out;
  std::string error;
  testing::internal::CaptureStderr();
  // Asked in the order 9, 5, 6 while the file stores 5 before 9, so out[0] is page 9.
  ASSERT_TRUE(vesk::readVmcPages(path, {9, 5, 6}, out, error, &table, &palette));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "PC texture gap: page 6 is not in " + path + " (drawn magenta)\n");
  EXPECT_EQ(rgba(texel(out[1], 10, 10)), "200,40,41,255");
  // Texel 0x8002 has no table entry of its own and falls to index 0, which is black.
  EXPECT_EQ(rgba(texel(out[0], 10, 10)), "0,0,0,255");
  EXPECT_EQ(rgba(texel(out[2], 10, 10)), "255,0,255,255");
  // The last argument leaves a page that isn't in the file empty instead of filling it with
  // magenta.
  ASSERT_TRUE(vesk::readVmcPages(path, {6, 5}, out, error, nullptr, nullptr, true));
  EXPECT_TRUE(out[0].empty());
  // Without a palette the texel's own bits count: blue 1 of 31 becomes 8.
  EXPECT_EQ(rgba(texel(out[1], 0, 0)), "0,0,8,255");
}

TEST(VmcPages, FilesThatCannotBeUsed) {
  TempDir dir;
  std::vector<std::vector<std::uint8_t>> out;
  std::string error;
  struct Case {
    const char* what;
    std::string bytes;
    const char* text;
  };
  // The zero-filled block is an end mark at once and unpacks to nothing; the next one yields 64
  // bytes, too few for a page.
  const Case cases[] = {
      {"RBHF form", t::piffFile("RBHF", {}), ": not a VVTP file"},
      {"short", "PIFF", ": not a VVTP file"},
      {"empty first block", t::piffFile("VVTP", {{"PACK", std::string(64, '\0')}}), ": bad PACK chunk"},
      {"header only", t::piffFile("VVTP", {{"PACK", t::packBytes(t::vmcPage(3, {}).substr(0, 64)) + std::string(64, 0)}}),
       ": bad PACK chunk"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.write("x.vmc", c.bytes);
    EXPECT_FALSE(vesk::readVmcPages(path, {3}, out, error)) << c.what << ": " << error;
    EXPECT_EQ(error, path + c.text) << c.what;
  }
  // A file that can't be opened has a message of its own, with the path at the end.
  EXPECT_FALSE(vesk::readVmcPages(dir.file("none.vmc"), {3}, out, error));
  EXPECT_EQ(error, "can't open " + dir.file("none.vmc"));
  // Chunks of other ids, short chunks and pages of another size are passed over.
  const std::string mixed = dir.write(
      "m.vmc", t::piffFile("VVTP", {{"JUNK", "xyz"},
                                    {"BODY", std::string(10, 'b')},
                                    {"BODY", t::vmcPage(3, filled(0x8000 | 31), 128, 256)},
                                    {"PACK", t::packBytes(t::vmcPage(3, filled(0x8000 | 31 << 5)))}}));
  testing::internal::CaptureStderr();
  // The first page 3 is 128 wide and blue. The reader must go on to the full-sized green one, and
  // since the page is then found, no gap is reported.
  ASSERT_TRUE(vesk::readVmcPages(mixed, {3}, out, error)) << error;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(rgba(texel(out[0], 4, 4)), "0,255,0,255");
}

TEST(VmcPages, JapanesePageNumbers) {
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> chunks;
  // Each page is filled with blue equal to the low five bits of its number, so a decoded page
  // tells which one it was.
  for (std::uint32_t p = 1; p <= 331; ++p)
    chunks.push_back({"PACK", t::packBytes(t::vmcPage(p, filled(std::uint16_t(0x8000 | (p & 31)))), 40000, 64)});
  // Builds a file from the first pages only; 330 or 331 of them is the sole difference between the
  // two files below.
  auto numbered = [&](std::size_t last) {
    return t::piffFile("VVTP", std::vector<std::pair<std::string, std::string>>(chunks.begin(), chunks.begin() + last));
  };
  const std::string jp = dir.write("jp.vmc", numbered(330));
  const std::string us = dir.write("us.vmc", numbered(331));
  testing::internal::CaptureStderr();
  EXPECT_EQ(vesk::pcVmcPageShift(jp), 7);
  EXPECT_EQ(vesk::pcVmcPageShift(jp), 7);  // remembered: said once
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "PC files: " + jp + " has the Japanese PC release's page numbers (read as the US release's)\n");
  EXPECT_EQ(vesk::pcVmcPageShift(us), 0);
  // A file that can't be read counts as having no shift.
  EXPECT_EQ(vesk::pcVmcPageShift(dir.file("missing.vmc")), 0);
  std::vector<std::vector<std::uint8_t>> out;
  std::string error;
  ASSERT_TRUE(vesk::readVmcPages(jp, {8}, out, error, nullptr, nullptr, true));
  // Asking for 8 less the shift of 7 reads page 1, whose blue 1 becomes 8. Page 8 of the file
  // would have given 66.
  EXPECT_EQ(texel(out[0], 0, 0)[2], 8) << "page 1 of the file answers page 8";
}

TEST(VmcPages, SpanishTextPagesReplaceTheirs) {
  TempDir dir;
  // Both files hold pages 64 and 65, dark blue here and full blue in the Spanish one, so the blue
  // value tells which file a page came from.
  const std::string us = dir.write("us.vmc", t::vmcFile({{64, filled(0x8001)}, {65, filled(0x8001)}}, false));
  const std::string es = dir.write("es.zip", vesk::test::buildZip({{"BIGGER.VMC",
                                                   t::vmcFile({{64, filled(0x801F)}, {65, filled(0x801F)}}, false), 8}}));
  EXPECT_TRUE(vesk::pcSpanishTextPage(64));
  EXPECT_FALSE(vesk::pcSpanishTextPage(65));
  EXPECT_TRUE(vesk::pcSpanishTextPage(336));
  EXPECT_FALSE(vesk::pcSpanishTextPage(331));
  // The path runs through the zip archive to the file inside it.
  vesk::setPcSpanishTextures(es + "/BIGGER.VMC");
  std::vector<std::vector<std::uint8_t>> out;
  std::string error;
  ASSERT_TRUE(vesk::readVmcPages(us, {64, 65}, out, error));
  // Ends the setting as soon as the pages are decoded, since readVmcPages consults it without
  // being handed it.
  vesk::setPcSpanishTextures("");
  EXPECT_EQ(texel(out[0], 0, 0)[2], 255);
  // Page 65 keeps the first file's colour although the Spanish file has one too, because it isn't
  // a text page.
  EXPECT_EQ(texel(out[1], 0, 0)[2], 8);
}

TEST(VmcBlood, StockColoursAndCustomTint) {
  TempDir dir;
  std::vector<std::uint8_t> table(65536, 0), palette(1024, 0);
  table[0x8001] = 1;  // (200, 40, 40)
  table[0x8002] = 2;  // (10, 200, 10)
  palette[4] = 200, palette[5] = 40, palette[6] = 40;
  palette[8] = 10, palette[9] = 200, palette[10] = 10;
  std::vector<std::uint16_t> red = filled(0x8001), green = filled(0x8002);
  // Blood is found by comparing the red and green files: a texel whose colour is the same in both
  // is left transparent.
  green[1] = red[1];  // the same colour: not blood
  red[2] = 0;         // transparent in the red file: not blood
  dir.write("ART/STAGE1/CREATURE/B_RED.VMC", t::vmcFile({{4, red}}, false));
  dir.write("ART/STAGE1/CREATURE/B_GREEN.VMC", t::vmcFile({{4, green}}, false));
  const std::string pc = dir.path().string();
  std::vector<std::vector<std::uint8_t>> out;
  std::string error;
  // The low 24 bits are the tint, pure blue. It comes out at 200 rather than 255, following the
  // brightest channel of the stock colours.
  ASSERT_TRUE(vesk::pcBloodPages(pc, 0x10000FF, {4}, out, error, &table, &palette));
  EXPECT_EQ(rgba(texel(out[0], 0, 0)), "0,0,200,255");
  EXPECT_EQ(texel(out[0], 1, 0)[3], 0);
  EXPECT_EQ(texel(out[0], 2, 0)[3], 0);
  // Colour 1 is the stock green, taken through table and palette. Page 5 is missing, but the call
  // still succeeds because page 4 was found.
  ASSERT_TRUE(vesk::pcBloodPages(pc, 1, {4, 5}, out, error, &table, &palette));
  EXPECT_EQ(rgba(texel(out[0], 0, 0)), "10,200,10,255");
  EXPECT_TRUE(out[1].empty()) << "a page in neither file";
  EXPECT_FALSE(vesk::pcBloodPages(pc, 2, {4}, out, error)) << "no B_BLUE.VMC";
  EXPECT_FALSE(vesk::pcBloodPages(pc, 0, {4}, out, error));
  // Colour numbers 0 and 5 name no stock colour, and the last call asks for no pages; each of
  // these fails.
  EXPECT_FALSE(vesk::pcBloodPages(pc, 5, {4}, out, error));
  EXPECT_FALSE(vesk::pcBloodPages(pc, 1, {}, out, error));
}

// A packed page of colour ramps with a transparent magenta ring, decoded
// and written as PNG (kept in VESK_TEST_PICTURES when that names a folder):
// the ring shows the colours bled in from its edges.
TEST(VmcPages, PageAsPicture) {
  TempDir dir;
  std::vector<std::uint16_t> texels(65536);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // The squared distance from the centre decides the ring, which lies strictly between radius
      // 60 and 70.
      const int dx = x - 128, dy = y - 128, r2 = dx * dx + dy * dy;
      const bool ring = r2 > 60 * 60 && r2 < 70 * 70;
      // Each channel stays within five bits: x / 8 and y / 8 reach 31, and (x + y) / 16 reaches
      // 510 / 16 = 31.
      texels[256 * y + x] = ring ? 0xFC1F : std::uint16_t(0x8000 | (x / 8) << 10 | (y / 8) << 5 | ((x + y) / 16));
    }
  const std::string path = dir.write("ramp.vmc", t::vmcFile({{1, texels}}, true));
  std::vector<std::vector<std::uint8_t>> out;
  std::string error;
  ASSERT_TRUE(vesk::readVmcPages(path, {1}, out, error)) << error;
  const char* keep = std::getenv("VESK_TEST_PICTURES");
  const std::string png = (keep ? std::string(keep) : dir.path().string()) + "/vmc_page.png";
  ASSERT_TRUE(vesk::writePngRgba(png, 256, 256, out[0]));
  int w = 0, h = 0;
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(vesk::readPngRgba(png, w, h, back, error)) << error;
  EXPECT_EQ(w, 256);
  // The bled colours lie under alpha 0, so the PNG round trip must keep the colour of transparent
  // texels as well.
  EXPECT_EQ(back, out[0]);
  // At distance 69 this is still ring, and x 198 at distance 70 is not. That neighbour holds 24,
  // 16 and 20, which widen by (c << 3) | (c >> 2) to 198, 132 and 165.
  EXPECT_EQ(rgba(texel(back, 128 + 69, 128)), "198,132,165,0") << "the ring's outer texel takes its right neighbour";
}

// Mutated texture files, raw and packed: a failure gives one of the
// reader's texts, a success as many pages as asked, each whole or empty.
// VESK_FUZZ_SECONDS makes the loop as long as wanted.
TEST(VmcPages, MutatedFilesFailCleanly) {
  TempDir dir;
  std::vector<std::uint16_t> texels(65536);
  // Runs of 300 equal texels with the opaque bit set, which give the packed seed both repeats and
  // changes.
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint16_t(0x8000 | (i / 300) * 7);
  const std::string seeds[] = {t::vmcFile({{3, texels}, {4, filled(0x801F)}}, true),
                               t::vmcFile({{3, filled(0x7C1F)}, {9, texels}}, false)};
  const std::string path = dir.file("f.vmc");
  // A fixed seed makes the sequence of edits the same on each run.
  std::mt19937 rng(9);
  t::FuzzBudget budget(400);
  std::vector<std::vector<std::uint8_t>> out;
  while (budget.next()) {
    std::string bytes = seeds[rng() % std::size(seeds)];
    // Edits near the chunk and block headers, where sizes live, and anywhere.
    for (int e = 0; e < 3; ++e) {
      // Half of the edits fall in the first 200 bytes, so each seed has to be longer than that.
      const std::size_t at = rng() % 2 ? rng() % 200 : rng() % bytes.size();
      bytes[at] = char(rng());
    }
    t::mutate(bytes, rng, 3);
    dir.write("f.vmc", bytes);
    // Declared inside the loop, so a message from an earlier round can't satisfy the check below.
    std::string error;
    // The last argument is drawn at random, so missing pages are tried both as empty and as filled
    // pages.
    if (vesk::readVmcPages(path, {3, 4, 9}, out, error, nullptr, nullptr, rng() % 2)) {
      ASSERT_EQ(out.size(), 3u);
      for (const auto& p : out) ASSERT_TRUE(p.empty() || p.size() == vesk::kRgbaPageBytes);
    } else {
      ASSERT_TRUE(error == path + ": not a VVTP file" || error == path + ": bad PACK chunk") << error;
    }
    // substr throws when its start is past the end, hence the min for files cut below 20 bytes.
    std::istringstream in(bytes.substr(std::min<std::size_t>(20, bytes.size())));
    std::vector<std::uint8_t> unpacked;
    // The claimed size may exceed the data in the stream by up to 99 bytes or more. The result is
    // ignored, as only the amount of output matters here.
    vesk::unpackVmcChunk(in, std::uint32_t(rng() % (bytes.size() + 100)), unpacked, 1 + rng() % 4);
    // A block's 16-bit count allows at most 65535 bytes, and at most four blocks are asked for.
    ASSERT_LE(unpacked.size(), 4u * 65535);
  }
}

}  // namespace
