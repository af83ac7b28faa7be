// The iron ball's own routines: the carrier's motions to the ball's states
// and rules, entering a state, the held pose and the ease
// back to the hand, the draw with its hit boxes, shot, shadow and points, a
// hit box's life, the unit vector of a heading, and the drop after the
// carrier died with its sight test on both paths; whole lives with the
// chain, for the enemy counts and the heap.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>
#include <numbers>

#include "tests/support/held_stage.h"

namespace {

using vesk::port::A;
using vesk::test::HeldStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using P = std::array<F, 3>;

constexpr U kFollow = 0x47C70, kDrop = 0x48A50, kHitBox = 0x48C50, kSpark = 0x83030;
constexpr U kCarrier = HeldStage::kCarrier;
constexpr U kClank = 0xA0120B;
constexpr U kBallBody = 0x566000, kHeldFrames = 0x567000, kHandFrames = 0x568000;

struct IronBallStage : ::testing::Test, HeldStage {
  U ball = 0, block = 0, chain = 0;

  // Model 777 for texture area 2, a clock step of 0x4000, hit boxes of 3
  // frames, a spark argument of 2.5. The ball-and-chain skeleton's end is its
  // root: frame 0 of the holding pose (457) lies at (1, 2, -3) from the
  // carrier, of the hand pose (458) at (4, 5, -6) (offsets enter with z
  // negated). The carrier stands at
  // (10, 0, 0) unturned.
  void SetUp() override {
    m.set32(A::kTextureArea, 2);
    m.set16(0xAFCF0 + 4, 777);
    m.set32(0xAFD20, 0x4000);
    m.set32(0xAFD24, 3);
    m.setf32(0xAFD28, 2.5f);
    m.set32(A::kBodyDefs + 4 * 54, kBallBody);
    m.set32(A::kJointCounts + 4 * 54, 21);
    m.set16(0xAFDC0, 0xFFFF);
    m.set32(A::kMotionFrames + 4 * 457, kHeldFrames);
    m.set32(A::kMotionFrames + 4 * 458, kHandFrames);
    for (U k = 0; k < 3; ++k) {
      m.setf32(kHeldFrames + 4 * k, static_cast<F>(k + 1));
      m.setf32(kHandFrames + 4 * k, static_cast<F>(k + 4));
    }
    m.setf32(kCarrier + 32, 10.0f);
    m.setf32(kCarrier + 148, 1.0f);
    m.setf32(A::kDefaultFloor, 0.0f);
    make();
  }
  // A ball as the carrier's task leaves it, with its state block and chain.
  void make(U routine = kFollow) {
    ball = host.task_create(routine, 968);
    for (U at = 32; at < 968; at += 4) m.set32(ball + at, 0);
    m.set32(ball + 24, kCarrier);
    m.set32(ball + 88, 1);
    m.setf32(ball + 144, 4.0f);
    block = host.mem_alloc(20);
    chain = host.mem_alloc(696);
    m.set32(ball + 892, block);
    m.set16(block + 8, 0);
    m.set16(block + 10, 0xFFFF);
    m.set32(block + 16, chain);
    m.set16(chain + 682, 0);
  }
  P at(U a) const { return {m.f32(a), m.f32(a + 4), m.f32(a + 8)}; }
  void put(U a, P p) {
    for (U k = 0; k < 3; ++k) m.setf32(a + 4 * k, p[k]);
  }
  I phase() const { return m.s16(ball + 102); }
  int made(U routine) const { return static_cast<int>(std::count(host.made.begin(), host.made.end(), routine)); }
};

void expectNear(const P& got, const P& want, F tolerance) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << "component " << c;
}

using IronBallState = IronBallStage;

// A state is entered once: its counter is written only when the state changes.
TEST_F(IronBallState, EnteredOnlyWhenItChanges) {
  struct Case {
    U had, state, counter;
    I phase;
  };
  const Case cases[] = {{0, 3, 96, 96}, {3, 3, 96, 41}, {1, 2, 64, 64}, {2, 2, 64, 41}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    m.set16(block + 8, static_cast<std::uint16_t>(c.had));
    m.set16(ball + 102, 41);
    host.iron_ball_pos_idle(ball, c.state, c.counter);
    EXPECT_EQ(m.s16(block + 8), static_cast<I>(c.state));
    EXPECT_EQ(phase(), c.phase);
  }
}

