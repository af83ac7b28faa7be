// The doors: the general door's triggers, state routines, motions by type
// and scale; the double door's timings and skip; the bursting door's wings,
// debris and random draws; the doors at fixed places and their flags.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// kFlags is an array of event bytes, indexed by flag number. kCameraFrame holds a float, which
// matters for the exact match tested below.
constexpr U kFlags = 0x51E940, kCameraFrame = 0x51EB9C, kSkipFlag = 0x520948, kDrawZone = 0x51FDD4;
constexpr U kOpenCue = 0xA01221;

// Looks through everything drawn since models was last cleared, so clear it before the frame in
// question.
bool drawn(const PropStage& s, U model) {
  for (const auto& m : s.game.models)
    if (m.model == model) return true;
  return false;
}

// The general door: type rows, state routines (0 idle, 1 a motion step,
// 2 a test routine, 3 the end) and motion switch entries, with its
// parameters at kParams.
struct GeneralDoor : ::testing::Test, PropStage {
  static constexpr U kSetUp = 0x52E50, kParams = 0x510000, kClosing = 0x70100;
  static constexpr U kTurnDown = 0x531F8, kTurnUp = 0x53218, kSlide = 0x53238;
  U door = 0;
  // Tasks for which the state 2 routine ran, one entry a call; it stands in for the real closing
  // test.
  std::vector<U> closing;
  void SetUp() override {
    // Rows are 8 bytes, model then sound, with values made from the type: type 5 draws 605 and
    // plays 0xA01005. A wrong row therefore shows in the result.
    for (U t : {5u, 6u, 7u, 8u, 27u, 66u, 67u, 90u}) {
      board.mem.set32(0xC11D0 + 8 * t, 600 + t);
      board.mem.set32(0xC11D0 + 8 * t + 4, 0xA01000 + t);
    }
    const U states[] = {0x52E40, 0x530A0, kClosing, 0x53360};
    for (U k = 0; k < 4; ++k) board.mem.set32(0xC11C0 + 4 * k, states[k]);
    for (const auto& [t, entry] : {std::pair{5u, kTurnDown}, {6u, kTurnUp}, {7u, kSlide}, {8u, 0x53000u},
                                   {27u, kTurnUp}, {66u, kTurnUp}, {67u, kTurnUp}})
      board.mem.set32(0x530BC + 4 * t, entry);
    // The routine has to be registered with the game, as the states table above holds just its
    // address.
    game.define(kClosing, "closing", [this](U t) { closing.push_back(t); });
    params({});
  }
  struct Params {
    // The defaults turn down by 1000 a frame to -2500, open on flag 40 or camera frame 300, and
    // close on flag 41 or frame 900. Tests name just the fields they change.
    I step = -1000, target = -2500, openAt = 300, closeAt = 900;
    std::uint8_t openFlag = 40, closeFlag = 41;
    std::array<F, 3> to{10, 0, 0};
    F speed = 3;
  };
  void params(const Params& p) {
    // Lays the record out as the door reads it: four signed words, two flag bytes at 16 and 17,
    // three floats for the goal from 20, and the speed at 32.
    vesk::port::Mem& m = board.mem;
    m.set32(kParams, static_cast<U>(p.step));
    m.set32(kParams + 4, static_cast<U>(p.target));
    m.set32(kParams + 8, static_cast<U>(p.openAt));
    m.set32(kParams + 12, static_cast<U>(p.closeAt));
    m.set8(kParams + 16, p.openFlag);
    m.set8(kParams + 17, p.closeFlag);
    for (U k = 0; k < 3; ++k) m.setf32(kParams + 20 + 4 * k, p.to[k]);
    m.setf32(kParams + 32, p.speed);
  }
  U make(I type) {
    // A fresh group leaves doors of earlier cases behind, so frame() runs the new one alone. Its
    // one frame here does the set-up, and the door is idle on return.
    group = game.freshTaskGroup();
    door = spawn({.routine = kSetUp, .life = type, .record = kParams});
    frame();
    return door;
  }
  I state() { return board.mem.s16(door + 92); }
  I heading() { return board.mem.s32(door + 48); }
  void open() { board.mem.set8(kFlags + 40, 1); }
};

