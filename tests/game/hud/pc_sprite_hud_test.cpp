// The PC look's 2D screen from synthetic PC sprites and runtime cells: the
// layers' order, enables, scrolls and window masks, places, the stretch
// targets, the score rows, the continue count and the demo line; the
// loading of the sprite set from synthetic PC files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/hud/hud.h"
#include "game/runtime/board2d.h"
#include "lang/language.h"
#include "port/layout.h"
#include "tests/lang/language_fixture.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using port::A;

constexpr std::uint32_t kMasks[2] = {0x100C000, 0x100D000};
constexpr std::uint32_t kScrollY = 0x100A008, kScrollX = 0x100A000;

class PcHud : public test::HudGlTest {
 protected:
  void SetUp() override {
    HudGlTest::SetUp();
    hud.pcSprites = assets::PcSprites();
    rt.pcModels = true;
    mem.set16(A::kMode, 2);
  }
  // A solid w x h sprite for the arcade code (colour r, g, b).
  void sprite(unsigned code, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
      px[i] = r;
      px[i + 1] = g;
      px[i + 2] = b;
      px[i + 3] = 255;
    }
    hud.pcSprites.addImage(kArcadeToPcSprite[code], w, h, std::move(px));
  }
  void glyph(int sprite, int w) {
    hud.pcSprites.addImage(sprite, w, 10, std::vector<std::uint8_t>(std::size_t(w) * 40, 255));
  }
  void put(int layer, int col, int row, unsigned code, std::uint32_t clip = 0) {
    const std::size_t at = std::size_t(layer) * 4096 + std::size_t(row) * 64 + std::size_t(col);
    rt.cellSprite[at] = 0x10000 | code;
    rt.cellClip[at] = clip;
  }
  // Window-mask bits of a layer pair for pixel rows y0 to y1 - 1.
  void maskRows(int pair, int y0, int y1, std::uint16_t bits) {
    for (int y = y0; y < y1; ++y)
      for (std::uint32_t i = 0; i < 8; i += 2)
        mem.set16(kMasks[pair] + 8 * std::uint32_t(y) + i, bits);
  }
  void maskAll(int pair) { maskRows(pair, 0, 384, 0xFFFF); }
  char at(const std::vector<std::uint8_t>& pic, int x, int y) {
    return pic.size() == std::size_t(640) * 480 * 4 ? test::colourAt(pic, 640, x, y) : '-';
  }
  void draw(int w = 640, int h = 480) { hud.drawPc2D(rt, w, h); }
};

TEST_F(PcHud, LayersFromThreeDownToZeroWithEnablesAndScrolls) {
  sprite(1, 10, 10, 255, 0, 0);
  sprite(2, 10, 10, 0, 255, 0);
  sprite(3, 10, 10, 0, 0, 255);
  // Each pair of layers shares a window mask: a cell shows in its odd layer
  // where the bit is 1, in its even one where it is 0. Rows 32-39 (cells of
  // row 4) show layers 0 and 3; rows 160-167 (row 20) layers 1 and 2.
  maskRows(1, 32, 40, 0xFFFF);
  maskRows(0, 160, 168, 0xFFFF);
  mem.set32(kMasks[0], 1);  // the odd layers' enable words
  mem.set32(kMasks[1], 1);
  put(3, 4, 4, 1);
  put(0, 4, 4, 3);
  put(2, 4, 20, 2);
  put(1, 4, 20, 3);
  draw();
  EXPECT_EQ(at(hud.pic2D, 40, 40), 'b');   // 0 over 3
  EXPECT_EQ(at(hud.pic2D, 40, 200), 'b');  // 1 over 2
  put(0, 4, 4, 0);
  put(1, 4, 20, 0);
  draw();
  EXPECT_EQ(at(hud.pic2D, 40, 40), 'r');
  EXPECT_EQ(at(hud.pic2D, 40, 200), 'g');
  // Layer 3's enable word (the first word of its pair's mask) at zero.
  mem.set32(kMasks[1], 0);
  draw();
  EXPECT_EQ(at(hud.pic2D, 40, 40), 'k');
  mem.set32(kMasks[1], 1);
  draw();
  EXPECT_EQ(at(hud.pic2D, 40, 40), 'r');
  // A negative vertical scroll hides the layer.
  mem.set16(kScrollY + 6, 0x8000);
  draw();
  EXPECT_EQ(at(hud.pic2D, 40, 40), 'k');
  mem.set16(kScrollY + 6, 0);
  // The mask bit of an odd layer's cell at 0 hides it.
  maskRows(1, 32, 40, 0);
  draw();
  EXPECT_EQ(at(hud.pic2D, 40, 40), 'k');
  // Layer 2 shows where its pair's bit is 0: its cell at row 4 now shows.
  put(2, 4, 4, 2);
  draw();
  EXPECT_EQ(at(hud.pic2D, 40, 40), 'g');
}

