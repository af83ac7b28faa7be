// Part model switches: by role, by joint, and the axe hidden in a hand.
#include <gtest/gtest.h>

#include "tests/support/body_rom.h"

namespace {

using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;

constexpr U kObj = 0x510000;
constexpr int kType = 5;

// A hand (joint 8) holding an axe (joint 9), two parts of role 1 (joints 2
// and 3) and two nodes at joint 4, the second one deeper.
struct Switches : ::testing::Test {
  Board board;
  TestHost game{board};
  BodyRom rom{board};

  void SetUp() override {
    game.heap_reset();
    rom.body(kType, 0,
             {{.model = 100, .joint = 8, .children = {{.model = 101, .joint = 9}}},
              {.model = 20, .joint = 2, .children = {{.model = 40, .joint = 4}}},
              {.model = 30, .joint = 3, .children = {{.model = 50, .joint = 6, .children = {{.model = 41, .joint = 4}}}}}},
             10);
    rom.partRow(kType, 2, 0, 1);
    rom.partRow(kType, 3, 0, 1);
    rom.partRow(7, 8, 0, 1);  // a creature type's row, which these switches do not read
    game.body_init(kObj, kType, 0);
  }
  U top(U k) { return game.node_child(board.mem.u32(kObj + 200), k); }
};

TEST_F(Switches, HiddenAxeStaysUntilACutPass) {
  const U hand = top(0), axe = game.node_child(hand, 0);
  game.axe_hand_model_hide(kObj, 8, 1124);
  EXPECT_EQ(board.mem.u32(hand), 1124u);
  ASSERT_EQ(game.node_children(hand), 1u);
  EXPECT_EQ(game.node_child(hand, 0), axe);
  EXPECT_EQ(board.mem.u8(hand + 40) & 1, 1);
  game.body_free_cut_parts(board.mem.u32(kObj + 200));
  EXPECT_EQ(game.node_children(hand), 0u);
  EXPECT_EQ(board.mem.u32(hand + 36), 0u);
}

TEST_F(Switches, SetModelCutsAtOnce) {
  const U hand = top(0), axe = game.node_child(hand, 0);
  game.body_part_set_model(kObj, 8, 1124);
  EXPECT_EQ(board.mem.u32(hand), 1124u);
  EXPECT_EQ(game.node_children(hand), 0u);
  EXPECT_EQ(board.mem.u32(hand + 36), 0u);
  const auto blocks = vesk::test::heapBlocksInUse(board.mem);
  EXPECT_EQ(std::count(blocks.begin(), blocks.end(), axe), 0);
}

TEST_F(Switches, NodeModelByJoint) {
  EXPECT_EQ(game.body_node_model(kObj, 5), 0u);
  EXPECT_EQ(game.body_node_model(kObj, 9), 101u);
  EXPECT_EQ(game.body_node_model(kObj, 4), 41u) << "the last one in depth-first order";
  EXPECT_EQ(board.mem.u32(0x5434A0), 41u);
}

TEST_F(Switches, RoleModelByBodyType) {
  board.mem.set32(A::kCreatureType, 7);
  game.body_role_model_set(kObj, 1, 77);
  EXPECT_EQ(board.mem.u32(top(1)), 77u);
  EXPECT_EQ(board.mem.u32(top(2)), 77u);
  EXPECT_EQ(board.mem.u32(top(0)), 100u);
  EXPECT_EQ(board.mem.u32(game.node_child(top(1), 0)), 40u);
}

}  // namespace
