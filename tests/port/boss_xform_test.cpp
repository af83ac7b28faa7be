// The bosses' transforms in both forms: the coprocessor's calls in the
// arcade form, the host's own arithmetic in PC Mode and boss mode.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using Copro = TestHost::Copro;

U bits(float v) { return std::bit_cast<U>(v); }

struct BossXform : ::testing::Test {
  Board board;
  TestHost game{board};

  void hostForm() { game.bossMode = 1; }

  // Three result words, each valid.
  static void expectPoint(const vesk::port::Gxu::Out& out, float x, float y, float z) {
    EXPECT_EQ(out.count, 3);
    EXPECT_EQ(out.invalid, 0u);
    EXPECT_EQ(out.f(0), x);
    EXPECT_EQ(out.f(1), y);
    EXPECT_EQ(out.f(2), z);
  }
};

TEST_F(BossXform, UnitVectorOnTheHost) {
  hostForm();
  expectPoint(game.boss_unit(bits(3), bits(0), bits(4)), 0.6f, 0, 0.8f);  // the table root of 25 is 5
  const float k = 1.0f / 1.4142135f;
  expectPoint(game.boss_unit(bits(1), bits(1), bits(0)), k, k, 0);
  expectPoint(game.boss_unit(bits(0), bits(0), bits(0)), 0, 0, 0);  // no NaNs on the host
  EXPECT_TRUE(game.coproCalls.empty());
  // PC Mode takes the host form as well.
  game.bossMode = 0;
  game.pcMode = 1;
  expectPoint(game.boss_unit(bits(3), bits(0), bits(4)), 0.6f, 0, 0.8f);
  EXPECT_TRUE(game.coproCalls.empty());
}

TEST_F(BossXform, TurnAndMoveOnTheHost) {
  hostForm();
  const U position[3] = {bits(10), bits(0), bits(0)};
  expectPoint(game.boss_xform(position, 0, 0x4000, 0, bits(1), bits(2), bits(3)), 11, 2, 3);
  // About z first when asked (a quarter turn: (x, y) to (y, -x)), then about y.
  expectPoint(game.boss_xform(position, 1, 0x4000, 0, bits(1), bits(2), bits(3)), 12, -1, 3);
  expectPoint(game.boss_xform(position, 1, 0x4000, 0x4000, bits(1), bits(2), bits(3)), 12, 3, 1);
  // The current matrix plays no part.
  game.pmx_rotate_x(0x2000);
  expectPoint(game.boss_xform(position, 0, 0, 0, bits(1), bits(2), bits(3)), 11, 2, 3);
  EXPECT_TRUE(game.coproCalls.empty());
}

TEST_F(BossXform, StoredSlotsOnTheHost) {
  hostForm();
  // Each stored copy moved by its own amount: slot 1, 0, 5, 6.
  for (int s = 0; s < 4; ++s) game.pmStored[s].m[9] = static_cast<float>(100 * (s + 1));
  struct Case {
    U slot;
    float x;
  } cases[] = {{0, 201}, {1, 101}, {2, 101}, {3, 101}, {4, 101}, {5, 301}, {6, 401}, {7, 101}, {0xFFFFFFFF, 101}};
  for (const Case& c : cases) expectPoint(game.boss_stored_xform(c.slot, bits(1), bits(2), bits(3)), c.x, 2, 3);
  EXPECT_TRUE(game.coproCalls.empty());
}

TEST_F(BossXform, PathFrameOnTheHost) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float frame;
    U result;
  } cases[] = {
      {2.7f, bits(2)},          {-2.7f, bits(-2)},
      {-0.5f, 0},  // +0, not -0
      {3e9f, bits(-2147483648.0f)}, {-3e9f, bits(-2147483648.0f)}, {nan, bits(-2147483648.0f)},
      {2147483520.0f, bits(2147483520.0f)},
  };
  EXPECT_EQ(game.boss_path_frame(bits(2.7f)), bits(2.7f)) << "the arcade form keeps the frame";
  EXPECT_EQ(game.boss_path_frame(bits(nan)), bits(nan));
  hostForm();
  for (const Case& c : cases) EXPECT_EQ(game.boss_path_frame(bits(c.frame)), c.result) << c.frame;
}

// The arcade form: the coprocessor's calls, in order, and its results.
TEST_F(BossXform, ArcadeFormAsksTheCoprocessor) {
  const U v[3] = {bits(3), bits(0), bits(4)};
  const auto unit = game.boss_unit(v[0], v[1], v[2]);
  EXPECT_EQ(game.coproCalls, (std::vector<Copro>{{12, {v[0], v[1], v[2]}}}));
  EXPECT_EQ(unit.count, 3);
  EXPECT_NEAR(unit.f(0), 0.6f, 1e-6f);
  EXPECT_NEAR(unit.f(2), 0.8f, 1e-6f);

  // The coprocessor's current matrix starts without a turn (all zero), and
  // the arcade form keeps it: only the translation moves the point.
  game.coproCalls.clear();
  const U position[3] = {bits(10), bits(0), bits(0)};
  expectPoint(game.boss_xform(position, 1, 0x4000, 0x1000, bits(1), bits(2), bits(3)), 10, 0, 0);
  EXPECT_EQ(game.coproCalls, (std::vector<Copro>{{136, {bits(10), 0, 0}},
                                                 {22, {0x4000}},
                                                 {21, {0x1000}},
                                                 {26, {bits(1), bits(2), bits(3)}}}));
  game.coproCalls.clear();
  game.boss_xform(position, 0, 0x4000, 0x1000, bits(1), bits(2), bits(3));
  EXPECT_EQ(game.coproCalls,
            (std::vector<Copro>{{136, {bits(10), 0, 0}}, {21, {0x1000}}, {26, {bits(1), bits(2), bits(3)}}}));

  game.coproCalls.clear();
  const auto depth = board.gxu.depth;
  const auto stored = game.boss_stored_xform(3, bits(1), bits(2), bits(3));
  EXPECT_EQ(game.coproCalls,
            (std::vector<Copro>{{116, {3}}, {26, {bits(1), bits(2), bits(3)}}, {6, {}}}));
  EXPECT_EQ(stored.count, 3);
  EXPECT_EQ(board.gxu.depth, depth) << "the push is popped";
}

}  // namespace
