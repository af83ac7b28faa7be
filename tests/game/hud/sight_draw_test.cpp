// The seats' sights drawn over a frame on Mesa and read back: sprite sights
// at the exact aim point, pixel art at whole pixels, the cut-scene settings,
// the pause box, style 11, the CPU label and the custom set's messages.
#include <gtest/gtest.h>

#include <cmath>

#include "game/hud/hud.h"
#include "port/layout.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using port::A;

class Sights : public test::HudGlTest {
 protected:
  void SetUp() override {
    HudGlTest::SetUp();
    hud.pcSprites = assets::PcSprites();
    hud.pcSpritesTried = true;
    mem.set16(A::kMode, 4);
    mem.set32(A::kSubMode, 2);
    mem.set32(A::kSeats, 5);
  }
  // PC sprites with the first seat's sight: a white 16 x 16 square.
  void sightSprites() {
    assets::PcSprites& s = hud.pcSprites;
    s.sprites.resize(1120);
    s.sprites[1118].width = s.sprites[1118].height = 16;
    s.sprites[1118].parts.push_back({0, 0, 16, 16, 0, 0, 1});
    s.pages[1] = assets::PcSprites::Page(65536, 0xFFFFFFFFu);
  }
  // The box of read-back pixels whose red channel is above the grey.
  struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  };
  Box redBox(const std::vector<std::uint8_t>& pic, int w, int h, int threshold = 150) {
    Box b;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (test::channelAt(pic, w, x, y, 0) > threshold && test::channelAt(pic, w, x, y, 1) < 90) {
          b.x0 = std::min(b.x0, x);
          b.y0 = std::min(b.y0, y);
          b.x1 = std::max(b.x1, x);
          b.y1 = std::max(b.y1, y);
        }
    return b;
  }
  std::vector<std::uint8_t> frame(test::GlTarget& t, float x, float y) {
    t.clear(100, 100, 100);
    Hud::Aims aims{};
    aims[0] = {x, y};
    hud.drawSights(rt, t.width(), t.height(), aims);
    return t.rgba();
  }
};

TEST_F(Sights, SpriteSightAtTheExactAimAndTwoAndAQuarterTimesItsSize) {
  sightSprites();
  hud.seatSights[0].style = kSightArcade;
  hud.seatSights[0].size = 4;  // sprite sights do not follow the size setting
  test::GlTarget t(1920, 1080);
  const auto pic = frame(t, 500, 300);
  const Box b = redBox(pic, 1920, 1080);
  // 16 x 2.25 = 36 pixels, from 500 - 18.
  EXPECT_EQ(b.x0, 482);
  EXPECT_EQ(b.x1, 517);
  EXPECT_EQ(b.y0, 282);
  EXPECT_EQ(b.y1, 317);
  EXPECT_TRUE(hud.seatInPlay[0]);
  float r[4];
  Hud::sightRect(16, 16, 1080, 500, 300, r);
  EXPECT_FLOAT_EQ(r[0], 482);
  EXPECT_FLOAT_EQ(r[1], 282);
  EXPECT_FLOAT_EQ(r[2], 36);
  EXPECT_FLOAT_EQ(r[3], 36);
}

TEST_F(Sights, PixelArtAtWholePixelsLessItsHotSpot) {
  hud.seatSights[0].style = kSightCross;
  test::GlTarget t(640, 480);
  for (const float aim : {200.0f, 200.9f}) {
    const auto pic = frame(t, aim, aim);
    const Box b = redBox(pic, 640, 480);
    // n 25, R 12: the vertical bar's rows 1..23 from floor(aim) - 12.
    EXPECT_EQ(b.y0, 200 - 12 + 1) << aim;
    EXPECT_EQ(b.y1, 200 - 12 + 23) << aim;
  }
}

TEST_F(Sights, CutSceneSettings) {
  sightSprites();
  hud.seatSights[0].style = kSightArcade;
  mem.set8(A::kLetterboxTarget, 3);
  ASSERT_TRUE(Hud::inCutscene(rt));
  test::GlTarget t(640, 480);
  hud.cutsceneCrosshairs = 1;
  auto pic = frame(t, 320, 240);
  const Box b = redBox(pic, 640, 480, 120);
  // 16 x 0.6 = 9.6 pixels about the aim; 40 % of the red over the grey.
  EXPECT_NEAR(b.x1 - b.x0 + 1, 10, 1);
  EXPECT_NEAR(test::channelAt(pic, 640, 320, 240, 0), 100 + 0.4 * 155, 3);
  EXPECT_FLOAT_EQ(hud.sightScale, 1);
  EXPECT_FLOAT_EQ(hud.sightFaint, 0);
  hud.cutsceneCrosshairs = 0;
  pic = frame(t, 320, 240);
  EXPECT_EQ(redBox(pic, 640, 480).x1, -1);
  EXPECT_TRUE(hud.seatInPlay[0]);
  hud.cutsceneCrosshairs = 2;
  pic = frame(t, 320, 240);
  EXPECT_EQ(test::channelAt(pic, 640, 320, 240, 0), 255);
}