TEST_F(GeneralDoor, OpenTriggerPlaysItsSoundOnceWhileTheFlagStays) {
  make(5);
  EXPECT_EQ(board.mem.u32(door + 84), 605u);
  open();
  std::vector<I> headings;
  for (int f = 0; f < 6; ++f) {
    frame();
    headings.push_back(heading());
  }
  // The flag stays up for all six frames, yet the sound comes once.
  EXPECT_EQ(game.cues, std::vector<U>{0xA01005});
  // Down by its step until at or past its target, then idle.
  EXPECT_EQ(headings, (std::vector<I>{-1000, -2000, -3000, -3000, -3000, -3000}));
  EXPECT_EQ(state(), 0);
  // Bit 29 marks the motion as done; it is what keeps the raised flag from starting it again.
  EXPECT_NE(board.mem.u32(door + 88) & (1u << 29), 0u);
  // Once done, a motion step moves one step and goes back to state 0.
  board.mem.set16(door + 92, 1);
  frame();
  EXPECT_EQ(heading(), -4000);
  EXPECT_EQ(state(), 0);
}

TEST_F(GeneralDoor, CameraFrameOpensOnlyWhenMetExactly) {
  struct Case {
    F frame;
    bool opens;
  };
  // The values on both sides of 300 show that nothing is rounded: 299.5 and 300.5 don't open it. A
  // camera that steps over 300 doesn't open the door by frame.
  for (const Case& c : {Case{300.0f, true}, {299.5f, false}, {300.5f, false}, {301.0f, false}}) {
    SCOPED_TRACE(c.frame);
    game.cues.clear();
    make(5);
    board.mem.setf32(kCameraFrame, c.frame);
    frame();
    EXPECT_EQ(state(), c.opens ? 1 : 0);
    EXPECT_EQ(game.cues.size(), c.opens ? 1u : 0u);
  }
  // A door made after its frame opens by its flag.
  open();
  frame();
  EXPECT_EQ(game.cues.size(), 1u);
  board.mem.setf32(kCameraFrame, 0);
}

TEST_F(GeneralDoor, OpenAndCloseInOneFrameLeaveItClosing) {
  make(5);
  open();
  board.mem.set8(kFlags + 41, 1);
  frame();
  // The close is tested after the open and overrides its state, while the open's sound has already
  // been played.
  EXPECT_EQ(state(), 2);
  // The routine for state 2 runs in the same frame that chose it.
  EXPECT_EQ(closing, std::vector<U>{door});
  EXPECT_EQ(game.cues, std::vector<U>{0xA01005});  // the close plays nothing
  frame();
  EXPECT_EQ(closing.size(), 2u);
  // State 3's routine ends the door undrawn.
  board.mem.set16(door + 92, 3);
  game.models.clear();
  frame();
  EXPECT_FALSE(alive(door));
  EXPECT_TRUE(game.models.empty());
}

TEST_F(GeneralDoor, TypeChoosesTheMotion) {
  struct Case {
    I type, step, target;
    std::vector<I> headings;
  };
  const Case cases[] = {
      {5, -1000, -2500, {-1000, -2000, -3000, -3000}},
      {6, 1000, 2500, {1000, 2000, 3000, 3000}},
      {90, -1000, -1500, {-1000, -2000, -2000, -2000}},  // past the switch: turns down
      {8, 1000, 2500, {0, 0, 0, 0}},                     // an unknown entry moves nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    params({.step = c.step, .target = c.target});
    make(c.type);
    open();
    std::vector<I> headings;
    for (std::size_t f = 0; f < c.headings.size(); ++f) {
      frame();
      headings.push_back(heading());
    }
    EXPECT_EQ(headings, c.headings);
    // Flags outlive the door, so one left up would open the next case's door during its set-up
    // frame.
    board.mem.set8(kFlags + 40, 0);
  }
}

