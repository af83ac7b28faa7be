// Bodies: the part tree built from a body definition, its layer flags, hit
// radii, body slots and skin records, and the creature type's fields.
#include <gtest/gtest.h>

#include <bit>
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

constexpr U kObj = 0x510000;     // an object record in free work memory
constexpr U kOther = 0x510400;  // a second one
constexpr int kType = 5;         // the fixture's body type
constexpr int kCreature = 7;     // its creature type

// A host that lists the sizes of the heap blocks taken, in order.
struct AllocHost : TestHost {
  using TestHost::TestHost;
  std::vector<U> sizes;
  U mem_alloc(U n) override {
    sizes.push_back(n);
    return TestHost::mem_alloc(n);
  }
};

// Six parts on three levels under the root:
//   A (joint 1) - C (joint 3, no model) - E (joint 5)
//   B (joint 2, accumulated) - D (joint 4), F (joint 6)
struct Bodies : ::testing::Test {
  Board board;
  AllocHost game{board};
  BodyRom rom{board};

  void SetUp() override {
    game.heap_reset();
    rom.body(kType, 0,
             {{.model = 11, .joint = 1, .children = {{.model = 0, .joint = 3, .children = {{.model = 15, .joint = 5}}}}},
              {.model = 12, .joint = 2, .children = {{.model = 14, .joint = 4}, {.model = 16, .joint = 6}},
               .x = 1, .y = 2, .z = 3, .accumulated = true}},
             7);
    rom.scale(kType, 1.5f);
    rom.hitSphere(11, 0, 0, 0, 2.0f);
    game.sizes.clear();
  }
  U root() { return board.mem.u32(kObj + 200); }
  U child(U node, U k) { return game.node_child(node, k); }
  // A, C, E, B, D, F.
  std::vector<U> parts() {
    const U a = child(root(), 0), b = child(root(), 1), c = child(a, 0);
    return {a, c, child(c, 0), b, child(b, 0), child(b, 1)};
  }
};

TEST_F(Bodies, TreeIsBuiltDepthFirst) {
  game.body_init(kObj, kType, 3);
  // The root and its list, five pose buffers of 12 + 6 x 7 bytes rounded up,
  // then each node before its own list and its children; a leaf has no list.
  EXPECT_EQ(game.sizes, (std::vector<U>{216, 8, 56, 56, 56, 56, 56, 216, 4, 216, 4, 216, 216, 8, 216, 216}));
  ASSERT_EQ(game.node_children(root()), 2u);
  EXPECT_EQ(board.mem.u32(root() + 64), kObj);
  EXPECT_EQ(board.mem.u32(root() + 28), 0u);
  struct Want {
    U model, depth, index, count, joint, parent;
  };
  const auto p = parts();
  const Want want[] = {
      {11, 1, 0, 1, 1, root()}, {0, 2, 0, 1, 3, p[0]}, {15, 3, 0, 0, 5, p[1]},
      {12, 1, 1, 2, 2, root()}, {14, 2, 0, 0, 4, p[3]}, {16, 2, 1, 0, 6, p[3]},
  };
  for (std::size_t k = 0; k < 6; ++k) {
    const U n = p[k];
    EXPECT_EQ(board.mem.u32(n), want[k].model) << k;
    EXPECT_EQ(board.mem.u32(n + 28), want[k].depth) << k;
    EXPECT_EQ(board.mem.u32(n + 48), want[k].index) << k;
    EXPECT_EQ(board.mem.u32(n + 52), want[k].count) << k;
    EXPECT_EQ(board.mem.u32(n + 56), want[k].joint) << k;
    EXPECT_EQ(board.mem.u32(n + 32), want[k].parent) << k;
    EXPECT_EQ(board.mem.u32(n + 60), 0x201u) << k;
    EXPECT_EQ(board.mem.u32(n + 64), kObj) << k;
    EXPECT_EQ(board.mem.u32(n + 36) != 0, want[k].count != 0) << k;
    if (k > 0) {
      EXPECT_GT(n, p[k - 1]) << "heap order " << k;
    }
  }
  EXPECT_EQ(board.mem.f32(p[3] + 4), 1.0f);
  EXPECT_EQ(board.mem.f32(p[3] + 12), 3.0f);
  EXPECT_EQ(board.mem.u8(p[3] + 212) & 0x10, 0x10);
  EXPECT_EQ(board.mem.u8(p[0] + 212) & 0x10, 0);
  // Radius 2.0 of model 11 times the body type's scale 1.5.
  EXPECT_EQ(board.mem.f32(p[0] + 116), 3.0f);
  EXPECT_EQ(board.mem.f32(p[3] + 116), 0.0f);
}

