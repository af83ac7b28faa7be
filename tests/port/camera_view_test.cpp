// The camera's matrices and view: each slot's camera and view matrices, the
// coprocessor's stored matrices and their host copies, the view-space
// direction vectors, the light, the update counts, the flags rule, an update
// without allocation; the look-at and the angle pair of a vector.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/game_host.h"
#include "tests/support/counting_new.h"

// Every allocation of this test program is counted while `gCounting` is set.
using vesk::test::gAllocations;
using vesk::test::gCounting;

namespace {

using vesk::port::Gxu;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using M4 = Eigen::Matrix4d;
namespace pm = vesk::port::pm;

constexpr U kSlot0 = 0x51EAB0, kActive = 0x51F620, kMode = 0x51F628, kNextMode = 0x51F62C, kSubMode = 0x51F630,
            kNextSubMode = 0x51F634, kFlags = 0x51F564, kModeWord = 0x51F494, kLight = 0x520A40;
U slot(int i) { return kSlot0 + 340 * static_cast<U>(i); }

// A host that records the geometrizer writes and the shadow set-ups.
struct ViewHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::pair<U, U>> geo;
  std::vector<F> shadows;
  void geo_write(U reg, U value) override { geo.emplace_back(reg, value); }
  void shadow_setup(F floor) override { shadows.push_back(floor); }
};

// 12 coprocessor words (the images of the axes, then the translation) as a
// 4x4 matrix acting on column vectors.
M4 affine(const U* words) {
  M4 a = M4::Identity();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) a(r, c) = std::bit_cast<F>(words[3 * c + r]);
  return a;
}
M4 at(vesk::port::Mem& m, U address) {
  U w[12];
  for (U i = 0; i < 12; ++i) w[i] = m.u32(address + 4 * i);
  return affine(w);
}

struct CameraView : ::testing::Test {
  Board board;
  ViewHost game{board};
  std::mt19937 random{11};

  void SetUp() override { game.heap_reset(); }
  void pose(int s, std::array<F, 3> eye, std::array<U, 3> angles) {
    for (U k = 0; k < 3; ++k) {
      board.mem.setf32(slot(s) + 4 * k, eye[k]);
      board.mem.set32(slot(s) + 12 + 4 * k, angles[k]);
    }
  }
  // Angles on whole steps of the host's table, where host and coprocessor agree.
  void randomPose(int s, F reach = 500.0f) {
    std::uniform_real_distribution<F> coord(-reach, reach);
    const auto angle = [&] { return static_cast<U>(random()) & ~15u; };
    pose(s, {coord(random), coord(random), coord(random)}, {angle(), angle(), angle()});
  }
  M4 stored(U n) {
    game.gx(115, {n});
    const Gxu::Out out = game.gx(17);
    return affine(out.words.data());
  }
};

TEST_F(CameraView, ZeroPoseGivesIdentity) {
  // Within the coprocessor's cosine of 0, 0.99999976.
  game.camera_matrices_update();
  EXPECT_TRUE(at(board.mem, slot(0) - 48).isIdentity(3e-7)) << at(board.mem, slot(0) - 48);
  EXPECT_TRUE(at(board.mem, slot(0) - 96).isIdentity(3e-7)) << at(board.mem, slot(0) - 96);
}

