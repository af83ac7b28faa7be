// Prop groups: what each kind lays out (children, routines, draws, fields),
// the modes in which some make nothing, the ends of their ROM lists and the
// records they leave for their children; and the burst-piece group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// kRand holds the generator's 32-bit state. Tests read it to count or replay draws.
constexpr U kFloor = 0x51EA40, kChapter = 0x51F9D1, kRand = 0x53E380;
constexpr F kFloorLevel = -3.5f;

// The generator, step by step, for the values a group draws.
struct Lcg {
  U state;
  U next() {
    // Unsigned arithmetic wraps, which gives the modulus 2^32. Only the upper 16 bits are
    // returned, so a draw lies in 0..65535 while the whole state stays comparable with the word at
    // kRand.
    state = state * 1103515245u + 12345u;
    return state >> 16;
  }
};

struct Groups : ::testing::Test, PropStage {
  void SetUp() override {
    board.mem.setf32(kFloor, kFloorLevel);
    for (int n = 0; n < 120; ++n) rom.row(n, PropRow::of(n));
  }
  // Runs a group of a kind's routine once; its children in order.
  std::vector<U> lay(U routine, int prop, std::array<F, 3> at = {100, 10, 200}, U flags = 0, U heading = 0) {
    // A fresh group for each call lets a test call this in a loop without earlier children
    // running, drawing or making tasks in the frame below.
    group = game.freshTaskGroup();
    game.created.clear();
    game.models.clear();
    const U g = spawn({.routine = routine, .prop = prop, .flags = flags, .setup = 7, .life = 9, .at = at,
                       .angles = {0, heading, 0}});
    // Cleared again after the spawn so that the group's own task is not taken for one of its
    // children.
    game.created.clear();
    const U before = board.mem.u32(kRand);
    startState = before;
    frame();
    EXPECT_FALSE(alive(g));
    std::vector<U> children;
    // Everything made in the walk counts, including tasks made by children that already ran in the
    // same frame.
    for (const auto& [r, t] : game.created) children.push_back(t);
    draws = 0;
    // Counts draws by stepping a copy of the generator from the state before the frame until it
    // meets the present one; equal states give 0. Draws by children that ran in the same walk are
    // included. The limit of 1000 ends the search if the state was set to something the sequence
    // does not soon reach.
    for (Lcg l{before}; l.state != board.mem.u32(kRand) && draws < 1000; l.next()) ++draws;
    return children;
  }
  F f(U at) { return board.mem.f32(at); }
  U startState = 0;
  int draws = 0;
};

TEST_F(Groups, EachKindMakesItsChildren) {
  struct Case {
    U routine;
    int prop;
    U child;
    std::size_t count;
    int draws;
  } cases[] = {
      // Kind 144: eight draws of the group's, then one of each drip, which
      // waits for its fall in the same walk; kind 151: five of each statue
      // piece, then one of each piece's impact mark.
      {0x39AC0, 5, 0x3C0F0, 3, 2},   {0x3A400, 0, 0x3B910, 15, 0},  {0x39EA0, 25, 0x3D190, 4, 0},
      {0x3A0F0, 30, 0x3CB50, 4, 12},  {0x3AAA0, 0, 0x3B160, 8, 0},   {0x39BC0, 15, 0x3C6B0, 6, 0},
      {0x39F60, 23, 0x3C770, 1, 144}, {0x3AEF0, 80, 0x3EC90, 5, 30}, {0x3A500, 0, 0x3BC40, 12, 0},
      {0x3B020, 90, 0x3F600, 5, 0},  {0x39D80, 56, 0x3CC90, 5, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.routine);
    const auto children = lay(c.routine, c.prop);
    ASSERT_EQ(game.made(c.child).size(), c.count);
    // Whatever else the walk made, the children made: impact marks (the
    // statue pieces' uncleared flags hold shooter bits, so each piece takes
    // a hit in its first frame and leaves one).
    EXPECT_EQ(game.made(0x42F20).size(), children.size() - c.count);
    EXPECT_EQ(draws, c.draws);
  }
}

