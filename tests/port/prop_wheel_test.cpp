// The turning wheel's room: the pieces that turn or loop their animation, the
// frogs riding the wheel in step with its angle, their leap and their fall
// when shot, and the leaping creature.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kHaguuu = 0x3D190, kSetUp = 0x3AC90, kFrog = 0x3E2B0, kFrogFall = 0x3E4E0;
constexpr U kCreature = 0x3F8B0, kCreatureFall = 0x3FA20, kSplash = 0x42AB0;
constexpr U kWheelAngle = 0x53E4B0, kFloor = 0x51EA40, kEvent = 0x520704, kScores = 0x51F284 + 8;
constexpr F kFloorLevel = -3.5f;

struct Wheel : ::testing::Test, PropStage {
  void SetUp() override { board.mem.setf32(kFloor, kFloorLevel); }
  // A kind 149 object of a prop number, set up in its first frame.
  U place(int prop, std::array<F, 3> at = {0, 0, 0}) {
    const U t = spawn({.routine = kSetUp, .prop = prop, .life = 5, .at = at});
    frame();
    clear();
    return t;
  }
  void clear() {
    game.calls.clear();
    game.cues.clear();
    game.models.clear();
    game.created.clear();
  }
  U routine(U t) { return board.mem.u32(t); }
  F f(U at) { return board.mem.f32(at); }
  I s(U at) { return board.mem.s32(at); }
  void score(int seat, I v) { board.mem.set32(kScores + 204 * static_cast<U>(seat), static_cast<U>(v)); }
  I score(int seat) { return s(kScores + 204 * static_cast<U>(seat)); }
};

TEST_F(Wheel, PiecesTurnLoopAndPublishTheWheelAngle) {
  struct Case {
    I model;
    I nextModel;
    I dz;        // the change of the z angle in a frame
    bool faded;  // drawn at fade 200, then the translucent words sent
  } cases[] = {
      {2246, 2246, 128, false}, {2247, 2247, 128, false}, {2248, 2248, -128, false},
      {2216, 2217, 0, true},    {2244, 2245, 0, true},    {2245, 2216, 0, true},
      {2215, 2216, 0, true},    {100, 101, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    board.mem.set32(kWheelAngle, 77);
    const U t = spawn({.routine = kHaguuu, .prop = 25, .angles = {0, 0, 1000}});
    board.mem.set32(t + 84, static_cast<U>(c.model));
    board.mem.set32(t + 752, 1);
    clear();
    frame();
    EXPECT_EQ(s(t + 84), c.nextModel);
    EXPECT_EQ(s(t + 52), 1000 + c.dz);
    EXPECT_EQ(s(kWheelAngle), c.model == 2246 ? 1000 + c.dz : 77);
    ASSERT_EQ(game.models.size(), 1u);
    EXPECT_EQ(game.models[0].model, static_cast<U>(c.nextModel));
    EXPECT_EQ(game.models[0].fade, c.faded ? 200 : 255);
    EXPECT_EQ(game.callsOf("geo_send_words 0 31 1952"), c.faded ? 1 : 0);
    board.mem.set32(t + 752, 0);
    clear();
    frame();
    EXPECT_TRUE(game.models.empty());  // hidden: turns on, draws nothing
    board.mem.set32(t, 0x2000);  // out of the way of the next case
    game.task_group_run(group);
  }
}

TEST_F(Wheel, OnlyFrogsAndTheCreatureTakeABody) {
  for (int prop : {0, 6, 8, 74, 76}) {
    SCOPED_TRACE(prop);
    const U t = place(prop);
    frame();
    EXPECT_EQ(routine(t), kSetUp);
    EXPECT_EQ(s(0x51FDB4), prop);
    EXPECT_TRUE(game.calls.empty());
    EXPECT_TRUE(game.models.empty());
  }
  const U frog = place(7);
  EXPECT_EQ(routine(frog), kFrog);
  group = game.freshTaskGroup();
  const U creature = spawn({.routine = kSetUp, .prop = 75, .life = 5});
  clear();
  frame();
  EXPECT_EQ(routine(creature), kCreature);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"body_init 75 200", "creature_type_setup"}));
  EXPECT_EQ(s(creature + 752), 1);
}

