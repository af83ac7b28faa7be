// Part damage by creature type and the blow-off of a head.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/body_rom.h"

namespace {

using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::Board;
using vesk::test::PartDef;
using vesk::test::TestHost;
using U = std::uint32_t;
using F = float;
using I = std::int32_t;
using G = vesk::port::Game<A>;

// The object lies at a fixed address outside the nodes, which are looked up from it after each
// build.
constexpr U kObj = 0x510000;
constexpr int kType = 5;

// Keeps the blood drops asked for and the tasks made.
struct DamageHost : TestHost {
  using TestHost::TestHost;
  // Drops are kept in call order, and the tests compare that order too.
  std::vector<std::array<F, 3>> drops;
  std::vector<std::pair<U, U>> made;
  void blood_drip_at(F x, F y, F z) override { drops.push_back({x, y, z}); }
  // Allocates the block and records it without linking or running a task, so a test can read the
  // fields the caller filled in.
  U task_create(U routine, U size) override {
    const U t = mem_alloc(size);
    made.push_back({routine, t});
    return t;
  }
};

// A part (joint 1) with children at joints 2, 3, 6 and 4, in that order;
// the head (joint 2) has a child of its own (joint 7).
struct Damage : ::testing::Test {
  Board board;
  DamageHost game{board};
  BodyRom rom{board};
  // In the order of the children in SetUp: index k is both the child's position and its place
  // among the mark bytes at part + 40.
  static constexpr U kJoints[] = {2, 3, 6, 4};