TEST_F(PcHud, PlacesAtTenEighthsWithTheScrollAndClipsWrappedCells) {
  sprite(1, 10, 10, 255, 0, 0);
  struct Case {
    int col, row, sx, sy;
    int px, py;  // where the sprite's top-left lands
  };
  const Case cases[] = {
      {5, 3, 0, 0, 50, 30},   {5, 3, 3, 0, 46, 30},  // x 37 -> 46.25
      {0, 0, 3, 0, -3, 0},                           // x9 509: drawn at x -3 -> trunc(-3.75)
      {0, 0, 0, 5, 0, -6},                           // y9 507: y -5 -> -6.25
      {62, 0, 0, 0, -20, 0},                         // x9 496: x -16
      {0, 49, 0, 0, 0, -163},  // y9 392: y -120 -> -150 (10 rows high: clipped away)
  };
  for (const Case& c : cases) {
    put(0, c.col, c.row, 1);
    mem.set16(kScrollX, static_cast<std::uint16_t>(c.sx));
    mem.set16(kScrollY, static_cast<std::uint16_t>(c.sy));
    draw();
    int minX = 640, minY = 480, maxX = -1, maxY = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (at(hud.pic2D, x, y) == 'r') {
          minX = std::min(minX, x);
          minY = std::min(minY, y);
          maxX = std::max(maxX, x);
          maxY = std::max(maxY, y);
        }
    const int x0 = std::max(c.px, 0), y0 = std::max(c.py, 0);
    const int x1 = c.px + 9, y1 = c.py + 9;
    if (x1 < 0 || y1 < 0) {
      EXPECT_EQ(maxX, -1) << c.col << "," << c.row;
    } else {
      EXPECT_EQ(minX, x0) << c.col << "," << c.row;
      EXPECT_EQ(minY, y0) << c.col << "," << c.row;
      EXPECT_EQ(maxX, x1) << c.col << "," << c.row;
      EXPECT_EQ(maxY, y1) << c.col << "," << c.row;
    }
    put(0, c.col, c.row, 0);
  }
}

TEST_F(PcHud, TheCountdownCellIsHiddenInPlay) {
  sprite(0x040, 10, 10, 255, 0, 0);
  put(0, 4, 4, 0x040);
  for (const std::uint16_t mode : {2, 4, 5}) {
    mem.set16(A::kMode, mode);
    draw();
    EXPECT_EQ(at(hud.pic2D, 40, 40), mode == 2 ? 'r' : 'k') << mode;
  }
}

TEST_F(PcHud, PiecesAreClippedToTheirVisibleCells) {
  // A 30 x 20 sprite placed as a piece: one column and row cut off, two
  // cells wide and one high visible, in cells of 10 pixels.
  sprite(1, 30, 20, 255, 0, 0);
  put(0, 8, 8, 1, 1 | 1 << 8 | 2 << 16 | 1 << 24);
  draw();
  EXPECT_EQ(at(hud.pic2D, 80, 80), 'r');
  EXPECT_EQ(at(hud.pic2D, 99, 89), 'r');
  EXPECT_EQ(at(hud.pic2D, 100, 80), 'k');
  EXPECT_EQ(at(hud.pic2D, 80, 90), 'k');
  EXPECT_EQ(at(hud.pic2D, 79, 80), 'k');
}

