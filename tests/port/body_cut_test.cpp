// Severed parts and teardown: the detach and the cut pass, the flying piece
// of a blown-off part, and the freeing of a body and its extra records.
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr U kObj = 0x510000;
constexpr int kType = 5;

// A host that keeps the tasks it makes and the positions drawn.
struct PieceHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::pair<U, U>> made;  // routine, task
  int positions = 0;
  // Tasks get real blocks from the board's heap, so code that writes to the new task has memory of
  // the requested size behind it.
  U task_create(U routine, U size) override {
    const U t = mem_alloc(size);
    made.push_back({routine, t});
    return t;
  }
  // Only the number of calls matters here: it stands for the parts drawn, one for each node.
  void geo_matrix_position(U, U) override { ++positions; }
  int madeOf(U routine) const {
    return static_cast<int>(std::count_if(made.begin(), made.end(), [&](const auto& m) { return m.first == routine; }));
  }
};

// Top parts A, B, C (joints 1, 2, 3); A has one child A1 (joint 4).
struct Cuts : ::testing::Test {
  Board board;
  PieceHost game{board};
  BodyRom rom{board};

  void SetUp() override {
    game.heap_reset();
    rom.body(kType, 0,
             {{.model = 11, .joint = 1, .children = {{.model = 14, .joint = 4}}},
              {.model = 12, .joint = 2},
              {.model = 13, .joint = 3}},
             5);
    game.body_init(kObj, kType, 0);
  }
  U root() { return board.mem.u32(kObj + 200); }
  // Bytes from +40 in the parent hold one entry per child, in child order. Bit 0 asks for the cut;
  // the other bits are kept, since a detach has to carry them along with the child.
  void mark(U parent, U k) { board.mem.set8(parent + 40 + k, board.mem.u8(parent + 40 + k) | 1); }
  std::vector<U> detached() {
    std::vector<U> out;
    // The list has no count; a zero word ends it.
    for (U at = A::kDetached; board.mem.u32(at) != 0; at += 4) out.push_back(board.mem.u32(at));
    return out;
  }
  bool inUse(U payload) {
    const auto blocks = vesk::test::heapBlocksInUse(board.mem);
    return std::find(blocks.begin(), blocks.end(), payload) != blocks.end();
  }
};

TEST_F(Cuts, DetachMovesTheRestDown) {
  // The nodes are looked up before the detach, because afterwards the same indices name other
  // children: C goes from index 2 to 0.
  const U a = game.node_child(root(), 0), b = game.node_child(root(), 1), c = game.node_child(root(), 2);
  board.mem.set8(root() + 42, 0x40);  // C's byte, to see it move with C
  mark(root(), 0);
  mark(root(), 1);
  game.part_tree_detach_severed(root());
  EXPECT_EQ(detached(), (std::vector<U>{a, b}));
  EXPECT_EQ(board.mem.u32(A::kDetached + 8), 0u);
  EXPECT_EQ(game.node_children(root()), 1u);
  EXPECT_EQ(game.node_child(root(), 0), c);
  // The node's word at +48 and its byte in the parent must agree with its new index, or a later
  // mark would hit the wrong child.
  EXPECT_EQ(board.mem.u32(c + 48), 0u);
  EXPECT_EQ(board.mem.u8(root() + 40), 0x40u);
}

TEST_F(Cuts, OnlyChildFreesTheList) {
  const U a = game.node_child(root(), 0), a1 = game.node_child(a, 0);
  // The list's address has to be saved first, since the detach frees the block and sets the
  // pointer at +36 to 0.
  const U list = board.mem.u32(a + 36);
  mark(a, 0);
  game.part_tree_detach_severed(root());
  EXPECT_EQ(detached(), (std::vector<U>{a1}));
  EXPECT_EQ(board.mem.u32(a + 36), 0u);
  EXPECT_EQ(game.node_children(a), 0u);
  EXPECT_FALSE(inUse(list));
}

TEST_F(Cuts, NestedMarkListsTheUpperNode) {
  const U a = game.node_child(root(), 0), a1 = game.node_child(a, 0);
  mark(root(), 0);
  mark(a, 0);
  game.part_tree_detach_severed(root());
  // A1 is marked as well but stays out of the list because it still hangs below A. Listing both
  // would let whoever frees A's subtree free A1 a second time.
  EXPECT_EQ(detached(), (std::vector<U>{a}));
  EXPECT_EQ(game.node_child(a, 0), a1);
}

