// The in-game camera's aiming: the attack target by the places held, the
// look weight against a single-precision oracle, the snap at the end of a
// fight, the turn to a point and back, and the tilt in PC Mode.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <vector>

#include "tests/support/game_host.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::port::Gxu;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kSlot0 = 0x51EAB0, kPose = 0x5209F0, kForward = 0x520A08, kTarget = 0x51F6C4, kPlaces = 0x51F9F0,
            kWeight = 0x51F654, kOverride = 0x51F656, kFinish = 0x51F64E, kLive = 0x520792, kStage = 0x51F638,
            kTurnRequest = 0x51F64F, kReturnRequest = 0x51F650, kTurnActive = 0x51F651, kBehaviours = 0xAB510,
            kBehaviour = 0x51F640;

// A host whose coprocessor gives a chosen cosine between two vectors.
struct AimHost : TestHost {
  using TestHost::TestHost;
  F cosine = 0;
  bool fixCosine = false;
  bool copro(I fn, const U* args, I n, Gxu::Out& out) override {
    if (fn == 137 && fixCosine) {
      out = {};
      out.putf(cosine);
      return true;
    }
    return TestHost::copro(fn, args, n, out);
  }
};

struct CameraAim : ::testing::Test {
  Board board;
  AimHost game{board};
  void SetUp() override {
    game.heap_reset();
    game.localScratch = 0x700000;
    board.mem.set16(kOverride, 0xFFFF);
  }
  void set3(U at, std::array<F, 3> v) {
    for (U k = 0; k < 3; ++k) board.mem.setf32(at + 4 * k, v[k]);
  }
  std::array<F, 3> get3(U at) {
    return {board.mem.f32(at), board.mem.f32(at + 4), board.mem.f32(at + 8)};
  }
  // An enemy holding place k, aimed at p, with a target seat (0xFF none).
  void hold(U k, U obj, std::array<F, 3> p, std::uint8_t seat) {
    board.mem.set8(kPlaces + 20 * k, 1);
    board.mem.set32(kPlaces + 20 * k + 4, obj);
    set3(obj + 724, p);
    board.mem.set8(obj + 744, seat);
  }
};

TEST_F(CameraAim, TargetByThePlacesHeld) {
  constexpr U kA = 0x530000, kB = 0x531000, kC = 0x532000, kD = 0x533000;
  struct Case {
    std::array<int, 4> seats;  // per place: -1 not held, else its target seat
    std::array<F, 3> target;
  };
  const std::array<F, 3> a{10, 0, 0}, b{0, 20, 0}, c{0, 0, 30}, d{-4, -4, -4}, forward{7, 8, 9};
  const Case cases[] = {
      {{0xFF, 1, -1, -1}, b},              // one front attacker without a seat: the other
      {{0, 0xFF, 5, 5}, a},
      {{0, 1, -1, -1}, {5, 10, 0}},        // both with seats: the midpoint
      {{0xFF, 0xFF, -1, -1}, {5, 10, 0}},  // neither: the midpoint too
      {{0xFF, -1, 0, 0}, a},               // only place 0, even without a seat
      {{-1, 1, -1, -1}, b},
      {{-1, -1, 0xFF, 0xFF}, {-2, -2, 13}},  // places 2 and 3 without the seat test
      {{-1, -1, 0, -1}, c},
      {{-1, -1, -1, 0xFF}, d},
      {{-1, -1, -1, -1}, forward},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(&t - cases);
    set3(kForward, forward);
    const U objs[] = {kA, kB, kC, kD};
    const std::array<F, 3> points[] = {a, b, c, d};
    for (U k = 0; k < 4; ++k) {
      board.mem.set8(kPlaces + 20 * k, 0);
      if (t.seats[k] >= 0) hold(k, objs[k], points[k], static_cast<std::uint8_t>(t.seats[k]));
    }
    game.game_cam_attackers_midpoint();
    EXPECT_EQ(get3(kTarget), t.target);
  }
}