TEST_F(CameraView, ViewIsTheInverseOfTheCameraAndTheStoredMatrices) {
  // Eyes near the origin: the translation's rounding grows with the distance.
  for (int s = 0; s < 6; ++s) randomPose(s, 20.0f);
  board.mem.set32(kActive, 4);
  game.camera_matrices_update();
  const M4 firstCamera = at(board.mem, slot(4) - 48);
  for (int s = 0; s < 6; ++s) {
    const M4 view = at(board.mem, slot(s) - 96), camera = at(board.mem, slot(s) - 48);
    EXPECT_TRUE((view * camera).isIdentity(1e-5)) << "slot " << s << "\n" << view * camera;
    const Eigen::Vector4d eye(board.mem.f32(slot(s)), board.mem.f32(slot(s) + 4), board.mem.f32(slot(s) + 8), 1);
    EXPECT_TRUE((camera * Eigen::Vector4d(0, 0, 0, 1)).isApprox(eye, 1e-6)) << "the camera stands at the eye";
  }
  EXPECT_EQ(stored(1), firstCamera);
  EXPECT_EQ(stored(0), at(board.mem, slot(4) - 96));
  EXPECT_EQ(stored(6), at(board.mem, slot(0) - 48));
  EXPECT_EQ(stored(5), at(board.mem, slot(0) - 96));
  // The next update keeps the last #1 as #2.
  randomPose(4);
  game.camera_matrices_update();
  EXPECT_EQ(stored(2), firstCamera);
  EXPECT_EQ(stored(1), at(board.mem, slot(4) - 48));
}

TEST_F(CameraView, HostCopiesInPcModeAndBossMode) {
  for (int round = 0; round < 40; ++round) {
    game.pcMode = round % 2;
    game.bossMode = 1 - round % 2;
    for (int s = 0; s < 6; ++s) randomPose(s);
    board.mem.set32(kActive, static_cast<U>(round % 6));
    game.pcmIndex = 7;
    game.camera_matrices_update();
    const U a = slot(round % 6);
    // A host matrix maps p to R p + t, as the 4x4 does. The rotations agree
    // within 1e-4; a view's translation, R times the eye, within 1e-4 of the
    // eye's length (the host's sine table and the coprocessor's series
    // differ by some 1e-5).
    const auto near = [](const pm::Matrix& host, const M4& copro, F reach) {
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
          if (std::fabs(host.m[static_cast<std::size_t>(3 * r + c)] - copro(r, c)) > 1e-4) return false;
        if (std::fabs(host.m[static_cast<std::size_t>(9 + r)] - copro(r, 3)) > 1e-4 * (1 + reach)) return false;
      }
      return true;
    };
    const auto reach = [&](U s) {
      return std::hypot(board.mem.f32(s), board.mem.f32(s + 4), board.mem.f32(s + 8));
    };
    EXPECT_TRUE(near(game.pm_m1(), at(board.mem, a - 48), 0)) << round;
    EXPECT_TRUE(near(game.pm_m0(), at(board.mem, a - 96), reach(a))) << round;
    EXPECT_TRUE(near(game.pm_m5(), at(board.mem, slot(0) - 96), reach(slot(0)))) << round;
    EXPECT_TRUE(near(game.pm_m6(), at(board.mem, slot(0) - 48), 0)) << round;
    EXPECT_EQ(game.pcmIndex, 0);
    EXPECT_EQ(game.pcmStack[0], game.pm_m0());
  }
}

TEST_F(CameraView, DirectionVectorsAndTheLight) {
  // Slots 1 to 4 at the origin turned by each vector's angle pair: the image
  // of their z axis, seen through the active view, is the vector.
  randomPose(0);
  const std::array<std::array<U, 2>, 4> pairs{{{0xE000, 0xC000}, {0x4000, 0xC000}, {0x4000, 0xC000}, {0x2000, 0}}};
  for (int k = 0; k < 4; ++k) pose(k + 1, {0, 0, 0}, {pairs[k][0], pairs[k][1], 0});
  board.mem.setf32(0x51EA40, -3.25f);
  game.camera_matrices_update();
  const M4 view = at(board.mem, slot(0) - 96);
  for (int k = 0; k < 4; ++k) {
    const Eigen::Vector3d z = at(board.mem, slot(k + 1) - 48).block<3, 1>(0, 2);
    const Eigen::Vector3d expect = view.block<3, 3>(0, 0) * z;
    const U v = kLight + 12 * static_cast<U>(k);
    const Eigen::Vector3d got(board.mem.f32(v), board.mem.f32(v + 4), board.mem.f32(v + 8));
    EXPECT_TRUE(got.isApprox(expect, 1e-5)) << k << ": " << got.transpose() << " / " << expect.transpose();
  }
  EXPECT_EQ(game.geo, (std::vector<std::pair<U, U>>{{0x8000A0, 0xA0A},
                                                    {0x804000, board.mem.u32(kLight)},
                                                    {0x804000, board.mem.u32(kLight + 4)},
                                                    {0x804000, board.mem.u32(kLight + 8)}}));
  EXPECT_EQ(game.shadows, std::vector<F>{-3.25f});
  // The current matrix is the active view again.
  EXPECT_EQ(affine(game.gx(17).words.data()), view);
}

