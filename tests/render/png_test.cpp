// The PNG writer and reader against libpng, zlib and pngcheck.
#include "render/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "assets/sha1.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vesk::test::readAll;
using vesk::test::runTool;
using vesk::test::TempDir;

// Takes the low byte of each draw. The sequence of mt19937 is fixed by the C++ standard, so a seed
// gives the same bytes with any library; the recorded hashes in BytesAsRecorded depend on that.
Bytes randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<std::uint8_t>(rng());
  return b;
}

// Each char goes through uint8_t before it is widened. Where char is signed, a byte of 0x80 or
// more would otherwise be sign-extended and overwrite the higher bytes. The caller must make sure
// that four bytes follow at.
std::uint32_t be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint8_t(s[at + 3]);
}

struct Chunk {
  std::string type;
  std::string data;
  bool crcOk;
};

// The chunks of a PNG file, each CRC checked with zlib.
std::vector<Chunk> chunksOf(const std::string& file) {
  std::vector<Chunk> out;
  // Starts behind the 8-byte signature. Twelve bytes are the smallest chunk: length, type and CRC
  // of four bytes each, with no data.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t n = be32(file, at);
    Chunk c{file.substr(at + 4, 4), file.substr(at + 8, n), false};
    // The CRC covers the type and the data but not the length, hence the start at at + 4 and the
    // count n + 4.
    const uLong crc = ::crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), n + 4);
    c.crcOk = crc == be32(file, at + 8 + n);
    out.push_back(c);
    // An IHDR with its 13 data bytes moves at from 8 to 33, the length field of the next chunk.
    at += 12 + n;
  }
  return out;
}

// The tool's output goes to a file beside the picture and is read back only if the check fails.
// EXPECT rather than ASSERT lets the clean-up run in either case. The failure is already recorded
// here, so callers may ignore the result.
bool pngcheckClean(const std::string& path) {
  const std::string said = path + ".pngcheck";
  const int rc = runTool({"pngcheck", "-q", path}, said);
  EXPECT_EQ(rc, 0) << readAll(said);
  std::filesystem::remove(said);
  return rc == 0;
}

