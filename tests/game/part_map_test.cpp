// The part map of two body types: the definitions walked side by side, the
// part model tables, the joints the target places elsewhere, trees that
// differ or are malformed, and the rule that picks the model to draw.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "port/body_layout.h"
#include "tests/support/body_rom.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::DrawModel;
using vesk::game::Runtime;
using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::PartDef;
using vesk::test::RuntimeBoard;
using U = std::uint32_t;
using I = std::int32_t;

struct PartMap : ::testing::Test {
  RuntimeBoard b;
  BodyRom rom{b.mem};
  U tables = 0x1F0000;

  void body(int type, const std::vector<PartDef>& tops) { rom.body(type, 0, tops, 20); }
  // The type's part model table: 32 keys, the rest 0.
  void table(int type, const std::vector<U>& keys) {
    b.mem.set32(A::kShadowModelLists + 4 * static_cast<U>(type), tables);
    for (U k = 0; k < 32; ++k) b.mem.set32(tables + 4 * k, k < keys.size() ? keys[k] : 0);
    tables += 128;
  }
  // A definition node written by hand (for trees BodyRom does not make).
  void node(U at, U model, U role, const std::vector<U>& children) {
    b.mem.set32(at, model);
    b.mem.set32(at + 20, role);
    b.mem.set32(at + 24, static_cast<U>(children.size()));
    for (U i = 0; i < children.size(); ++i) b.mem.set32(at + 28 + 4 * i, children[i]);
  }
  std::size_t logged() const { return b.logged.size(); }
};

TEST_F(PartMap, WalkOrderThenTheTablesOnceAPair) {
  // Model 10 stands twice in the source: the later node's target wins.
  body(2, {{.model = 10, .joint = 1, .children = {{.model = 11, .joint = 2}, {.model = 10, .joint = 3}}},
           {.model = 12, .joint = 4}});
  body(60, {{.model = 20, .joint = 1, .children = {{.model = 21, .joint = 2}, {.model = 22, .joint = 3}}},
            {.model = 23, .joint = 4}});
  // The tables: 11 was placed by the walk and stays; key 0 is skipped; a
  // target of 0 is kept (that model is not drawn).
  table(2, {11, 0, 30, 31});
  table(60, {99, 98, 40, 0});
  const Runtime::PartMap& m = b.rt.coop4_part_map(2, 60);
  EXPECT_EQ(m, (Runtime::PartMap{{10, 22}, {11, 21}, {12, 23}, {30, 40}, {31, 0}}));
  EXPECT_TRUE(b.said("4P cut-scene bodies: type 2 -> 60: 5 models"));
  const std::size_t lines = logged();
  EXPECT_EQ(&b.rt.coop4_part_map(2, 60), &m);
  EXPECT_EQ(logged(), lines);
  // The other direction is a pair of its own.
  EXPECT_NE(&b.rt.coop4_part_map(60, 2), &m);
  EXPECT_EQ(b.rt.coop4_part_map(60, 2).at(22), 10u);
}

TEST_F(PartMap, TreesThatDifferGiveAnEmptyMap) {
  struct Case {
    const char* name;
    std::vector<PartDef> from, to;
  };
  std::vector<PartDef> wide(33, PartDef{.model = 7, .joint = 1});
  const Case cases[] = {
      {"a child count below the top", {{.model = 1, .children = {{.model = 2}}}}, {{.model = 5}}},
      {"the top's child count", {{.model = 1}, {.model = 2}}, {{.model = 5}}},
      {"33 children at the top", wide, wide},
      {"33 children below", {{.model = 1, .children = wide}}, {{.model = 5, .children = wide}}},
  };
  int from = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body(from, c.from);
    body(from + 1, c.to);
    table(from, {1, 2});
    table(from + 1, {5, 6});
    EXPECT_TRUE(b.rt.coop4_part_map(from, from + 1).empty());
    EXPECT_TRUE(b.said("4P cut-scene bodies: type " + std::to_string(from) + " -> " + std::to_string(from + 1) +
                       ": part trees differ, not drawn"));
    from += 2;
  }
  // A type without a definition.
  body(2, {{.model = 1}});
  EXPECT_TRUE(b.rt.coop4_part_map(2, 60).empty());
  EXPECT_TRUE(b.said("4P cut-scene bodies: type 2 -> 60: part trees differ, not drawn"));
  // Nothing is logged without a log callback.
  b.rt.logLine = nullptr;
  EXPECT_TRUE(b.rt.coop4_part_map(60, 2).empty());
}