TEST_F(Cuts, CutPassFreesTheMarkedSubtrees) {
  // A1 carries no mark and must go because its parent does. The addresses are kept here since the
  // freed nodes can no longer be reached from the root; B, between the two, survives.
  const U a = game.node_child(root(), 0), a1 = game.node_child(a, 0), c = game.node_child(root(), 2);
  mark(root(), 0);
  mark(root(), 2);
  game.body_free_cut_parts(root());
  for (U n : {a, a1, c}) EXPECT_FALSE(inUse(n)) << std::hex << n;
  EXPECT_EQ(game.node_children(root()), 1u);
  EXPECT_TRUE(inUse(game.node_child(root(), 0)));
}

// Twenty marked parts (five under each of four top parts): a detach lists
// at most 15 and never writes the cut request after the list; the cut pass
// goes on until all are cut.
TEST_F(Cuts, CutPassRepeatsPastAFullList) {
  std::vector<PartDef> tops;
  for (U j = 1; j <= 4; ++j) {
    tops.push_back({.model = 20 + j, .joint = j});
    for (U k = 0; k < 5; ++k) tops.back().children.push_back({.model = 30 + k, .joint = 5 * j + k});
  }
  // The tops use joints 1 to 4 and the children 5j + k, from 5 to 24, so with the root's joint 0
  // the body has 25.
  rom.body(6, 0, tops, 25);
  const auto markAll = [&] {
    for (U j = 0; j < 4; ++j)
      for (U k = 0; k < 5; ++k) mark(game.node_child(root(), j), k);
  };
  const auto leftUnder = [&] {
    U n = 0;
    for (U j = 0; j < 4; ++j) n += game.node_children(game.node_child(root(), j));
    return n;
  };
  board.mem.set16(A::kCutRequest, 0xBEEF);
  for (bool pass : {false, true}) {
    SCOPED_TRACE(pass ? "cut pass" : "one detach");
    game.body_init(kObj, 6, 0);
    markAll();
    if (pass) {
      // Twenty marks need two rounds, 15 nodes and then 5.
      game.body_free_cut_parts(root());
      EXPECT_EQ(leftUnder(), 0u);
    } else {
      game.part_tree_detach_severed(root());
      // Fifteen nodes and the closing zero fill 16 words. The five marked parts that do not fit
      // stay attached with their marks, ready for another detach.
      EXPECT_EQ(detached().size(), 15u);
      EXPECT_EQ(leftUnder(), 5u);
    }
    EXPECT_EQ(board.mem.u16(A::kCutRequest), 0xBEEFu);
  }
}

TEST_F(Cuts, TeardownGivesBackEveryBlock) {
  // The body made by the fixture is freed first, so that the snapshot holds no parts and the body
  // built next can be compared against it block for block.
  game.body_free_parts(kObj);
  board.mem.set32(A::kBodySlots, 0);
  const auto before = vesk::test::heapBlocksInUse(board.mem);
  game.body_init(kObj, kType, 0);
  // Only fields 0 and 2 get a block, so the freeing meets filled and unfilled fields alike.
  for (U k = 0; k < 4; k += 2) board.mem.set32(kObj + 892 + 4 * k, game.mem_alloc(32));
  ASSERT_EQ(board.mem.u32(A::kBodySlots), kObj);
  game.body_free_parts(kObj);
  game.enemy_free_extras(kObj);
  EXPECT_EQ(vesk::test::heapBlocksInUse(board.mem), before);
  EXPECT_EQ(board.mem.u32(A::kBodySlots), 0u);
  for (U k = 0; k < 4; ++k) EXPECT_EQ(board.mem.u32(kObj + 892 + 4 * k), 0u);
}

// A body listed nowhere keeps an old slot number: its teardown leaves the
// body that now holds the slot listed.
TEST_F(Cuts, TeardownClearsOnlyItsOwnSlot) {
  board.mem.set32(A::kBodySlots, 0x520000);
  game.body_free_parts(kObj);
  EXPECT_EQ(board.mem.u32(A::kBodySlots), 0x520000u);
}

struct Pieces : Cuts {
  static constexpr U kOwnerSerial = 0x10042;
  static constexpr F kFall = -0.0272222f;
  U piece = 0;

