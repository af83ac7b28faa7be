// The iron ball's own routines: entering a state, the held pose and the ease
// back to the hand, the draw with its hit boxes, shot, shadow and points, a
// hit box's life, the unit vector of a heading, and the drop after the
// carrier died with its sight test on both paths.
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

// The routine addresses reach their members with their argument words.
TEST_F(IronBallStage, TheRoutineAddressesReachTheirMembers) {
  struct Case {
    U address;
    std::array<U, 3> words;
    std::size_t draws;
  };
  m.set16(block + 8, 0);
  const Case cases[] = {{0x47C50, {ball, 2, 64}, 0}, {0x489F0, {ball}, 1}, {0x48920, {ball}, 1}, {0x48CF0, {ball}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const auto* row = vesk::game::findRoutine<vesk::test::HeldHost>(c.address);
    ASSERT_NE(row, nullptr);
    host.listed.clear();
    EXPECT_TRUE(row->call(host, c.words.data()));
    EXPECT_EQ(host.listed.size(), c.draws) << "drawn";
  }
  EXPECT_EQ(m.s16(block + 8), 2) << "the state entered";
  EXPECT_EQ(phase(), 65) << "the ease began";
  for (U address : {kDrop, kHitBox}) EXPECT_NE(vesk::game::findRoutine<vesk::test::HeldHost>(address), nullptr);
}

}  // namespace
