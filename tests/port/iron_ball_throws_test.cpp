// The iron ball's swing and throws: the swing against an independent Eigen
// chain in every mode, the attack's target from the random low bytes, its
// strike at depth 10 also on the first frame, the straight throw's 50 units,
// the window throw's break, its list of shot-blocking groups and its fall,
// a throw that is over throwing nothing again, and the counts and scratch
// memory over whole throws.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "game/runtime/dispatch_table.h"
#include "tests/support/held_stage.h"

namespace {

using vesk::port::A;
using vesk::test::HeldHost;
using vesk::test::HeldStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using P = std::array<F, 3>;

constexpr U kCarrier = HeldStage::kCarrier;
constexpr U kBallDraw = 0x48CF0;
constexpr U kSpeed = 0xAFD2C, kWindowTurn = 0xAFD30, kWindowReach = 0xAFD34, kWindowDamping = 0xAFD38;
constexpr U kRoom = 0x564000, kBlocking = 0x51FE50, kWindowFlag = 0x51E980;
constexpr U kBallBody = 0x565000, kSwingFrames = 0x566000;

// A ball of the carrier's, with its state block and chain record; every draw
// of the ball is counted.
struct BallStage : HeldStage {
  U ball = make(0x47C70);
  U state = host.mem_alloc(20), chain = host.mem_alloc(696);
  int draws = 0;

  BallStage() {
    m.set32(ball + 892, state);
    m.set32(state + 16, chain);
    host.define(kBallDraw, "ball draw", [this](U b) { draws += b == ball; });
    m.setf32(kSpeed, 1.0f);
    m.set32(A::kRoomTask, kRoom);
  }
  void at(P p) {
    for (U k = 0; k < 3; ++k) m.setf32(ball + 32 + 4 * k, p[k]);
  }
  P position() const { return {f(ball + 32), f(ball + 36), f(ball + 40)}; }
  P velocity() const { return {f(ball + 120), f(ball + 124), f(ball + 128)}; }
  I step() const { return m.s16(ball + 102); }
  void thrown() { m.set16(ball + 102, 32); }
  bool over() const { return (m.u32(kCarrier + 804) & 1) != 0; }
  void mode(bool pc, bool boss = false) {
    host.pcMode = pc ? 1 : 0;
    host.bossMode = boss ? 1 : 0;
  }
  // The shot-blocking list and its count.
  void blocking(const std::vector<U>& groups) {
    for (U k = 0; k < groups.size(); ++k) m.set32(kBlocking + 4 * k, groups[k]);
    m.set8(kRoom + 96, static_cast<std::uint8_t>(groups.size()));
  }
  std::vector<U> blocking() const {
    std::vector<U> groups;
    for (U k = 0; k < m.u8(kRoom + 96); ++k) groups.push_back(m.u32(kBlocking + 4 * k));
    return groups;
  }
  // Stored matrix `slot` (1, 5 or 6) as the translation by t, for the
  // coprocessor and for the host; the current matrix stays the identity.
  void storedShift(int slot, P t) {
    vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, t[0], t[1], t[2]}, slot);
    vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    vesk::port::pm::Matrix h;
    for (U k = 0; k < 3; ++k) h.m[9 + k] = t[k];
    host.pmStored[slot == 1 ? 0 : slot == 5 ? 2 : 3] = h;
  }
};

// The rand state from which the next two draws have the low bytes b1, b2.
U seedForLowBytes(U b1, U b2) {
  const auto next = [](U x) { return x * 1103515245u + 12345u; };
  for (U s = 0;; ++s) {
    const U x1 = next(s), x2 = next(x1);
    if (((x1 >> 16) & 0xFF) == b1 && ((x2 >> 16) & 0xFF) == b2) return s;
  }
}

struct Mode {
  const char* what;
  bool pc, boss;
};
constexpr Mode kModes[] = {{"coprocessor", false, false}, {"PC Mode", true, false}, {"boss mode", false, true}};

