// The classic page's pointer and help: the hand with its shadow (pixels
// worked out by hand from the resampling rules), the click frames, clipping
// at the canvas's edges, the remake scale; the key hints of each page; the
// help lines' places and split.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "lang/language.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/lang/language_fixture.h"

namespace vesk::game {
namespace {

using test::Canvas;
using test::filled;
using test::MenuFont;

std::vector<int> pixel(const Canvas& c, int stride, int x, int y) {
  const std::uint8_t* p = c.data() + (std::size_t(y) * std::size_t(stride) + std::size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

int widened(int v) { return v << 3 | v >> 2; }

class PointerHand : public test::LanguageTest {
 protected:
  PointerHand() { fe.canvas = &canvas; }
  std::vector<int> at(int x, int y) const { return pixel(canvas, 640, x, y); }

  Frontend fe;
  MenuFont font{fe};
  Canvas canvas = filled(640, 480, 128);
};

TEST_F(PointerHand, TheHandAndItsShadowAtAPoint) {
  fe.drawHand(100, 100);
  // Inside, the hand's own colour (frame 249: red 31, green 20, blue 0).
  EXPECT_EQ(at(104, 106), std::vector<int>({255, 165, 0, 255}));
  // Right of the hand, the shadow only: the nine samples at x offsets
  // (10.5 - 1.6 + e) / 0.9 cover 1, 0.611 and 0, so a = 0.537 x 0.45 and
  // 128 x (1 - a) + 0.5 gives 97.
  EXPECT_EQ(at(110, 108), std::vector<int>({97, 97, 97, 255}));
  // Above and left of the point, and far away, nothing.
  EXPECT_EQ(at(99, 99), std::vector<int>({128, 128, 128, 255}));
  EXPECT_EQ(at(130, 130), std::vector<int>({128, 128, 128, 255}));

  // On a transparent canvas the shadow is black at its own opacity.
  canvas = filled(640, 480, 0, 0);
  fe.drawHand(100, 100);
  EXPECT_EQ(at(110, 108), std::vector<int>({0, 0, 0, 62}));
  EXPECT_EQ(at(104, 106), std::vector<int>({255, 165, 0, 255}));

  // At 0.55 over the gallery: the full shadow (a = 0.2475) takes the grey
  // to 96, then the hand at 0.55 over it.
  canvas = filled(640, 480, 128);
  fe.handAlpha = 0.55f;
  fe.drawHand(100, 100);
  EXPECT_EQ(at(104, 106), std::vector<int>({183, 134, 43, 255}));
}

TEST_F(PointerHand, TheClickFramesAndTheCursor) {
  for (int frame = 0; frame < 4; ++frame) {
    canvas = filled(640, 480, 128);
    fe.clickFrame = frame;
    fe.pointerX = 300;
    fe.pointerY = 200;
    fe.drawCursor();
    EXPECT_EQ(at(304, 206),
              std::vector<int>({widened(31 - 4 * frame), 165, widened(8 * frame), 255}))
        << frame;
  }
}

TEST_F(PointerHand, TheHandIsClippedByTheCanvas) {
  fe.drawHand(-3, -3);
  EXPECT_EQ(at(0, 0), std::vector<int>({255, 165, 0, 255}));
  fe.drawHand(635, 470);
  EXPECT_EQ(at(636, 472), std::vector<int>({255, 165, 0, 255}));
  // Nothing wraps round to the next row's start.
  for (int y = 470; y < 480; ++y) EXPECT_EQ(at(0, y), std::vector<int>({128, 128, 128, 255})) << y;
}

TEST_F(PointerHand, OnRemakePagesTheHandIsScaled) {
  fe.pageLook = 2;
  fe.scale = 2.0f;
  fe.logicalWidth = 854;
  Canvas big = filled(1708, 960, 128);
  fe.canvas = &big;
  fe.drawHand(100, 100);
  EXPECT_EQ(pixel(big, 1708, 208, 212), std::vector<int>({255, 165, 0, 255}));
  EXPECT_EQ(pixel(big, 1708, 199, 199), std::vector<int>({128, 128, 128, 255}));
  // 10 x 14 texels at 1.8 pixels each, then the shadow.
  EXPECT_EQ(pixel(big, 1708, 216, 220), std::vector<int>({255, 165, 0, 255}));
  EXPECT_EQ(pixel(big, 1708, 240, 250), std::vector<int>({128, 128, 128, 255}));
}

TEST_F(PointerHand, WithoutAHandPictureNothingIsDrawn) {
  Frontend bare;
  bare.canvas = &canvas;
  bare.drawHand(100, 100);
  bare.canvas = nullptr;
  bare.drawHand(100, 100);
  fe.canvas = nullptr;
  fe.drawHand(100, 100);
  EXPECT_TRUE(canvas == filled(640, 480, 128));
}

TEST_F(PointerHand, TheHintOfEachPage) {
  const struct {
    int page, group;
    bool vr;
    const char* hint;
  } cases[] = {
      {1, 0, true, "VR: put the headset on when the game starts    Enter/A Choose    Esc/B Quit"},
      {1, 0, false, "Enter/A Choose    Esc/B Quit"},
      {1, 2, true, "Enter/A Choose    Esc/B Back"},
      {1, 1, false, "Enter/A Choose    Esc/B Back"},
      {15, 0, false, "Type a name    Backspace/B Delete    Enter Done"},
      {16, 0, false, ""},
      {17, 0, false, ""},
      {19, 0, true, ""},
      {20, 0, false, "Up/Down Pick    Enter/A Play    Esc/B Back"},
      {21, 0, false, "Enter/A Choose    Esc/B No"},
      {100, 1, false, "Enter/A Change    Right-click List    Esc/B Back"},
      {2, 0, true, "Enter/A Choose    Esc/B Back"},
      {22, 0, false, "Enter/A Choose    Esc/B Back"},
      {0, 0, false, "Enter/A Choose    Esc/B Back"},
  };
  for (const auto& c : cases) {
    fe.pageId = c.page;
    fe.mainGroup = c.group;
    fe.vrHeadsetHint = c.vr;
    EXPECT_EQ(fe.hintFor(), c.hint) << c.page;
  }
}

// The help lines, compared with the small lines drawn where they belong.
class HelpLines : public PointerHand {
 protected:
  void expectLines(const std::vector<std::pair<std::string, int>>& lines) {
    Canvas want = filled(640, 480, 128);
    fe.canvas = &want;
    for (const auto& [text, y] : lines) fe.drawSmallRaw(text, y, false);
    fe.canvas = &canvas;
    EXPECT_TRUE(canvas == want);
  }
};

// The hint line, compared with the small line drawn dimmed at y 469: in the
// keys' and pads' words, and in a VR controller's button names while that
// controller's prompt style shows.
TEST_F(HelpLines, TheHintNamesTheVrControllersButtonsWhileTheirStyleShows) {
  const std::string choose = "Enter/A Choose    Esc/B Quit", name = "Type a name    Backspace/B Delete    Enter Done";
  const struct {
    int page, mode, style;
    std::string line;
  } cases[] = {
      {1, 0, 0, choose},
      {1, 1, 6, choose},                     // a PS5 pad's prompts
      {1, 0, 46, choose},                    // key prompts shown
      {1, 1, 46, "Trigger Choose    B Quit"},  // Meta Quest Touch
      {15, 1, 48, "Type a name    Menu Delete    Trackpad Done"},  // HTC Vive
  };
  for (const auto& c : cases) {
    canvas = filled(640, 480, 128);
    fe.pageId = c.page;
    fe.promptMode = static_cast<std::uint8_t>(c.mode);
    fe.promptStyle = c.style;
    fe.drawHint();
    Canvas want = filled(640, 480, 128);
    fe.canvas = &want;
    fe.drawSmallRaw(c.line, 469, true);
    fe.canvas = &canvas;
    EXPECT_TRUE(canvas == want) << c.page << " " << c.style << ": " << c.line;
    EXPECT_FALSE(canvas == filled(640, 480, 128)) << "a line was drawn";
  }
  fe.pageId = 16;  // no hint: nothing drawn
  canvas = filled(640, 480, 128);
  fe.drawHint();
  EXPECT_TRUE(canvas == filled(640, 480, 128));
}

TEST_F(HelpLines, AHelpThatFitsIsOneLine) {
  const struct {
    int page, style, y;
  } cases[] = {
      {100, 0, 450},  // a page with a hint
      {16, 0, 458},   // without
      {17, 1, 458},
      {17, 0, 453},  // the Gallery page in the Classic PC style
  };
  for (const auto& c : cases) {
    canvas = filled(640, 480, 128);
    fe.pageId = c.page;
    fe.style = c.style;
    fe.hoverHelp = "Open the Video settings";
    fe.drawHelp();
    expectLines({{"Open the Video settings", c.y}});
  }
  // Nothing without a help text.
  canvas = filled(640, 480, 128);
  fe.hoverHelp.clear();
  fe.drawHelp();
  EXPECT_TRUE(canvas == filled(640, 480, 128));
}

TEST_F(HelpLines, ALongHelpIsSplitAtTheCheapestSpace) {
  const std::string nearMiddle = std::string(40, 'x') + " 12" + std::string(40, 'y');
  const struct {
    std::string first, second;
  } cases[] = {
      // The space before the digits lies near the middle but costs 1000 more.
      {nearMiddle, std::string(20, 'z')},
      {std::string(40, 'x') + " /" + std::string(40, 'y'), std::string(20, 'z')},
      {std::string(40, 'x') + "/ " + std::string(40, 'y'), std::string(20, 'z')},
      // Two spaces as far from the middle: the earlier one.
      {std::string(41, 'x'), std::string(10, 'y') + " " + std::string(40, 'z')},
  };
  for (const auto& c : cases) {
    canvas = filled(640, 480, 128);
    fe.pageId = 100;
    fe.hoverHelp = c.first + " " + c.second;
    fe.drawHelp();
    expectLines({{c.first, 440}, {c.second, 440 + 12 + 4}});
  }
  // On a page without a hint the two lines start at 452.
  canvas = filled(640, 480, 128);
  fe.pageId = 16;
  fe.drawHelp();
  expectLines({{cases[3].first, 452}, {cases[3].second, 452 + 16}});
  // A long text without a space stays one line.
  canvas = filled(640, 480, 128);
  fe.hoverHelp = std::string(90, 'x');
  fe.drawHelp();
  expectLines({{fe.hoverHelp, 458}});
}

TEST_F(HelpLines, TrueTypeHelpWrapsAndMoreThanTwoLinesAreAnOverflow) {
  root.copy(test::kDejaVu, "data/fonts/DejaVuSans.ttf");
  use("xx", "lang.font = DejaVuSans.ttf\n");
  fe.pageId = 100;
  fe.shotCheck = true;
  std::string text;
  for (int i = 0; i < 8; ++i) text += "\xCE\xA9mega word ";
  fe.hoverHelp = "\xCE\xA9 short";
  fe.drawHelp();
  EXPECT_TRUE(fe.overflows.empty());
  fe.hoverHelp = text;
  fe.drawHelp();
  EXPECT_TRUE(fe.overflows.empty());  // two lines
  fe.hoverHelp = text + text;
  fe.drawHelp();
  ASSERT_EQ(fe.overflows.size(), 1u);
  EXPECT_EQ(fe.overflows[0].text, text + text);
  EXPECT_EQ(fe.overflows[0].amount, 640);
  EXPECT_EQ(fe.overflows[0].where, "screen 100");
}

}  // namespace
}  // namespace vesk::game
