// The lives count (the digit, the sign made at its size and in its colour,
// the shift of the side panels) and the VR second gun's rounds, in the PC
// look from synthetic sprites, read from the seat picture and the window.
#include <gtest/gtest.h>

#include "game/hud/hud.h"
#include "port/layout.h"
#include "tests/game/hud/hud_fixture.h"

namespace vesk::game {
namespace {

using port::A;
using test::PixelBox;

constexpr unsigned kDigits = 385, kSign = 428;

class LivesCount : public test::HudGlTest {
 protected:
  void SetUp() override {
    HudGlTest::SetUp();
    pcLookWithEmptySprites();
    mem.set16(A::kMode, 4);
    mem.set8(A::kLetterboxTarget, 2);
    mem.set32(A::kSeats, 5);
    for (unsigned picture : {kDigits + 6, kDigits + 7, kDigits + 8, kDigits + 9, kSign})
      ASSERT_NE(spriteOf(picture), 0) << picture;
  }
  int spriteOf(unsigned picture) const { return kArcadeToPcSprite[picture]; }
  void digit(int d, int w, int h) {
    test::addSolidSprite(hud.pcSprites, spriteOf(kDigits + unsigned(d)), w, h);
  }
  std::array<std::uint8_t, 4> ink(int d) const {
    return test::spriteColour(spriteOf(kDigits + unsigned(d)));
  }
  // The sign: its left part white, the rest dark grey.
  void sign(int w, int h, int whiteCols) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4, 255);
    for (int y = 0; y < h; ++y)
      for (int x = whiteCols; x < w; ++x)
        std::fill_n(
            px.begin() + std::ptrdiff_t((std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4), 3,
            10);
    hud.pcSprites.addImage(spriteOf(kSign), w, h, std::move(px));
  }
  PixelBox boxOf(const std::array<std::uint8_t, 4>& c) const { return test::boxOf(hud.seatPic, c); }
};

TEST_F(LivesCount, TheDigitOfSixLivesOrMore) {
  for (int d = 6; d <= 9; ++d) digit(d, 8, 10);
  sign(10, 10, 10);
  struct Case {
    std::int32_t lives;
    int shown;  // the digit drawn, -1 none
  };
  for (const Case& c : {Case{5, -1}, Case{6, 6}, Case{11, 9}, Case{9, 9}}) {
    mem.set32(A::kSeats + 12, std::uint32_t(c.lives));
    hud.seatPic.clear();
    hud.drawLivesCount(rt, 640, 480);
    if (c.shown < 0) {
      EXPECT_TRUE(hud.seatPic.empty()) << c.lives;
      continue;
    }
    // The digit at cell (12, 42), the sign before it in the digit's ink.
    EXPECT_EQ(boxOf(ink(c.shown)), (PixelBox{113, 420, 127, 429, 80 + 6 * 7})) << c.lives;
  }
  // Out of play, or outside the seats' HUD, nothing.
  mem.set32(A::kSeats + 12, 7);
  mem.set32(A::kSeats, 4);
  hud.seatPic.clear();
  hud.drawLivesCount(rt, 640, 480);
  EXPECT_TRUE(hud.seatPic.empty());
  mem.set32(A::kSeats, 5);
  mem.set8(A::kLetterboxTarget, 3);
  hud.drawLivesCount(rt, 640, 480);
  EXPECT_TRUE(hud.seatPic.empty());
}

TEST_F(LivesCount, TheSignTakesTheDigitsSizeAndItsBrightParts) {
  mem.set32(A::kSeats + 12, 7);
  struct Case {
    int w, h;    // the digit
    int sw, sh;  // the sign made for it
  };
  for (const Case& c :
       {Case{6, 10, 4, 7}, Case{20, 24, 16, 18}, Case{8, 6, 4, 4}, Case{7, 8, 5, 6}}) {
    digit(7, c.w, c.h);
    sign(10, 10, 5);  // white on the left half, dark on the right
    hud.drawLivesCount(rt, 640, 480);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    // Bottom-aligned with the digit, one pixel left of it.
    const int x0 = 120 - 1 - c.sw, y0 = 420 + c.h - c.sh;
    const PixelBox all = boxOf(ink(7));
    EXPECT_EQ(all.x0, x0) << what;
    EXPECT_EQ(all.y0, 420) << what;
    EXPECT_EQ(all.count, c.w * c.h + (c.sw + 1) / 2 * c.sh) << what;
    // The dark half is black, opaque.
    const PixelBox black = boxOf({0, 0, 0, 255});
    EXPECT_EQ(black,
              (PixelBox{x0 + (c.sw + 1) / 2, y0, x0 + c.sw - 1, y0 + c.sh - 1, c.sw / 2 * c.sh}))
        << what;
  }
}

TEST_F(LivesCount, TheSidePanelsShiftButNotOnTheChapterClear) {
  digit(7, 8, 10);
  sign(10, 10, 10);
  mem.set32(A::kSeats + 12, 7);
  mem.set32(A::kSeats + A::kSeatBytes, 5);
  mem.set32(A::kSeats + A::kSeatBytes + 12, 7);
  hud.wideSides = true;
  test::GlTarget target(1280, 480);
  struct Case {
    bool clear;
    int shift;  // of the first seat's picture; the second's the other way
  };
  for (const Case& c : {Case{false, 320}, Case{true, 0}}) {
    rt.clearState.active = c.clear;
    target.clear(100, 100, 100);
    hud.drawLivesCount(rt, 1280, 480);
    const auto back = target.rgba();
    const int first = 320 + 120 - c.shift, second = 320 + 490 + c.shift;
    EXPECT_NEAR(test::channelAt(back, 1280, first + 2, 425, 2), 77, 1) << c.clear;
    EXPECT_NEAR(test::channelAt(back, 1280, first - 1, 425, 2), 100, 1) << c.clear;
    EXPECT_NEAR(test::channelAt(back, 1280, second + 2, 425, 2), 77, 1) << c.clear;
  }
}

TEST_F(LivesCount, TheSecondGunsRounds) {
  test::addSolidSprite(hud.pcSprites, 1098, 8, 8);
  const auto round = test::spriteColour(1098);
  rt.vrDual = true;
  mem.set32(A::kAmmoInUse, 1);
  const std::uint32_t map = 0x100000;
  struct Case {
    std::uint8_t rounds;
    int pcMode;
    std::uint32_t mapAt;
    std::uint16_t mapH;
    int drawn, row;
  };
  const Case cases[] = {
      {9, 0, 0, 0, 6, 36},   {9, 1, 0, 0, 9, 36},   {20, 1, 0, 0, 12, 36}, {3, 0, map, 2, 3, 36},
      {3, 0, map, 0, 3, 37}, {3, 0, map, 7, 3, 34}, {0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    rt.vrLeftRounds = c.rounds;
    rt.pcMode = c.pcMode;
    mem.set32(0xA6658, c.mapAt);
    mem.set16(map + 2, c.mapH);
    test::GlTarget target(640, 480);
    target.clear(100, 100, 100);
    hud.drawVrLeftRounds(rt, 640, 480);
    const PixelBox b = test::boxOf(hud.seatPic, round);
    EXPECT_EQ(b.count, 64 * c.drawn) << int(c.rounds);
    if (c.drawn) {
      EXPECT_EQ(b, (PixelBox{20, 10 * c.row, 20 * c.drawn + 7, 10 * c.row + 7, 64 * c.drawn}))
          << int(c.rounds);
    } else {
      EXPECT_EQ(test::colourAt(target.rgba(), 640, 22, 362), 'e') << "nothing uploaded";
    }
  }
  rt.vrLeftRounds = 4;
  rt.vrDual = false;
  hud.seatPic.clear();
  hud.drawVrLeftRounds(rt, 640, 480);
  EXPECT_TRUE(hud.seatPic.empty());
}

}  // namespace
}  // namespace vesk::game