// The weight by the cosine between the view and the direction to the
// target, from the same arithmetic rounded to single precision by Python.
TEST_F(CameraAim, LookWeightAgainstASinglePrecisionOracle) {
  const std::vector<F> cosines{0.97f, 0.9500001f, std::bit_cast<F>(0x3F733333u), 0.94f, 0.93f, 0.921f, 0.92f, 0.5f, -1.0f};
  const std::vector<std::vector<I>> known{{64, 64, 64, 48, 32, 17, 16, 16, 16}, {64, 64, 63, 47, 31, 17, 16, 16, 16}};
  vesk::test::TempDir dir;
  std::ostringstream args;
  args.precision(9);
  for (F c : cosines) args << c << ' ';
  ASSERT_EQ(vesk::test::runDebianPython(
                "import struct, sys, math\n"
                "f = lambda x: struct.unpack('f', struct.pack('f', x))[0]\n"
                "for k in (f(struct.unpack('f', bytes.fromhex('0d00c844'))[0]), f(1600.0)):\n"
                "    out = []\n"
                "    for c in map(f, map(float, sys.argv[1].split())):\n"
                "        if c > f(0.95):\n"
                "            out.append(64); continue\n"
                "        w = math.trunc(f(f(f(c - f(0.92)) * k) + 16.0))\n"
                "        out.append(16 if w < 17 else w)\n"
                "    print(' '.join(map(str, out)))\n",
                {args.str()}, dir.file("weights.txt")),
            0);
  std::ifstream in(dir.file("weights.txt"));
  for (int host = 0; host < 2; ++host) {
    SCOPED_TRACE(host ? "PC Mode" : "coprocessor");
    game.pcMode = host;
    game.fixCosine = !host;
    std::vector<I> oracle(cosines.size()), got;
    for (I& w : oracle) ASSERT_TRUE(in >> w);
    for (F c : cosines) {
      // The view along z; the target at the cosine given, off in x, with a
      // squared length the table square root takes exactly.
      F x = std::sqrt(std::max(0.0f, 1.0f - c * c));
      for (int tries = 0; tries < 64 && x * x + c * c != 1.0f; ++tries) x = std::nextafter(x, 2.0f);
      set3(kSlot0, {0, 0, 0});
      set3(kSlot0 + 24, {0, 0, 1});
      set3(kTarget, {x, 0, c});
      game.cosine = c;
      game.game_cam_look_at_attackers_sub();
      got.push_back(board.mem.s16(kWeight));
    }
    EXPECT_EQ(got, oracle);
    EXPECT_EQ(got, known[static_cast<std::size_t>(host)]);
  }
  // An override other than -1 is the weight.
  board.mem.set16(kOverride, 5);
  game.game_cam_look_at_attackers_sub();
  EXPECT_EQ(board.mem.s16(kWeight), 5);
}

TEST_F(CameraAim, LastEnemyGoneSnapsOntoTheTarget) {
  auto& m = board.mem;
  set3(kPose, {0, 10, 0});
  set3(kSlot0 + 24, {0, 10, -50});
  hold(0, 0x530000, {30, 0, -40}, 0);
  m.set16(kWeight, 512);
  m.set8(kFinish, 2);
  m.set16(kLive, 0);
  game.camera_call(0x2BDD0, 0);
  EXPECT_EQ(get3(kSlot0), (std::array<F, 3>{0, 10, 0})) << "the eye on the path";
  EXPECT_FLOAT_EQ(m.f32(kSlot0 + 24), 30.0f / 513);
  EXPECT_EQ(m.s16(kWeight), 0);
  game.camera_call(0x2BDD0, 0);
  EXPECT_EQ(get3(kSlot0 + 24), (std::array<F, 3>{30, 0, -40}));
  // With an enemy alive the weight follows the angle.
  m.set16(kLive, 1);
  game.camera_call(0x2BDD0, 0);
  EXPECT_EQ(m.s16(kWeight), 64);
}