TEST_F(PcHud, StretchedScreensGoToTheWidePictures) {
  hud.wideView = hud.widen2D = true;
  sprite(1, 10, 10, 255, 0, 0);
  sprite(2, 10, 10, 0, 255, 0);
  sprite(3, 10, 10, 0, 0, 255);
  maskAll(0);  // the odd layers 1 and 3 show, but layer 2 at its row
  maskAll(1);
  maskRows(1, 64, 72, 0);
  put(1, 2, 2, 1);
  put(2, 8, 8, 2);
  put(3, 12, 12, 3);
  struct Case {
    int w;
    bool flag, clear, pcModels, card;
    // Which picture holds layers 1, 2 and 3: 'm' pic2D, 'w' widePic, 'x' wideExtraPic.
    const char* targets;
  };
  const Case cases[] = {
      {640, true, false, true, false, "xww"},
      {600, true, false, true, false, "mmm"},  // 600 < 621: not wide enough
      {640, false, true, true, false, "mxx"},
      {640, false, true, false, false, "mmm"},  // the clear screen stretches only with PC models
      {640, false, false, true, true, "mww"},
      {640, false, false, true, false, "mmm"},
  };
  for (const Case& c : cases) {
    mem.set8(A::kModeFlags, c.flag ? 0x20 : 0);
    rt.clearState.active = c.clear;
    rt.pcModels = c.pcModels;
    mem.set16(A::kMode, 4);
    rt.cellSprite[2 * 4096 + 4000] = c.card ? 0x10243 : 0;
    hud.widePic.clear();
    hud.wideExtraPic.clear();
    draw(c.w, 480);
    const std::pair<int, int> places[3] = {{20, 20}, {80, 80}, {120, 120}};
    for (int k = 0; k < 3; ++k) {
      const char want = c.targets[k];
      const char colour = "rgb"[k];
      const auto [x, y] = places[k];
      EXPECT_EQ(at(hud.pic2D, x, y), want == 'm' ? colour : 'k') << c.w << " layer " << k + 1;
      EXPECT_EQ(at(hud.widePic, x, y), want == 'w' ? colour : (hud.widePic.empty() ? '-' : 'k'))
          << c.w << " layer " << k + 1;
      EXPECT_EQ(at(hud.wideExtraPic, x, y),
                want == 'x' ? colour : (hud.wideExtraPic.empty() ? '-' : 'k'))
          << c.w << " layer " << k + 1;
    }
  }
}

TEST_F(PcHud, ThePcPictureIsReadBackFromTheWindow) {
  sprite(1, 20, 20, 255, 0, 0);
  put(0, 16, 16, 1);
  test::GlTarget target(640, 480);
  target.clear(100, 100, 100);
  draw();
  const auto back = target.rgba();
  EXPECT_EQ(test::colourAt(back, 640, 165, 165), 'r');
  EXPECT_EQ(test::colourAt(back, 640, 155, 155), 'e');
}

// The name entry's screen from the runtime's list of its models: each model
// a sprite of its own colour, found by its bounding box.
class PcNameEntry : public PcHud {
 protected:
  void SetUp() override {
    PcHud::SetUp();
    mem.set16(A::kMode, 4);
    mem.set16(A::kSubMode, 10);
    ASSERT_TRUE(rt.name_entry_active());
  }
  static std::array<std::uint8_t, 4> colourOf(int sprite) { return test::spriteColour(sprite); }
  void solid(int sprite, int w, int h) { test::addSolidSprite(hud.pcSprites, sprite, w, h); }
  void model(std::int32_t code, float x, float y, float size) {
    rt.pcNameModels.push_back({code, x, y, size});
  }
  using Box = test::PixelBox;
  Box boxOf(int sprite) const { return test::boxOf(hud.pic2D, colourOf(sprite)); }
  int opaque() const {
    int n = 0;
    for (std::size_t i = 3; i < hud.pic2D.size(); i += 4) n += hud.pic2D[i] != 0;
    return n;
  }
};

