// The HUD's own text HUD of the PC look without PC sprites: the seat
// blocks, the middle text and the boss bar, as the overlays' lines.
#include <gtest/gtest.h>

#include "game/hud/hud.h"
#include "port/layout.h"
#include "tests/game/hud/hud_fixture.h"

namespace vesk::game {
namespace {

using port::A;
using Lines = std::vector<std::string>;

// Starts in mode 4, sub-mode 2, where the middle text is left alone, so a test that wants that
// text has to change the mode or sub-mode itself.
class PlaceholderHud : public test::HudGlTest {
 protected:
  void SetUp() override {
    HudGlTest::SetUp();
    mem.set16(A::kMode, 4);
    mem.set32(A::kSubMode, 2);
  }
  std::uint32_t seat(int s) { return A::kSeats + A::kSeatBytes * std::uint32_t(s); }
  // Draws the whole placeholder, not seat s alone, so a call also brings the middle text and the
  // boss bar up to date for tests that read hud.placeholder. The result refers to the HUD's own
  // lines; compare it before the next draw.
  const Lines& block(int s) {
    hud.drawPlaceholder(rt, 640, 480, 1);
    return hud.seatLabel[std::size_t(s)].lines;
  }
};

TEST_F(PlaceholderHud, SeatBlocks) {
  struct Case {
    std::uint32_t state;
    std::int32_t score;
    std::int32_t lives;
    std::uint8_t rounds;
    std::uint32_t count;
    std::uint64_t frame;
    Lines lines;
  };
  // A negative score shows as zeros and a long one keeps all its digits, while 12 lives stop at
  // nine marks. The continue digit is the count over 0x1000, rounded down: 0x9000 gives 9, 0x3FFF
  // gives 3. RELOAD! and PRESS START depend on the frame number.
  const Case cases[] = {
      {5, -50, 3, 2, 0, 0, {"1P  0000000", "LIFE * * * ", "AMMO | | . . . . ", ""}},
      {5,
       123456789,
       12,
       6,
       0,
       0,
       {"1P  123456789", "LIFE * * * * * * * * * ", "AMMO | | | | | | ", ""}},
      {5, 7, 0, 0, 0, 10, {"1P  0000007", "LIFE ", "AMMO . . . . . . ", "RELOAD!"}},
      {5, 7, -2, 0, 0, 50, {"1P  0000007", "LIFE ", "AMMO . . . . . . ", ""}},
      {4, 0, 0, 0, 0x9000, 0, {"1P  0000000", "CONTINUE? 9", "PRESS START"}},
      {4, 0, 0, 0, 0x3FFF, 45, {"1P  0000000", "CONTINUE? 3", ""}},
      {6, 10, 0, 0, 0, 0, {"1P  0000010", "GAME OVER"}},
      {9, 0, 0, 0, 0, 0, {"1P  0000000", "PRESS START", "(key 1)"}},
  };
  for (const Case& c : cases) {
    mem.set32(seat(0), c.state);
    mem.set32(seat(0) + 8, static_cast<std::uint32_t>(c.score));
    mem.set32(seat(0) + 12, static_cast<std::uint32_t>(c.lives));
    mem.set8(seat(0) + 61, c.rounds);
    mem.set32(seat(0) + 160, c.count);
    rt.frameNumber = c.frame;
    EXPECT_EQ(block(0), c.lines) << c.state << " " << c.score;
  }
  // The loop writes seat 0 alone, so this seat still shows its own prompt to join.
  EXPECT_EQ(block(1), (Lines{"2P  0000000", "PRESS START", "(key 2 / middle button)"}));
}

TEST_F(PlaceholderHud, ContinueCountOfTheLastSeatsAndTheMiddleText) {
  mem.set32(seat(1), 4);
  mem.set32(seat(1) + 160, 0x1000);
  mem.set32(A::kContinueCountdown, 0x7800);
  EXPECT_EQ(block(1)[1], "CONTINUE? 1");
  // In sub-mode 4 the seat shows the shared countdown instead of its own count: 0x7800 gives 7,
  // where 0x1000 gave 1.
  mem.set32(A::kSubMode, 4);
  EXPECT_EQ(block(1)[1], "CONTINUE? 7");
  EXPECT_EQ(hud.placeholder[0].lines, Lines{"CONTINUE?  7"});

  struct Case {
    std::uint16_t mode;
    std::uint32_t sub;
    const char* middle;  // "" when the middle text is not drawn
  };
  const Case cases[] = {{5, 3, "GAME OVER"}, {5, 9, "GAME OVER"}, {5, 2, ""}, {4, 2, ""}};
  for (const Case& c : cases) {
    // A marker that survives the draw proves the text was not touched, which an empty list could
    // not tell from a cleared one.
    hud.placeholder[0].lines = {"before"};
    mem.set16(A::kMode, c.mode);
    mem.set32(A::kSubMode, c.sub);
    block(0);
    EXPECT_EQ(hud.placeholder[0].lines, Lines{*c.middle ? c.middle : "before"})
        << c.mode << " " << c.sub;
  }
}

TEST_F(PlaceholderHud, BossBar) {
  mem.set8(A::kLifeBarUp, 1);
  struct Case {
    std::int16_t life;
    int full;
  };
  // One mark for each 8 of life, rounded down and held to 0 to 38: 303 gives 37, 304 fills the bar
  // and 3000 adds nothing.
  const Case cases[] = {{-8, 0}, {-7, 0}, {15, 1}, {16, 2}, {303, 37}, {304, 38}, {3000, 38}};
  for (const Case& c : cases) {
    mem.set16(A::kLifeBarShown, static_cast<std::uint16_t>(c.life));
    block(0);
    EXPECT_EQ(hud.placeholder[1].lines, Lines{"BOSS " + std::string(std::size_t(c.full), '#') +
                                              std::string(std::size_t(38 - c.full), '.')})
        << c.life;
  }
}

}  // namespace
}  // namespace vesk::game
