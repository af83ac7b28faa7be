// The JPEG reader against libjpeg: files made by cjpeg, decoded by djpeg
// with nearest-neighbour upsampling and the float inverse DCT, agree with ours
// within 2 levels. Damaged and unsupported files are made from real ones, and
// tiny hand-made files reach the limits of the entropy decoder.
#include "render/jpeg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/jpeg_tools.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vesk::test::cjpeg;
using vesk::test::djpeg;
using vesk::test::largestDifference;
using vesk::test::Pnm;
using vesk::test::readAll;
using vesk::test::TempDir;
using vesk::test::testPicture;

// Not a multiple of 8 or 16 either way.
constexpr int kWidth = 61, kHeight = 43;

struct Decoded {
  bool ok = false;
  int width = 0, height = 0;
  Bytes rgba;
  std::string error;
};

Decoded decode(const Bytes& file, const std::string& name = "pic.jpg") {
  Decoded d;
  d.ok = vesk::readJpegRgbaMem(file.data(), file.size(), name, d.width, d.height, d.rgba, d.error);
  return d;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A JPEG of the test picture made by cjpeg with the options.
Bytes made(const TempDir& dir, const std::vector<std::string>& options, const char* name) {
  const std::string path = dir.file(name);
  EXPECT_TRUE(cjpeg(testPicture(kWidth, kHeight), options, path)) << name;
  return bytesOf(readAll(path));
}

// The offset of the first marker FF code at or after `from`.
std::size_t markerAt(const Bytes& file, std::uint8_t code, std::size_t from = 2) {
  for (std::size_t i = from; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == code) return i;
  return file.size();
}

int markerCount(const Bytes& file, std::uint8_t code) {
  int n = 0;
  for (std::size_t i = markerAt(file, code); i < file.size(); i = markerAt(file, code, i + 2)) ++n;
  return n;
}

TEST(JpegRead, CjpegFilesMatchDjpegWithinTwoLevels) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"444.jpg", {"-sample", "1x1,1x1,1x1"}},
      {"422.jpg", {"-sample", "2x1,1x1,1x1"}},
      {"420.jpg", {"-sample", "2x2,1x1,1x1"}},
      {"440.jpg", {"-sample", "1x2,1x1,1x1"}},
      {"4x2.jpg", {"-sample", "4x2,1x1,1x1"}},
      {"grey.jpg", {"-grayscale"}},
      {"restart1.jpg", {"-restart", "1B"}},
      {"restart1-grey.jpg", {"-grayscale", "-restart", "1B"}},
      {"optimized.jpg", {"-optimize", "-quality", "95"}},
      {"extended-16bit-tables.jpg", {"-quality", "3"}},
      {"adobe-rgb.jpg", {"-rgb"}},
      {"q50-420.jpg", {"-quality", "50", "-sample", "2x2,1x1,1x1"}},
      {"q75-420.jpg", {"-quality", "75", "-sample", "2x2,1x1,1x1"}},
      {"q95-420.jpg", {"-quality", "95", "-sample", "2x2,1x1,1x1"}},
      {"q50-444.jpg", {"-quality", "50", "-sample", "1x1,1x1,1x1"}},
      {"q75-444.jpg", {"-quality", "75", "-sample", "1x1,1x1,1x1"}},
      {"q95-444.jpg", {"-quality", "95", "-sample", "1x1,1x1,1x1"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    made(dir, c.options, c.name);
    const Pnm reference = djpeg(dir.file(c.name));
    ASSERT_EQ(reference.width, kWidth);
    int width = 0, height = 0;
    Bytes rgba;
    std::string error;
    ASSERT_TRUE(vesk::readJpegRgba(dir.file(c.name), width, height, rgba, error)) << error;
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    const int difference = largestDifference(rgba, reference);
    EXPECT_GE(difference, 0);
    EXPECT_LE(difference, 2);
    for (std::size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 255);
  }
}