// Held: placed at the end of the holding pose on entry (96 -> 97) and on the
// next frame; another counter leaves the ball where it is. Every frame draws.
TEST_F(IronBallState, HeldAtTheSkeletonsEnd) {
  m.set16(ball + 102, 96);
  host.iron_ball_pos_7(ball);
  EXPECT_EQ(phase(), 97);
  expectNear(at(ball + 32), {11, 2, -3}, 1e-6f);
  put(ball + 32, {0, 0, 0});
  host.iron_ball_pos_7(ball);
  EXPECT_EQ(phase(), 97);
  expectNear(at(ball + 32), {11, 2, -3}, 1e-6f);
  m.set16(ball + 102, 33);
  put(ball + 32, {7, 7, 7});
  host.iron_ball_pos_7(ball);
  expectNear(at(ball + 32), {7, 7, 7}, 0.0f);
  EXPECT_EQ(host.listed.size(), 3u) << "drawn every frame";
}

// Back to the hand: the ease lands on the hand pose's end on the last frame
// of the carrier's motion and stays there; a 1-frame motion lands at once.
TEST_F(IronBallState, BackToTheHandOnTheMotionsLastFrame) {
  const P target = {14, 5, -6};
  for (I frames : {1, 4}) {
    SCOPED_TRACE(frames);
    m.set16(kCarrier + 208, 632);
    m.set32(A::kMotionLengths + 4 * 632, static_cast<U>(frames));
    m.set16(ball + 102, 64);
    put(ball + 32, {-2, 9, 30});
    for (I f = 1; f <= frames + 2; ++f) {
      host.iron_ball_pos_6(ball);
      EXPECT_EQ(phase(), 65);
      const F d = std::hypot(m.f32(ball + 32) - target[0], m.f32(ball + 36) - target[1], m.f32(ball + 40) - target[2]);
      if (f < frames)
        EXPECT_GT(d, 0.5f) << f;
      else
        EXPECT_NEAR(d, 0.0f, 1e-5f) << f;
    }
    expectNear(at(ball + 928), target, 1e-5f);
    EXPECT_EQ(m.f32(ball + 780), 0.0f);
  }
}

using IronBallDraw = IronBallStage;

// A clock step of 0x4000 makes a hit box on every fourth draw, only while the
// carrier swings; the clock runs either way. A box starts where the ball is,
// with the ball's radius and angles, its view point through the current
// matrix and the lifetime from the table.
TEST_F(IronBallDraw, HitBoxesEveryFourthDrawWhileSwinging) {
  vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 50});
  for (bool swinging : {true, false}) {
    SCOPED_TRACE(swinging);
    host.made.clear();
    m.set32(ball + 796, 0);
    m.set32(kCarrier + 808, swinging ? 0x81 : 0x80);
    std::vector<int> boxesAt;
    for (int draw = 1; draw <= 12; ++draw) {
      put(ball + 32, {static_cast<F>(draw), 1, 2});
      const int before = made(kHitBox);
      host.iron_ball_draw(ball);
      if (made(kHitBox) > before) boxesAt.push_back(draw);
    }
    EXPECT_EQ(m.u32(ball + 796), 12u * 0x4000u);
    EXPECT_EQ(boxesAt, swinging ? (std::vector<int>{4, 8, 12}) : std::vector<int>{});
  }
  m.set32(kCarrier + 808, 1);
  m.set32(ball + 796, 0xC000);
  put(ball + 32, {3, 4, 5});
  for (U k = 0; k < 3; ++k) m.set32(ball + 44 + 4 * k, 0x100 * (k + 1));
  m.setf32(ball + 144, 6.5f);
  host.iron_ball_draw(ball);
  U last = 0;
  for (U t = m.u32(head + 20); t != head; t = m.u32(t + 20))
    if (m.u32(t) == kHitBox) last = t;
  ASSERT_NE(last, 0u);
  EXPECT_EQ(m.u32(last + 88), 1u);
  EXPECT_EQ(m.u32(last + 200), 0u);
  EXPECT_EQ(m.f32(last + 144), 6.5f);
  EXPECT_EQ(m.s32(last + 748), 3);
  expectNear(at(last + 32), {3, 4, 5}, 0.0f);
  EXPECT_EQ(m.u32(last + 48), 0x200u);
  expectNear(at(last + 56), {3, 4, 55}, 1e-6f);
}

