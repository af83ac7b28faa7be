// How the runtime reaches the rag-doll mod: the driver of each game frame,
// the autofire aid's aim at a rag doll, and the developer traces with the
// environment switches that turn them on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "game/mods/builtin_mods.h"
#include "game/mods/ragdoll.h"

namespace vesk::game {

namespace {

// Half the picture the aim may choose from, in screen units.
constexpr float kAimHalfWidth = 240.0f;
constexpr float kAimHalfHeight = 185.0f;
// Projection scale: the offset from the screen centre is this times the view-space offset over the
// depth. A point 10 to the side at depth 40 lands at 10 * 496 / 40 = 124.
constexpr float kFocal = 496.0f;

std::string cut(const char* text, std::size_t most) {
  std::string line(text);
  if (line.size() > most) line.resize(most);
  return line;
}

}  // namespace

// The state object is made on the first frame with the mod enabled and outlives switching it off.
// Only clear() runs then, so the numbering of rag dolls goes on where it stopped.
void Runtime::ragdoll_frame() {
  if (ragdollSettings()->enabled) {
    if (!ragdolls) ragdolls = std::make_shared<Ragdolls>();
    ragdolls->frame(*this);
  } else if (ragdolls) {
    ragdolls->clear();
  }
}

bool Runtime::ragdoll_aim(int pick, float& x, float& y) const {
  if (!ragdolls || !ragdollSettings()->enabled) return false;
  return ragdolls->aim(*this, pick, x, y);
}

bool Ragdolls::kindsSwitch() {
  // Only the variable's presence counts, so a value of 0 turns the switch on as well. The static
  // keeps the first answer for the rest of the run.
  static const bool on = std::getenv("VESK_RAGDOLL_KINDS") != nullptr;
  return on;
}

bool Ragdolls::noWallsSwitch() {
  static const bool on = std::getenv("VESK_RAGDOLL_NO_WALLS") != nullptr;
  return on;
}

// Projects one part of each rag doll and lets pick choose among those inside the aim window. On
// false, x and y are left as they were.
bool Ragdolls::aim(const Runtime& runtime, int pick, float& x, float& y) const {
  const std::array<float, 12>& c = runtime.camera;
  std::vector<std::pair<float, float>> candidates;
  for (const Rag& rag : rags) {
    if (rag.parts.empty()) continue;
    // With 16 parts this is part 5; with one or two it is part 0. The check for an empty list
    // above keeps the index valid.
    const Vec p = ragdoll::translation(rag.parts[rag.parts.size() / 3].mat);
    // The runtime's camera lists its block by columns, so the depth row is c[2], c[5], c[8] with
    // translation c[11]; it is used directly, without fromRuntime.
    const float depth = p[0] * c[2] + p[1] * c[5] + p[2] * c[8] + c[11];
    // Written as a negation so that a NaN depth is dropped too, along with points behind the
    // camera.
    if (!(depth >= 1)) continue;
    const float sx = (p[0] * c[0] + p[1] * c[3] + p[2] * c[6] + c[9]) * kFocal / depth;
    const float sy = (p[0] * c[1] + p[1] * c[4] + p[2] * c[7] + c[10]) * kFocal / depth;
    if (std::fabs(sx) < kAimHalfWidth && std::fabs(sy) < kAimHalfHeight) candidates.emplace_back(sx, sy);
  }
  if (candidates.empty()) return false;
  // With three candidates, pick 5 gives 5 % 3 = 2, and a negative pick gives 0.
  const std::size_t at = static_cast<std::size_t>(pick < 0 ? 0 : pick) % candidates.size();
  x = candidates[at].first;
  y = candidates[at].second;
  return true;
}

void Ragdolls::kindsTrace(const Runtime& runtime) const {
  // The routine and state each record was last reported with, for the
  // life of the process.
  static std::map<U, std::uint64_t> lastRoutine;
  port::Mem& mem = runtime.mem;
  struct Kind {
    std::set<U> parts;
    int loose = 0;
  };
  std::map<U, Kind> kinds;
  for (const DrawModel& d : runtime.drawModels) {
    if ((d.shadow & 1) != 0 || (d.body == 0 && d.task == 0)) continue;
    Kind& kind = kinds[d.body != 0 ? d.body : d.task];
    if (d.part != 0)
      kind.parts.insert(d.part);
    else
      ++kind.loose;
  }
  for (const auto& [key, kind] : kinds) {
    // The routine word and the 16-bit state share one number, so a change of either prints a new
    // line and an unchanged record stays silent.
    const std::uint64_t v = (std::uint64_t{mem.u32(key)} << 16) | mem.u16(key + 92);
    std::uint64_t& last = lastRoutine[key];
    if (last == v) continue;
    last = v;
    char line[512];
    std::snprintf(line, sizeof line,
                  "kinds: f%llu body %08X type %d routine %s state %d parts %zu loose %d life %d flags %X model %X",
                  static_cast<unsigned long long>(runtime.frameNumber), key, mem.s16(key + 204),
                  runtime.routineName(mem.u32(key)).c_str(), mem.s16(key + 92), kind.parts.size(), kind.loose,
                  mem.s16(key + 112), mem.u32(key + 88), mem.u32(key + 84));
    runtime.logLine(cut(line, 259));
  }
}

void Ragdolls::ragTrace(const Runtime& runtime, const Rag& rag) const {
  // The driver raises age before it calls this, so ages 1 to 15 are reported, then 20, 40 and so
  // on.
  if (rag.parts.empty() || !(rag.age < 16 || rag.age % 20 == 0)) return;
  float top = -1e30f, fastest = 0;
  for (std::size_t i = 0; i < rag.points.size(); ++i) {
    top = std::max(top, rag.points[i][1]);
    fastest = std::max(fastest, ragdoll::length(ragdoll::sub(rag.points[i], rag.prevPoints[i])));
  }
  const Vec at = ragdoll::translation(rag.parts[0].mat);
  char line[512];
  std::snprintf(line, sizeof line,
                "ragdoll %d: age %d at %.1f %.1f %.1f (floor %.1f, top %.1f, fastest %.2f)%s%s, %zu models kept, "
                "walls %d, bodies %d",
                rag.number, rag.age, static_cast<double>(at[0]), static_cast<double>(at[1]),
                static_cast<double>(at[2]), static_cast<double>(rag.floor), static_cast<double>(top),
                static_cast<double>(fastest), rag.gameDying ? " arcade" : "", rag.asleep ? " asleep" : "",
                rag.cached.size(), rag.wallHits, rag.bodyHits);
  runtime.logLine(cut(line, 239));
  // This check comes on top of the one above; age 1 and the multiples of 40 pass both.
  if (std::getenv("VESK_RAGDOLL_PARTS") == nullptr || !(rag.age == 1 || rag.age % 40 == 0)) return;
  for (std::size_t i = 0; i < rag.parts.size(); ++i) {
    const Part& part = rag.parts[i];
    const Vec& p = rag.points[static_cast<std::size_t>(part.first)];
    std::snprintf(line, sizeof line, "  part %zu (parent %d, model %X): %.1f %.1f %.1f", i, part.parent,
                  runtime.mem.u32(part.id), static_cast<double>(p[0]), static_cast<double>(p[1]),
                  static_cast<double>(p[2]));
    runtime.logLine(cut(line, 239));
  }
}

}  // namespace vesk::game