  void SetUp() override {
    game.heap_reset();
    rom.body(kType, 0,
             {{.model = 10, .joint = 1,
               .children = {{.model = 20, .joint = 2, .children = {{.model = 70, .joint = 7}}},
                            {.model = 30, .joint = 3}, {.model = 60, .joint = 6}, {.model = 40, .joint = 4}}}},
             8);
    build();
  }
  void build() {
    // Reads the body definition, so SetUp must write that first. Tests call build again to get
    // unmarked nodes, after which node addresses taken earlier no longer belong to the current
    // body.
    game.body_init(kObj, kType, 0);
    board.mem.set32(A::kBodyOwner, kObj);
    // Bit 0x08 starts set and the lost-part bits start clear, so a change to either comes from the
    // one routine under test.
    board.mem.set8(kObj + 967, 0x08);
    board.mem.set8(kObj + 740, 0);
    for (U k = 0; k < 4; ++k) {
      const U c = game.node_child(part(), k);
      // Gives each child a centre of its own, joint 3 getting (30, 31, 32), so a drop's position
      // tells which child bled.
      for (U a = 0; a < 3; ++a) board.mem.setf32(c + 92 + 4 * a, static_cast<F>(10 * kJoints[k] + a));
    }
    game.drops.clear();
  }
  // Looked up from the object each time, so it stays right after a rebuild.
  U part() { return game.node_child(board.mem.u32(kObj + 200), 0); }
  std::array<F, 3> centre(U joint) {
    return {static_cast<F>(10 * joint), static_cast<F>(10 * joint + 1), static_cast<F>(10 * joint + 2)};
  }
};

// One row for each routine and list of models: the lost-part bits, the
// children marked, those marked with a drop at their hit centre, and whether
// obj+967 keeps 0x08.
TEST_F(Damage, EveryRoutineAndModel) {
  struct Row {
    const char* name;
    // The routines are named as members of the base class, but the drops they ask for still reach
    // DamageHost through its virtual override.
    void (G::*routine)(U);
    std::vector<U> models;
    // Bit 1 stands for joint 2, bit 2 for joint 3 and bit 4 for joint 6, so 7 means all three.
    // Joint 4 is marked in no row, which catches a routine that marks every child.
    U bits;
    // Both lists hold joint numbers in child order, since they are compared as sequences.
    std::vector<U> marked, bled;
    bool keeps08;
  } rows[] = {
      {"zom", &G::part_damage_type11_zom, {1120, 1466, 1935, 5021, 5867, 6464}, 7, {2, 3, 6}, {2}, false},
      {"zonbiman", &G::part_damage_type16_zonbiman, {1968}, 7, {2, 3, 6}, {2}, false},
      {"debu", &G::part_damage_type12_debu, {5062, 4405, 1363, 4700, 4791, 5978, 5406, 5997, 6485}, 7, {2, 3, 6}, {2}, false},
      {"gilmoa", &G::part_damage_type32_gilmoa, {4421, 4920, 5418, 6106}, 7, {2, 3, 6}, {2}, false},
      {"haris", &G::part_damage_type31_haris, {3576, 4475, 5520, 6205}, 7, {2, 3, 6}, {2}, false},
      {"mummy", &G::part_damage_type24_mummy, {2405, 5639, 6725}, 7, {2, 3, 6}, {2}, false},
      {"mummy2", &G::part_damage_type57_mummy2, {2373, 5552, 6631}, 7, {2, 3, 6}, {2}, false},
      {"semu", &G::part_damage_type18_semu, {383, 1408, 2730, 5250}, 7, {2, 3, 6}, {2, 3, 6}, true},
      {"tetuman", &G::part_damage_type53_tetuman, {1842}, 2, {3}, {}, true},
      {"mon both", &G::part_damage_type01_mon, {3213, 3264}, 6, {3, 6}, {3, 6}, true},
      {"mon head", &G::part_damage_type01_mon, {3214, 3242, 3265}, 1, {2}, {2}, true},
      {"mon 3", &G::part_damage_type01_mon, {3241}, 2, {3}, {3}, true},
      {"mon 6", &G::part_damage_type01_mon, {3240}, 4, {6}, {6}, true},
      {"dkiller stump", &G::part_damage_type00_dkiller, {2127, 2156, 2177, 2188, 2954, 2975}, 1, {2}, {2}, true},
      {"dkiller silent", &G::part_damage_type00_dkiller, {2117, 2147, 2171, 2182, 2943, 2969}, 0, {2}, {}, true},
  };
  for (const Row& r : rows)
    for (U model : r.models) {
      SCOPED_TRACE(std::string(r.name) + " " + std::to_string(model));
      // Marks and bits would carry over from the previous model without a fresh body.
      build();
      // The first word of a node is its model, and the routine chooses its case by it.
      board.mem.set32(part(), model);
      (game.*r.routine)(part());
      EXPECT_EQ(board.mem.u8(kObj + 740), r.bits);
      EXPECT_EQ((board.mem.u8(kObj + 967) & 0x08) != 0, r.keeps08);
      std::vector<U> marked;
      // Bit 0 of the byte at part + 40 + k marks child k. Marking alone removes nothing;
      // part_blow_off cuts the marked children later.
      for (U k = 0; k < 4; ++k)
        if (board.mem.u8(part() + 40 + k) & 1) marked.push_back(kJoints[k]);
      EXPECT_EQ(marked, r.marked);
      std::vector<std::array<F, 3>> bled;
      for (U j : r.bled) bled.push_back(centre(j));
      EXPECT_EQ(game.drops, bled);
      EXPECT_EQ(game.node_children(part()), 4u) << "marked, not cut yet";
    }
  // A model outside the lists changes nothing.
  for (const Row& r : rows) {
    build();
    board.mem.set32(part(), 999);
    (game.*r.routine)(part());
    EXPECT_EQ(board.mem.u8(kObj + 740), 0u) << r.name;
    EXPECT_EQ(board.mem.u8(part() + 40), 0u) << r.name;
    EXPECT_TRUE(game.drops.empty()) << r.name;
  }
}

TEST_F(Damage, ShotAwayGivesTheParentItsStump) {
  const U head = game.node_child(part(), 0);
  // Creature type and the parent's expected model: type 79 changes it to 2177, while type 5 leaves
  // the 10 from SetUp. The bytes at 120 and 121 become 1 either way.
  for (auto [type, model] : {std::pair<U, U>{79, 2177}, {5, 10}}) {
    build();
    board.mem.set32(A::kCreatureType, type);
    board.mem.set8(part() + 120, 3);
    board.mem.set8(part() + 121, 4);
    const U h = game.node_child(part(), 0);
    board.mem.set32(h, 1);
    game.part_damage_type00_dkiller(h);
    EXPECT_EQ(board.mem.u32(part()), model) << type;
    EXPECT_EQ(board.mem.u8(part() + 120), 1u) << type;
    EXPECT_EQ(board.mem.u8(part() + 121), 1u) << type;
  }
  (void)head;
}

TEST_F(Damage, MonWithoutTheJointSeversNothing) {
  // Model 3240 severs joint 6, which this node does not have. The lost-part bit 4 is still set,
  // but with no child to mark there is no drop.
  const U leaf = game.node_child(part(), 3);  // joint 4, no children
  board.mem.set32(leaf, 3240);
  game.part_damage_type01_mon(leaf);
  EXPECT_EQ(board.mem.u8(kObj + 740), 0x04u);
  EXPECT_TRUE(game.drops.empty());
}

struct BlowOff : Damage {
  // The creature type differs from the body type, 5, so a table indexed by the wrong one would
  // miss the rows written below.
  static constexpr int kCreature = 9;
  static constexpr U kShooter = 0x511000;  // the shooter's player object

