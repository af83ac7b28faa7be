// Tumbling: the fall until a corner lands, the start and first step in the
// same call, the acceleration reversed and doubled at each side change up to
// the third, the up axis chosen with ties to the earlier, a sunk box lifted,
// the rotation about an axis against Eigen, the side test, the arcade form's
// landing and hook, and the spin axis of a flight.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "port/pm.h"
#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
namespace pm = vesk::port::pm;

constexpr U kObj = 0x510000;
constexpr U kBox = 0x511000;
constexpr U kV = 0x511100;

// A host whose floor under a probe point is one height, and that keeps the
// probe heights and the arcade rolling steps asked for.
struct TumbleHost : TestHost {
  using TestHost::TestHost;
  F floor = -100;
  std::vector<F> probes;
  std::vector<std::pair<U, U>> bounces;
  F ground_height(U point) override {
    probes.push_back(mem.f32(point + 4));
    return floor;
  }
  void tumble_bounce(U obj, U box) override { bounces.push_back({obj, box}); }
};

struct Tumble : ::testing::Test {
  Board board;
  TumbleHost game{board};

  void SetUp() override {
    game.heap_reset();
    board.mem.setf32(A::kDefaultFloor, 0);
    // A box 2 wide, 1 high, 1 deep about the object's origin.
    const F extent[6] = {-1, 1, -0.5f, 0.5f, -0.5f, 0.5f};
    for (U k = 0; k < 6; ++k) board.mem.setf32(kBox + 4 * k, extent[k]);
    for (U k = 0; k < 6; ++k) {
      const F up[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
      for (U j = 0; j < 3; ++j) board.mem.setf32(0x6AF10 + 16 * k + 4 * j, up[k][j]);
    }
    board.mem.setf32(0xC6820 + 4, 1);
  }
  void place(F x, F y, F z, U ax, U ay, U az) {
    const F p[3] = {x, y, z};
    const U a[3] = {ax, ay, az};
    for (U j = 0; j < 3; ++j) {
      board.mem.setf32(kObj + 32 + 4 * j, p[j]);
      board.mem.set32(kObj + 44 + 4 * j, a[j]);
    }
  }
  // The object's world matrix on the host stack, then its corners.
  void hostCorners() {
    pm::Matrix m;
    m.rotate_z(board.mem.u32(kObj + 52));
    m.rotate_y(board.mem.u32(kObj + 48));
    m.rotate_x(board.mem.u32(kObj + 44));
    for (U j = 0; j < 3; ++j) m.m[9 + j] = board.mem.f32(kObj + 32 + 4 * j);
    game.pm_cur() = m;
    game.pm_tumble_corners(kBox);
  }
  // The same on the coprocessor.
  void arcadeCorners() {
    vesk::port::Gxu::Out out;
    const U a[3] = {board.mem.u32(kObj + 52), board.mem.u32(kObj + 48), board.mem.u32(kObj + 44)};
    game.copro(16, nullptr, 0, out);
    game.copro(18, std::array<U, 3>{board.mem.u32(kObj + 32), board.mem.u32(kObj + 36), board.mem.u32(kObj + 40)}.data(), 3,
               out);
    game.copro(134, a, 3, out);
    game.tumble_corners(kBox);
  }
  pm::TumbleBox box() {
    pm::TumbleBox b;
    U w[18];
    for (U k = 0; k < 18; ++k) w[k] = board.mem.u32(kBox + 4 * k);
    std::memcpy(&b, w, sizeof b);
    return b;
  }
  std::vector<U> words(U at, U n) {
    std::vector<U> v;
    for (U k = 0; k < n; ++k) v.push_back(board.mem.u32(at + 4 * k));
    return v;
  }
};

TEST_F(Tumble, AboveTheFloorTheBoxKeepsFalling) {
  for (bool host : {false, true}) {
    place(0, 3, 0, 0x0800, 0, 0);
    game.floor = 0;
    host ? hostCorners() : arcadeCorners();
    const auto record = words(kBox, 18), obj = words(kObj + 32, 6);
    host ? game.pm_tumble_update(kObj, kBox) : game.tumble_update(kObj, kBox);
    EXPECT_EQ(words(kBox, 18), record) << host;
    EXPECT_EQ(words(kObj + 32, 6), obj) << host;
  }
  EXPECT_TRUE(game.bounces.empty());
}

// On landing the tumble starts and one step is rolled in the same call. A
// tilted box rolls on (speed 32 + 8); one that lands flat has no tumble
// axis (its up axis is the world's) and changes side at once (32 - 16).
TEST_F(Tumble, LandingStartsAndRollsInOneCall) {
  struct Case {
    U ax;
    I speed, accel, sidesLeft;
  } cases[] = {{0x0800, 40, 8, 3}, {0xF800, 40, 8, 3}, {0, 16, -16, 2}};
  for (const Case& c : cases) {
    for (U k = 0; k < 18; ++k)
      if (k >= 6) board.mem.set32(kBox + 4 * k, 0);
    place(0, 0.3f, 0, c.ax, 0, 0);
    hostCorners();
    game.pm_tumble_update(kObj, kBox);
    const auto b = box();
    EXPECT_EQ(b.state, 2u) << std::hex << c.ax;
    EXPECT_EQ(b.speed, c.speed) << std::hex << c.ax;
    EXPECT_EQ(b.accel, c.accel) << std::hex << c.ax;
    EXPECT_EQ(b.sidesLeft, c.sidesLeft) << std::hex << c.ax;
    if (c.ax != 0) {
      EXPECT_NE(board.mem.u32(kObj + 44), c.ax) << "one step rolled";
    }
  }
}

// From the landing to rest: the acceleration at each side change.
TEST_F(Tumble, AccelerationReversesAndDoublesUntilTheThirdChange) {
  place(0, 0.3f, 0, 0x0800, 0, 0);
  std::vector<I> accels = {8};
  int frames = 0;
  for (; frames < 2000 && box().state < 3; ++frames) {
    hostCorners();
    game.pm_tumble_update(kObj, kBox);
    if (box().accel != accels.back()) accels.push_back(box().accel);
  }
  EXPECT_EQ(accels, (std::vector<I>{8, -16, 32, -64}));
  EXPECT_EQ(box().state, 3u);
  EXPECT_EQ(box().sidesLeft, 0);
  // Finished: no more steps.
  const auto rest = words(kObj + 32, 6);
  hostCorners();
  game.pm_tumble_update(kObj, kBox);
  EXPECT_EQ(words(kObj + 32, 6), rest);
}

// Equal y components pick the earlier candidate: +x, +y, +z, -x, -y, -z.
TEST_F(Tumble, UpAxisTiesGoToTheEarlierCandidate) {
  struct Case {
    U ax, ay, az;
    std::array<F, 3> up;
  } cases[] = {
      {0, 0, 0, {0, 1, 0}},          {0, 0, 0xE000, {1, 0, 0}},  // +x over +y
      {0x2000, 0, 0, {0, 1, 0}},     // +y over +z
      {0, 0, 0xA000, {1, 0, 0}},     // +x over -y
      {0, 0, 0x6000, {-1, 0, 0}},    // -x over -y
      {0x6000, 0, 0, {0, 0, 1}},     // +z over -y
      {0, 0, 0x2000, {0, 1, 0}},     // +y over -x
      {0xE000, 0, 0, {0, 1, 0}},     // +y over -z
      {0x4000, 0, 0, {0, 0, 1}},     {0, 0, 0x8000, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    pm::TumbleBox b{};
    pm::tumble_start(c.ax, c.ay, c.az, b);
    EXPECT_EQ((std::array<F, 3>{b.up[0], b.up[1], b.up[2]}), c.up) << std::hex << c.ax << " " << c.az;
    EXPECT_EQ(b.accel, 8);
    EXPECT_EQ(b.speed, 32);
    EXPECT_EQ(b.sidesLeft, 3);
    EXPECT_EQ(b.side, 1);
  }
}

// A box below the floor: its lowest corner is lifted onto the floor and the
// box is rolled about that corner.
TEST_F(Tumble, SunkBoxIsLiftedOntoTheFloor) {
  pm::TumbleBox b{};
  pm::tumble_start(0x0800, 0, 0, b);
  F corners[24];
  for (U n = 0; n < 8; ++n) {
    corners[3 * n] = static_cast<F>(n);
    corners[3 * n + 1] = n == 5 ? -3.0f : n == 6 ? -3.0f : -1.0f + 0.1f * static_cast<F>(n);
    corners[3 * n + 2] = 2;
  }
  F pos[3] = {1, -2, 2}, pivot[3];
  U ang[3] = {0x0800, 0, 0};
  pm::tumble_bounce(pos, ang, b, corners, pivot, 0.5f);
  // Corner 5 is the first lowest; it rests on the floor.
  EXPECT_EQ((std::array<F, 3>{pivot[0], pivot[1], pivot[2]}), (std::array<F, 3>{5, 0.5f, 2}));
  // The object was lifted by 3.5 and turned about the pivot: its distance to
  // the pivot is kept.
  const F before = std::hypot(1 - 5.0f, -2 + 3.5f - 0.5f, 0.0f);
  EXPECT_NEAR(std::hypot(pos[0] - 5, pos[1] - 0.5f, pos[2] - 2), before, 1e-4);
}

TEST_F(Tumble, AccelerationSaturatesAtMinusTwoToThe31) {
  for (I accel : {0x50000000, -0x50000000, INT_MIN}) {
    pm::TumbleBox b{};
    pm::tumble_start(0x0800, 0, 0, b);
    b.side = 0;  // the step changes side
    b.accel = accel;
    F corners[24] = {}, pos[3] = {0, 1, 0}, pivot[3];
    U ang[3] = {0x0800, 0, 0};
    pm::tumble_bounce(pos, ang, b, corners, pivot, -10);
    ASSERT_EQ(b.side, 1) << "the step changed side";
    EXPECT_EQ(b.accel, INT_MIN) << accel;
  }
}

// Against Eigen's rotation about an axis at the sine table's step (16
// units). The matrix holds the rotation's transpose (pm::Matrix rows), and
// the axis is normalised with fast_sqrt, so Eigen gets the same unit axis;
// axes of a power-of-four square length are normalised exactly.
TEST_F(Tumble, AxisMatrixIsTheRotationAboutTheAxis) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(-1, 1);
  const auto check = [](const Eigen::Vector3f& a, const Eigen::Vector3f& u, U angle) {
    std::array<F, 12> out;
    pm::axis_matrix(a.x(), a.y(), a.z(), angle, out);
    const float theta = static_cast<float>(static_cast<std::int16_t>(angle)) * 2 * 3.14159265f / 65536;
    const Eigen::Matrix3f r = Eigen::AngleAxisf(theta, u).toRotationMatrix();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(out[3 * i + j], r(j, i), 3e-5) << angle << " " << i << j;
    for (int k = 9; k < 12; ++k) EXPECT_EQ(out[k], 0);
  };
  for (int round = 0; round < 50; ++round) {
    const Eigen::Vector3f a(3 * unit(rng), 3 * unit(rng), 3 * unit(rng));
    if (a.norm() < 0.1f) continue;
    check(a, a * (1.0f / pm::fast_sqrt(a.squaredNorm())), 16 * (rng() & 0xFFF));
  }
  for (const Eigen::Vector3f& a : {Eigen::Vector3f(0, 0, 2), Eigen::Vector3f(4, 0, 0), Eigen::Vector3f(0, -1, 0)})
    for (U angle : {0x10u, 0x2000u, 0x4000u, 0x9990u}) check(a, a.normalized(), angle);
}

// The side test turns the tumble axis onto a fixed axis and measures the
// box's up direction p about it: the side is whether p, across the axis,
// leans toward the world's up q. It flips as p passes the level through the
// axis, the balance line the rocking crosses.
TEST_F(Tumble, SideFlipsOverTheBalanceLine) {
  const F up[3] = {0, 1, 0};
  for (const auto& axis : {std::array<F, 3>{1, 0, 0}, std::array<F, 3>{0, 0, 1}, std::array<F, 3>{-0.6f, 0, 0.8f}}) {
    const F a[3] = {axis[0], axis[1], axis[2]};
    // Across the axis, level: (a x up) / |a x up|.
    const F across[3] = {-a[2], 0, a[0]};
    std::vector<bool> sides;
    for (F e : {-0.5f, -0.1f, -0.01f, 0.01f, 0.1f, 0.5f}) {
      const F p[3] = {across[0] * std::cos(e), std::sin(e), across[2] * std::cos(e)};
      sides.push_back(pm::tumble_side(p, up, a));
    }
    EXPECT_EQ(sides, (std::vector<bool>{false, false, false, true, true, true})) << a[0] << " " << a[2];
  }
}

// The arcade form: a corner lands when the floor found 5 above it is at or
// above it; the start is the coprocessor's and the step is the hook's.
TEST_F(Tumble, ArcadeFormLandsOnTheFloorFoundAboveACorner) {
  place(0, 1.4f, 0, 0x0800, 0, 0);
  arcadeCorners();
  game.floor = 0.5f;  // below every corner: still falling
  game.tumble_update(kObj, kBox);
  EXPECT_EQ(box().state, 0u);
  ASSERT_EQ(game.probes.size(), 8u);
  EXPECT_NEAR(game.probes[0], board.mem.f32(A::kTumbleCorners + 4) + 5, 1e-6);
  game.floor = 1.0f;  // the lowest corners (about 0.83) are below it
  game.probes.clear();
  game.tumble_update(kObj, kBox);
  EXPECT_EQ(box().state, 2u);
  EXPECT_EQ(game.bounces, (std::vector<std::pair<U, U>>{{kObj, kBox}}));
  const auto b = box();
  EXPECT_EQ((std::array<F, 3>{b.up[0], b.up[1], b.up[2]}), (std::array<F, 3>{0, 1, 0}));
  EXPECT_EQ(b.accel, 8);
  EXPECT_EQ(b.speed, 32);
  EXPECT_EQ(b.sidesLeft, 3);
  EXPECT_EQ(b.side, 1);
  // The axis: horizontal, across the tilt (along x).
  EXPECT_NEAR(std::fabs(b.axis[0]), 1, 1e-5);
  EXPECT_NEAR(b.axis[1], 0, 1e-6);
  // The host form with the same tilt chooses the same up axis and axis.
  pm::TumbleBox h{};
  pm::tumble_start(0x0800, 0, 0, h);
  // (within fast_sqrt's error: its root is at most 0.39 % low).
  for (U j = 0; j < 3; ++j) EXPECT_NEAR(h.axis[j], b.axis[j], 4e-3) << j;
}

TEST_F(Tumble, SpinAxisOfAFlight) {
  struct Case {
    std::array<F, 3> v, axis;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}},
      {{0, 0, -2}, {0, 1, 0}},
      {{1, 1, 0}, {-0.70710677f, 0.70710677f, 0}},
      {{0, 3, 0}, {0, 0, 0}},  // straight up: no direction
      {{0, 0, 0}, {0, 0, 0}},  // still
  };
  for (const Case& c : cases) {
    for (U j = 0; j < 3; ++j) board.mem.setf32(kV + 4 * j, c.v[j]);
    game.spin_axis_from_velocity(kV, kV + 16);
    for (U j = 0; j < 3; ++j) EXPECT_NEAR(board.mem.f32(kV + 16 + 4 * j), c.axis[j], 1e-5) << c.v[0] << c.v[1] << c.v[2];
  }
}

}  // namespace