TEST_F(CameraView, CountsModesAndTheFlagsBit) {
  auto& m = board.mem;
  m.set32(0x520A80, 77);
  m.set32(0x520A88, 5);
  m.set32(kNextMode, 1);
  m.set32(kNextSubMode, 3);
  m.set32(kMode, 2);
  m.set32(kSubMode, 6);
  game.camera_matrices_update();
  EXPECT_EQ(m.u32(0x520A80), 5u);
  EXPECT_EQ(m.u32(0x520A88), 6u);
  EXPECT_EQ(m.u32(kMode), 1u);
  EXPECT_EQ(m.u32(kSubMode), 3u);

  struct Case {
    U next;
    std::uint16_t modeWord;
    U flags, after;
  };
  for (const Case c : {Case{1, 4, 0x41, 0x40}, Case{1, 4, 0x40, 0x40}, Case{1, 3, 0x40, 0x41}, Case{1, 4, 0x10, 0x11},
                       Case{1, 4, 0x20, 0x21}, Case{2, 4, 0, 1}, Case{0, 8, 0x80, 0x81}}) {
    m.set32(kNextMode, c.next);
    m.set16(kModeWord, c.modeWord);
    m.set32(kFlags, c.flags);
    game.camera_matrices_update();
    EXPECT_EQ(m.u32(kFlags), c.after) << c.next << " " << c.modeWord << " " << c.flags;
  }
}

TEST(CameraViewAllocations, UpdateAllocatesNothing) {
  // A host that serves the coprocessor without recording its calls.
  struct Quiet : TestHost {
    using TestHost::TestHost;
    bool copro(I fn, const U* args, I n, Gxu::Out& out) override { return gxu.call(fn, args, n, out); }
  };
  Board board;
  Quiet game{board};
  game.heap_reset();
  for (U k = 0; k < 6; ++k) board.mem.set32(slot(static_cast<int>(k)) + 16, 0x1000 * k);
  for (int pc = 0; pc < 2; ++pc) {
    game.pcMode = pc;
    game.camera_matrices_update();  // the first use builds the square-root table
    gAllocations = 0;
    gCounting = true;
    for (int frame = 0; frame < 10; ++frame) game.camera_matrices_update();
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0) << "pc " << pc;
  }
  // The counter counts.
  gCounting = true;
  auto* probe = new std::vector<int>(3);
  gCounting = false;
  delete probe;
  EXPECT_EQ(gAllocations.load(), 2);
}

