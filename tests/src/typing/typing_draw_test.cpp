// The typing mode's word boxes over a game picture: drawn only while a
// typing game is in play, and placed in the picture's pixels whatever the
// window's units are.
#include "src/typing/typing_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/layout.h"
#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"
#include "tests/game/typing/typing_hud_fixture.h"
#include "tests/support/gl_target.h"

namespace vesk {
namespace {

constexpr int kW = 1280, kH = 720;
const test::Pixel kLockedBox{225, 35, 25, 255};

class TypingDraw : public test::TypingHudGl {
 protected:
  test::TypingHudBoard board;
  game::TypingHud hud;

  void SetUp() override {
    TypingHudGl::SetUp();
    board.rt.typingMode = true;
    gTyping = std::make_unique<game::Typing>();
    gTyping->config.boxShadow = false;
    gTyping->labels = {test::lockedWord()};
    board.mem.set16(port::A::kMode, 4);
  }
  void TearDown() override {
    hud.shutdown();
    gTyping.reset();
    TypingHudGl::TearDown();
  }
  // The columns and rows of the locked box's colour in a picture drawn with
  // the window of ww x wh units.
  std::vector<int> drawn(int ww, int wh) {
    test::GlTarget target(kW, kH);
    target.clear(0, 0, 0);
    drawTypingHud(hud, board.rt, kW, kH, ww, wh, 1);
    const auto pic = target.rgba();
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (test::pixelAt(pic, kW, x, y) == kLockedBox) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    return x1 < 0 ? std::vector<int>{} : std::vector<int>{x0, y0, x1, y1};
  }
};

TEST_F(TypingDraw, TheBoxLiesInThePicturesPixelsWhateverTheWindowsUnits) {
  const std::vector<int> same = drawn(kW, kH);
  ASSERT_EQ(same.size(), 4u);
  EXPECT_GT(same[0], kW / 2) << "the word's target is right of the centre";
  EXPECT_EQ(drawn(kW / 2, kH / 2), same) << "a window of half the units, as on a high-density display";
  EXPECT_EQ(drawn(1, 1).empty(), false) << "a window under 2 units counts as 1";
}

TEST_F(TypingDraw, NothingOutsideATypingGameInPlay) {
  struct Case {
    const char* what;
    bool typing;
    std::uint16_t mode;
  } cases[] = {{"the attract or a cut-in", true, 3}, {"no typing mode", false, 4}};
  for (const Case& c : cases) {
    board.rt.typingMode = c.typing;
    board.mem.set16(port::A::kMode, c.mode);
    EXPECT_TRUE(drawn(kW, kH).empty()) << c.what;
  }
  board.rt.typingMode = true;
  gTyping.reset();
  EXPECT_TRUE(drawn(kW, kH).empty()) << "no typing state";
}

}  // namespace
}  // namespace vesk