TEST_F(Bodies, LayerOneFlagFollowsTheTypeBitAndJointOne) {
  for (bool bit : {false, true}) {
    rom.layerBit(kType, bit);
    game.body_init(kObj, kType, 0);
    const auto p = parts();
    // Joint 1's subtree (A, C, E) against the other top part's (B, D, F).
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_EQ((board.mem.u8(p[k] + 212) & 0x20) != 0, (k < 3) == bit) << "bit " << bit << " part " << k;
  }
}

TEST_F(Bodies, ObjectFieldsAfterInit) {
  board.mem.set8(kObj + 964, 0xFF);
  board.mem.set8(kObj + 965, 0xFF);
  board.mem.set8(kObj + 967, 0xFF);
  for (U k = 0; k < 9; ++k) board.mem.set32(kObj + 288 + 4 * k, 0xDEAD);
  board.mem.set32(kObj + 912, 0xDEAD);
  game.body_init(kObj, kType, 3);
  for (U off : {256u, 210u, 254u, 208u}) EXPECT_EQ(board.mem.u16(kObj + off), 3u) << off;
  EXPECT_EQ(board.mem.u16(kObj + 204), U(kType));
  EXPECT_EQ(board.mem.u32(A::kBodyOwner), kObj);
  EXPECT_EQ(board.mem.u8(kObj + 964), 0x0Eu);  // no skin template: 0x10 cleared
  EXPECT_EQ(board.mem.u8(kObj + 965), 0x84u);
  EXPECT_EQ(board.mem.u8(kObj + 967), 0xFDu);
  EXPECT_EQ(board.mem.s16(kObj + 736), 255);
  EXPECT_EQ(board.mem.u8(kObj + 747), 255u);
  EXPECT_EQ(board.mem.u32(kObj + 284), 0x9CE60u);
  EXPECT_EQ(board.mem.u32(kObj + 912), 0u);
  for (U k = 0; k < 9; ++k) EXPECT_EQ(board.mem.u32(kObj + 288 + 4 * k), 0u) << k;
  EXPECT_EQ(board.mem.f32(kObj + 148), 1.0f);
  EXPECT_EQ(board.mem.u32(kObj + 742) & 0xFF, 0u);
  EXPECT_EQ(board.mem.u32(A::kBodySlots), kObj);
}

TEST_F(Bodies, MotionSourceIsTheFramesOrInPcModeTheTableEntry) {
  const U frames = rom.motion(3, {std::vector<std::uint8_t>(56, 0)});
  game.body_init(kObj, kType, 3);
  EXPECT_EQ(board.mem.u32(kObj + 216), frames);
  EXPECT_EQ(board.mem.u32(kObj + 272), frames);
  game.pcMode = 1;
  game.body_init(kOther, kType, 3);
  EXPECT_EQ(board.mem.u32(kOther + 216), frames) << "an empty image: the arcade data";
  game.pmMotionImage.assign(8192, 0);
  game.body_init(kOther, kType, 3);
  EXPECT_EQ(board.mem.u32(kOther + 216), 0xC7540u + 12);
  EXPECT_EQ(board.mem.u32(kOther + 272), 0xC7540u + 12);
}

TEST_F(Bodies, RootWithoutTopPartsStillHasAList) {
  rom.body(9, 0, {}, 1);
  game.body_init(kObj, 9, 0);
  EXPECT_EQ(game.sizes[1], 0u);
  EXPECT_NE(board.mem.u32(root() + 36), 0u);
  EXPECT_EQ(game.node_children(root()), 0u);
}