TEST(JpegRead, TheExtendedAndAdobeFilesAreWhatTheyClaimToBe) {
  TempDir dir;
  // Quality 3 needs quantisation values above 255: 16-bit tables, SOF1.
  const Bytes extended = made(dir, {"-quality", "3"}, "extended.jpg");
  EXPECT_LT(markerAt(extended, 0xC1), extended.size());
  const std::size_t dqt = markerAt(extended, 0xDB);
  EXPECT_EQ(extended[dqt + 4] >> 4, 1);
  // An RGB file carries Adobe's marker with transform 0; converting it as
  // YCbCr would be far off djpeg's picture.
  const Bytes rgb = made(dir, {"-rgb"}, "rgb.jpg");
  const std::size_t adobe = markerAt(rgb, 0xEE);
  ASSERT_LT(adobe, rgb.size());
  EXPECT_EQ(rgb[adobe + 4 + 11], 0);
  Bytes noAdobe = rgb;
  noAdobe[adobe + 1] = 0xEF;  // the same file without the marker
  EXPECT_GT(largestDifference(decode(noAdobe).rgba, djpeg(dir.file("rgb.jpg"))), 50);
}

TEST(JpegRead, RestartsAndSeparateScansDecodeAsTheirPlainForm) {
  TempDir dir;
  const Decoded plain = decode(made(dir, {}, "plain.jpg"));
  ASSERT_TRUE(plain.ok) << plain.error;

  const Bytes restarts = made(dir, {"-restart", "1B"}, "restarts.jpg");
  EXPECT_GT(markerCount(restarts, 0xD0), 1);
  const Decoded withRestarts = decode(restarts);
  ASSERT_TRUE(withRestarts.ok) << withRestarts.error;
  EXPECT_EQ(withRestarts.rgba, plain.rgba);

  // One scan for each component, each decoded on its own.
  dir.write("separate.scans", "0;\n1;\n2;\n");
  const Bytes separate = made(dir, {"-scans", dir.file("separate.scans")}, "separate.jpg");
  EXPECT_EQ(markerCount(separate, 0xDA), 3);
  EXPECT_LT(markerAt(separate, 0xC0), separate.size()) << "still a baseline file";
  const Decoded scans = decode(separate);
  ASSERT_TRUE(scans.ok) << scans.error;
  EXPECT_EQ(scans.rgba, plain.rgba);
}

// The reader keeps its working memory from one picture to the next on a
// thread: a picture shows its own samples, whatever the thread decoded
// before (a new thread has decoded nothing).
TEST(JpegRead, APictureIsTheSameWhateverTheThreadDecodedBefore) {
  TempDir dir;
  dir.write("separate.scans", "0;\n1;\n2;\n");
  const Bytes separate = made(dir, {"-scans", dir.file("separate.scans")}, "separate.jpg");
  // The luma's scan alone: the chroma shows its middle value.
  Bytes lumaOnly(separate.begin(),
                 separate.begin() + static_cast<long>(markerAt(separate, 0xDA, markerAt(separate, 0xDA) + 2)));
  lumaOnly.insert(lumaOnly.end(), {0xFF, 0xD9});
  const Bytes whole = made(dir, {"-sample", "1x1,1x1,1x1"}, "444.jpg");
  const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3));
  const std::string before = dir.file("before.jpg");
  ASSERT_TRUE(cjpeg(testPicture(3 * kWidth, 2 * kHeight, 7), {"-sample", "1x1,1x1,1x1"}, before));
  const Bytes larger = bytesOf(readAll(before));

  const std::pair<const char*, Bytes> cases[] = {
      {"plain", made(dir, {}, "plain.jpg")}, {"separate scans", separate}, {"luma only", lumaOnly}, {"cut", cut}};
  for (const auto& [name, file] : cases) {
    Decoded first;
    std::thread([&] { first = decode(file); }).join();
    ASSERT_TRUE(first.ok) << name << ": " << first.error;
    ASSERT_TRUE(decode(larger).ok) << name;
    const Decoded after = decode(file);
    ASSERT_TRUE(after.ok) << name << ": " << after.error;
    EXPECT_EQ(after.rgba, first.rgba) << name;
  }
}