TEST_F(Sights, WhoAimsAndWhatIsDrawn) {
  test::GlTarget t(640, 480);
  hud.seatSights[0].style = kSightCross;
  hud.pauseSel = 0;
  hud.seatInPlay.fill(true);
  EXPECT_EQ(redBox(frame(t, 320, 240), 640, 480).x1, -1);
  EXPECT_EQ(hud.seatInPlay, (std::array<bool, 4>{}));
  hud.pauseSel = -1;

  struct Case {
    std::uint16_t mode;
    std::uint32_t sub, state;
    bool inPlay;
  };
  const Case cases[] = {{4, 2, 5, true},  {4, 2, 8, true},  {4, 7, 5, false},
                        {4, 8, 5, false}, {5, 2, 5, false}, {4, 2, 4, false}};
  for (const Case& c : cases) {
    mem.set16(A::kMode, c.mode);
    mem.set32(A::kSubMode, c.sub);
    mem.set32(A::kSeats, c.state);
    const Box b = redBox(frame(t, 320, 240), 640, 480);
    EXPECT_EQ(hud.seatInPlay[0], c.inPlay) << c.mode << " " << c.sub << " " << c.state;
    EXPECT_EQ(b.x1 >= 0, c.inPlay) << c.mode << " " << c.sub << " " << c.state;
  }
  // Style 11: in play, nothing drawn, no texture made.
  mem.set32(A::kSeats, 5);
  hud.seatSights[0].style = kSightOff;
  hud.sightTex[0] = 0;
  hud.sightKey[0].clear();
  EXPECT_EQ(redBox(frame(t, 320, 240), 640, 480).x1, -1);
  EXPECT_TRUE(hud.seatInPlay[0]);
  EXPECT_EQ(hud.sightTex[0], 0u);
  EXPECT_TRUE(hud.sightKey[0].empty());
}

TEST_F(Sights, TheCpuLabelStandsBelowTheSight) {
  hud.seatSights[0].style = kSightRing;
  test::GlTarget t(640, 480);
  const auto without = frame(t, 320, 200);
  hud.seatCpuLabel[0] = true;
  const auto with = frame(t, 320, 200);
  int firstRow = -1, lastRow = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (test::channelAt(with, 640, x, y, 0) != test::channelAt(without, 640, x, y, 0)) {
        if (firstRow < 0) firstRow = y;
        lastRow = y;
      }
  // The label's top centre at 480 / 30 = 16 rows below the aim.
  EXPECT_GE(firstRow, 216);
  EXPECT_LT(lastRow, 216 + 40);
}

TEST_F(Sights, ABrokenCustomSetIsReportedOncePerChange) {
  test::TempDir dir;
  dir.write("sets/Gone/p1.png", "not a picture");
  hud.crosshairDirs = {dir.file("sets")};
  hud.seatSights[0].style = kSightCustom;
  hud.seatSights[0].custom = "Gone";
  test::GlTarget t(640, 480);
  ::testing::internal::CaptureStderr();
  const auto pic = frame(t, 320, 240);
  frame(t, 320, 240);
  std::string err = ::testing::internal::GetCapturedStderr();
  const std::string line =
      "crosshair: P1's custom set \"Gone\" not found or broken, drawing the simple cross\n";
  ASSERT_GE(err.size(), line.size());
  EXPECT_EQ(err.substr(err.size() - line.size()), line);
  EXPECT_EQ(err.rfind("crosshair: ", 0), 0u);
  EXPECT_EQ(err.find(line), err.size() - line.size()) << err;  // once
  // The simple cross stands in.
  EXPECT_GE(redBox(pic, 640, 480).x1, 0);
  // A new key reports again.
  hud.seatSights[0].size = 3;
  ::testing::internal::CaptureStderr();
  frame(t, 320, 240);
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(line), std::string::npos);
}

}  // namespace
}  // namespace vesk::game