TEST_F(Bodies, CreatureTypeSetup) {
  rom.scale(kCreature, 0.75f);
  rom.bodyRadius(kCreature, 9.5f);
  for (U joint = 1; joint <= 6; ++joint) rom.partRow(kCreature, joint, static_cast<std::uint8_t>(10 + joint));
  game.body_init(kObj, kType, 0);
  board.mem.set32(A::kCreatureType, kCreature);
  board.mem.set8(kObj + 964, 0xFF);
  board.mem.set8(kObj + 967, 0);
  for (U k = 0; k < 4; ++k) board.mem.set32(kObj + 892 + 4 * k, 0x1234);
  const auto p = parts();
  board.mem.set8(p[1] + 121, 0x77);  // C has no model: it keeps its counter
  board.mem.set32(A::kBodyOwner, 0);
  game.creature_type_setup(kObj);
  EXPECT_EQ(board.mem.u32(A::kBodyOwner), kObj);
  struct Field {
    U offset, width, value;
  } fields[] = {
      {148, 4, std::bit_cast<U>(0.75f)}, {144, 4, std::bit_cast<U>(9.5f)}, {744, 1, 255}, {106, 2, 1},
      {108, 2, 3}, {743, 1, 255}, {740, 1, 0}, {741, 1, 0}, {104, 2, 0}, {110, 2, 0},
      {964, 1, 0xFB}, {967, 1, 0x08}, {892, 4, 0}, {896, 4, 0}, {900, 4, 0}, {904, 4, 0},
  };
  for (const Field& f : fields) {
    const U got = f.width == 1 ? board.mem.u8(kObj + f.offset)
                  : f.width == 2 ? board.mem.u16(kObj + f.offset) : board.mem.u32(kObj + f.offset);
    EXPECT_EQ(got, f.value) << "+" << f.offset;
  }
  const U want[] = {11, 0x77, 15, 12, 14, 16};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(board.mem.u8(p[k] + 121), want[k]) << k;
}

// Child lists made by hand in free work memory: nodes 216 bytes apart, each
// list of its own. The walks visit parts below a node in depth-first order and
// end, with one bound stop, on a list that loops, fans out or nests too deep.
TEST_F(Bodies, MalformedChildListsEndTheWalks) {
  constexpr U kNodes = 0x500000, kLists = 0x508000;
  const auto node = [](U i) { return kNodes + 216 * i; };
  struct Case {
    std::string name;
    std::vector<std::vector<U>> lists;  // node i's children by node number
    U visits;                           // nodes visited below node 0
    int stops;
    U count = 0;  // a child count written over node 0's
  } cases[] = {
      {"a tree", {{1, 3}, {2}, {}, {}}, 3, 0},
      {"a node listing itself", {{0}}, 32, 1},
      {"eight children that are the node", {{0, 0, 0, 0, 0, 0, 0, 0}}, 32, 1},
      {"a chain 40 deep", [] {
         std::vector<std::vector<U>> chain(41);
         for (U i = 0; i < 40; ++i) chain[i] = {i + 1};
         return chain;
       }(), 32, 1},
      // More children than the heap holds nodes: one leaf listed again and again.
      {"a list of 100000", {std::vector<U>(100000, 1), {}}, (A::kHeapEnd - A::kHeapBase) / 216, 1},
      {"a count past 2^31", {{1}, {}}, 0, 0, 0xFFFFFFF0},
  };
  for (const Case& c : cases) {
    U list = kLists;
    for (U i = 0; i < c.lists.size(); ++i) {
      board.mem.set32(node(i), 0);
      board.mem.set32(node(i) + 36, list);
      board.mem.set32(node(i) + 52, static_cast<U>(c.lists[i].size()));
      for (U k : c.lists[i]) {
        board.mem.set32(list, node(k));
        list += 4;
      }
    }
    if (c.count != 0) board.mem.set32(node(0) + 52, c.count);
    game.boundStops = 0;
    U visits = 0;
    std::vector<U> order;
    game.part_tree_walk(node(0), [&](U n) {
      ++visits;
      if (order.size() < 4) order.push_back(n);
    });
    EXPECT_EQ(visits, c.visits) << c.name;
    EXPECT_EQ(game.boundStops, c.stops) << c.name;
    if (c.name == "a tree") {
      EXPECT_EQ(order, (std::vector<U>{node(1), node(2), node(3)}));
    }
    // The walks over a body's parts end too.
    game.boundStops = 0;
    game.creature_part_types_set(node(0));
    game.part_hit(node(0));
    game.shot_test_part(node(0), 0);
    EXPECT_EQ(game.boundStops, 3 * c.stops) << c.name;
  }
}

TEST_F(Bodies, BodySlots) {
  for (U s = 0; s < 14; ++s) board.mem.set32(A::kBodySlots + 4 * s, 0x520000 + s);
  board.mem.set8(kObj + 742, 0xAB);
  game.body_init(kObj, kType, 0);
  EXPECT_EQ(board.mem.u8(kObj + 742), 0xABu) << "the fifteenth body is not listed";

  board.mem.set32(0x517000, 0x520100);  // extra slot 0 taken, slot 1 free
  game.extraBodySlots = 2;
  game.extraBodySlotTable = 0x517000;
  game.body_init(kOther, kType, 0);
  EXPECT_EQ(board.mem.u8(kOther + 742), 17u);
  EXPECT_EQ(board.mem.u32(0x517004), kOther);

  board.mem.set32(A::kBodySlots + 4 * 3, 0);
  game.body_init(kObj, kType, 0);
  EXPECT_EQ(board.mem.u8(kObj + 742), 3u);
  EXPECT_EQ(board.mem.u32(A::kBodySlots + 12), kObj);
}

