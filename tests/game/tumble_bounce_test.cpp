// A landed box's rocking on the coprocessor: the step change reversed and
// doubled at each change of side, the last rock ending the tumble, the
// contact corner and the floor, and the turn about the rocking axis checked
// against glm.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/glm.hpp>
#include <numbers>
#include <vector>

#include "tests/support/runtime_board.h"

namespace {

using vesk::test::RuntimeBoard;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kObj = 0x510000, kBox = 0x511000;
constexpr U kCorners = 0x5434C0, kContact = 0x5434B0, kFloor = 0x51EA40, kWorldUp = 0xC6820;

// A box standing at (1, 2, 3), unturned, rocking about z; its corners and
// the floor well below it.
struct Tumble : ::testing::Test {
  RuntimeBoard b;

  void SetUp() override {
    b.mem.setf32(kWorldUp + 4, 1.0f);
    b.mem.setf32(kFloor, -100.0f);
    pose();
    axis(0, 0, 1);
    b.mem.setf32(kBox + 60, 0.5f);
    b.mem.setf32(kBox + 64, 1.0f);
    for (U n = 0; n < 8; ++n) corner(n, static_cast<float>(n), 10.0f + static_cast<float>(n), -static_cast<float>(n));
  }
  void pose() {
    b.mem.setf32(kObj + 32, 1);
    b.mem.setf32(kObj + 36, 2);
    b.mem.setf32(kObj + 40, 3);
    for (U k = 44; k <= 52; k += 4) b.mem.set32(kObj + k, 0);
  }
  void axis(float x, float y, float z) {
    b.mem.setf32(kBox + 40, x);
    b.mem.setf32(kBox + 44, y);
    b.mem.setf32(kBox + 48, z);
  }
  void corner(U n, float x, float y, float z) {
    b.mem.setf32(kCorners + 12 * n, x);
    b.mem.setf32(kCorners + 12 * n + 4, y);
    b.mem.setf32(kCorners + 12 * n + 8, z);
  }
  float cornerY(U n) { return b.mem.f32(kCorners + 12 * n + 4); }
  // One frame of a box whose side flag says it leaned the other way (or
  // the same way) last frame, from the same pose.
  void rock(U side, bool changes) {
    pose();
    b.mem.set32(kBox + 56, changes ? 1 - side : side);
    b.rt.tumble_bounce(kObj, kBox);
  }
};

TEST_F(Tumble, EachChangeOfSideReversesAndDoublesTheStepChange) {
  b.mem.set32(kBox + 24, 8);
  b.mem.set32(kBox + 28, 100);
  b.mem.set32(kBox + 32, 1);
  b.mem.set32(kBox + 52, 2);
  pose();
  b.mem.set32(kBox + 56, 7);  // neither side: the first frame changes
  b.rt.tumble_bounce(kObj, kBox);
  const U side = b.mem.u32(kBox + 56);
  ASSERT_LE(side, 1u);
  std::vector<I> changes{b.mem.s32(kBox + 24)}, steps{b.mem.s32(kBox + 28)}, left{b.mem.s32(kBox + 32)};
  std::vector<U> states{b.mem.u32(kBox + 52)};
  for (bool change : {true, true, false, true}) {
    rock(side, change);
    EXPECT_EQ(b.mem.u32(kBox + 56), side);
    changes.push_back(b.mem.s32(kBox + 24));
    steps.push_back(b.mem.s32(kBox + 28));
    left.push_back(b.mem.s32(kBox + 32));
    states.push_back(b.mem.u32(kBox + 52));
  }
  EXPECT_EQ(changes, (std::vector<I>{-16, 32, -64, -64, 128}));
  EXPECT_EQ(steps, (std::vector<I>{84, 116, 52, -12, 116}));
  EXPECT_EQ(left, (std::vector<I>{0, -1, -2, -2, -3}));
  EXPECT_EQ(states, (std::vector<U>{3, 3, 3, 3, 3}));  // raised once, by the last rock
}

TEST_F(Tumble, TheFloorLiftsTheBoxButNotItsFirstCorner) {
  // No turn this frame: only the floor moves the box.
  b.mem.set32(kBox + 24, 0);
  b.mem.set32(kBox + 28, 0);
  struct Case {
    const char* name;
    std::array<float, 8> ys;
    float floor;
    U contact;    // the corner chosen
    float lift;   // how far the object and corners 1 to 7 rise
  };
  const Case cases[] = {
      {"a floor below every corner", {5, 4, 3, 6, 7, 8, 9, 3.5f}, -1, 2, 0},
      {"the lowest corner below the floor", {5, 4, 3, 6, 7, 8, 9, 3.5f}, 4, 2, 1},
      {"the first corner lowest", {1, 4, 3, 6, 7, 8, 9, 3.5f}, 2, 0, 1},
      {"equal lowest corners: the earlier", {5, 2, 3, 6, 2, 8, 9, 3.5f}, -1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (U n = 0; n < 8; ++n) corner(n, 10.0f * static_cast<float>(n), c.ys[n], -static_cast<float>(n));
    b.mem.setf32(kFloor, c.floor);
    pose();
    b.rt.tumble_bounce(kObj, kBox);
    EXPECT_FLOAT_EQ(b.mem.f32(kContact), 10.0f * static_cast<float>(c.contact));
    EXPECT_FLOAT_EQ(b.mem.f32(kContact + 4), c.lift > 0 ? c.floor : c.ys[c.contact]);
    EXPECT_FLOAT_EQ(b.mem.f32(kContact + 8), -static_cast<float>(c.contact));
    EXPECT_NEAR(b.mem.f32(kObj + 36), 2 + c.lift, 1e-5);
    EXPECT_FLOAT_EQ(cornerY(0), c.ys[0]);
    for (U n = 1; n < 8; ++n) EXPECT_FLOAT_EQ(cornerY(n), c.ys[n] + c.lift) << n;
  }
}

// The box turns by the step about the axis through the contact corner: by
// minus the step in the right-handed sense of glm.
TEST_F(Tumble, TheTurnIsARotationAboutTheAxisThroughTheContactCorner) {
  const glm::vec3 axisDir(0.6f, 0.0f, 0.8f);
  axis(axisDir.x, axisDir.y, axisDir.z);
  for (U n = 0; n < 8; ++n) corner(n, 0.25f * static_cast<float>(n), 3.0f + static_cast<float>(n), 1.0f);
  for (I step : {0x1000, -0x2400, 0x6000}) {
    SCOPED_TRACE(step);
    b.mem.set32(kBox + 24, 0);
    b.mem.set32(kBox + 28, static_cast<U>(step));
    pose();
    b.rt.tumble_bounce(kObj, kBox);
    const double angle = step * (2 * std::numbers::pi / 65536);
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), static_cast<float>(-angle), axisDir);
    const glm::vec3 c(0.0f, 3.0f, 1.0f);
    const glm::vec3 want = c + glm::vec3(turn * glm::vec4(glm::vec3(1, 2, 3) - c, 1.0f));
    EXPECT_NEAR(b.mem.f32(kObj + 32), want.x, 1e-3);
    EXPECT_NEAR(b.mem.f32(kObj + 36), want.y, 1e-3);
    EXPECT_NEAR(b.mem.f32(kObj + 40), want.z, 1e-3);
  }
}

}  // namespace