// The frog starts at the wheel's angle modulo 5461 and rides the circle of
// radius 84, 128 a frame, until a frame begins with its angle above 6656.
TEST_F(Wheel, FrogRidesTheWheelAndLeapsPastItsMark) {
  board.mem.set32(kWheelAngle, 5461 + 5376);
  const U frog = place(7);
  EXPECT_EQ(s(frog + 748), 5376);
  int frames = 0;
  for (; (board.mem.u32(frog + 88) & 0x20) == 0 && frames < 40; ++frames) {
    const I a = s(frog + 748);
    frame();
    if ((board.mem.u32(frog + 88) & 0x20) != 0) {
      EXPECT_EQ(a, 6656 + 128);
      break;
    }
    const double r = a * 2 * std::numbers::pi / 65536.0;
    EXPECT_NEAR(f(frog + 32), 84 * std::sin(r) - 175.36, 0.01);
    EXPECT_NEAR(f(frog + 36), 84 * std::cos(r) - 127.28, 0.01);
    EXPECT_EQ(s(frog + 748), a + 128);
  }
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(game.callsOf("set_motion 187"), 1);
  // The leap: vx 1.2, vy from 0.3 losing 0.04 (in double) a frame, until
  // below -127, then the body is freed.
  EXPECT_FLOAT_EQ(f(frog + 124), static_cast<F>(0.3f - 0.04));
  const F x = f(frog + 32), y = f(frog + 36);
  frame();
  EXPECT_FLOAT_EQ(f(frog + 32), x + 1.2f);
  EXPECT_FLOAT_EQ(f(frog + 36), y + static_cast<F>(0.3f - 0.04));
  int leap = 0;
  while (alive(frog) && leap < 1000) {
    frame();
    ++leap;
  }
  EXPECT_LT(leap, 1000);
  EXPECT_LT(f(frog + 36), -127.0f);
  EXPECT_EQ(game.callsOf("body_free_parts"), 1);
}

TEST_F(Wheel, HeldLeapPoseStopsTheMotionCounter) {
  board.mem.set32(kWheelAngle, 6656 + 128);
  const U frog = place(7);
  frame();  // the leap starts
  board.mem.set16(frog + 208, 187);
  board.mem.set16(frog + 244, 29);
  const U steps = board.mem.u32(frog + 248);
  frame();
  EXPECT_EQ(board.mem.u32(frog + 248), steps);
  board.mem.set16(frog + 244, 28);
  frame();
  EXPECT_EQ(board.mem.u32(frog + 248), steps + 1);
}

TEST_F(Wheel, FrogThatIsNotHittableNeitherMovesNorDraws) {
  const U frog = place(7);
  board.mem.set32(frog + 88, board.mem.u32(frog + 88) & ~1u);
  const I a = s(frog + 748);
  frame();
  EXPECT_EQ(s(frog + 748), a);
  EXPECT_TRUE(game.calls.empty());
}