// The view target is ((b1 - 127.5) 1500 / 63240, (b2 - 127.5) 1200 / 63240,
// 10): low bytes 0 and 0 give (-3.0242, -2.4194, 10), 255 and 255 the
// opposite; r1 gives x. Stored matrix 6 takes it to the world; the velocity
// is the throw speed toward it, so its ratios give the target back.
TEST(IronBallAttack, TheTargetOfTheRandomLowBytes) {
  struct Case {
    U b1, b2;
    P known;  // to four places, where given
  };
  const Case cases[] = {{0, 0, {-3.0242f, -2.4194f, 10}}, {255, 255, {3.0242f, 2.4194f, 10}}, {0, 255, {-3.0242f, 2.4194f, 10}}};
  for (const Mode& mode : kModes)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(mode.what) + " " + std::to_string(c.b1) + " " + std::to_string(c.b2));
      BallStage s;
      s.mode(mode.pc, mode.boss);
      s.storedShift(6, {1, 2, 3});
      s.storedShift(5, {0, 0, 50});
      s.at({1, 2, 3});
      s.m.setf32(kSpeed, 0.5f);
      s.m.set32(A::kRandState, seedForLowBytes(c.b1, c.b2));
      s.thrown();
      s.host.iron_ball_pos_attack(s.ball);
      const double x = (static_cast<double>(c.b1) - 127.5) * 150 * 10 / 63240;
      const double y = (static_cast<double>(c.b2) - 127.5) * 120 * 10 / 63240;
      const P v = s.velocity();
      EXPECT_NEAR(10 * v[0] / v[2], x, 1e-4);
      EXPECT_NEAR(10 * v[1] / v[2], y, 1e-4);
      EXPECT_NEAR(x, c.known[0], 5e-5);
      EXPECT_NEAR(y, c.known[1], 5e-5);
      EXPECT_NEAR(std::hypot(v[0], v[1], v[2]), 0.5, 0.5 / 128) << "the throw speed";
      EXPECT_EQ(s.step(), 33);
      EXPECT_EQ(s.draws, 1);
    }
}

// A ball already within depth 10 strikes on its first frame: the previous
// view point's depth is 32768.0 for that frame, so the point is clipped onto
// depth 10 along the line from far away, and the ball is put there.
TEST(IronBallAttack, WithinDepthTenItHitsOnItsFirstFrame) {
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.what);
    BallStage s;
    s.mode(mode.pc, mode.boss);
    s.at({0, 0, 4});
    s.m.setf32(kSpeed, 0.0f);
    s.m.setf32(s.ball + 152, 6.0f);  // the last draw's view point
    s.m.setf32(s.ball + 160, 3.0f);
    s.thrown();
    s.host.iron_ball_pos_attack(s.ball);
    EXPECT_EQ(s.host.log, std::vector<std::string>{"strike 4 at 10.000000"});
    // From (6, 0, 32768) to (0, 0, 4): depth 10 lies 6 / 32764 of the way back.
    EXPECT_NEAR(s.f(s.ball + 152), 6.0 * 6 / 32764, 2e-6);
    EXPECT_EQ(s.f(s.ball + 160), 10.0f);
    EXPECT_EQ(s.f(s.ball + 40), 10.0f) << "the ball put on the clipped point";
    EXPECT_EQ(s.step(), 63);
    EXPECT_TRUE(s.over());
    EXPECT_EQ(s.draws, 1);
  }
}

// From depth 40.5 at speed 1 the ball strikes once, in the frame its depth
// is first 10 or less, and then rests: each frame after only draws it.
TEST(IronBallAttack, FliesUntilDepthTenThenRests) {
  BallStage s;
  s.storedShift(5, {0, 0, 0});
  s.at({0, 0, 40.5f});
  s.m.set32(A::kRandState, seedForLowBytes(128, 127));  // almost straight at the eye
  s.thrown();
  int frames = 0;
  while (!s.over() && frames < 100) {
    EXPECT_TRUE(s.host.log.empty()) << frames;
    s.host.iron_ball_pos_attack(s.ball);
    ++frames;
    if (!s.over()) {
      EXPECT_GT(s.f(s.ball + 160), 10.0f) << frames;
    }
  }
  EXPECT_EQ(frames, 31);
  EXPECT_NEAR(s.f(s.ball + 40), 10.0f, 1e-5f);
  const P rest = s.position();
  for (int k = 0; k < 3; ++k) s.host.iron_ball_pos_attack(s.ball);
  EXPECT_EQ(s.position(), rest);
  EXPECT_EQ(s.host.count("strike 4 at 10.000000"), 1);
  EXPECT_EQ(s.draws, 34);
}

