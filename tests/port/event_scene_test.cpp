// The scene and look operations: what each stores and how far it steps,
// the colour rows of GGSET with their blood rows, and the shadow light.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <bit>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kScript = 0x52092C, kProgram = 0x100000;

// A host that records the colour-row, sound and texture hooks.
struct SceneHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::pair<I, I>> rows;
  std::vector<I> bloodRows;
  std::vector<U> cues;
  void color_row_set(I row, I entry) override { rows.emplace_back(row, entry); }
  void ggset_blood_row(I row) override { bloodRows.push_back(row); }
  void sound_cue(U cue) override { cues.push_back(cue); }
};

struct SceneOps : ::testing::Test {
  Board board;
  SceneHost game{board};
  // Runs the operation at routine address `op` on the operands; the bytes
  // it stepped over.
  U run(U op, std::vector<U> operands) {
    board.mem.set32(kProgram, 0x77);
    for (U k = 0; k < operands.size(); ++k) board.mem.set32(kProgram + 4 + 4 * k, operands[k]);
    board.mem.set32(kScript, kProgram);
    game.evt_call(op);
    return board.mem.u32(kScript) - kProgram;
  }
};

TEST_F(SceneOps, WhatEachOperationStores) {
  auto& m = board.mem;
  constexpr U kOperand = 0x12345678;
  m.set32(0x110000, 0xC1200000);  // FKRTB's table word
  struct Case {
    const char* name;
    U op, size, at, width, stored;
  };
  for (const Case c : {Case{"BGTB", 0x66C60, 8, 0x51FDD4, 1, 0x78}, Case{"CHGSM", 0x67100, 8, 0x51F4B4, 1, 0x78},
                       Case{"NCHGCF", 0x67130, 8, 0x51FDD5, 1, 0x78}, Case{"ATCMD", 0x67890, 8, 0x51FE30, 1, 0x78},
                       Case{"SKYKD", 0x67070, 8, 0x51F77A, 1, 0x78}, Case{"SKYTB", 0x670A0, 8, 0x51F77B, 1, 0x78},
                       Case{"BSFT", 0x66FB0, 8, 0x520798, 2, 0x5678}, Case{"FKRTB", 0x670D0, 8, 0x51EA40, 4, 0xC1200000}}) {
    SCOPED_TRACE(c.name);
    for (U k = 0; k < 4; ++k) m.set8(c.at + k, 0xEE);
    EXPECT_EQ(run(c.op, {c.op == 0x670D0 ? 0x110000 : kOperand}), c.size);
    const U got = c.width == 1 ? m.u8(c.at) : c.width == 2 ? m.u16(c.at) : m.u32(c.at);
    EXPECT_EQ(got, c.stored);
    if (c.width < 4) {
      EXPECT_EQ(m.u8(c.at + c.width), 0xEE) << "nothing past its width";
    }
  }
  // WLTB: the six words of its table, and the table's address.
  for (U k = 0; k < 6; ++k) m.set32(0x120000 + 4 * k, 0x40000000 + k);
  EXPECT_EQ(run(0x66B60, {0x120000}), 8u);
  for (U k = 0; k < 6; ++k) EXPECT_EQ(m.u32(0x51FE38 + 4 * k), 0x40000000 + k);
  EXPECT_EQ(m.u32(0x543490), 0x120000u);
  // CLRGFST: bit 1 alone, four bytes.
  m.set32(0x51F564, 0xFFFF);
  EXPECT_EQ(run(0x67920, {}), 4u);
  EXPECT_EQ(m.u32(0x51F564), 0xFFFDu);
  // TEXCHG places no sprite; SNDON cues; GGCOL sets one row.
  EXPECT_EQ(run(0x67450, {7}), 8u);
  EXPECT_EQ(game.textureAreas, (std::vector<std::pair<U, I>>{{7, -1}}));
  EXPECT_EQ(run(0x67860, {0xA01234}), 8u);
  EXPECT_EQ(game.cues, std::vector<U>{0xA01234});
  EXPECT_EQ(run(0x67350, {3, 41}), 12u);
  EXPECT_EQ(game.rows, (std::vector<std::pair<I, I>>{{3, 41}}));
}

