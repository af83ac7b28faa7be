/*
 * Checks how a picture made of repeating tiles is continued past its own edges. The first tests
 * take the steps one at a time on small arrays: find the repeat length, measure distances to
 * transparency, gather copies of the wanted phase and choose one colour. WidePictures then goes
 * through the Hud with a GL target, and checks the width and result chosen for different windows
 * and board states. The pictures come from exact patterns or fixed seeds, so the expected values
 * can be worked out by hand.
 */
#include "game/hud/tile_extend.h"

#include <gtest/gtest.h>

#include "game/runtime/runtime.h"
#include "tests/game/hud/hud_fixture.h"

namespace vesk::game {
namespace {

using port::A;
using test::colourAt;
using test::GlTarget;

constexpr std::uint32_t kOpaque = 0xFF000000;

// A 64 x 50 picture of period 8 across, but for the right half of each
// 16-pixel tile on the listed rows, whose colour differs: period 16 holds
// exactly, period 8 loses 4% of its pairs for each such row.
std::vector<std::uint32_t> tiles(std::initializer_list<int> oddRows) {
  std::vector<std::uint32_t> px(64 * 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 64; ++x) {
      bool odd = false;
      // On a listed row x % 16 from 8 to 15 is marked, so a pixel and the one 8 to its right
      // always differ, while the one 16 to its right matches.
      for (const int r : oddRows) odd = odd || (r == y && x % 16 >= 8);
      px[std::size_t(y * 64 + x)] =
          kOpaque | static_cast<std::uint32_t>(x % 8) | (odd ? 0x100u : 0u);
    }
  return px;
}

TEST(TilePeriod, PicksTheSmallestPeriodNearTheBest) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> px;
    int w, h;
    bool vertical;
    int period;
  };
  std::vector<std::uint32_t> noise(64 * 50);
  std::uint32_t seed = 7;
  for (auto& v : noise) {
    // The unsigned product wraps at 32 bits, so the fixed seed gives the same noise on each run.
    // The low bits of such a generator repeat quickly; the shift below drops them and leaves the
    // top byte to the alpha.
    seed = seed * 1664525 + 1013904223;
    v = kOpaque | (seed >> 8);
  }
  // The best score is 1000, so 95% is 950: one odd row leaves period 8 at 960 and it wins as the
  // smaller, two leave it at 920 and 16 wins. A result of 0 means no usable period.
  const Case cases[] = {
      {"period 8 scores 960 against 1000: within 95%", tiles({0}), 64, 50, false, 8},
      {"period 8 scores 920: period 16", tiles({0, 2}), 64, 50, false, 16},
      {"no pattern", noise, 64, 50, false, 0},
      {"narrower than 16 pixels", std::vector<std::uint32_t>(15 * 50, kOpaque), 15, 50, false, 0},
      {"rows alike: period 8 down", tiles({}), 64, 50, true, 8},
      {"transparent: no pairs", std::vector<std::uint32_t>(64 * 50, 0), 64, 50, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tilePeriod(c.px.data(), c.w, c.h, c.vertical), c.period) << c.what;
}

TEST(TileExtend, DistancesToTheNearestTransparentPixel) {
  // 5 x 3, the middle column transparent.
  std::vector<std::uint32_t> px(15, kOpaque);
  for (int y = 0; y < 3; ++y) px[std::size_t(y * 5 + 2)] = 0;
  std::vector<std::uint16_t> d;
  tileDistances(px.data(), 5, 3, d);
  EXPECT_EQ(d, (std::vector<std::uint16_t>{2, 1, 0, 1, 2, 2, 1, 0, 1, 2, 2, 1, 0, 1, 2}));
  // The border does not count as transparent.
  std::vector<std::uint32_t> full(6, kOpaque);
  // With nothing transparent the distance stays at 65535, the largest 16-bit value. The vector
  // still holds 15 values from the call before and must come back with 6.
  tileDistances(full.data(), 3, 2, d);
  EXPECT_EQ(d, std::vector<std::uint16_t>(6, 65535));
}

TEST(TileExtend, DeepColoursOutnumberEdgeColours) {
  const std::uint32_t a = kOpaque | 0xA, b = kOpaque | 0xB;
  struct Case {
    std::vector<TileCandidate> candidates;
    std::uint32_t chosen;
  };
  // Each candidate is a distance and a colour. In the fourth case two copies of a at 9 beat a
  // single b at 20, so among deep candidates the count matters more than the greatest depth. An
  // empty list gives 0, a transparent colour.
  const Case cases[] = {
      {{{1, b}, {9, a}, {9, a}, {9, a}}, a},
      {{{1, b}}, b},
      {{{7, b}, {5, a}}, b},  // shallow: the distance alone
      {{{20, b}, {9, a}, {9, a}}, a},
      {{{9, a}, {9, b}}, a},  // equal scores keep the first
      {{}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tileChoice(c.candidates.data(), static_cast<int>(c.candidates.size())), c.chosen);
}

TEST(TileExtend, AtMostSixtyFourCandidatesFromTheNearEdge) {
  // 1024 x 1, each column its own colour: 128 copies of a phase.
  std::vector<std::uint32_t> px(1024);
  for (std::uint32_t x = 0; x < 1024; ++x) px[x] = kOpaque | x;
  std::vector<std::uint16_t> d;
  tileDistances(px.data(), 1024, 1, d);
  TileCandidate out[kMaxTileCandidates];
  // Column -3 has phase 5 in a period of 8, so the copies are columns 5, 13, 21 and on to 509,
  // where the limit of 64 stops them. Column 1026 has phase 2 and starts from the other edge, at
  // 1018.
  ASSERT_EQ(tileCandidates(px.data(), d.data(), 1024, 1, 0, -3, 8, 0, out), 64);
  EXPECT_EQ(out[0].colour, kOpaque | 5);
  EXPECT_EQ(out[63].colour, kOpaque | (5 + 63 * 8));
  ASSERT_EQ(tileCandidates(px.data(), d.data(), 1024, 1, 0, 1026, 8, 0, out), 64);
  EXPECT_EQ(out[0].colour, kOpaque | 1018);
}

class WidePictures : public test::HudGlTest {};

// The 496 x 384 picture of a four-colour 8-pixel pattern across.
std::vector<std::uint8_t> striped() {
  std::vector<std::uint8_t> pic(std::size_t(496) * 384 * 4);
  const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int y = 0; y < 384; ++y)
    for (int x = 0; x < 496; ++x) {
      std::uint8_t* px = pic.data() + (std::size_t(y) * 496 + std::size_t(x)) * 4;
      // Each colour covers two columns, four colours make the period of 8, and 496 columns are 62
      // whole periods.
      std::copy_n(colours[(x / 2) % 4], 3, px);
      px[3] = 255;
    }
  return pic;
}

TEST_F(WidePictures, OnePixelMoreAddsAColumnEachSide) {
  GlTarget target(497, 384);
  const auto pic = striped();
  ASSERT_TRUE(hud.tileExtend(pic, 496, 384, 497, 384, 497, false));
  // One column is missing, but both sides get one, which keeps the picture centred: 496 + 2 = 498.
  EXPECT_EQ(hud.extendWidth, 498);
  // The added columns continue the pattern: column -1 is phase 7.
  EXPECT_EQ(hud.extendPic[0], 255);
  // Phase 7 takes colour 7 / 2 = 3, white. Red and blue both at 255 prove it, as no other stripe
  // has both.
  EXPECT_EQ(hud.extendPic[2], 255);
  // Nothing to add: drawn as it is, true.
  EXPECT_TRUE(hud.tileExtend(pic, 496, 384, 496, 384, 496, false));
  EXPECT_EQ(hud.extendWidth, -2);
  // No pattern: false.
  std::vector<std::uint8_t> noise(pic.size());
  std::uint32_t seed = 3;
  for (std::size_t i = 0; i < noise.size(); ++i) {
    seed = seed * 1664525 + 1013904223;
    noise[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>(seed >> 24);
  }
  EXPECT_FALSE(hud.tileExtend(noise, 496, 384, 700, 384, 682, false));
  // The striped pattern was extended above, so it is the height that is refused here: 383 rows are
  // claimed for bytes that hold 384.
  EXPECT_FALSE(hud.tileExtend(pic, 496, 383, 700, 384, 682, false));
}

TEST_F(WidePictures, ChapterClearWidensTheBackground) {
  redGreenPlane(2);
  rt.clearState.active = 1;
  struct Case {
    int w;
    int blackTo;  // black columns at each side
  };
  // At 720 rows the widened picture stops at 1280 columns, so a 1680 window keeps (1680 - 1280) /
  // 2 = 200 black columns at each side.
  for (const Case c : {Case{1280, 0}, Case{1680, 200}}) {
    GlTarget target(c.w, 720);
    const auto pic = frame(target);
    if (c.blackTo > 0) {
      EXPECT_EQ(colourAt(pic, c.w, c.blackTo - 1, 360), 'k') << c.w;
    }
    test::review("chapter clear " + std::to_string(c.w), pic, c.w, 720);
    // The added width shows the pattern, neither black nor the empty window.
    const std::string left = test::colourRun(pic, c.w, c.blackTo, 1, 360, 30);
    // The right side is read inwards from its outermost picture column, 1479 in the 1680 window.
    const std::string right = test::colourRun(pic, c.w, c.w - c.blackTo - 1, -1, 360, 30);
    for (const std::string* side : {&left, &right}) {
      EXPECT_NE(side->find('r'), std::string::npos) << c.w << ": " << *side;
      EXPECT_NE(side->find('g'), std::string::npos) << c.w << ": " << *side;
      EXPECT_EQ(side->find_first_of("ke"), std::string::npos) << c.w << ": " << *side;
    }
  }
}

TEST_F(WidePictures, WideScreenRules) {
  struct Case {
    const char* what;
    int w;
    bool flag43, clear, wideCard;
    int result, wideW;
  };
  // The 496 x 384 picture scaled to 720 rows is 930 wide, so the first window has no room to fill.
  // In these cases wideW is the window's width up to a limit of 1280, even where the result is 0.
  const Case cases[] = {
      {"4:3", 930, true, false, false, 0, 930},
      {"a 4:3 picture", 1280, true, false, false, 1, 1280},
      {"the chapter clear", 1280, false, true, false, 3, 1280},
      {"wide cards", 1680, false, false, true, 2, 1280},
      {"plain play", 1680, false, false, false, 0, 1280},
  };
  for (const Case& c : cases) {
    // A new board for each case keeps one case's flags and sprites out of the next.
    test::HudBoard b;
    b.mem.set8(A::kModeFlags, c.flag43 ? 0x20 : 0);
    b.mem.set16(A::kMode, 4);
    b.rt.clearState.active = c.clear;
    if (c.wideCard) b.rt.cellSprite[2 * 4096 + 5] = 0x10106;
    int wideW = -1;
    EXPECT_EQ(hud.wideScreen(b.rt, c.w, 720, wideW), c.result) << c.what;
    EXPECT_EQ(wideW, c.wideW) << c.what;
  }
  // With widening switched off wideW must be written as 0; starting from -1 shows that it was.
  int wideW = -1;
  hud.widen2D = false;
  EXPECT_EQ(hud.wideScreen(rt, 1680, 720, wideW), 0);
  EXPECT_EQ(wideW, 0);
}

}  // namespace
}  // namespace vesk::game