TEST_F(PcNameEntry, ModelsAsSpritesAtTheirPlacesAndSizes) {
  for (int sprite : {0x5A5, 0x5BE, 0x59B, 0x5A4, 0x5C1, 0x5C0, 0x5C2, 0x5BF, 0xD8, 0xD9})
    solid(sprite, 10, 10);
  struct Case {
    std::int32_t code;
    float x, y, size;
    int sprite;  // 0: nothing drawn
    Box box;
  };
  const Case cases[] = {
      // 'A' at 1.4 times: 14 pixels, centred on (320, 240).
      {0xADB, 0, 0, 1, 0x5A5, {313, 233, 326, 246, 196}},
      // 'Z' at (420, 190), 7 pixels: the corner rounds half away from zero.
      {0xAF4, 80, 40, 0.5f, 0x5BE, {417, 187, 423, 193, 49}},
      // The count-down digits keep the model's size.
      {0xAD1, 0, 0, 1, 0x59B, {315, 235, 324, 244, 100}},
      {0xADA, 0, 0, 1, 0x5A4, {315, 235, 324, 244, 100}},
      {0xACA, 0, 0, 1, 0x5C1, {313, 233, 326, 246, 196}},
      {0xACB, 0, 0, 1, 0x5C0, {313, 233, 326, 246, 196}},
      {0xACC, 0, 0, 1, 0x5C2, {313, 233, 326, 246, 196}},
      {0xACD, 0, 0, 1, 0x5BF, {313, 233, 326, 246, 196}},
      {0xACE, 0, 0, 1, 0xD8, {313, 233, 326, 246, 196}},
      {0xACF, 0, 0, 1, 0xD9, {313, 233, 326, 246, 196}},
      // Clipped at the left edge: x -5, so columns -12 to 1.
      {0xADB, -260, 0, 1, 0x5A5, {0, 233, 1, 246, 28}},
      // Scales of 0.05 or less draw nothing; a model of no key neither.
      {0xADB, 0, 0, 0.035f, 0, {}},
      {0xAD1, 0, 0, 0.05f, 0, {}},
      {0xAC7, 0, 0, 1, 0, {}},
      {0xAF5, 0, 0, 1, 0, {}},
  };
  for (const Case& c : cases) {
    rt.pcNameModels.clear();
    model(c.code, c.x, c.y, c.size);
    draw();
    const std::string what = std::to_string(c.code) + " at " + std::to_string(c.x);
    if (c.sprite) {
      EXPECT_EQ(boxOf(c.sprite), c.box) << what;
    }
    EXPECT_EQ(opaque(), c.box.count) << what;
  }
  // Outside the name entry the list is not drawn.
  mem.set16(A::kSubMode, 9);
  draw();
  EXPECT_EQ(opaque(), 0);
}

TEST_F(PcNameEntry, BarsFramesEndAndTheLitMarks) {
  // A digit of four columns, the second transparent, at 1.5 times over an
  // underline: six columns of texels 0, 0, 1, 2, 2, 3.
  std::vector<std::uint8_t> digit(4 * 4);
  for (int i : {0, 2, 3}) {
    const auto c = colourOf(0x600 + i);
    std::copy(c.begin(), c.end(), digit.begin() + 4 * i);
  }
  hud.pcSprites.addImage(0x59B, 4, 1, std::move(digit));
  for (int sprite : {0x5A9, 0x5B2, 0x5A8, 0xD8, 0xD9, 0xDA, 0xDB}) solid(sprite, 10, 10);
  model(0xAD1, 0, -40, 1.5f);      // (320, 290): columns 317 to 322, row 290
  model(0xAC8, 0, -40, 1);         // the underline: rows 288-291, columns 295-344
  model(0xAC9, 0, 0, 1);           // a frame around (320, 240)
  model(0xAD0, -160, 80, 0.5f);    // END about (120, 140), letters 13 apart
  model(0xACE, 0.5f, -1.0f, 1);    // within 1.0 of the frame: lit
  model(0xACF, 1.5f, 0, 1);        // 1.5 off: not lit
  draw();

  const std::array<std::uint8_t, 4> underline = {200, 190, 170, 255}, frame = {255, 214, 64, 255};
  const auto pixel = [&](int x, int y) { return test::pixelOf(hud.pic2D, x, y); };
  const std::array<std::uint8_t, 4> clear = {0, 0, 0, 0};
  EXPECT_EQ(pixel(295, 288), underline);
  EXPECT_EQ(pixel(344, 291), underline);
  EXPECT_EQ(pixel(294, 289), clear);
  EXPECT_EQ(pixel(300, 292), clear);
  const int texel[6] = {0, 0, 1, 2, 2, 3};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(pixel(317 + i, 290), texel[i] == 1 ? underline : colourOf(0x600 + texel[i])) << i;

  // The frame: two pixels thick, rows 215-264, columns 296-343.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {296, 215}, {297, 216}, {343, 264}, {342, 263}, {296, 240}, {343, 240}, {320, 215}})
    EXPECT_EQ(pixel(x, y), frame) << x << "," << y;
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{298, 217}, {341, 262}, {295, 240}, {344, 240}, {320, 265}})
    EXPECT_NE(pixel(x, y), frame) << x << "," << y;

  // END: E, N and D at 0.7 (7 pixels) centred 13 pixels apart about 120.
  EXPECT_EQ(boxOf(0x5A9), (Box{104, 137, 110, 143, 49}));
  EXPECT_EQ(boxOf(0x5B2), (Box{117, 137, 123, 143, 49}));
  EXPECT_EQ(boxOf(0x5A8), (Box{130, 137, 136, 143, 49}));

  // The mark under the frame shows its lit sprite, the other its own.
  EXPECT_EQ(boxOf(0xD8).count, 0);
  EXPECT_GT(boxOf(0xDA).count, 0);
  EXPECT_GT(boxOf(0xD9).count, 0);
  EXPECT_EQ(boxOf(0xDB).count, 0);
}

