// The scripted camera modes: the set-ups' table, the view from the seats'
// bodies, the view from a slot and its preset (against Eigen, coprocessor
// and host), the hold, the push against a single-precision oracle, the walks
// along a path, slot 2 following slot 0, and the report of a mode without a
// set-up.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/camera_path_data.h"
#include "tests/support/copro_eigen.h"
#include "tests/support/game_host.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// The slots are records of 340 bytes, so kSlot2 is kSlot0 + 2 * 340 (0x51EAB0 + 0x2A8 = 0x51ED58).
// The seats lie 204 bytes apart.
constexpr U kSlot0 = 0x51EAB0, kSlot2 = 0x51ED58, kBase = 0x51F250, kModeRoutine = 0x5209B0, kSeat0 = 0x51F284,
            kSeat1 = 0x51F350, kBody0 = 0x530000, kBody1 = 0x531000;

// A host that records the body motions set.
struct ModesHost : TestHost {
  using TestHost::TestHost;
  // Grows with each call and is not passed on to the base host, so a test that compares the whole
  // list has to clear it first.
  std::vector<std::pair<U, U>> motions;
  void set_motion(U obj, U motion) override { motions.emplace_back(obj, motion); }
};

// game is built from a reference to board, so board has to stay declared before it.
struct CameraModes : ::testing::Test {
  Board board;
  ModesHost game{board};
  void SetUp() override {
    game.heap_reset();
    // The word at seat + 188 points to the seat's body. The words at 0xA86B0 and 0xA86B4 are the
    // motions SetUps expects for body 0 and body 1, in that order.
    board.mem.set32(kSeat0 + 188, kBody0);
    board.mem.set32(kSeat1 + 188, kBody1);
    board.mem.set32(0xA86B0, 0x71);
    board.mem.set32(0xA86B4, 0x72);
  }
};

// Runs the set-up routines one after another on the same board and checks the words each writes. A
// 0 under drive or scene means the set-up leaves that seat word alone, so the marker put there
// beforehand has to survive.
TEST_F(CameraModes, SetUps) {
  auto& m = board.mem;
  struct Case {
    U routine, drive, scene, mode;
    bool driven, slot2;
  };
  // The third row, for example, has drive 0: both seats keep 0xAAAA at +172 while +176 becomes
  // 0x4B820. It is also the one row that puts 2 into 0x51F620.
  for (const Case c : {Case{0x2D690, 0x6240, 0, 0x6D990, true, false}, Case{0x2D6F0, 0x6240, 0x4B810, 0x347A0, true, false},
                       Case{0x2D770, 0, 0x4B820, 0x6CAD0, true, true}, Case{0x2D7E0, 0x6290, 0x4B830, 0x6CAE0, false, false},
                       Case{0x2D860, 0x6290, 0x4B840, 0x6CB30, false, false},
                       Case{0x2D8E0, 0x6290, 0x4B840, 0x6CE60, false, false},
                       Case{0x2D960, 0x6290, 0x4B840, 0x6CF90, false, false}}) {
    SCOPED_TRACE(c.routine);
    for (U seat : {kSeat0, kSeat1}) {
      // The markers go back in before each case. Otherwise the 0x6240 left by the first row would
      // let the second pass without writing anything.
      m.set32(seat + 172, 0xAAAA);
      m.set32(seat + 176, 0xBBBB);
    }
    m.set32(0x51F658, 0);
    m.set32(0x51F620, 0);
    // The comparison below is with the whole list, so it also shows that a set-up gives each body
    // exactly one motion, seat 0 first.
    game.motions.clear();
    game.camera_call(c.routine, 0);
    for (U seat : {kSeat0, kSeat1}) {
      EXPECT_EQ(m.u32(seat + 172), c.drive ? c.drive : 0xAAAAu);
      EXPECT_EQ(m.u32(seat + 176), c.scene ? c.scene : 0xBBBBu);
    }
    EXPECT_EQ(m.u32(kModeRoutine), c.mode);
    EXPECT_EQ(m.u32(0x51F658), c.driven ? 1u : 0u);
    EXPECT_EQ(m.u32(0x51F620), c.slot2 ? 2u : 0u);
    EXPECT_EQ(game.motions, (std::vector<std::pair<U, U>>{{kBody0, 0x71}, {kBody1, 0x72}}));
  }
  // The named members run the same set-ups.
  m.set32(kModeRoutine, 0);
  // The routine word was zeroed just above, so the value found here must come from this call and
  // not from the table's last row.
  game.camdr_mode2();
  EXPECT_EQ(m.u32(kModeRoutine), 0x347A0u);
  game.cctb33_mode5();
  EXPECT_EQ(m.u32(kModeRoutine), 0x6CB30u);
  // Any other mode: the debug text.
  game.camera_call(0x2DA00, 0);
  // These lists were never cleared in this test, so the match also proves that none of the set-ups
  // above printed or moved the cursor.
  EXPECT_EQ(game.cursors, (std::vector<std::pair<I, I>>{{0, 40}}));
  EXPECT_EQ(game.printed, (std::vector<std::pair<U, I>>{{0x2D9E0, 0}}));
}

