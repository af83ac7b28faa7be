// The developer check of the players' bodies: every model drawn for player 1
// or 2 should belong to the body type it is drawn as, and, with the PC
// edition's humans, be one that the PC data holds. Findings go to the log,
// one summary a window of frames.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/scene.h"
#include "game/runtime/runtime.h"
#include "port/body_layout.h"

namespace vesk::game {

using A = port::A;
using U = Runtime::U;
using I = Runtime::I;

namespace {

// A window also closes early when the camera path or either seat's type changes, so its summary
// covers at most 600 frames under one pair of types.
constexpr std::uint64_t kWindowFrames = 600;
// These cap the log lines, not the counts: the totals keep rising past them, and starting a new
// window leaves both totals as they are.
constexpr std::uint64_t kMissingLines = 20, kForeignLines = 40;

// Models that the part hook and the dressing draw beyond a type's
// definition (inclusive ranges): every player type's, and some types' own.
struct Range {
  U first, last;
};
constexpr Range kPlayerAdded[] = {{1814, 1814}, {875, 875},           {691, 691}, {1819, 1819},
                                  {1817, 1817}, {kGunOnlyKey, kGunOnlyKey}, {74, 84}};
struct Added {
  I type;
  Range models;
};
constexpr Added kTypeAdded[] = {{2, {181, 330}},    {2, {43, 43}},       {2, {1864, 1879}},   {13, {641, 657}},
                                {34, {1550, 1567}}, {34, {1585, 1585}}, {60, {6994, 7008}}, {78, {7407, 7421}}};

}  // namespace

// The set is built on first use and kept per type. An empty set counts as not built yet, so a type
// without models is walked again at the next call.
const std::set<U>& Runtime::ownedModels(I type) {
  std::set<U>& owned = partCheckOwned[type];
  if (!owned.empty()) return owned;
  if (type >= 0 && type <= 99) {
    const auto walk = [&](auto& self, U node, int depth) -> void {
      // The root's children enter at depth 1, so at most 16 levels are followed, which also ends a
      // definition that loops back on itself.
      if (depth >= 17 || node == 0) return;
      if (const U model = mem.u32(node); model != 0) owned.insert(model);
      const U n = mem.u32(node + 24);
      // A child count outside 1 to 32 makes the node a leaf; its own model is already in the set
      // by then.
      if (n < 1 || n > 32) return;
      for (U i = 0; i < n; ++i) self(self, mem.u32(node + 28 + 4 * i), depth + 1);
    };
    const U root = mem.u32(A::kBodyDefs + 4 * static_cast<U>(type));
    const U n = root != 0 ? mem.u32(root + 24) : 0;
    if (n >= 1 && n <= 32)
      for (U i = 0; i < n; ++i) walk(walk, mem.u32(root + 28 + 4 * i), 1);
  }
  const auto add = [&](const Range& r) {
    // Both ends belong to the range: {74, 84} adds eleven keys.
    for (U k = r.first; k <= r.last; ++k) owned.insert(k);
  };
  if (playerType(type))
    for (const Range& r : kPlayerAdded) add(r);
  for (const Added& a : kTypeAdded)
    if (a.type == type) add(a.models);
  return owned;
}

void Runtime::part_owner_check() {
  static const bool on = std::getenv("VESK_PART_CHECK") != nullptr;
  if (!on || !logLine) return;
  // The seats' bodies are the starting guess; a drawn body that endingSeat assigns to seat 0 or 1
  // replaces it, so the loop must finish before types are worked out.
  U p1 = seatBody(0), p2 = seatBody(1);
  for (const DrawModel& d : drawModels) {
    if (d.body == 0) continue;
    const I seat = endingSeat(d.body);
    if (seat == 0) p1 = d.body;
    if (seat == 1) p2 = d.body;
  }
  // The cast type counts only if coop4_part_map has a map for the pair. That map is empty when the
  // two part trees differ, and the body is then judged by its own type.
  const auto effective = [&](U body, I cast) -> I {
    if (body == 0) return -1;
    const I own = mem.s16(body + 204);
    return cast >= 0 && cast != own && !coop4_part_map(own, cast).empty() ? cast : own;
  };
  const std::array<I, 2> types{effective(p1, castTypes[0]), effective(p2, castTypes[1])};
  PartCheck& w = partCheck;
  const I path = mem.s32(A::kCameraPath);
  // The old window is closed before this frame is counted, so the summary still names the old path
  // and types. With start 1200 and 600 frames it reads 1200-1799.
  if (path != w.path || types != w.types || w.frames >= kWindowFrames) {
    if (w.frames >= 1 && (w.parts[0] != 0 || w.parts[1] != 0))
      logLine("part check: path " + std::to_string(w.path) + " frames " + std::to_string(w.start) + "-" +
              std::to_string(w.start + w.frames - 1) + ": P1 type " + std::to_string(w.types[0]) + " " +
              std::to_string(w.parts[0]) + " parts " + std::to_string(w.foreign[0]) + " foreign, P2 type " +
              std::to_string(w.types[1]) + " " + std::to_string(w.parts[1]) + " parts " +
              std::to_string(w.foreign[1]) + " foreign (total foreign " + std::to_string(w.totalForeign) +
              ", missing " + std::to_string(w.missing) + ")");
    w.path = path;
    w.start = frameNumber;
    w.frames = 0;
    w.parts = {};
    w.foreign = {};
  }
  w.types = types;
  w.frames += 1;
  const bool pcHumans = models_pc_humans() && pcModelDrawable;
  for (const DrawModel& d : drawModels) {
    if (d.body == 0 || d.shadow != 0) continue;
    const std::size_t seat = d.body == p1 ? 0 : d.body == p2 ? 1 : 2;
    if (seat == 2 || types[seat] < 0) continue;
    const std::string who = " P" + std::to_string(seat + 1);
    w.parts[seat] += 1;
    if (d.model == 0) continue;
    // The count rises only when the first two tests pass, because the increment stands last in the
    // condition.
    if (pcHumans && !pcModelDrawable(static_cast<I>(d.model)) && ++w.missing <= kMissingLines)
      logLine("part check MISSING: frame " + std::to_string(frameNumber) + who + " model " + std::to_string(d.model));
    if (ownedModels(types[seat]).count(d.model)) continue;
    w.foreign[seat] += 1;
    // The same model counts again for each draw, so one wrong part can use up the 40 lines within
    // a few frames.
    if (++w.totalForeign > kForeignLines) continue;
    char key[16];
    std::snprintf(key, sizeof key, "%X", d.model);
    logLine("part check FOREIGN: frame " + std::to_string(frameNumber) + who + " drawn as type " +
            std::to_string(types[seat]) + " (body type " + std::to_string(mem.s16(d.body + 204)) + ") model 0x" +
            key + " joint " + std::to_string(d.partId));
  }
}

}  // namespace vesk::game