// Deep, cyclic and dangling trees: the walk stops below depth 16 and the pair
// stays usable; a dangling child reads unmapped memory and ends.
TEST_F(PartMap, MalformedTreesEndCleanly) {
  // A chain of 17 nodes under the root, models 101 to 117, in both types.
  PartDef chain{.model = 117, .joint = 17};
  for (U k = 16; k >= 1; --k) chain = PartDef{.model = 100 + k, .joint = k, .children = {chain}};
  body(5, {chain});
  body(6, {chain});
  const Runtime::PartMap& deep = b.rt.coop4_part_map(5, 6);
  EXPECT_EQ(deep.size(), 16u);
  EXPECT_TRUE(deep.count(116));
  EXPECT_FALSE(deep.count(117));

  // A node that is its own child, in both types.
  const U loop = 0x1E0000;
  node(loop, 55, 1, {loop});
  node(0x1E1000, 0, 0, {loop});
  b.mem.set32(A::kBodyDefs + 4 * 7, 0x1E1000);
  b.mem.set32(A::kBodyDefs + 4 * 8, 0x1E1000);
  EXPECT_EQ(b.rt.coop4_part_map(7, 8), (Runtime::PartMap{{55, 55}}));

  // Children at an address no memory backs.
  node(0x1E2000, 0, 0, {0x3F00000, 0x3F10000});
  b.mem.set32(A::kBodyDefs + 4 * 9, 0x1E2000);
  b.mem.set32(A::kBodyDefs + 4 * 10, 0x1E2000);
  b.rt.coop4_part_map(9, 10);
  EXPECT_TRUE(b.mem.fault);
}

TEST_F(PartMap, JointsPlacedElsewhereUnderTheFirstParent) {
  struct Leg {
    I role;
    float dx, dy, dz;
    std::vector<I> roles;
  };
  struct Case {
    const char* name;
    std::vector<PartDef> from, to;
    I role;
    std::vector<Leg> legs;
    const char* line;
  };
  const Case cases[] = {
      {"two legs under the pelvis; a top part and a part under another parent are not legs",
       {{.model = 1,
         .joint = 1,
         .children = {{.model = 2, .joint = 2, .children = {{.model = 3, .joint = 3}}}, {.model = 4, .joint = 4}}},
        {.model = 5, .joint = 5, .children = {{.model = 6, .joint = 6}}}},
       {{.model = 1,
         .joint = 1,
         .children = {{.model = 2, .joint = 2, .children = {{.model = 3, .joint = 3, .x = 0.01f}}, .x = 0.1f},
                      {.model = 4, .joint = 4, .z = -0.02f}}},
        {.model = 5, .joint = 5, .children = {{.model = 6, .joint = 6, .y = 0.5f}}, .x = 1.0f}},
       1,
       {{2, 0.1f, 0, 0, {2, 3}}, {4, 0, 0, -0.02f, {4}}},
       "actor fit: type 50 -> 51: 2 joints placed elsewhere under role 1"},
      {"a joint decided before its moved child: both are recorded, the role is the joint's parent",
       {{.model = 1, .joint = 1, .children = {{.model = 2, .joint = 2, .children = {{.model = 3, .joint = 3}}}}}},
       {{.model = 1,
         .joint = 1,
         .children = {{.model = 2, .joint = 2, .children = {{.model = 3, .joint = 3, .y = 0.2f}}, .x = 0.3f}}}},
       1,
       {{3, 0, 0.2f, 0, {3}}, {2, 0.3f, 0, 0, {2, 3}}},
       "actor fit: type 52 -> 53: 2 joints placed elsewhere under role 1"},
  };
  int from = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body(from, c.from);
    body(from + 1, c.to);
    EXPECT_FALSE(b.rt.coop4_part_map(from, from + 1).empty());
    const Runtime::ActorFit& fit = b.rt.actorFits.at(Runtime::pairKey(from, from + 1));
    EXPECT_EQ(fit.role, c.role);
    ASSERT_EQ(fit.legs.size(), c.legs.size());
    for (std::size_t k = 0; k < c.legs.size(); ++k) {
      EXPECT_EQ(fit.legs[k].role, c.legs[k].role);
      EXPECT_FLOAT_EQ(fit.legs[k].dx, c.legs[k].dx);
      EXPECT_FLOAT_EQ(fit.legs[k].dy, c.legs[k].dy);
      EXPECT_FLOAT_EQ(fit.legs[k].dz, c.legs[k].dz);
      EXPECT_EQ(fit.legs[k].roles, c.legs[k].roles);
    }
    EXPECT_TRUE(b.said(c.line));
    from += 2;
  }
}