// The look-at and the angle pair of a vector, by the coprocessor and by the host.
TEST_F(CameraView, LookAtByCoprocessorAndHost) {
  constexpr U kEye = 0x510000, kLook = 0x510100;
  std::uniform_real_distribution<F> coord(-300.0f, 300.0f);
  const auto angle16 = [](U a) { return static_cast<std::int16_t>(a & 0xFFFF); };
  for (int round = 0; round < 300; ++round) {
    for (U k = 0; k < 3; ++k) {
      board.mem.setf32(kEye + 4 * k, coord(random));
      board.mem.setf32(kLook + 4 * k, coord(random));
    }
    const F dx = board.mem.f32(kEye) - board.mem.f32(kLook), dy = board.mem.f32(kEye + 4) - board.mem.f32(kLook + 4),
            dz = board.mem.f32(kEye + 8) - board.mem.f32(kLook + 8);
    game.pcMode = 0;
    game.camera_look_at(kEye, kLook, 0x345);
    const U cx = board.mem.u32(kEye + 12), cy = board.mem.u32(kEye + 16);
    EXPECT_EQ(board.mem.u32(kEye + 20), 0x345u);
    const Gxu::Out c = game.cam_angles(dx, dy, dz);
    EXPECT_EQ(c.words, game.gx(15, {std::bit_cast<U>(dx), std::bit_cast<U>(dy), std::bit_cast<U>(dz)}).words);
    game.pcMode = 1;
    game.camera_look_at(kEye, kLook, 0x345);
    const U hx = board.mem.u32(kEye + 12), hy = board.mem.u32(kEye + 16);
    EXPECT_EQ(board.mem.u32(kEye + 20), 0u) << "the host drops the roll";
    // The heading differs by the host table's step at most; the pitch also
    // by the table square root's error of up to 1/256 in the horizontal
    // length, some 22 units more at worst.
    EXPECT_LE(std::abs(angle16(cx - hx)), 40) << round;
    EXPECT_LE(std::abs(angle16(cy - hy)), 16) << round;
    const Gxu::Out h = game.cam_angles(dx, dy, dz);
    EXPECT_EQ(h.count, 2);
    EXPECT_LE(std::abs(angle16(static_cast<U>(c.i(0) - h.i(0)))), 16);
    EXPECT_LE(std::abs(angle16(static_cast<U>(c.i(1) - h.i(1)))), 40);
    // The camera looks along the z axis of its frame, from the eye to the look point.
    game.pcMode = 0;
    board.mem.set32(kEye + 20, 0);
    for (U k = 0; k < 6; ++k) board.mem.set32(slot(0) + 4 * k, board.mem.u32(kEye + 4 * k));
    game.camera_matrices_update();
    const Eigen::Vector3d forward = at(board.mem, slot(0) - 48).block<3, 1>(0, 2);
    Eigen::Vector3d toward;
    for (U k = 0; k < 3; ++k) toward[k] = board.mem.f32(kLook + 4 * k) - board.mem.f32(kEye + 4 * k);
    EXPECT_GT(forward.normalized().dot(toward.normalized()), 0.9995) << round;
  }
}

TEST_F(CameraView, LookStraightDown) {
  // dx = dz = 0: A = atan2(-dy, fast_sqrt(0)) is -1024 for an eye above the
  // point and +1024 below it. -16 A = 0x4000 has bits 14 and 15 apart and
  // folds; 0xC000 does not.
  constexpr U kEye = 0x510000, kLook = 0x510100;
  game.pcMode = 1;
  const U b = 16u * static_cast<U>(pm::atan2(0.0f, 0.0f));
  struct Case {
    F dy;
    I a;
    U ax, ay;
  };
  for (const Case c : {Case{50.0f, -1024, 0xFFFFC000u, 0x10000u - b}, Case{-50.0f, 1024, 0x4000u, 0x8000u - b}}) {
    board.mem.setf32(kEye + 4, c.dy);
    board.mem.setf32(kLook + 4, 0.0f);
    EXPECT_EQ(pm::atan2(-c.dy, pm::fast_sqrt(0.0f)), c.a);
    game.camera_look_at(kEye, kLook, 0);
    EXPECT_EQ(board.mem.u32(kEye + 12), c.ax) << c.dy;
    EXPECT_EQ(board.mem.u32(kEye + 16), c.ay) << c.dy;
  }
}

TEST(CameraMath, VecCosAgainstEigen) {
  std::mt19937 random(5);
  std::uniform_real_distribution<F> coord(-100.0f, 100.0f);
  for (int k = 0; k < 1000; ++k) {
    const Eigen::Vector3f a(coord(random), coord(random), coord(random)), b(coord(random), coord(random), coord(random));
    const F c = pm::vec_cos(a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
    const double expect = a.cast<double>().normalized().dot(b.cast<double>().normalized());
    // The table square root is good to about one part in 256.
    EXPECT_NEAR(c, expect, 0.01) << k;
  }
}

}  // namespace
