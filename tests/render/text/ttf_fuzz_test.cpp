// Damaged fonts: mutated copies of synthetic and real fonts load or fail,
// outline and rasterise without a fault; the sanitizers of the test build
// watch every read.
#include <chrono>
#include <iostream>
#include <random>

#include "tests/render/text/font_test_util.h"
#include "tests/support/font_builder.h"
#include "tests/support/fuzz_budget.h"

namespace {

using namespace vesk::test;
using vesk::render::TtfFont;

// Builds three small seed fonts: kind 0 has glyf outlines with a composite, kind 1 is a plain CFF
// font, and the last kind is a CFF font with font dicts. Each maps A, B and C to glyphs 1 to 3,
// which the fuzz loop looks up by character.
std::string synthetic(int kind) {
  const TtContour square = {{0, 0}, {0, 700}, {600, 700, false}, {600, 0}};
  FontSpec spec;
  spec.cmap = {{'A', 1}, {'B', 2}, {'C', 3}};
  if (kind == 0) {
    Be composite;
    // A contour count of 0xFFFF, -1 as a signed word, marks the glyph as composite; four zero
    // words stand for its bounding box.
    composite.u16(0xFFFF).u16(0).u16(0).u16(0).u16(0);
    // Glyph 1 at (10, 20) with word offsets and one scale, 0x2000 / 0x4000 = 0.5. Bit 0x0020
    // announces the component that follows.
    composite.u16(0x0001 | 0x0002 | 0x0008 | 0x0020).u16(1).u16(10).u16(20).u16(0x2000);
    // The last component: byte offsets (5, 6) and a two by two matrix that is the identity.
    composite.u16(0x0002 | 0x0080).u16(3).u8(5).u8(6).u16(0x4000).u16(0).u16(0).u16(0x4000);
    return trueTypeFont(
        {{}, {{square}}, {{}, composite.s}, {{square, {{100, 100, false}, {200, 300, false}}}}},
        spec);
  }
  const std::string path = csInt(10) + csInt(10) + "\x15" + csInt(50) + csInt(0) + csInt(0) +
                           csInt(50) + "\x05" + csInt(1) + csInt(2) + csInt(3) + csInt(4) +
                           csInt(5) + csInt(6) + "\x08";
  // Glyph 1 declares two stems and leaves operands for a third, so its hint mask takes one byte.
  // With a bias of 107, operand -107 calls subroutine 0 and -106 calls subroutine 1.
  CffSpec cff{{"\x0e",
               csInt(0) + csInt(5) + csInt(20) + csInt(5) + "\x12" + csInt(0) + csInt(3) +
                   "\x13\xff" + path + "\x0e",
               csInt(-107) + "\x0a\x0e", csInt(-107) + "\x1d" + csInt(-106) + "\x0a\x0e"}};
  cff.globalSubrs = {path + "\x0b"};
  if (kind == 1) {
    cff.localSubrs = {path + "\x0b", csInt(-107) + "\x0a\x0b"};
  } else {
    cff.fdLocalSubrs = {{path + "\x0b"}, {path + "\x0b", path + "\x0b"}};
    // Format 3 with two ranges: glyphs 0 and 1 use dict 0, glyphs 2 and 3 use dict 1, and 4 ends
    // the last range. Glyph 3 calls local subroutine 1, which just dict 1 has.
    cff.fdSelect = Be().u8(3).u16(2).u16(0).u8(0).u16(2).u8(1).u16(4).s;
  }
  return cffFont(cff, spec);
}

std::string real(const std::string& path) {
  TtfFont font;
  std::string err;
  EXPECT_TRUE(font.load(path, err)) << err;
  return std::string(font.data.begin(), font.data.end());
}

TEST(TtfFuzz, MutatedFontsNeverFault) {
  const std::vector<std::string> seeds = {synthetic(0), synthetic(1), synthetic(2),
                                          real(std::string(kDejaVuDir) + "DejaVuSansMono.ttf"),
                                          real(std::string(kFreeFontDir) + "FreeMono.otf")};
  // A constant seed repeats the same raw draws in each run, so a failing mutation can be
  // reproduced.
  std::mt19937 rng(1919);
  int loaded = 0, total = 0;
  double slowestMs = 0;
  FuzzBudget budget(5000);
  while (budget.next()) {
    const std::string& seed = seeds[size_t(total) % seeds.size()];
    // The structures all sit in the first bytes of the small fonts; the
    // large ones get half their changes in their table directory and headers.
    std::uniform_int_distribution<size_t> anywhere(0, seed.size() - 1),
        front(0, std::min<size_t>(seed.size(), 600) - 1);
    std::vector<uint8_t> bytes(seed.begin(), seed.end());
    const int changes = 1 + int(rng() % 12);
    for (int k = 0; k < changes; ++k) {
      const size_t at = rng() % 2 ? front(rng) : anywhere(rng);
      switch (rng() % 4) {
        case 0:
          bytes[at] = uint8_t(rng());
          break;
        case 1:
          bytes[at] ^= uint8_t(1u << (rng() % 8));
          break;
        case 2:
          bytes[at] = rng() % 2 ? 0xFF : 0x00;
          break;
        default:
          bytes[at] = uint8_t(bytes[at] + 1);
          break;
      }
    }
    // About one font in sixteen is also cut short, to anything from 0 bytes to one less than its
    // full size.
    if (rng() % 16 == 0) bytes.resize(anywhere(rng));
    const auto start = std::chrono::steady_clock::now();
    TtfFont font;
    std::string err;
    if (font.loadMemory(std::move(bytes), err)) {
      ++loaded;
      std::vector<int> glyphs = {font.glyphIndex('A'), font.glyphIndex('B'), font.glyphIndex('C'),
                                 font.glyphIndex('g'), font.glyphIndex(0x1F600)};
      // Indices run from -1 to numGlyphs + 1, so both ends are overstepped: with 4 glyphs, -1 to
      // 5.
      for (int k = 0; k < 4; ++k) glyphs.push_back(int(rng() % uint32_t(font.numGlyphs + 3)) - 1);
      for (int g : glyphs) {
        TtfFont::Contours out;
        font.outline(g, out, 1.0f);
        const auto& b = font.glyph(g, 24.0f / float(font.unitsPerEm));
        EXPECT_EQ(b.pixels.size(), size_t(b.w) * size_t(b.h));
      }
      font.advance(glyphs[0]);
    } else {
      // A failed load must leave a message and no font data behind.
      EXPECT_FALSE(err.empty());
      EXPECT_TRUE(font.data.empty());
    }
    slowestMs =
        std::max(slowestMs,
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    ++total;
  }
  EXPECT_GT(loaded, total / 5);  // the mutations reach past the first checks
  std::cout << total << " mutated fonts, " << loaded
            << " loaded; slowest load, outline and rasterise: " << slowestMs << " ms\n";
}

}  // namespace
