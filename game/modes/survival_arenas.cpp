#include "game/modes/survival_arenas.h"

#include <cstdlib>

#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using U = std::uint32_t;
using port::A;

// The per-type tables of the enemy logic that a borrowed type takes over
// whole from its `like` type: the motion rows, the attack records, the
// attack rows (enemy_ai, enemy_ai_motion) and the death motions
// (enemy_check_death). 4 bytes a type.
constexpr U kTypeTables[] = {0xC6B60, 0xC6F10, 0xC6D30, 0x762C0};
// The 256-byte part-hit record of a type (part_hit).
constexpr U kPartHitRecords = 0x12F9F0;
constexpr U kPartHitBytes = 256;
constexpr U kPartClassBytes = 248;
constexpr U kPartClassEntries = 31;

// The roof arena's creatures wear the roof's own colours.
struct StoryLook {
  const char* key;
  std::int32_t type;
  std::int32_t stage;
  const char* rows;
};
constexpr StoryLook kStoryLooks[] = {
    {"roof", 11, 4, "7:81 9:28 11:0 13:26 15:5 17:12 19:104 21:111"},
    {"roof", 53, 4, "7:81 9:28 11:0 13:26 15:5 17:12 19:104 21:111"},
    {"roof", 72, 9, "5:39 7:81 9:28 21:107"},
};

// Body trees are followed this deep at most.
constexpr int kDeepestNode = 16;
constexpr U kMostChildren = 32;

void patch(Runtime& rt, U at, U value) {
  rt.survivalPatches.emplace_back(at, rt.mem.u32(at));
  rt.mem.set32(at, value);
}

// Enters every model of a body tree into the model -> stage map; a node on
// a page that is not mapped ends its branch without a fault.
void visitNode(Runtime& rt, U node, int depth, std::int32_t stage) {
  if (depth > kDeepestNode || node == 0 || rt.mem.host(node) == nullptr) return;
  if (const U model = rt.mem.u32(node); model != 0) rt.actorAreas[model] = stage;
  const U children = rt.mem.u32(node + 24);
  if (children < 1 || children > kMostChildren) return;
  for (U i = 0; i < children; ++i) visitNode(rt, rt.mem.u32(node + 28 + 4 * i), depth + 1, stage);
}

}  // namespace

const std::vector<SurvivalArena>& survivalArenas() {
  static const std::vector<SurvivalArena> arenas = {
      {"courtyard", "Chapter 1: the courtyard", 0, 1, 0, {11, 28, 24, 16, 57, 29, 30}, {}, {}, -1, -1, 0, {}},
      {"platform",
       "Chapter 3: the platform",
       2,
       1,
       0,
       {28, 61, 62, 29, 53, 72},
       {{425, -282, 678}, {470, -282, 688}, {530, -282, 672}},
       {},
       7,
       -1,
       0,
       {}},
      {"roof",
       "Chapter 4: the Magician's roof",
       3,
       4,
       0,
       {11, 53, 72},
       {{-848, 0, 2357}, {-792, 0, 2345}, {-736, 0, 2357}},
       {},
       20,
       -1,
       0,
       {-791.9f, 15, 2470, -791.9f, 25, 2264}},
  };
  return arenas;
}

int survivalArenaParse(const std::string& text) {
  const std::vector<SurvivalArena>& arenas = survivalArenas();
  for (std::size_t i = 0; i < arenas.size(); ++i) {
    if (text == arenas[i].key) return static_cast<int>(i);
    for (const std::string& alias : arenas[i].aliases)
      if (text == alias) return static_cast<int>(i);
  }
  const int number = std::atoi(text.c_str());
  if (number >= 1 && number <= static_cast<int>(arenas.size())) return number - 1;
  return text.empty() ? 0 : -1;
}

const std::vector<SurvivalCut>& survivalCuts() {
  static const std::vector<SurvivalCut> cuts = {
      {52, "Disiprin", 2, 0, 160, 0}, {12, "Debu", 5, 0, 220, 0},  {56, "Neozom", 6, 0, 120, 0},
      {10, "Syndy", 7, 29, 180, 1},   {66, "Baba", 3, 29, 140, 0},
  };
  return cuts;
}

void Runtime::survival_restore() {
  while (!survivalPatches.empty()) {
    const auto [at, saved] = survivalPatches.back();
    mem.set32(at, saved);
    survivalPatches.pop_back();
  }
}

void survivalCutTables(Runtime& rt) {
  rt.survival_restore();
  port::Mem& mem = rt.mem;
  const auto slot = [](U table, std::int32_t type) { return table + 4 * static_cast<U>(type); };
  for (const SurvivalCut& c : survivalCuts()) {
    if (c.like == 0) continue;
    for (const U table : kTypeTables) patch(rt, slot(table, c.type), mem.u32(slot(table, c.like)));
  }
  for (const SurvivalCut& c : survivalCuts()) {
    if (c.like == 0) continue;
    const U own = slot(A::kShadowModelLists, c.type), like = slot(A::kShadowModelLists, c.like);
    if (mem.u32(own) == 0 && mem.u32(like) != 0) patch(rt, own, mem.u32(like));
  }
  for (const SurvivalCut& c : survivalCuts()) {
    if (c.like == 0) continue;
    const U own = kPartHitRecords + kPartHitBytes * static_cast<U>(c.type);
    const U like = kPartHitRecords + kPartHitBytes * static_cast<U>(c.like);
    for (U at = 0; at < kPartHitBytes; at += 4) patch(rt, own + at, mem.u32(like + at));
    // Every part class of the type but the root's: hit bits all on, and the
    // low byte of the second word cleared.
    const U classes = A::kPartTable + kPartClassBytes * static_cast<U>(c.type);
    for (U k = 1; k < kPartClassEntries; ++k) {
      const U first = classes + 8 * k, second = first + 4;
      if (mem.u32(first) == 0 && mem.u32(second) == 0) continue;
      patch(rt, first, mem.u32(first) | 0x00FF0000);
      patch(rt, second, mem.u32(second) & 0xFFFFFF00);
    }
  }
}

void survivalModelMaps(Runtime& rt, bool useCuts, bool starting, int arena) {
  std::vector<SurvivalCut> list;
  if (useCuts) list = survivalCuts();
  if (starting) {
    if (rt.mem.u8(A::kChapter) != 0) {
      list.push_back({8, "Kenfis", 1, 0, 1, 0});
      list.push_back({0, "Kenfis", 1, 0, 1, 0});
    }
    const std::vector<SurvivalArena>& arenas = survivalArenas();
    if (arena >= 0 && arena < static_cast<int>(arenas.size()))
      for (const StoryLook& look : kStoryLooks) {
        if (arenas[static_cast<std::size_t>(arena)].key != look.key) continue;
        list.push_back({look.type, "story", look.stage, 0, 1, 0});
        rt.areaRows[look.stage] = look.rows;
      }
  }
  for (const SurvivalCut& c : list) {
    const U def = rt.mem.u32(A::kBodyDefs + 4 * static_cast<U>(c.type));
    if (def != 0) {
      const U children = rt.mem.u32(def + 24);
      if (children >= 1 && children <= kMostChildren)
        for (U i = 0; i < children; ++i) visitNode(rt, rt.mem.u32(def + 28 + 4 * i), 1, c.stage);
    }
    rt.areaLooks[c.stage] = c.type;
  }
}

}  // namespace vesk::game