// At a throw speed of 0.5 the straight throw is 50 units from its start
// after 100 frames, and over then. The host's table root lies below the true
// one (49.96 for 50), so there the ball goes one frame further.
TEST(IronBallStraightThrow, AtHalfSpeedItEndsAfterOneHundredFrames) {
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.what);
    BallStage s;
    s.mode(mode.pc, mode.boss);
    s.m.setf32(kSpeed, 0.5f);
    s.at({2, -1, 7});
    s.thrown();
    int frames = 0;
    while (!s.over() && frames < 200) s.host.iron_ball_pos_hit(s.ball), ++frames;
    const int want = mode.pc || mode.boss ? 101 : 100;
    EXPECT_EQ(frames, want);
    EXPECT_EQ(s.position(), (P{2, -1, 7 + 0.5f * static_cast<F>(want)}));
    EXPECT_EQ((P{s.f(s.ball + 916), s.f(s.ball + 920), s.f(s.ball + 924)}), (P{2, -1, 7})) << "the start";
    EXPECT_EQ(s.step(), 63);
    EXPECT_EQ(s.draws, want);
  }
}

// The throw follows the carrier's heading; the window throw's is turned by
// the angle at 0xAFD30.
TEST(IronBallStraightThrow, AlongTheCarriersHeading) {
  struct Case {
    const char* what;
    U heading, turn;
    bool window;
    P direction;
  };
  const Case cases[] = {
      {"straight, heading 0x4000: along -x", 0x4000, 0, false, {-1, 0, 0}},
      {"straight, heading 0xC000: along +x", 0xC000, 0x4000, false, {1, 0, 0}},
      {"window, 0x4000 turned by 0x4000: along -z", 0x4000, 0x4000, true, {0, 0, -1}},
  };
  for (const Mode& mode : kModes)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(mode.what) + ": " + c.what);
      BallStage s;
      s.mode(mode.pc, mode.boss);
      s.m.set32(kCarrier + 48, c.heading);
      s.m.set32(kWindowTurn, c.turn);
      s.m.setf32(kWindowReach, 100.0f);
      s.m.setf32(kSpeed, 2.0f);
      s.thrown();
      if (c.window)
        s.host.iron_ball_pos_pull(s.ball);
      else
        s.host.iron_ball_pos_hit(s.ball);
      for (U k = 0; k < 3; ++k) {
        EXPECT_NEAR(s.velocity()[k], 2 * c.direction[k], 1e-5f) << k;
        EXPECT_NEAR(s.position()[k], 2 * c.direction[k], 1e-5f) << k;
      }
    }
}

// The window breaks in the first frame the distance reaches the value at
// 0xAFD34: the flag is set, group 47 leaves the shot-blocking list, and the
// ball moves twice, the rest of its flight and its first fall step, whose
// drop is twice the new vertical speed, 0.0544444. It falls at that
// gravity, slower across, until it is no longer above the floor.
TEST(IronBallWindowThrow, BreaksTheWindowAndFalls) {
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.what);
    BallStage s;
    s.mode(mode.pc, mode.boss);
    s.m.set32(kCarrier + 48, 0x4000);
    s.m.set32(kWindowTurn, 0x4000);  // along -z
    s.m.setf32(kWindowReach, 3.5f);
    s.m.setf32(kWindowDamping, 0.5f);
    s.m.setf32(A::kDefaultFloor, -1.0f);
    s.blocking({5, 47, 9, 47, 12});
    s.at({0, 0, 0});
    s.thrown();
    for (int k = 1; k <= 3; ++k) {
      s.host.iron_ball_pos_pull(s.ball);
      EXPECT_EQ(s.step(), 33);
      EXPECT_EQ(s.m.u8(kWindowFlag), 0) << k;
      EXPECT_NEAR(s.f(s.ball + 40), -k, 1e-5f);
    }
    s.host.iron_ball_pos_pull(s.ball);
    EXPECT_EQ(s.m.u8(kWindowFlag), 1);
    EXPECT_EQ(s.blocking(), (std::vector<U>{5, 9, 12}));
    EXPECT_EQ(s.step(), 34);
    EXPECT_EQ(s.m.u32(s.ball + 136), 0xBCDF0123u);
    EXPECT_FLOAT_EQ(s.f(s.ball + 136), -49.0f / 1800);
    EXPECT_NEAR(s.f(s.ball + 124), -0.0272222f, 1e-7f);
    EXPECT_NEAR(s.f(s.ball + 36), -0.0544444f, 1e-7f) << "the first fall frame's drop";
    EXPECT_NEAR(s.f(s.ball + 40), -4.5f, 1e-5f) << "the flight's step, then half of it";
    EXPECT_NEAR(s.f(s.ball + 128), -0.5f, 1e-6f);
    EXPECT_FALSE(s.over());
    int falls = 1;
    while (!s.over() && falls < 100) {
      const F y = s.f(s.ball + 36), vy = s.f(s.ball + 124);
      s.host.iron_ball_pos_pull(s.ball);
      ++falls;
      EXPECT_FLOAT_EQ(s.f(s.ball + 124), vy - 49.0f / 1800);
      EXPECT_NEAR(s.f(s.ball + 36), y + 2 * s.f(s.ball + 124), 1e-5f);
      if (!s.over()) {
        EXPECT_GT(s.f(s.ball + 36), -1.0f);
      }
    }
    // y after n fall frames is -(49/1800) n (n + 1): below -1 first at n = 6.
    EXPECT_EQ(falls, 6);
    EXPECT_LE(s.f(s.ball + 36), -1.0f);
    EXPECT_EQ(s.step(), 63);
    EXPECT_EQ(s.draws, 3 + falls);
  }
}

