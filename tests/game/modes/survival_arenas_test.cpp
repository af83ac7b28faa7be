// Survival's arenas, the arena word parser, the borrowed creature types'
// table patches with their undo, and the model maps they fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/modes/survival_arenas.h"
#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;
using vesk::game::survivalArenaParse;

// The arena list and word parser are checked directly; the rest works on a board of simulated game
// memory that the tests fill word by word. One fixture prepares per-type tables, so that copying
// from type 29 to the borrowed types, and undoing it from the recorded patches, can be compared
// exactly. The other builds small trees of body nodes, which are walked to fill the runtime's maps
// from model to area and from area to look. Each test gets a fresh board, so patches and maps do
// not carry over.
constexpr U kBodyDefs = 0xC7240;
constexpr U kChapter = 0x51F9D1;

// Numbers count from 1 while arenas count from 0, so "3" gives 2. Empty text chooses arena 0.
// Words must match exactly, including case and trailing spaces, and anything else gives -1.
TEST(SurvivalArenas, WordsAndNumbersChooseAnArena) {
  const struct {
    const char* text;
    int arena;
  } cases[] = {
      {"courtyard", 0}, {"platform", 1}, {"roof", 2}, {"1", 0},      {"2", 1},  {"3", 2},  {"", 0},
      {"0", -1},        {"4", -1},       {"Roof", -1}, {"roof ", -1}, {"-1", -1}, {"x", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(survivalArenaParse(c.text), c.arena) << '"' << c.text << '"';
}

TEST(SurvivalArenas, TableHoldsTheThreeSpots) {
  const auto& arenas = vesk::game::survivalArenas();
  // This must stop the test on failure, because the lines below index the list directly.
  ASSERT_EQ(arenas.size(), 3u);
  EXPECT_EQ(arenas[0].points.size(), 0u);
  EXPECT_EQ(arenas[1].chapter, 2);
  EXPECT_EQ(arenas[1].markKind, 7);
  EXPECT_EQ(arenas[2].event, 4);
  EXPECT_EQ(arenas[2].types, (std::vector<std::int32_t>{11, 53, 72}));
  EXPECT_FLOAT_EQ(arenas[2].camera[0], -791.9f);
  EXPECT_FLOAT_EQ(arenas[2].camera[5], 2264.0f);
  EXPECT_FLOAT_EQ(arenas[1].points[2].z, 672.0f);
  // A like of 0 marks a cut type that borrows no tables; otherwise the source is type 29.
  for (const auto& cut : vesk::game::survivalCuts()) EXPECT_TRUE(cut.like == 0 || cut.like == 29) << cut.name;
}

// The words of the game's tables that the patches may touch, to compare
// before and after.
std::vector<U> tableWords(vesk::port::Mem& mem) {
  std::vector<U> words;
  // Five tables hold one word for each of 80 types. The two loops after it cover blocks of 256 and
  // 248 bytes per type, so any stray write within these ranges shows up in a comparison.
  for (U table : {0xC6B60u, 0xC6F10u, 0xC6D30u, 0x762C0u, 0x14BA80u})
    for (U type = 0; type < 80; ++type) words.push_back(mem.u32(table + 4 * type));
  for (U at = 0x12F9F0; at < 0x12F9F0 + 256 * 80; at += 4) words.push_back(mem.u32(at));
  for (U at = 0x1184E0; at < 0x1184E0 + 248 * 80; at += 4) words.push_back(mem.u32(at));
  return words;
}

struct SurvivalArenasTables : ::testing::Test {
  vesk::test::RuntimeBoard b;
  vesk::port::Mem& mem = b.mem;
  void SetUp() override {
    // Type 29, the native type both borrowed types take over.
    for (U table : {0xC6B60u, 0xC6F10u, 0xC6D30u, 0x762C0u}) {
      // Mixing in the table's address gives each table its own value, so a copy taken from the
      // wrong table would be caught.
      mem.set32(table + 4 * 29, table ^ 0x1234);
      mem.set32(table + 4 * 10, 0xAAAA0000 | table >> 8);  // overwritten
    }
    mem.set32(0x14BA80 + 4 * 29, 0x150000);
    // Unlike the four tables above, this one is filled only where a type has no entry: type 10
    // gets type 29's value, type 66 keeps its own.
    mem.set32(0x14BA80 + 4 * 66, 0x160000);  // has its own: kept
    for (U w = 0; w < 64; ++w) mem.set32(0x12F9F0 + 256 * 29 + 4 * w, 0x100 + w);
    // Type 10's part classes: entry 0 (never touched), entry 3 with words,
    // entry 30 with only its second word, the rest empty.
    const U classes = 0x1184E0 + 248 * 10;
    mem.set32(classes, 0x11111111);
    mem.set32(classes + 4, 0x22222222);
    mem.set32(classes + 8 * 3, 0x01000002);
    mem.set32(classes + 8 * 3 + 4, 0x030405FF);
    // With 248 bytes per type and 8 per entry, 30 is the last of 31 entries, so this also tests
    // the loop's upper end.
    mem.set32(classes + 8 * 30 + 4, 0x77);
  }
};

TEST_F(SurvivalArenasTables, BorrowedTypesTakeTheirLikeTypesTables) {
  vesk::game::survivalCutTables(b.rt);
  for (U table : {0xC6B60u, 0xC6F10u, 0xC6D30u, 0x762C0u}) {
    EXPECT_EQ(mem.u32(table + 4 * 10), table ^ 0x1234);
    EXPECT_EQ(mem.u32(table + 4 * 66), table ^ 0x1234);
    EXPECT_EQ(mem.u32(table + 4 * 52), 0u) << "a type without a like is left alone";
  }
  EXPECT_EQ(mem.u32(0x14BA80 + 4 * 10), 0x150000u);
  EXPECT_EQ(mem.u32(0x14BA80 + 4 * 66), 0x160000u);
  EXPECT_EQ(mem.u32(0x12F9F0 + 256 * 66 + 4 * 63), 0x100u + 63);
  const U classes = 0x1184E0 + 248 * 10;
  EXPECT_EQ(mem.u32(classes), 0x11111111u);
  EXPECT_EQ(mem.u32(classes + 4), 0x22222222u);
  // In an entry in use, bits 16 to 23 of the first word become FF and the low byte of the second
  // word becomes 0: 0x01000002 turns into 0x01FF0002, and 0x030405FF into 0x03040500.
  EXPECT_EQ(mem.u32(classes + 8 * 3), 0x01FF0002u);
  EXPECT_EQ(mem.u32(classes + 8 * 3 + 4), 0x03040500u);
  // One nonzero word is enough for an entry to count as used, so this one is patched though its
  // first word was 0.
  EXPECT_EQ(mem.u32(classes + 8 * 30), 0x00FF0000u);
  EXPECT_EQ(mem.u32(classes + 8 * 30 + 4), 0u);
  EXPECT_EQ(mem.u32(classes + 8 * 4), 0u) << "an empty class stays empty";
  EXPECT_FALSE(mem.fault);
}

TEST_F(SurvivalArenasTables, PatchingTwiceIsPatchingOnceAndRestoreUndoesAll) {
  const std::vector<U> before = tableWords(mem);
  vesk::game::survivalCutTables(b.rt);
  const std::vector<U> once = tableWords(mem);
  const std::size_t patches = b.rt.survivalPatches.size();
  vesk::game::survivalCutTables(b.rt);
  EXPECT_EQ(tableWords(mem), once);
  // A second pass must record nothing new; otherwise the list would grow with each call and hold
  // already patched values as old ones.
  EXPECT_EQ(b.rt.survivalPatches.size(), patches);
  b.rt.survival_restore();
  EXPECT_TRUE(b.rt.survivalPatches.empty());
  EXPECT_EQ(tableWords(mem), before);
}

TEST_F(SurvivalArenasTables, AWordPatchedTwiceGetsItsOldestValueBack) {
  // Each patch is an address and the value it held before. Undoing runs from newest to oldest,
  // writing 6 and then 5; the other direction would leave 6.
  b.rt.survivalPatches = {{0x100000, 5}, {0x100000, 6}};
  mem.set32(0x100000, 7);
  b.rt.survival_restore();
  EXPECT_EQ(mem.u32(0x100000), 5u);
}

// Body trees in the program region: a type's definition, whose children
// carry models.
struct SurvivalArenasMaps : ::testing::Test {
  vesk::test::RuntimeBoard b;
  vesk::port::Mem& mem = b.mem;
  U next = 0x180000;

  // A node with a model and children; returns its address.
  U node(U model, const std::vector<U>& children) {
    const U at = next;
    // Every node reserves 28 bytes of header and 32 child slots, 156 bytes in all, however many
    // children it has. Children are built before their parent, since it stores their addresses.
    next += 28 + 4 * 32;
    mem.set32(at, model);
    mem.set32(at + 24, static_cast<U>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) mem.set32(at + 28 + 4 * static_cast<U>(i), children[i]);
    return at;
  }
  void body(int type, U definition) { mem.set32(kBodyDefs + 4 * static_cast<U>(type), definition); }
};

TEST_F(SurvivalArenasMaps, NothingWithoutCutsOutsideAGame) {
  body(52, node(0, {node(0x901, {})}));
  // The arena argument is 2, yet it has no effect while both flags are false.
  vesk::game::survivalModelMaps(b.rt, false, false, 2);
  EXPECT_TRUE(b.rt.actorAreas.empty());
  EXPECT_TRUE(b.rt.areaLooks.empty());
  EXPECT_TRUE(b.rt.areaRows.empty());
}

TEST_F(SurvivalArenasMaps, BorrowedTypesModelsGoToTheirStages) {
  // The definition's own model is not a part; children in order, depth first.
  body(52, node(0x999, {node(0x901, {node(0x902, {}), node(0, {node(0x903, {})})}), node(0x904, {})}));
  body(10, node(0, {node(0x701, {})}));
  vesk::game::survivalModelMaps(b.rt, true, false, -1);
  // A node with model 0 adds no entry, but its children are still visited, which is how 0x903 gets
  // in.
  EXPECT_EQ(b.rt.actorAreas, (std::map<U, std::int32_t>{
                                 {0x901, 2}, {0x902, 2}, {0x903, 2}, {0x904, 2}, {0x701, 7}}));
  // Looks are set for all five borrowed types, even for those that have no body tree here.
  EXPECT_EQ(b.rt.areaLooks, (std::map<std::int32_t, std::int32_t>{
                                {2, 52}, {5, 12}, {6, 56}, {7, 10}, {3, 66}}));
}

TEST_F(SurvivalArenasMaps, RoofStartAddsDogsAndItsLooksCourtyardNeither) {
  body(8, node(0, {node(0x801, {})}));
  mem.set8(kChapter, 0);
  // The courtyard runs first on the same board, so the empty maps show that type 8's tree alone
  // adds nothing.
  vesk::game::survivalModelMaps(b.rt, false, true, 0);
  EXPECT_TRUE(b.rt.actorAreas.empty());
  EXPECT_TRUE(b.rt.areaLooks.empty());
  EXPECT_TRUE(b.rt.areaRows.empty());

  mem.set8(kChapter, 3);
  vesk::game::survivalModelMaps(b.rt, false, true, 2);
  EXPECT_EQ(b.rt.actorAreas.at(0x801), 1);
  EXPECT_EQ(b.rt.areaLooks, (std::map<std::int32_t, std::int32_t>{{1, 0}, {4, 53}, {9, 72}}));
  EXPECT_EQ(b.rt.areaRows.at(4), "7:81 9:28 11:0 13:26 15:5 17:12 19:104 21:111");
  EXPECT_EQ(b.rt.areaRows.at(9), "5:39 7:81 9:28 21:107");
}

TEST_F(SurvivalArenasMaps, DeepTreesStopAtSixteenLevelsAndUnmappedNodesEndABranch) {
  // A chain of 20 levels under the definition, model 0x600 + depth.
  U below = 0;
  // The chain is built from the deepest node upward, so the last one made is depth 1 with model
  // 0x601. Models up to 0x610 are expected in the map, 0x611 to 0x614 are not.
  for (U depth = 20; depth >= 1; --depth) below = node(0x600 + depth, below ? std::vector<U>{below} : std::vector<U>{});
  const U lost = 0x7F000000;  // a node on a page that is not mapped
  body(56, node(0, {below, lost}));
  vesk::game::survivalModelMaps(b.rt, true, false, -1);
  for (U depth = 1; depth <= 20; ++depth)
    EXPECT_EQ(b.rt.actorAreas.count(0x600 + depth), depth <= 16 ? 1u : 0u) << depth;
  EXPECT_FALSE(mem.fault);
}

TEST_F(SurvivalArenasMaps, ChildCountsOutsideOneToThirtyTwoMeanNoChildren) {
  const U wide = node(0x501, {node(0x502, {})});
  // The real child 0x502 is still linked, but a count of 33 makes the whole list ignored. The
  // node's own model 0x501 is still mapped.
  mem.set32(wide + 24, 33);
  body(12, node(0, {wide}));
  const U root = node(0, {node(0x503, {})});
  mem.set32(root + 24, 0xFFFFFFFF);
  body(52, root);
  vesk::game::survivalModelMaps(b.rt, true, false, -1);
  EXPECT_EQ(b.rt.actorAreas, (std::map<U, std::int32_t>{{0x501, 5}}));
}

}  // namespace