// A shot on the ball sparks (with the table's argument) and clanks; its place,
// state and the carrier stay as they were, and the shot bits are cleared.
TEST_F(IronBallDraw, AHitOnlySparksAndClanks) {
  for (bool hit : {false, true}) {
    SCOPED_TRACE(hit);
    host.log.clear();
    host.made.clear();
    put(ball + 32, {1, 2, 3});
    m.set16(block + 8, 1);
    m.set16(ball + 102, 33);
    std::vector<U> carrier;
    for (U a = 0; a < 968; a += 4) carrier.push_back(m.u32(kCarrier + a));
    m.set32(ball + 88, hit ? 0x107 : 1);
    host.iron_ball_draw(ball);
    EXPECT_EQ(made(kSpark), hit ? 1 : 0);
    EXPECT_EQ(host.count("cue " + std::to_string(kClank)), hit ? 1 : 0);
    EXPECT_EQ(m.u32(ball + 88), 1u);
    expectNear(at(ball + 32), {1, 2, 3}, 0.0f);
    EXPECT_EQ(m.s16(block + 8), 1);
    EXPECT_EQ(phase(), 33);
    for (U a = 0; a < 968; a += 4) ASSERT_EQ(m.u32(kCarrier + a), carrier[a / 4]) << a;
  }
  U spark = 0;
  for (U t = m.u32(head + 20); t != head; t = m.u32(t + 20))
    if (m.u32(t) == kSpark) spark = t;
  ASSERT_NE(spark, 0u);
  EXPECT_EQ(m.f32(spark + 828), 2.5f);
}

// The model of the texture area, drawn as the ball and as its shadow through
// stored matrix 3 in a fade of 0; offered to the depth list; the state kept
// as drawn; the point through camera 0's matrix (stored 5).
TEST_F(IronBallDraw, ModelShadowListAndPoints) {
  vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 100}, 5);
  vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  put(ball + 32, {1, 2, 3});
  m.set16(block + 8, 2);
  host.iron_ball_draw(ball);
  EXPECT_EQ(host.models, std::vector<U>{777});
  EXPECT_EQ(host.log, (std::vector<std::string>{"fade 0", "send 0 31 1952"}));
  EXPECT_EQ(host.listed, std::vector<U>{ball});
  EXPECT_EQ(m.s16(block + 10), 2);
  expectNear(at(ball + 152), {1, 2, 103}, 1e-6f);
  const bool shadow = std::any_of(host.coproCalls.begin(), host.coproCalls.end(),
                                  [](const auto& c) { return c.fn == 119 && c.args == std::vector<U>{3}; });
  EXPECT_TRUE(shadow);
}

// A hit box is listed for its frames and gone in the last; it keeps its view
// point by the current matrix, on the host's copy in PC Mode; a shot on it
// sparks and clanks.
TEST(IronBallHitBox, ListedUntilItsFramesRunOut) {
  for (int pc : {0, 1}) {
    SCOPED_TRACE(pc);
    HeldStage s;
    s.host.pcMode = pc;
    vesk::test::loadMatrix(s.host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 20});
    s.host.pm_cur() = vesk::port::pm::Matrix{};
    s.host.pm_cur().m[11] = 20.0f;
    const U box = s.host.task_create(kHitBox, 968);
    s.m.set32(box + 88, 0x101);
    s.m.set32(box + 748, 3);
    s.m.setf32(box + 32, 1.0f), s.m.setf32(box + 36, 2.0f), s.m.setf32(box + 40, 3.0f);
    s.m.setf32(box + 64, 4.0f);
    EXPECT_EQ(s.framesUntilEnd(box, 10), 3);
    EXPECT_EQ(s.host.listed, (std::vector<U>{box, box}));
    EXPECT_EQ(s.m.f32(box + 56), 1.0f);
    EXPECT_EQ(s.m.f32(box + 64), 23.0f);
    EXPECT_EQ(s.host.count("cue " + std::to_string(kClank)), 1) << "the shot of the first frame";
  }
}