// Decodes with libpng into RGBA: 16-bit samples keep their high byte, small
// depths are stretched, palettes and colour keys become alpha.
bool libpngRead(const std::string& path, int& w, int& h, Bytes& rgba) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<png_bytep> rows;  // made before setjmp: a longjmp skips destructors
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, where setjmp then returns nonzero.
  // Every libpng call that can fail on the file's content must therefore come after it. The
  // outputs may already be partly changed when this returns false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  // Turns palette indices into RGB, stretches grey of less than 8 bits to 8, and turns a tRNS
  // chunk into alpha.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Adds an alpha of 255 only where the pixels have none yet, so that every picture ends up with
  // four bytes a pixel, as the buffer size below assumes.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Must follow the transformations and precede the rows: it applies them to the info that libpng
  // reads the rows by.
  png_read_update_info(png, info);
  w = static_cast<int>(png_get_image_width(png, info));
  h = static_cast<int>(png_get_image_height(png, info));
  rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  rows.resize(h);
  // The row pointers lead straight into rgba, so it must not be resized until the image has been
  // read.
  for (int y = 0; y < h; ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

TEST(PngWrite, OnePixelIsOneStoredBlockWithItsAdler) {
  TempDir dir;
  const std::string path = dir.file("one.png");
  ASSERT_TRUE(vesk::writePng(path, 1, 1, {10, 20, 30}));
  // No temporary file with this ending may remain beside the picture after a successful write.
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  const std::string file = readAll(path);
  EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const auto chunks = chunksOf(file);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  // Width 1 and height 1 as big-endian 32-bit numbers, depth 8, colour type 2 (RGB), then zeros
  // for compression, filter and interlace method.
  EXPECT_EQ(chunks[0].data, std::string("\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 13));
  EXPECT_EQ(chunks[1].type, "IDAT");
  // The one row as it is before compression: filter byte 0, then the pixel.
  const unsigned char raw[4] = {0, 10, 20, 30};
  // The inner call returns the start value 1. By hand, the low sum runs 1, 11, 31, 61 and the high
  // sum 1, 12, 43, 104, which gives 0x0068003D.
  const uLong adler = adler32(adler32(0, nullptr, 0), raw, 4);
  // Two bytes of zlib header, then 01 for a final stored block, the length 4 and its complement
  // with the low byte first, and the four raw bytes. Unlike that length, the Adler checksum
  // appended next has its high byte first.
  std::string idat("\x78\x01\x01\x04\x00\xfb\xff\x00\x0a\x14\x1e", 11);
  for (int s = 24; s >= 0; s -= 8) idat.push_back(static_cast<char>(adler >> s));
  EXPECT_EQ(chunks[1].data, idat);
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_TRUE(chunks[2].data.empty());
  for (const Chunk& c : chunks) EXPECT_TRUE(c.crcOk) << c.type;
  pngcheckClean(path);

  int w = 0, h = 0;
  Bytes px;
  std::string error;
  ASSERT_TRUE(vesk::readPngRgba(path, w, h, px, error)) << error;
  EXPECT_EQ(px, (Bytes{10, 20, 30, 255}));
}

// A stored block has a 16-bit length, so it holds at most 65535 bytes. The first case fills one
// block exactly, and no empty block may follow it; the second has one byte more and needs a second
// block.
TEST(PngWrite, StoredBlocksSplitAtTheirLimit) {
  struct Case {
    int w, h;
    std::vector<std::size_t> blocks;
  } cases[] = {
      {1456, 15, {65535}},     // 15 x (3 x 1456 + 1) = 65535 raw bytes
      {21845, 1, {65535, 1}},  // 65536 raw bytes
      {5, 0, {0}},             // no rows: one empty final block
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.file("split.png");
    const Bytes rgb = randomBytes(static_cast<std::size_t>(c.w) * c.h * 3, 1);
    ASSERT_TRUE(vesk::writePng(path, c.w, c.h, rgb));
    const std::string file = readAll(path);
    const auto chunks = chunksOf(file);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(be32(chunks[0].data, 4), static_cast<std::uint32_t>(c.h));
    const std::string& z = chunks[1].data;
    // Skips the zlib header; the first block starts at once behind it.
    std::size_t at = 2;
    std::vector<std::size_t> blocks;
    for (bool last = false; !last;) {
      // Bit 0 of a stored block's first byte marks the last block. The length follows with its low
      // byte first, then its complement, which makes five bytes in front of the data.
      last = z[at] & 1;
      blocks.push_back(std::uint8_t(z[at + 1]) | std::uint8_t(z[at + 2]) << 8);
      at += 5 + blocks.back();
    }
    EXPECT_EQ(blocks, c.blocks) << c.w << "x" << c.h;
    // Only the Adler checksum may follow the last block. The 63 in the size below is made up of
    // the signature 8, IHDR 25, the frame of IDAT 12, the zlib header 2, Adler 4 and IEND 12.
    EXPECT_EQ(at + 4, z.size());
    // The size the writer promises: H(3W + 1) + 5 a block + 63.
    EXPECT_EQ(file.size(), static_cast<std::size_t>(c.h) * (3 * c.w + 1) + 5 * blocks.size() + 63);
    // One byte more than the rows need. A stream that holds one byte too many then shows up as a
    // wrong count below, and the buffer is not empty when there are no rows.
    Bytes inflated(static_cast<std::size_t>(c.h) * (3 * c.w + 1) + 1);
    uLongf got = inflated.size();
    EXPECT_EQ(uncompress(inflated.data(), &got, reinterpret_cast<const Bytef*>(z.data()), z.size()),
              Z_OK);
    EXPECT_EQ(got, inflated.size() - 1);
    // PNG does not allow a height of zero, so pngcheck is not asked about that case.
    if (c.h) pngcheckClean(path);
  }
}

TEST(PngWrite, RoundTripsThroughLibpngAndBack) {
  TempDir dir;
  struct Case {
    int w, h, channels;
  } cases[] = {{1, 1, 4}, {37, 5, 3}, {64, 48, 4}, {300, 2, 3}};
  for (const Case& c : cases) {
    const std::string path = dir.file("rt.png");
    const Bytes px = randomBytes(static_cast<std::size_t>(c.w) * c.h * c.channels, c.w);
    ASSERT_TRUE(c.channels == 4 ? vesk::writePngRgba(path, c.w, c.h, px)
                                : vesk::writePng(path, c.w, c.h, px));
    pngcheckClean(path);
    int w = 0, h = 0;
    Bytes ref;
    ASSERT_TRUE(libpngRead(path, w, h, ref));
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    Bytes want;
    // The expected RGBA: the colour bytes as written, with the written alpha for four channels and
    // 255 for three. Both libpng and our reader must give exactly this.
    for (std::size_t i = 0; i < px.size(); i += c.channels) {
      want.insert(want.end(), px.begin() + i, px.begin() + i + 3);
      want.push_back(c.channels == 4 ? px[i + 3] : 255);
    }
    EXPECT_EQ(ref, want);
    Bytes ours;
    std::string error;
    ASSERT_TRUE(vesk::readPngRgba(path, w, h, ours, error)) << error;
    EXPECT_EQ(ours, want);
  }
}

// The writer's bytes stay as they were when it was recorded: RGB and RGBA
// pictures of several stored blocks, rows not a divisor of the block size.
TEST(PngWrite, BytesAsRecorded) {
  // The first case has rows of 1 + 4 x 301 = 1205 bytes, 360295 in all, which is more than five
  // full blocks; the second has 1552 x 131 = 203312, more than three. Block ends therefore fall
  // inside rows.
  struct Case {
    int w, h, channels;
    const char* sha1;
  } cases[] = {{301, 299, 4, "a2af4b895dadd05520330312ed19b190a975c367"}, {517, 131, 3, "feea278422736c65c6e577b9928bf2eca8ea9b8b"}};
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.file("recorded.png");
    const Bytes px = randomBytes(static_cast<std::size_t>(c.w) * c.h * c.channels, 9);
    ASSERT_TRUE(c.channels == 4 ? vesk::writePngRgba(path, c.w, c.h, px) : vesk::writePng(path, c.w, c.h, px));
    const std::string file = readAll(path);
    EXPECT_EQ(vesk::sha1Hex(file.data(), file.size()), c.sha1) << c.w << "x" << c.h;
  }
}

TEST(PngWrite, RefusesShortBuffersAndUnwritablePaths) {
  TempDir dir;
  const std::string path = dir.file("short.png");
  // Each buffer is one byte short: 4 x 4 pixels need 48 bytes as RGB and 64 as RGBA.
  EXPECT_FALSE(vesk::writePng(path, 4, 4, Bytes(47)));
  EXPECT_FALSE(vesk::writePngRgba(path, 4, 4, Bytes(63)));
  // The buffer would do for 4 x 4 here, so a shortage of data cannot be what hides a missing check
  // of the width.
  EXPECT_FALSE(vesk::writePng(path, -1, 4, Bytes(64)));
  // 65536 x 65536 x 4 overflows 32 bits and wraps to 0.
  EXPECT_FALSE(vesk::writePngRgba(path, 65536, 65536, Bytes(16)));
  EXPECT_FALSE(std::filesystem::exists(path));
  // The folder does not exist, and the writer must fail rather than succeed without a file.
  EXPECT_FALSE(vesk::writePng(dir.file("no/such/folder/x.png"), 1, 1, Bytes(3)));

  // A failed write leaves an older picture as it was.
  ASSERT_TRUE(vesk::writePng(path, 1, 1, {1, 2, 3}));
  const std::string before = readAll(path);
  // 2 x 2 pixels need 12 bytes and get 3, so the write must fail before it replaces the file.
  EXPECT_FALSE(vesk::writePng(path, 2, 2, Bytes(3)));
  EXPECT_EQ(readAll(path), before);
}

// A PNG file made by hand: IHDR fields, raw rows (filter bytes included)
// compressed with zlib, and extra chunks before the image data.
void appendChunk(std::string& s, const std::string& type4, const Bytes& d) {
  auto put32 = [&s](std::uint32_t v) {
    for (int k = 24; k >= 0; k -= 8) s.push_back(static_cast<char>(v >> k));
  };
  put32(static_cast<std::uint32_t>(d.size()));
  // Type and data are joined because the CRC is taken over both; the length stays outside it.
  std::string body = type4 + std::string(d.begin(), d.end());
  s += body;
  put32(static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// Nothing is checked here: the IHDR fields may be invalid, and raw need not fit the width and
// height. The tests of damaged files rely on this to get a depth of 3 or too few row bytes into a
// file that is otherwise well formed.
std::string pngFile(std::uint32_t w, std::uint32_t h, int depth, int type, const Bytes& raw,
                    const std::vector<std::pair<std::string, Bytes>>& extra = {}, int interlace = 0) {
  const auto chunk = [](std::string& s, const std::string& type4, const Bytes& d) { appendChunk(s, type4, d); };
  std::string s("\x89PNG\r\n\x1a\n", 8);
  Bytes ihdr;
  for (std::uint32_t v : {w, h})
    for (int k = 24; k >= 0; k -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> k));
  ihdr.insert(ihdr.end(), {std::uint8_t(depth), std::uint8_t(type), 0, 0, std::uint8_t(interlace)});
  chunk(s, "IHDR", ihdr);
  for (const auto& [t, d] : extra) chunk(s, t, d);
  // Allocates for the worst case. compress takes the room in zn and puts the used length there;
  // without the resize, stray bytes would follow the stream inside IDAT.
  Bytes z(compressBound(raw.size()));
  uLongf zn = z.size();
  compress(z.data(), &zn, raw.data(), raw.size());
  z.resize(zn);
  chunk(s, "IDAT", z);
  chunk(s, "IEND", {});
  return s;
}

// The name "pic.png" is no file on disk; it is what the reader puts in front of its error texts,
// and the expected texts below begin with it.
bool readMem(const std::string& file, int& w, int& h, Bytes& px, std::string& error) {
  return vesk::readPngRgbaMem(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(),
                              "pic.png", w, h, px, error);
}

// Some cases by hand: at 4 bits, 0x3F holds the samples 3 and 15, which become 51 and 255, and the
// key 3 clears only the first. At 16 bits the second pixel differs from the key in one low byte,
// so it stays opaque though both pixels come out as the same colour. After the row with filter 7,
// the "up" row adds 1 and 1 to 9 and 8, giving 10 and 9.
TEST(PngRead, SamplesOfSmallAndWideDepthsKeysPalettesAndFilters) {
  struct Case {
    const char* what;
    std::string file;
    Bytes want;
    bool libpngAgrees = true;  // libpng makes such pixels black and refuses filter 7
  } cases[] = {
      {"1-bit grey", pngFile(2, 1, 1, 0, {0, 0b01000000}), {0, 0, 0, 255, 255, 255, 255, 255}},
      {"2-bit grey", pngFile(4, 1, 2, 0, {0, 0b00011011}),
       {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
      {"16-bit RGB keeps the high bytes; the key compares all 16 bits",
       pngFile(2, 1, 16, 2, {0, 0x12, 0x34, 0xAB, 0xCD, 0x00, 0x01, 0x12, 0x99, 0xAB, 0xCD, 0x00, 0x01},
               {{"tRNS", {0x12, 0x34, 0xAB, 0xCD, 0x00, 0x01}}}),
       {0x12, 0xAB, 0x00, 0, 0x12, 0xAB, 0x00, 255}},
      {"grey key at 4 bits compares the raw sample",
       pngFile(2, 1, 4, 0, {0, 0x3F}, {{"tRNS", {0x00, 0x03}}}), {51, 51, 51, 0, 255, 255, 255, 255}},
      {"palette index past the palette is opaque white",
       pngFile(3, 1, 8, 3, {0, 0, 1, 2}, {{"PLTE", {1, 2, 3, 4, 5, 6}}, {"tRNS", {7}}}),
       {1, 2, 3, 7, 4, 5, 6, 255, 255, 255, 255, 255}, false},
      {"unknown filter 7 counts as none", pngFile(1, 2, 8, 4, {7, 9, 8, 2, 1, 1}),
       {9, 9, 9, 8, 10, 10, 10, 9}, false},
      {"sub at one-byte steps for sub-byte depths", pngFile(16, 1, 1, 0, {1, 0x80, 0x80}),
       {}},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    Bytes px;
    std::string error;
    ASSERT_TRUE(readMem(c.file, w, h, px, error)) << c.what << ": " << error;
    // An empty want leaves the comparison to libpng alone. In the "sub" case the second byte is
    // 0x80 + 0x80, which wraps to 0, so only the first pixel is white.
    if (!c.want.empty()) {
      EXPECT_EQ(px, c.want) << c.what;
    }
    if (!c.libpngAgrees) continue;
    // libpng reads the same file to the same pixels.
    TempDir dir;
    const std::string path = dir.write("c.png", c.file);
    int rw = 0, rh = 0;
    Bytes ref;
    ASSERT_TRUE(libpngRead(path, rw, rh, ref)) << c.what;
    EXPECT_EQ(px, ref) << c.what;
  }
}

// Every accepted colour type at every depth PNG allows for it, written by
// libpng with all its filters and full compression, reads as libpng reads it.
TEST(PngRead, EveryTypeAndDepthMatchesLibpng) {
  struct Kind {
    int type, depth;
  } kinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
               {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
  TempDir dir;
  for (const Kind& k : kinds) {
    const int w = 37, h = 23;
    const std::string path = dir.file("k.png");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, k.depth, k.type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_set_compression_level(png, 9);
    if (k.type == 3) {
      // One entry for each index that the depth can express, 2 at depth 1 and 256 at depth 8, so
      // the noisy rows below cannot name a colour outside the palette.
      std::vector<png_color> pal(1 << k.depth);
      for (std::size_t i = 0; i < pal.size(); ++i)
        pal[i] = {png_byte(i * 7), png_byte(255 - i), png_byte(i * 13)};
      png_set_PLTE(png, info, pal.data(), static_cast<int>(pal.size()));
      // Fewer alphas than colours: entries beyond these count as opaque. At depth 1 the palette
      // has just two colours, so only two alphas are passed.
      png_byte alpha[3] = {0, 128, 200};
      png_set_tRNS(png, info, alpha, std::min<int>(3, static_cast<int>(pal.size())), nullptr);
    }
    png_write_info(png, info);
    const int channels = k.type == 2 ? 3 : k.type == 4 ? 2 : k.type == 6 ? 4 : 1;
    // Rounds up to whole bytes: 37 pixels of 1 bit take 5 bytes. The spare bits at the end of a
    // row hold noise too, and a reader must not turn them into pixels.
    const std::size_t rowBytes = (static_cast<std::size_t>(w) * channels * k.depth + 7) / 8;
    // Smooth gradients with noise, so every filter has work to do.
    std::mt19937 rng(k.type * 100 + k.depth);
    Bytes row(rowBytes);
    for (int y = 0; y < h; ++y) {
      for (std::size_t i = 0; i < rowBytes; ++i)
        row[i] = static_cast<std::uint8_t>(i * 3 + y * 5 + (rng() % 4));
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The file must be finished and closed before it is read by its path, or its end could still
    // be in the stdio buffer.
    std::fclose(f);

    int rw = 0, rh = 0, ow = 0, oh = 0;
    Bytes ref, ours;
    std::string error;
    ASSERT_TRUE(libpngRead(path, rw, rh, ref));
    ASSERT_TRUE(vesk::readPngRgba(path, ow, oh, ours, error)) << error;
    EXPECT_EQ(ow, w);
    EXPECT_EQ(oh, h);
    EXPECT_EQ(ours, ref) << "type " << k.type << " depth " << k.depth;
  }
}

// A libpng file whose image data is cut into chunks of idatSize bytes: a
// smooth RGBA picture with noise under all filters.
void libpngWriteInChunks(const std::string& path, int w, int h, std::size_t idatSize) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_ALL_FILTERS);
  // libpng writes out an IDAT chunk each time this buffer is full, so its size sets the size of
  // the chunks.
  png_set_compression_buffer_size(png, idatSize);
  png_write_info(png, info);
  std::mt19937 rng(w + h);
  Bytes row(static_cast<std::size_t>(w) * 4);
  for (int y = 0; y < h; ++y) {
    // Noise of 0 to 63 on a slow gradient keeps the file from shrinking much; the test below needs
    // more than 200000 bytes left of the 601200 raw ones.
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i / 8 + y + rng() % 64);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// Image data over many chunks, read from the file through a buffer smaller
// than the file and from memory, gives libpng's pixels.
TEST(PngRead, ImageDataOverManyChunksMatchesLibpng) {
  TempDir dir;
  // From chunks of a few bytes, where even a single row is spread over many of them, up to a
  // buffer larger than all the raw data.
  for (std::size_t idatSize : {7u, 1000u, 8192u, 1u << 20}) {
    const std::string path = dir.file("split.png");
    libpngWriteInChunks(path, 501, 300, idatSize);
    const std::string file = readAll(path);
    ASSERT_GT(file.size(), 200000u);  // several of the reader's file buffers
    std::size_t chunks = 0;
    for (const Chunk& c : chunksOf(file)) chunks += c.type == "IDAT";
    // An IDAT chunk takes at most idatSize + 12 bytes of the file, so there cannot be fewer chunks
    // than this. The 45 bytes taken off are 8 + 25 + 12.
    EXPECT_GE(chunks, (file.size() - 45) / (idatSize + 12)) << idatSize;  // less signature, header, end
    int rw = 0, rh = 0, fw = 0, fh = 0, mw = 0, mh = 0;
    Bytes ref, fromFile, fromMemory;
    std::string error;
    ASSERT_TRUE(libpngRead(path, rw, rh, ref));
    ASSERT_TRUE(vesk::readPngRgba(path, fw, fh, fromFile, error)) << idatSize << ": " << error;
    ASSERT_TRUE(readMem(file, mw, mh, fromMemory, error)) << idatSize << ": " << error;
    EXPECT_EQ(fw, 501);
    EXPECT_EQ(fh, 300);
    EXPECT_TRUE(fromFile == ref) << idatSize;
    EXPECT_TRUE(fromMemory == ref) << idatSize;
  }
}

// The file again with its image data's zlib stream cut into chunks of the
// given sizes (a size 0 is an empty chunk), and chunks put after them.
std::string withImageData(const std::string& file, const std::vector<std::size_t>& sizes,
                          const std::vector<std::pair<std::string, Bytes>>& after = {}) {
  // The bodies of all IDAT chunks are joined in z. Other chunks are copied in their order, ahead
  // of the new image data, and the end chunk is left out here because it is appended anew at the
  // very end.
  std::string out = file.substr(0, 8), z;
  for (const Chunk& c : chunksOf(file)) {
    if (c.type == "IDAT") z += c.data;
    else if (c.type != "IEND") appendChunk(out, c.type, Bytes(c.data.begin(), c.data.end()));
  }
  // The sizes are used in turn and start over: {1, 1, 3} cuts 1, 1, 3, 1, 1, 3 and so on. A size
  // of 0 adds a chunk but does not advance at, so sizes must contain at least one other value or
  // the loop would not end.
  for (std::size_t at = 0, i = 0; at < z.size(); ++i) {
    const std::size_t n = std::min(sizes[i % sizes.size()], z.size() - at);
    appendChunk(out, "IDAT", Bytes(z.begin() + std::ptrdiff_t(at), z.begin() + std::ptrdiff_t(at + n)));
    at += n;
  }
  for (const auto& [type, body] : after) appendChunk(out, type, body);
  appendChunk(out, "IEND", {});
  return out;
}

TEST(PngRead, ImageDataChunksInAnyCut) {
  Bytes raw;
  for (int y = 0; y < 9; ++y) {
    raw.push_back(static_cast<std::uint8_t>(y % 5));  // every filter type
    for (int i = 0; i < 3 * 11; ++i) raw.push_back(static_cast<std::uint8_t>(i * 7 + y * 3));
  }
  // An RGB picture does not need its palette; the chunk is there so that the reader has something
  // to pass over before the image data.
  const std::string whole = pngFile(11, 9, 8, 2, raw, {{"PLTE", {1, 2, 3}}});
  int w = 0, h = 0;
  Bytes want;
  std::string error;
  ASSERT_TRUE(readMem(whole, w, h, want, error)) << error;
  // The first two chunks hold one byte each, which separates the two bytes of the zlib header.
  const std::string cutInZlibHeader = withImageData(whole, {1, 1, 3});
  // Without the end chunk and the last two bytes before it (a CRC's).
  const auto cutEnd = [](const std::string& f) { return f.substr(0, f.size() - 12 - 2); };
  struct Case {
    const char* what;
    std::string file;
    const char* error;  // null: reads as the file with one chunk
  } cases[] = {
      {"one-byte chunks", withImageData(whole, {1}), nullptr},
      {"the zlib header over two chunks", cutInZlibHeader, nullptr},
      {"empty chunks between", withImageData(whole, {0, 5, 0, 0, 17}), nullptr},
      {"other chunks after the image data", withImageData(whole, {30}, {{"tEXt", {'a', 0, 'b'}}}), nullptr},
      {"another chunk amid the image data ends it",
       [&] {
         std::string f = withImageData(whole, {40});
         // Finds the type of the second IDAT and steps back over its length field to the start of
         // the chunk. The compressed data must be longer than 40 bytes for there to be a second
         // one.
         const std::size_t second = f.find("IDAT", f.find("IDAT") + 1) - 4;
         std::string text;
         appendChunk(text, "tEXt", {'a', 0, 'b'});
         return f.insert(second, text);
       }(),
       "pic.png: broken image data"},
      {"a later image data chunk runs past the end", cutEnd(withImageData(whole, {20})), "pic.png: truncated"},
      {"a chunk after the image data runs past the end",
       cutEnd(withImageData(whole, {30}, {{"tEXt", {'a', 0, 'b'}}})), "pic.png: truncated"},
  };
  for (const Case& c : cases) {
    Bytes px;
    std::string message;
    const bool ok = readMem(c.file, w, h, px, message);
    if (c.error) {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_EQ(message, c.error) << c.what;
    } else {
      EXPECT_TRUE(ok) << c.what << ": " << message;
      EXPECT_EQ(px, want) << c.what;
    }
  }
}

TEST(PngRead, DamagedFilesGiveTheirTextsAndTouchNothing) {
  const Bytes oneRow = {0, 1, 2, 3};
  const std::string good = pngFile(1, 1, 8, 2, oneRow);
  // The end chunk has no data, so it is exactly 12 bytes long.
  std::string noIend = good.substr(0, good.size() - 12);
  std::string truncated = good.substr(0, good.size() - 14);  // IDAT's CRC cut
  std::string garbage = good;
  // The offset passes the signature (8), the IHDR chunk (25), the length and type of IDAT (8) and
  // the zlib header (2). In 0x07 the lowest bit says "last block" and the next two are 11, a block
  // type that deflate reserves.
  garbage[8 + 25 + 8 + 2] = 0x07;  // the first block of the stream has the reserved type
  std::string shortZ = pngFile(1, 1, 8, 2, oneRow);

  // The sizes are chosen at the edges: 4097 is one past the limit. With the same four raw bytes, a
  // 2 x 1 RGB picture lacks three of its seven, and a 1 x 1 grey one has two more than it needs.
  struct Case {
    const char* what;
    std::string file;
    const char* error;  // null: it reads
  } cases[] = {
      {"32 bytes with a good signature", good.substr(0, 32), "pic.png: not a PNG"},
      {"wrong signature", "\x89PNX" + good.substr(4), "pic.png: not a PNG"},
      {"chunk past the end", truncated, "pic.png: truncated"},
      {"ends after the last IDAT", noIend, nullptr},
      {"too wide", pngFile(4097, 1, 8, 0, {}), "pic.png: empty or larger than 4096 x 4096"},
      {"no rows", pngFile(1, 0, 8, 0, {}), "pic.png: empty or larger than 4096 x 4096"},
      {"interlaced, before any inflating", pngFile(1, 1, 8, 2, {9}, {}, 1),
       "pic.png: interlaced PNGs are not supported (save it without interlacing)"},
      {"colour type 5", pngFile(1, 1, 8, 5, oneRow), "pic.png: unsupported PNG type"},
      {"depth 3", pngFile(1, 1, 3, 0, oneRow), "pic.png: unsupported PNG type"},
      {"stream too short for its rows", pngFile(2, 1, 8, 2, oneRow), "pic.png: broken image data"},
      {"stream too long for its rows", pngFile(1, 1, 8, 0, oneRow), "pic.png: broken image data"},
      {"damaged stream", garbage, "pic.png: broken image data"},
  };
  for (const Case& c : cases) {
    // Values that no successful read would give, so any write to the outputs before a failure is
    // noticed. Only the error text may change.
    int w = -7, h = -8;
    Bytes px = {42};
    std::string error = "untouched";
    const bool ok = readMem(c.file, w, h, px, error);
    // A file that merely lacks its end chunk still reads, so the checks for untouched outputs do
    // not apply to it.
    if (!c.error) {
      EXPECT_TRUE(ok) << c.what << ": " << error;
      continue;
    }
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(w, -7);
    EXPECT_EQ(h, -8);
    EXPECT_EQ(px, Bytes{42});
  }

  int w = 0, h = 0;
  Bytes px;
  std::string error;
  // A file that cannot be opened has a text of its own form, with the path at the end instead of
  // in front.
  EXPECT_FALSE(vesk::readPngRgba("/no/such/file.png", w, h, px, error));
  EXPECT_EQ(error, "cannot open /no/such/file.png");
}

}  // namespace
