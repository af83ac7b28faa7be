// The session's notices drawn on Mesa and read back: the notice box at half
// or a quarter of the height, a calibration's instructions in place of the
// pad notices with its target on the aim point, the scales by height, the
// hold-to-skip ring over a synthetic 2D layer, and the online notes.
#include "src/game_screen/overlay_notices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "game/runtime/runtime.h"
#include "render/gl.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::Overlay;
using vesk::test::channelAt;

// The base sets up the GL context first, because gl::load needs it to look up its functions; a
// non-null result stops the test before its body. TearDown shuts down only this shared object, so
// a test that makes further OverlayNotices must shut those down itself.
struct OverlayNoticesGl : vesk::test::GlTest {
  vesk::OverlayNotices notices;
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
  }
  void TearDown() override { notices.shutdown(); }

  // The frame of a picture of w x h pixels (and window units) at a time.
  static vesk::NoticeFrame frame(int w, int h) {
    vesk::NoticeFrame f;
    f.pw = f.ww = w;
    f.ph = f.wh = h;
    f.now = 10'000;
    return f;
  }
  // The first and last row above `below` whose pixel in column x a box
  // darkened over white.
  static std::pair<int, int> darkRows(const vesk::test::GlTarget& t, int x, int below = 1 << 20) {
    // The blue channel alone decides: under 200 counts as dark. Only the outermost dark rows are
    // kept, so light text inside a box does not split it, and with nothing dark the result is {-1,
    // -1}.
    const std::vector<std::uint8_t> px = t.rgba();
    int first = -1, last = -1;
    for (int y = 0; y < std::min(t.height(), below); ++y)
      if (channelAt(px, t.width(), x, y, 2) < 200) {
        if (first < 0) first = y;
        last = y;
      }
    return {first, last};
  }
};

// Column 160 runs through the middle of a picture 320 wide. The box's midpoint is expected at 240
// / 2 = 120, or at 240 / 4 = 60 while paused, give or take 1.5 rows for rounding.
TEST_F(OverlayNoticesGl, TheNoticeBoxSitsAtHalfTheHeightOrAQuarterWithThePauseOpen) {
  for (const bool paused : {false, true}) {
    vesk::test::GlTarget t(320, 240);
    t.clear(255, 255, 255);
    vesk::NoticeFrame f = frame(320, 240);
    f.padNotice = {"PAD 2 CONNECTED"};
    f.paused = paused;
    notices.draw(f);
    const auto [top, bottom] = darkRows(t, 160);
    ASSERT_GE(top, 0) << paused;
    EXPECT_NEAR((top + bottom) / 2.0, paused ? 60 : 120, 1.5) << paused;
    EXPECT_EQ(notices.notice.overlay.scale, 2) << "under 720 pixels";
  }
}

// A pad notice and a calibration are both set, and the calibration must win the shared notice box.
// The aim point is a fraction of the picture: 0.25 x 400 = column 100 and 0.2 x 300 = row 60.
TEST_F(OverlayNoticesGl, ACalibrationsLinesReplaceThePadNoticesAndItsTargetSitsOnTheAimPoint) {
  vesk::test::GlTarget t(400, 300);
  t.clear(255, 255, 255);
  vesk::NoticeFrame f = frame(400, 300);
  f.padNotice = {"PAD 2 CONNECTED"};
  f.calibrating = true;
  f.targetX = 0.25f;
  f.targetY = 0.2f;
  f.calibrationLines = {"SHOOT THE TOP LEFT"};
  notices.draw(f);
  EXPECT_EQ(notices.notice.overlay.lines, f.calibrationLines);
  EXPECT_EQ(notices.target.overlay.lines, (std::vector<std::string>{"\\ | /", "- + -", "/ | \\"}));
  EXPECT_EQ(notices.target.overlay.scale, 3);
  const auto [top, bottom] = darkRows(t, 100, 120);  // above the notice box
  EXPECT_NEAR((top + bottom) / 2.0, 60, 1.5) << "the target centred on (pw x, ph y)";
  // Without the limit the last dark row belongs to the lower box, the instructions about row 150.
  // One line at scale 2 is 2 x boxHeight(1) high, and half of that lies under the middle.
  const int boxBottom = darkRows(t, 100).second;
  EXPECT_NEAR(boxBottom, 150 + 0.5 * Overlay::boxHeight(1) * 2, 1.5) << "the instructions' box about the middle";
}