// The heading's unit vector, the +z axis turned about y, as Eigen turns it
// (heading 0x4000 points along -x), to the sine table's precision.
TEST(IronBallAhead, TheHeadingsUnitVector) {
  vesk::test::Board board;
  vesk::test::TestHost host(board);
  for (U heading : {0u, 0x2000u, 0x4000u, 0x7123u, 0xC000u, 0xFFFFu}) {
    SCOPED_TRACE(heading);
    vesk::port::Gxu::Out out;
    host.pm_ball_ahead(heading, out);
    const double turn = -2 * std::numbers::pi * heading / 65536.0;
    const Eigen::Vector3d want = Eigen::AngleAxisd(turn, Eigen::Vector3d::UnitY()) * Eigen::Vector3d::UnitZ();
    ASSERT_EQ(out.count, 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out.f(k), want[k], 2e-3) << k;
  }
}

using IronBallDrop = IronBallStage;

// The hop (0, 1.0, 0.5) turned by camera 0's heading, the same on the host;
// a fall of 0.2 a frame, two bounces that keep half the speed, then rest.
TEST_F(IronBallDrop, HopsBouncesTwiceAndRests) {
  for (int pc : {0, 1}) {
    SCOPED_TRACE(pc);
    make(kDrop);
    host.pcMode = pc;
    m.set32(A::kCameraYaw, 0x2000);
    put(ball + 32, {0, 0.1f, 0});
    ASSERT_TRUE(frame(ball));
    const F r = std::sqrt(0.125f);
    expectNear(at(ball + 120), {-r, 0.8f, r}, 2e-3f);
    expectNear(at(ball + 132), {0, -0.2f, 0}, 0.0f);
    EXPECT_EQ(phase(), 1);
    EXPECT_NEAR(m.f32(ball + 36), 0.9f, 1e-6f);
    const F vx = m.f32(ball + 120);
    // Up to 2.1 and down: the first contact on frame 10, the second on 16.
    for (int f = 2; f <= 16; ++f) {
      ASSERT_TRUE(frame(ball));
      EXPECT_EQ(phase(), f < 16 ? 1 : 2) << f;
      if (f == 10) {
        EXPECT_NEAR(m.f32(ball + 124), 0.5f, 1e-5f);
        EXPECT_NEAR(m.f32(ball + 36), 0.6f, 1e-5f);
        EXPECT_EQ(m.s32(ball + 748), 1);
      }
    }
    EXPECT_NEAR(m.f32(ball + 124), 0.35f, 1e-5f);
    EXPECT_NEAR(m.f32(ball + 36), 0.45f, 1e-5f);
    EXPECT_NEAR(m.f32(ball + 32), 16 * vx, 1e-4f);
    const P rest = at(ball + 32);
    for (int f = 0; f < 3; ++f) ASSERT_TRUE(frame(ball));
    expectNear(at(ball + 32), rest, 0.0f);
  }
}