TEST(JpegRead, AFileCutInsideTheScanStillDecodes) {
  TempDir dir;
  const Bytes whole = made(dir, {}, "whole.jpg");
  const Decoded full = decode(whole);
  ASSERT_TRUE(full.ok);
  const std::size_t data = markerAt(whole, 0xDA) + 2 + 12;  // a 3-component scan header
  const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(data + (whole.size() - data) / 2));
  const Decoded part = decode(cut);
  ASSERT_TRUE(part.ok) << part.error;
  EXPECT_EQ(part.width, kWidth);
  EXPECT_EQ(part.height, kHeight);
  // The first row of units lies wholly before the cut.
  const std::size_t firstRows = static_cast<std::size_t>(kWidth) * 16 * 4;
  EXPECT_TRUE(std::equal(part.rgba.begin(), part.rgba.begin() + static_cast<long>(firstRows),
                         full.rgba.begin()));
  EXPECT_NE(part.rgba, full.rgba);
  // Past the cut the scan reads zero bits, as it does up to a marker: zero
  // bytes in place of the rest, or the end marker right at the cut, give
  // the same picture.
  Bytes zeros = cut;
  zeros.resize(whole.size(), 0x00);
  Bytes marked = cut;
  marked.insert(marked.end(), {0xFF, 0xD9});
  for (const Bytes& same : {zeros, marked}) {
    const Decoded d = decode(same);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.rgba, part.rgba);
  }
}

