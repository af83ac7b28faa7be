// The fast-play mode's phase of play, read from a runtime's synthetic work
// memory: each condition of play broken alone, the boss fights and the last
// chapter's final boss.
#include <gtest/gtest.h>

#include <functional>

#include "game/session/whizzo_clock.h"
#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::whizzoPhase;
using vesk::port::A;

// A runtime in the game's own play, player 2 in play.
struct PlayBoard : vesk::test::RuntimeBoard {
  // Sets every value that play needs, so that a case can break one and leave the rest whole.
  PlayBoard() {
    mem.set16(A::kMode, 4);
    mem.set32(A::kSubMode, 0x30002);  // only the low half counts
    mem.set8(A::kLetterboxTarget, 2);
    mem.set32(A::kShotsLive, 1);
    mem.set32(A::kSeats + A::kSeatBytes, 5);  // player 2 in play
    // Voice frames are measured against this 100: 100 and 98 lie 0 and 2 frames back and stop
    // play, 97 lies 3 back and does not.
    rt.frameNumber = 100;
  }
};

struct WhizzoPhaseTest : ::testing::Test, PlayBoard {
  // Raises the life bar and fills a whole row of the scene history, with 0xFF after the given
  // events. The padding lets the cases share one board, since a longer history leaves nothing
  // behind for the next.
  void bossIn(int chapter, std::vector<int> events) {
    mem.set8(A::kLifeBarUp, 1);
    mem.set8(A::kChapter, static_cast<std::uint8_t>(chapter));
    // Row 3 is written whatever the chapter, so chapters 2 and 0 are tested with the same events
    // that give the Magician in chapter 3.
    const std::uint32_t at = A::kSceneHistory + A::kSceneHistoryLength * 3;
    for (std::uint32_t i = 0; i < A::kSceneHistoryLength; ++i)
      mem.set8(at + i, i < events.size() ? static_cast<std::uint8_t>(events[i]) : 0xFF);
  }
};

TEST_F(WhizzoPhaseTest, PlayNeedsEveryConditionOfPlay) {
  EXPECT_EQ(whizzoPhase(rt), vesk::game::kWhizzoPlay);
  const struct {
    const char* what;
    std::function<void(PlayBoard&)> breakIt;
  } cases[] = {
      {"the attract", [](auto& t) { t.mem.set16(A::kMode, 3); }},
      {"another sub-mode", [](auto& t) { t.mem.set32(A::kSubMode, 0x20003); }},
      {"the bars' state", [](auto& t) { t.mem.set8(A::kLetterboxTarget, 4); }},
      {"cut-scene bars", [](auto& t) { t.rt.letterbox = 12; }},
      {"no live shots", [](auto& t) { t.mem.set32(A::kShotsLive, 0); }},
      {"the chapter-clear screen", [](auto& t) { t.rt.clearState.active = 1; }},
      {"flag bit 5", [](auto& t) { t.mem.set8(A::kModeFlags, 0x20); }},
      {"a voice frame", [](auto& t) { t.rt.voiceFrame = 100; }},
      {"two frames after it", [](auto& t) { t.rt.voiceFrame = 98; }},
      {"only players 3 and 4 in play",
       [](auto& t) {
         t.mem.set32(A::kSeats + A::kSeatBytes, 0);
         t.mem.set32(A::kSeatsExtra, 5);
         t.mem.set32(A::kSeatsExtra + A::kSeatBytes, 5);
       }},
  };
  for (const auto& c : cases) {
    // A new board for each case keeps one broken condition out of the next, and leaves the
    // fixture's own board in play for the check after the loop.
    PlayBoard t;
    c.breakIt(t);
    EXPECT_EQ(whizzoPhase(t.rt), vesk::game::kWhizzoNormal) << c.what;
  }
  rt.voiceFrame = 97;  // three frames on
  EXPECT_EQ(whizzoPhase(rt), vesk::game::kWhizzoPlay);
}

TEST_F(WhizzoPhaseTest, BossFightsAndTheFinalBoss) {
  // In chapter 3 the last event decides: {2, 3, 4} gives the Magician, {2, 3} does not. The two
  // histories of sixteen differ in their last event alone, 4 against 5.
  const struct {
    int chapter;
    std::vector<int> history;
    int phase;
  } cases[] = {
      {3, {2, 3, 4}, vesk::game::kWhizzoMagician},
      {3, {2, 3}, vesk::game::kWhizzoBoss},
      {3, {}, vesk::game::kWhizzoBoss},
      {3, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, vesk::game::kWhizzoMagician},
      {3, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5}, vesk::game::kWhizzoBoss},
      {2, {2, 3, 4}, vesk::game::kWhizzoBoss},  // every other chapter's boss
      {0, {2, 3, 4}, vesk::game::kWhizzoBoss},
  };
  for (const auto& c : cases) {
    bossIn(c.chapter, c.history);
    EXPECT_EQ(whizzoPhase(rt), c.phase) << c.chapter << " " << c.history.size();
  }
}

TEST(WhizzoPhase, WorkMemoryThatIsNotMappedIsNoPlay) {
  // No region is mapped, so reading faults; the call still returns, with the normal phase.
  vesk::port::Mem mem;
  std::vector<std::uint32_t> copro(256);
  vesk::port::Gxu gxu{copro.data(), copro.size()};
  vesk::game::Runtime rt{mem, gxu};
  EXPECT_EQ(whizzoPhase(rt), vesk::game::kWhizzoNormal);
  EXPECT_TRUE(mem.fault);
  EXPECT_EQ(mem.faultAddress, 0x51F000u);
}

}  // namespace