TEST_F(Groups, PcAndBossModeMakeNothingOfSomeKinds) {
  for (int mode = 0; mode < 2; ++mode) {
    // The first pass has PC mode alone and the second boss mode alone, so each must stop these
    // kinds by itself.
    game.pcMode = mode == 0;
    game.bossMode = mode == 1 ? 3 : 0;
    for (auto [routine, prop] : {std::pair<U, int>{0x39AC0, 5}, {0x39D80, 56}, {0x3AAA0, 0}, {0x3A500, 0}}) {
      EXPECT_TRUE(lay(routine, prop).empty()) << std::hex << routine;
      EXPECT_TRUE(game.models.empty());
    }
    // Kinds without the guard still lay out their children.
    EXPECT_EQ(lay(0x3A400, 0).size(), 15u);
  }
  game.pcMode = game.bossMode = 0;
  // The models flag is a separate condition: it stops routine 0x3A400, which both modes above left
  // working.
  game.pcModels = true;
  EXPECT_TRUE(lay(0x3A400, 0).empty());
  game.pcModels = false;
}

TEST_F(Groups, Kind139EndsItsPairsAtMinusOne) {
  struct Case {
    int prop;
    std::vector<F> xs;  // -1 ends
    std::vector<U> flags;
  } cases[] = {
      {49, {5, -1, 7}, {0}},
      {49, {5, 6, 7, 8, -1}, {0, 0, 0x20, 0}},
      {50, {5, 6, -1}, {0x40, 0}},
      {48, {5, 6, 7, -1}, {0, 0, 0x40}},
      // Without an end the block's 14 pairs are the list.
      {47, std::vector<F>(20, 3.0f), std::vector<U>(14, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    // Each prop owns 112 bytes, which is 14 pairs of x and z at 8 bytes a pair. The 20 pairs
    // written for prop 47 spill six pairs into prop 48's block, so that case has to come after
    // prop 48's. A reader that ignored the block's size would make 20 children here.
    const U list = 0xADF10 + 112 * static_cast<U>(c.prop);
    for (std::size_t j = 0; j < c.xs.size(); ++j) rom.floats(list + 8 * static_cast<U>(j), {c.xs[j], 40.0f + j});
    const auto children = lay(0x3A980, c.prop);
    ASSERT_EQ(children.size(), c.flags.size());
    for (std::size_t j = 0; j < children.size(); ++j) {
      const U t = children[j];
      // Only bits 0x20 and 0x40 are compared; other flags may be set without failing the case.
      EXPECT_EQ(board.mem.u32(t + 88) & 0x60u, c.flags[j]) << j;
      EXPECT_EQ(f(t + 32), c.xs[j]);
      EXPECT_EQ(f(t + 40), 40.0f + j);
      EXPECT_EQ(board.mem.u32(t + 84), 1672u);
    }
  }
}

TEST_F(Groups, Kind133LaysTwoRowsOfThreeAcrossItsHeading) {
  for (U heading : {0u, 0x4000u, 0x2000u}) {
    SCOPED_TRACE(heading);
    const auto children = lay(0x39BC0, 15, {100, 10, 200}, 0, heading);
    ASSERT_EQ(children.size(), 6u);
    // A full turn is 65536 heading units, so 0x4000 is a quarter turn. With that heading the first
    // child (h = -1, j = -1) belongs at x = 100 + 8 = 108 and z = 200 - 6 = 194.
    const F a = static_cast<F>(heading) * 2 * 3.14159265f / 65536;
    int k = 0;
    // The loops follow creation order, rows outside and places within a row inside, because k
    // indexes the children as they were made.
    for (int h = -1; h <= 0; ++h)
      for (int j = -1; j <= 1; ++j, ++k) {
        const U t = children[static_cast<std::size_t>(k)];
        EXPECT_NEAR(f(t + 32), 100 + std::cos(a) * 6 * h - std::sin(a) * 8 * j, 1e-3) << h << j;
        EXPECT_NEAR(f(t + 40), 200 + std::sin(a) * 6 * h + std::cos(a) * 8 * j, 1e-3) << h << j;
        // The base is the floor level, not the group's own y of 10.
        EXPECT_EQ(f(t + 36), kFloorLevel + PropRow::of(15).height);
        EXPECT_NE(board.mem.u32(t + 88) & (1u << 26), 0u);
      }
    // The second row passes through the group.
    EXPECT_NEAR(f(children[4] + 32), 100.0f, 1e-4);
    EXPECT_NEAR(f(children[4] + 40), 200.0f, 1e-4);
  }
  // With its keep-height bit the group's own height is the base.
  const auto kept = lay(0x39BC0, 15, {100, 10, 200}, 1u << 12);
  EXPECT_EQ(f(kept[0] + 36), 10.0f + PropRow::of(15).height);
}

TEST_F(Groups, Kind143StacksCratesByChapter) {
  struct Case {
    int chapter;
    std::array<std::uint8_t, 3> counts;
    int prop;
    std::array<F, 3> z;
  } cases[] = {{0, {2, 0, 3}, 24, {200, 193.5f, 187}}, {2, {1, 2, 1}, 109, {200, 209, 218}}, {1, {7, 1, 0}, 24, {200, 193.5f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    board.mem.set8(kChapter, static_cast<std::uint8_t>(c.chapter));
    // Three bytes per chapter, one crate count for each stack.
    rom.bytes(0xAFBB0 + 3 * static_cast<U>(c.chapter), {c.counts[0], c.counts[1], c.counts[2]});
    // The marks outlive a call, so those left by the previous case would otherwise be read as this
    // one's.
    for (U k = 0; k < 15; ++k) board.mem.set8(0x53E840 + k, 0);
    const auto children = lay(0x3A5D0, 0);
    std::size_t expected = 0;
    for (U j = 0; j < 3; ++j) {
      // A stack is cut off at five levels: counts {7, 1, 0} give 5 + 1 + 0 = 6 crates and, at four
      // draws each, 24 draws.
      const U levels = std::min<U>(c.counts[j], 5);
      expected += levels;
      for (U b = 0; b < 5; ++b) EXPECT_EQ(board.mem.u8(0x53E840 + 5 * j + b), b < levels ? 1 : 0) << j << b;
      // An empty stack's stored z is left unchecked, so the 0 in the last case is only a filler.
      if (levels > 0) {
        EXPECT_EQ(f(0x53E850 + 4 * j), c.z[j]);
      }
    }
    ASSERT_EQ(children.size(), expected);
    EXPECT_EQ(draws, static_cast<int>(4 * expected));
    for (U t : children) {
      EXPECT_EQ(board.mem.s16(t + 204), c.prop);
      // The child records its stack at +808 and its level at +742. Level 2, for example, stands at
      // 2 * 4.2 - 3.5 = 4.9.
      const U j = board.mem.u32(t + 808), b = board.mem.u8(t + 742);
      EXPECT_EQ(f(t + 40), c.z[j]);
      EXPECT_EQ(f(t + 36), static_cast<F>(b) * 4.2f + kFloorLevel);
    }
  }
}

TEST_F(Groups, Kind147FlattensARolledChildOntoSchedule28) {
  rom.row28(0xAED50, 0, 4, {1, 2, 3}, {0, 0x100, 0});
  rom.row28(0xAED50, 1, 41, {4, 5, 6}, {0x10, 0x20, 0x30});
  rom.row28(0xAED50, 2, 41, {7, 8, 9}, {0, 0, 0x10000});  // a whole turn is not 0
  const auto children = lay(0x3A400, 0);
  ASSERT_EQ(children.size(), 15u);
  EXPECT_NE(board.mem.u32(children[0] + 88) & (1u << 30), 0u);
  // 7 is the setup lay() gives the group; a child without roll keeps it, while a rolled one gets
  // 28.
  EXPECT_EQ(board.mem.s16(children[0] + 100), 7);
  EXPECT_EQ(f(children[0] + 32), 101.0f);
  EXPECT_EQ(board.mem.u32(children[0] + 48), 0x100u);
  EXPECT_EQ(board.mem.u32(children[1] + 52), 0u);
  EXPECT_EQ(board.mem.s16(children[1] + 100), 28);
  // Only the roll is zeroed; the row's other angles survive.
  EXPECT_EQ(board.mem.u32(children[1] + 44), 0x10u);
  EXPECT_EQ(board.mem.u32(children[2] + 52), 0u);
  EXPECT_EQ(board.mem.s16(children[2] + 100), 28);
}

TEST_F(Groups, Kind138RowsWithTheirFlags) {
  // A prop's block is 364 bytes, 13 rows of 28, and this is the block of prop 4.
  const U list = 0xAA388 + 364 * 4;
  rom.row28(list, 0, 43, {82.9f, 30.0f, 5}, {0, 0, 0});
  rom.row28(list, 1, 43, {97.3f, 12.0f, 5}, {0, 0, 0});
  rom.row28(list, 2, 2, {50.0f, 12.0f, 5}, {0, 0, 0});
  rom.row28(list, 3, 15, {50.0f, 12.0f, 5}, {0, 0, 0});
  rom.row28(list, 4, -1, {0, 0, 0}, {0, 0, 0});
  PropRow glowing = PropRow::of(2);
  glowing.flags = 1;
  // The changed row must be in place before lay(), since the third child's expected bits and
  // height come from it.
  rom.row(2, glowing);
  const auto children = lay(0x3A780, 4);
  ASSERT_EQ(children.size(), 4u);
  struct Want {
    int flag;
    U bits;  // keep height, gold coin, glow, ignore hits
    F y;
  } want[] = {{35, 0, 30.0f + PropRow::of(43).height},
              {36, 1u << 12, 12.0f + PropRow::of(43).height},
              {0, 1u << 12 | 1u << 6 | 1u << 26, 12.0f + glowing.height},
              {0, 1u << 12 | 1u << 30, 12.0f + PropRow::of(15).height}};
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(board.mem.s16(children[k] + 206), want[k].flag);
    EXPECT_EQ(board.mem.u32(children[k] + 88) & (1u << 12 | 1u << 6 | 1u << 26 | 1u << 30), want[k].bits);
    EXPECT_EQ(f(children[k] + 36), want[k].y);
  }
  // Without its end the list stops after the block's 13 rows.
  for (int k = 0; k < 16; ++k) rom.row28(list, k, 15, {1, 2, 3}, {0, 0, 0});
  EXPECT_EQ(lay(0x3A780, 4).size(), 13u);
}

TEST_F(Groups, Kind146BallsOnlyForTheirTwoSets) {
  for (int prop : {56, 57}) {
    const U set = static_cast<U>(prop - 56);
    for (U u = 0; u < 5; ++u) rom.floats(0xAFB60 + 40 * set + 8 * u, {F(u), 10.0f * F(u)});
    const auto children = lay(0x39D80, prop);
    ASSERT_EQ(children.size(), 5u);
    for (U u = 0; u < 5; ++u) {
      // Five balls of 24 bytes make 120 bytes a set. A third set would start at 0x53E4B0 and run
      // into the leaf records at 0x53E4C0.
      const U ball = 0x53E3C0 + 120 * set + 24 * u, t = children[u];
      EXPECT_EQ(f(ball), 100.0f + F(u));
      EXPECT_EQ(f(ball + 4), 10.0f);
      EXPECT_EQ(f(ball + 8), 200.0f + 10.0f * F(u));
      EXPECT_EQ(f(t + 32), f(ball));
      EXPECT_EQ(f(t + 40), f(ball + 8));
      // The offset at +824 is read back from the child, so only the base is fixed here: ball 2 of
      // set 1 starts from 2884 + 12 = 2896.
      EXPECT_EQ(board.mem.u32(t + 84), 2884 + 4 * (set + u) + board.mem.u32(t + 824));
    }
  }
  // Any other set would write over the leaves and the crate marks.
  for (int prop : {55, 58, 90}) EXPECT_TRUE(lay(0x39D80, prop).empty()) << prop;
}

TEST_F(Groups, Kind136LeafRecords) {
  const auto children = lay(0x39F60, 23, {20, 5, -8});
  ASSERT_EQ(children.size(), 1u);
  // 24 leaves at five draws and 8 at three: 120 + 24.
  EXPECT_EQ(draws, 144);
  // Replays the group's draws from the state lay() saved, so the reads below must keep the group's
  // order.
  Lcg l{startState};
  for (U leaf = 0; leaf < 32; ++leaf) {
    SCOPED_TRACE(leaf);
    const U rec = 0x53E4C0 + 24 * leaf;
    if (leaf < 24) {
      const I rx = static_cast<I>(l.next() % 61), ry = static_cast<I>(l.next() % 81), rz = static_cast<I>(l.next() % 91);
      const U angle = l.next(), word = l.next();
      EXPECT_EQ(f(rec), 20.0f + F(rx - 30) / 10.0f);
      // The additions are grouped this way because the comparison is exact and single-precision
      // sums depend on their order.
      EXPECT_EQ(f(rec + 4), (F(ry - 30) / 10.0f + 5.0f) + 4.0f);
      EXPECT_EQ(f(rec + 8), F(rz - 30) / 10.0f + -8.0f);
      EXPECT_EQ(board.mem.u32(rec + 16), angle);
      EXPECT_EQ(board.mem.u32(0x53E7C0 + 4 * leaf), word);
    } else {
      const I rx = static_cast<I>(l.next() % 301), rz = static_cast<I>(l.next() % 51);
      // The remainder is by 65535, not 65536, so a draw of 65535 becomes 0; the first 24 leaves
      // keep the raw draw.
      const U angle = l.next() % 65535;
      // These eight leaves ignore the group's place: x falls in 145..175 and z in 7.5..12.5.
      EXPECT_EQ(f(rec), F(rx - 150) / 10.0f + 160.0f);
      EXPECT_EQ(f(rec + 4), kFloorLevel + 0.5f);
      EXPECT_EQ(f(rec + 8), F(rz - 25) / 10.0f + 10.0f);
      EXPECT_EQ(board.mem.u32(rec + 16), angle);
    }
    EXPECT_EQ(f(rec + 12), 0.0f);
    EXPECT_EQ(f(rec + 20), 0.0f);
  }
}

TEST_F(Groups, BurstPiecesOfProp33) {
  for (U row = 0; row < 24; ++row)
    rom.row28(0xAEAB0, static_cast<int>(row), static_cast<I>(4000 + row), {F(row), 2.0f * F(row), 3.0f * F(row)},
              {static_cast<I>(row), static_cast<I>(row) + 1, static_cast<I>(row) + 2});
  struct Case {
    int chapter, prop;
    bool dust;
  } cases[] = {{0, 33, true}, {1, 33, false}, {0, 77, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    board.mem.set8(kChapter, static_cast<std::uint8_t>(c.chapter));
    game.cues.clear();
    lay(0x3A1B0, c.prop);
    const auto chunks = game.made(0x3DFC0);
    ASSERT_EQ(chunks.size(), 8u);
    EXPECT_EQ(draws, 24);
    EXPECT_EQ(game.cues, std::vector<U>{0xA01235});
    for (U i = 0; i < 8; ++i) {
      // Prop 33's chunks take rows 8 to 15 plus a fixed offset, so chunk 0 has x = 8 + 488.6 =
      // 496.6. All of prop 77's chunks take row 0.
      const U t = chunks[i], row = c.prop == 33 ? 8 + i : 0;
      const F x = c.prop == 33 ? F(row) + 488.6f : 0, y = c.prop == 33 ? 2.0f * F(row) + 29.2f : 0;
      EXPECT_EQ(board.mem.u32(t + 84), 4000 + row);
      EXPECT_EQ(board.mem.u32(t + 48), row + 1);
      // The chunk fell a frame already: it ran in the walk that made it.
      EXPECT_EQ(f(t + 32), x);
      // After one frame from rest the fall equals the chunk's own acceleration at +136.
      EXPECT_EQ(f(t + 36), y + f(t + 136));
      const I spin = board.mem.s32(t + 796);
      EXPECT_TRUE((spin >= -80 && spin <= -49) || (spin >= 48 && spin <= 79)) << spin;
      EXPECT_GE(f(t + 136), -0.029f - 1e-6f);
      EXPECT_LE(f(t + 136), -0.01f);
    }
    const auto dust = game.made(0x42BA0);
    ASSERT_EQ(dust.size(), c.dust ? 1u : 0u);
    if (c.dust) {
      EXPECT_EQ(f(dust[0] + 32), f(chunks[4] + 32));
      std::vector<U> models, expected;
      // 40 frames outlast the 29 dust models. The list is not cleared after lay(), so the model
      // drawn in the making frame is included.
      for (int k = 0; k < 40; ++k) frame();
      for (U m : game.drawnModels())
        if (m >= 2996 && m <= 3030) models.push_back(m);
      // The filter above is wider than this range, so an extra dust model at either end would show
      // up.
      for (U m = 2997; m <= 3025; ++m) expected.push_back(m);
      EXPECT_EQ(models, expected);
    }
  }
}

TEST_F(Groups, BurstChunksEndBelowTheRoom) {
  lay(0x3A1B0, 77);
  const U chunk = game.made(0x3DFC0)[0];
  board.mem.setf32(chunk + 36, -79.0f);
  // With gravity adding a little, the chunk is near -79.6 after one frame and just past -80.2
  // after two. It survives the frame that takes it there and ends in the next.
  board.mem.setf32(chunk + 124, -0.6f);
  frame();
  frame();
  EXPECT_TRUE(alive(chunk));  // at -80.2 after this frame
  frame();
  EXPECT_FALSE(alive(chunk));
}

}  // namespace