TEST_F(CameraModes, ViewFromTheSeatsBodies) {
  auto& m = board.mem;
  // A body holds three floats at +32 and three angle words at +44, six words in a row. The view
  // base has the same layout, which lets the one-seat check below compare word by word.
  const auto pose = [&](U body, std::array<F, 3> at, std::array<U, 3> angles) {
    for (U k = 0; k < 3; ++k) {
      m.setf32(body + 32 + 4 * k, at[k]);
      m.set32(body + 44 + 4 * k, angles[k]);
    }
  };
  pose(kBody0, {1, 2, 3}, {0x100, 0xF000, 0x7000});
  pose(kBody1, {5, -2, 4}, {0x300, 0x1000, 0x9000});
  m.set16(0x51F4A0, 2);
  m.set32(kModeRoutine, 0x6D990);
  game.camera_mode_run();
  EXPECT_EQ(m.f32(kBase), 3.0f);
  EXPECT_EQ(m.f32(kBase + 4), 0.0f);
  EXPECT_EQ(m.f32(kBase + 8), 3.5f);
  EXPECT_EQ(m.u32(kBase + 12), 0x200u);
  // From 0xF000 to 0x1000 the short way is +0x2000, and half of that added to 0xF000 gives
  // 0x10000. The sum is stored unmasked, so the carry above the low 16 bits is part of the
  // expected word.
  EXPECT_EQ(m.u32(kBase + 16), 0x10000u) << "halfway the short way: 0 in its low 16 bits, not 0x8000";
  EXPECT_EQ(m.u32(kBase + 20), 0x8000u);
  // One seat in play: its body's pose exactly.
  m.set16(0x51F4A0, 1);
  // With this byte at 1 the expected pose is body 1's. It is compared as raw words, so the floats
  // must arrive bit for bit and without averaging.
  m.set8(0x51F700, 1);
  game.camera_mode_run();
  for (U k = 0; k < 6; ++k) EXPECT_EQ(m.u32(kBase + 4 * k), m.u32(kBody1 + 32 + 4 * k)) << k;
}