TEST(JpegRead, UnsupportedAndBrokenFilesAreRefusedWithTheirMessage) {
  TempDir dir;
  const Bytes grey = made(dir, {"-grayscale"}, "grey.jpg");
  const Bytes colour = made(dir, {}, "colour.jpg");
  auto patched = [](Bytes file, std::size_t at, std::uint8_t value) {
    file.at(at) = value;
    return file;
  };
  const std::size_t sof = markerAt(colour, 0xC0);
  struct Case {
    const char* name;
    Bytes file;
    std::string message;
  };
  const Case cases[] = {
      {"progressive", made(dir, {"-progressive"}, "progressive.jpg"),
       "progressive JPEGs are not supported (save it as a baseline JPEG or a PNG)"},
      {"arithmetic", made(dir, {"-arithmetic"}, "arithmetic.jpg"),
       "lossless / hierarchical / arithmetic-coded JPEGs are not supported (save it as a "
       "baseline JPEG or a PNG)"},
      {"12-bit", patched(colour, sof + 4, 12), "only 8-bit JPEGs are supported"},
      {"CMYK", patched(colour, sof + 9, 4),
       "only grey or colour (3 components) JPEGs are supported"},
      {"AC table 3", patched(grey, markerAt(grey, 0xDA) + 6, 0x03),
       "a scan uses a Huffman table that is not defined"},
      {"sampling factor 5", patched(colour, sof + 11, 0x51), "a broken sampling factor"},
      {"no frame header", patched(colour, sof + 1, 0xC8), "a scan before the frame header"},
      {"a PNG", bytesOf("\x89PNG\r\n\x1A\n0000"), "not a JPEG"},
      {"no scan", bytesOf("\xFF\xD8\xFF\xD9\0\0"), "no image data"},
      {"cut in a table", Bytes(colour.begin(), colour.begin() + 40), "truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int width = -1, height = -1;
    Bytes rgba{1, 2, 3};
    std::string error;
    EXPECT_FALSE(vesk::readJpegRgbaMem(c.file.data(), c.file.size(), "mods/splash.jpg", width,
                                       height, rgba, error));
    EXPECT_EQ(error, "mods/splash.jpg: " + c.message);
    EXPECT_EQ(width, -1) << "outputs untouched";
    EXPECT_EQ(rgba, (Bytes{1, 2, 3}));
  }
  int width = 0, height = 0;
  Bytes rgba;
  std::string error;
  EXPECT_FALSE(vesk::readJpegRgba(dir.file("missing.jpg"), width, height, rgba, error));
  EXPECT_EQ(error, "cannot open " + dir.file("missing.jpg"));
}

// An 8-row file, 8 pixels wide unless given, grey or of three components
// at full resolution, with quantisation values of 1 and one DC and one AC
// table that every component uses, given by their code counts per length
// and symbols, then the scan's entropy-coded bytes.
struct Table {
  std::vector<std::uint8_t> counts;  // lengths 1, 2, ...
  std::vector<std::uint8_t> symbols;
};

Bytes tinyJpeg(const Table& dc, const Table& ac, const Bytes& scan, int components = 1,
               std::uint8_t width = 8, std::uint8_t lumaSampling = 0x11) {
  Bytes f{0xFF, 0xD8, 0xFF, 0xDB, 0x00, 67, 0x00};
  const Bytes quantisation(64, 1);
  f.insert(f.end(), quantisation.begin(), quantisation.end());
  const auto n = static_cast<std::uint8_t>(components);
  f.insert(f.end(), {0xFF, 0xC0, 0x00, static_cast<std::uint8_t>(8 + 3 * n), 8, 0, 8, 0, width, n});
  for (std::uint8_t id = 1; id <= n; ++id)
    f.insert(f.end(), {id, id == 1 ? lumaSampling : std::uint8_t{0x11}, 0});
  for (const auto& [tableClass, t] : {std::pair{0x00, dc}, std::pair{0x10, ac}}) {
    const std::size_t length = 2 + 17 + t.symbols.size();
    f.insert(f.end(), {0xFF, 0xC4, 0, static_cast<std::uint8_t>(length),
                       static_cast<std::uint8_t>(tableClass)});
    for (std::size_t l = 0; l < 16; ++l) f.push_back(l < t.counts.size() ? t.counts[l] : 0);
    f.insert(f.end(), t.symbols.begin(), t.symbols.end());
  }
  f.insert(f.end(), {0xFF, 0xDA, 0, static_cast<std::uint8_t>(6 + 2 * n), n});
  for (std::uint8_t id = 1; id <= n; ++id) f.insert(f.end(), {id, 0x00});
  f.insert(f.end(), {0, 63, 0});
  f.insert(f.end(), scan.begin(), scan.end());
  f.insert(f.end(), {0xFF, 0xD9});
  return f;
}

TEST(JpegRead, TheEntropyDecoderKeepsToItsLimits) {
  const Table oneSymbol0{{1}, {0x00}};
  struct Case {
    const char* name;
    Bytes file;
    std::string error;  // empty: decodes to every sample at `sample`
    int sample;
  };
  const Case cases[] = {
      // DC code 0, size 6, bits 101000: +40, an eighth of it in every sample.
      {"a DC value", tinyJpeg({{1}, {6}}, oneSymbol0, {0x50, 0x00}), "", 133},
      {"DC size 11 is the largest", tinyJpeg({{1}, {11}}, oneSymbol0, {0, 0, 0}), "", 0},
      {"DC size 12", tinyJpeg({{1}, {12}}, oneSymbol0, {0, 0, 0}), "broken image data (DC)", 0},
      // Runs of 15 zeros and a coefficient: the fourth reaches past 63.
      {"AC run past the block", tinyJpeg(oneSymbol0, {{1}, {0xF1}}, {0, 0}),
       "broken image data (AC run)", 0},
      // The same with values of ten bits, which with the code's one bit are
      // longer than the code table's look-up.
      {"AC run past the block, long values", tinyJpeg(oneSymbol0, {{1}, {0xFA}}, {0, 0, 0, 0, 0, 0}),
       "broken image data (AC run)", 0},
      // One bits all through (FF is stuffed with 00): no AC code fits.
      {"no AC code", tinyJpeg({{2}, {0, 0}}, oneSymbol0, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}),
       "broken image data (AC)", 0},
      // Three runs of sixteen zeros, then the end of the block: only the DC.
      {"zero runs", tinyJpeg({{1}, {6}}, {{2}, {0xF0, 0x00}}, {0x50, 0x20}), "", 133},
      // A marker where the data should be: zero bits, so size-6 bits 000000,
      // which is -63.
      {"zero bits at a marker", tinyJpeg({{1}, {6}}, oneSymbol0, {0xFF, 0xD0}), "", 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = decode(c.file, "t.jpg");
    if (!c.error.empty()) {
      EXPECT_FALSE(d.ok);
      EXPECT_EQ(d.error, "t.jpg: " + c.error);
      continue;
    }
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_EQ(d.rgba.size(), 8u * 8 * 4);
    for (std::size_t i = 0; i < d.rgba.size(); ++i)
      ASSERT_EQ(d.rgba[i], i % 4 == 3 ? 255 : c.sample) << i;
  }
}

// Colour converts in single precision with each channel rounded on its
// own: the blue of Y 230, Cb 3 is 230 - 1.772 x 125 = 8.5, so 9, and the
// green of Y 101, Cb 7, Cr 138 is 135.499, so 135 (16-bit fixed point, with
// its chroma terms rounded before the luma is added, gives 8 and 136). Each
// picture has two units, the second cut short: eight or sixteen pixels of a
// row convert at a time, and the columns short of that as well.
TEST(JpegRead, ColourConvertsEachPixelInSinglePrecision) {
  const int samples[2][3] = {{230, 3, 128}, {101, 7, 138}};  // Y, Cb, Cr of each unit
  const std::uint8_t rgb[2][3] = {{230, 255, 9}, {115, 135, 0}};
  // DC-only blocks: sizes 0..11 have the 4-bit codes 0..11, and the AC
  // table's one code 0 ends every block; each DC codes its difference from
  // the component's last, (sample - 128) x 8 at quantisation 1.
  const Table dc{{0, 0, 0, 12}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
  struct Case {
    const char* name;
    std::uint8_t lumaSampling;
    int lumaBlocks, unitWidth, width;
  };
  const Case cases[] = {{"4:4:4", 0x11, 1, 8, 12}, {"4:2:0", 0x22, 4, 16, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes scan;
    int pending = 0, bits = 0;
    const auto put = [&](int value, int count) {
      for (int i = count - 1; i >= 0; --i) {
        pending = pending << 1 | (value >> i & 1);
        if (++bits == 8) {
          scan.push_back(static_cast<std::uint8_t>(pending));
          if (pending == 0xFF) scan.push_back(0x00);
          pending = bits = 0;
        }
      }
    };
    int last[3] = {};
    for (const auto& unit : samples)
      for (int comp = 0; comp < 3; ++comp)
        for (int block = 0; block < (comp == 0 ? c.lumaBlocks : 1); ++block) {
          const int value = (unit[comp] - 128) * 8, difference = value - last[comp];
          last[comp] = value;
          const int size = std::bit_width(static_cast<unsigned>(std::abs(difference)));
          put(size, 4);
          put(difference < 0 ? difference + (1 << size) - 1 : difference, size);
          put(0, 1);
        }
    put(0x7F, 8 - bits);  // one bits to the byte's end
    const auto width = static_cast<std::uint8_t>(c.width);
    const Decoded d = decode(tinyJpeg(dc, {{1}, {0x00}}, scan, 3, width, c.lumaSampling));
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_EQ(d.width, c.width);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < c.width; ++x) {
        const std::uint8_t* px = &d.rgba[static_cast<std::size_t>(y * c.width + x) * 4];
        const std::uint8_t* want = rgb[x / c.unitWidth];
        ASSERT_EQ(Bytes(px, px + 4), (Bytes{want[0], want[1], want[2], 255})) << x << "," << y;
      }
  }
}

}  // namespace
