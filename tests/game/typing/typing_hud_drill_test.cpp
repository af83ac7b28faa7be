// The practice drill's screen: its words where the drill put them and the
// header with the progress, the speed and the accuracy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/typing/typing_hud.h"
#include "tests/game/typing/typing_hud_fixture.h"
#include "tests/support/gl_target.h"

namespace vesk::game {
namespace {

// Checks the header text on its own first, then draws whole drill frames through GL and reads the
// pixels back. The fixture supplies a board with the test font, a drill of 30 words and a HUD; the
// frame tests set the labels, call drawDrill and find each box by the colour of its border. The
// header's stored key, its text plus its scale, tells which picture was made.
TEST(TypingHudDrill, TheHeaderCountsTheWordsServedUpToTheTotal) {
  Typing t;
  t.drillTotal = 30;
  EXPECT_EQ(TypingHud::drillHeader(t), "PRACTICE 0 / 30   WPM 0   ACCURACY 100%") << "nothing typed yet";
  // 90 letters are 18 words of five in half a minute, so 36 a minute; 90 right out of 100 keys
  // give 90%.
  t.drillShown = 12;
  t.stats.letters = 90;
  t.stats.misses = 10;
  t.stats.typingMs = 30000;
  EXPECT_EQ(TypingHud::drillHeader(t), "PRACTICE 12 / 30   WPM 36   ACCURACY 90%");
  t.drillShown = 31;
  EXPECT_EQ(TypingHud::drillHeader(t), "PRACTICE 30 / 30   WPM 36   ACCURACY 90%");
}

class TypingHudDrillScreen : public test::TypingHudGl {
 protected:
  test::TypingHudBoard board;
  Typing typing;
  TypingHud hud;

  void SetUp() override {
    TypingHudGl::SetUp();
    typing.config.boxShadow = false;
    typing.drillTotal = 30;
  }
  void TearDown() override {
    // Comes before the base teardown, whose GL error check then covers the release too.
    hud.shutdown();
    TypingHudGl::TearDown();
  }
  Typing::Label word(const std::string& text, float x, float y) {
    Typing::Label l;
    l.text = text;
    l.x = x;
    l.y = y;
    // Negative means no time bar; a bar would make the box taller than the 87 rows expected below.
    l.windowLeft = l.attackLeft = -1;
    return l;
  }
};

// The bounding box of the pixels of one colour.
struct Box {
  // Starts inside out, so a colour that shows nowhere leaves x1 at -1.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  float cx() const { return float(x0 + x1 + 1) / 2; }
  float cy() const { return float(y0 + y1 + 1) / 2; }
};
Box boxOf(const std::vector<std::uint8_t>& pic, int W, int H, test::Pixel colour) {
  Box b;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (test::pixelAt(pic, W, x, y) == colour) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

// 1280 x 720: frame factor 1.875, scale 3, header scale 2.
TEST_F(TypingHudDrillScreen, WordsSitWhereTheDrillPutThemUnderTheHeader) {
  const int W = 1280, H = 720;
  test::GlTarget target(W, H);
  target.clear(0, 0, 0);
  typing.labels = {word("lantern", 100, 50), word("ember", -120, -60)};
  typing.labels[0].locked = true;
  hud.drawDrill(typing, W, H);
  const auto pic = target.rgba();
  const Box locked = boxOf(pic, W, H, {225, 35, 25, 255}), other = boxOf(pic, W, H, {60, 220, 70, 255});
  // Seven letters of 8 pixels plus 10 make 66, and two rows make 29; both times the scale 3.
  EXPECT_EQ(locked.x1 - locked.x0 + 1, 198);
  EXPECT_EQ(locked.y1 - locked.y0 + 1, 87);
  EXPECT_NEAR(locked.cx(), 640 + 100 * 1.875f, 1);
  // y grows upwards in the drill but downwards in the picture: 50 lands at row 266.25.
  EXPECT_NEAR(locked.cy(), 360 - 50 * 1.875f, 1);
  EXPECT_NEAR(other.cx(), 640 - 120 * 1.875f, 1);
  EXPECT_NEAR(other.cy(), 360 + 60 * 1.875f, 1);
  EXPECT_EQ(hud.headerKey, "PRACTICE 0 / 30   WPM 0   ACCURACY 100%|2");
  const Box header = boxOf(pic, W, H, {235, 235, 225, 255});
  ASSERT_GE(header.x1, 0);
  EXPECT_NEAR(header.cx(), 640, 2);
  EXPECT_NEAR(header.cy(), 360 - 150 * 1.875f, 3);
  EXPECT_EQ(hud.header.width, (8 * 39 + 2) * 2);
}

TEST_F(TypingHudDrillScreen, AnEmptyDrillDrawsTheHeaderOnlyAndTheScaleFollowsTheWindow) {
  // Smaller than the window passed in: only the slots and keys are checked here, no pixels.
  test::GlTarget target(64, 48);
  hud.drawDrill(typing, 1920, 1080);
  EXPECT_TRUE(hud.slots.empty());
  EXPECT_EQ(hud.headerKey.substr(hud.headerKey.size() - 2), "|3") << "scale 4: header 3";
  hud.drawDrill(typing, 1920, 1800);
  EXPECT_EQ(hud.headerKey.substr(hud.headerKey.size() - 2), "|4");
  hud.drawDrill(typing, 640, 480);
  EXPECT_EQ(hud.headerKey.substr(hud.headerKey.size() - 2), "|2") << "scale 2: header 2";
}

}  // namespace
}  // namespace vesk::game
