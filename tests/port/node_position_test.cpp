// The world point of a joint path in a body type's skeleton at a motion
// frame: frame addressing, the negated z of the offsets, the body scale, the
// host result of PC Mode and boss mode, against an independent Eigen chain.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <array>
#include <numbers>

#include "game/runtime/dispatch_table.h"
#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kObj = 0x5C0000, kOut = 0x5C1000, kBody = 0x5C2000, kPath = 0x5C3000;
constexpr U kMotion = 633, kFrames = 0x5C4000;
constexpr I kType = 31, kJoints = 21;

// A coprocessor whose translation read-back is off by 100: the host result
// of PC Mode and boss mode must be the one left in the output.
struct SkewedHost : vesk::test::TestHost {
  using TestHost::TestHost;
  bool skew = false;
  bool copro(I fn, const U* args, I n, vesk::port::Gxu::Out& out) override {
    const bool r = TestHost::copro(fn, args, n, out);
    if (skew && fn == 32)
      for (int k = 0; k < 3; ++k) out.words[static_cast<std::size_t>(k)] = std::bit_cast<U>(out.f(k) + 100.0f);
    return r;
  }
};

struct NodePosition : ::testing::Test {
  vesk::test::Board board;
  SkewedHost host{board};
  vesk::port::Mem& m = board.mem;

  // A body of type 31 with 21 joints: top part 1 at (0.5, 1, 2) turned by
  // joint 4, its child 2 at (0, 3, 5) turned by joint 7; the path to it.
  void SetUp() override {
    m.set32(A::kBodyDefs + 4 * kType, kBody);
    m.set32(A::kJointCounts + 4 * kType, kJoints);
    m.set32(A::kMotionFrames + 4 * kMotion, kFrames);
    const U top = kBody + 0x100, child = kBody + 0x200;
    m.set32(kBody + 28 + 4, top);
    part(top, {0.5f, 1.0f, 2.0f});
    m.set32(top + 28 + 8, child);
    part(child, {0.0f, 3.0f, 5.0f});
    path({{1, 4}, {2, 7}});
    m.setf32(kObj + 148, 1.0f);
  }
  void part(U def, std::array<F, 3> offset) {
    for (U k = 0; k < 3; ++k) m.setf32(def + 4 + 4 * k, offset[k]);
  }
  void path(std::initializer_list<std::array<I, 2>> pairs) {
    U at = kPath;
    for (const auto& [c, j] : pairs) m.set16(at, static_cast<std::uint16_t>(c)), m.set16(at + 2, static_cast<std::uint16_t>(j)), at += 4;
    m.set16(at, 0xFFFF);
  }
  void place(std::array<F, 3> p, std::array<U, 3> angles, F scale) {
    for (U k = 0; k < 3; ++k) m.setf32(kObj + 32 + 4 * k, p[k]), m.set32(kObj + 44 + 4 * k, angles[k]);
    m.setf32(kObj + 148, scale);
  }
  // The root offset and joint triples (x, y, z angles) of frame f.
  U frame(I f) { return kFrames + 140 * static_cast<U>(f); }
  void root(I f, std::array<F, 3> r) {
    for (U k = 0; k < 3; ++k) m.setf32(frame(f) + 4 * k, r[k]);
  }
  void joint(I f, U j, std::array<std::uint16_t, 3> a) {
    for (U k = 0; k < 3; ++k) m.set16(frame(f) + 12 + 6 * j + 2 * k, a[k]);
  }
  std::array<F, 3> run(I f, U pathAt = kPath) {
    host.body_node_pos_at_frame(kObj, kType, kMotion, f, pathAt, kOut);
    return {m.f32(kOut), m.f32(kOut + 4), m.f32(kOut + 8)};
  }
};

void expectNear(const std::array<F, 3>& got, const std::array<F, 3>& want, F tolerance = 1e-4f) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], tolerance) << k;
}

TEST_F(NodePosition, AnEmptyPathGivesTheFramesRoot) {
  place({1, 2, 3}, {0, 0, 0}, 1.0f);
  root(0, {0.5f, 1.0f, 2.0f});
  joint(0, 0, {0x1234, 0x2345, 0x3456});  // the root's turn moves nothing further
  const U empty = kPath + 0x100;
  m.set16(empty, 0xFFFF);
  expectNear(run(0, empty), {1.5f, 3.0f, 1.0f});
}

