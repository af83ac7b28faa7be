// The kit-carrying zombie's iron ball (act 4): its parameters, the swing,
// strike and pull-back cycle with its sounds, the front position that holds
// the strike off, the hit variant, the recovery after a hit and the ball's
// own task.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/kit_stage.h"

namespace {

using vesk::port::A;
using vesk::test::KitStage;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kObj = KitStage::kObj, kSpawn = KitStage::kSpawn;
constexpr U kSwingWait = 0x475A0, kStrike = 0x477D0, kPullBack = 0x47750, kStanceCount = 0x47130;
constexpr U kHitWait = 0x47A40, kBallTask = 0x47B60;

bool has(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

struct IronBall : ::testing::Test, KitStage {
  void SetUp() override {
    act(4);
    m.set32(0xAFD08, std::bit_cast<U>(0.5f));  // parameter 0: the walking step
    m.set32(0xAFD0C, 99);                       // never read
    m.set32(0xAFD10, 3);                        // parameter 1: landing to pull-back
    m.set32(0xAFD14, 2);                        // parameter 2: the hit variant's wait
    motionLength(630, 10);
    motionLength(633, 10);
    motionLength(632, 10);
    motionLength(631, 10);
    host.define(kBallTask, "ball", [](U) {});
  }
  // The frame at which the main motion is near its end.
  void nearEnd() { motionFrame(8); }
};

TEST_F(IronBall, ParametersSkipTheWordAt0xAFD0C) {
  EXPECT_EQ(host.iron_ball_param(0), std::bit_cast<U>(0.5f));
  EXPECT_EQ(host.iron_ball_param(1), 3u);
  EXPECT_EQ(host.iron_ball_param(2), 2u);
}

// From the swing wait: at a cycle's end in combat, with the ball in reach and
// the front free, the wind-up, the strike, the landing signal, parameter 1's
// frames, the pull-back and the swing again for spawn+8 frames.
TEST_F(IronBall, SwingStrikePullCycle) {
  m.set16(kSpawn + 8, 6);
  host.kind32_act4_swing_set(kObj, 1, 0, 1);
  EXPECT_EQ(routine(), kSwingWait);
  EXPECT_TRUE(has(host.log, "set 634"));
  EXPECT_EQ(m.u32(kObj + 808) & 1, 1u);
  // The swing sounds at frame 20 of the swinging motion.
  motionFrame(20);
  frame();
  EXPECT_TRUE(has(host.log, "cue A01363"));
  // A busy front keeps it swinging through a cycle's end, until the next.
  host.frontBusy = true;
  motionEnded(true);
  frame();
  EXPECT_EQ(routine(), kSwingWait);
  host.frontBusy = false;
  motionEnded(false);
  frame();
  EXPECT_EQ(routine(), kSwingWait) << "only at a cycle's end";
  motionEnded(true);
  motionFrame(0);
  frame();
  EXPECT_EQ(routine(), kStrike);
  EXPECT_TRUE(has(host.log, "blend 630 4 3"));
  EXPECT_EQ(m.u32(kObj + 808) & 1, 0u);
  motionEnded(false);
  nearEnd();
  frame();
  EXPECT_TRUE(has(host.log, "set 633"));
  EXPECT_TRUE(has(host.log, "cue A01362"));
  frame();
  EXPECT_EQ(m.s16(kObj + 102), 2) << "waits for the landing";
  m.set32(kObj + 804, 1);
  motionFrame(0);
  int frames = 0;
  while (routine() == kStrike && frames < 10) frame(), ++frames;
  EXPECT_EQ(frames, 3) << "parameter 1's frames after the landing";
  EXPECT_EQ(m.u32(kObj + 804), 0u);
  EXPECT_EQ(routine(), kPullBack);
  EXPECT_TRUE(has(host.log, "set 632"));
  nearEnd();
  frame();
  EXPECT_EQ(routine(), kSwingWait);
  EXPECT_EQ(m.s32(kObj + 748), 5) << "spawn+8, counted once";
}

// Out of combat or out of reach the ball keeps swinging.
TEST_F(IronBall, NoStrikeOutOfCombatOrReach) {
  for (auto [combat, reach] : {std::pair{false, true}, {true, false}}) {
    KitStage s;
    s.act(4);
    s.host.combat = combat;
    s.host.inReach = reach;
    s.host.kind32_act4_swing_set(kObj, 1, 0, 1);
    s.motionEnded(true);
    s.frame();
    EXPECT_EQ(s.routine(), kSwingWait);
  }
}

// The hit variant starts with the strike; a ball that has not landed in the
// first frame of the wait raises flag 0x51E94E once.
TEST_F(IronBall, TheHitVariantRaisesItsFlagOnce) {
  act(4, 1);
  enter(0x46F60);
  EXPECT_EQ(routine(), kHitWait);
  EXPECT_TRUE(has(host.log, "set 633"));
  EXPECT_EQ(m.u32(kObj + 800) & 2, 2u);
  EXPECT_EQ(m.u8(0x51E94E), 1);
  m.set8(0x51E94E, 0);
  for (int f = 0; f < 4; ++f) frame();
  EXPECT_EQ(m.u8(0x51E94E), 0) << "later frames only wait";
  m.set32(kObj + 804, 1);
  frame();
  frame();
  EXPECT_EQ(routine(), kSwingWait) << "parameter 2's frames, then the swing";
  EXPECT_EQ(m.u32(kObj + 800) & 2, 0u);
}

// The entries by variant; one above 3 stands with the frame tail alone and
// makes a single ball.
TEST_F(IronBall, EntriesByVariant) {
  struct Case {
    U variant;
    std::uint8_t spawn3, spawn12;
    U routine;
  };
  const Case cases[] = {{0, 0, 0, kStanceCount}, {0, 8, 0, 0x476D0},   {0, 0, 2, kSwingWait}, {0, 0, 1, 0x47350},
                        {2, 0, 0, 0x47350},      {3, 0, 0, kSwingWait}, {1, 0, 0, kHitWait},   {4, 0, 0, 0x80240}};
  for (const Case& c : cases) {
    KitStage s;
    s.act(4, c.variant);
    s.host.define(kBallTask, "ball", [](U) {});
    s.m.set8(kSpawn + 3, c.spawn3);
    s.m.set8(kSpawn + 12, c.spawn12);
    s.m.set16(kSpawn + 6, 5);
    s.m.setf32(0xA85BC + 4, 4.0f);
    s.enter(0x46F60);
    EXPECT_EQ(s.routine(), c.routine) << c.variant << " " << int{c.spawn3} << " " << int{c.spawn12};
    if (c.variant == 3) {
      EXPECT_EQ(s.m.u32(kObj + 800) & 2, 2u);
    }
    if (c.variant == 4) {
      for (int f = 0; f < 3; ++f) s.frame();
      EXPECT_EQ(s.host.made.size(), 1u) << "one ball task";
      EXPECT_TRUE(has(s.host.log, "draw"));
    }
  }
}

// After a hit: a damaged node-5 arm ends the act; else a stance of 32 frames
// (or the swing-up before a walk).
TEST_F(IronBall, RecoveryAfterAHit) {
  struct Case {
    bool damaged;
    std::uint8_t spawn12;
    U routine;
  };
  for (const Case& c : {Case{false, 0, kStanceCount}, Case{false, 1, 0x47260}, Case{true, 0, 0x77350}, Case{true, 64, 0x7FEB0}}) {
    KitStage s;
    s.act(4);
    s.m.set8(kSpawn + 12, c.spawn12);
    // Type 3's intact node-5 model through its chain of records: 1502.
    const U base = 0x568000;
    s.m.set32(0xC7240 + 4 * 3, base);
    s.m.set32(base + 28, base + 0x100);
    s.m.set32(base + 0x100 + 32, base + 0x200);
    s.m.set32(base + 0x200 + 28, base + 0x300);
    s.m.set32(base + 0x300 + 28, base + 0x400);
    s.m.set32(base + 0x400, 1502);
    if (c.damaged) s.host.nodeModels[5] = 1125;
    s.m.set32(kObj + 800, 2);
    s.m.set32(kObj + 88, 0x10000001);
    s.enter(0x478E0);
    EXPECT_EQ(s.routine(), 0x479D0u);
    EXPECT_EQ(s.m.u32(kObj + 800), c.damaged ? 1u : 0u) << "the ball is in; a damaged arm holds none";
    s.m.set8(kObj + 965, 0x10);
    s.frame();
    EXPECT_EQ(s.routine(), c.routine) << c.damaged << " " << int{c.spawn12};
    if (c.routine == kStanceCount) {
      EXPECT_TRUE(has(s.host.log, "blend 497 0 8"));
      EXPECT_EQ(s.m.s32(kObj + 748), 31) << "a stance of 32, counted once";
    }
  }
}

// Walking: the step along the heading by parameter 0 in mode 3, the stop at
// the distance when spawn+13 bit 0 is on.
TEST_F(IronBall, WalkingAndItsDistanceStop) {
  m.set8(kSpawn + 12, 3);
  m.set8(kSpawn + 13, 1);
  m.setf32(kSpawn + 20, 5.0f);
  m.setf32(kObj + 152, 6.0f);
  host.kind32_walk_start(kObj, 1, 518, 0);
  EXPECT_TRUE(has(host.log, "second 634"));
  EXPECT_TRUE(has(host.log, "set 518"));
  EXPECT_FLOAT_EQ(m.f32(kObj + 40), 0.5f);
  m.setf32(kObj + 152, 4.0f);
  host.log.clear();
  host.kind32_walk(kObj);
  EXPECT_EQ(routine(), 0x474B0u);
  EXPECT_TRUE(has(host.log, "second blend 8"));
  EXPECT_FLOAT_EQ(m.f32(kObj + 40), 0.5f) << "no step once stopped";
}

// The ball's task: placed at node 31 of the strike's first frame, its chain
// started and its record set up, then following the zombie.
struct BallHost : vesk::test::KitHost {
  using KitHost::KitHost;
  std::vector<std::string> calls;
  I iron_ball_hand_pos(U carrier, I node, U motion, I frame, U out) override {
    calls.push_back("hand " + std::to_string(carrier) + " " + std::to_string(node) + " " + std::to_string(motion) + " " +
                    std::to_string(frame));
    mem.setf32(out, 1.0f), mem.setf32(out + 4, 2.0f), mem.setf32(out + 8, 3.0f);
    return 0;
  }
  I iron_chain_start(U carrier, U ball) override {
    calls.push_back("chain " + std::to_string(carrier) + " " + std::to_string(ball));
    return 0;
  }
};

TEST(IronBallTask, ItsFields) {
  vesk::test::Board board;
  BallHost host(board);
  auto& m = board.mem;
  host.freshTaskGroup();
  const U zombie = 0x560000;
  m.set32(zombie + 872, 0x561000);
  m.set16(zombie + 204, 3);
  m.set32(A::kCurrentTask, zombie);
  const U ball = host.task_create(kBallTask, 968);
  U followed = 0;
  host.define(0x47C70, "follow", [&](U b) { followed = b; });
  // The ball's model through the chain of records from 0xC7318.
  U at = 0x569000;
  m.set32(0xC7318, at);
  for (U off : {28u, 32u, 28u, 28u}) m.set32(at + off, at + 0x100), at += 0x100;
  m.set32(at + 28, 4321);
  m.set32(ball + 892, 0xDEAD);
  host.iron_ball_task(ball);
  EXPECT_EQ(m.u32(ball + 860), 4321u);
  EXPECT_EQ(m.u32(ball + 872), 0x561000u);
  EXPECT_EQ(m.f32(ball + 32), 1.0f);
  EXPECT_EQ(m.f32(ball + 40), 3.0f);
  EXPECT_EQ(m.u32(ball + 88), 1u);
  EXPECT_EQ(m.f32(ball + 144), 4.0f);
  EXPECT_EQ(m.u32(ball + 200), 0u);
  EXPECT_EQ(m.u32(ball + 796), 0u);
  const U r = m.u32(ball + 892);
  ASSERT_NE(r, 0xDEADu);
  EXPECT_EQ(m.s16(r), 3);
  EXPECT_EQ(m.s16(r + 8), 0);
  EXPECT_EQ(m.s16(r + 10), -1);
  EXPECT_EQ(m.u32(r + 12), 0u);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"hand " + std::to_string(zombie) + " 31 633 0",
                                                   "chain " + std::to_string(zombie) + " " + std::to_string(ball)}));
  EXPECT_EQ(m.u32(ball), 0x47C70u);
  EXPECT_EQ(followed, ball);
}

}  // namespace