// 719 and 720 lines are the two sides of the step, and each scale goes up by one there. Each
// height gets its own OverlayNotices, so nothing carries over from the other.
TEST_F(OverlayNoticesGl, TheTrailerTagAndNoticeScalesChangeAt720Lines) {
  for (const auto& [ph, trailer, notice, target] : {std::tuple{719, 1, 2, 3}, std::tuple{720, 2, 3, 4}}) {
    vesk::test::GlTarget t(64, ph);
    vesk::OverlayNotices n;
    vesk::NoticeFrame f = frame(64, ph);
    f.trailer = true;
    f.trailerSwitchedAt = f.now - 999;
    f.padNotice = {"X"};
    f.calibrating = true;
    f.calibrationLines = {"X"};
    n.draw(f);
    EXPECT_EQ(n.trailerTag.overlay.lines, std::vector<std::string>{"Trailer Mode On (F7)"});
    EXPECT_EQ(n.trailerTag.overlay.scale, trailer) << ph;
    EXPECT_EQ(n.notice.overlay.scale, notice) << ph;
    EXPECT_EQ(n.target.overlay.scale, target) << ph;
    n.shutdown();
  }
  vesk::NoticeFrame late = frame(64, 48);
  late.trailerSwitchedAt = late.now - 1000;
  notices.draw(late);
  EXPECT_EQ(notices.trailerTag.state, 0) << "a second after the switch no tag";

  // The tag alone, read back: its box ends 6 pixels above the bottom and
  // is one text line high at its scale.
  for (const auto& [ph, scale] : {std::pair{719, 1}, std::pair{720, 2}}) {
    vesk::test::GlTarget t(400, ph);
    t.clear(255, 255, 255);
    vesk::OverlayNotices n;
    vesk::NoticeFrame f = frame(400, ph);
    f.trailerSwitchedAt = f.now - 10;
    n.draw(f);
    const auto [top, bottom] = darkRows(t, 200);
    // The rows run from 0 to ph - 1, so 6 free rows under the box leave ph - 7 as its last: 712 of
    // 719, 713 of 720.
    EXPECT_EQ(bottom, ph - 7) << ph;
    EXPECT_NEAR(bottom - top + 1, Overlay::boxHeight(1) * scale, 1) << ph;
    n.shutdown();
  }
}

TEST_F(OverlayNoticesGl, TheViewersHintsDrawInTheirFadingColoursAtTheBottom) {
  // Over white: the box's shade and the text's colour at each level, read
  // back, and how far above the bottom the box ends.
  const struct {
    std::uint64_t since;  // ms since the hint time
    int box;              // 255 x (1 - alpha / 255)
    std::array<int, 3> text;
  } kCases[] = {{0, 125, {215, 215, 197}}, {1750, 190, {107, 107, 98}}, {1000, 125, {215, 215, 197}}};
  // The same notices serve the cases in turn, full, half and full again, so the colours must
  // follow the level down and back up. An alpha of 130 leaves 255 - 130 = 125 of the white; at
  // 1750 ms it is 65, which leaves 190.
  for (const auto& c : kCases) {
    vesk::test::GlTarget t(320, 240);
    t.clear(255, 255, 255);
    vesk::NoticeFrame f = frame(320, 240);
    f.hints = true;
    f.viewerState = 2;
    f.hintTime = f.now - c.since;
    f.hintLines = {"SPACE PAUSE  R REPLAY"};
    notices.draw(f);
    const std::vector<std::uint8_t> px = t.rgba();
    int box = 0, text = 0, lowest = -1;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const int r = channelAt(px, 320, x, y, 0), g = channelAt(px, 320, x, y, 1), b = channelAt(px, 320, x, y, 2);
        // The margin of 2 takes up rounding in the blend. Box and text shades lie far apart, 125
        // against 215 and 190 against 107, so no pixel counts as both.
        if (std::abs(r - c.box) <= 2 && std::abs(g - c.box) <= 2 && std::abs(b - c.box) <= 2) {
          ++box;
          lowest = y;
        }
        text += std::abs(r - c.text[0]) <= 2 && std::abs(g - c.text[1]) <= 2 && std::abs(b - c.text[2]) <= 2;
      }
    EXPECT_GT(box, 0) << c.since;
    EXPECT_GT(text, 0) << c.since;
    EXPECT_EQ(lowest, 240 - 6 - 1) << "anchored 6 pixels above the bottom";
  }
  vesk::test::GlTarget t(320, 240);
  t.clear(255, 255, 255);
  vesk::NoticeFrame f = frame(320, 240);
  f.hints = true;
  f.viewerState = 2;
  // The end is exclusive: at exactly 2000 ms not one byte may differ from the cleared white, alpha
  // included.
  f.hintTime = f.now - 2000;
  f.hintLines = {"SPACE PAUSE"};
  notices.draw(f);
  const std::vector<std::uint8_t> px = t.rgba();
  EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](std::uint8_t v) { return v == 255; })) << "two seconds on: gone";
}

