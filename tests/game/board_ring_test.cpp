// The ring's output side on frames written by hand: priming, a dry ring's
// decay, the underrun's count and length, the fade-in after it, and the
// commands on the produced clock.
#include "game/audio/board_ring.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vesk::game::BoardRing;

// Constant frames go in through push and come out through take, so gaps, fades and clock positions
// show up as plain numbers. A frame is two floats, which puts frame n at index 2 * n. Writing
// moves the produced clock and taking moves the consumed one; queued commands are stamped from the
// second and released by the first.
void push(BoardRing& ring, int frames, float value = 0.5f) {
  const std::vector<float> v(2 * static_cast<size_t>(frames), value);
  ring.write(v.data(), static_cast<std::uint64_t>(frames));
}

std::vector<float> take(BoardRing& ring, int frames) {
  // Prefilled with -1, which is neither silence nor a pushed value, so a sample the ring fails to
  // write shows.
  std::vector<float> out(2 * static_cast<size_t>(frames), -1.0f);
  ring.take(out.data(), frames);
  return out;
}

TEST(BoardRing, TheOutputWaitsForTheAheadTimeButNoMoreThanTenMs) {
  struct Case {
    int ahead, primesAt;
  };
  // Priming needs the smaller of the ahead time and 441 frames: 882 and 7938 both stop at 441, 220
  // stays.
  for (const Case& c : {Case{882, 441}, Case{220, 220}, Case{7938, 441}}) {
    BoardRing ring;
    ring.start(c.ahead, false);
    push(ring, c.primesAt - 1);
    EXPECT_EQ(take(ring, 64)[0], 0.0f) << c.ahead << ": silent while priming";
    // Silence while priming does not move the consumed clock.
    EXPECT_EQ(ring.consumed(), 0u);
    push(ring, 1);
    EXPECT_EQ(take(ring, 64)[0], 0.5f) << c.ahead;
    EXPECT_EQ(ring.consumed(), 64u);
  }
}

TEST(BoardRing, ADryRingDecaysCountsItsUnderrunAndFadesInWhenRefilled) {
  BoardRing ring;
  ring.start(441, false);
  push(ring, 441);
  const auto out = take(ring, 441 + 300);
  EXPECT_EQ(out[2 * 440], 0.5f);
  // Each dry frame is 0.9 of the one before: 0.5, 0.45, 0.405.
  EXPECT_FLOAT_EQ(out[2 * 441], 0.45f) << "the last frame decays";
  EXPECT_FLOAT_EQ(out[2 * 442], 0.405f);
  EXPECT_EQ(ring.underruns, 1u);
  EXPECT_EQ(ring.underrunTotal, 300u);
  EXPECT_EQ(ring.underrunReport, 0u) << "reported once it ends";

  take(ring, 100);  // still dry: the same underrun grows
  // Frames of 1.0 make each sample equal to the fade's gain, n / 64.
  push(ring, 441, 1.0f);
  std::vector<float> back(2 * 64);
  EXPECT_TRUE(ring.take(back.data(), 64));
  EXPECT_EQ(ring.underruns, 1u);
  EXPECT_EQ(ring.underrunReport, 400u);
  EXPECT_EQ(ring.underrunTotal, 400u);
  EXPECT_EQ(back[0], 0.0f) << "a 64-frame fade-in";
  EXPECT_FLOAT_EQ(back[2 * 32], 0.5f);
  EXPECT_FLOAT_EQ(back[2 * 63], 63.0f / 64);
  EXPECT_EQ(take(ring, 1)[0], 1.0f);
}

TEST(BoardRing, CommandsFallDueAheadOfTheConsumedClockAndBoundTheChunk) {
  BoardRing ring;
  ring.start(100, false);
  push(ring, 100);
  take(ring, 50);  // consumed 50
  ring.queue(0xA00001);  // due at 150
  ring.queue(0xA00002);
  // The due frame, 50 + 100 = 150, comes before both 100 + 256 and the limit of 1000.
  EXPECT_EQ(ring.chunkEnd(1000, 256), 150u) << "a chunk ends where a command falls due";
  std::vector<std::uint32_t> due;
  ring.takeDue(due);
  EXPECT_TRUE(due.empty());
  push(ring, 50);
  ring.takeDue(due);
  EXPECT_EQ(due, (std::vector<std::uint32_t>{0xA00001, 0xA00002}));
  EXPECT_EQ(ring.chunkEnd(1000, 256), 406u);
  EXPECT_EQ(ring.chunkEnd(200, 256), 200u);
  // 150 produced less 50 consumed leaves 100 in the ring, so this fills it exactly.
  push(ring, static_cast<int>(BoardRing::kSize) - 100);
  EXPECT_FALSE(ring.room());
  EXPECT_EQ(ring.chunkEnd(100000, 256), ring.produced()) << "no room, no chunk";
  ring.queue(1);
  ring.reset();
  ring.takeAll(due);
  // The two are from the earlier takeDue; takeAll adds nothing.
  EXPECT_EQ(due.size(), 2u) << "a reset drops the queue";
  EXPECT_EQ(ring.produced() + ring.consumed() + ring.fill(), 0u);
}

}  // namespace
