// The third and fourth seats' HUD on a synthetic four-seat game: where its
// band goes, the pieces of each state, the reload sign's blink, hint and
// partner rule, the labels and flames of a seat playing the first seat's
// character, the side-panel shift and the first two seats' notices. Pieces
// are read from the seat's canvas (PC look, synthetic sprites) or from the
// window.
#include <gtest/gtest.h>

#include "game/hud/hud.h"
#include "game/hud/sprite_pictures.h"
#include "game/runtime/board2d.h"
#include "port/layout.h"
#include "tests/game/hud/hud_fixture.h"

namespace vesk::game {
namespace {

using port::A;
using test::PixelBox;

constexpr unsigned kContinue = 275, kRound = 16, kHolder = 20, kLivesSign = 428, kReload = 54;
constexpr unsigned kFirstLabel = 14, kSecondLabel = 15;
constexpr std::uint32_t kDigitTable = 0xCA720, kHintTable = 0xCA700;

class SeatHud : public test::HudGlTest {
 protected:
  void SetUp() override {
    HudGlTest::SetUp();
    pcLookWithEmptySprites();
    rt.coop4 = 1;
    mem.set16(A::kMode, 4);
    mem.set8(A::kLetterboxTarget, 2);
    mem.set8(A::kMostLives, 9);
    mem.set32(A::kAmmoInUse, 1);
    // The count-down digits d are the pictures 385 + d.
    for (std::uint32_t d = 0; d < 10; ++d) mem.set16(kDigitTable + 2 * d, std::uint16_t(385 + d));
    for (unsigned art : {kContinue, kRound, kHolder, kLivesSign, kReload}) sprite(art, 10, 10);
    for (unsigned d = 0; d < 10; ++d) sprite(385 + d, 10, 10);
  }
  void sprite(unsigned art, int w, int h) { test::addSolidSprite(hud.pcSprites, kArcadeToPcSprite[art], w, h); }
  // A 10 x 10 red sprite, as the notices' art is.
  void redSprite(unsigned art) {
    std::vector<std::uint8_t> red(10 * 10 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) {
      red[i] = 230;
      red[i + 3] = 255;
    }
    hud.pcSprites.addImage(kArcadeToPcSprite[art], 10, 10, std::move(red));
  }
  std::array<std::uint8_t, 4> colourOf(unsigned art) const { return test::spriteColour(kArcadeToPcSprite[art]); }
  std::uint32_t record(int seat) const { return rt.seat_record(seat); }
  void play(int seat, std::int32_t lives, std::uint8_t rounds) {
    mem.set32(record(seat), 5);
    mem.set32(record(seat) + 12, std::uint32_t(lives));
    mem.set8(record(seat) + 61, rounds);
  }
  // The seat canvas of the last seat drawn.
  PixelBox boxOf(unsigned art) const { return test::boxOf(hud.seatPic, colourOf(art)); }
  // A pixel of the canvas (640 or 496 wide) with any alpha.
  bool opaqueAt(int x, int y) const {
    const std::size_t w = hud.seatPic.size() == 640 * 480 * 4 ? 640 : 496;
    return hud.seatPic[(std::size_t(y) * w + std::size_t(x)) * 4 + 3] != 0;
  }
  void draw() {
    hud.seatPic.clear();
    hud.drawSeatHud(rt, 640, 480);
  }
};

TEST_F(SeatHud, TheBandTakesTheFirstFreeTop) {
  play(2, 1, 1);
  // A pop-up of the first seat: picture 100, 4 x 4 cells at column 4, row 5.
  mem.set32(0xCA5FC, 100);
  mem.set32(0x94368, 4);
  mem.set32(0x9436C, 5);
  mem.set32(board2d::kSpriteSheets + 12 * 100, 0x120000);
  mem.set16(0x120000, 4);
  mem.set16(0x120002, 4);
  struct Case {
    const char* what;
    int plane, col, row;  // a cell put (plane -1 none)
    bool popup, clear;
    int top;
  };
  for (const Case& c : {Case{"nothing shown", -1, 0, 0, false, false, 1},
                        Case{"plane 0 at row 6", 0, 5, 6, false, false, 7},
                        Case{"plane 2 at row 6", 2, 5, 6, false, false, 7},
                        Case{"plane 2 inside the pop-up", 2, 5, 6, true, false, 1},
                        Case{"plane 0 at row 16, column 26", 0, 26, 16, false, false, 1},
                        Case{"outside the band's columns", 0, 27, 3, false, false, 1},
                        Case{"chapter clear", -1, 0, 0, false, true, 7},
                        Case{"chapter clear over a taken band", 0, 5, 8, false, true, 7}}) {
    std::fill_n(mem.host(HudBoard::kCells), 0x8000, 0);
    if (c.plane >= 0) cell(c.plane, c.col, c.row, 1);
    // Every top from 1 to 16 is taken with a cell in each of rows 7 to 22
    // and the one of the case.
    if (c.row == 16)
      for (int r = 7; r <= 22; r += 7) cell(0, 1, r, 1);
    mem.set8(A::kPopups, c.popup ? 1 : 0);
    rt.clearState.active = c.clear;
    draw();
    EXPECT_EQ(boxOf(kRound).y0, 10 * c.top) << c.what;
  }
}

TEST_F(SeatHud, TheContinueCountDown) {
  mem.set32(record(2), 4);
  struct Case {
    std::int32_t count;
    int digit;
  };
  for (const Case& c : {Case{0x9FFF, 9}, Case{0x10000, 9}, Case{4096, 1}, Case{4095, 0}, Case{-100, 0},
                        Case{-4096, 0}, Case{-0x9FFF, 0}}) {
    mem.set32(record(2) + 160, std::uint32_t(c.count));
    draw();
    for (int d = 0; d < 10; ++d)
      EXPECT_EQ(boxOf(385 + unsigned(d)).count, d == c.digit ? 100 : 0) << c.count << " digit " << d;
    EXPECT_EQ(boxOf(385 + unsigned(c.digit)).x0, 240) << c.count;
    EXPECT_EQ(boxOf(kContinue), (PixelBox{20, 20, 29, 29, 100})) << c.count;
  }
  // In PC Mode without credits the continue picture goes; the digit stays.
  rt.pcMode = 1;
  draw();
  EXPECT_EQ(boxOf(kContinue).count, 0);
  EXPECT_EQ(boxOf(385).count, 100);
  rt.credits = 1;
  draw();
  EXPECT_EQ(boxOf(kContinue).count, 100);
}

TEST_F(SeatHud, LivesAsIconsOrACount) {
  struct Case {
    std::int32_t lives;
    std::uint8_t most;
    int digit;  // the count's picture, 0 none
    int icons;
  };
  for (const Case& c : {Case{7, 9, 392, 1}, Case{12, 9, 394, 1}, Case{6, 9, 391, 1}, Case{3, 2, 0, 2},
                        Case{5, 9, 0, 5}, Case{0, 9, 0, 0}, Case{-1, 9, 0, 0}}) {
    play(2, c.lives, 0);
    mem.set8(A::kMostLives, c.most);
    draw();
    const std::string what = std::to_string(c.lives) + " lives";
    // Top 1: the count at row 5, the holders at row 6 from column 6.
    EXPECT_EQ(boxOf(kLivesSign).count, c.digit ? 100 : 0) << what;
    if (c.digit) {
      EXPECT_EQ(boxOf(kLivesSign).x0, 100) << what;
      EXPECT_EQ(boxOf(unsigned(c.digit)), (PixelBox{120, 50, 129, 59, 100})) << what;
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(opaqueAt(60 + 40 * i + 5, 65), i < c.icons) << what << " icon " << i;
  }
}

TEST_F(SeatHud, TheFourthSeatsRounds) {
  struct Case {
    int pcMode;
    std::uint8_t rounds;
    int shown;
  };
  for (const Case& c : {Case{0, 8, 6}, Case{1, 8, 8}, Case{1, 20, 12}, Case{0, 3, 3}, Case{0, 0, 0}}) {
    rt.pcMode = c.pcMode;
    play(3, 1, c.rounds);
    draw();
    const PixelBox b = boxOf(kRound);
    EXPECT_EQ(b.count, 100 * c.shown) << int(c.rounds);
    if (c.shown) {
      // Columns 59, 57, ... inward from the right edge.
      EXPECT_EQ(b.x1, 599) << int(c.rounds);
      EXPECT_EQ(b.x0, 10 * (59 - 2 * (c.shown - 1))) << int(c.rounds);
    }
  }
  // Rounds hidden while the rounds display is off.
  mem.set32(A::kAmmoInUse, 0);
  draw();
  EXPECT_EQ(boxOf(kRound).count, 0);
}

// The reload sign in either look: the arcade look (8-pixel cells, pictures
// composed through the private layer) shows the hint as well.
class ReloadSign : public SeatHud {
 protected:
  void SetUp() override {
    SeatHud::SetUp();
    play(2, 3, 0);
    mem.set8(record(2) + 62, 1);
    mem.set32(A::kShotsLive, 1);
    mem.set8(A::kMostLives, 0);
    mem.map(0x2000000, 0x1000);
    // The arcade pictures: the sign and the hint of text region 0, one cell
    // each.
    mem.set32(kHintTable, 77);
    picture(kReload, {1}, {0x7C00}, 1, 1, {0});
    picture(77, {1}, {0x03E0}, 1, 1, {0});
  }
  // Sign and hint shown at the cell rows given (arcade look: 8-pixel cells).
  struct Seen {
    bool sign = false, hint = false;
  };
  Seen seen(int signRow) {
    rt.frameNumber += 1;
    draw();
    const int cell = rt.pcModels ? 10 : 8;
    return {opaqueAt(4 * cell + 2, signRow * cell + 2), opaqueAt(4 * cell + 2, (signRow + 7) * cell + 2)};
  }
};

TEST_F(ReloadSign, BlinksFortyFiveOnFifteenOffWithTheHintFromTheHundredTwentiethFrame) {
  for (const bool pc : {false, true}) {
    rt.pcModels = pc;
    rt.frameNumber = 1000;
    hud.reloadBlinkStart = {};
    std::string pattern;
    for (int f = 0; f < 180; ++f) {
      const Seen s = seen(10);
      pattern += s.hint ? 'H' : s.sign ? 'S' : '.';
      EXPECT_TRUE(s.sign || !s.hint) << f;
    }
    const std::string on(45, 'S'), off(15, '.');
    EXPECT_EQ(pattern, on + off + on + off + (pc ? on : std::string(45, 'H')) + off) << pc;
  }
}

TEST_F(ReloadSign, RestartsWhenItGoesDownOrTheFrameNumberRunsBack) {
  rt.pcModels = false;
  rt.frameNumber = 1000;
  for (int f = 0; f < 130; ++f) seen(10);
  EXPECT_TRUE(seen(10).hint);
  // The frame number back: the cycle and the hint's delay start afresh.
  rt.frameNumber = 10;
  EXPECT_FALSE(seen(10).hint);
  for (int f = 0; f < 50; ++f) seen(10);
  EXPECT_FALSE(seen(10).sign);  // frame 51 of the new cycle
  // Down for one frame (HUD state 5): the next sign starts its cycle anew.
  for (int f = 0; f < 100; ++f) seen(10);
  mem.set8(A::kLetterboxTarget, 5);
  EXPECT_FALSE(seen(10).sign);
  EXPECT_EQ(hud.reloadBlinkStart[0], 0u);
  mem.set8(A::kLetterboxTarget, 2);
  const Seen first = seen(10);
  EXPECT_TRUE(first.sign);
  EXPECT_FALSE(first.hint);
}

TEST_F(ReloadSign, MovesBelowThePartnersSign) {
  rt.pcModels = false;
  struct Case {
    const char* what;
    bool partner, clear;
    int row;
    bool hint;
  };
  for (const Case& c : {Case{"alone, top 7", false, true, 16, true}, Case{"partner, top 7", true, true, 31, false},
                        Case{"partner, top 1, hint", true, false, 10, true}}) {
    mem.set32(record(0), c.partner ? 5 : 0);
    mem.set32(record(0) + 12, 3);
    mem.set8(record(0) + 62, 1);
    rt.clearState.active = c.clear;
    rt.frameNumber = 1000;
    hud.reloadBlinkStart = {};
    for (int f = 0; f < 120; ++f) seen(c.row);
    const Seen s = seen(c.row);
    EXPECT_TRUE(s.sign) << c.what;
    EXPECT_EQ(s.hint, c.hint) << c.what;
  }
}

// Labels: the first seat's label (a red digit, a gap, white letters) and
// the second's (blue), the count-down digit 3 a green 6 x 16 block.
class SeatLabels : public SeatHud {
 protected:
  void SetUp() override {
    SeatHud::SetUp();
    label(kFirstLabel, {230, 20, 20});
    label(kSecondLabel, {20, 20, 230});
    std::vector<std::uint8_t> digit(6 * 16 * 4);
    for (std::size_t i = 0; i < digit.size(); i += 4) {
      digit[i + 1] = 200;
      digit[i + 3] = 255;
    }
    hud.pcSprites.addImage(kArcadeToPcSprite[388], 6, 16, std::move(digit));
    mem.set16(kDigitTable + 6, 388);
    // Flame pictures 185 (red) and 170 (blue): phase 13 / 6 = 2.
    sprite(185, 10, 10);
    sprite(170, 10, 10);
    mem.set32(A::kFrameCounter, 13);
    play(2, 1, 0);
  }
  void label(unsigned art, std::array<std::uint8_t, 3> digit) {
    std::vector<std::uint8_t> px(12 * 8 * 4, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 12; ++x) {
        std::uint8_t* p = px.data() + (std::size_t(y) * 12 + std::size_t(x)) * 4;
        if (x == 4 || x == 5) continue;
        if (x < 4) std::copy(digit.begin(), digit.end(), p);
        else std::fill_n(p, 3, 255);
        p[3] = 255;
      }
    hud.pcSprites.addImage(kArcadeToPcSprite[art], 12, 8, std::move(px));
  }
  // The label at cell (2, 5): its pixels by column as letters.
  std::string labelRow(int y) const {
    std::string s;
    for (int x = 20; x < 32; ++x) {
      const auto p = test::pixelOf(hud.seatPic, x, 50 + y);
      s += p[3] == 0                                 ? '.'
           : p[0] > 200 && p[1] > 200 && p[2] > 200 ? 'w'
           : p[0] > 200 && p[1] < 50                 ? 'r'
           : p[2] > 200 && p[0] < 50                 ? 'b'
                                                     : '?';
    }
    return s;
  }
};

TEST_F(SeatLabels, TheFirstSeatsCharacterKeepsItsRedFlamesAndLabel) {
  rt.charsOn = 1;
  rt.seatCharacters[2] = 1;
  draw();
  // The digit 3 scaled to the label's height (3 wide), in the old digit's
  // red; the letters after the gap.
  for (int y = 0; y < 8; ++y) EXPECT_EQ(labelRow(y), "rrr...wwwwww") << y;
  EXPECT_EQ(boxOf(185), (PixelBox{70, 50, 79, 59, 100}));
}

TEST_F(SeatLabels, AnotherCharacterTakesTheSecondSeatsLabelThroughTheRamp) {
  rt.charsOn = 1;
  rt.seatCharacters[2] = 0;
  draw();
  // Built from the blue label and recoloured whole: no red, no white left.
  EXPECT_EQ(boxOf(185).count, 0);
  EXPECT_TRUE(opaqueAt(75, 55));  // the blue flame 170, recoloured
  const auto digit = test::pixelOf(hud.seatPic, 20, 52), letter = test::pixelOf(hud.seatPic, 28, 52);
  EXPECT_EQ(digit[3], 255);
  EXPECT_EQ(letter[3], 255);
  EXPECT_GT(digit[1], digit[0]);  // the green ramp
  EXPECT_GT(letter[1], letter[2]);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(labelRow(y).substr(3, 3), "...") << y;
}

TEST_F(SeatHud, TheSidePanelsMoveTheSeatsToTheCappedFrameEdges) {
  play(2, 1, 1);
  play(3, 1, 1);
  hud.wideSides = true;
  hud.frameAspect = 16.0f / 9.0f;
  test::GlTarget target(1260, 540);
  // The frame 960 wide: the 720-wide picture moves 120 to either side.
  struct Case {
    bool sides;
    int shift;
  };
  for (const Case& c : {Case{true, 120}, Case{false, 0}}) {
    hud.wideSides = c.sides;
    target.clear(100, 100, 100);
    hud.drawSeatHud(rt, 1260, 540);
    const auto back = target.rgba();
    const auto blue = [&](int x) { return test::channelAt(back, 1260, x, 16, 2); };
    // The third seat's round at canvas x 20-29, the fourth's at 590-599.
    EXPECT_NEAR(blue(270 - c.shift + 25), 77, 1) << c.sides;
    EXPECT_NEAR(blue(270 - c.shift + 20), 100, 1) << c.sides;
    EXPECT_NEAR(blue(270 + c.shift + 666), 77, 1) << c.sides;
    EXPECT_NEAR(blue(270 + c.shift + 676), 100, 1) << c.sides;
  }
}

TEST_F(SeatHud, TheSidePanelShiftKeepsItsFractionOfAPixel) {
  play(2, 1, 1);
  play(3, 1, 1);
  hud.wideSides = true;
  // 1920 x 1000: the canvas is 1333.33 pixels wide and moves by 293.33, so
  // the third seat's starts on the window's left edge and its round (canvas
  // x 20) at 41.67; the fourth seat's round spans 1815.83 to 1836.67.
  test::GlTarget target(1920, 1000);
  target.clear(100, 100, 100);
  hud.drawSeatHud(rt, 1920, 1000);
  const auto back = target.rgba();
  std::vector<int> lit;
  for (int x = 0; x < 1920; ++x)
    if (std::abs(test::channelAt(back, 1920, x, 30, 2) - 77) <= 1) lit.push_back(x);
  ASSERT_FALSE(lit.empty());
  EXPECT_EQ(lit.front(), 42);
  const auto fourth = std::find_if(lit.begin(), lit.end(), [](int x) { return x >= 960; });
  ASSERT_NE(fourth, lit.end());
  EXPECT_EQ(*fourth, 1816);
  EXPECT_EQ(lit.back(), 1836);
}

// A hit on the third or fourth seat shows the first or second seat's
// notice, placed in that seat's band as the arcade places it in rows 38 to
// 44, in the seat's colour, for 60 frames.
TEST_F(SeatHud, AHitOnTheThirdOrFourthSeatShowsItsNoticeInItsBand) {
  // Notice kind 3 with no player present: picture 101 (a red sprite) at
  // column 10 (plus the seat's shift: 2 for the first seat, 40 for the
  // second), row 40.
  mem.set32(0xCA5FC + 8 * 3, 101);
  mem.set32(0x94368 + 16 * 3, 10);
  mem.set32(0x9436C + 16 * 3, 40);
  mem.set8(0x9441E, 2);
  mem.set8(0x9441F, 40);
  redSprite(101);
  struct Case {
    int seat, character;
    int x;       // the notice's first pixel column
    char look;  // g green (the third seat), a amber (the fourth), r the first seat's red
  };
  for (const Case& c : {Case{2, 0, 120, 'g'}, Case{3, 0, 500, 'a'}, Case{2, 1, 120, 'r'}}) {
    SCOPED_TRACE(testing::Message() << "seat " << c.seat << " character " << c.character);
    rt.charsOn = c.character != 0;
    rt.seatCharacters[std::size_t(c.seat)] = c.character;
    play(2, 3, 0);
    play(3, 3, 0);
    mem.set32(rt.invuln_at(c.seat), 0);  // no longer safe from a hit
    rt.seatNotices = {};
    rt.frameNumber = 100;
    rt.player_hit(c.seat, 1, 3);
    rt.hit_screen_shake();
    ASSERT_EQ(rt.seatNotices[std::size_t(c.seat - 2)].kind, 3);
    test::GlTarget target(640, 480);
    const auto shown = [&] {
      target.clear(100, 100, 100);
      hud.drawSeatHud(rt, 640, 480);
      return target.rgba();
    };
    // Band top 1: row 40 of the arcade is row 3 of the band, pixels 30 to 39.
    const auto back = shown();
    const int r = test::channelAt(back, 640, c.x + 5, 35, 0), g = test::channelAt(back, 640, c.x + 5, 35, 1),
              b = test::channelAt(back, 640, c.x + 5, 35, 2);
    const char look = r == 230 && g == 0 && b == 0 ? 'r' : g > r && g > b ? 'g' : r > g && g > b ? 'a' : '?';
    EXPECT_EQ(look, c.look) << r << " " << g << " " << b;
    EXPECT_EQ(test::colourAt(back, 640, c.x - 1, 35), 'e') << "its left edge";
    EXPECT_EQ(test::colourAt(back, 640, c.x + 5, 405), 'e') << "not where the first two seats' notices go";
    rt.frameNumber = 160;
    EXPECT_EQ(test::colourAt(shown(), 640, c.x + 5, 35), 'e') << "gone after 60 frames";
  }
}

TEST_F(SeatHud, TwoSeatsOnlyStillRedrawTheSecondSeatsNotice) {
  // The second seat's pop-up: picture 101 (a red sprite) at cell (30, 20).
  mem.set8(A::kPopups + 8, 1);
  mem.set32(0xCA5FC, 101);
  mem.set32(0x94368, 30);
  mem.set32(0x9436C, 20);
  redSprite(101);
  test::GlTarget target(640, 480);
  target.clear(100, 100, 100);
  hud.seatPic.clear();
  hud.drawSeatHud(rt, 640, 480);
  EXPECT_TRUE(hud.seatPic.empty());  // no seat picture for seats 2 and 3
  const auto back = target.rgba();
  EXPECT_LT(test::channelAt(back, 640, 305, 205, 0), 100);
  EXPECT_GT(test::channelAt(back, 640, 305, 205, 2), 150);
  EXPECT_EQ(test::colourAt(back, 640, 295, 205), 'e');
}

}  // namespace
}  // namespace vesk::game