// Met the floor at once: it slides on at the hop's horizontal speed through
// both bounces, rests on the second frame, and, once out of sight, ends on
// that frame with its state block, asking the chain to end too.
TEST_F(IronBallDrop, BelowTheFloorAndOutOfSight) {
  make(kDrop);
  m.set32(A::kCameraYaw, 0x4000);
  put(ball + 32, {0, -5, 0});
  ASSERT_TRUE(frame(ball));
  EXPECT_EQ(m.s32(ball + 748), 1);
  EXPECT_NEAR(m.f32(ball + 124), -0.4f, 1e-6f);
  EXPECT_NEAR(m.f32(ball + 36), -5.4f, 1e-5f);
  ASSERT_TRUE(frame(ball));
  EXPECT_EQ(phase(), 2);
  EXPECT_NEAR(m.f32(ball + 36), -5.1f, 1e-5f);
  EXPECT_NEAR(m.f32(ball + 32), -1.0f, 2e-3f);
  EXPECT_EQ(m.s16(chain + 682), 0);
  host.seen = -1.0f;
  const auto blocks = host.blocks.size();
  EXPECT_FALSE(frame(ball));
  EXPECT_EQ(m.s16(chain + 682), 1);
  EXPECT_EQ(host.blocks.count(block), 0u) << "the state block freed";
  EXPECT_EQ(host.blocks.size(), blocks - 1);
}

// In PC Mode and boss mode the sight test is the host's: the sphere of
// radius 20 against the 640 x 480 screen, with the view point (x, y, z) by
// the host's current matrix; a point at depth 0 gives no number.
TEST_F(IronBallDrop, TheHostsSightTest) {
  struct Case {
    P view;
    bool seen;
  };
  // At depth 100 the sphere reaches 128 across and 124 up: x within 70,
  // y within 240 / 6.2 + 20 = 58.71.
  const Case cases[] = {{{0, 0, 100}, true},    {{69.9f, 0, 100}, true}, {{70.1f, 0, 100}, false},
                        {{-69.9f, 0, 100}, true}, {{-70.1f, 0, 100}, false}, {{0, 58.7f, 100}, true},
                        {{0, 58.8f, 100}, false}, {{0, -58.7f, 100}, true}, {{0, -58.8f, 100}, false},
                        {{0, 0, 0}, false},       {{0, 0, -30}, false}};
  for (int boss : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << boss << " " << c.view[0] << " " << c.view[1] << " " << c.view[2]);
      host.pcMode = boss ? 0 : 1;
      host.bossMode = boss;
      host.seen = c.seen ? -1.0f : 1.0f;  // the coprocessor's answer is not the one used
      host.pm_cur() = vesk::port::pm::Matrix{};
      host.pm_cur().m[9] = 5.0f;
      put(ball + 32, {c.view[0] - 5.0f, c.view[1], c.view[2]});
      EXPECT_EQ(host.iron_ball_seen(ball), c.seen);
    }
  }
}

using IronBallFollow = IronBallStage;

// The carrier's motion and frame as its motion state gives them: layer 1,
// layer 2, the layer-1 blend's earlier motion, the layer-2 blend's. None of
// these motions has a rule: the ball is neither moved nor drawn.
TEST_F(IronBallFollow, TheCarriersMotionAndFrame) {
  struct Case {
    std::uint8_t motionState;
    I motion, frame;
  };
  const Case cases[] = {{0x00, 1, 10}, {0x20, 3, 10}, {0x02, 2, 10}, {0x22, 4, 20}};
  const std::uint16_t fields[][2] = {{208, 1}, {210, 2}, {254, 3}, {256, 4}, {244, 10}, {264, 20}};
  for (const auto& [at, v] : fields) m.set16(kCarrier + at, v);
  put(ball + 32, {1, 2, 3});
  m.set16(block + 8, 1);
  m.set16(ball + 102, 41);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.motionState));
    m.set8(kCarrier + 966, c.motionState);
    ASSERT_TRUE(frame(ball));
    EXPECT_EQ(m.s16(block + 2), c.motion);
    EXPECT_EQ(m.s16(block + 4), c.frame);
    EXPECT_TRUE(host.listed.empty() && host.models.empty()) << "not drawn";
    expectNear(at(ball + 32), {1, 2, 3}, 0.0f);
    EXPECT_EQ(m.s16(block + 8), 1);
    EXPECT_EQ(phase(), 41);
  }
}