// The view base from a slot: the point the preset places in the slot's
// camera frame, and angles that give the slot's orientation turned by the
// preset, on the coprocessor and on the host.
TEST_F(CameraModes, ViewFromASlotAndItsPreset) {
  using vesk::test::rad;
  auto& m = board.mem;
  std::mt19937 random(44);
  // Angles on whole steps of the host's sine table.
  std::uniform_int_distribution<U> step(0, 0x2FF);
  // Gives multiples of 16 from 0 to 0x2FF0. Less 0x1800 that is -0x1800 to 0x17F0, or about 34
  // degrees to either side where 0x10000 is a full turn.
  const auto angle = [&](std::mt19937& r) { return 16 * step(r); };
  std::uniform_real_distribution<F> place(-40.0f, 40.0f);
  // The game's angles turn the opposite way to Eigen's right-handed rotations, hence the minus
  // sign. Further down, 0u - p5 negates an angle through unsigned wraparound.
  const auto about = [](std::uint32_t a, const Eigen::Vector3d& axis) {
    return Eigen::Affine3d(Eigen::AngleAxisd(-rad(a), axis));
  };
  const Eigen::Vector3d X = Eigen::Vector3d::UnitX(), Y = Eigen::Vector3d::UnitY(), Z = Eigen::Vector3d::UnitZ();
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // Alternates between two slots because they are reached through different routines, 0x6CAD0
    // for slot 0 and 0x6D2B0 for slot 3.
    const I slot = round % 2 == 0 ? 0 : 3;
    const U r = 0x51EAB0 + 340 * static_cast<U>(slot);
    for (U k = 0; k < 3; ++k) m.setf32(r + 4 * k, place(random));
    // Angles in both directions of each axis, kept off the poles.
    const U ax = angle(random) - 0x1800, ay = 2 * angle(random), az = angle(random) - 0x1800;
    m.set32(r + 12, ax);
    m.set32(r + 16, ay);
    m.set32(r + 20, az);
    for (U k = 0; k < 4; ++k) m.setf32(r + 0xD0 + 4 * k, place(random));
    // Evaluated left to right in integers, this halves the angle and rounds it down to a multiple
    // of 16, so it stays on the sine table's steps. The range is -0xC00 to 0xBF0.
    const U p4 = angle(random) / 32 * 16 - 0xC00, p5 = angle(random) / 32 * 16 - 0xC00;
    m.set32(r + 0xE0, p4);
    m.set32(r + 0xE4, p5);
    // The rightmost turn acts first: the preset's two turns are applied inside the slot's own z,
    // x, y orientation.
    const Eigen::Affine3d turned = about(ay, Y) * about(ax, X) * about(az, Z) * about(p4, X) * about(0u - p5, Y);
    const Eigen::Vector3d eye(m.f32(r), m.f32(r + 4), m.f32(r + 8));
    // The float at +0xD0 moves along the slot's z axis before the preset's turns, and the three
    // after it are subtracted in the turned frame. Swapping these steps would give another point.
    const Eigen::Vector3d at =
        Eigen::Translation3d(eye) * about(ay, Y) * about(ax, X) * about(az, Z) *
        Eigen::Translation3d(0, 0, m.f32(r + 0xD0)) * about(p4, X) * about(0u - p5, Y) *
        Eigen::Vector3d(-m.f32(r + 0xD4), -m.f32(r + 0xD8), -m.f32(r + 0xDC));
    // Both passes start from the same slot words. The matrices are recomputed after pcMode
    // changes, so neither pass works from those the other left.
    for (bool host : {false, true}) {
      SCOPED_TRACE(host ? "host" : "coprocessor");
      game.pcMode = host ? 1 : 0;
      game.camera_matrices_update();
      // Without this filler the second pass could succeed on the correct words the first one left
      // in the view base.
      for (U k = 0; k < 6; ++k) m.set32(kBase + 4 * k, 0xDEAD);
      game.camera_call(slot == 0 ? 0x6CAD0 : 0x6D2B0, slot);
      // The allowance grows with the eye's distance from the origin, as single-precision error
      // does. At the farthest eye, about 69 units out, it is roughly 0.14.
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.f32(kBase + 4 * static_cast<U>(k)), at[k], 2e-3 * (1 + eye.norm()));
      // The angles taken as about z, then y, then x give the orientation.
      const Eigen::Affine3d back = about(m.u32(kBase + 20), Z) * about(m.u32(kBase + 16), Y) * about(m.u32(kBase + 12), X);
      // Orientations are compared as matrices because two different sets of three angles describe
      // the same one. The heading check that follows tells those two apart, and its 16-bit cast
      // wraps the difference: 0xFFF0 - 0x10 counts as -0x20.
      EXPECT_TRUE(back.linear().isApprox(turned.linear(), 5e-3))
          << back.linear() << "\n" << turned.linear();
      // The heading of the two solutions nearer the slot's.
      EXPECT_LE(std::abs(static_cast<std::int16_t>(m.u32(kBase + 16) - ay)), 0x4000 + 0x1000);
    }
  }
  game.pcMode = 0;
}

// The first run copies slot 0's eye to 0x5209F0 and replaces the mode routine with 0x6CB20, so the
// copy happens once.
TEST_F(CameraModes, HoldKeepsTheEye) {
  auto& m = board.mem;
  for (U k = 0; k < 3; ++k) m.setf32(kSlot0 + 4 * k, 10.0f + static_cast<F>(k));
  m.set32(kModeRoutine, 0x6CAE0);
  game.camera_mode_run();
  for (U k = 0; k < 3; ++k) EXPECT_EQ(m.f32(0x5209F0 + 4 * k), 10.0f + static_cast<F>(k));
  EXPECT_EQ(m.u32(kModeRoutine), 0x6CB20u);
  game.camera_mode_run();  // the idle routine
}

