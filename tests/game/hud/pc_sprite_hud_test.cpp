// The PC look's 2D screen from synthetic PC sprites and runtime cells: the
// layers' order, enables, scrolls and window masks, places, the stretch
// targets, the score rows, the continue count and the demo line; the
// loading of the sprite set from synthetic PC files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/hud/hud.h"
#include "game/runtime/board2d.h"
#include "port/layout.h"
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
  struct Case {
    std::uint32_t state0, state1;
    std::int32_t score0, score1;
    int pcMode, pmContinues;
    int shown;  // the digit drawn (its width 4 + digit); 0 none
  };
  const Case cases[] = {
      {4, 0, 1234, 0, 0, 0, 5},     // 9 - 4
      {4, 0, 9, 0, 0, 0, 0},        // 9 - 9: hidden
      {4, 0, -20, 0, 0, 0, 9},      // a negative score counts as 0
      {0, 4, 1231, 1238, 0, 0, 1},  // the second seat's own score
      {4, 4, 1231, 1238, 0, 0, 8},  // both: the first seat's
      {4, 0, 0, 0, 1, 3, 3},        // PC Mode's continues
      {5, 5, 1234, 0, 0, 0, 0},     // nobody counting down
  };
  for (const Case& c : cases) {
    mem.set32(A::kSeats, c.state0);
    mem.set32(A::kSeats + A::kSeatBytes, c.state1);
    mem.set32(A::kSeats + 8, static_cast<std::uint32_t>(c.score0));
    mem.set32(A::kSeats + A::kSeatBytes + 8, static_cast<std::uint32_t>(c.score1));
    rt.pcMode = c.pcMode;
    rt.continues = c.pmContinues;
    draw();
    int digitW = 0;
    while (at(hud.pic2D, digitX + digitW, 450) == 'w') ++digitW;
    EXPECT_EQ(digitW, c.shown ? 4 + c.shown : 0) << c.state0 << " " << c.score0 << " " << c.score1;
    EXPECT_EQ(at(hud.pic2D, (624 - wordW) / 2, 452), c.shown ? 'w' : 'k');
  }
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