TEST_F(Bodies, SkinTemplateCopy) {
  rom.skinTemplate(kType, 2, 2, 0x1000);  // 10 x 2 + 7 = 27 words
  board.mem.set32(A::kBodySlots, 0x520000);
  game.body_init(kObj, kType, 0);
  ASSERT_EQ(board.mem.u8(kObj + 742), 1u);
  EXPECT_EQ(board.mem.u8(kObj + 964) & 0x10, 0x10);
  const U record = board.mem.u32(A::kSkinBuffers) + 840 + 12;
  for (U k = 0; k < 27; ++k) EXPECT_EQ(board.mem.u32(record + 4 * k), 0x1000 + k) << k;
  EXPECT_EQ(board.mem.u32(record + 4 * 27), 0u);
}

// A size beyond the 840-byte record (an unfilled size table) copies no
// further than the record's end, leaving the next slot's record alone.
TEST_F(Bodies, SkinTemplateCopyKeepsToItsRecord) {
  for (U size : {20u, 21u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    rom.skinTemplate(kType, 2, size, 0x1000);
    board.mem.set32(A::kBodySlots, 0x520000);
    board.mem.set32(A::kBodySlots + 4, 0);
    game.body_init(kObj, kType, 0);
    ASSERT_EQ(board.mem.u8(kObj + 742), 1u);
    const U record = board.mem.u32(A::kSkinBuffers) + 840;
    EXPECT_EQ(board.mem.u32(record + 12 + 4 * 206), 0x1000u + 206) << "the record's last word";
    EXPECT_EQ(board.mem.u32(record + 840), 0u) << "the next slot's record";
  }
}

// A body built without a free slot keeps another body's slot number in +742:
// its skin records stay as they were.
TEST_F(Bodies, UnlistedBodyCopiesNoSkin) {
  rom.skinTemplate(kType, 2, 2, 0x1000);
  rom.skinTemplate(A::kHeroineBody, 2, 2, 0x1000);
  rom.body(A::kHeroineBody, 0, {}, 1);
  for (U s = 0; s < 14; ++s) board.mem.set32(A::kBodySlots + 4 * s, 0x520000 + s);
  for (int type : {kType, A::kHeroineBody}) {
    board.mem.set8(kObj + 742, 0);
    game.body_init(kObj, type, 0);
    for (U b = 0; b < 3; ++b)
      EXPECT_EQ(board.mem.u32(board.mem.u32(A::kSkinBuffers + 4 * b) + 12), 0u) << type << ' ' << b;
  }
}

TEST_F(Bodies, HeroineExtraSkinData) {
  rom.skinTemplate(A::kHeroineBody, 4, 1, 0x2000);
  rom.body(A::kHeroineBody, 0, {}, 1);
  for (U k = 0; k < 27; ++k) board.mem.set32(A::kHeroineSkin1 + 4 * k, 0x300 + k);
  for (U k = 0; k < 44; ++k) board.mem.set32(A::kHeroineSkin2 + 4 * k, 0x400 + k);
  board.mem.set32(A::kBodySlots, 0x520000);
  game.body_init(kObj, A::kHeroineBody, 0);
  const U s = 840;  // slot 1
  const U first = board.mem.u32(A::kSkinBuffers) + s + 12;
  EXPECT_EQ(board.mem.u32(first), 0x2000u);
  EXPECT_EQ(board.mem.u32(first + 4 * 16), 0x2010u);  // 10 + 7 words of the template
  const U second = board.mem.u32(A::kSkinBuffers + 4) + s + 12;
  for (U k = 0; k < 27; ++k) EXPECT_EQ(board.mem.u32(second + 4 * k), 0x300 + k) << k;
  const U third = board.mem.u32(A::kSkinBuffers + 8) + s;
  EXPECT_EQ(board.mem.u32(third + 12), 0x3DAC79DCu);
  EXPECT_EQ(board.mem.u32(third + 16), 0xBF540CD0u);
  EXPECT_EQ(board.mem.u32(third + 20), 0xBED34DBBu);
  for (U k = 0; k < 44; ++k) EXPECT_EQ(board.mem.u32(third + 24 + 4 * k), 0x400 + k) << k;
  EXPECT_EQ(board.mem.u32(third + 24 + 4 * 44), 0u);
}

}  // namespace