TEST_F(CameraModes, PushAgainstASinglePrecisionOracle) {
  auto& m = board.mem;
  // The target straight ahead along -z: the heading is 0.
  m.setf32(kSlot0, 0.0f);
  m.setf32(kSlot0 + 8, 0.0f);
  // The words at 0x5209B4 and 0x5209BC are the target's x and z. Seen from an eye at (0, 0), a
  // target at (0, -50) gives the heading 0.
  m.setf32(0x5209B4, 0.0f);
  m.setf32(0x5209BC, -50.0f);
  m.setf32(0x51EA40, -1.5f);
  m.set8(0x51F534, 2);
  m.set32(kModeRoutine, 0x6CB30);
  game.camera_mode_run();  // the start takes the request and moves once
  m.set8(0x51F534, 0);
  // The starting call already made the first move, so zs[0] is the position after move 1 and
  // zs[29] the one after move 30.
  std::vector<F> zs{m.f32(kBase + 8)};
  for (int frame = 1; frame < 32; ++frame) {
    // If the request were taken here the push would start over at frame 10 and still be moving at
    // zs[31].
    if (frame == 10) m.set8(0x51F534, 2);  // a request during a push is not acted on
    if (frame == 11) m.set8(0x51F534, 0);
    game.camera_mode_run();
    zs.push_back(m.f32(kBase + 8));
  }
  EXPECT_EQ(m.f32(kBase + 4), -1.5f) << "at the floor";
  EXPECT_EQ(m.u32(0x520A34), 0u);
  EXPECT_EQ(zs[29], zs[31]) << "the push lasts 30 frames";
  // The same arithmetic rounded to single precision at every step, by
  // Python, from the direction the coprocessor gives for the heading.
  game.gx(33);
  // The direction comes from the coprocessor's own rotation of (0, 0, -1) by the stored heading,
  // so the oracle tests the accumulation of the moves and not the precision of a sine.
  game.gx(21, {m.u32(0x520A28)});
  const auto d = game.gx(26, {0, 0, std::bit_cast<U>(-1.0f)});
  game.gx(6);
  vesk::test::TempDir dir;
  std::ostringstream args;
  // Nine significant digits are enough to bring any single-precision value back unchanged.
  args.precision(9);
  args << d.f(0) << ' ' << d.f(2);
  // With v as 8 times the direction, the velocity starts at v / 15 and loses v / 450 per frame. It
  // is updated before the position: the sum over 30 frames is 2v - 465v / 450 = 435v / 450. The
  // other order would give 465v / 450.
  ASSERT_EQ(vesk::test::runDebianPython(
                "import struct, sys\n"
                "f = lambda x: struct.unpack('f', struct.pack('f', x))[0]\n"
                "for c in sys.argv[1].split():\n"
                "    v = f(8.0 * f(float(c))); a = f(f(-0.0022222223) * v); w = f(f(0.06666667) * v); p = 0.0\n"
                "    for k in range(30):\n"
                "        w = f(w + a); p = f(p + w)\n"
                "    print(repr(p), repr(w))\n",
                {args.str()}, dir.file("push.txt")),
            0);
  std::ifstream in(dir.file("push.txt"));
  double px = 0, wx = 0, pz = 0, wz = 0;
  ASSERT_TRUE(in >> px >> wx >> pz >> wz);
  // The script prints doubles that hold exact single-precision values, so the cast back loses
  // nothing and equality is the right test.
  EXPECT_EQ(m.f32(kBase), static_cast<F>(px));
  EXPECT_EQ(m.f32(kBase + 8), static_cast<F>(pz));
  EXPECT_EQ(m.f32(0x543560), static_cast<F>(wx)) << "the last velocity";
  EXPECT_EQ(m.f32(0x543568), static_cast<F>(wz)) << "the last velocity";
  EXPECT_NEAR(std::hypot(m.f32(kBase), m.f32(kBase + 8)), 7.733336, 1e-5) << "8 x 435 / 450 along the heading";
  EXPECT_NE(std::hypot(m.f32(0x543560), m.f32(0x543568)), 0.0f) << "not quite at rest";
  // A request after the push ends starts the next one.
  m.set8(0x51F534, 2);
  game.camera_mode_run();
  // A push counts down from 30, and the starting call uses up the first move itself.
  EXPECT_EQ(m.u32(0x520A34), 29u);
}

