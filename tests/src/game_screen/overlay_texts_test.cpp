// The numbers and lines of the session's texts over the game: scales by the
// picture's height, the hint's fade and colours, the round-trip tag, the
// skip ring's fill, the pause menu's lines, the developer lines, the retry
// rule and the CPU team's shown seats.
#include "src/game_screen/overlay_texts.h"

#include <gtest/gtest.h>

#include "game/input/pause.h"
#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::OverlayColours;

// The trailer, notice and target scales step up by one at 720 lines and not again. The limit grows
// with the height, 3 at 1080 and 6 at 2160, and is capped there: 4320 lines still give 6. Even 100
// lines give 1, so the text is not scaled away.
TEST(OverlayScales, TheTextLimitAndTheScalesAtTheirHeights) {
  const struct {
    int ph, limit, trailer, notice, target;
  } kCases[] = {{100, 1, 1, 2, 3}, {119, 1, 1, 2, 3}, {120, 1, 1, 2, 3}, {719, 2, 1, 2, 3},
                {720, 2, 2, 3, 4}, {1080, 3, 2, 3, 4}, {2160, 6, 2, 3, 4}, {4320, 6, 2, 3, 4}};
  for (const auto& c : kCases) {
    EXPECT_EQ(vesk::textScaleLimit(c.ph), c.limit) << c.ph;
    EXPECT_EQ(vesk::trailerScale(c.ph), c.trailer) << c.ph;
    EXPECT_EQ(vesk::noticeScale(c.ph), c.notice) << c.ph;
    EXPECT_EQ(vesk::targetScale(c.ph), c.target) << c.ph;
  }
}