// The carrying motions hold the ball (3, 96 -> 97), 632 brings it back to
// the hand (2, 64 -> 65); each rule draws.
TEST_F(IronBallFollow, TheMotionsOfTheHeldAndTheReturn) {
  m.set32(A::kMotionLengths + 4 * 632, 1);
  for (U motion : {472u, 474u, 494u, 497u, 500u, 502u, 504u, 505u, 632u}) {
    SCOPED_TRACE(motion);
    host.listed.clear();
    m.set16(block + 8, 1);
    m.set16(kCarrier + 208, static_cast<std::uint16_t>(motion));
    put(ball + 32, {0, 0, 0});
    ASSERT_TRUE(frame(ball));
    const bool back = motion == 632;
    EXPECT_EQ(m.s16(block + 8), back ? 2 : 3);
    EXPECT_EQ(phase(), back ? 65 : 97);
    expectNear(at(ball + 32), back ? P{14, 5, -6} : P{11, 2, -3}, 1e-5f);
    EXPECT_EQ(host.listed, std::vector<U>{ball});
  }
}

// The carrier's life at 0 or below marks it dying; dying, by its life or by
// its own code, the ball drops from this frame on.
TEST_F(IronBallFollow, ADyingCarrierDropsTheBall) {
  struct Case {
    I life;
    U state;
  };
  for (const Case c : {Case{0, 0}, Case{-3, 0}, Case{10, 1}}) {
    SCOPED_TRACE(c.life);
    make();
    m.set16(kCarrier + 112, static_cast<std::uint16_t>(c.life));
    m.set32(kCarrier + 800, c.state);
    m.set16(kCarrier + 208, 497);
    m.set16(ball + 102, 7);
    ASSERT_TRUE(frame(ball));
    EXPECT_EQ(m.u32(kCarrier + 800) & 1, 1u);
    EXPECT_EQ(m.u32(ball), kDrop);
    EXPECT_EQ(phase(), 1) << "the drop's first step ran";
    EXPECT_EQ(m.s32(ball + 748), 2);
  }
}

// The swinging motions follow the skeleton's motions 456, 457 and 458 (the
// pose's joint 6 turns the hand's chain); the throw is the attack while
// carrier+800 bit 1 is clear, whatever the act, else the window throw in act
// 3 and the straight throw in any other.
TEST_F(IronBallFollow, TheSwingsAndTheThrows) {
  for (U motion : {456u, 457u, 458u}) {
    const U frames = 0x569000 + 0x200 * (motion - 456);
    m.set32(A::kMotionFrames + 4 * motion, frames);
    m.set16(frames + 12 + 6 * 6, static_cast<std::uint16_t>(motion - 400));
  }
  m.set32(kCarrier + 872, kSpawn);
  struct Swing {
    U carrierMotion, skeletonMotion;
  };
  for (const Swing c : {Swing{630, 456}, Swing{631, 457}, Swing{634, 458}}) {
    SCOPED_TRACE(c.carrierMotion);
    m.set16(block + 8, 1);
    m.set16(kCarrier + 208, static_cast<std::uint16_t>(c.carrierMotion));
    host.coproCalls.clear();
    host.listed.clear();
    ASSERT_TRUE(frame(ball));
    EXPECT_EQ(m.s16(block + 8), 0);
    EXPECT_EQ(phase(), 1) << "the swing counts on from 0";
    const bool joint6 = std::any_of(host.coproCalls.begin(), host.coproCalls.end(), [&](const auto& call) {
      return call.fn == 134 && call.args.size() == 3 && call.args[2] == c.skeletonMotion - 400;
    });
    EXPECT_TRUE(joint6);
    EXPECT_EQ(host.listed, std::vector<U>{ball});
  }

  m.setf32(0xAFD2C, 0.5f);
  m.set32(0xAFD30, 0x4000);
  m.setf32(0xAFD34, 100.0f);
  m.set32(kCarrier + 48, 0);
  m.set16(kCarrier + 208, 633);
  enum Throw { kAttack, kStraight, kWindow };
  struct Case {
    U bits;
    std::uint8_t act;
    Throw rule;
  };
  const Case cases[] = {{0, 0, kAttack}, {0, 3, kAttack}, {2, 0, kStraight}, {2, 1, kStraight}, {2, 3, kWindow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bits << " act " << static_cast<int>(c.act));
    m.set16(block + 8, 0);
    m.set32(kCarrier + 800, c.bits);
    m.set8(kSpawn + 1, c.act);
    put(ball + 32, {0, 5, 40});
    put(ball + 120, {0, 0, 0});
    const U seed = m.u32(A::kRandState);
    ASSERT_TRUE(frame(ball));
    EXPECT_EQ(m.s16(block + 8), 1);
    EXPECT_EQ(phase(), 33);
    EXPECT_EQ(m.u32(A::kRandState) != seed, c.rule == kAttack) << "the attack draws its target";
    if (c.rule == kStraight) expectNear(at(ball + 120), {0, 0, 0.5f}, 1e-3f);
    if (c.rule == kWindow) expectNear(at(ball + 120), {-0.5f, 0, 0}, 1e-3f);
  }
}

