// Score text: the arcade and PC bitmap sets laid out and drawn by blocks,
// the shadow and outline, the TrueType path for texts beyond ASCII, and
// measuring alone. The glyph sets are made once a run, so each case runs in
// a fresh copy of the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/hud/hud.h"
#include "lang/language.h"
#include "render/overlay.h"
#include "render/text/ttf_text.h"
#include "tests/lang/language_fixture.h"
#include "tests/support/hud_board.h"

namespace vesk::game {
namespace {

using test::inFreshProcess;

constexpr std::uint32_t kTiles = 0x1080000, kColours = 0x168A0;
constexpr std::uint8_t kWhite[3] = {255, 255, 255};

struct ScoreBoard : test::HudBoard {
  Hud hud;
  std::vector<std::uint8_t> pic = std::vector<std::uint8_t>(std::size_t(256) * 64 * 4, 0);
  // Character c's tile: one nibble n at (x, y) of its 8 x 8 pixels.
  void nibble(char c, int x, int y, unsigned n) {
    const std::uint32_t word =
        kTiles + 32 * std::uint32_t(c) + 4 * std::uint32_t(y) + 2 * std::uint32_t(x / 4);
    const int shift = 12 - 4 * (x % 4);
    mem.set16(word, static_cast<std::uint16_t>(mem.u16(word) | n << shift));
  }
  std::array<std::uint8_t, 4> at(int x, int y) const {
    std::array<std::uint8_t, 4> p;
    std::copy_n(pic.data() + (std::size_t(y) * 256 + std::size_t(x)) * 4, 4, p.begin());
    return p;
  }
  float text(const std::string& s, float x, float y, int scale, int align, bool measure = false,
             const std::uint8_t* rgb = kWhite) {
    return hud.scoreText(rt, pic, 256, 64, s, x, y, scale, align, rgb, measure);
  }
};

using Px = std::array<std::uint8_t, 4>;

TEST(ScoreText, ArcadeSetLayoutAndColours) {
  inFreshProcess([] {
    ScoreBoard b;
    // Level 1 white, level 2 a red of 16 (stretched: 89), level 3 a red of 7 (0).
    b.mem.set16(kColours + 2, 0x7FFF);
    b.mem.set16(kColours + 4, 16);
    b.mem.set16(kColours + 6, 7 | 31 << 5);
    for (char c : std::string("12345")) b.nibble(c, 0, 0, 1);
    b.nibble('1', 7, 7, 2);  // the second word's last nibble
    b.nibble('2', 5, 0, 3);
    // "12345" at scale 2: five cells of 16.
    EXPECT_EQ(b.text("12345", 200, 10, 2, 2, true), 80);
    EXPECT_EQ(b.text("12345", 200, 10, 2, 2), 80);
    EXPECT_EQ(b.at(120, 10), (Px{255, 255, 255, 255}));
    EXPECT_EQ(b.at(121, 11), (Px{255, 255, 255, 255}));
    EXPECT_EQ(b.at(119, 10)[3], 0) << "the text starts at 120";
    EXPECT_EQ(b.at(120 + 14, 10 + 14), (Px{89, 89, 89, 255})) << "nibble 2 at (7, 7)";
    EXPECT_EQ(b.at(136 + 10, 10), (Px{255, 255, 255, 255})) << "green 31 outweighs red 7";
    // The shadow: one block down and right of each pixel, where still clear.
    EXPECT_EQ(b.at(122, 12), (Px{0, 0, 0, 200}));
    EXPECT_EQ(b.at(124, 14)[3], 0);
    // The colour times the grey; centred; a character without a glyph is a
    // gap of 8 x scale.
    const std::uint8_t blue[3] = {0, 0, 200};
    b.pic.assign(b.pic.size(), 0);
    EXPECT_EQ(b.text("1X1", 100, 0, 1, 1, false, blue), 24);
    EXPECT_EQ(b.at(88, 0), (Px{0, 0, 200, 255}));
    EXPECT_EQ(b.at(104, 0), (Px{0, 0, 200, 255}));
    EXPECT_EQ(b.at(96, 0)[3], 0);
    // Rounding half away from zero: 100.5 - 12 = 88.5 puts it at 89.
    b.pic.assign(b.pic.size(), 0);
    b.text("1X1", 100.5f, 0, 1, 1);
    EXPECT_EQ(b.at(89, 0)[3], 255);
    EXPECT_EQ(b.at(88, 0)[3], 0);
  });
}

TEST(ScoreText, OutlineAndShadowOnlyOnClearPixels) {
  inFreshProcess([] {
    ScoreBoard b;
    b.mem.set16(kColours + 2, 0x7FFF);
    b.nibble('1', 0, 0, 1);
    // A pixel already drawn keeps its colour.
    std::copy_n(Px{9, 9, 9, 50}.begin(), 4, b.pic.begin() + (std::size_t(9) * 256 + 9) * 4);
    gGlyphOutline = true;
    b.text("1", 10, 10, 1, 0);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const Px want = dx == 0 && dy == 0     ? Px{255, 255, 255, 255}
                        : dx == -1 && dy == -1 ? Px{9, 9, 9, 50}
                                               : Px{0, 0, 0, 230};
        EXPECT_EQ(b.at(10 + dx, 10 + dy), want) << dx << "," << dy;
      }
    EXPECT_EQ(b.at(12, 12)[3], 0);
    // At scale 2 the shadow shows past the outline's edge.
    b.pic.assign(b.pic.size(), 0);
    b.text("1", 10, 10, 2, 0);
    EXPECT_EQ(b.at(9, 9), (Px{0, 0, 0, 230}));
    EXPECT_EQ(b.at(12, 12), (Px{0, 0, 0, 230}));
    EXPECT_EQ(b.at(13, 13), (Px{0, 0, 0, 200}));
    gGlyphOutline = false;
    b.pic.assign(b.pic.size(), 0);
    b.text("1", 10, 10, 2, 0);
    EXPECT_EQ(b.at(9, 9)[3], 0);
    EXPECT_EQ(b.at(12, 12), (Px{0, 0, 0, 200}));
  });
}

TEST(ScoreText, PcSetWithTheSwitch) {
  inFreshProcess([] {
    setenv("VESK_SURVIVAL_PC_FONT", "1", 1);
    ScoreBoard b;
    b.rt.pcModels = true;
    b.hud.pcSprites.sprites.resize(assets::PcSprites::kUsCount);
    const int widths[5] = {3, 4, 5, 6, 7};
    for (int k = 0; k < 5; ++k)
      b.hud.pcSprites.addImage(414 + ('1' + k) - 33, widths[k], 9,
                               std::vector<std::uint8_t>(std::size_t(widths[k]) * 9 * 4, 255));
    // (3 + 1 + 4 + 1 + 5 + 1 + 6 + 1 + 7 + 1) x 2 less 2; a missing glyph 16.
    EXPECT_EQ(b.text("12345", 0, 0, 2, 0, true), 58);
    EXPECT_EQ(b.text("1Z", 0, 0, 2, 0, true), 8 + 16 - 2);
    EXPECT_EQ(b.text("12345", 10, 0, 2, 0), 58);
    EXPECT_EQ(b.at(10 + 8, 0)[3], 255) << "the '2' after 3 + 1 pixels";
    EXPECT_EQ(b.at(10 + 6, 0)[3], 0);
  });
}

TEST(ScoreText, BeyondAsciiTheTrueTypePathDrawsTheWholeText) {
  inFreshProcess([] {
    ScoreBoard b;  // no arcade tiles: the bitmap set would draw nothing
    test::LangRoot root;
    std::filesystem::create_directories(root.dir.path() / "data/fonts");
    root.copy(test::kDejaVu, "data/fonts/DejaVuSans.ttf");
    lang::setDataDirs({root.root()});
    const std::string text = "Caf\xC3\xA9 11";
    const render::TtfText* font = lang::anyFont();
    ASSERT_NE(font, nullptr);
    const float want = font->width(text, 20);
    EXPECT_FLOAT_EQ(b.text(text, 128, 4, 2, 1, true), want);
    EXPECT_FLOAT_EQ(b.text(text, 128, 4, 2, 1), want);
    // Drawn from 128 - width / 2 to 128 + width / 2, the "11" included.
    const float left = 128 - want / 2, right = 128 + want / 2;
    int first = 256, last = -1;
    bool shadow = false;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 256; ++x) {
        const Px p = b.at(x, y);
        if (p[3] == 255 && p[0] == 255) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
        shadow = shadow || (p[0] == 0 && p[3] > 0);
      }
    EXPECT_GE(first, static_cast<int>(left));
    EXPECT_LE(first, static_cast<int>(left) + 4);
    EXPECT_LE(last, static_cast<int>(right) + 1);
    EXPECT_GE(last, static_cast<int>(right) - 6) << "the last '1'";
    EXPECT_TRUE(shadow);
    // Without any TrueType font the result is 0.
    lang::setDataDirs({});
  });
  inFreshProcess([] {
    ScoreBoard b;
    EXPECT_EQ(b.text("Caf\xC3\xA9", 0, 0, 2, 0), 0);
  });
}

TEST(ScoreText, MeasuringDrawsAndReportsNothing) {
  inFreshProcess([] {
    ScoreBoard b;
    b.mem.set16(kColours + 2, 0x7FFF);
    b.nibble('7', 0, 0, 1);
    gTextFit = true;
    const std::uint64_t checked = gTextFitChecked;
    EXPECT_EQ(b.text("777", 250, 0, 3, 0, true), 72);
    EXPECT_EQ(gTextFitChecked, checked);
    EXPECT_TRUE(std::all_of(b.pic.begin(), b.pic.end(), [](std::uint8_t v) { return v == 0; }));
    // Drawn past the picture's edge: reported, and nothing written outside.
    EXPECT_EQ(b.text("777", 250, 0, 3, 0), 72);
    EXPECT_EQ(gTextFitChecked, checked + 1);
    ASSERT_FALSE(textFitMisses().empty());
    EXPECT_EQ(textFitMisses().back().text, "777");
    EXPECT_EQ(b.at(250, 0)[3], 255);
    gTextFit = false;
  });
}

}  // namespace
}  // namespace vesk::game