// The walks of modes 6 and 7 along path 9: the eye at (frame, 7, 0), the
// look point at (frame + 30, 2, 50).
struct CameraWalks : CameraModes {
  // The coprocessor is given a bare pointer to this storage, so the vector must not be resized
  // once SetUp has run.
  std::vector<U> data = std::vector<U>(0x1000);
  void SetUp() override {
    // GoogleTest calls just the most derived SetUp, so the bodies and motions of the base fixture
    // need this explicit call.
    CameraModes::SetUp();
    game.localScratch = 0x700000;
    using vesk::test::straightKeys;
    // The channels are the eye's x, y, z, the look point's x, y, z, then roll and zoom.
    // straightKeys(a, s) is the line a + s * t, so straightKeys(30, 1) gives 41 at frame 11.
    vesk::test::writePath(data, 9, 100, 200,
                          {straightKeys(0, 1), straightKeys(7, 0), straightKeys(0, 0), straightKeys(30, 1),
                           straightKeys(2, 0), straightKeys(50, 0), straightKeys(0, 0), straightKeys(0, 0)});
    board.gxu.rom = data.data();
    board.gxu.romSize = data.size();
    auto& m = board.mem;
    m.set32(0x51FE20, 9);
    m.set16(0x51F4A0, 1);
    m.setf32(0x51EA40, -1.5f);
  }
  // Sets the frame a walk stands at and its end. A walk that is free to move steps first and
  // evaluates afterwards, so walk(10, 12) shows 11 first.
  void walk(I frame, I end) {
    board.mem.set32(0x5209DC, static_cast<U>(frame));
    board.mem.set32(0x5209E0, static_cast<U>(end));
  }
  std::vector<F> evaluated() { return vesk::test::pathTimesEvaluated(game); }
};

// Makes more calls than either walk needs, to show that it stops by itself. The first ends on the
// end frame with 12 - 12 = 0 left, the second goes one past it, 12 - 13 = -1.
TEST_F(CameraWalks, FramesOfEachWalk) {
  auto& m = board.mem;
  struct Case {
    U start, walk;
    std::vector<F> frames;
    I left;
  };
  for (const Case& c : {Case{0x6CE60, 0x6CE90, {11, 12}, 0}, Case{0x6CF90, 0x6CFB0, {11, 12, 13}, -1}}) {
    SCOPED_TRACE(c.start);
    walk(10, 12);
    // Cleared for each case because only the first start routine records the walk frame here. The
    // second must leave the 0, not inherit a 10.
    m.set32(0x5209CC, 0);
    game.coproCalls.clear();
    m.set32(kModeRoutine, c.start);
    game.camera_mode_run();
    EXPECT_EQ(m.u32(kModeRoutine), c.walk);
    for (int frame = 0; frame < 4; ++frame) game.camera_mode_run();
    EXPECT_EQ(evaluated(), c.frames);
    EXPECT_EQ(m.s32(0x51F648), c.left);
    EXPECT_EQ(m.f32(0x5209EC), c.frames.back()) << "the walk time";
    EXPECT_NEAR(m.f32(0x5209F0), c.frames.back(), 1e-4) << "the pose stays at the last frame";
    EXPECT_EQ(m.u32(0x5209CC), c.start == 0x6CE60 ? 10u : 0u) << "the walk frame at the start";
  }
}

// Zero seats, or a nonzero word at 0x51F60C, stops the step but not the evaluation. Both calls
// show frame 10, and the count left stays 20 - 10 = 10.
TEST_F(CameraWalks, NoSeatOrAShakeHoldsTheFrame) {
  auto& m = board.mem;
  struct Case {
    std::int16_t seats;
    U shake;
  };
  for (U routine : {0x6CE90u, 0x6CFB0u}) {
    for (const Case c : {Case{0, 0}, Case{1, 5}}) {
      SCOPED_TRACE(routine);
      walk(10, 20);
      m.set16(0x51F4A0, static_cast<std::uint16_t>(c.seats));
      m.set32(0x51F60C, c.shake);
      game.coproCalls.clear();
      // Calls the walk routine directly, without its start routine, so the mode word plays no
      // part.
      game.camera_call(routine, 0);
      game.camera_call(routine, 0);
      EXPECT_EQ(evaluated(), (std::vector<F>{10, 10})) << "evaluated again at the same frame";
      EXPECT_EQ(m.s32(0x51F648), 10);
    }
  }
}