// Group 47 goes wherever and however often it stands; the others keep their
// order, and a list without it is unchanged.
TEST(IronBallWindowThrow, TheWindowLeavesTheShotBlockingList) {
  struct Case {
    std::vector<U> before, after;
  };
  const Case cases[] = {
      {{5, 47, 9, 47, 12}, {5, 9, 12}}, {{1, 2, 3}, {1, 2, 3}}, {{47}, {}},
      {{47, 47, 8}, {8}},               {{}, {}},               {{46, 48, 0x2F00}, {46, 48, 0x2F00}},
  };
  for (const Case& c : cases) {
    BallStage s;
    s.blocking(c.before);
    s.host.iron_ball_pos_pull_sub();
    EXPECT_EQ(s.blocking(), c.after) << c.before.size();
  }
}

// A throwing motion that follows a throw without another state between
// finds the counter at 63: every rule only draws the ball where it rests.
TEST(IronBallThrows, AThrowThatIsOverThrowsNothing) {
  struct Rule {
    const char* what;
    void (HeldHost::*rule)(U);
  };
  const Rule rules[] = {{"attack", &HeldHost::iron_ball_pos_attack},
                        {"straight", &HeldHost::iron_ball_pos_hit},
                        {"window", &HeldHost::iron_ball_pos_pull}};
  for (const Rule& r : rules) {
    SCOPED_TRACE(r.what);
    BallStage s;
    s.m.setf32(kWindowReach, 0.0f);
    s.blocking({47});
    s.at({1, 2, 3});
    for (U k = 0; k < 3; ++k) s.m.setf32(s.ball + 120 + 4 * k, 0.25f);
    s.m.set16(s.ball + 102, 63);
    const U seed = s.m.u32(A::kRandState);
    for (int k = 0; k < 3; ++k) (s.host.*r.rule)(s.ball);
    EXPECT_EQ(s.position(), (P{1, 2, 3}));
    EXPECT_EQ(s.velocity(), (P{0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(s.step(), 63);
    EXPECT_FALSE(s.over());
    EXPECT_EQ(s.m.u32(A::kRandState), seed);
    EXPECT_EQ(s.m.u8(kWindowFlag), 0);
    EXPECT_EQ(s.blocking(), std::vector<U>{47});
    EXPECT_TRUE(s.host.log.empty());
    EXPECT_EQ(s.draws, 3);
  }
}

// The swing: the carrier's hand matrix, three joints of the ball-and-chain
// skeleton below the part at ball+860 turned by the carrier's frame of the
// motion, then stored matrix 1; composed here with Eigen. Gxu's rotations
// turn the other way from Eigen's.
struct IronBallSwing : ::testing::Test {
  BallStage s;
  static constexpr U kMotion = 457;
  static constexpr std::array<U, 3> kParts = {kBallBody + 0x100, kBallBody + 0x200, kBallBody + 0x300};
  static constexpr std::array<P, 3> kOffsets = {P{0.5f, -1.0f, 2.0f}, P{0.0f, -2.5f, 0.75f}, P{1.25f, 0.5f, -3.0f}};
  static constexpr std::array<F, 12> kHand = {0, 0, -1, 0, 1, 0, 1, 0, 0, 4, 5, 6};
  static constexpr std::array<F, 12> kCamera = {0.6f, 0, 0.8f, 0, 1, 0, -0.8f, 0, 0.6f, -10, 2, 30};

  void SetUp() override {
    s.m.set32(A::kJointCounts + 4 * 54, 21);
    s.m.set32(A::kMotionFrames + 4 * kMotion, kSwingFrames);
    s.m.set32(s.ball + 860, kParts[0]);
    for (U j = 0; j < 3; ++j) {
      for (U k = 0; k < 3; ++k) s.m.setf32(kParts[j] + 4 + 4 * k, kOffsets[j][k]);
      if (j < 2) s.m.set32(kParts[j] + 28, kParts[j + 1]);
    }
    for (U k = 0; k < 12; ++k) s.m.setf32(kCarrier + 580 + 4 * k, kHand[k]);
    s.m.set16(s.state + 4, 2);  // the carrier's frame
    const std::array<std::array<std::uint16_t, 3>, 3> turns = {
        {{0x0800, 0x3000, 0xE000}, {0x4400, 0x0C80, 0x2000}, {0xF800, 0xB000, 0x1100}}};
    for (U j = 0; j < 3; ++j)
      for (U k = 0; k < 3; ++k) s.m.set16(kSwingFrames + 140 * 2 + 12 + 6 * (6 + j) + 2 * k, turns[j][k]);
    // Joint 5 and frame 1 are there to be missed.
    for (U k = 0; k < 3; ++k) s.m.set16(kSwingFrames + 140 * 2 + 12 + 6 * 5 + 2 * k, 0x1234);
    for (U k = 0; k < 3; ++k) s.m.set16(kSwingFrames + 140 + 12 + 6 * 6 + 2 * k, 0x2345);
    vesk::test::loadMatrix(s.host, kCamera, 1);
    vesk::test::loadMatrix(s.host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    s.host.pmStored[0] = vesk::port::pm::from_copro(kCamera);
  }
  static Eigen::Affine3f fromWords(const std::array<F, 12>& w) {
    Eigen::Affine3f a = Eigen::Affine3f::Identity();
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) a.linear()(r, c) = w[static_cast<std::size_t>(3 * c + r)];
    a.translation() = Eigen::Vector3f(w[9], w[10], w[11]);
    return a;
  }
  P eigenChain() const {
    const auto turn = [](std::uint32_t a, const Eigen::Vector3f& axis) {
      return Eigen::AngleAxisf(-static_cast<F>(a & 0xFFFF) * 2 * std::numbers::pi_v<F> / 65536.0f, axis);
    };
    Eigen::Affine3f t = fromWords(kCamera) * fromWords(kHand);
    for (U j = 0; j < 3; ++j) {
      const U p = kSwingFrames + 140 * 2 + 12 + 6 * (6 + j);
      t = t * Eigen::Translation3f(kOffsets[j][0], kOffsets[j][1], -kOffsets[j][2]) *
          turn(0u - s.m.u16(p + 4), Eigen::Vector3f::UnitZ()) * turn(s.m.u16(p + 2), Eigen::Vector3f::UnitY()) *
          turn(s.m.u16(p), Eigen::Vector3f::UnitX());
    }
    return {t.translation().x(), t.translation().y(), t.translation().z()};
  }
};

TEST_F(IronBallSwing, HangsFromTheHandInEveryMode) {
  const P want = eigenChain();
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.what);
    s.mode(mode.pc, mode.boss);
    s.at({0, 0, 0});
    s.host.iron_ball_pos_swing(s.ball, kMotion);
    for (U k = 0; k < 3; ++k) EXPECT_NEAR(s.position()[k], want[k], 1e-3f) << k;
  }
  EXPECT_EQ(s.draws, 3);
}

// On the host the host's chain stands even where the coprocessor's read-back
// would say otherwise.
TEST_F(IronBallSwing, TheHostChainStandsOnTheHost) {
  const P want = eigenChain();
  s.host.pmStored[0] = vesk::port::pm::from_copro({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  s.mode(true);
  s.host.iron_ball_pos_swing(s.ball, kMotion);
  const P p = s.position();
  EXPECT_GT(std::abs(p[0] - want[0]) + std::abs(p[2] - want[2]), 1.0f) << "stored matrix 1's host copy is used";
  s.mode(false);
  s.host.iron_ball_pos_swing(s.ball, kMotion);
  for (U k = 0; k < 3; ++k) EXPECT_NEAR(s.position()[k], want[k], 1e-3f) << k;
}

// The first swing frame clears both end flags of the chain and counts on
// to 1; later frames leave the flags alone.
TEST_F(IronBallSwing, TheFirstFrameClearsTheChainsEndFlags) {
  s.m.set16(s.chain + 676, 1);
  s.m.set16(s.chain + 678, 1);
  s.m.set16(s.ball + 102, 0);
  s.host.iron_ball_pos_swing(s.ball, kMotion);
  EXPECT_EQ(s.m.u16(s.chain + 676), 0);
  EXPECT_EQ(s.m.u16(s.chain + 678), 0);
  EXPECT_EQ(s.step(), 1);
  s.m.set16(s.chain + 676, 1);
  s.m.set16(s.chain + 678, 1);
  s.host.iron_ball_pos_swing(s.ball, kMotion);
  EXPECT_EQ(s.m.u16(s.chain + 676), 1);
  EXPECT_EQ(s.m.u16(s.chain + 678), 1);
  EXPECT_EQ(s.step(), 1);
}

// A swing, then each throw to its end and a rest: both enemy counts stay as
// they were, the scratch memory is given back after every frame, and the
// routines make and free no heap block.
TEST(IronBallThrows, WholeThrowsLeaveTheCountsAndTheHeapAlone) {
  BallStage s;
  s.m.set16(A::kEnemyCount, 3);
  s.m.set16(A::kLiveEnemies, 2);
  s.m.setf32(kSpeed, 2.0f);
  s.m.setf32(kWindowReach, 6.0f);
  s.m.setf32(kWindowDamping, 0.5f);
  s.m.setf32(A::kDefaultFloor, -1.0f);
  s.blocking({47});
  s.m.set32(A::kMotionFrames + 4 * 456, kSwingFrames);
  s.m.set32(s.ball + 860, kBallBody);
  s.m.set32(kBallBody + 28, kBallBody);  // each part its own first child
  const U counts = s.counts();
  const auto blocks = s.host.blocks;
  const U scratch = s.host.localScratch;
  const auto frame = [&](void (HeldHost::*rule)(U)) {
    (s.host.*rule)(s.ball);
    EXPECT_EQ(s.host.localScratch, scratch);
  };
  for (int k = 0; k < 5; ++k) s.host.iron_ball_pos_swing(s.ball, 456);
  for (auto rule : {&HeldHost::iron_ball_pos_attack, &HeldHost::iron_ball_pos_hit, &HeldHost::iron_ball_pos_pull}) {
    s.at({0, 0, 20});
    s.m.set32(kCarrier + 804, 0);
    s.thrown();
    int frames = 0;
    while (!s.over() && frames < 200) frame(rule), ++frames;
    EXPECT_TRUE(s.over());
    frame(rule);
    EXPECT_EQ(s.counts(), counts);
  }
  EXPECT_EQ(s.host.blocks, blocks);
  EXPECT_EQ(s.m.u8(kWindowFlag), 1);
}

// The five routine addresses reach their members with their argument words.
TEST(IronBallThrows, TheRoutineAddressesReachTheirMembers) {
  for (U address : {0x47E70u, 0x48170u, 0x484D0u, 0x48690u, 0x469F0u}) {
    SCOPED_TRACE(address);
    BallStage s;
    s.m.set32(A::kMotionFrames + 4 * 458, kSwingFrames);
    s.m.set32(s.ball + 860, kBallBody);
    s.m.set32(kBallBody + 28, kBallBody);
    s.blocking({47, 3});
    s.m.set16(s.ball + 102, 63);
    const auto* row = vesk::game::findRoutine<HeldHost>(address);
    ASSERT_NE(row, nullptr);
    const std::array<U, 2> words{s.ball, 458};
    EXPECT_TRUE(row->call(s.host, words.data()));
    if (address == 0x469F0)
      EXPECT_EQ(s.blocking(), std::vector<U>{3});
    else
      EXPECT_EQ(s.draws, 1);
  }
}

}  // namespace