// Whole lives from the carrier's making of the ball: held while swinging
// (leaving hit boxes), swung, thrown, back to the hand, then the drop to
// its end out of sight; the chain ends a step later. No life changes either
// enemy count, and every heap block made on the way is given back.
TEST(IronBallLife, CountsAndHeapOverWholeLives) {
  for (U thrown : {0u, 2u}) {
    SCOPED_TRACE(thrown);
    HeldStage s;
    for (U i = 0; i <= 10; ++i) s.m.setf32(0xAFD44 + 8 * i, 1.0f);
    s.m.set32(0xAFD20, 0x4000);
    s.m.set32(0xAFD24, 3);
    s.m.setf32(A::kDefaultFloor, 0.0f);
    s.m.set32(kCarrier + 808, 1);
    s.m.set32(kCarrier + 800, thrown);
    s.m.set32(kCarrier + 872, HeldStage::kSpawn);
    s.m.setf32(0xAFD2C, 0.5f);
    const U counts = s.counts();
    const auto blocks = s.host.blocks;
    s.m.set32(A::kCurrentTask, kCarrier);
    s.host.task_create(0x47B60, 968);
    const auto run = [&](U motion, int frames) {
      s.m.set16(kCarrier + 208, static_cast<std::uint16_t>(motion));
      for (int f = 0; f < frames; ++f) s.host.task_group_run(s.head);
    };
    run(497, 8);
    run(634, 4);
    run(633, 4);
    run(632, 4);
    EXPECT_GT(std::count(s.host.made.begin(), s.host.made.end(), kHitBox), 1);
    s.m.set16(kCarrier + 112, 0);
    run(632, 30);
    s.host.seen = -1.0f;
    run(632, 3);
    EXPECT_EQ(s.m.u32(s.head + 20), s.head) << "every task ended";
    EXPECT_EQ(s.counts(), counts);
    EXPECT_EQ(s.host.blocks, blocks);
    EXPECT_TRUE(s.host.notPorted.empty());
  }
}

// The routine addresses reach their members with their argument words.
TEST_F(IronBallStage, TheRoutineAddressesReachTheirMembers) {
  struct Case {
    U address;
    std::array<U, 3> words;
    std::size_t draws;
  };
  m.set16(block + 8, 0);
  m.set16(kCarrier + 208, 632);
  const Case cases[] = {{0x47C50, {ball, 2, 64}, 0}, {0x489F0, {ball}, 1}, {0x48920, {ball}, 1}, {0x48CF0, {ball}, 1},
                        {kFollow, {ball}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const auto* row = vesk::game::findRoutine<vesk::test::HeldHost>(c.address);
    ASSERT_NE(row, nullptr);
    host.listed.clear();
    EXPECT_TRUE(row->call(host, c.words.data()));
    EXPECT_EQ(host.listed.size(), c.draws) << "drawn";
  }
  EXPECT_EQ(m.s16(block + 8), 2) << "the state entered";
  EXPECT_EQ(phase(), 65) << "the ease began, and went on by the carrier's motion 632";
  for (U address : {kDrop, kHitBox}) EXPECT_NE(vesk::game::findRoutine<vesk::test::HeldHost>(address), nullptr);
}

}  // namespace