TEST_F(OverlayNoticesGl, TheSkipRingShowsAfterAFifteenthOfASecondInTheLetterboxBar) {
  vesk::test::RuntimeBoard board;
  board.mem.map(0x1000000, 0x10000);  // an empty 2D layer
  board.rt.letterbox = 40;
  // Each call draws on a fresh black picture and counts the pixels whose red channel passes 100,
  // which measures how much of the ring is filled. It fills in two seconds, so 1.0 s gives about
  // half the pixels of 2.0 s.
  const auto redPixels = [&](double held) {
    vesk::test::GlTarget t(320, 240);
    t.clear(0, 0, 0);
    vesk::NoticeFrame f = frame(320, 240);
    f.runtime = &board.rt;
    f.view = true;
    f.heldSeconds = held;
    notices.draw(f);
    const std::vector<std::uint8_t> px = t.rgba();
    int red = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) red += channelAt(px, 320, x, y, 0) > 100 ? 1 : 0;
    return red;
  };
  EXPECT_EQ(redPixels(0.15), 0);
  const int half = redPixels(1.0), full = redPixels(2.0);
  EXPECT_GT(half, 0);
  EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.1) << "half a ring at a second";
}

TEST_F(OverlayNoticesGl, OnlineTheHostsSkipNoteTheMessageAndTheRoundTripByLevel) {
  vesk::test::GlTarget t(640, 480);
  vesk::NoticeFrame f = frame(640, 480);
  f.online = true;
  f.skipNoteUntil = f.now + 1;
  f.message = "Waiting for player 2";
  f.netInfo = 1;
  f.measured = true;
  f.roundTripMs = 160;
  f.linkLevel = 2;
  f.lagging = true;
  notices.draw(f);
  EXPECT_EQ(notices.skipNote.overlay.lines, std::vector<std::string>{"Only the host can skip"});
  // The scale is a whole number: 320 / 184 is about 1.7 and becomes 1, though the limit would
  // allow 2.
  EXPECT_EQ(notices.skipNote.overlay.scale, 1) << "320 / 184 within the limit of 2";
  EXPECT_EQ(notices.message.overlay.lines, std::vector<std::string>{f.message});
  EXPECT_EQ(notices.roundTrip.overlay.lines, std::vector<std::string>{"160 ms  LAG"});
  // Index 1 is the green part of the colour, which tells the link levels apart here: 110 at level
  // 2, 230 at level 0.
  EXPECT_EQ(notices.roundTrip.overlay.color[1], 110);
  f.linkLevel = 0;
  f.lagging = false;
  f.roundTripMs = 40;
  notices.draw(f);
  EXPECT_EQ(notices.roundTrip.overlay.color[1], 230) << "recoloured on a new level";
  // Once the game has ended the tag keeps its last text, so the new 41 ms must not replace the 40
  // ms.
  f.onlineEnded = true;
  f.roundTripMs = 41;
  notices.draw(f);
  EXPECT_EQ(notices.roundTrip.overlay.lines, std::vector<std::string>{"40 ms"}) << "an ended game stops there";
}

}  // namespace