TEST_F(SceneOps, ColourSetsAndBloodRows) {
  auto& m = board.mem;
  const auto halves = [&](U at, std::vector<I> v) {
    for (U k = 0; k < v.size(); ++k) m.set16(at + 2 * k, static_cast<std::uint16_t>(v[k]));
  };
  halves(0xC5870, {10, -1, 12, 13});
  EXPECT_EQ(run(0x67380, {0xFFFFFFFF}), 8u);
  EXPECT_EQ(game.rows, (std::vector<std::pair<I, I>>{{2, 10}, {4, 12}, {5, 13}}));
  EXPECT_TRUE(game.bloodRows.empty()) << "the defaults mark no blood rows";

  // Set 3: variant 0 and 1 differ in rows 3 and 5; the blood setting 2
  // chooses variant 2, whose row 4 is -1.
  m.set32(0xC5A40 + 4 * 3, 0x130000);
  for (U v = 0; v < 4; ++v) m.set32(0x130000 + 4 * v, 0x131000 + 0x10 * v);
  halves(0x131000, {20, 21, 22, 23});
  halves(0x131010, {20, 31, 22, 33});
  halves(0x131020, {40, 41, -1, 43});
  m.set8(0x51F9C0, 2);
  game.rows.clear();
  EXPECT_EQ(run(0x67380, {3}), 8u);
  EXPECT_EQ(game.rows, (std::vector<std::pair<I, I>>{{2, 40}, {3, 41}, {5, 43}}));
  EXPECT_EQ(game.bloodRows, (std::vector<I>{3, 5}));
}

// Eigen's view of 12 coprocessor words: the images of the axes, then the translation.
Eigen::Matrix<double, 3, 4> affine(vesk::port::Mem& m, U at) {
  Eigen::Matrix<double, 3, 4> a;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) a(r, c) = m.f32(at + 4 * static_cast<U>(3 * c + r));
  return a;
}

TEST_F(SceneOps, ShadowLight) {
  auto& m = board.mem;
  game.heap_reset();
  EXPECT_EQ(run(0x67010, {0xC000, 0}), 12u);
  for (auto [at, v] : {std::pair{0x520A80u, 0xC000u}, {0x520A84u, 0u}, {0x520A88u, 0xC000u}, {0x520A8Cu, 0u}})
    EXPECT_EQ(m.u32(at), v);
  const std::vector<F> plane = {0.0f, 1.0f, 0.0f, 0.0f};
  for (U k = 0; k < 4; ++k) EXPECT_EQ(m.f32(0x520A90 + 4 * k), plane[k]);
  // A vertical light: S keeps x and z and drops y.
  const auto s = affine(m, 0x51FDF0);
  std::mt19937 random(2);
  std::uniform_real_distribution<double> coord(-100, 100);
  for (int k = 0; k < 20; ++k) {
    const Eigen::Vector4d p(coord(random), coord(random), coord(random), 1);
    const Eigen::Vector3d q = s * p;
    EXPECT_NEAR(q.x(), p.x(), 1e-9);
    EXPECT_NEAR(q.y(), 0.0, 1e-4);
    EXPECT_NEAR(q.z(), p.z(), 1e-9);
  }
  // The coprocessor's calls, in order.
  std::vector<I> fns;
  for (const auto& c : game.coproCalls) fns.push_back(c.fn);
  EXPECT_EQ(fns, (std::vector<I>{33, 21, 20, 26, 6, 5, 9, 118, 117, 6}));
  EXPECT_EQ(game.coproCalls[1].args, std::vector<U>{0});
  EXPECT_EQ(game.coproCalls[2].args, std::vector<U>{0xC000});
  EXPECT_EQ(game.coproCalls[3].args, (std::vector<U>{0, 0, std::bit_cast<U>(1.0f)}));
  EXPECT_EQ(game.coproCalls[6].args.size(), 12u);
  for (U i = 0; i < 12; ++i) EXPECT_EQ(game.coproCalls[6].args[i], m.u32(0x51FDF0 + 4 * i)) << i;
  EXPECT_EQ(game.coproCalls[7].args, std::vector<U>{1});
  EXPECT_EQ(game.coproCalls[8].args, std::vector<U>{3});

  // A slanted light: S moves a point along the light onto y = 0.
  game.shadow_light_reset(0xE000, 0x2000);
  const auto slanted = affine(m, 0x51FDF0);
  const Eigen::Vector3d below = slanted * Eigen::Vector4d(0, 0, 0, 1);
  EXPECT_TRUE(below.isZero(1e-9));
  const Eigen::Vector3d q = slanted * Eigen::Vector4d(3, 10, -2, 1), d = q - Eigen::Vector3d(3, 10, -2);
  EXPECT_NEAR(q.y(), 0.0, 1e-4);
  const Eigen::Vector3d light(m.f32(0x51FDFC), m.f32(0x51FE00) - 1.0, m.f32(0x51FE04));  // k v
  EXPECT_NEAR(d.normalized().cross(light.normalized()).norm(), 0.0, 1e-5) << "along the light";
}

}  // namespace