TEST_F(PartMap, TheModelToDraw) {
  // Vardell's head (role 1, class 1) and gun hand (role 6, class 6); the
  // targets' parts by role.
  constexpr U kHead = 100, kGunHand = 1817, kElse = 777;
  for (int type : {2, 13}) {
    rom.partRow(type, 1, 0, 1);
    rom.partRow(type, 6, 0, 6);
    rom.partRow(type, 3, 0, 1);
  }
  body(2, {{.model = kHead, .joint = 1}, {.model = kGunHand, .joint = 6}});
  body(13, {{.model = 400, .joint = 1}, {.model = 401, .joint = 6}});
  for (int type : {60, 67}) body(type, {{.model = 500, .joint = 1}, {.model = 501, .joint = 6}});
  constexpr U kPart = 0x520000;
  struct Case {
    const char* name;
    I to;
    U model;
    std::int16_t role;
    std::uint8_t shadow;
    U partHolds;
    bool pc;
    U want;
  };
  const Case cases[] = {
      {"gun hand as a non-player: its own key", 60, kGunHand, 6, 0, kGunHand, false, kGunHand},
      {"gun hand as the arcade zombie heroine: the part's model mapped", 67, kElse, 6, 0, kGunHand, false, 501},
      {"... the part's model unmapped: its own key", 67, kGunHand, 6, 0, kElse, false, kGunHand},
      {"gun hand as the PC zombie heroine: its own key", 67, kGunHand, 6, 0, kGunHand, true, kGunHand},
      {"a shadow copy of the gun hand is mapped", 60, kGunHand, 6, 1, kGunHand, false, 501},
      {"gun hand as another player is mapped", 13, kGunHand, 6, 0, kGunHand, false, 401},
      {"a mapped model", 60, kHead, 1, 0, kHead, false, 500},
      {"an unmapped model of class 1: the target's part of that role", 60, kElse, 1, 0, kElse, false, 500},
      {"... a role the target lacks: its own key", 60, kElse, 3, 0, kElse, false, kElse},
      {"an unmapped model of another class", 60, kElse, 6, 1, kElse, false, kElse},
      {"a role above 30", 60, kElse, 31, 0, kElse, false, kElse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.rt.pcModels = c.pc;
    b.mem.set32(kPart, c.partHolds);
    DrawModel d;
    d.model = c.model;
    d.partId = c.role;
    d.shadow = c.shadow;
    d.part = kPart;
    EXPECT_EQ(b.rt.coop4_copy_model(b.rt.coop4_part_map(2, c.to), 2, c.to, d), c.want);
  }
  // An empty map is allowed.
  DrawModel d;
  d.model = kGunHand;
  d.partId = 6;
  d.part = kPart;
  b.mem.set32(kPart, kGunHand);
  EXPECT_EQ(b.rt.coop4_copy_model({}, 2, 67, d), kGunHand);
}

}  // namespace
