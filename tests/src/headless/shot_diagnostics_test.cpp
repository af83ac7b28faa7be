// The screenshot diagnostics' pixel rules: the jitter test's 5 x 5 blocks
// with and without a threshold, the z-fight test's 3 x 3 blocks and its
// redraw count, and the pairs of ids at the marked pixels.
#include "src/headless/shot_diagnostics.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

struct Picture {
  int width, height;
  Rgb rgb;
  Picture(int w, int h, std::uint8_t grey = 100)
      : width(w), height(h), rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, grey) {}
  std::uint8_t* at(int x, int y) {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
  }
  void block(int x0, int y0, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        at(x, y)[0] = r;
        at(x, y)[1] = g;
        at(x, y)[2] = b;
      }
  }
  bool magenta(int x, int y) { return at(x, y)[0] == 255 && at(x, y)[1] == 0 && at(x, y)[2] == 255; }
};

TEST(ShotDiagnostics, JitterMarksPixelsWhoseWholeBlockChanged) {
  const Picture a(10, 8);
  Picture b = a;
  b.block(1, 1, 6, 5, 141, 100, 100);  // 41 above: changed; a 6 x 5 patch holds 2 x 1 centres
  b.at(8, 6)[0] = 200;                  // a lone pixel is no block
  Picture c = a;
  EXPECT_EQ(markJitter(a.rgb, b.rgb, c.rgb, 10, 8, 40), 2u);
  EXPECT_TRUE(c.magenta(3, 3));
  EXPECT_TRUE(c.magenta(4, 3));
  EXPECT_FALSE(c.magenta(5, 3));

  Picture small = a;
  small.block(1, 1, 6, 5, 140, 100, 100);  // exactly 40: no change at threshold 40
  Picture none = a;
  EXPECT_EQ(markJitter(a.rgb, small.rgb, none.rgb, 10, 8, 40), 0u);
  EXPECT_EQ(markJitter(a.rgb, small.rgb, none.rgb, 10, 8, 0), 2u) << "with ids any change counts";
  EXPECT_EQ(markJitter(a.rgb, b.rgb, c.rgb, 4, 8, 0), 0u) << "narrower than 5";
}

TEST(ShotDiagnostics, ZFightMarksBlocksThatDifferAndCountsRedrawDifferences) {
  const Picture a(6, 5);
  Picture other = a;
  other.block(1, 1, 3, 3, 100, 125, 100);  // 25 above: the centre (2, 2) fights
  Picture again = a;
  again.at(0, 0)[2] = 0;  // a border pixel: not counted
  again.at(4, 3)[2] = 0;  // counted
  again.at(3, 3)[2] = 76; // 24: not above
  Picture marked = a;
  const ZFight z = markZFight(a.rgb, again.rgb, other.rgb, marked.rgb, 6, 5);
  EXPECT_EQ(z.fighting, 1u);
  EXPECT_EQ(z.redrawDiffers, 1u);
  EXPECT_EQ(marked.at(2, 2)[0], 255);
  EXPECT_EQ(marked.at(2, 2)[1], 0);
  EXPECT_EQ(marked.at(2, 2)[2], 0);
  const ZFight tiny = markZFight(a.rgb, again.rgb, other.rgb, marked.rgb, 2, 5);
  EXPECT_EQ(tiny.fighting, 0u);
}

TEST(ShotDiagnostics, PairsOfIdsAtTheRedPixelsSmallerFirst) {
  Picture marked(3, 1, 0), one(3, 1, 0), two(3, 1, 0);
  marked.block(0, 0, 3, 1, 255, 0, 0);
  one.at(0, 0)[0] = 7;  // id 7 against id 256 + 2
  two.at(0, 0)[0] = 2;
  two.at(0, 0)[1] = 1;
  one.at(1, 0)[0] = 9;  // 9 against 3: turned round
  two.at(1, 0)[0] = 3;
  one.at(2, 0)[0] = 3;
  two.at(2, 0)[0] = 9;
  const auto pairs = zfightPairs(marked.rgb, one.rgb, two.rgb);
  const std::map<std::pair<int, int>, int> want = {{{7, 258}, 1}, {{3, 9}, 2}};
  EXPECT_EQ(pairs, want);
}

}  // namespace
}  // namespace vesk