TEST_F(CameraWalks, ViewBaseOnTheFloorOrAtThePathsHeight) {
  auto& m = board.mem;
  struct Case {
    U routine, height;
    F y;
  };
  // The first walk stays on the floor although its height word is 1. The second takes the floor at
  // 0 and the path's eye height, 7, at 1.
  for (const Case c : {Case{0x6CE90, 1, -1.5f}, Case{0x6CFB0, 0, -1.5f}, Case{0x6CFB0, 1, 7.0f}}) {
    SCOPED_TRACE(c.routine);
    walk(10, 20);
    m.set32(0x520A24, c.height);
    for (U k = 0; k < 6; ++k) m.set32(kBase + 4 * k, 0xDEAD);
    game.camera_call(c.routine, 0);
    EXPECT_NEAR(m.f32(0x5209F0 + 24), 41.0f, 1e-4) << "the look point";
    // The eye is at height 7 and the look point at 2, so the pose has a pitch. This gives meaning
    // to the zero expected at kBase + 12: the heading is carried over, the pitch is dropped.
    EXPECT_NE(m.u32(0x5209F0 + 12), 0u) << "the pose looks down";
    EXPECT_EQ(m.u32(kBase), m.u32(0x5209F0));
    EXPECT_NEAR(m.f32(kBase), 11.0f, 1e-4);
    EXPECT_NEAR(m.f32(kBase + 4), c.y, 1e-4);
    EXPECT_EQ(m.f32(kBase + 8), 0.0f);
    EXPECT_EQ(m.u32(kBase + 12), 0u);
    EXPECT_EQ(m.u32(kBase + 16), m.u32(0x5209F0 + 16)) << "the pose's heading";
    EXPECT_EQ(m.u32(kBase + 20), 0u);
  }
}

TEST_F(CameraModes, SlotTwoFollows) {
  auto& m = board.mem;
  // The follower acts while this word is 3. The end of the test sets it to 2 and expects slot 2
  // untouched.
  m.set32(0x51F630, 3);
  for (U k = 0; k < 3; ++k) {
    m.setf32(kSlot0 + 4 * k, 1.0f + static_cast<F>(k));
    m.setf32(kSlot0 + 24 + 4 * k, 40.0f);
  }
  m.set32(kSlot0 + 20, 0x321);
  struct Case {
    U follow;
    std::array<F, 3> eye;
    U roll;
  };
  // The order matters for the roll: row 0 copies 0x321 into slot 2, so row 1 passes only if its 0
  // is really written.
  for (const Case c : {Case{0, {1, 2, 3}, 0x321}, Case{1, {5, 3, 170}, 0}, Case{2, {70, 2, 90}, 0},
                       Case{3, {120, 20, 100}, 0}}) {
    m.set32(0x51F63C, c.follow);
    game.camera_slot2_follow();
    for (U k = 0; k < 3; ++k) EXPECT_EQ(m.f32(kSlot2 + 4 * k), c.eye[k]) << c.follow;
    EXPECT_EQ(m.u32(kSlot2 + 20), c.roll) << c.follow;
  }
  // Case 4: the gun's word -10 turns the heading by +160 after the look-at.
  m.set32(0x51F63C, 0);
  game.camera_slot2_follow();
  // The look-at heading without the gun serves as the baseline. The word is read as signed, and
  // -10 * -16 = 160. Taken as 65526 it would not give this 32-bit sum.
  const U heading = m.u32(kSlot2 + 16);
  m.set32(0x51F63C, 4);
  m.set16(0x51F4A0, 2);
  m.set16(0x51F574, static_cast<std::uint16_t>(-10));
  game.camera_slot2_follow();
  EXPECT_EQ(m.u32(kSlot2 + 16), heading + 160);
  // Another sub-mode: nothing.
  m.set32(0x51F630, 2);
  m.set32(kSlot2, 0);
  game.camera_slot2_follow();
  EXPECT_EQ(m.u32(kSlot2), 0u);
}

TEST_F(CameraModes, ResetAtAChapterLoad) {
  auto& m = board.mem;
  // Nonzero filler shows that the reset writes the zeros. The routine it leaves, 0x347A0, is the
  // one camdr_mode2 installs.
  for (U k = 0; k < 6; ++k) m.set32(kBase + 4 * k, 9);
  m.setf32(0x51EA40, 3.0f);
  m.set32(kModeRoutine, 0x6CB30);
  game.camera_reset();
  for (U k = 0; k < 6; ++k) EXPECT_EQ(m.u32(kBase + 4 * k), 0u);
  EXPECT_EQ(m.f32(0x51EA40), 0.0f);
  EXPECT_EQ(m.u32(kModeRoutine), 0x347A0u);
}

}  // namespace
