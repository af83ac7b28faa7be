// The HUD-cover tally of the render run over pictures of the test's own: the
// middle region's bounds, the change threshold, the full-screen card limit,
// the frames above the threshold and the kept worst picture.
#include "src/game_screen/hud_cover.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "src/game_screen/layout_reports.h"
#include "tests/support/files.h"

namespace vesk {
namespace {

struct Picture {
  int width, height;
  std::vector<std::uint8_t> rgb;
  Picture(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 40) {}
  std::uint8_t* at(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3]; }
};

struct HudCoverTally : ::testing::Test {
  HudCoverTally() { gHudCover = {}; }
  ~HudCoverTally() override { gHudCover = {}; }
};

TEST_F(HudCoverTally, TheMiddleRegionAndTheChangeThreshold) {
  // On 6 x 6 the middle is rows and columns 0 to 4: 25 pixels.
  const Picture before(6, 6);
  Picture after = before;
  after.at(4, 4)[1] += 13;  // in the middle, changed
  after.at(0, 0)[2] -= 13;  // in the middle, changed
  after.at(2, 2)[0] += 12;  // not above 12
  after.at(5, 5)[0] += 100; // outside the middle
  after.at(5, 0)[0] += 100;
  EXPECT_DOUBLE_EQ(hudCover(before.rgb, after.rgb, 6, 6), 8.0);
  EXPECT_EQ(hudCover(before.rgb, after.rgb, 1, 1), 0) << "an empty middle";
  EXPECT_EQ(hudCover(before.rgb, {}, 6, 6), 0) << "a short picture";
}

// 71 x 29 has a middle of 50 x 20 pixels: each changed pixel is 0.1 %.
Picture changedPixels(const Picture& before, int count) {
  Picture after = before;
  for (int i = 0; i < count; ++i) after.at(10 + i % 50, 4 + i / 50)[0] = 255;
  return after;
}

TEST_F(HudCoverTally, CardsAboveTheThresholdAndTheWorstFrame) {
  gHudCover.threshold = 5;
  const Picture before(71, 29);
  std::FILE* out = std::tmpfile();
  hudCoverRecord(out, 30, before.rgb, changedPixels(before, 600).rgb, 71, 29, "shots");
  EXPECT_EQ(gHudCover.cardsLeftOut, 1) << "60.0 % is a full-screen card";
  EXPECT_EQ(gHudCover.sampled, 0);
  EXPECT_EQ(gHudCover.folder, "shots");

  Picture worst = changedPixels(before, 599);
  worst.at(0, 0)[1] = 200;  // outside the middle: marked all the same
  hudCoverRecord(out, 60, before.rgb, worst.rgb, 71, 29, "other");
  hudCoverRecord(out, 90, before.rgb, changedPixels(before, 50).rgb, 71, 29, "other");
  hudCoverRecord(out, 120, before.rgb, changedPixels(before, 80).rgb, 71, 29, "other");
  EXPECT_EQ(test::textOf(out),
            "HUDCOVER frame 60: 59.9 % of the middle 70 % (over 5.0 %)\n"
            "HUDCOVER frame 120: 8.0 % of the middle 70 % (over 5.0 %)\n")
      << "5.0 % is not over the threshold";
  std::fclose(out);
  EXPECT_EQ(gHudCover.sampled, 3);
  EXPECT_EQ(gHudCover.above, 2);
  EXPECT_DOUBLE_EQ(gHudCover.sum, 59.9 + 5 + 8);
  EXPECT_DOUBLE_EQ(gHudCover.max, 59.9);
  EXPECT_EQ(gHudCover.maxFrame, 60u);
  EXPECT_EQ(gHudCover.folder, "shots") << "the first folder stays";
  ASSERT_EQ(gHudCover.pixels.size(), worst.rgb.size());
  EXPECT_EQ(gHudCover.width, 71);
  EXPECT_EQ(gHudCover.height, 29);
  Picture kept = worst;
  kept.rgb = gHudCover.pixels;
  EXPECT_EQ(std::vector<std::uint8_t>(kept.at(0, 0), kept.at(0, 0) + 3), (std::vector<std::uint8_t>{255, 0, 255}));
  EXPECT_EQ(std::vector<std::uint8_t>(kept.at(10, 4), kept.at(10, 4) + 3), (std::vector<std::uint8_t>{255, 0, 255}));
  EXPECT_EQ(std::vector<std::uint8_t>(kept.at(70, 28), kept.at(70, 28) + 3), (std::vector<std::uint8_t>{40, 40, 40}));
}

TEST_F(HudCoverTally, AtMostSixtyLines) {
  gHudCover.threshold = 0;
  const Picture before(71, 29);
  const Picture after = changedPixels(before, 10);
  std::FILE* out = std::tmpfile();
  for (int frame = 0; frame < 70; ++frame) hudCoverRecord(out, static_cast<std::uint64_t>(frame), before.rgb, after.rgb, 71, 29, "s");
  EXPECT_EQ(test::linesOf(test::textOf(out)).size(), 60u);
  std::fclose(out);
  EXPECT_EQ(gHudCover.above, 70);
  EXPECT_EQ(gHudCover.printed, 60);
}

}  // namespace
}  // namespace vesk