TEST_F(CameraAim, TurnToAPointAndBack) {
  auto& m = board.mem;
  for (U b = 0; b < 8; ++b) m.set32(kBehaviours + 4 * b, 0x2C050);
  m.set32(kBehaviours + 4 * 7, 0x2C060);
  m.set8(kFinish, 0);
  m.set16(kLive, 1);
  // The path's eye 0.4 behind slot 0's eye, the point 100.2 ahead: 113
  // steps bring the eye within 10 of it, 104 back within 8 of the path.
  const std::array<F, 3> pathEye{-0.24f, 0, -0.32f}, point{0.6f * 100.2f, 0, 0.8f * 100.2f};
  set3(kPose, pathEye);
  set3(kSlot0, {0, 0, 0});
  set3(kSlot0 + 24, {0, 0, -10});
  set3(0x510000, point);
  game.unused_2d5d0(0x510000);
  EXPECT_EQ(m.u8(kTurnRequest), 1);
  const auto dist = [](std::array<F, 3> a, std::array<F, 3> b) {
    return std::hypot(double{a[0]} - b[0], double{a[1]} - b[1], double{a[2]} - b[2]);
  };
  int frames = 0;
  while (m.s32(kStage) != 2 && frames < 200) {
    const auto before = get3(kSlot0);
    game.camera_call(0x2B980, 0);
    ++frames;
    EXPECT_EQ(m.u32(kBehaviour), 7u);
    EXPECT_NEAR(dist(before, get3(kSlot0)), 0.8, 1e-4) << frames;
    EXPECT_EQ(m.s32(kStage) == 2, dist(get3(kSlot0), point) < 10) << frames;
  }
  EXPECT_EQ(frames, 113);
  EXPECT_EQ(m.u8(kTurnActive), 1);
  EXPECT_EQ(m.u8(kTurnRequest), 0);
  // It waits there, the view settling on the point.
  const auto there = get3(kSlot0);
  for (int k = 0; k < 100; ++k) game.camera_call(0x2B980, 0);
  EXPECT_EQ(get3(kSlot0), there);
  EXPECT_LT(dist(get3(kSlot0 + 24), point), 0.01);
  // The return: steps of 0.8 until within 8, then the path's eye.
  game.unused_2d600();
  game.camera_call(0x2B980, 0);
  EXPECT_EQ(m.s32(kStage), 3);
  EXPECT_EQ(get3(kSlot0), there) << "the return's first frame only aims";
  std::vector<double> back;
  while (m.u8(kTurnActive) != 0 && back.size() < 200) {
    game.camera_call(0x2B980, 0);
    back.push_back(dist(get3(kSlot0), pathEye));
  }
  ASSERT_EQ(back.size(), 105u);
  for (std::size_t k = 0; k < 104; ++k) EXPECT_NEAR(back[k], 90.8 - 0.8 * static_cast<double>(k + 1), 2e-2) << k;
  EXPECT_EQ(get3(kSlot0), pathEye) << "snapped onto the path's eye";
  for (U at : {kTurnRequest, kReturnRequest, kTurnActive}) EXPECT_EQ(m.u8(at), 0);
  EXPECT_EQ(m.s32(kStage), 3) << "the stage stays";
  game.camera_call(0x2B980, 0);
  EXPECT_EQ(m.u32(kBehaviour), 3u) << "back to the normal behaviours";
}

TEST_F(CameraAim, TiltInPcMode) {
  auto& m = board.mem;
  game.pcMode = 1;
  hold(0, 0x530000, {40, -20, -60}, 0);
  const auto aim = [&](U tilt) {
    set3(kPose, {3, 12, 5});
    set3(kSlot0 + 24, {40, -20, -60});
    m.set16(kWeight, 0);
    m.set32(kSlot0 + 0xF0, tilt);
    game.camera_call(0x2BDD0, 0);
    return std::array<U, 3>{m.u32(kSlot0 + 12), m.u32(kSlot0 + 16), m.u32(kSlot0 + 20)};
  };
  const auto plain = aim(0);
  EXPECT_EQ(aim(1), plain) << "tilt 1 changes nothing in PC Mode";
  const auto tilted = aim(2);
  EXPECT_EQ(tilted[1], 0u);
  EXPECT_EQ(tilted[2], 0u);
  // The pitch down toward the target, by the table arctangent.
  const double pitch = -std::atan2(32.0, std::hypot(37.0, 65.0)) * 65536 / (2 * std::numbers::pi);
  EXPECT_NEAR(static_cast<std::int16_t>(tilted[0]), pitch, 32);
}

}  // namespace
