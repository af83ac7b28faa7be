// Blood: drops, bursts, bleeding parts, floor splats, popped eyes and PC
// Mode's budget of blood tasks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/body_rom.h"
#include "tests/support/effect_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Routine addresses serve as keys: a task is counted and found again by the routine it was created
// with.
constexpr U kDrop = 0x44E70, kBurst = 0x44EF0, kBleed = 0x435A0, kSplat = 0x45230, kEye = 0x43970;
constexpr U kOwner = 0x510000;
constexpr U kPart = 0x510800;

using BloodHost = vesk::test::EffectHost;

struct Blood : ::testing::Test {
  Board board;
  BloodHost game{board};

  void SetUp() override {
    game.heap_reset();
    // The serial word at +8 and the tag at +12 make the owner look alive, and the effects reach it
    // from the part through +64. A burst ends when the serial changes, a bleed when the tag is
    // cleared.
    board.mem.set32(kOwner + 8, 0x10007);
    board.mem.set32(kOwner + 12, A::kTaskTag);
    board.mem.set32(kPart + 64, kOwner);
  }
  template <class Routine>
  bool frame(U task, Routine routine) {
    return game.frame(task, routine);
  }
  template <class Routine>
  int runToEnd(U task, Routine routine) {
    return game.runToEnd(task, routine);
  }
  std::vector<U> run(U from, U to) { return vesk::test::modelRun(from, to); }
  std::vector<std::vector<U>> callsOf(I fn) { return game.callsOf(fn); }
};

TEST_F(Blood, DropRunsThroughItsModels) {
  game.blood_drip_at(1, 2, 3);
  ASSERT_EQ(game.madeOf(kDrop), 1);
  // Counting both ends, 0x46B to 0x4A3 is 57 models; the 58th frame only ends the task.
  EXPECT_EQ(runToEnd(game.last(kDrop), &BloodHost::blood_drip), 58);
  EXPECT_EQ(game.models, run(0x46B, 0x4A3));
}