// The score rows of the text-score character set, in the small PC font.
class PcScoreRows : public PcHud {
 protected:
  void SetUp() override {
    PcHud::SetUp();
    mem.set16(A::kMode, 4);
    mem.set32(A::kCharacterSet, 7);
    for (char c : std::string("SCORE:0123456789")) glyph(381 + c, 6);
  }
  void row(int r, int col, const std::string& text) {
    for (std::size_t k = 0; k < text.size(); ++k)
      mem.set16(board2d::kLayers + std::uint32_t(r) * 128 + std::uint32_t(col + int(k)) * 2,
                static_cast<std::uint16_t>(0x8000 | static_cast<unsigned char>(text[k])));
  }
  // The columns of the picture's row y that hold a glyph.
  std::pair<int, int> span(int y) {
    int x0 = -1, x1 = -1;
    for (int x = 0; x < 640; ++x)
      if (at(hud.pic2D, x, y) == 'w') {
        if (x0 < 0) x0 = x;
        x1 = x;
      }
    return {x0, x1};
  }
};

TEST_F(PcScoreRows, LeftAndRightAligned) {
  row(36, 2, "SCORE:  120");  // 11 characters: 9 glyphs, 2 blanks of 8
  row(36, 50, "SCORE:    5");
  draw();
  EXPECT_EQ(span(365).first, 20);
  // The second ends at 610: glyphs of 6 and a blank column, blanks of 8.
  const int w2 = 7 * 7 + 4 * 8;
  EXPECT_EQ(span(365).second, 608);
  EXPECT_EQ(at(hud.pic2D, 610 - w2, 365), 'w');
  // Without "SCORE:" nothing is drawn; nor with another character set.
  row(36, 2, "HI    :  12");
  row(36, 50, "HI    :  12");
  draw();
  EXPECT_EQ(span(365).first, -1);
  row(36, 2, "SCORE:  120");
  mem.set32(A::kCharacterSet, 6);
  draw();
  EXPECT_EQ(span(365).first, -1);
}

