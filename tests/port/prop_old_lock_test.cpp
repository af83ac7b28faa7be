// The old lock: a shot's swing and how it dies away, the self-swing while the
// camera drives in mode 1 (and the shots it then ignores), the timed break.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kLock = 0x3E630, kMark = 0x42F20, kCameraFrame = 0x51EB9C, kDriveMode = 0x51F630;

struct OldLock : ::testing::Test, PropStage {
  U lock = 0;
  void SetUp() override {
    rom.row(68, PropRow::of(68));
    lock = spawn({.routine = kLock, .prop = 68, .at = {0, 0, 30}});
    board.mem.setf32(lock + 148, 1.0f);
  }
  I angle() { return board.mem.s32(lock + 52); }
  bool swinging() { return (board.mem.u32(lock + 88) & (1u << 28)) != 0; }
};

TEST_F(OldLock, ShotSwingsThirtyThreeFramesAndRestsAtZero) {
  frame();
  frame({{lock, 0}});
  game.cues.clear();
  game.created.clear();
  frame();
  EXPECT_EQ(game.cues, std::vector<U>{0xA0120C});
  EXPECT_EQ(game.made(kMark).size(), 1u);
  ASSERT_TRUE(swinging());
  I widest = 0;
  int frames = 1;
  std::vector<I> amplitudes{4608};
  while (swinging() && frames < 100) {
    widest = std::max(widest, std::abs(angle()));
    amplitudes.push_back(board.mem.s32(lock + 796));
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 33);
  EXPECT_EQ(angle(), 0);
  EXPECT_LE(widest, 4608);
  EXPECT_GT(widest, 4500);
  // 15 frames at full amplitude, then 18 that each lose 256.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(amplitudes[static_cast<std::size_t>(k)], 4608) << k;
  EXPECT_EQ(amplitudes.back(), 4608 - 17 * 256);
  EXPECT_EQ(board.mem.s32(lock + 796), 0);
  frame();
  EXPECT_EQ(angle(), 0);
}

TEST_F(OldLock, DrivenCameraSwingsItByItselfAndShotsAreIgnored) {
  frame();
  board.mem.set32(kDriveMode, 1);
  game.cues.clear();
  game.created.clear();
  std::vector<int> starts;
  for (int n = 1; n <= 45 + 64 + 1; ++n) {
    frame();
    if (board.mem.s32(lock + 800) == 4096) starts.push_back(n);  // the phase after a start frame
  }
  EXPECT_EQ(starts, (std::vector<int>{46, 78, 110}));
  EXPECT_TRUE(game.cues.empty());
  EXPECT_TRUE(game.made(kMark).empty());
  // Once the mode has been 1, shots do nothing even after it changes.
  board.mem.set32(kDriveMode, 0);
  while (swinging()) frame();
  frame({{lock, 1}});
  frame();
  EXPECT_FALSE(swinging());
  EXPECT_TRUE(game.cues.empty());
}

TEST_F(OldLock, BreaksOnThe227thFramePastCameraFrame521) {
  board.mem.setf32(kCameraFrame, 521.0f);
  for (int n = 0; n < 300; ++n) frame();
  EXPECT_TRUE(alive(lock));
  board.mem.setf32(kCameraFrame, 521.5f);
  int frames = 0;
  while (alive(lock) && frames < 500) {
    game.cues.clear();
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 227);
  EXPECT_EQ(game.cues, std::vector<U>{0xA01300});
}

}  // namespace