TEST_F(Blood, BurstScalesByTheFrontOfTheHitSphere) {
  // The drawn depth is the sphere's depth less its radius, so 10 - 2 puts the burst at 8. A near
  // burst is shrunk, to 0.55 at depth 8, while at 20.5 the scale has already reached its full 1.0.
  struct Case {
    F depth, radius, drawnDepth, scale;
  } cases[] = {{10, 2, 8, 0.55f}, {30, 2, 28, 1.0f}, {22.5f, 2, 20.5f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    // The host's records grow across cases, so they are emptied here to keep the counts below per
    // case.
    game.models.clear();
    game.coproCalls.clear();
    board.mem.setf32(kPart + 100, c.depth);
    board.mem.setf32(kPart + 116, c.radius);
    game.blood_burst_spawn(kPart);
    EXPECT_EQ(runToEnd(game.last(kBurst), &BloodHost::blood_burst), 30);
    EXPECT_EQ(game.models, run(7, 35));
    const auto moves = callsOf(18), scales = callsOf(19);
    ASSERT_EQ(moves.size(), 29u);
    EXPECT_EQ(std::bit_cast<F>(moves[0][2]), c.drawnDepth);
    EXPECT_NEAR(std::bit_cast<F>(scales[0][0]), c.scale, 1e-6);
  }
}

TEST_F(Blood, BurstEndsWhenItsOwnersRecordServesAnother) {
  game.blood_burst_spawn(kPart);
  const U burst = game.last(kBurst);
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(frame(burst, &BloodHost::blood_burst));
  // The record still holds a live tag, so only the new serial can end the burst. The fourth frame
  // ends before it draws, which leaves three models.
  board.mem.set32(kOwner + 8, 0x10099);
  EXPECT_FALSE(frame(burst, &BloodHost::blood_burst));
  EXPECT_EQ(game.models.size(), 3u);
}

// A drop in the frames in which the counter becomes 1, 21, 41, 61 and 81,
// while the owner lives.
TEST_F(Blood, BleedDropsEveryTwentyFrames) {
  struct Case {
    int ownerEnds;
    std::vector<int> drops;
    int endFrame;
  } cases[] = {{1000, {1, 21, 41, 61, 81}, 101}, {31, {1, 21}, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownerEnds);
    board.mem.set32(kOwner + 12, A::kTaskTag);
    game.part_bleed_spawn(kPart);
    const U bleed = game.last(kBleed);
    std::vector<int> drops;
    int end = 0;
    for (int n = 1; n <= 200 && end == 0; ++n) {
      // The tag goes before the frame runs, so with 31 the bleed ends in frame 31 itself. The
      // value 1000 lies past the loop's 200 frames and leaves the owner alive throughout.
      if (n == c.ownerEnds) board.mem.set32(kOwner + 12, 0);
      const int before = game.madeOf(kDrop);
      if (!frame(bleed, &BloodHost::part_bleed)) end = n;
      // The count of drops made is never reset between cases; a rise over one frame is what shows
      // a drop.
      if (game.madeOf(kDrop) > before) drops.push_back(n);
    }
    EXPECT_EQ(end, c.endFrame);
    EXPECT_EQ(drops, c.drops);
  }
}

TEST_F(Blood, SplatLiesOnTheDefaultFloor) {
  board.mem.setf32(A::kDefaultFloor, -3.5f);
  game.floor_blood_splat(4, 55, 6);
  const U t = game.last(kSplat);
  EXPECT_EQ(board.mem.f32(t + 32), 4.0f);
  // The height passed in, 55, is not used: the splat takes the default floor's -3.5.
  EXPECT_EQ(board.mem.f32(t + 36), -3.5f);
  EXPECT_EQ(board.mem.f32(t + 40), 6.0f);
  EXPECT_EQ(runToEnd(t, &BloodHost::floor_blood_splat_task), 120);
  EXPECT_EQ(game.models, std::vector<U>(119, 0x2C7));
}

TEST_F(Blood, EyeballSplatsInItsFirstFiveFloorFrames) {
  board.mem.set32(A::kSeats + 188, 0x511000);  // seat 0's player object, heading 0
  board.mem.setf32(A::kDefaultFloor, -1.0f);
  game.eyeball_pop_spawn(0, 0, 0, 0);
  const U eye = game.last(kEye);
  EXPECT_EQ(board.mem.u32(eye + 100), 0xBCDF0123u);
  EXPECT_EQ(board.mem.u32(eye + 48), 0xC000u);
  std::vector<bool> splats;  // on each frame that starts on the floor: a splat made
  int end = 0;
  for (int n = 1; n <= 400 && end == 0; ++n) {
    // This is read before the frame moves the eye, and a height equal to the floor at +60 counts
    // as on it.
    const bool onFloor = !(board.mem.f32(eye + 36) > board.mem.f32(eye + 60));
    const int before = game.madeOf(kSplat);
    if (!frame(eye, &BloodHost::eyeball_pop)) end = n;
    if (onFloor && end == 0) splats.push_back(game.madeOf(kSplat) > before);
  }
  EXPECT_EQ(end, 241);
  EXPECT_EQ(game.models, std::vector<U>(240, 0x77B));
  // Six or more floor frames are needed for the check that later ones make no splat to test
  // something, and the iterators at +5 rely on it too.
  ASSERT_GT(splats.size(), 5u);
  EXPECT_EQ(std::count(splats.begin(), splats.begin() + 5, true), 5);
  EXPECT_EQ(std::count(splats.begin() + 5, splats.end(), true), 0);
  EXPECT_EQ(game.madeOf(kSplat), 5);
}

TEST_F(Blood, PcModeBudgetOfNineTasks) {
  game.pcMode = 1;
  for (int k = 0; k < 10; ++k) game.blood_drip_at(0, 0, 0);
  EXPECT_EQ(game.madeOf(kDrop), 9);
  // Bleeds draw on the same budget as drops, so nine live drops leave no room for one.
  game.part_bleed_spawn(kPart);
  EXPECT_EQ(game.madeOf(kBleed), 0);
  // Running one drop to its end gives its place back. The made count covers ended tasks too and
  // rises to 10, while the live count stays at 9.
  runToEnd(game.made[0].second, &BloodHost::blood_drip);
  game.blood_drip_at(0, 0, 0);
  EXPECT_EQ(game.madeOf(kDrop), 10);
  EXPECT_EQ(game.bloodCount, 9);
}

}  // namespace
