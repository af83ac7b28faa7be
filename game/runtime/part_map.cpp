// The part map of two body types: their body definitions walked side by side
// turn the source type's model keys into the target type's, and the joints
// that the target places elsewhere are measured for the actor fit.
#include <cmath>
#include <string>

#include "game/runtime/runtime.h"
#include "port/body_layout.h"

namespace vesk::game {

using A = port::A;
using U = Runtime::U;
using I = Runtime::I;

namespace {

constexpr U kMaxChildren = 32;
constexpr int kMaxDepth = 16;


// One walk of a pair of definitions.
struct PairWalk {
  port::Mem& mem;
  Runtime::PartMap& models;
  std::map<U, U>& roles;
  Runtime::ActorFit& fit;
  bool ok = true;

  void node(U a, U b, int depth, I parentRole, std::vector<I>& list) {
    if (depth > kMaxDepth || !ok) return;
    models[mem.u32(a)] = mem.u32(b);
    roles[mem.u32(b + 20)] = mem.u32(b);
    const I role = mem.s32(a + 20);
    list.push_back(role);
    const U n = mem.u32(a + 24);
    if (n > kMaxChildren || n != mem.u32(b + 24)) {
      ok = false;
      return;
    }
    const float dx = mem.f32(b + 4) - mem.f32(a + 4);
    const float dy = mem.f32(b + 8) - mem.f32(a + 8);
    const float dz = mem.f32(b + 12) - mem.f32(a + 12);
    const bool moved = std::fabs(dx) > 0.01f || std::fabs(dy) > 0.01f || std::fabs(dz) > 0.01f;
    const bool recorded = parentRole >= 0 && moved && (fit.role < 0 || fit.role == parentRole);
    std::vector<I> subtree{role};
    for (U i = 0; i < n; ++i) node(mem.u32(a + 28 + 4 * i), mem.u32(b + 28 + 4 * i), depth + 1, role, subtree);
    list.insert(list.end(), subtree.begin() + 1, subtree.end());
    if (recorded) {
      fit.role = parentRole;
      fit.legs.push_back({role, dx, dy, dz, std::move(subtree)});
    }
  }
};

}  // namespace

I Runtime::roleClass(I type, I role) const {
  if (role < 0 || role > 30) return -1;
  return mem.u8(A::kPartTable + 3 + 248 * static_cast<U>(type) + 8 * static_cast<U>(role));
}

const Runtime::PartMap& Runtime::coop4_part_map(I from, I to) {
  const std::uint64_t key = pairKey(from, to);
  if (auto found = partMaps.find(key); found != partMaps.end()) return found->second;
  PartMap& models = partMaps[key];
  std::map<U, U>& roles = roleMaps[key];
  ActorFit& fit = actorFits[key];
  fit = ActorFit{};
  PairWalk walk{mem, models, roles, fit};
  const U a = mem.u32(A::kBodyDefs + 4 * static_cast<U>(from));
  const U b = mem.u32(A::kBodyDefs + 4 * static_cast<U>(to));
  const U count = a != 0 ? mem.u32(a + 24) : 0;
  if (a == 0 || b == 0 || count > kMaxChildren || count != mem.u32(b + 24)) walk.ok = false;
  std::vector<I> top;
  for (U j = 0; walk.ok && j < count; ++j) walk.node(mem.u32(a + 28 + 4 * j), mem.u32(b + 28 + 4 * j), 1, -1, top);
  const std::string pair = std::to_string(from) + " -> " + std::to_string(to) + ": ";
  if (logLine && !fit.legs.empty())
    logLine("actor fit: type " + pair + std::to_string(fit.legs.size()) + " joints placed elsewhere under role " +
            std::to_string(fit.role));
  if (walk.ok) {
    // The part model tables fill in what the walk did not reach.
    const U ta = mem.u32(A::kShadowModelLists + 4 * static_cast<U>(from));
    const U tb = mem.u32(A::kShadowModelLists + 4 * static_cast<U>(to));
    if (ta != 0 && tb != 0)
      for (U k = 0; k < 32; ++k)
        if (const U s = mem.u32(ta + 4 * k); s != 0) models.try_emplace(s, mem.u32(tb + 4 * k));
  } else {
    models.clear();
    roles.clear();
  }
  if (logLine)
    logLine("4P cut-scene bodies: type " + pair +
            (walk.ok ? std::to_string(models.size()) + " models" : std::string("part trees differ, not drawn")));
  return models;
}

U Runtime::coop4_copy_model(const PartMap& m, I from, I to, const DrawModel& d) const {
  const I cls = roleClass(from, d.partId);
  if (d.shadow == 0 && playerType(from) && !playerType(to) && cls == 6) {
    // A player's gun hand keeps its own model, except that the zombie
    // heroine's arcade models hold the part's model as hers.
    if (to != 67 || pcType(67)) return d.model;
    const auto mapped = m.find(mem.u32(d.part));
    return mapped != m.end() ? mapped->second : d.model;
  }
  if (const auto mapped = m.find(d.model); mapped != m.end()) return mapped->second;
  if (cls != 1) return d.model;
  const auto roles = roleMaps.find(pairKey(from, to));
  if (roles == roleMaps.end()) return d.model;
  const auto byRole = roles->second.find(static_cast<U>(d.partId));
  return byRole != roles->second.end() ? byRole->second : d.model;
}

}  // namespace vesk::game
