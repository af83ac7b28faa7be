// Motions and poses: looping, blends on both layers, the hold and hand-over
// of layer 2, the blend of angles, the angle forms and PC Mode's image.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/body_rom.h"

namespace {

using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kObj = 0x510000;
constexpr int kType = 5;
constexpr U kFrameBytes = 32;  // 12 + 6 x 3 joints, rounded up to four

// A pose: the root at height y, joint j's angles (x, y, z) from angles[j].
std::vector<std::uint8_t> pose(F y, const std::vector<std::array<std::uint16_t, 3>>& angles) {
  std::vector<std::uint8_t> b(12 + 6 * angles.size());
  std::memcpy(b.data() + 4, &y, 4);
  for (std::size_t j = 0; j < angles.size(); ++j) std::memcpy(b.data() + 12 + 6 * j, angles[j].data(), 6);
  return b;
}

// Root joint 0, a top part (joint 1) and below it a part with accumulated
// angles (joint 2). Motions 1 to 3 have ten frames; frame f of motion m has
// the root at height 10m + f.
struct Motions : ::testing::Test {
  Board board;
  TestHost game{board};
  BodyRom rom{board};
  std::array<U, 4> frames{};

  void SetUp() override {
    game.heap_reset();
    rom.body(kType, 0, {{.model = 1, .joint = 1, .children = {{.model = 2, .joint = 2, .accumulated = true}}}}, 3);
    for (int m = 1; m <= 3; ++m) {
      std::vector<std::vector<std::uint8_t>> f;
      for (int k = 0; k < 10; ++k)
        f.push_back(pose(static_cast<F>(10 * m + k),
                         {{0, 0, 0}, {0, static_cast<std::uint16_t>(0x1000 * m), 0}, {0, static_cast<std::uint16_t>(0x800 + k), 0}}));
      frames[m] = rom.motion(m, f);
    }
    game.body_init(kObj, kType, 1);
  }
  U u8(U off) { return board.mem.u8(kObj + off); }
  // One frame as an enemy's: the body's steps, then the counters.
  void tick() {
    game.body_motion2_frame_flags(kObj);
    game.body_motion_advance(kObj);
    game.body_pose(kObj);
    game.body_motion2_advance(kObj);
    board.mem.set32(kObj + 248, board.mem.u32(kObj + 248) + 1);
    if (u8(966) & 0x20) board.mem.set32(kObj + 268, board.mem.u32(kObj + 268) + 1);
  }
  // The frame of motion m that a pose address is, or -1.
  int frameOf(int m, U address) {
    const U d = address - frames[m];
    return d < 10 * kFrameBytes && d % kFrameBytes == 0 ? static_cast<int>(d / kFrameBytes) : -1;
  }
  F rootY(U pose) { return board.mem.f32(pose + 4); }
};

TEST_F(Motions, LoopShowsFrameZeroOnlyInTheFirstCycle) {
  game.set_motion(kObj, 1);
  std::vector<int> shown, events;
  for (int k = 0; k < 28; ++k) {
    tick();
    shown.push_back(frameOf(1, board.mem.u32(kObj + 216)));
    if (u8(965) & 0x10) events.push_back(shown.back());
  }
  std::vector<int> want;
  for (int f = 0; f < 10; ++f) want.push_back(f);
  for (int c = 0; c < 2; ++c)
    for (int f = 1; f < 10; ++f) want.push_back(f);
  EXPECT_EQ(shown, want);
  EXPECT_EQ(events, (std::vector<int>{9, 9, 9}));
}

// The cycle counts +246 and +266 are signed: from 0x8000 cycles on they are
// negative and no longer below the count of cycles played, so a cycle's last
// frame raises its end event no more, on either layer.
TEST_F(Motions, CycleEndEventsStopWhenTheCycleCountTurnsNegative) {
  struct Case {
    int layer;
    U cycles;
    bool event;
  } cases[] = {{1, 0x7FFF, true}, {1, 0x8000, false}, {2, 0x7FFF, true}, {2, 0x8000, false}};
  for (const Case& c : cases) {
    game.set_motion(kObj, 1);
    if (c.layer == 2) game.set_motion2(kObj, 2);
    // The counter at the last frame of the cycle.
    board.mem.set32(kObj + (c.layer == 1 ? 248 : 268), 10 * c.cycles + 9);
    tick();
    EXPECT_EQ(board.mem.u16(kObj + (c.layer == 1 ? 246 : 266)), c.cycles) << c.layer;
    EXPECT_EQ((u8(965) & (c.layer == 1 ? 0x10 : 0x20)) != 0, c.event) << "layer " << c.layer << ", " << c.cycles;
  }
}

TEST_F(Motions, BlendCompletesAtItsLengthAndPlaysFromTheStartFrame) {
  game.set_motion(kObj, 1);
  tick();
  tick();
  game.set_motion_blend(kObj, 2, 3, 8);
  const U result = board.mem.u32(kObj + 220);
  for (U counter = 1; counter <= 8; ++counter) {
    ASSERT_EQ(board.mem.u32(kObj + 248), counter);
    tick();
    EXPECT_EQ(board.mem.u32(kObj + 216), result);
    EXPECT_EQ((u8(965) & 0x40) != 0, counter == 8) << counter;
  }
  EXPECT_EQ(rootY(result), 23.0f) << "the target at step 8 of 8";
  EXPECT_EQ(board.mem.u16(result + 12 + 6 + 2), 0x2000u);
  tick();
  EXPECT_EQ(frameOf(2, board.mem.u32(kObj + 216)), 3);
  EXPECT_EQ(board.mem.u32(kObj + 248), 4u) << "the counter set to the start frame, then counted";
  EXPECT_EQ(u8(966) & 0x02, 0);
}

TEST_F(Motions, JointBlendTakesTheShorterOrientation) {
  constexpr U kSrc = 0x512000, kDst = 0x512100, kOut = 0x512200;
  struct Case {
    std::array<std::uint16_t, 3> from, to;
    I w;
    std::array<std::uint16_t, 3> want;
  } cases[] = {
      {{0x1000, 0, 0}, {0x9000, 0, 0}, 65536, {0x1000, 0x8000, 0x8000}},  // the equivalent target
      {{0x1000, 0, 0}, {0x9000, 0, 0}, 32768, {0x1000, 0xC000, 0xC000}},
      {{0x1000, 0, 0}, {0x9000, 0, 0}, 0, {0x1000, 0, 0}},
      {{0x1000, 0, 0}, {0x7000, 0, 0}, 32768, {0x4000, 0, 0}},           // 0x6000 away: kept
      {{0xF000, 0, 0}, {0x1000, 0, 0}, 32768, {0x0000, 0, 0}},           // across 0
  };
  for (const Case& c : cases) {
    for (U j = 0; j < 3; ++j)
      for (U a = 0; a < 3; ++a) {
        board.mem.set16(kSrc + 12 + 6 * j + 2 * a, j == 1 ? c.from[a] : 0);
        board.mem.set16(kDst + 12 + 6 * j + 2 * a, j == 1 ? c.to[a] : 0);
      }
    game.pose_blend_joints(kObj, kSrc, kDst, kOut, c.w);
    for (U a = 0; a < 3; ++a) EXPECT_EQ(board.mem.u16(kOut + 18 + 2 * a), c.want[a]) << c.w << " axis " << a;
  }
}

TEST_F(Motions, TurnStepsTheHeadingOverTheBlend) {
  game.set_motion(kObj, 1);
  tick();
  board.mem.set32(kObj + 48, 0);
  game.turn_motion_set_speed(kObj, 2, 0, 3, 0x4000);
  for (U k = 1; k <= 3; ++k) {
    tick();
    EXPECT_EQ(board.mem.u32(kObj + 48), 0x1555 * k);
  }
}

TEST_F(Motions, SecondMotionOffWhileLayerTwoIsOffChangesNothing) {
  game.set_motion(kObj, 1);
  tick();
  std::vector<std::uint8_t> before(968), after(968);
  for (U k = 0; k < 968; ++k) before[k] = board.mem.u8(kObj + k);
  game.body_second_motion(kObj, 0);
  for (U k = 0; k < 968; ++k) after[k] = board.mem.u8(kObj + k);
  EXPECT_EQ(after, before);
}

TEST_F(Motions, HoldFadesLayerTwoAtItsCycleEnd) {
  game.set_motion(kObj, 1);
  tick();
  game.set_motion_blend_hold(kObj, 2, 0, 2, 4);
  // The cycle event is raised while the last frame shows; the fade starts
  // in the next frame and ends layer 2 after its length.
  int cycleAt = 0, fadeAt = 0, offAt = 0;
  for (int k = 1; k <= 40 && offAt == 0; ++k) {
    tick();
    if (fadeAt == 0 && (u8(966) & 0x40)) fadeAt = k;
    if (cycleAt == 0 && (u8(965) & 0x20) && !(u8(966) & 0x04)) cycleAt = k;
    if (fadeAt != 0 && !(u8(966) & 0x20)) offAt = k;
  }
  EXPECT_GT(cycleAt, 2);
  EXPECT_EQ(fadeAt, cycleAt + 1);
  EXPECT_GT(offAt, fadeAt);
  EXPECT_LE(offAt, fadeAt + 6);
}

TEST_F(Motions, HandOverTakesLayerTwosMotionFrameAndCounter) {
  game.set_motion(kObj, 1);
  game.set_motion2(kObj, 3);
  for (int k = 0; k < 4; ++k) tick();
  game.set_motion2_blend(kObj, 3);
  int k = 0;
  while ((u8(966) & 0x20) && k++ < 20) {
    const U frame2 = board.mem.u16(kObj + 264), counter2 = board.mem.u32(kObj + 268);
    tick();
    if (!(u8(966) & 0x20)) {
      EXPECT_EQ(board.mem.u16(kObj + 208), 3u);
      EXPECT_EQ(board.mem.u16(kObj + 244), board.mem.u16(kObj + 264));
      EXPECT_EQ(board.mem.u32(kObj + 248), counter2 + 1) << "layer 2's counter, then counted";
      (void)frame2;
    }
  }
  ASSERT_FALSE(u8(966) & 0x20);
  tick();
  EXPECT_GE(frameOf(3, board.mem.u32(kObj + 216)), 0);
}

// Motion 1 keeps accumulated angles, motions 2 and 3 do not: a blend
// between the forms converts the plain pose's flagged part (joint 2) only.
TEST_F(Motions, BlendBetweenAngleFormsConvertsThePlainPose) {
  board.mem.set8(0x7C6F0 + 1, 1);
  const auto joint = [&](U pose, U j, U a) { return board.mem.u16(pose + 12 + 6 * j + 2 * a); };
  struct Case {
    int from, to;
    bool converts;
  } cases[] = {{1, 2, true}, {2, 1, true}, {2, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    game.set_motion(kObj, c.from);
    tick();
    game.set_motion_blend(kObj, c.to, 0, 4);
    EXPECT_EQ((u8(966) & 0x10) != 0, c.converts);
    const U src = board.mem.u32(kObj + 224), dst = board.mem.u32(kObj + 228);
    const U plain = c.from == 1 ? dst : src, kept = c.from == 1 ? src : dst;
    const U plainFrames = frames[c.from == 1 ? c.to : c.from], keptFrames = frames[c.from == 1 ? 1 : c.to];
    for (U a = 0; a < 3; ++a) {
      EXPECT_EQ(joint(plain, 1, a), joint(plainFrames, 1, a)) << "unflagged " << a;
      EXPECT_EQ(joint(kept, 2, a), joint(keptFrames, 2, a)) << "the flagged pose kept " << a;
    }
    // Accumulated: the parent's quarter-turn steps added to the part's own.
    const I y = static_cast<std::int16_t>(joint(plain, 2, 1));
    const I own = joint(plainFrames, 2, 1), parent = joint(plainFrames, 1, 1);
    if (c.converts) {
      EXPECT_NEAR(y, own + parent, 2);
    } else {
      EXPECT_EQ(y, own);
    }
  }
}

TEST_F(Motions, PoseCopyReadsThePcImageWhenItHoldsThePose) {
  constexpr U kDst = 0x512000;
  game.pcMode = 1;
  game.pmMotionImage.resize(8192);
  for (std::size_t k = 0; k < 8192; ++k) game.pmMotionImage[k] = static_cast<std::uint8_t>(k * 7);
  for (U k = 0; k < 40; ++k) board.mem.set8(0xC7540 + 8180 + k, 0xEE);
  struct Case {
    U offset;
    bool fromImage;
  } cases[] = {{100, true}, {8192 - 30, true}, {8192 - 29, false}};
  for (const Case& c : cases) {
    game.body_pose_copy(kObj, 0xC7540 + c.offset, kDst);
    for (U k = 0; k < 30; ++k)
      EXPECT_EQ(board.mem.u8(kDst + k), c.fromImage ? game.pmMotionImage[c.offset + k] : board.mem.u8(0xC7540 + c.offset + k))
          << c.offset << " byte " << k;
  }
  game.pcMode = 0;
  game.body_pose_copy(kObj, 0xC7540 + 100, kDst);
  EXPECT_EQ(board.mem.u8(kDst), board.mem.u8(0xC7540 + 100)) << "outside PC Mode: memory";
}

}  // namespace