TEST_F(GeneralDoor, SlideEndsWithinOneStepAndKeepsTheOvershoot) {
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode);
    game.pcMode = mode;
    make(7);
    open();
    std::vector<F> xs;
    for (int f = 0; f < 6; ++f) {
      frame();
      // The goal is 10 away at speed 3: x goes 3, 6, 9, 12. At 9 the rest is less than a step, but
      // that step is still taken whole, and the door stays at 12 instead of snapping back to 10.
      xs.push_back(board.mem.f32(door + 32));
    }
    ASSERT_EQ(xs.size(), 6u);
    // The host's table square root is close, not exact.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(xs[k], 3.0f * static_cast<F>(k + 1), 1e-2) << k;
    EXPECT_EQ(xs[4], xs[3]);
    EXPECT_NEAR(board.mem.f32(door + 120), 3.0f, 1e-2);
    EXPECT_EQ(state(), 0);
    board.mem.set8(kFlags + 40, 0);
  }
  game.pcMode = 0;
}

TEST_F(GeneralDoor, SlideAlreadyOnItsTargetIsDoneWithoutMoving) {
  // Goal and start are the same point, so the path has length 0 and no direction. Dividing by that
  // length would put NaN into the position and the drawn matrix.
  params({.to = {0, 0, 0}});
  make(7);
  open();
  frame();
  EXPECT_NE(board.mem.u32(door + 88) & (1u << 29), 0u);
  EXPECT_EQ(state(), 0);
  for (U k = 0; k < 3; ++k) EXPECT_EQ(board.mem.f32(door + 32 + 4 * k), 0.0f);
  const auto& m = game.models.back().matrix;
  EXPECT_FALSE(std::isnan(m[9]));
}

TEST_F(GeneralDoor, ScaleByType) {
  struct Case {
    I type;
    F x, yz;
  };
  for (const Case& c : {Case{27, 1.112f, 1}, {66, 10, 10}, {67, 10, 10}, {6, 1, 1}}) {
    SCOPED_TRACE(c.type);
    game.models.clear();
    make(c.type);
    frame();
    ASSERT_FALSE(game.models.empty());
    const auto& m = game.models.back();
    EXPECT_EQ(m.model, static_cast<U>(600 + c.type));
    // The door hasn't turned, so the matrix diagonal is the bare scale. Type 27 is stretched along
    // x alone.
    EXPECT_NEAR(m.matrix[0], c.x, 1e-5);
    EXPECT_NEAR(m.matrix[4], c.yz, 1e-5);
    EXPECT_NEAR(m.matrix[8], c.yz, 1e-5);
  }
}

struct DoubleDoor : ::testing::Test, PropStage {
  U door = 0;
  // The routine that ran in each frame until the door ended.
  std::vector<U> run(int limit = 400) {
    std::vector<U> routines;
    while (alive(door) && static_cast<int>(routines.size()) < limit) {
      // Noted before the frame, because the frame may replace the routine or end the door.
      routines.push_back(board.mem.u32(door));
      frame();
    }
    return routines;
  }
};

TEST_F(DoubleDoor, WaitsOpensAndHoldsThenShuts) {
  door = spawn({.routine = 0x963F0});
  frame();
  frame();
  // Two frames without the flag leave it in its first routine.
  EXPECT_EQ(board.mem.u32(door), 0x963F0u);
  board.mem.set8(kFlags, 1);
  frame();
  game.models.clear();
  const auto routines = run();
  const auto count = [&](U r) { return std::count(routines.begin(), routines.end(), r); };
  // 59 frames of waiting, 14 of opening and 128 of holding. The hold's last frame ends the door
  // undrawn, which is why 127 is used below.
  EXPECT_EQ(count(0x96440), 59);
  EXPECT_EQ(count(0x96490), 14);
  EXPECT_EQ(count(0x964D0), 128);
  EXPECT_EQ(game.cues, (std::vector<U>{kOpenCue, 0xA01217}));
  // Two wings a frame, none in the last.
  EXPECT_EQ(game.models.size(), 2u * (59 + 14 + 127));
  // 14 opening frames of 1820 each.
  EXPECT_EQ(board.mem.s32(door + 748), 25480);
}