  void SetUp() override {
    Damage::SetUp();
    board.mem.set32(A::kCreatureType, kCreature);
    rom.partRow(kCreature, 2, 0, 1);  // the head role
    rom.scale(kCreature, 1.25f);
    // The tables differ in shape: this one has 512 bytes a type and 4 a step, the next 900 bytes a
    // type and 20 a joint, with joints counted from 1.
    board.mem.set32(0x11E008 + 512 * kCreature + 4 * 3, 222);          // step 3's model
    board.mem.set32(0x1359B0 + 900 * kCreature + 20 * (2 - 1), 2020);  // joint 2 at the start
    board.mem.set32(A::kSeats + 188, kShooter);
    board.mem.set32(kShooter + 48, 0x2000);
    board.mem.set32(kObj + 8, 0x10005);
  }
};

TEST_F(BlowOff, HeadFliesWithItsChildrenAndOtherCutsAreFreed) {
  // The nodes are fetched before the call because the blow-off takes two of the part's children
  // away and shifts the positions of the rest.
  const U head = game.node_child(part(), 0), eye = game.node_child(head, 0);
  const U three = game.node_child(part(), 1);
  board.mem.set8(part() + 41, 1);  // joint 3 was marked already
  board.mem.set8(head + 120, 3);
  // Draws the next random number and puts the state back, so that part_blow_off draws the same
  // one. A remainder of 3 makes the expected value at t + 124 0.25 + 0.03 = 0.28.
  const U seed = board.mem.u32(A::kRandState);
  const I r = static_cast<I>(game.rand()) % 5;
  board.mem.set32(A::kRandState, seed);
  game.part_blow_off(0, head);

  EXPECT_EQ(board.mem.u32(head), 222u);
  ASSERT_EQ(game.made.size(), 1u);
  const auto [routine, t] = game.made[0];
  EXPECT_EQ(routine, 0x69730u);
  EXPECT_EQ(board.mem.u32(t + 24), kObj);
  const U root = board.mem.u32(t + 200);
  // The head is moved, not copied: the same node now hangs under the new task's root and keeps its
  // own child.
  EXPECT_EQ(game.node_child(root, 0), head);
  EXPECT_EQ(game.node_child(head, 0), eye);
  const auto blocks = vesk::test::heapBlocksInUse(board.mem);
  EXPECT_EQ(std::count(blocks.begin(), blocks.end(), three), 0) << "joint 3 freed";
  // Of four children the head has moved out and joint 3 is freed, leaving joints 6 and 4.
  EXPECT_EQ(game.node_children(part()), 2u);

  EXPECT_EQ(board.mem.u32(t + 136), 0xBCDF0123u);
  EXPECT_EQ(board.mem.f32(t + 124), 0.25f + static_cast<F>(r) / 100.0f);
  EXPECT_EQ(board.mem.f32(t + 148), 1.25f);
  EXPECT_EQ(board.mem.u32(t + 80), 0u);
  // 0.2 a frame along the shooter's heading 0x2000 (an eighth of a turn).
  const F vx = board.mem.f32(t + 120), vz = board.mem.f32(t + 128);
  // The speed is checked by its length and equal components, each about 0.141, so the signs of the
  // two are left open.
  EXPECT_NEAR(std::hypot(vx, vz), 0.2, 1e-6);
  EXPECT_NEAR(std::fabs(vx), std::fabs(vz), 1e-6);
}

TEST_F(BlowOff, EarlyStepTakesTheStartModel) {
  const U head = game.node_child(part(), 0);
  // Step 1 takes the model from the joint's start row, where step 3 in the test above takes it
  // from the step table.
  board.mem.set8(head + 120, 1);
  game.part_blow_off(0, head);
  EXPECT_EQ(board.mem.u32(head), 2020u);
}

}  // namespace