  void SetUp() override {
    Cuts::SetUp();
    // The owner's serial is in place before the piece is set up, so the piece starts out matching
    // a live owner.
    board.mem.set32(kObj + 8, kOwnerSerial);
    board.mem.setf32(A::kDefaultFloor, 0);
    const U a = game.node_child(root(), 0);
    mark(root(), 0);
    // The part must be off its old parent before the piece takes it as the child of a root of its
    // own.
    game.part_tree_detach_severed(root());
    piece = game.mem_alloc(968);
    board.mem.set32(piece + 24, kObj);
    board.mem.set32(A::kBodyOwner, kObj);
    game.severed_part_init(piece, a);
    // These values go in after the init so that the flight starts from known numbers: height at
    // +36, x and y speed at +120 and +124, the change of y speed per frame at +136 and the spin
    // angle at +68.
    board.mem.setf32(piece + 36, 0.1f);
    board.mem.setf32(piece + 120, 0.2f);
    board.mem.setf32(piece + 124, 0.25f);
    board.mem.setf32(piece + 128, 0);
    board.mem.setf32(piece + 136, kFall);
    board.mem.set32(piece + 80, 0);
    board.mem.set32(piece + 68, 0);
    board.mem.setf32(piece + 148, 1);
  }
  F f(U off) { return board.mem.f32(piece + off); }
};

TEST_F(Pieces, RootHoldsTheSeveredNode) {
  const U r = board.mem.u32(piece + 200);
  EXPECT_EQ(board.mem.u32(r + 32), 0u);
  EXPECT_EQ(game.node_children(r), 1u);
  EXPECT_EQ(game.node_child(r, 0), detached()[0]);
  // The new root's byte for the part is clear; a mark carried over from the old parent would have
  // it cut again.
  EXPECT_EQ(board.mem.u8(r + 40), 0u);
}

TEST_F(Pieces, FallsBouncesAndSlowsItsSpin) {
  std::vector<I> spins;
  int bounces = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const F vx = f(120), vy = f(124), y = f(36);
    const U spin = board.mem.u32(piece + 68);
    game.severed_part_fall(piece);
    // The height before the call decides the case. In the air, 0.25 becomes about 0.2228 after one
    // frame. At or below the floor, a speed of -0.2 would turn into -0.0272 + 0.1, about 0.0728,
    // and the x speed drops from 0.2 to 0.16.
    if (y > 0) {
      EXPECT_EQ(f(124), vy + kFall) << frame;
      EXPECT_EQ(f(120), vx) << frame;
    } else {
      ++bounces;
      EXPECT_EQ(f(124), kFall - 0.5f * vy) << frame;
      EXPECT_EQ(f(120), 0.8f * vx) << frame;
      EXPECT_EQ(f(36), f(124)) << "floor + vy, " << frame;
    }
    // The difference is taken unsigned and then read as signed, so a wrap of the angle does no
    // harm. Only changes of the step are kept, not one entry per frame.
    const I step = static_cast<I>(board.mem.u32(piece + 68) - spin);
    if (spins.empty() || spins.back() != step) spins.push_back(step);
  }
  EXPECT_GT(bounces, 5);
  // Splats stop at five although the piece goes on bouncing.
  EXPECT_EQ(game.madeOf(A::kFloorSplatTask), 5);
  // The step falls by fifths of 4096 with the fraction dropped: four fifths are 3276.8, kept as
  // 3276.
  EXPECT_EQ(spins, (std::vector<I>{4096, 3276, 2457, 1638, 819, 0}));
  EXPECT_EQ(game.positions, 60 * 2) << "the severed part and its child each frame";
}

// The owner's serial word is 0 once it has ended, and another once its
// record serves a new task.
TEST_F(Pieces, EndsWithItsOwnerWithoutDrawing) {
  for (U serial : {0u, kOwnerSerial + 7}) {
    SCOPED_TRACE(serial);
    // Ending the piece frees its nodes, so each serial needs a newly built body and piece.
    SetUp();
    const U r = board.mem.u32(piece + 200);
    // Both addresses are read while the piece still lives, for the checks after its blocks are
    // gone.
    const U severed = game.node_child(r, 0);
    ASSERT_TRUE(inUse(r));
    board.mem.set32(kObj + 8, serial);
    // A task that ends itself leaves through this exception, so the call does not return normally.
    EXPECT_THROW(game.severed_part_fall(piece), TestHost::Unwind);
    EXPECT_EQ(game.positions, 0);
    EXPECT_FALSE(inUse(r));
    EXPECT_FALSE(inUse(severed));
  }
}

}  // namespace