TEST_F(DoubleDoor, SkipOpensItAtOnce) {
  // Before the flag: through the immediate opening.
  door = spawn({.routine = 0x963F0});
  board.mem.set32(kSkipFlag, 1);
  frame();
  // Raised for a single frame, so what follows is the door's own doing and not a second skip.
  board.mem.set32(kSkipFlag, 0);
  EXPECT_EQ(board.mem.u32(door), 0x96510u);
  frame();
  EXPECT_EQ(game.cues, std::vector<U>{kOpenCue});
  frame();
  EXPECT_EQ(board.mem.s32(door + 748), 1820);
  // During the wait: straight to the opening.
  group = game.freshTaskGroup();
  game.cues.clear();
  door = spawn({.routine = 0x963F0});
  board.mem.set8(kFlags, 1);
  frame();
  frame();
  // The door is in its wait by now; the skip cuts the 59 frames short, and the opening sound must
  // still come exactly once.
  board.mem.set32(kSkipFlag, 1);
  frame();
  board.mem.set32(kSkipFlag, 0);
  EXPECT_EQ(board.mem.u32(door), 0x96490u);
  EXPECT_EQ(game.cues, std::vector<U>{kOpenCue});
}

struct BurstDoor : ::testing::Test, PropStage {
  std::vector<U> wings;
  void SetUp() override {
    // The parent's life of 7 ends up in its wings at offset 112 as their zone number.
    spawn({.routine = 0x96660, .life = 7});
    frame();
    wings = game.made(0x96760);
  }
};

TEST_F(BurstDoor, WingsCrackThrowDebrisBurstAndFly) {
  ASSERT_EQ(wings.size(), 2u);
  EXPECT_EQ(board.mem.f32(wings[1] + 32), -9.7f);
  board.mem.set8(kFlags + 1, 1);
  frame();  // frame 0: both wings see the flag
  // Frame number to random draws, with frames that draw nothing left out. An extra draw anywhere
  // would shift later random values, so the whole map is compared.
  std::map<int, int> draws;
  for (int f = 1; f <= 110; ++f) {
    const int n = drawsOf([&] {
      game.models.clear();
      frame();
    });
    if (n != 0) draws[f] = n;
    if (f == 16) {
      EXPECT_FALSE(drawn(*this, 1857));
    }
    if (f == 17) {
      // Cracked from the frame of the debris on.
      EXPECT_TRUE(drawn(*this, 1857));
      EXPECT_TRUE(drawn(*this, 1861));
    }
  }
  // Nine draws a wing for its three pieces, two at its burst.
  EXPECT_EQ(draws, (std::map<int, int>{{17, 18}, {110, 4}}));
  const auto debris = game.made(0x96B40);
  // Three pieces from each of two wings.
  ASSERT_EQ(debris.size(), 6u);
  for (std::size_t k = 0; k < 3; ++k) {
    // The first wing's pieces start a third of a turn apart on a circle of radius 2, so their x
    // are 2, -1 and -1.
    const double a = 2 * std::numbers::pi * static_cast<double>(k) / 3;
    EXPECT_NEAR(board.mem.f32(debris[k] + 32), 2 * std::cos(a), 1e-3) << k;
  }
  for (U w : wings) {
    EXPECT_EQ(board.mem.u32(w), 0x969D0u);
    // One of 64 values, 160 to 223, since it comes from a random draw.
    EXPECT_GE(board.mem.s32(w + 76), 160);
    EXPECT_LT(board.mem.s32(w + 76), 224);
  }
  int flying = 0;
  while (alive(wings[0]) && flying < 200) {
    frame();
    ++flying;
  }
  EXPECT_EQ(flying, 121);
  EXPECT_FALSE(alive(wings[1]));
}

TEST_F(BurstDoor, WingWhoseZoneIsDrawnFirstEndsUnburst) {
  // Moves one wing to zone 9, so that drawing zone 7 ends the other wing alone.
  board.mem.set16(wings[1] + 112, 9);
  board.mem.set8(kDrawZone, 7);
  frame();
  EXPECT_FALSE(alive(wings[0]));
  EXPECT_TRUE(alive(wings[1]));
  board.mem.set8(kFlags + 1, 1);
  // The frame that sees the flag and 110 more, which brings the remaining wing to its burst.
  for (int f = 0; f < 111; ++f) frame();
  EXPECT_EQ(board.mem.u32(wings[1]), 0x969D0u);
  EXPECT_EQ(game.cues, std::vector<U>{kOpenCue});
}

struct FixedDoors : ::testing::Test, PropStage {
  // Frames run from the one after the flag until the door ends.
  int framesUntilGone(U door, int limit = 400) {
    int n = 0;
    while (alive(door) && n < limit) {
      frame();
      ++n;
    }
    return n;
  }
};