// The level falls from 8 to 0 over the last 500 of 2000 ms: at 2750 there are 250 ms left, and 250
// / 500 x 8 = 4. A hint time of 0 means no hint, or the last case, 10 ms after it, would be full.
// The open panel needs no hint time, but only state 2 holds it at 8.
TEST(OverlayHint, FullForTwoSecondsFadingOverTheLastHalfAndItsColours) {
  const struct {
    bool panel;
    int state;
    std::uint64_t hint, now;
    int level;
  } kCases[] = {
      {true, 2, 0, 99999, 8},      // the panel open while it plays
      {true, 1, 0, 99999, 0},      // the panel open, not playing, no hint time
      {false, 2, 1000, 1000, 8},   {false, 2, 1000, 2500, 8},  // 500 ms left
      {false, 2, 1000, 2750, 4},   // 250 of the last 500 ms left
      {false, 2, 1000, 2999, 0},   // 1 ms left rounds to 0
      {false, 2, 1000, 3000, 0},   {false, 2, 0, 10, 0},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(vesk::hintLevel(c.panel, c.state, c.hint, c.now), c.level) << c.hint << " " << c.now;
  const OverlayColours full = vesk::hintColours(8);
  EXPECT_EQ(full.alpha, 130);
  EXPECT_EQ(full.text, (std::array<int, 3>{215, 215, 197}));
  // Level 4 halves each value of level 8 and drops the fraction: 215 / 2 = 107.5 gives 107 and 197
  // / 2 = 98.5 gives 98.
  const OverlayColours half = vesk::hintColours(4);
  EXPECT_EQ(half.alpha, 65);
  EXPECT_EQ(half.text, (std::array<int, 3>{107, 107, 98}));
}

TEST(OverlayRoundTrip, ColoursByLinkLevelAndTheLagMark) {
  EXPECT_EQ(vesk::roundTripColours(0).text, (std::array<int, 3>{120, 230, 120}));
  EXPECT_EQ(vesk::roundTripColours(1).text, (std::array<int, 3>{240, 210, 90}));
  EXPECT_EQ(vesk::roundTripColours(2).text, (std::array<int, 3>{255, 110, 90}));
  EXPECT_EQ(vesk::roundTripColours(2).alpha, 110);
  EXPECT_EQ(vesk::roundTripText(42, false), "42 ms");
  EXPECT_EQ(vesk::roundTripText(180, true), "180 ms  LAG");
}

TEST(OverlaySkipRing, NoRingUntilAFifteenthOfASecondAndHalfARingASecond) {
  EXPECT_EQ(vesk::skipRingFill(0.15, false), std::nullopt);
  EXPECT_FLOAT_EQ(*vesk::skipRingFill(1.0, false), 0.5f);
  // The fill is the held time over 2 seconds, capped at 1: 3.0 / 2 = 1.5 becomes a full ring.
  EXPECT_FLOAT_EQ(*vesk::skipRingFill(3.0, false), 1.0f);
  EXPECT_FLOAT_EQ(*vesk::skipRingFill(0.0, true), 1.0f) << "the skip runs";
}

TEST(PauseLines, TitleAndItemsByWhatTheMenuOffers) {
  vesk::game::Pause p;
  EXPECT_TRUE(vesk::pauseLinesOf(p).empty()) << "no optional item";
  p.open = true;
  p.settingsShown = true;
  p.photoShown = true;
  p.onlineGame = true;
  EXPECT_EQ(vesk::pauseLinesOf(p),
            (std::vector<std::string>{"PAUSED", "Continue", "Settings", "Photo Mode (offline only)", "Exit"}));
  // The index counts the items without the title: Continue is 0, Settings 1 and Photo Mode 2. With
  // no greyed item the result is -1.
  EXPECT_EQ(vesk::photoItemGreyed(p), 2);
  p.onlineGame = false;
  p.settingsShown = false;
  p.retryShown = true;
  EXPECT_EQ(vesk::pauseLinesOf(p), (std::vector<std::string>{"PAUSED", "Continue", "Photo Mode", "Retry Chapter", "Exit"}));
  EXPECT_EQ(vesk::photoItemGreyed(p), -1);
  // A game over brings its own title, drops Continue and offers the retry though this test does
  // not set retryShown.
  vesk::game::Pause over;
  over.open = true;
  over.gameOver = true;
  EXPECT_EQ(vesk::pauseLinesOf(over), (std::vector<std::string>{"GAME OVER", "Retry Chapter", "Exit"}));
}

TEST(HudLines, TheDeveloperLinesOfASyntheticGame) {
  vesk::test::RuntimeBoard board;
  vesk::port::Mem& mem = board.mem;
  // The seat records are written straight into memory: the first word holds the seat's state,
  // where 5 gives a line and 9 does not, and the lives, rounds and score stand at offsets 12, 61
  // and 8.
  const std::uint32_t p1 = board.rt.seat_record(0), p2 = board.rt.seat_record(1);
  mem.set32(p1, 5);
  mem.set32(p1 + 12, 3);
  mem.set8(p1 + 61, 6);
  mem.set32(p1 + 8, 12345);
  mem.set32(p2, 9);  // player 2 out: no line
  // Chapters are stored from 0, so 1 is shown as chapter 2; the 7 of the event is shown as it is.
  mem.set8(vesk::port::A::kChapter, 1);
  mem.set8(vesk::port::A::kArea, 7);
  mem.set32(vesk::port::A::kCameraDriveMode, 3);
  board.rt.frameNumber = 4242;
  board.rt.depthObjects = {0x500000, 0x500100};
  board.rt.drawModels.resize(5);
  EXPECT_EQ(vesk::hudLines(board.rt, true),
            (std::vector<std::string>{
                "P1  lives 3  rounds 6  score 12345", "frame 4242  shootable 2  drawn 5  PAUSED (P)",
                "chapter 2 event 7  camera drive 3",
                "HUD: the 2D layer (arcade / PC sprites); unported kinds are logged no-ops; F1 hides this"}));
  // With player 2 in play a second seat line comes in, and the frame line moves from index 1 to 2.
  mem.set32(p2, 5);
  mem.set32(p2 + 12, 1);
  EXPECT_EQ(vesk::hudLines(board.rt, false)[1], "P2  lives 1  rounds 0  score 0");
  EXPECT_EQ(vesk::hudLines(board.rt, false)[2], "frame 4242  shootable 2  drawn 5");
}

TEST(ChapterRetry, ARetryPointOfAChapterAndAPlayerInPlayAndNothingThatBlocks) {
  vesk::test::RuntimeBoard board;
  vesk::game::Runtime& rt = board.rt;
  // Seen as unsigned, -1 is a huge number, so a single upper bound can refuse it together with the
  // 4 tried below.
  EXPECT_FALSE(vesk::chapterRetryAllowed(rt, {})) << "no retry point: -1 compared unsigned";
  rt.retryChapter = 2;
  EXPECT_FALSE(vesk::chapterRetryAllowed(rt, {})) << "nobody in play then";
  rt.retryInPlay = {0, 1};
  EXPECT_TRUE(vesk::chapterRetryAllowed(rt, {}));
  rt.retryChapter = 4;
  EXPECT_FALSE(vesk::chapterRetryAllowed(rt, {}));
  rt.retryChapter = 0;
  // Each flag is set alone on a fresh RetryBlocks, so each has to refuse by itself. A flag added
  // to the struct is not covered until its member pointer joins this list.
  for (bool vesk::RetryBlocks::*block : {&vesk::RetryBlocks::online, &vesk::RetryBlocks::boss,
                                         &vesk::RetryBlocks::survival, &vesk::RetryBlocks::typing,
                                         &vesk::RetryBlocks::horde, &vesk::RetryBlocks::viewer}) {
    vesk::RetryBlocks b;
    b.*block = true;
    EXPECT_FALSE(vesk::chapterRetryAllowed(rt, b));
  }
  rt.coop4 = 1;
  EXPECT_FALSE(vesk::chapterRetryAllowed(rt, {})) << "four seats";
}

// teamSeats and freeSeats are bit masks with bit n for seat n: 0b1010 is seats 1 and 3, 0b1000
// seat 3 alone. A seat must be in the team's mask and, with many computers, free as well, so of
// those two only seat 3 is shown.
TEST(TeamSeats, ShownOfflineAndWithTwoComputersAndOnlyFreeSeatsWithMore) {
  const struct {
    int seat;
    bool team;
    int teamSeats;
    bool online;
    bool manyComputers;
    int freeSeats;
    bool shown;
  } kCases[] = {
      {1, false, 0b10, false, false, 0, false}, {0, true, 0b10, false, false, 0, false},
      {1, true, 0b10, false, false, 0, true},   {1, true, 0b10, true, false, 0, true},
      {1, true, 0b1010, true, true, 0b1000, false}, {3, true, 0b1010, true, true, 0b1000, true},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(vesk::teamSeatShown(c.seat, c.team, c.teamSeats, c.online, c.manyComputers, c.freeSeats), c.shown)
        << c.seat << " " << c.manyComputers;
}

}  // namespace