// A shot frog or creature: 80 points to its shooter (one draw when both seats
// hit), a score never below 0, the splash and the fall.
TEST_F(Wheel, ShotScoresSplashesAndFalls) {
  struct Case {
    int prop;
    std::vector<int> seats;
    I before;
    bool noScoring;
    I after;
  } cases[] = {
      {7, {0}, 100, false, 180}, {7, {1}, -50, false, 30}, {7, {0}, -200, false, 0},
      {7, {0}, 100, true, 100},  {75, {1}, 5, false, 85},  {75, {0}, -81, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    group = game.freshTaskGroup();
    score(0, c.before);
    score(1, c.before);
    game.noScoring = c.noScoring;
    const U t = place(c.prop, {1, 2, 3});
    std::vector<std::pair<U, int>> shots;
    for (int seat : c.seats) shots.emplace_back(t, seat);
    frame(shots);
    clear();
    frame();
    EXPECT_EQ(score(c.seats[0]), c.after);
    EXPECT_EQ(score(1 - c.seats[0]), c.before);
    EXPECT_EQ(game.cues, std::vector<U>{0xA01341});
    EXPECT_EQ(game.made(kSplash).size(), 1u);
    EXPECT_EQ(routine(t), c.prop == 7 ? kFrogFall : kCreatureFall);
    EXPECT_EQ(board.mem.u32(t + 88) & 1, 0u);
    // The frog draws nothing in the frame of the shot; the creature still does.
    EXPECT_EQ(game.callsOf("object_draw"), c.prop == 7 ? 0 : 1);
    int frames = 0;
    while (alive(t) && frames < 1000) {
      frame();
      ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(game.callsOf("body_free_parts"), 1);
  }
  game.noScoring = 0;
}

TEST_F(Wheel, BothSeatsHittingAFrogDrawOnceForTheScorer) {
  for (U r : {0u, 1u}) {
    group = game.freshTaskGroup();
    score(0, 0);
    score(1, 0);
    const U frog = place(7);
    frame({{frog, 0}, {frog, 1}});
    seedNext(r);
    const U before = board.mem.u32(0x53E380);
    frame();
    EXPECT_EQ(score(static_cast<int>(r)), 80);
    EXPECT_EQ(score(1 - static_cast<int>(r)), 0);
    EXPECT_EQ(board.mem.u32(0x53E380), before * 1103515245u + 12345u);
  }
}

TEST_F(Wheel, ShotFrogFallsSpinningTowardTheCamera) {
  const U frog = place(7, {0, 0, 10});
  frame({{frog, 0}});
  frame();
  const F y = f(frog + 36);
  frame();
  EXPECT_FLOAT_EQ(f(frog + 124), 2.0f - 0.05f);
  EXPECT_FLOAT_EQ(f(frog + 36), y + (2.0f - 0.05f));
  EXPECT_FLOAT_EQ(f(frog + 40), 10 + 1.5f);
  EXPECT_EQ(s(frog + 44), 2048);
  EXPECT_EQ(s(frog + 52), -2048);
  EXPECT_EQ(game.callsOf("set_motion_blend 179 0 4"), 1);
}

// The creature at or below the floor is lifted to floor + 0.1 before its
// leap; one above it leaps from where it stands.
TEST_F(Wheel, ShotCreatureLeapsFromAboveTheFloor) {
  for (F y : {kFloorLevel - 2, kFloorLevel, kFloorLevel + 1}) {
    SCOPED_TRACE(y);
    group = game.freshTaskGroup();
    const U c = place(75, {0, y, 0});
    board.mem.set32(c + 44, 300);
    frame({{c, 0}});
    clear();
    frame();
    EXPECT_FLOAT_EQ(f(c + 36), y > kFloorLevel ? y : kFloorLevel + 0.1f);
    EXPECT_FLOAT_EQ(f(c + 124), 1.5f);
    EXPECT_EQ(s(c + 44), 0);
    EXPECT_EQ(game.callsOf("set_motion_blend 205 16 0"), 1);
    const F y0 = f(c + 36);
    frame();
    EXPECT_FLOAT_EQ(f(c + 36), y0 + 1.5f);
    EXPECT_FLOAT_EQ(f(c + 124), 1.5f - 0.08f);
  }
}

TEST_F(Wheel, CreatureLeavesWhenItsLifetimeRunsOut) {
  const U c = place(75);  // life 5
  for (int step = 1; step <= 6; ++step) {
    board.mem.set8(kEvent, static_cast<std::uint8_t>(step));
    frame();
    EXPECT_EQ(alive(c), step < 6) << step;
  }
  EXPECT_EQ(game.callsOf("body_free_parts"), 1);
}

}  // namespace