TEST_F(FixedDoors, SlidingAndSwingingDoorsMoveTheirFramesAndEnd) {
  struct Case {
    U routine;
    std::uint8_t flag;
    int frames;
    U model;
  };
  for (const Case& c : {Case{0x96C80, 33, 39, 360}, {0x96DC0, 34, 25, 361}}) {
    SCOPED_TRACE(c.routine);
    // Both cases share the flag memory, so the flags are cleared along with the task group, or the
    // second door might open at once.
    group = game.freshTaskGroup();
    game.cues.clear();
    board.mem.set8(kFlags + 33, 0);
    board.mem.set8(kFlags + 34, 0);
    const U door = spawn({.routine = c.routine});
    frame();
    frame();
    EXPECT_TRUE(game.cues.empty());
    EXPECT_EQ(game.models.back().model, c.model);
    board.mem.set8(kFlags + c.flag, 1);
    // This frame sees the flag and plays the sound; it isn't part of the 39 or 25 counted below.
    frame();
    EXPECT_EQ(game.cues, std::vector<U>{kOpenCue});
    EXPECT_EQ(framesUntilGone(door), c.frames);
  }
}

TEST_F(FixedDoors, DoubleDoorChangesModelsAfterItsCardAndSwingsOnFlag34) {
  // Two model columns over four steps, numbered so that a drawn model tells both column and step:
  // 6003 is the second column at step 3.
  for (U m = 0; m < 4; ++m) {
    board.mem.set32(0xCA750 + 8 * m, 5000 + m);
    board.mem.set32(0xCA750 + 8 * m + 4, 6000 + m);
  }
  const U door = spawn({.routine = 0x96EC0});
  board.mem.set8(kFlags + 34, 1);  // before the card: ignored
  frame();
  frame();
  EXPECT_TRUE(game.cues.empty());
  EXPECT_EQ(board.mem.s32(door + 48), 0x8000);
  // Lowered before the card's flag goes up, or the door could swing while its models are still
  // changing.
  board.mem.set8(kFlags + 34, 0);
  board.mem.set8(kFlags + 248, 1);
  frame();
  std::vector<int> steps;
  for (int f = 1; f <= 120; ++f) {
    const I before = board.mem.s16(door + 112);
    frame();
    // Notes the frames on which the step at offset 112 moves on; three changes lead from step 0 to
    // 3.
    if (board.mem.s16(door + 112) != before) steps.push_back(f);
  }
  EXPECT_EQ(steps, (std::vector<int>{45, 77, 108}));
  EXPECT_EQ(game.models.back().model, 6003u);
  board.mem.set8(kFlags + 34, 1);
  frame();
  EXPECT_EQ(game.cues, std::vector<U>{kOpenCue});
  int turning = 0;
  while (board.mem.s16(door + 96) == 2 && turning < 100) {
    frame();
    ++turning;
  }
  EXPECT_EQ(turning, 24);
  // From 0x8000 down to 8192 is 24576, or 1024 for each of the 24 frames.
  EXPECT_EQ(board.mem.s32(door + 48), 8192);
  EXPECT_EQ(framesUntilGone(door), 120);
}

TEST_F(FixedDoors, FridgeDoorSlidesAsideThenGoesOnItsFlag) {
  const U door = spawn({.routine = 0x970B0});
  frame();
  EXPECT_EQ(board.mem.f32(door + 40), 64.877f);
  board.mem.set8(kFlags + 176, 1);
  frame();
  EXPECT_EQ(game.cues, std::vector<U>{0xA0135D});
  // One unit a frame for 21 frames takes it from 64.877 to 43.877.
  for (int f = 0; f < 21; ++f) frame();
  EXPECT_NEAR(board.mem.f32(door + 40), 43.877f, 1e-4);
  EXPECT_EQ(board.mem.s16(door + 96), 2);
  // One more frame shows that it rests there, still drawn, until flag 177.
  frame();
  EXPECT_NEAR(board.mem.f32(door + 40), 43.877f, 1e-4);
  EXPECT_EQ(game.models.back().model, 1337u);
  board.mem.set8(kFlags + 177, 1);
  frame();
  EXPECT_FALSE(alive(door));
}

}  // namespace