// Frame f of a 21-joint body starts 140 bytes a frame in; offsets enter with
// z negated; a scale of 2 doubles every offset but not the position. At
// (10, 0, 0), unturned: 10 + s (root x + 0.5), 4 s, -7 s.
TEST_F(NodePosition, FramesOffsetsAndScale) {
  struct Case {
    const char* what;
    I frame;
    F scale;
    std::array<F, 3> want;
  };
  const Case cases[] = {
      {"frame 0", 0, 1.0f, {11.0f, 4.0f, -7.0f}},
      {"frame 3 at 420 bytes", 3, 1.0f, {11.5f, 4.0f, -7.0f}},
      {"scale 2", 0, 2.0f, {12.0f, 8.0f, -14.0f}},
  };
  for (I f = 0; f < 4; ++f) root(f, {f == 3 ? 1.0f : f == 0 ? 0.5f : 7.0f, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place({10, 0, 0}, {0, 0, 0}, c.scale);
    expectNear(run(c.frame), c.want);
  }
}

// The same chain composed with Eigen: the placement, the scale, the root and
// every part of the path with their turns. Gxu's rotations turn the other
// way from Eigen's.
std::array<F, 3> eigenChain(vesk::port::Mem& m, I f) {
  const auto turn = [](std::uint32_t a, const Eigen::Vector3f& axis) {
    return Eigen::AngleAxisf(-static_cast<F>(a & 0xFFFF) * 2 * std::numbers::pi_v<F> / 65536.0f, axis);
  };
  const auto at = [&](U a) { return Eigen::Vector3f(m.f32(a), m.f32(a + 4), -m.f32(a + 8)); };
  const auto joint = [&](U j) {
    const U p = kFrames + 140 * static_cast<U>(f) + 12 + 6 * j;
    return Eigen::Affine3f(turn(0u - m.u16(p + 4), Eigen::Vector3f::UnitZ()) * turn(m.u16(p + 2), Eigen::Vector3f::UnitY()) *
                           turn(m.u16(p), Eigen::Vector3f::UnitX()));
  };
  Eigen::Affine3f t = Eigen::Translation3f(m.f32(kObj + 32), m.f32(kObj + 36), m.f32(kObj + 40)) *
                      turn(m.u32(kObj + 52), Eigen::Vector3f::UnitZ()) * turn(m.u32(kObj + 48), Eigen::Vector3f::UnitY()) *
                      turn(m.u32(kObj + 44), Eigen::Vector3f::UnitX()) * Eigen::Scaling(m.f32(kObj + 148));
  t = t * Eigen::Translation3f(at(kFrames + 140 * static_cast<U>(f))) * joint(0);
  t = t * Eigen::Translation3f(at(kBody + 0x104)) * joint(4);
  t = t * Eigen::Translation3f(at(kBody + 0x204)) * joint(7);
  return {t.translation().x(), t.translation().y(), t.translation().z()};
}

// In every mode the result is Eigen's; in PC Mode and boss mode it is the
// host's even when the coprocessor reads back something else.
TEST_F(NodePosition, MatchesAnIndependentChainInEveryMode) {
  place({4.0f, -2.0f, 7.5f}, {0x1C00, 0x9A40, 0xF300}, 1.5f);
  root(2, {0.25f, 1.5f, -0.75f});
  joint(2, 0, {0x0800, 0x3000, 0xE000});
  joint(2, 4, {0x4400, 0x0C80, 0x2000});
  joint(2, 7, {0xF800, 0xB000, 0x1100});
  const auto want = eigenChain(m, 2);
  struct Case {
    const char* what;
    I pc, boss;
    bool skew;
    F off;
  };
  const Case cases[] = {
      {"coprocessor", 0, 0, false, 0.0f},
      {"PC Mode", 1, 0, false, 0.0f},
      {"boss mode", 0, 1, false, 0.0f},
      {"the coprocessor's own read-back", 0, 0, true, 100.0f},
      {"PC Mode over a differing coprocessor", 1, 0, true, 0.0f},
      {"boss mode over a differing coprocessor", 0, 1, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.pcMode = c.pc;
    host.bossMode = c.boss;
    host.skew = c.skew;
    expectNear(run(2), {want[0] + c.off, want[1] + c.off, want[2] + c.off}, 1e-3f);
  }
}

// The two wrappers: the hand's path for the body type given, the ball's path
// in the ball-and-chain body.
TEST_F(NodePosition, TheWrappersPaths) {
  place({1, 2, 3}, {0, 0, 0}, 1.0f);
  root(0, {0, 0, 0});
  m.set16(0xAFDA0, 1), m.set16(0xAFDA2, 4), m.set16(0xAFDA4, 0xFFFF);
  host.iron_ball_hand_pos(kObj, kType, kMotion, 0, kOut);
  expectNear({m.f32(kOut), m.f32(kOut + 4), m.f32(kOut + 8)}, {1.5f, 3.0f, 1.0f});
  m.set32(A::kBodyDefs + 4 * 54, kBody);
  m.set32(A::kJointCounts + 4 * 54, kJoints);
  m.set16(0xAFDC0, 1), m.set16(0xAFDC2, 4), m.set16(0xAFDC4, 2), m.set16(0xAFDC6, 7), m.set16(0xAFDC8, 0xFFFF);
  host.iron_ball_node_pos(kObj, kMotion, 0, kOut);
  expectNear({m.f32(kOut), m.f32(kOut + 4), m.f32(kOut + 8)}, {1.5f, 6.0f, -4.0f});
}

// The three routine addresses reach their members with their argument words.
TEST_F(NodePosition, TheRoutineAddressesReachTheirMembers) {
  place({1, 2, 3}, {0, 0, 0}, 1.0f);
  root(0, {0.5f, 0, 0});
  m.set16(0xAFDA0, 0xFFFF);
  m.set16(0xAFDC0, 0xFFFF);
  m.set32(A::kBodyDefs + 4 * 54, kBody);
  m.set32(A::kJointCounts + 4 * 54, kJoints);
  struct Call {
    U routine;
    std::array<U, 6> words;
  };
  const Call calls[] = {
      {0x49BB0, {kObj, kType, kMotion, 0, kPath, kOut}},
      {0x49B60, {kObj, kType, kMotion, 0, kOut}},
      {0x49B80, {kObj, kMotion, 0, kOut}},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.routine);
    m.setf32(kOut, 0.0f);
    const auto* row = vesk::game::findRoutine<vesk::test::TestHost>(c.routine);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->call(host, c.words.data()));
    EXPECT_FLOAT_EQ(m.f32(kOut), c.routine == 0x49BB0 ? 1.5f + 0.5f : 1.5f);
  }
}

}  // namespace