TEST_F(PcScoreRows, AtTheTopWithTheSwitch) {
  row(4, 14, "SCORE:    1");
  row(4, 40, "SCORE:    2");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("VESK_SCORE_TOP", "1", 1);
        draw();
        const auto row4 = span(45);
        // Both left-aligned: from column 14 and from column 40.
        std::_Exit(row4.first == 140 && at(hud.pic2D, 400, 45) == 'w' && row4.second > 400 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PcHud, ContinueCountInTheContinueGlyphs) {
  mem.set16(A::kMode, 4);
  for (const int s : {0xC5, 0xBD, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3}) glyph(s, 5);
  for (int d = 0; d <= 9; ++d) glyph(0xAC + d, 4 + d);
  const int wordW = 9 * 6 + 8;  // "Continues " : nine glyphs and a space
  const int digitX = (624 - wordW) / 2 + wordW;
  // The digit drawn (its width is 4 + the digit); 0 for none.
  const auto shown = [&] {
    draw();
    int digitW = 0;
    while (at(hud.pic2D, digitX + digitW, 450) == 'w') ++digitW;
    const bool word = at(hud.pic2D, (624 - wordW) / 2, 452) == 'w';
    EXPECT_EQ(word, digitW > 0) << "the word goes with the digit";
    return digitW > 0 ? digitW - 4 : 0;
  };
  struct Case {
    std::uint32_t state0, state1;
    std::int32_t score0, score1;
    int shown;
  };
  const Case cases[] = {
      {4, 0, 1234, 0, 5},     // 9 - 4
      {4, 0, 9, 0, 0},        // 9 - 9: hidden
      {4, 0, -20, 0, 9},      // a negative counter counts as 0
      {0, 4, 1231, 1238, 8},  // the second seat counts down: the counter is the first record's
      {4, 4, 1231, 1238, 8},
      {5, 5, 1234, 0, 0},     // nobody counting down
  };
  for (const Case& c : cases) {
    mem.set32(A::kSeats, c.state0);
    mem.set32(A::kSeats + A::kSeatBytes, c.state1);
    mem.set32(A::kSeats + 8, static_cast<std::uint32_t>(c.score0));
    mem.set32(A::kSeats + A::kSeatBytes + 8, static_cast<std::uint32_t>(c.score1));
    EXPECT_EQ(shown(), c.shown) << c.state0 << " " << c.state1 << " " << c.score0 << " " << c.score1;
  }

  // PC Mode with three continues: each continue taken shows one fewer, the
  // last one taken none.
  mem.set32(A::kSeats, 4);
  rt.pcMode = 1;
  rt.continues = 3;
  rt.credits = 3;  // as a chapter start gives them
  EXPECT_EQ(shown(), 3);
  for (const int left : {2, 1, 0}) {
    rt.pm_credit_take();  // a continue
    EXPECT_EQ(shown(), left);
  }
  EXPECT_EQ(rt.continues, 3) << "the setting stays";
}

TEST_F(PcHud, DemoLineBlinksInTheAttractModes) {
  for (char c : std::string("PressSPACEtoskipDemo")) glyph(381 + c, 6);
  rt.inAttract = true;
  struct Case {
    std::uint16_t mode;
    std::uint64_t frame;
    bool shown;
  };
  const Case cases[] = {{2, 0, true},   {3, 29, true}, {9, 61, true}, {2, 30, false},
                        {2, 59, false}, {4, 0, false}, {1, 0, false}};
  for (const Case& c : cases) {
    mem.set16(A::kMode, c.mode);
    rt.frameNumber = c.frame;
    draw();
    bool any = false;
    for (int x = 0; x < 640; ++x) any = any || at(hud.pic2D, x, 365) == 'w';
    EXPECT_EQ(any, c.shown) << c.mode << " " << c.frame;
  }
}

// With a language active the PC picture's texts go through the overlays.
class PcHudLanguage : public PcHud {
 protected:
  void SetUp() override {
    PcHud::SetUp();
    lang::setDataDirs({root.root()});
    root.lang("de", "Press SPACE to skip Demo = SPACE: Demo weg\n");
    std::string err;
    ASSERT_TRUE(lang::set("de", &err)) << err;
  }
  void TearDown() override {
    lang::set("en");
    lang::setDataDirs({});
    PcHud::TearDown();
  }
  // The columns of white pixels in the read-back window's rows y0 to y1 and
  // columns x0 to x1.
  static std::pair<int, int> whiteSpan(const std::vector<std::uint8_t>& back, int w, int x0,
                                       int x1, int y0, int y1) {
    int first = w, last = -1;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (test::colourAt(back, w, x, y) == 'w') {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    return {first, last};
  }
  // A line of n characters in the overlay's 8-pixel cells at scale s from a
  // 6-pixel margin, the box's top centre at (cx, top): its white pixels lie
  // in its text rows, from its first cell to its last.
  static void expectLine(const std::vector<std::uint8_t>& back, int w, int cx, int top, int n,
                         int s) {
    const int left = cx - (8 * n + 12) * s / 2 + 6 * s, right = left + 8 * n * s - 1;
    const auto span = whiteSpan(back, w, 0, w - 1, top + 6 * s, top + 14 * s - 1);
    EXPECT_GE(span.first, left);
    EXPECT_LT(span.first, left + 8 * s);
    EXPECT_LE(span.second, right);
    EXPECT_GT(span.second, right - 8 * s);
    EXPECT_EQ(whiteSpan(back, w, 0, w - 1, top, top + 6 * s - 1).second, -1) << "the margin";
  }
  test::LangRoot root;
};

TEST_F(PcHudLanguage, TextsGoThroughTwoOverlays) {
  for (char c : std::string("PressSPACEtoskipDemo")) glyph(381 + c, 6);
  for (const int s : {0xC5, 0xBD, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xAC + 5}) glyph(s, 5);
  test::GlTarget target(1280, 960);
  const auto noSprites = [&] {
    return std::all_of(hud.pic2D.begin(), hud.pic2D.end(), [](std::uint8_t b) { return b == 0; });
  };
  // The demo line, translated, at size 4 (960 / 480 lines, twice): its top
  // centre at (640, 720).
  rt.inAttract = true;
  target.clear(100, 100, 100);
  draw(1280, 960);
  EXPECT_EQ(hud.pcLineOverlays[0].lines, std::vector<std::string>{"Press SPACE to skip Demo"});
  EXPECT_TRUE(noSprites());
  expectLine(target.rgba(), 1280, 640, 720, int(std::string("SPACE: Demo weg").size()), 4);

  // The continue count: its top centre at 312 and 446 of 640 x 480.
  rt.inAttract = false;
  mem.set16(A::kMode, 4);
  mem.set32(A::kSeats, 4);
  mem.set32(A::kSeats + 8, 4);
  target.clear(100, 100, 100);
  draw(1280, 960);
  EXPECT_EQ(hud.pcLineOverlays[0].lines, std::vector<std::string>{"Continues 5"});
  EXPECT_TRUE(noSprites());
  expectLine(target.rgba(), 1280, 624, 892, 11, 4);

  // Of three lines the first two are shown, the third is dropped.
  target.clear(100, 100, 100);
  hud.drawPcLines({{"AAAA", 100, 40}, {"BBBB", 540, 40}, {"CCCC", 320, 200}}, 1280, 960);
  const auto back = target.rgba();
  EXPECT_EQ(hud.pcLineOverlays[0].lines, std::vector<std::string>{"AAAA"});
  EXPECT_EQ(hud.pcLineOverlays[1].lines, std::vector<std::string>{"BBBB"});
  const auto first = whiteSpan(back, 1280, 0, 639, 80, 160),
             second = whiteSpan(back, 1280, 640, 1279, 80, 160);
  EXPECT_GE(first.first, 200 - 22 * 4);
  EXPECT_LE(first.second, 200 + 22 * 4);
  EXPECT_GE(second.first, 1080 - 22 * 4);
  EXPECT_LE(second.second, 1080 + 22 * 4);
  EXPECT_EQ(whiteSpan(back, 1280, 0, 1279, 400, 470).second, -1) << "the third line";
}

TEST_F(PcHud, InPlayDecidesBetweenTheHudAndWorldRows) {
  struct Case {
    const char* what;
    std::uint16_t mode = 4;
    bool clear = false;
    std::int8_t chapter = 1;
    std::uint8_t flags = 0;
    std::uint32_t sub = 2;
    std::uint32_t card = 0;
  };
  const Case cases[] = {{"in play"},
                        {"mode 5", 5},
                        {"chapter clear", 4, true},
                        {"chapter 4", 4, false, 4},
                        {"negative chapter byte", 4, false, -1},
                        {"4:3 screen", 4, false, 1, 0x20},
                        {"sub-mode 9", 4, false, 1, 0, 9},
                        {"full-screen card", 4, false, 1, 0, 2, 0x10106}};
  rt.mixedModels = 1;
  rt.mixMask = 0x20;    // HUD row PC
  rt.pcModels = false;  // world row arcade
  for (const Case& c : cases) {
    mem.set16(A::kMode, c.mode);
    rt.clearState.active = c.clear;
    mem.set8(A::kChapter, static_cast<std::uint8_t>(c.chapter));
    mem.set8(A::kModeFlags, c.flags);
    mem.set32(A::kSubMode, c.sub);
    rt.cellSprite[2 * 4096 + 9] = c.card;
    const bool inPlay =
        std::string(c.what) == "in play" || std::string(c.what) == "negative chapter byte";
    EXPECT_EQ(Hud::pcLook(rt), inPlay) << c.what;
  }
  // Without mixing the world's choice alone.
  rt.mixedModels = 0;
  mem.set16(A::kMode, 4);
  EXPECT_FALSE(Hud::pcLook(rt));
}

TEST(PcLookQuery, UnmappedWorkMemoryIsNotPlay) {
  port::Mem mem;
  std::vector<std::uint32_t> copro(256);
  port::Gxu gxu{copro.data(), copro.size()};
  Runtime rt{mem, gxu};
  rt.mixedModels = 1;
  rt.mixMask = 0x20;
  EXPECT_FALSE(Hud::pcLook(rt));
  rt.pcModels = true;
  EXPECT_TRUE(Hud::pcLook(rt));
}

// A PC files folder with a sprite file and one texture page.
struct PcFiles {
  test::TempDir dir;
  explicit PcFiles(bool withSights) {
    std::vector<test::SprSprite> list(assets::PcSprites::kUsCount);
    test::SprSprite s;
    s.width = s.height = 8;
    s.parts.push_back(test::SprPart{0, 0, 8, 8, 0, 0, 1});
    list[0x45E] = s;
    if (withSights) list[0x45F] = s;
    dir.write("SPRITE/SPR.RBH", test::sprFile(list));
    dir.write("ART/STAGE1/CREATURE/BIGGER.VMC",
              test::vmcFile({{1, std::vector<std::uint16_t>(65536, 0xFC00)}}, false));
  }
};

class PcSpriteLoading : public test::HudGlTest {};

TEST_F(PcSpriteLoading, NotesAndRefusals) {
  hud.pcSprites = assets::PcSprites();
  hud.setPcDir("", 0);
  hud.loadPcSprites();
  EXPECT_TRUE(hud.pcSpritesTried);
  EXPECT_TRUE(hud.pcSprites.sprites.empty());
  EXPECT_EQ(hud.placeholder[3].lines,
            std::vector<std::string>{"PC HUD sprites: no PC folder (placeholder)"});

  test::TempDir empty;
  hud.setPcDir(empty.path().string(), 0);
  EXPECT_EQ(hud.placeholder[3].lines,
            std::vector<std::string>{
                "PC HUD sprites: SPRITE/SPR.RBH missing or not an RBH file (placeholder)"});

  PcFiles partial(false);
  ::testing::internal::CaptureStderr();
  hud.setPcDir(partial.dir.path().string(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "PC HUD sprites: sprite 0x45F cannot be drawn from these PC files: the HUD's own "
            "drawing\n");
  EXPECT_TRUE(hud.pcSprites.sprites.empty());
}

TEST_F(PcSpriteLoading, TheSameFolderAndCodeLoadOnce) {
  PcFiles files(true);
  hud.setPcDir(files.dir.path().string(), 0);
  ASSERT_FALSE(hud.pcSprites.sprites.empty());
  // A sign of the loaded set that a reload would drop.
  hud.pcSprites.sprites.resize(5);
  hud.setPcDir(files.dir.path().string(), 0);
  EXPECT_EQ(hud.pcSprites.sprites.size(), 5u);
  hud.setPcDir(files.dir.path().string(), 2);
  EXPECT_GT(hud.pcSprites.sprites.size(), 5u);
  EXPECT_EQ(hud.pcBlood, 2);
}

}  // namespace
}  // namespace vesk::game
